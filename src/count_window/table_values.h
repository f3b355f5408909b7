// What the count window's table side computes, as values: the number pool's weights, the
// analysis frame's categories with their counts and average, the rows a narrowing keeps, the
// next-draw row from the newest row, and the weekday filters as one table of data. The
// window's procedures (table_views.cpp, analysis_frame.cpp, day_reloads.cpp) move these values
// in and out of its controls. Counts and row indices are wide: the full history lists far more
// draws than a 16-bit sum of counts holds.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_schedule.h"
#include "platform/datetime.h"

namespace kz::count_window {

// --- the number pool --------------------------------------------------------------------------------

inline constexpr int kPoolNumbers = 43;
using PoolWeights = std::array<std::int64_t, kPoolNumbers>;  // element n - 1 for number n

// How many draws contain each number, each draw read as a 17-character copy of its numbers
// text, shifted so that the smallest weight is 1: count + 1 for all when some number never
// appeared, else count - (smallest - 1). Pumps before each draw; none when the walk stopped.
std::optional<PoolWeights> poolWeights(std::span<const std::string> numbersTexts, const WalkControl& walk = {});

// The pool's items for the weights: "01" weight(1) times, then "02" ..., "43".
std::vector<std::string> poolItems(const PoolWeights& weights);

// --- the analysis frame -----------------------------------------------------------------------------

enum AnalysisView : int { kNumbersView = 0, kIntervalView = 1, kOddEvenView = 2 };

struct AnalysisViewLayout {
  const char* frameCaption;
  int rows;                 // rows 0 to rows - 1 are used
  std::string_view column;  // the list whose item a draw is counted by
  std::uint8_t popupSource;
  std::uint8_t contextKind;
  std::uint8_t valueKind;
};
// By view (gAnalysisView, or the index of the selected Option5); a view beyond 2 is the odd/even view.
const AnalysisViewLayout& analysisView(int view);

// The caption of row k's head label ("01：", "5：", "ALL奇数：").
std::string analysisRowHead(int view, int k);
// The value of row k that a details request sends ("1", "5", "すべて奇数").
std::string analysisRowValue(int view, int k);
// Whether a draw whose item in the view's column is `item` falls into row k.
bool inAnalysisRow(int view, int k, std::string_view item);

struct AnalysisCounts {
  std::vector<std::int64_t> counts;  // one per used row; the counts so far when stopped
  bool stopped = false;
};
// Counts the listed draws by their items of the view's column, pumping before each draw.
AnalysisCounts countAnalysisRows(int view, std::span<const std::string> items, const WalkControl& walk = {});

struct AnalysisAverage {
  std::string text;            // lblAve: the average over the counted categories, two decimals
  std::int64_t threshold = 0;  // its whole part: a count at or above it is red
  int categories = 0;          // rows with a count above 0
};
// With no counted category the text is "0.00" and nothing is red (categories 0).
AnalysisAverage analysisAverage(std::span<const std::int64_t> counts);

// The rows (ascending) whose draw falls into one of the selected analysis rows; pumps before
// each row and ends after the one at which the walk says stop (stopped set).
struct KeptRows {
  std::vector<std::size_t> rows;
  bool stopped = false;
};
KeptRows rowsInAnalysisRows(int view, std::span<const int> selected, std::span<const std::string> items,
                            const WalkControl& walk = {});

// --- the next-draw row ------------------------------------------------------------------------------

struct NextDrawRow {
  std::int64_t number = 0;
  DateTime date;
  std::string weekday;  // "月" or "木"
  std::string branch;
};
// From the newest row's captions (a blank before each value): the number + 1; the date 3 days
// after a Monday draw or 4 after a Thursday draw, moved past the days without a draw; the
// branch as many places on as days passed. Throws std::runtime_error for captions it cannot
// read (the load's error handling takes it from there).
NextDrawRow nextDrawRow(std::string_view number, std::string_view date, std::string_view weekday,
                        std::string_view branch, const WalkControl& walk = {});

// A "yy/mm/dd" caption or item as a date of the 2000s (also "yyyy/mm/dd"); none for no date.
std::optional<DateTime> tableDate(std::string_view text);

// --- the weekday filters ----------------------------------------------------------------------------

struct WeekdayFilter {
  const char* day;          // the 曜日 item of the rows kept
  const char* set;          // Label31 afterwards
  std::uint8_t weekdayData;
  const char* success;
  const char* builderWarning;
  const char* rokuyoWarning;
  const char* moonAgeWarning;
  const char* failureToDataWindow;  // gIgnoreSum 1
  const char* failureToSumWindow;
};
extern const WeekdayFilter kMondayFilter;
extern const WeekdayFilter kThursdayFilter;

inline constexpr std::string_view kBothDaysSet = "月木データ";

// The rows (indices, ascending) whose weekday item is the filter's day; pumps before each row
// and ends after the one at which the walk says stop.
KeptRows rowsOfDay(const WeekdayFilter& filter, std::span<const std::string> weekdays, const WalkControl& walk = {});

}  // namespace kz::count_window
