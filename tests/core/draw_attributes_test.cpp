#include "core/draw_attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/draw_history.h"
#include "core/lunar_calendar.h"
#include "core/window_access.h"
#include "core/next_draw_row.h"
#include "count_window/frm_kosu.h"
#include "module_fixture.h"
#include "real_draws.h"
#include "sum_window/frm_sosu.h"

namespace kz {
namespace {

using testing::historyText;
using testing::realDraws;

class DrawAttributes : public testing::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    // The windows' designs without their own loads.
    forms::registerForm<testing::WithoutHandlers<sum_window::frmSosu>>();
    forms::registerForm<testing::WithoutHandlers<count_window::frmKosu>>();
    // A Friday afternoon after the newest bundled draw (Thursday 2025/09/25) was published.
    clock->set(*DateTime::fromParts(2025, 9, 26, 14, 0));
  }

  // The whole bundled history gives the sums; the newest `range` draws are the working text.
  void useRealHistory(int range = -1) {
    g.gDrawHistoryText = historyText();
    prcComputeDrawSums();
    ASSERT_EQ(g.gStopProcessing, 0);
    g.gWorkingDrawText = historyText(range);
    g.gTotalDrawCount = static_cast<std::int16_t>(realDraws().size());
  }

  static std::vector<std::string> column(const PastDrawColumns& c, std::string_view id) {
    return items(core::windowList(c.form, id));
  }
  static std::string caption(std::string_view form, std::string_view id) {
    return core::windowLabel(form, id).caption();
  }
};

std::string branchOf(DateTime d) {
  static const char* kBranches[] = {"申", "酉", "戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未"};
  return kBranches[DateTime::diffDays(*DateTime::fromParts(2000, 10, 5), d) % 12];
}

// 平均上下 of row r of a range (newest first): numbers of draw r counted over draws r.. of the
// range, against total / 43 rounded half up.
std::string upDownOf(const std::vector<testing::RealDraw>& range, std::size_t r) {
  std::array<int, 44> count{};
  int total = 0;
  for (std::size_t i = r; i < range.size(); ++i)
    for (int x : range[i].n) ++count[x], ++total;
  const double average = std::floor(static_cast<double>(total) / 43 + 0.5);
  int k = 0;
  for (int x : range[r].n) k += count[x] >= average;
  return "U" + std::to_string(k) + "D" + std::to_string(6 - k);
}

std::vector<testing::RealDraw> newestDraws(int count) {
  const auto& all = realDraws();
  return {all.rbegin(), all.rbegin() + count};
}

