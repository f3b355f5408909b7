/*
 * Holds the sum and count windows' source tables and the lookups the menu items run on them.
 * menuWindow picks a window record by whether the sum window is shown, and popupSource finds a row
 * in that record's table by id. searchKey and sourceValue cut a row's or caption's text down to
 * the part that is compared or stored. Every table is constexpr static data, so the returned
 * references and pointers stay valid for the whole run.
 */
#include "main_window/frm_menu_sources.h"

#include <algorithm>

#include "platform/text.h"

namespace kz::main_window {

namespace {

using R = SourceRole;
using V = SourceValue;
using K = SearchKey;

// id, role, control, column list, value, ContextKind, ValueKind, moon-age question, key, next-draw label
constexpr PopupSource kSumSources[] = {
    {1, R::List, "List1", "List1", V::Trimmed, 5, 1, false, K::Whole, ""},
    {4, R::List, "List4", "List4", V::Trimmed, 4, 0, false, K::Whole, ""},
    {5, R::List, "List5", "List5", V::Trimmed, 11, 0, false, K::Whole, "Label140"},
    {7, R::List, "List7", "List7", V::LastChar, 9, 6, false, K::LastOne, "Label136"},
    {8, R::List, "List8", "List8", V::LastChar, 15, 5, false, K::LastOne, "Label137"},
    {9, R::List, "List9", "List9", V::Trimmed, 13, 4, true, K::Whole, "Label141"},
    {11, R::List, "List11", "List11", V::Trimmed, 1, 0, false, K::Whole, "Label139"},
    {17, R::List, "List2", "List2", V::Trimmed, 17, 0, false, K::Whole, ""},
    {18, R::List, "List3", "List3", V::Trimmed, 19, 0, false, K::Whole, ""},
    {12, R::NextDrawLabel, "Label139", "List11", V::Trimmed, 1, 0, false, K::Whole, ""},
    {13, R::NextDrawLabel, "Label140", "List5", V::Trimmed, 11, 0, false, K::Whole, ""},
    {14, R::NextDrawLabel, "Label141", "List9", V::Trimmed, 13, 4, true, K::Whole, ""},
    {15, R::NextDrawLabel, "Label136", "List7", V::LastChar, 9, 6, false, K::LastOne, ""},
    {16, R::NextDrawLabel, "Label137", "List8", V::LastChar, 15, 5, false, K::LastOne, ""},
    {19, R::HeadLabel, "Label115", "List7", V::LastChar, 9, 6, false, K::Whole, ""},
    {20, R::HeadLabel, "Label123", "List7", V::LastChar, 9, 6, false, K::Whole, ""},
    {21, R::HeadLabel, "Label116", "List8", V::LastChar, 15, 5, false, K::Whole, ""},
    {22, R::HeadLabel, "Label124", "List8", V::LastChar, 15, 5, false, K::Whole, ""},
    {23, R::HeadLabel, "Label119", "List1", V::Trimmed, 5, 1, false, K::Whole, ""},
    {24, R::HeadLabel, "Label127", "List1", V::Trimmed, 5, 1, false, K::Whole, ""},
    {25, R::HeadLabel, "Label120", "List4", V::Trimmed, 4, 0, false, K::Whole, ""},
    {26, R::HeadLabel, "Label128", "List4", V::Trimmed, 4, 0, false, K::Whole, ""},
    {27, R::HeadLabel, "Label121", "List11", V::Trimmed, 1, 0, false, K::Whole, ""},
    {28, R::HeadLabel, "Label129", "List11", V::Trimmed, 1, 0, false, K::Whole, ""},
    {29, R::HeadLabel, "Label131", "List5", V::Trimmed, 11, 0, false, K::Whole, ""},
    {30, R::HeadLabel, "Label132", "List5", V::Trimmed, 11, 0, false, K::Whole, ""},
    {31, R::HeadLabel, "Label134", "List9", V::Trimmed, 13, 4, true, K::Whole, ""},
    {32, R::HeadLabel, "Label135", "List9", V::Trimmed, 13, 4, true, K::Whole, ""},
    {33, R::HeadLabel, "Label12", "List2", V::Trimmed, 17, 0, false, K::Whole, ""},
    {34, R::HeadLabel, "Label15", "List2", V::Trimmed, 17, 0, false, K::Whole, ""},
    {35, R::HeadLabel, "Label24", "List3", V::Trimmed, 19, 0, false, K::Whole, ""},
    {36, R::HeadLabel, "Label27", "List3", V::Trimmed, 19, 0, false, K::Whole, ""},
    {37, R::Stored, "", "", V::KindsOnly, 2, 1, false, K::Whole, ""},
};

// Ids run from 102. A List row with a next-draw label is paired with the NextDrawLabel row naming
// that label and list, e.g. 104 (List4, Label38) and 124 (Label38, List4). Both rows use the same
// key, so a downward search from the label compares the same characters as one from the list.
// HeadLabel rows are never searched, and Stored rows 146 to 148 leave the whole request as the
// opener set it.
constexpr PopupSource kCountSources[] = {
    {102, R::List, "List2", "List2", V::Trimmed, 8, 0, false, K::Whole, ""},
    {103, R::List, "List3", "List3", V::Trimmed, 7, 2, false, K::Whole, ""},
    {104, R::List, "List4", "List4", V::Trimmed, 10, 6, false, K::LastOne, "Label38"},
    {105, R::List, "List5", "List5", V::LastChar, 16, 5, false, K::LastTwo, "Label65"},
    {107, R::List, "List7", "List7", V::Trimmed, 6, 0, false, K::Whole, "Label67"},
    {110, R::List, "List10", "List10", V::Trimmed, 12, 0, false, K::Whole, "Label68"},
    // The moon-age list asks nothing: the details window matches by the answer last given.
    {111, R::List, "List11", "List11", V::Trimmed, 14, 4, false, K::Whole, "Label69"},
    {126, R::List, "List9", "List9", V::Trimmed, 18, 0, false, K::Whole, ""},
    {127, R::List, "List12", "List12", V::Trimmed, 20, 0, false, K::Whole, ""},
    {112, R::NextDrawLabel, "Label67", "List7", V::Trimmed, 6, 0, false, K::Whole, ""},
    {113, R::NextDrawLabel, "Label68", "List10", V::Trimmed, 12, 0, false, K::Whole, ""},
    {114, R::NextDrawLabel, "Label69", "List11", V::Trimmed, 14, 4, true, K::Whole, ""},
    {124, R::NextDrawLabel, "Label38", "List4", V::Trimmed, 10, 6, false, K::LastOne, ""},
    {125, R::NextDrawLabel, "Label65", "List5", V::LastChar, 16, 5, false, K::LastTwo, ""},
    {128, R::HeadLabel, "Label43", "List4", V::Trimmed, 10, 6, false, K::Whole, ""},
    {129, R::HeadLabel, "Label51", "List4", V::Trimmed, 10, 6, false, K::Whole, ""},
    {130, R::HeadLabel, "Label44", "List5", V::LastChar, 16, 5, false, K::Whole, ""},
    {131, R::HeadLabel, "Label52", "List5", V::LastChar, 16, 5, false, K::Whole, ""},
    {132, R::HeadLabel, "Label47", "List2", V::Trimmed, 8, 0, false, K::Whole, ""},
    {133, R::HeadLabel, "Label55", "List2", V::Trimmed, 8, 0, false, K::Whole, ""},
    {134, R::HeadLabel, "Label48", "List3", V::Trimmed, 7, 2, false, K::Whole, ""},
    {135, R::HeadLabel, "Label56", "List3", V::Trimmed, 7, 2, false, K::Whole, ""},
    {136, R::HeadLabel, "Label49", "List7", V::Trimmed, 6, 0, false, K::Whole, ""},
    {137, R::HeadLabel, "Label57", "List7", V::Trimmed, 6, 0, false, K::Whole, ""},
    {138, R::HeadLabel, "Label60", "List10", V::Trimmed, 12, 0, false, K::Whole, ""},
    {139, R::HeadLabel, "Label61", "List10", V::Trimmed, 12, 0, false, K::Whole, ""},
    {140, R::HeadLabel, "Label63", "List11", V::Trimmed, 14, 4, true, K::Whole, ""},
    {141, R::HeadLabel, "Label64", "List11", V::Trimmed, 14, 4, true, K::Whole, ""},
    {142, R::HeadLabel, "Label4", "List9", V::Trimmed, 18, 0, false, K::Whole, ""},
    {143, R::HeadLabel, "Label5", "List9", V::Trimmed, 18, 0, false, K::Whole, ""},
    {144, R::HeadLabel, "Label8", "List12", V::Trimmed, 20, 0, false, K::Whole, ""},
    {145, R::HeadLabel, "Label9", "List12", V::Trimmed, 20, 0, false, K::Whole, ""},
    {146, R::Stored, "", "", V::Nothing, 0, 0, false, K::Whole, ""},
    {147, R::Stored, "", "", V::Nothing, 0, 0, false, K::Whole, ""},
    {148, R::Stored, "", "", V::Nothing, 0, 0, false, K::Whole, ""},
};

// The downward search stops at List1's row count, whichever column it searches; any name in
// deselectOrder that is not loaded is skipped.
constexpr MenuWindow kSumWindow{"frmSosu", false, kSumSources, "List1",
                                {"List7", "List8", "List10", "List6", "List1", "List4", "List11", "List5", "List9"}};
// Setting countWindow to true makes the details item require a second row in the column, and
// re-show frmKosu when nothing matches.
constexpr MenuWindow kCountWindow{"frmKosu", true, kCountSources, "List3",
                                  {"List4", "List5", "List6", "List1", "List2", "List3", "List7", "List10", "List11"}};

}  // namespace

// false picks the count record, so the sum distribution window's ids must live in the sum table to
// be found.
const MenuWindow& menuWindow(bool sumWindowShown) { return sumWindowShown ? kSumWindow : kCountWindow; }

const PopupSource* popupSource(const MenuWindow& w, int id) {
  // A linear scan: with duplicate ids the first row wins, and an unknown id gives nullptr, which
  // makes each menu item return without acting.
  const auto it = std::find_if(w.sources.begin(), w.sources.end(), [id](const PopupSource& s) { return s.id == id; });
  return it == w.sources.end() ? nullptr : &*it;
}

// List items carry no blanks; a head label may show one before its value.
std::string searchKey(SearchKey key, std::string_view t) {
  // Example: key LastTwo with text " 1234 " trims to "1234", and the right two characters, "34",
  // are kept.
  const std::string trimmed = text::trim(t);
  // The enumerator's value is the character count, so renumbering SearchKey changes how much each
  // non-Whole key keeps.
  return key == SearchKey::Whole ? trimmed : text::right(trimmed, static_cast<std::size_t>(key));
}

std::string sourceValue(SourceValue value, std::string_view t) {
  // LastChar keeps one character, and every other value keeps the whole trimmed text; the details
  // item calls this only for Trimmed and LastChar.
  return searchKey(value == SourceValue::LastChar ? SearchKey::LastOne : SearchKey::Whole, t);
}

}  // namespace kz::main_window
