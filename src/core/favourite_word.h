// The favourite word as the windows' word boxes show and take it. It is kept in the settings
// file, whose fields "#" and "@" end, so no word box lets either in.
#pragma once
#include <string>

#include "forms/controls.h"
#include "forms/types.h"

namespace kz {

// gFavouriteWord without the trailing blanks that pad it (nor the zero characters of a word
// never set).
std::string storedFavouriteWord();

// KeyPress of a word box: "#" and "@" are swallowed with a beep.
void refuseSettingsSeparators(forms::EventArgs& e);

// Change of a word box: a paste, which passes the key filter as one edit, leaves no "#" or "@"
// in it either (they are taken out with a beep), nor a line break (taken out silently: the word
// is one line, and "さくら" copied with its line end is the word "さくら"). Each character is
// taken as the settings file will keep it (text::asCp932Keeps: "〜" as "～", "¥" as "￥", an
// emoji as "?"), so that the word's value is the same after a restart. The caret stays where
// the user left it. True when the text was changed (its own Change has then run on the rest).
bool cleanPastedWord(forms::TextBox& box);

}  // namespace kz
