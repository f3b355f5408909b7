/*
 * Rewrites a text box through a character-by-character cleaning function and puts the caret back;
 * the CP932 variant passes text::asCp932Keeps as that function.
 */
#include "core/box_text.h"

#include <algorithm>

#include "platform/text.h"

namespace kz {

bool rewriteBoxText(forms::TextBox& box, std::string (*clean)(std::string_view)) {
  const std::string old = box.text();
  const std::string cleaned = clean(old);
  if (cleaned == old) return false;
  const std::size_t caret = static_cast<std::size_t>(std::max(box.selStart(), 0));
  box.setText(cleaned);  // which puts the caret at 0
  // The new caret is the length of the cleaned text before the old caret, so a removal there moves
  // the caret back: caret 3 with one removal gives 2.
  box.setSelStart(static_cast<int>(text::len(clean(text::left(old, caret)))));
  return true;
}

bool keepAsCp932Keeps(forms::TextBox& box) { return rewriteBoxText(box, &text::asCp932Keeps); }

}  // namespace kz