TEST_F(DrawAttributes, RealHistoryGivesTheRealDatesAndEveryColumnOfTheSumWindow) {
  useRealHistory();
  g.gSumWindowState = 2;
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(waitWindowCloses, 0);

  const auto draws = newestDraws(static_cast<int>(realDraws().size()));
  const int n = static_cast<int>(draws.size());
  ASSERT_EQ(g.gListedDrawCount, n);
  const PastDrawColumns& c = sumWindowColumns();
  const auto numbers = column(c, c.number), dates = column(c, c.date), weekdays = column(c, c.weekday),
             drawn = column(c, c.numbers), oddEven = column(c, c.oddEven), branches = column(c, c.branch),
             upDown = column(c, c.upDown), newSum = column(c, c.newSum);
  for (const auto* col : {&numbers, &dates, &weekdays, &drawn, &oddEven, &branches, &upDown, &newSum})
    ASSERT_EQ(col->size(), draws.size());

  std::multiset<int> olderSums;
  for (const auto& d : draws) olderSums.insert(d.n[0] + d.n[1] + d.n[2] + d.n[3] + d.n[4] + d.n[5]);
  for (int r = 0; r < n; ++r) {
    const auto& d = draws[r];
    SCOPED_TRACE("draw " + std::to_string(d.number));
    // The dates are worked out from the clock and the schedule; they must be the real ones.
    EXPECT_EQ(numbers[r], std::to_string(d.number));
    EXPECT_EQ(dates[r], dt::format(d.date, "yy/mm/dd"));
    EXPECT_EQ(weekdays[r], d.date.weekday() == 2 ? "月" : "木");
    EXPECT_EQ(branches[r], branchOf(d.date));
    EXPECT_EQ(drawn[r], testing::numbersText(d));
    int odd = 0;
    for (int x : d.n) odd += x % 2;
    EXPECT_EQ(oddEven[r], oddEvenWord(odd));
    const int sum = d.n[0] + d.n[1] + d.n[2] + d.n[3] + d.n[4] + d.n[5];
    olderSums.erase(olderSums.find(sum));
    EXPECT_EQ(newSum[r], olderSums.count(sum) ? "常" : "N");
    EXPECT_EQ(upDown[r], upDownOf(draws, r));
  }
  // Worked by hand for the two newest draws: their counts against the average 284.
  EXPECT_EQ(upDown[0], "U3D3");
  EXPECT_EQ(upDown[1], "U4D2");
  EXPECT_EQ(newSum[n - 1], "N");  // the oldest draw has nothing older
  EXPECT_EQ(caption("frmSosu", "Label24"), " " + newSum[0]);
  EXPECT_EQ(caption("frmSosu", "Label27"), " " + newSum[1]);
  // The flags of the last row: the oldest draw counted alone, average 0.
  for (std::uint8_t f : g.gNumberUpFlags) EXPECT_EQ(f, 1);
  EXPECT_EQ(g.gHistoryCursorText, "");
  // The count window was not touched.
  EXPECT_FALSE(forms::isLoaded("frmKosu"));
}

TEST_F(DrawAttributes, ARangeCountsItsOwnDrawsButMarksSumsAgainstTheWholeHistory) {
  useRealHistory(100);
  g.gCountWindowState = 2;
  g.gListedDrawCount = 300;  // from an earlier, longer build
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(g.gListedDrawCount, 100);

  const PastDrawColumns& c = countWindowColumns();
  const auto draws = newestDraws(100);
  const auto upDown = column(c, c.upDown), newSum = column(c, c.newSum), interval = column(c, c.interval),
             numbers = column(c, c.number), dates = column(c, c.date);
  ASSERT_EQ(upDown.size(), 100u);
  ASSERT_EQ(numbers.size(), 100u);
  ASSERT_EQ(interval.size(), 100u);
  for (std::size_t r = 0; r < draws.size(); ++r) {
    SCOPED_TRACE("draw " + std::to_string(draws[r].number));
    EXPECT_EQ(upDown[r], upDownOf(draws, r));
    EXPECT_EQ(interval[r], std::to_string(draws[r].n[5] - draws[r].n[0]));
    EXPECT_EQ(dates[r], dt::format(draws[r].date, "yy/mm/dd"));
  }
  // Draw 2036 (07,10,17,26,35,42, sum 137): no other draw of the range has 137, older ones do.
  EXPECT_EQ(numbers[1], "2036");
  EXPECT_EQ(newSum[1], "常");
  EXPECT_EQ(newSum[99], "常");  // the oldest of the range still sees the draws before the range
  EXPECT_EQ(caption("frmKosu", "Label8"), " " + newSum[0]);
  EXPECT_EQ(caption("frmKosu", "Label9"), " 常");
  EXPECT_EQ(interval[0], "22");  // 07 ... 29
  EXPECT_EQ(column(c, c.oddEven)[0], "奇数４偶数２");
  EXPECT_EQ(column(c, c.branch)[0], "酉");
  EXPECT_EQ(column(c, c.weekday)[1], "月");
  EXPECT_FALSE(forms::isLoaded("frmSosu"));
}

