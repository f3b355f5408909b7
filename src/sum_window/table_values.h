// What the sum window's table shows, as values: the digit statistics of the listed sums, the
// rows of the sum column, and the three day filters as one table of data with the rows each
// keeps. The window (table_build.cpp) only moves these values in and out of its controls.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_schedule.h"
#include "core/weekday_sets.h"

namespace kz::sum_window {

// --- statistics -------------------------------------------------------------------------------------

// Counts of the listed sums. ones[k] and tens[k] count the digit (k + 1) mod 10, as the labels
// lblMtb(k) and lblMid(k) show them (index 9 is the digit 0); hundreds[d] the digit d of 0 to 2.
struct SumStatistics {
  std::int16_t odd = 0, even = 0;
  std::array<std::int16_t, 10> ones{}, tens{};
  std::array<std::int16_t, 3> hundreds{};
  bool operator==(const SumStatistics&) const = default;
};

struct StatisticsResult {
  SumStatistics counts;  // also the counts so far when the walk was stopped
  bool failed = false;   // a sum that is no number, or a count beyond 32767
};

// Counts the sums in order, pumping after each one and ending after the one at which the
// walk says stop. A two-character sum has the tens digit first and counts as hundreds digit 0;
// a longer one has its tens digit second and its hundreds digit first.
StatisticsResult countSumDigits(std::span<const std::string> sums, const WalkControl& walk = {});

// --- the sum column ---------------------------------------------------------------------------------

// The rows of the sum column from the range's sums: each line that ends in CR LF, in order;
// text after the last CR LF is not a row.
std::vector<std::string> sumColumnRows(std::string_view sumsText);

// --- day filters ------------------------------------------------------------------------------------

struct DayFilter {
  const char* button;
  const char* caption;       // the weekday set it leaves in Label109
  const char* rebuildFrom;   // rebuild the whole table first when Label109 reads this; "" always
  const char* keptDay;       // keep the rows whose weekday column reads this; "" keeps all
  std::uint8_t weekdayData;  // gWeekdayData after a filter the user started
  const char* success;
  const char* cancelQuestion;
  const char* errorQuestion;
};

enum DayFilterId { kMonThu = 0, kMonday = 1, kThursday = 2 };

// prcGetMonThuData, prcGetMonData, prcGetThuData, in the order of gWeekdayData.
extern const DayFilter kDayFilters[3];

// The filter that gWeekdayData names; none for another value.
const DayFilter* dayFilterForWeekdayData(int weekdayData);
// Whether the filter rebuilds the whole table before it keeps rows, from the set shown now.
bool rebuildsFrom(const DayFilter& filter, std::string_view shownSet);

// A row of the table: the texts of its eleven columns.
using TableRow = std::vector<std::string>;

// The rows the filter keeps, in order, unchanged. `weekdayColumn` is the index of the weekday
// text in a row. Pumps before each row and ends after the row at which the walk says stop.
std::vector<TableRow> keepRows(const DayFilter& filter, std::span<const TableRow> rows, std::size_t weekdayColumn,
                               const WalkControl& walk = {});

}  // namespace kz::sum_window
