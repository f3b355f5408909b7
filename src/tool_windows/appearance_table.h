// The appearance table's values, apart from its window: where its rows come from, the
// condition kinds with their captions and columns, a draw's six numbers, the ruler's geometry
// and visibility, and the colours of its marks. frm_dmh.h is the shell over these.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/types.h"

namespace kz::tool_windows {

// Which window's draws the table shows (mTableSource).
enum class TableSource : std::uint8_t { CountWindow = 0, SumWindow = 1, DetailsWindow = 2 };

// The column of a draw's data by its code, the details grid's column index: 0 draw number,
// 1 date, 2 weekday, 3 numbers text, 4 to 10 the condition columns. For the sum and count
// windows, the list that holds it.
inline constexpr int kDrawNumberCode = 0;
inline constexpr int kNumbersCode = 3;
std::string_view sourceListName(TableSource source, int code);
// The window that holds the source's draws.
std::string_view sourceWindowName(TableSource source);
// The range and weekday-set labels of the sum and count windows, and the list whose item count
// is the number of draws.
struct ListSourceLabels {
  std::string_view range;
  std::string_view weekdays;
  std::string_view counted;
};
ListSourceLabels listSourceLabels(TableSource source);

// The condition kinds, one per Option2 in index order: its code and its captions.
struct ConditionKind {
  int code;
  const char* sumCaption;    // gSumWindowState 1
  const char* countCaption;  // otherwise
};
std::span<const ConditionKind> conditionKinds();
// The option a stored code selects: 0 or 1 and anything unknown Option2(0), 2 Option2(1), 4 to
// 10 Option2(code - 2).
int conditionOptionIndex(int code);

// The six numbers of a draw numbers text: the pairs at characters 1, 4, 7, 10, 13 and 16 as
// numbers (a pair that is no number gives 0, which is no column).
std::array<int, 6> drawNumbers(std::string_view numbersText);

// --- the ruler ---------------------------------------------------------------------------------
inline constexpr int kRulerTop = 340;
inline constexpr int kRulerLeft = 580;
inline constexpr int kRulerWidth = 11560;
// The vertical line's height for D draws: D x 270 - 70 below 35 draws, else 9380; 0 without
// draws.
int rulerHeight(int draws);
struct RulerShown {
  bool horizontal = false;
  bool vertical = false;
};
// Which lines show with the pointer at (x, y) over a grid of `rows` rows and `gridWidth` twips
// (the ruler on).
RulerShown rulerAt(int x, int y, int rows, int gridWidth);

// --- the marks -----------------------------------------------------------------------------------
inline constexpr forms::Color kHeaderColour = 0xFFC0FF;      // pink
inline constexpr forms::Color kHeaderMarked = 0x00FF00;      // green
inline constexpr forms::Color kLabelColour = 0x80FFFF;       // light yellow
inline constexpr forms::Color kLabelMarked = 0xFFC0C0;       // light violet
inline constexpr forms::Color kCornerColour = 0x8000000F;    // the button face
// The painting colour of gDmhColour: orange, light blue, yellow, white.
forms::Color paintColour(int colour);
// Whether a body cell's colour counts as a mark for the clearing (white does not).
bool isBodyMark(forms::Color c);

inline constexpr std::string_view kMark = "●";

}  // namespace kz::tool_windows
