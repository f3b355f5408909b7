#include "core/favourite_word.h"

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

bool cleanPastedWord(forms::TextBox& box) {
  std::string kept = text::withoutLineBreaks(box.text());
  if (std::erase_if(kept, [](char c) { return c == '#' || c == '@'; }) > 0 && services().desktop)
    services().desktop->beep();
  if (kept == box.text()) return false;
  box.setText(kept);
  return true;
}

}  // namespace kz