TEST_F(DrawAttributes, ThirtyDrawRangeHandWorkedAboveBelowAverage) {
  // Draw 2037 counted over the newest 30 draws: 180 numbers, average 4.19 -> 4; the counts
  // of 07, 12, 20, 23, 27, 29 are 7, 7, 7, 5, 3, 8.
  useRealHistory(30);
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(column(sumWindowColumns(), "List2")[0], "U5D1");
}

TEST_F(DrawAttributes, ASingleDrawIsAllUpAndStillSeesOlderSums) {
  useRealHistory(1);
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  const PastDrawColumns& c = sumWindowColumns();
  EXPECT_EQ(column(c, c.upDown), std::vector<std::string>{"U6D0"});
  EXPECT_EQ(column(c, c.newSum), std::vector<std::string>{"常"});  // 118 occurs before
  EXPECT_EQ(column(c, c.number), std::vector<std::string>{"2037"});
  EXPECT_EQ(caption("frmSosu", "Label27"), " ");
}

TEST_F(DrawAttributes, OddEvenWordsAndIntervalSumsOfMadeUpDraws) {
  struct Case {
    const char* record;
    const char* word;
    const char* interval;
  };
  const Case cases[] = {
      {",01,03,05,07,09,11,", "すべて奇数", "10"},   {",02,04,06,08,10,12,", "すべて偶数", "10"},
      {",01,02,03,04,05,06,", "奇数３偶数３", "5"},  {",01,02,03,04,05,43,", "奇数４偶数２", "42"},
      {",02,04,06,08,10,13,", "奇数１偶数５", "11"}, {",01,03,05,07,09,12,", "奇数５偶数１", "11"},
      {",02,04,06,08,11,13,", "奇数２偶数４", "11"},
  };
  std::string working;
  for (const Case& k : cases) working += std::string(k.record) + "\r\n";
  g.gWorkingDrawText = working;
  g.gDrawSumList = ",36,42,21,58,43,37,44,";
  g.gTotalDrawCount = 7;
  clock->set(*DateTime::fromParts(2000, 11, 17, 14, 0));  // newest row Thursday 2000/11/16
  g.gCountWindowState = 1;
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  const PastDrawColumns& c = countWindowColumns();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(column(c, c.oddEven)[i], cases[i].word) << cases[i].record;
    EXPECT_EQ(column(c, c.interval)[i], cases[i].interval) << cases[i].record;
  }
  // Weekly draws before draw 543: seven days apart, the oldest on the first draw day.
  EXPECT_EQ(column(c, c.date).back(), "00/10/05");
  EXPECT_EQ(column(c, c.branch).back(), "申");
  // Seven different sums: nothing is marked.
  EXPECT_EQ(column(c, c.newSum), (std::vector<std::string>{"N", "N", "N", "N", "N", "N", "N"}));
}

TEST_F(DrawAttributes, NewSumMarkSearchesOnlyOlderEntries) {
  // Sums 36, 21, 36, 21: the first two recur further down, the last two have no older twin.
  g.gWorkingDrawText = ",01,03,05,07,09,11,\r\n,01,02,03,04,05,06,\r\n,01,03,05,07,09,11,\r\n,01,02,03,04,05,06,\r\n";
  g.gDrawSumList = ",36,21,36,21,";
  g.gTotalDrawCount = 4;
  clock->set(*DateTime::fromParts(2000, 10, 27, 14, 0));
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(column(sumWindowColumns(), "List3"), (std::vector<std::string>{"常", "常", "N", "N"}));
}

TEST_F(DrawAttributes, AverageRoundsByItsFirstDecimal) {
  // Four draws of distinct numbers: 24 / 43 = 0.56 rounds to 1, so only drawn numbers count.
  g.gWorkingDrawText = ",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n,19,20,21,22,23,24,\r\n";
  prcFlagNumbersByAverageAll();
  for (int m = 1; m <= 43; ++m) EXPECT_EQ(g.gNumberUpFlags[m - 1], m <= 24 ? 1 : 0) << m;
  // Three draws: 18 / 43 = 0.42 rounds to 0, so every number counts.
  g.gWorkingDrawText = ",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n";
  prcFlagNumbersByAverageAll();
  for (int m = 1; m <= 43; ++m) EXPECT_EQ(g.gNumberUpFlags[m - 1], 1) << m;

  NumberCounts counts{};
  for (auto [total, average] : {std::pair{0, 0}, {21, 0}, {22, 1}, {64, 1}, {65, 2}, {12222, 284}, {12210, 284}}) {
    counts.fill(0);
    counts[1] = total;
    EXPECT_EQ(roundedAverageCount(counts), average) << total;
  }
}

