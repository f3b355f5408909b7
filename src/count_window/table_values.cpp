/*
 * Derives the values behind the count window's tables from its text rows. It builds the number
 * pool's weights and items from past numbers texts, and the analysis views' row heads, values,
 * counts, averages and kept rows. It also builds the next-draw row from the newest row, and the
 * weekday filters. Every walk over rows calls the WalkControl's pump before each row and tests its
 * stop callback after it. A stop ends the walk, giving nullopt or a stopped flag that keeps the
 * work done so far.
 */
#include "count_window/table_values.h"

#include <algorithm>
#include <stdexcept>

#include "core/draw_attributes.h"
#include "core/lunar_calendar.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::count_window {
namespace {

// Both callbacks are optional. Without stopped a walk never stops, and without pump nothing is
// pumped.
bool stopped(const WalkControl& walk) { return walk.stopped && walk.stopped(); }
void pump(const WalkControl& walk) {
  if (walk.pump) walk.pump();
}

// Each numbers text is brought to this fixed length before it is searched.
constexpr std::size_t kNumbersTextLength = 17;

// The odd/even splits as the view lists them, the most odd numbers first: the row's head and
// the 奇数偶数割合 item it counts.
struct OddEvenRow {
  const char* head;
  const char* item;
};
constexpr OddEvenRow kOddEvenRows[] = {
    {"ALL奇数：", "すべて奇数"},   {"奇１偶５：", "奇数１偶数５"}, {"奇２偶４：", "奇数２偶数４"},
    {"奇３偶３：", "奇数３偶数３"}, {"奇４偶２：", "奇数４偶数２"}, {"奇５偶１：", "奇数５偶数１"},
    {"ALL偶数：", "すべて偶数"},
};

// Row k of the interval view stands for the interval sum k + 5.
constexpr int kSmallestIntervalSum = 5;

// Indexed by view. analysisView clamps an out-of-range view to 0 or 2.
constexpr AnalysisViewLayout kViews[] = {
    {"出目の回数と平均", 43, "List1", 146, 3, 3},
    {"間隔合計", 38, "List3", 147, 7, 2},
    {"奇数偶数割合", 7, "List2", 148, 8, 0},
};

}  // namespace

// --- the number pool --------------------------------------------------------------------------------

std::optional<PoolWeights> poolWeights(std::span<const std::string> numbersTexts, const WalkControl& walk) {
  // One count per pool number, with number n at index n - 1.
  PoolWeights w{};
  for (const std::string& row : numbersTexts) {
    pump(walk);
    const std::string copy = text::fixedText(row, kNumbersTextLength);
    for (int n = 1; n <= kPoolNumbers; ++n)
      if (copy.find(num::format00(n)) != std::string::npos) ++w[static_cast<std::size_t>(n - 1)];
    if (stopped(walk)) return std::nullopt;
  }
  pump(walk);
  if (stopped(walk)) return std::nullopt;
  // Unseen numbers keep a chance: every count one up. Otherwise the rarest numbers weigh 1.
  const std::int64_t smallest = *std::min_element(w.begin(), w.end());
  // Example: the counts {0, 2, 5} become {1, 3, 6}, and the counts {3, 4, 6} shift by -2 to {1, 2,
  // 4}.
  const std::int64_t shift = smallest == 0 ? 1 : 1 - smallest;
  for (std::int64_t& x : w) x += shift;
  return w;
}

// Each number's two-digit text repeats as often as its weight, in ascending order. For example, a
// weight of 3 for 07 gives "07" three times.
std::vector<std::string> poolItems(const PoolWeights& weights) {
  std::vector<std::string> items;
  for (int n = 1; n <= kPoolNumbers; ++n) {
    const std::string number = num::format00(n);
    for (std::int64_t k = 0; k < weights[static_cast<std::size_t>(n - 1)]; ++k) items.push_back(number);
  }
  return items;
}

// --- the analysis frame -----------------------------------------------------------------------------

const AnalysisViewLayout& analysisView(int view) { return kViews[std::clamp(view, 0, 2)]; }

std::string analysisRowHead(int view, int k) {
  switch (std::clamp(view, 0, 2)) {
    case kNumbersView: return num::format00(k + 1) + "：";
    case kIntervalView: return num::str(std::int64_t{k + kSmallestIntervalSum}) + "：";
    // The odd/even view indexes a seven-row table, so k must stay below 7.
    default: return kOddEvenRows[static_cast<std::size_t>(k)].head;
  }
}

std::string analysisRowValue(int view, int k) {
  switch (std::clamp(view, 0, 2)) {
    case kNumbersView: return num::str(std::int64_t{k + 1});
    case kIntervalView: return num::str(std::int64_t{k + kSmallestIntervalSum});
    default: return kOddEvenRows[static_cast<std::size_t>(k)].item;
  }
}

// The numbers view matches by substring, so one numbers text counts for every number it holds. The
// other two views need the exact text.
bool inAnalysisRow(int view, int k, std::string_view item) {
  switch (std::clamp(view, 0, 2)) {
    case kNumbersView: return item.find(num::format00(k + 1)) != std::string_view::npos;
    case kIntervalView: return item == analysisRowValue(view, k);
    default: return item == kOddEvenRows[static_cast<std::size_t>(k)].item;
  }
}

