// Text boxes whose text a file keeps take each character as the file will keep it, at entry,
// so that what a run works out from the box's text a later run works out from the file's.
#pragma once
#include <string>
#include <string_view>

#include "forms/controls.h"

namespace kz {

// Writes clean(text) into the box when it differs from the box's text, and puts the caret back
// where the user left it: after clean(the text before it), so that typing goes on where it was;
// `clean` works character by character (as removals and text::asCp932Keeps do). True when the
// text was rewritten (its Change has then run on the new text).
bool rewriteBoxText(forms::TextBox& box, std::string (*clean)(std::string_view));

// The box's text as a CP932 file keeps it (text::asCp932Keeps): "〜" as "～", "¥" as "￥", an
// emoji as "?". Used by the Change of boxes whose text the settings file keeps and whose value
// a run works out from it.
bool keepAsCp932Keeps(forms::TextBox& box);

}  // namespace kz
