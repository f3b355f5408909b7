// How much room a caption needs: the service behind labels that size themselves (AutoSize).
//
// The front end measures with the fonts it draws with (FrontEnd::measureText); without a front
// end, and in the headless one, the runtime's deterministic estimate stands in:
//   - one em is the font size in twips (20 twips per point; 9 pt gives 180);
//   - what CP932 writes in one byte (ASCII, half-width katakana) is half an em wide, control
//     characters take no room, every other character one em;
//   - each line is one em high; a line feed (alone or after a carriage return) starts a line,
//     so a caption ending in one has an empty last line; the width is the widest line's;
//   - with a wrap width, a line also breaks before the character that would pass it (at any
//     character, words are not kept together);
//   - widths round up to the whole twip.
// Texts reach the measure as shown: access-key markers already resolved (captionText).
#pragma once
#include <string_view>

#include "forms/types.h"

namespace kz::forms {

// The estimate described above. wrapWidth <= 0: lines break only at line feeds.
TextSize estimateTextSize(std::string_view text, const Font& font, int wrapWidth = 0);

// The size through the front end in use; the estimate without one.
TextSize measureText(std::string_view text, const Font& font, int wrapWidth = 0);

}  // namespace kz::forms