TEST_F(DrawAttributes, FlagsCountOverTheCursorTextAndKeepTheirValuesOnAStop) {
  g.gHistoryCursorText = ",01,02,03,04,05,06,\r\n,01,02,03,04,05,07,\r\n,01,02,03,04,05,08,\r\n,01,02,03,04,09,10,\r\n";
  prcFlagNumbersByAverage();  // 24 numbers, average 1: 01 to 10 drawn
  for (int m = 1; m <= 43; ++m) EXPECT_EQ(g.gNumberUpFlags[m - 1], m <= 10 ? 1 : 0) << m;

  g.gHistoryCursorText = "";  // average 0: everything would be flagged
  g.gStopProcessing = 1;
  prcFlagNumbersByAverage();
  EXPECT_EQ(g.gNumberUpFlags[42], 0);
  g.gStopProcessing = 0;
  g.gQuitRequested = 1;
  prcFlagNumbersByAverage();
  EXPECT_EQ(g.gNumberUpFlags[42], 0);
}

TEST_F(DrawAttributes, CountsBeyondSixteenBitsFailWithoutTouchingTheFlags) {
  std::string many;
  for (int i = 0; i < 32768; ++i) many += "01,";
  g.gWorkingDrawText = many;
  prcFlagNumbersByAverageAll();
  EXPECT_EQ(g.gStopProcessing, 1);
  for (std::uint8_t f : g.gNumberUpFlags) EXPECT_EQ(f, 0);
}

TEST_F(DrawAttributes, NumberTextsAreCountedWhereverTheyOccur) {
  NumberCounts counts{};
  countNumberTexts("011,43,44,00,\r\n１０,1", counts);  // "01", "11", "43"; full-width digits do not count
  NumberCounts expected{};
  expected[1] = expected[11] = expected[43] = 1;
  EXPECT_EQ(counts, expected);
}

