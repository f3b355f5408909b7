// The details search's rules as values, apart from the window: the cleaning of the search text,
// the containment test, the undo button's state after the panel closes, and each column's input
// rules (allowed characters, length, value and shape checks, each with its message) in both grid
// layouts. The search panel (search_panel.cpp) is a shell over these.
//
// Two comparisons: the text comparison (kz::text, ignoreCase: case and character width folded)
// for the containment test and for whether a character belongs to a column's set; exact
// comparison everywhere else. Lengths and positions count characters (UTF-16 units).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "details_window/details_rules.h"

namespace kz::details_window {

inline constexpr const char* kNotFoundMessage = "検索した文字(文字列)が見つかりませんでした。";
inline constexpr const char* kSpaceQuestion = "検索する文字にスペースが含まれています、スペースを削除しますか？";
inline constexpr const char* kOrangeQuestion = "橙色のセルがあります、橙色をクリアーしてから検索しますか？";

// --- the search text ---------------------------------------------------------------------------------

// Where a place in the text (the caret, a selection's end, in UTF-16 units) lands once
// text::withoutLineBreaks has cleaned it: back by the line-break characters before it.
int placeWithoutLineBreaks(std::string_view text, int place);
// Every CR LF pair taken out (the search's own first step; lone CR or LF stay).
std::string withoutCrLf(std::string_view text);
// Nothing but half-width and full-width spaces (or nothing at all).
bool blankSearchText(std::string_view text);
bool holdsSpace(std::string_view text);
// Every half-width space, then every full-width space taken out.
std::string withoutSpaces(std::string_view text);
// A cell matches when its text contains the search text under the text comparison.
bool cellMatches(std::string_view cellText, std::string_view searchText);

// --- after the panel closes ----------------------------------------------------------------------------

// "戻る(&N)" is usable when the breadcrumb records a narrowing: three "＞" at least, four with the
// count window's "選択した絞り込み条件" trail.
bool undoAvailable(std::string_view breadcrumb);

// --- results -------------------------------------------------------------------------------------------

std::string allCellsResultMessage(std::string_view searchText, long long cells, long long rows);
std::string columnResultMessage(std::string_view head, std::string_view searchText, long long count);

// --- the column search's input rules ----------------------------------------------------------------------

// The grid column of a head text in a layout; nullopt when the layout has no such column.
std::optional<int> searchColumn(std::string_view head, Layout layout);

// The message of the first rule of the column that the text breaks; nullopt when it passes every
// rule (and when the head text names no column of the layout).
std::optional<std::string> columnRefusal(std::string_view head, Layout layout, std::string_view text);

// The walk between separators: for each position i, p is the first separator at or after i
// (0 none) and q the first after p (searched from 1 when p is 0); true when some q - p is above 3.
// So more than two characters between two separators, or a first separator at position 4 or
// later once i has passed the last one while characters follow it.
bool separatorGapTooWide(std::string_view text, std::string_view separator);

// The number the text begins with: its leading half-width digits, 0 when there are none.
long long leadingNumber(std::string_view text);

}  // namespace kz::details_window
