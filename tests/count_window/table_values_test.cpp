// The count window's table values without the window: the pool's weights, the analysis
// counts with their average and threshold, the rows a narrowing keeps, the next-draw row and
// the weekday filter's rows.
#include "count_window/table_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/numbers.h"

namespace kz::count_window {
namespace {

// --- the number pool -------------------------------------------------------------------------------

// Every number 1 to 43 drawn k times, as draws of six numbers (the last draw filled up with
// 43, which a draw counts once).
std::vector<std::string> everyNumber(int times) {
  std::vector<std::string> draws;
  for (int t = 0; t < times; ++t)
    for (int first = 1; first <= 43; first += 6) {
      std::string d;
      for (int n = first; n < first + 6; ++n) d += (d.empty() ? "" : ",") + num::format00(n <= 43 ? n : 43);
      draws.push_back(d);
    }
  return draws;
}

struct PoolCase {
  const char* name;
  std::vector<std::string> draws;
  // Weights from number `from` to number `to`; every number not named weighs 1.
  std::vector<std::array<int, 3>> weights;  // {from, to, weight}
};

TEST(PoolWeights, ShiftTheCountsSoThatTheRarestWeighsOne) {
  std::vector<std::string> fiveAndMore = everyNumber(5);
  fiveAndMore.push_back("01,02,03,04,05,06");
  fiveAndMore.push_back("01,02,03,04,05,07");
  std::vector<std::string> twoRarest = everyNumber(2);
  twoRarest.push_back("01,02,03,04,05,06");
  const PoolCase cases[] = {
      {"no draw", {}, {}},
      {"one draw", {"03,11,17,25,38,43"}, {{3, 3, 2}, {11, 11, 2}, {17, 17, 2}, {25, 25, 2}, {38, 38, 2}, {43, 43, 2}}},
      // 01 to 05 seven times, 06 and 07 six times, the rest five times: the count less 4.
      {"all at least five", fiveAndMore, {{1, 5, 3}, {6, 7, 2}}},
      {"two share the smallest", twoRarest, {{1, 6, 2}}},
      // 12 to 43 never drawn: every weight is the count + 1, not the count less the smallest less 1.
      {"some never drawn", {"01,02,03,04,05,06", "01,07,08,09,10,11"}, {{1, 1, 3}, {2, 11, 2}}},
  };
  for (const PoolCase& c : cases) {
    const auto w = poolWeights(c.draws);
    ASSERT_TRUE(w) << c.name;
    for (int n = 1; n <= 43; ++n) {
      std::int64_t expected = 1;
      for (const auto& r : c.weights)
        if (n >= r[0] && n <= r[1]) expected = r[2];
      EXPECT_EQ((*w)[static_cast<std::size_t>(n - 1)], expected) << c.name << ", number " << n;
    }
  }
}

TEST(PoolWeights, ThePoolListsEachNumberByItsWeightInNumberOrder) {
  const auto w = poolWeights(std::vector<std::string>{"03,11,17,25,38,43"});
  const std::vector<std::string> items = poolItems(*w);
  ASSERT_EQ(items.size(), 49u);
  EXPECT_EQ(items.front(), "01");
  EXPECT_EQ(std::vector<std::string>(items.begin() + 2, items.begin() + 5), (std::vector<std::string>{"03", "03", "04"}));
  EXPECT_EQ(items.back(), "43");
  EXPECT_EQ(items[items.size() - 2], "43");
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
  // 6 x listed draws + 43 when a number never appeared.
  EXPECT_EQ(poolItems(*poolWeights(everyNumber(1))).size(), 43u);
}

TEST(PoolWeights, AStopWhileCountingGivesNoWeights) {
  int pumps = 0;
  const WalkControl stopAtThird{[&pumps] { ++pumps; }, [&pumps] { return pumps >= 3; }};
  EXPECT_FALSE(poolWeights(everyNumber(1), stopAtThird));
  EXPECT_EQ(pumps, 3);
}

TEST(PoolWeights, TheNumbersAreLookedForInSeventeenCharactersOfEachText) {
  // Text past the 17th character is not the draw's.
  const auto w = poolWeights(std::vector<std::string>{"01,02,03,04,05,06,43"});
  EXPECT_EQ((*w)[42], 1);
  EXPECT_EQ((*w)[0], 2);
}

// --- the analysis frame ----------------------------------------------------------------------------

TEST(AnalysisFrame, RowHeadsAndValuesByView) {
  struct Case {
    int view, row;
    const char* head;
    const char* value;
  };
  const Case cases[] = {{kNumbersView, 0, "01：", "1"},     {kNumbersView, 42, "43：", "43"},
                        {kIntervalView, 0, "5：", "5"},     {kIntervalView, 37, "42：", "42"},
                        {kOddEvenView, 0, "ALL奇数：", "すべて奇数"}, {kOddEvenView, 3, "奇３偶３：", "奇数３偶数３"},
                        {kOddEvenView, 6, "ALL偶数：", "すべて偶数"}};
  for (const Case& c : cases) {
    EXPECT_EQ(analysisRowHead(c.view, c.row), c.head);
    EXPECT_EQ(analysisRowValue(c.view, c.row), c.value);
  }
  EXPECT_EQ(analysisView(kNumbersView).rows, 43);
  EXPECT_EQ(analysisView(kIntervalView).rows, 38);
  EXPECT_EQ(analysisView(kOddEvenView).rows, 7);
  EXPECT_EQ(analysisView(9).rows, 7);  // a stored view beyond the three shows the odd/even view
}

TEST(AnalysisFrame, CountsAverageAndThreshold) {
  struct Case {
    const char* name;
    int view;
    std::vector<std::string> items;
    const char* average;
    std::int64_t threshold;
    int categories;
  };
  std::vector<std::string> sixty;  // 60 draws over 6 interval sums, 10 each
  for (int s : {5, 9, 20, 30, 41, 42})
    for (int k = 0; k < 10; ++k) sixty.push_back(num::str(std::int64_t{s}));
  std::vector<std::string> uneven = {"10", "10", "10", "11"};  // 4 over 2 sums: 2.00, not 4 / 38
  const Case cases[] = {
      {"one draw, number view", kNumbersView, {"03,11,17,25,38,43"}, "1.00", 1, 6},
      {"a whole average", kIntervalView, sixty, "10.00", 10, 6},
      {"unseen sums leave the average", kIntervalView, uneven, "2.00", 2, 2},
      {"nothing listed", kOddEvenView, {}, "0.00", 0, 0},
      {"an item of none of the splits", kOddEvenView, {"奇数３偶数３", "?"}, "1.00", 1, 1},
  };
  for (const Case& c : cases) {
    const AnalysisCounts counts = countAnalysisRows(c.view, c.items);
    ASSERT_EQ(counts.counts.size(), static_cast<std::size_t>(analysisView(c.view).rows)) << c.name;
    const AnalysisAverage a = analysisAverage(counts.counts);
    EXPECT_EQ(a.text, c.average) << c.name;
    EXPECT_EQ(a.threshold, c.threshold) << c.name;
    EXPECT_EQ(a.categories, c.categories) << c.name;
  }
}

TEST(AnalysisFrame, ThreeHundredOverFortyThreeShowsTwoDecimalsRoundedTwice) {
  std::vector<std::int64_t> counts(43, 7);
  counts[0] = 300 - 7 * 42;  // the 43 counts sum to 300: 6.9767...
  const AnalysisAverage a = analysisAverage(counts);
  EXPECT_EQ(a.text, "6.98");
  EXPECT_EQ(a.threshold, 6);
}

TEST(AnalysisFrame, ARowEqualToTheThresholdIsAtIt) {
  // 1, 2, 3 over three sums: average 2.00; 2 and 3 reach it, 1 does not.
  const AnalysisCounts c = countAnalysisRows(kIntervalView, std::vector<std::string>{"5", "6", "6", "7", "7", "7"});
  const AnalysisAverage a = analysisAverage(c.counts);
  EXPECT_EQ(a.threshold, 2);
  EXPECT_LT(c.counts[0], a.threshold);
  EXPECT_GE(c.counts[1], a.threshold);
  EXPECT_GE(c.counts[2], a.threshold);
}

TEST(AnalysisFrame, WideCountsDoNotOverflow) {
  // More draws than a 16-bit sum of the number view's counts holds (5,461 x 6).
  const std::vector<std::string> many(6000, "01,02,03,04,05,06");
  const AnalysisAverage a = analysisAverage(countAnalysisRows(kNumbersView, many).counts);
  EXPECT_EQ(a.text, "6000.00");
}

TEST(AnalysisFrame, NarrowingKeepsTheRowsOfTheSelectedCategories) {
  struct Case {
    const char* name;
    int view;
    std::vector<int> selected;
    std::vector<std::string> items;
    std::vector<std::size_t> kept;
  };
  const Case cases[] = {
      // The number 8 is "08": a draw with 28 or 38 but no 8 stays out.
      {"a selected 8", kNumbersView, {7},
       {"01,08,15,20,33,40", "02,18,28,30,38,41", "08,09,10,11,12,13", "03,04,05,06,07,38"}, {0, 2}},
      {"3 and 17", kNumbersView, {2, 16},
       {"03,04,05,06,07,08", "01,02,17,20,30,40", "03,17,20,21,22,23", "01,02,04,05,06,07"}, {0, 1, 2}},
      {"sums 5 and 10", kIntervalView, {0, 5}, {"10", "5", "15", "50", "10"}, {0, 1, 4}},
      {"one split", kOddEvenView, {3}, {"奇数３偶数３", "すべて奇数", "奇数３偶数３"}, {0, 2}},
      {"nothing selected", kOddEvenView, {}, {"奇数３偶数３"}, {}},
  };
  for (const Case& c : cases) {
    const KeptRows k = rowsInAnalysisRows(c.view, c.selected, c.items);
    EXPECT_EQ(k.rows, c.kept) << c.name;
    EXPECT_FALSE(k.stopped) << c.name;
  }
}

// --- the next-draw row -----------------------------------------------------------------------------

TEST(NextDrawRow, FromTheNewestRowAndTheScheduleAlone) {
  struct Case {
    const char* number;
    const char* date;
    const char* weekday;
    const char* branch;
    std::int64_t nextNumber;
    const char* nextDate;
    const char* nextWeekday;
    const char* nextBranch;
  };
  const Case cases[] = {
      {" 1850", " 24/01/08", " 月", " 未", 1851, "24/01/11", "木", "戌"},   // 3 days on
      {" 1851", " 24/01/11", " 木", " 戌", 1852, "24/01/15", "月", "寅"},   // 4 days on
      {" 1440", " 19/12/30", " 月", " 丑", 1441, "20/01/09", "木", "亥"},   // 10 days: the new year skipped
      {" 1338", " 18/12/27", " 木", " 子", 1339, "19/01/07", "月", "亥"},   // 11 days
      {" 930", " 14/12/29", " 月", " 午", 931, "15/01/05", "月", "丑"},     // 7 days: two Mondays
  };
  for (const Case& c : cases) {
    const NextDrawRow r = nextDrawRow(c.number, c.date, c.weekday, c.branch);
    EXPECT_EQ(r.number, c.nextNumber) << c.date;
    EXPECT_EQ(dt::format(r.date, "yy/mm/dd"), c.nextDate) << c.date;
    EXPECT_EQ(r.weekday, c.nextWeekday) << c.date;
    EXPECT_EQ(r.branch, c.nextBranch) << c.date;
  }
}

TEST(NextDrawRow, CaptionsItCannotReadAreAFailure) {
  EXPECT_THROW(nextDrawRow(" ", " 24/01/08", " 月", " 未"), std::runtime_error);
  EXPECT_THROW(nextDrawRow(" 1850", " no date", " 月", " 未"), std::runtime_error);
  EXPECT_THROW(nextDrawRow(" 1850", " 24/01/08", " 火", " 未"), std::runtime_error);
  EXPECT_THROW(nextDrawRow(" 1850", " 24/01/08", " 月", " ?"), std::runtime_error);
}

// --- the weekday filters ---------------------------------------------------------------------------

TEST(WeekdayFilters, KeepTheRowsOfTheirDay) {
  const std::vector<std::string> days = {"木", "月", "木", "木", "月"};
  EXPECT_EQ(rowsOfDay(kMondayFilter, days).rows, (std::vector<std::size_t>{1, 4}));
  EXPECT_EQ(rowsOfDay(kThursdayFilter, days).rows, (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_TRUE(rowsOfDay(kMondayFilter, std::vector<std::string>(3, "木")).rows.empty());
}

}  // namespace
}  // namespace kz::count_window