TEST_F(DrawAttributes, WalkStepsBackByTheScheduleOfItsDrawNumber) {
  struct Case {
    DateTime from;
    int number;
    DateTime to;
  };
  auto day = [](int y, int m, int d) { return *DateTime::fromParts(y, m, d); };
  const Case cases[] = {
      {day(2011, 4, 7), 544, day(2011, 4, 4)},   {day(2011, 4, 4), 543, day(2011, 3, 31)},
      {day(2011, 4, 7), 542, day(2011, 4, 4)},   {day(2011, 4, 4), 542, day(2011, 3, 31)},
      {day(2011, 3, 31), 542, day(2011, 3, 24)}, {day(2024, 1, 8), 1800, day(2024, 1, 4)},
      {day(2024, 1, 4), 1800, day(2024, 1, 1)},  {day(2011, 4, 14), 300, day(2011, 4, 7)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dt::format(walkStepBack(c.from, c.number), "yyyy/mm/dd"), dt::format(c.to, "yyyy/mm/dd"))
        << dt::format(c.from, "yyyy/mm/dd") << " #" << c.number;
}

TEST_F(DrawAttributes, NewestRowDateByDayTimeAndManualAdd) {
  struct Case {
    DateTime now;
    std::uint8_t closedBefore;
    const char* newest;
    std::uint8_t closedAfter;
  };
  auto at = [](int y, int m, int d, int hh, int nn) { return *DateTime::fromParts(y, m, d, hh, nn); };
  const Case cases[] = {
      {at(2024, 1, 9, 12, 59), 0, "2024/01/04", 0},   // Tuesday before the result is out: Thursday before
      {at(2024, 1, 9, 13, 5), 0, "2024/01/04", 0},
      {at(2024, 1, 9, 13, 6), 0, "2024/01/08", 0},    // after 13:05: the Monday before
      {at(2024, 1, 9, 9, 0), 1, "2024/01/08", 1},     // already added by hand
      {at(2024, 1, 15, 19, 30), 1, "2024/01/15", 1},  // Monday evening, added by hand: today
      {at(2024, 1, 15, 19, 29), 1, "2024/01/11", 1},
      {at(2024, 1, 15, 19, 30), 0, "2024/01/11", 0},
      {at(2024, 1, 10, 10, 0), 1, "2024/01/08", 0},   // Wednesday clears the flag
      {at(2024, 1, 13, 10, 0), 1, "2024/01/11", 0},   // Saturday
      {at(2024, 1, 14, 10, 0), 1, "2024/01/11", 0},   // Sunday
      // 2020/01/03, a Friday without a draw, lies before this Tuesday: the flag goes to 1 and
      // the newest row is the last draw of 2019.
      {at(2020, 1, 7, 9, 0), 0, "2019/12/30", 1},
      // Monday 12/30 from 19:30: that draw counts as in; the next one is in 2020.
      {at(2019, 12, 30, 19, 30), 0, "2019/12/30", 1},
      {at(2019, 12, 30, 19, 29), 0, "2019/12/26", 0},
      {at(2019, 12, 31, 9, 0), 0, "2019/12/30", 1},   // a day without a draw
  };
  for (const Case& c : cases) {
    std::uint8_t closed = c.closedBefore;
    EXPECT_EQ(dt::format(newestRowDate(c.now, closed), "yyyy/mm/dd"), c.newest) << dt::format(c.now, "yyyy/mm/dd hh:nn");
    EXPECT_EQ(closed, c.closedAfter) << dt::format(c.now, "yyyy/mm/dd hh:nn");
  }
}

TEST_F(DrawAttributes, ABuildOnAWednesdayClearsTheManualAddFlag) {
  useRealHistory(10);
  clock->set(*DateTime::fromParts(2025, 9, 24, 10, 0));  // newest row: Monday 09/22
  g.gWorkingDrawText = historyText(11).substr(21);          // the history without draw 2037
  g.gTotalDrawCount = 2036;
  g.gManualAddClosed = 1;
  prcBuildDrawAttributeLists();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gManualAddClosed, 0);
  EXPECT_EQ(column(sumWindowColumns(), "List8")[0], "25/09/22");
  EXPECT_EQ(column(sumWindowColumns(), "List7")[0], "2036");
}

TEST_F(DrawAttributes, AStopDuringTheRowPassLeavesTheDateColumnsEmpty) {
  useRealHistory(50);
  g.gListedDrawCount = 300;
  g.gManualAddClosed = 1;
  int pumped = 0;
  front.setPumpHook([&] {
    if (++pumped == 20) g.gStopProcessing = 1;  // the cancel button, during row 9's pumps
  });
  prcBuildDrawAttributeLists();
  EXPECT_EQ(g.gStopProcessing, 1);
  const PastDrawColumns& c = sumWindowColumns();
  const auto rows = column(c, c.numbers).size();
  EXPECT_GT(rows, 5u);
  EXPECT_LT(rows, 50u);
  for (auto id : {c.newSum, c.upDown, c.oddEven}) EXPECT_EQ(column(c, id).size(), rows) << id;
  for (auto id : {c.number, c.date, c.weekday, c.branch}) EXPECT_TRUE(column(c, id).empty()) << id;
  EXPECT_EQ(g.gListedDrawCount, 300);
  EXPECT_EQ(g.gManualAddClosed, 1);
  EXPECT_EQ(caption("frmSosu", "Label24"), " " + column(c, c.newSum)[0]);
  EXPECT_EQ(waitWindowCloses, 0);  // a stop is the caller's to tidy up
  // The cursor keeps the draws not yet turned into rows.
  EXPECT_EQ(g.gHistoryCursorText, historyText(50).substr(rows * 21));
}

