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

bool dropSettingsSeparators(forms::TextBox& box) {
  std::string kept = box.text();
  if (std::erase_if(kept, [](char c) { return c == '#' || c == '@'; }) == 0) return false;
  if (services().desktop) services().desktop->beep();
  box.setText(kept);
  return true;
}

}  // namespace kz