AnalysisCounts countAnalysisRows(int view, std::span<const std::string> items, const WalkControl& walk) {
  const int rows = analysisView(view).rows;
  AnalysisCounts result;
  result.counts.assign(static_cast<std::size_t>(rows), 0);
  for (const std::string& item : items) {
    pump(walk);
    if (view == kNumbersView) {
      // A number counts once per draw.
      for (int k = 0; k < rows; ++k)
        if (inAnalysisRow(view, k, item)) ++result.counts[static_cast<std::size_t>(k)];
    } else {
      // Interval and odd/even items fall into at most one row, so the search stops at the first
      // row that matches.
      for (int k = 0; k < rows; ++k)
        if (inAnalysisRow(view, k, item)) {
          ++result.counts[static_cast<std::size_t>(k)];
          break;
        }
    }
    // Tested after the current item is counted. The partial counts are returned with the flag set.
    if (stopped(walk)) {
      result.stopped = true;
      break;
    }
  }
  return result;
}

// Zero counts are left out of both the sum and the number of categories.
AnalysisAverage analysisAverage(std::span<const std::int64_t> counts) {
  AnalysisAverage a;
  std::int64_t sum = 0;
  for (std::int64_t c : counts)
    if (c > 0) {
      ++a.categories;
      sum += c;
    }
  // With no count above zero, the text is "0.00" and the threshold keeps its default.
  if (a.categories == 0) {
    a.text = "0.00";
    return a;
  }
  a.text = prcRoundToTwoDecimals(num::str(static_cast<double>(sum) / a.categories));
  // Example: the counts {4, 0, 2} give 2 categories and a sum of 6. The text is 3 rounded to two
  // decimals, and the threshold comes from integer division, 6 / 2 = 3.
  a.threshold = sum / a.categories;
  return a;
}

KeptRows rowsInAnalysisRows(int view, std::span<const int> selected, std::span<const std::string> items,
                            const WalkControl& walk) {
  KeptRows kept;
  for (std::size_t j = 0; j < items.size(); ++j) {
    pump(walk);
    // Keeps the index of each item that falls into any of the selected rows.
    if (std::any_of(selected.begin(), selected.end(), [&](int k) { return inAnalysisRow(view, k, items[j]); }))
      kept.rows.push_back(j);
    if (stopped(walk)) {
      kept.stopped = true;
      break;
    }
  }
  return kept;
}

// --- the next-draw row ------------------------------------------------------------------------------

std::optional<DateTime> tableDate(std::string_view text) {
  const std::string t = text::trim(text);
  auto d = dt::parseDate(t);
  // A date whose first slash sits at index 2 and that parses to a year before 2000 is moved into
  // the 2000s. For example, a parsed 1905 becomes 2005.
  if (d && t.find('/') == 2 && d->year() < 2000) d = DateTime::fromParts(d->year() % 100 + 2000, d->month(), d->day());
  return d;
}

NextDrawRow nextDrawRow(std::string_view number, std::string_view date, std::string_view weekday,
                        std::string_view branch, const WalkControl& walk) {
  const auto newest = num::strict(text::trim(number));
  const auto newestNumber = newest ? num::toInt64(*newest) : std::nullopt;
  const auto newestDate = tableDate(date);
  const std::string day = text::ltrim(weekday);
  // The newest row must hold a strict number, a date, and a weekday of 月 or 木. Otherwise the walk
  // throws.
  if (!newestNumber || !newestDate || (day != "月" && day != "木"))
    throw std::runtime_error("the newest row holds no draw to go on from");

  NextDrawRow next;
  next.number = *newestNumber + 1;
  // The next candidate is Thursday after a Monday (3 days) or Monday after a Thursday (4 days),
  // which skipNoDrawDates then adjusts.
  next.date = skipNoDrawDates(newestDate->addDays(day == "月" ? 3 : 4), walk);
  // A date that lands on neither day gets an empty weekday text.
  next.weekday = next.date.weekday() == kMonday ? "月" : next.date.weekday() == kThursday ? "木" : "";
  // An index of 0 means the branch text was not found.
  const int b = dayBranchIndex(text::ltrim(branch));
  if (b == 0) throw std::runtime_error("the newest row holds no day branch");
  // The branch moves on by the days between the two dates and wraps past 12. For example, index 11
  // plus 4 days gives 15, which wraps to 3, so kDayBranches[2] is used.
  int c = b + static_cast<int>(DateTime::diffDays(*newestDate, next.date));
  if (c > 12) c %= 12;
  next.branch = kDayBranches[static_cast<std::size_t>(c - 1)];
  return next;
}

// --- the weekday filters ----------------------------------------------------------------------------

const WeekdayFilter kMondayFilter{"月",
                                  "月データ",
                                  1,
                                  "月データを取得しました。",
                                  "過去データを取得中にエラーまたは中止されました、終了します。",
                                  "六曜データを取得中にエラーしました、終了します。",
                                  "月齢データを取得中にエラーしました、終了します。",
                                  "月データを取得の際にエラーしました、「データ数決定画面」に戻ります。",
                                  "月データを取得の際にエラーしました、「総数決定画面」に戻ります。"};
const WeekdayFilter kThursdayFilter{"木",
                                    "木データ",
                                    2,
                                    "木データを取得しました。",
                                    "過去データを取得中にエラーまたは中止されました、終了します。",
                                    "六曜を取得中にエラーしました、終了します。",
                                    "月齢を取得中にエラーしました、終了します。",
                                    "木データを取得の際にエラーしました、「データ数決定画面」に戻ります。",
                                    "木データを取得の際にエラーしました、「総数決定画面」に戻ります。"};

// Keeps the indices of the rows whose weekday text equals the filter's day exactly.
KeptRows rowsOfDay(const WeekdayFilter& filter, std::span<const std::string> weekdays, const WalkControl& walk) {
  KeptRows kept;
  for (std::size_t j = 0; j < weekdays.size(); ++j) {
    pump(walk);
    if (weekdays[j] == filter.day) kept.rows.push_back(j);
    if (stopped(walk)) {
      kept.stopped = true;
      break;
    }
  }
  return kept;
}

}  // namespace kz::count_window
