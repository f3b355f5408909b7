// The favourite word as the windows' word boxes show and take it. It is kept in the settings
// file, whose fields "#" and "@" end, so no word box lets either in.
#pragma once
#include <string>

#include "forms/types.h"

namespace kz {

// gFavouriteWord without the trailing blanks that pad it (nor the zero characters of a word
// never set).
std::string storedFavouriteWord();

// KeyPress of a word box: "#" and "@" are swallowed with a beep.
void refuseSettingsSeparators(forms::EventArgs& e);

}  // namespace kz
