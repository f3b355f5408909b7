/*
 * Turns the listed sums and the sum column text into plain values. countSumDigits parses each sum
 * and tallies its parity and its ones, tens and hundreds digits in 16-bit counters; it fails on a
 * sum that is not a number or on a count that would overflow. sumColumnRows splits the text at CR
 * LF. The day filters sit in one table looked up by weekday data, and rebuildsFrom and keepRows
 * then decide on a rebuild and on which rows stay. Two helpers pump and poll an optional walk
 * control, so a caller can interrupt each loop.
 */
#include "sum_window/table_values.h"

#include <limits>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::sum_window {

namespace {

// Both WalkControl callbacks are optional: an empty stopped never stops the walk, and an empty
// pump does nothing.
bool stopped(const WalkControl& walk) { return walk.stopped && walk.stopped(); }
void pump(const WalkControl& walk) {
  if (walk.pump) walk.pump();
}

// Adds one to a 16-bit counter; false when it would pass 32767.
bool countUp(std::int16_t& counter) {
  // At 32767 the counter is left as it is and false is returned, so the caller reports a failure
  // instead of the count wrapping negative.
  if (counter == std::numeric_limits<std::int16_t>::max()) return false;
  ++counter;
  return true;
}

// The digit counted at index k of the ones and tens: 1 ... 9, then 0.
char digitAt(int k) { return static_cast<char>('0' + (k + 1) % 10); }

}  // namespace

StatisticsResult countSumDigits(std::span<const std::string> sums, const WalkControl& walk) {
  StatisticsResult result;
  SumStatistics& c = result.counts;
  for (const std::string& s : sums) {
    // The first sum that does not parse strictly as a 32-bit integer ends the count with failed
    // set; the counts of the sums before it stay in the result.
    const auto number = num::strict(s);
    const auto value = number ? num::toInt32(*number) : std::nullopt;
    if (!value) {
      result.failed = true;
      return result;
    }
    // Every later step is chained with &&, so once one counter overflows, no further counter of
    // this sum is bumped.
    bool ok = countUp(*value % 2 != 0 ? c.odd : c.even);
    pump(walk);

    // The last character picks the ones slot: "105" gives '5', which is digitAt(4) and so is
    // counted in ones[4]; a trailing '0' lands in ones[9].
    const std::string last = text::right(s, 1);
    for (int k = 0; k < 10; ++k)
      if (last.size() == 1 && last[0] == digitAt(k)) ok = ok && countUp(c.ones[k]);
    // For a two-character sum such as "47" the tens digit is the first character; otherwise it is
    // the second, so "135" counts '3'.
    const bool twoDigits = text::len(s) == 2;
    const std::string tensDigit = twoDigits ? text::left(s, 1) : text::mid(s, 2, 1);
    for (int k = 0; k < 10; ++k)
      if (tensDigit.size() == 1 && tensDigit[0] == digitAt(k)) ok = ok && countUp(c.tens[k]);
    if (twoDigits) {
      ok = ok && countUp(c.hundreds[0]);
    } else {
      // Only a first character worth 0, 1 or 2 is counted as a hundreds digit; any other value
      // leaves the hundreds untouched.
      const double hundreds = num::val(text::left(s, 1));
      if (hundreds == 0 || hundreds == 1 || hundreds == 2) ok = ok && countUp(c.hundreds[static_cast<int>(hundreds)]);
    }
    if (!ok) {
      result.failed = true;
      return result;
    }
    // The stop is checked after the sum has been counted, so the sum at which the walk stops is
    // still included.
    if (stopped(walk)) break;
  }
  return result;
}

// "12\r\n\r\n34" gives the rows "12" and "", and the trailing "34" is dropped.
std::vector<std::string> sumColumnRows(std::string_view sumsText) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = sumsText.find("\r\n", start)) != std::string_view::npos; start = end + 2)
    rows.emplace_back(sumsText.substr(start, end - start));
  return rows;
}

// Each entry's weekdayData equals its index, so the lookup by gWeekdayData and the DayFilterId
// order agree.
const DayFilter kDayFilters[3] = {
    {"Command7", "月木データ", "", "", 0, "月木データを取得しました。", "中止が行われました、再取得しますか？",
     "月木データ取得中にエラーしました、再取得しますか？"},
    {"Command6", "月データ", "木データ", "月", 1, "月データを取得しました。", "中止が行われました、再試行しますか？",
     "月曜データ取得中にエラーしました、再試行しますか？"},
    {"Command5", "木データ", "月データ", "木", 2, "木データを取得しました。", "中止が行われました、再試行しますか？",
     "木曜データ取得中にエラーしました、再試行しますか？"},
};

const DayFilter* dayFilterForWeekdayData(int weekdayData) {
  for (const DayFilter& f : kDayFilters)
    if (f.weekdayData == weekdayData) return &f;
  return nullptr;
}

bool rebuildsFrom(const DayFilter& filter, std::string_view shownSet) {
  // An empty rebuildFrom always rebuilds; otherwise the Monday filter, for example, rebuilds only
  // while 木データ is shown.
  return !*filter.rebuildFrom || shownSet == filter.rebuildFrom;
}

std::vector<TableRow> keepRows(const DayFilter& filter, std::span<const TableRow> rows, std::size_t weekdayColumn,
                               const WalkControl& walk) {
  std::vector<TableRow> kept;
  for (const TableRow& row : rows) {
    pump(walk);
    // When keptDay is not empty, a row too short to have the weekday column is dropped.
    if (!*filter.keptDay || (weekdayColumn < row.size() && row[weekdayColumn] == filter.keptDay)) kept.push_back(row);
    if (stopped(walk)) break;
  }
  return kept;
}

}  // namespace kz::sum_window