TEST_F(DrawAttributes, FailuresStopTheBuildAndCloseThePleaseWaitWindow) {
  struct Case {
    const char* name;
    std::string working;
    std::size_t rowsKept;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"no line end", ",01,02,03,04,05,06,", 0},
      {"letters in a number", ",01,02,03,04,05,06,\r\n,01,02,0x,04,05,06,\r\n", 1},
      {"short line", ",01,02,03,04,05,06,\r\n,01,02,03,04,05\r\n", 1},
      {"number 00", ",01,02,03,04,05,06,\r\n,00,02,03,04,05,06,\r\n", 2},  // fails at its flag
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    forms::instance<sum_window::frmSosu>().unload();
    g.gStopProcessing = 0;
    waitWindowCloses = 0;
    g.gWorkingDrawText = k.working;
    g.gDrawSumList = ",21,21,";
    g.gListedDrawCount = 7;
    prcBuildDrawAttributeLists();
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(waitWindowCloses, 1);
    EXPECT_EQ(column(sumWindowColumns(), "List6").size(), k.rowsKept);
    EXPECT_EQ(g.gListedDrawCount, 7);
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(DrawAttributes, AWalkDateBeforeTheFirstBranchDayFails) {
  // Three draws numbered up to 3 but dated from Thursday 2000/10/12: the third row would be
  // 2000/09/28, which has no branch.
  g.gWorkingDrawText = historyText(3);
  g.gDrawSumList = ",1,2,3,";
  g.gTotalDrawCount = 3;
  clock->set(*DateTime::fromParts(2000, 10, 13, 14, 0));
  prcBuildDrawAttributeLists();
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(waitWindowCloses, 1);
  const PastDrawColumns& c = sumWindowColumns();
  EXPECT_EQ(column(c, c.date), (std::vector<std::string>{"00/10/12", "00/10/05", "00/09/28"}));
  EXPECT_EQ(column(c, c.branch), (std::vector<std::string>{"卯", "申"}));
}

TEST_F(DrawAttributes, ColumnFillsOverTheBuiltTableMatchTheLunarCalendar) {
  useRealHistory(200);
  g.gSumWindowState = 2;
  prcBuildDrawAttributeLists();
  prcFillRokuyo();
  prcFillMoonAge();
  ASSERT_EQ(g.gStopProcessing, 0);
  const auto draws = newestDraws(200);
  const auto rokuyo = column(sumWindowColumns(), "List5"), moon = column(sumWindowColumns(), "List9");
  ASSERT_EQ(rokuyo.size(), 200u);
  ASSERT_EQ(moon.size(), 200u);
  for (std::size_t r = 0; r < draws.size(); ++r) {
    const auto lunar = lunarDateOf(draws[r].date);
    ASSERT_TRUE(lunar);
    EXPECT_EQ(rokuyo[r], prcRokuyoName(lunar->rokuyo)) << r;
    EXPECT_EQ(moon[r], std::to_string(lunar->day - 1)) << r;
  }
}

TEST_F(DrawAttributes, RoundToTwoDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12.00"},      {"12.5", "12.50"},  {"12.25", "12.25"},   {"12.125", "12.13"},
      {"12.124", "12.12"},  {"12.1249", "12.13"}, {"12.0465", "12.05"}, {"2.995", "3.00"},
      {"2.045", "2.05"},    {"9.9951", "10.00"}, {"99.995", "100.00"}, {"0.004", "0.00"},
      {"12.12449", "12.12"}, {"47.837209302", "47.84"}, {"1.", "1.00"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(prcRoundToTwoDecimals(in), out) << in;
}

}  // namespace
}  // namespace kz
