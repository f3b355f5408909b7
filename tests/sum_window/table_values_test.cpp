// The sum window's statistics, sum column rows and day filters as values, without the window.
#include "sum_window/table_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::sum_window {
namespace {

// Expected counts, written as the labels read them: which ones, tens and hundreds label counts 1.
struct SingleSum {
  std::string sum;
  bool odd;
  int onesLabel;  // lblMtb index
  int tensLabel;  // lblMid index
  int hundreds;   // 0 Label68, 1 Label71, 2 Label74
};

// Digit d from 1 to 9 is label index d - 1 and 0 is index 9, so "21" marks ones[0] and tens[1] and
// "190" marks ones[9] and tens[8]; the hundreds index is the hundreds digit, 0 for any sum below
// 100.
TEST(SumStatistics, EachSumCountsInItsParityAndItsThreeDigitLabels) {
  const SingleSum cases[] = {
      {"21", true, 0, 1, 0},    // ones digit 1, tens 2, below 100
      {"100", false, 9, 9, 1},  // the digit 0 is index 9
      {"243", true, 2, 3, 2},
      {"56", false, 5, 4, 0},
      {"190", false, 9, 8, 1},
  };
  for (const SingleSum& c : cases) {
    SCOPED_TRACE(c.sum);
    SumStatistics expected;
    (c.odd ? expected.odd : expected.even) = 1;
    expected.ones[c.onesLabel] = 1;
    expected.tens[c.tensLabel] = 1;
    expected.hundreds[c.hundreds] = 1;
    const std::vector<std::string> sums{c.sum};
    // A column of one sum must leave exactly one count in its parity and in each of ones, tens and
    // hundreds, and every other field at its default.
    const StatisticsResult r = countSumDigits(sums);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.counts, expected);
  }
}

TEST(SumStatistics, CountsAddUpAndAnEmptyColumnCountsNothing) {
  // Duplicates count each time: the two rows of "21" each add 1 to odd, ones[0], tens[1] and
  // hundreds[0].
  const std::vector<std::string> sums{"21", "100", "243", "121", "21"};
  const SumStatistics c = countSumDigits(sums).counts;
  EXPECT_EQ(c.odd, 4);
  EXPECT_EQ(c.even, 1);
  EXPECT_EQ(c.ones[0], 3);      // 21, 121, 21
  EXPECT_EQ(c.tens[1], 3);      // 21, 121, 21
  EXPECT_EQ(c.hundreds[0], 2);  // 21, 21
  EXPECT_EQ(c.hundreds[1], 2);  // 100, 121
  EXPECT_EQ(countSumDigits(std::vector<std::string>{}).counts, SumStatistics{});
}

TEST(SumStatistics, ASumThatIsNoNumberOrACountBeyond32767Fails) {
  EXPECT_TRUE(countSumDigits(std::vector<std::string>{"21", "abc"}).failed);
  EXPECT_TRUE(countSumDigits(std::vector<std::string>{""}).failed);
  // 32767 copies of "21" bring odd, ones[0], tens[1] and hundreds[0] to 32767 and still pass; one
  // more copy takes them to 32768 and the whole count fails.
  EXPECT_FALSE(countSumDigits(std::vector<std::string>(32767, "21")).failed);
  EXPECT_TRUE(countSumDigits(std::vector<std::string>(32768, "21")).failed);
}

TEST(SumStatistics, AStoppedWalkKeepsTheCountsSoFar) {
  int pumps = 0;
  // The first lambda is the pump and the second reports the stop; the stop seen after the second
  // pump keeps the two sums already counted and is not a failure.
  const WalkControl walk{[&pumps] { ++pumps; }, [&pumps] { return pumps == 2; }};
  const StatisticsResult r = countSumDigits(std::vector<std::string>{"21", "22", "23", "24"}, walk);
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.counts.odd + r.counts.even, 2);
  EXPECT_EQ(pumps, 2);
}

TEST(SumColumn, EveryLineEndedByCrLfIsARow) {
  // Text after the last CR LF is no row, so a column without any CR LF has no rows.
  EXPECT_EQ(sumColumnRows("21\r\n100\r\n243"), (std::vector<std::string>{"21", "100"}));
  EXPECT_EQ(sumColumnRows("21\r\n100\r\n"), (std::vector<std::string>{"21", "100"}));
  EXPECT_TRUE(sumColumnRows("243").empty());
  EXPECT_TRUE(sumColumnRows("").empty());
}

TEST(DayFilters, EachFilterRebuildsFromTheOtherSingleDayAndKeepsItsOwnDay) {
  struct Case {
    int weekdayData;
    const char* caption;
    std::vector<std::string> rebuildsFrom;  // of 月木データ, 月データ, 木データ
  };
  const Case cases[] = {{0, "月木データ", {"月木データ", "月データ", "木データ"}},
                        {1, "月データ", {"木データ"}},
                        {2, "木データ", {"月データ"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const DayFilter* f = dayFilterForWeekdayData(c.weekdayData);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->caption, c.caption);
    // weekdayDataOfSet gives back the weekday data of each of the three captions.
    EXPECT_EQ(weekdayDataOfSet(c.caption), c.weekdayData);
    std::vector<std::string> from;
    for (const char* set : {"月木データ", "月データ", "木データ"})
      if (rebuildsFrom(*f, set)) from.push_back(set);
    EXPECT_EQ(from, c.rebuildsFrom);
  }
  EXPECT_EQ(dayFilterForWeekdayData(3), nullptr);
  // Captions match exactly, so a leading space gives no weekday data.
  EXPECT_EQ(weekdayDataOfSet(" 月データ"), std::nullopt);
}

TEST(DayFilters, KeptRowsKeepTheirOrderAndEveryText) {
  const std::vector<TableRow> rows = {{"2037", "木", "5"}, {"2036", "月", "すべて奇数"}, {"2035", "木", "15"},
                                      {"2034", "月", "U6D0"}};
  // Column 1 holds the day; the other cells, such as "すべて奇数" and "U6D0", must come back unchanged.
  auto kept = [&rows](const DayFilter& f) { return keepRows(f, rows, 1); };
  EXPECT_EQ(kept(kDayFilters[kMonday]), (std::vector<TableRow>{rows[1], rows[3]}));
  EXPECT_EQ(kept(kDayFilters[kThursday]), (std::vector<TableRow>{rows[0], rows[2]}));
  EXPECT_EQ(kept(kDayFilters[kMonThu]), rows);
  // A row of only two cells is read as well, and its 木 drops it from the Monday filter.
  EXPECT_TRUE(keepRows(kDayFilters[kMonday], std::vector<TableRow>{{"1", "木"}}, 1).empty());

  int pumps = 0;
  // With the stop after the second pump only rows[1] is kept: rows[0] is a Thursday, and rows[3]
  // is never reached.
  const WalkControl stopAtSecond{[&pumps] { ++pumps; }, [&pumps] { return pumps == 2; }};
  EXPECT_EQ(keepRows(kDayFilters[kMonday], rows, 1, stopAtSecond), (std::vector<TableRow>{rows[1]}));
}

}  // namespace
}  // namespace kz::sum_window
