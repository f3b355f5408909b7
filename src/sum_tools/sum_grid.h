// The sum distribution window's grid of sums and counts (MSFlexGrid1): its places, its colours
// and the one layout routine that the fill and the rebuild with the unseen sums share.
//
// The grid has no fixed rows or columns. Columns come in pairs, a sum column 2k and the count
// column 2k + 1 beside it, 35 data rows each (rows 1 to 35), row 0 the header and row 36
// hidden; the last column C - 1 is hidden too. A cell's state is its background colour alone,
// so the colours below are what every command tests.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>
#include <string_view>

#include "forms/grid.h"
#include "forms/types.h"

namespace kz::sum_tools {

inline constexpr forms::Color kUnmarkedSum = 0xC0E0FF;
inline constexpr forms::Color kGreen = 0xFF00;
inline constexpr forms::Color kLightBlue = 0xFFFF00;
inline constexpr forms::Color kPink = 0xFF80FF;
inline constexpr forms::Color kRedCount = 0xFF;
inline constexpr forms::Color kClearedCount = 0xFFFFFF;
inline constexpr forms::Color kHeaderBack = 0x8000000F;  // the button face

inline constexpr int kDataRows = 35;
inline constexpr int kHiddenRow = 36;
inline constexpr int kColumnWidth = 500;
// The header and the 35 data rows fill the grid's 8250 twips without scrolling.
inline constexpr int kRowHeight = 225;

// The column count for D distinct sums: 3 up to 35, 5 up to 70, ... 15 up to 245; always odd.
int columnCountFor(int distinct);

struct CellPlace {
  int row = 0;
  int col = 0;
  bool operator==(const CellPlace&) const = default;
};
// The sum cell of the sum with ordinal n (1-based, ascending); its count stands at col + 1.
CellPlace sumCellOf(int ordinal);

// The colour a mouse marks with for gSdataMarkColour: 0 green, 1 light blue, else pink.
forms::Color markColourFor(int setting);

// The four colours a selection can be made of, in the order of the option arrays that choose
// them (Option6 of "数値の変更" and Option2 of "総数の決定"): red marks count cells, the others
// sum cells. Both commands that act on a colour take their message from here.
struct ColourChoice {
  forms::Color mark;
  bool countCells;          // red: the marked cell is the count; else the count beside the marked sum
  forms::Color result;      // the lottery's drawn sum in this colour
  forms::Color bar;         // the lottery's progress bar
  std::string_view notFound;
};
inline constexpr std::array<ColourChoice, 4> kColourChoices = {{
    {kRedCount, true, 0xFF, 0xFF, "赤色選択が見つかりませんでした。"},
    {kGreen, false, 0xC000, 0xFF00, "緑色選択が見つかりませんでした。"},
    {kLightBlue, false, 0xFF0000, 0xFFFF00, "水色選択が見つかりませんでした。"},
    {kPink, false, 0xFF00FF, 0xFF80FF, "桃色選択が見つかりませんでした。"},
}};

// A distinct sum with its count.
struct SumCount {
  int sum = 0;
  int count = 0;
  bool operator==(const SumCount&) const = default;
};

// The runs of a list of sums in ascending order: each distinct sum with its run length.
std::vector<SumCount> countRuns(std::span<const int> sortedSums);

// Whether a walk over the grid must end (the window is closing or the program ending). The
// walks pump pending input at every cell they paint or write.
using GridStop = std::function<bool()>;

// Lays the grid out for C columns: every text and format cleared, 37 rows (rows 0 to 35
// kRowHeight high, row 36 0 high),
// columns 500 wide with alignment 2 and the header "総数"/"回数" on the button face, the sum
// cells unmarked, the last column 0 wide; the current cell on (36, C - 1). Redrawing is off
// while it works and on again at its end. False when `stop` ended it (checked after each
// column).
bool layOutSumGrid(forms::Grid& grid, int columns, const GridStop& stop);

// Writes the entries, in order, into the sum cells of ordinals 1, 2, ... and their counts
// beside them, as plain decimal texts; the current cell stays on (36, C - 1). False when
// `stop` ended it (checked after each entry).
bool writeSumEntries(forms::Grid& grid, std::span<const SumCount> entries, const GridStop& stop);

}  // namespace kz::sum_tools
