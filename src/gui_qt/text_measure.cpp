// The room a label's caption needs, measured with the font the label view draws it with and
// laid out as it draws it (compact lines, from the label's edges).
#include <algorithm>
#include <cmath>

#include "gui_qt/convert.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

forms::TextSize QtFrontEnd::measureText(std::string_view text, const forms::Font& font, int wrapWidth) {
  const Scale scale = Scale::ofScreen();
  const auto twips = [&scale](double px) { return static_cast<int>(std::ceil(px * 1440.0 / scale.dpi - 1e-6)); };
  const QString t = toLf(text);
  const QFont f = toQFont(font);
  if (t.isEmpty()) return {0, twips(std::ceil(lineStep(f)))};  // still one line high, as the estimate
  const qreal room = wrapWidth > 0 ? std::max(scale.px(wrapWidth), 1) : 0;
  const QSizeF need = captionSize(t, f, room);
  return {twips(std::ceil(need.width())), twips(std::ceil(need.height()))};
}

}  // namespace kz::gui
