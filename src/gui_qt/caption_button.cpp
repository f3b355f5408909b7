#include "gui_qt/caption_button.h"

#include <QKeySequence>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "gui_qt/convert.h"

namespace kz::gui {

namespace {

// The bevel's width on every side, where no caption goes.
constexpr qreal kBevel = 2;

}  // namespace

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
}

void CaptionButton::setCaption(std::string_view caption, const QFont& font) {
  setText(toLf(caption));
  setShortcut(QKeySequence());  // access keys go through the model (Alt+key)
  shown_ = plainCaption(caption, accessAt_);
  shown_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setFont(font);
  update();
}

QRectF CaptionButton::captionRect() const {
  return QRectF(rect()).adjusted(kBevel, kBevel, -kBevel, -kBevel);
}

bool CaptionButton::captionFits() const {
  const QRectF room = captionRect();
  return fitsIn(captionSize(shown_, font(), room.width()), room.size());
}

void CaptionButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  if (isChecked()) option.state |= QStyle::State_Sunken;  // pressed while the value is on
  p.drawControl(QStyle::CE_PushButtonBevel, option);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  drawCaption(p, captionRect(), shown_, font(), Qt::AlignHCenter, true, true, accessAt_);
}

}  // namespace kz::gui
