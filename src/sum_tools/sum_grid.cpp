/*
 * Computes places in the sum grid and fills it. layOutSumGrid clears and formats the grid for a
 * column count from columnCountFor. writeSumEntries then puts the runs from countRuns into the
 * cells that sumCellOf gives, each count in the column to the right of its sum.
 */
#include "sum_tools/sum_grid.h"

#include "forms/runtime.h"
#include "platform/numbers.h"

namespace kz::sum_tools {

int columnCountFor(int distinct) {
  // Pairs are the distinct count divided by 35 and rounded up, at least one: 36 sums give 2 pairs
  // and 5 columns.
  const int pairs = distinct <= 0 ? 1 : (distinct + kDataRows - 1) / kDataRows;
  return 2 * pairs + 1;
}

CellPlace sumCellOf(int ordinal) {
  const int i = ordinal - 1;
  // Ordinals fill a column pair from top to bottom: ordinal 36 lands on row 1, column 2.
  return {i % kDataRows + 1, 2 * (i / kDataRows)};
}

forms::Color markColourFor(int setting) {
  if (setting == 0) return kGreen;
  if (setting == 1) return kLightBlue;
  return kPink;
}

// Equal sums are counted together only when they are adjacent, hence the sorted input: {21, 21,
// 30} gives (21, 2), (30, 1).
std::vector<SumCount> countRuns(std::span<const int> sortedSums) {
  std::vector<SumCount> runs;
  for (const int s : sortedSums) {
    if (!runs.empty() && runs.back().sum == s) {
      ++runs.back().count;
    } else {
      runs.push_back({s, 1});
    }
  }
  return runs;
}

bool layOutSumGrid(forms::Grid& grid, int columns, const GridStop& stop) {
  grid.setRedraw(false);
  grid.clear();
  grid.setCols(columns);
  // The hidden row 36 is added only after a complete layout; a stopped layout keeps 36 rows.
  grid.setRows(kHiddenRow);
  for (int r = 0; r < kHiddenRow; ++r) grid.setRowHeight(r, kRowHeight);
  bool stopped = false;
  for (int c = 0; c < columns && !stopped; ++c) {
    if (stop()) {
      stopped = true;
      break;
    }
    grid.setColWidth(c, c == columns - 1 ? 0 : kColumnWidth);
    grid.setColAlignment(c, forms::align::kLeftBottom);
    if (c == columns - 1) break;
    grid.setCellBackColorAt(0, c, kHeaderBack);
    grid.setTextMatrix(0, c, c % 2 == 0 ? "総数" : "回数");
    // Count columns get only their header; the data cells of sum columns are painted.
    if (c % 2 != 0) continue;
    for (int r = 1; r <= kDataRows; ++r) {
      forms::doEvents();
      grid.setCellBackColorAt(r, c, kUnmarkedSum);
    }
    stopped = stop();
  }
  if (!stopped) {
    grid.setRows(kHiddenRow + 1);
    grid.setRowHeight(kHiddenRow, 0);
    grid.setRow(kHiddenRow);
    grid.setCol(columns - 1);
  }
  grid.setRedraw(true);
  return !stopped;
}

bool writeSumEntries(forms::Grid& grid, std::span<const SumCount> entries, const GridStop& stop) {
  grid.setRedraw(false);
  bool stopped = false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    forms::doEvents();
    if (stop()) {
      stopped = true;
      break;
    }
    const CellPlace at = sumCellOf(static_cast<int>(k) + 1);
    grid.setTextMatrix(at.row, at.col, num::str(static_cast<std::int64_t>(entries[k].sum)));
    grid.setTextMatrix(at.row, at.col + 1, num::str(static_cast<std::int64_t>(entries[k].count)));
  }
  grid.setRedraw(true);
  return !stopped;
}

}  // namespace kz::sum_tools
