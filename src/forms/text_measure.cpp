/*
 * Sizes a text in twips: measureText asks the front end in the runtime state, and without one
 * estimateTextSize sums the half-em widths of the text's UTF-16 units per line, breaking at line
 * feeds and, given a wrap width, before a unit that would overflow.
 */
#include "forms/text_measure.h"

#include <algorithm>
#include <cmath>

#include "forms/frontend.h"
#include "forms/runtime_state.h"
#include "platform/text.h"

namespace kz::forms {

namespace {

// Width of a UTF-16 unit in half ems (a surrogate pair counts once, on its first unit).
int halfEms(char16_t u) {
  if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xDC00 && u <= 0xDFFF)) return 0;
  if (u < 0x7F || (u >= 0xFF61 && u <= 0xFF9F)) return 1;
  return 2;
}

}  // namespace

TextSize estimateTextSize(std::string_view text, const Font& font, int wrapWidth) {
  const double em = (font.size > 0 ? font.size : Font{}.size) * kTwipsPerPoint;
  // At 9 pt an em is 180 twips, so three half ems give 270; the epsilon stops float noise from
  // rounding an exact value up.
  const auto twips = [em](int halves) { return static_cast<int>(std::ceil(halves * em / 2 - 1e-9)); };
  int lines = 1, line = 0, widest = 0;
  const auto breakLine = [&] {
    widest = std::max(widest, line);
    line = 0;
    ++lines;
  };
  for (const char16_t u : text::toU16(text)) {
    if (u == u'\n') {
      breakLine();
      continue;
    }
    const int w = halfEms(u);
    // The line > 0 test keeps at least one unit on every line, however narrow the wrap width, and
    // zero-width units never break a line.
    if (wrapWidth > 0 && line > 0 && w > 0 && twips(line + w) > wrapWidth) breakLine();
    line += w;
  }
  widest = std::max(widest, line);
  return {twips(widest), static_cast<int>(std::lround(lines * em))};
}

TextSize measureText(std::string_view text, const Font& font, int wrapWidth) {
  if (FrontEnd* fe = detail::state().frontEnd) return fe->measureText(text, font, wrapWidth);
  return estimateTextSize(text, font, wrapWidth);
}

}  // namespace kz::forms
