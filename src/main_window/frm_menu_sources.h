// The controls that show the search pop-up menu (PopupSourceId, kept in gPopupSource) as the
// menu's three items read them: one row per id, in two tables, the sum window's (with the sum
// distribution window's 37) and the count window's. A row says which control gives the value,
// which column list belongs to it, how the details request's value is taken, the request's
// kinds, whether the moon-age question comes first, and how "上を検索(&U)" / "下を検索(&D)"
// compare rows.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kz::main_window {

enum class SourceRole : std::uint8_t {
  List,           // a column list: its selected row
  NextDrawLabel,  // the next-draw label above a column: its caption; searched downwards from row 0
  HeadLabel,      // a newest-draw or previous-draw label: its caption; never searched
  Stored,         // the opener stored the value itself (sum distribution grid, analysis counts)
};

// What "「詳細」フォーム(&Z)" stores as the condition value.
enum class SourceValue : std::uint8_t {
  Trimmed,    // the text without blanks around it
  LastChar,   // the last character of the trimmed text
  KindsOnly,  // the value as the opener stored it; the kinds from this row
  Nothing,    // the whole request as the opener stored it
};

// What the searches compare of a row (and of the next-draw label's trimmed caption): the whole
// text, or its last one or two characters.
enum class SearchKey : std::uint8_t { Whole = 0, LastOne = 1, LastTwo = 2 };

struct PopupSource {
  std::uint8_t id;
  SourceRole role;
  const char* control;     // the list or label; "" for Stored
  const char* columnList;  // the column's list; "" for none
  SourceValue value;
  std::uint8_t contextKind;
  std::uint8_t valueKind;
  bool moonAgeQuestion;
  SearchKey key;
  const char* nextDrawLabel;  // a list's next-draw label; "" for none
};

// A window whose controls the menu reads.
struct MenuWindow {
  const char* form;
  bool countWindow;
  std::span<const PopupSource> sources;
  const char* rowCountList;                 // the list the downward search reads the row count from
  std::array<const char*, 9> deselectOrder;  // the lists a search upwards onto the label deselects
};

// The sum window's table while the sum window is shown (gSumWindowState 1), else the count window's.
const MenuWindow& menuWindow(bool sumWindowShown);
// The row of an id in a window's table; nullptr when the table has none.
const PopupSource* popupSource(const MenuWindow& w, int id);

// The part of a text a search compares: the trimmed text, or its last one or two characters.
std::string searchKey(SearchKey key, std::string_view text);
// The condition value a source stores from its list item or label caption.
std::string sourceValue(SourceValue value, std::string_view text);

}  // namespace kz::main_window
