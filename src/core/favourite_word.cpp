#include "core/favourite_word.h"

#include "core/box_text.h"
#include "core/state.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz {

std::string storedFavouriteWord() {
  std::string word;
  for (char c : g.gFavouriteWord.str())
    if (c != '\0') word += c;
  return text::rtrim(word);
}

void refuseSettingsSeparators(forms::EventArgs& e) {
  if (e.keyAscii == '#' || e.keyAscii == '@') {
    e.keyAscii = 0;
    if (services().desktop) services().desktop->beep();
  }
}

namespace {

// The word as the box keeps it: one line, no separator, each character as the settings file
// will keep it.
std::string wordAsKept(std::string_view t) {
  std::string kept = text::asCp932Keeps(text::withoutLineBreaks(t));
  std::erase_if(kept, [](char c) { return c == '#' || c == '@'; });
  return kept;
}

}  // namespace

bool cleanPastedWord(forms::TextBox& box) {
  if (box.text().find_first_of("#@") != std::string::npos && services().desktop) services().desktop->beep();
  return rewriteBoxText(box, wordAsKept);
}

}  // namespace kz
