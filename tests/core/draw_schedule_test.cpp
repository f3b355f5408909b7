/*
 * Tests the draw calendar: the dates without a draw, the weekdays that draw, moving a date forward
 * past no-draw dates or back to the previous draw day, the newest draw number expected at a
 * moment, and the server-update window. The prc routines take date text and return it unchanged
 * when it does not parse. The walking routines take a WalkControl whose pump runs on each step and
 * whose stop check can end the walk where it is. The real-data tests read the bundled draws CSV
 * and check every draw against the schedule.
 */
#include "core/draw_schedule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace kz {
namespace {

// Dereferences the optional from fromParts without a check, so callers pass only valid dates.
DateTime ymd(int y, int m, int d, int hh = 0, int nn = 0) { return *DateTime::fromParts(y, m, d, hh, nn); }
std::string fmt(DateTime d) { return dt::format(d, "yyyy/mm/dd"); }

// From the cases, 12/31 to 01/03 have no draw, 2020 also had none through 01/06, and the time of
// day does not matter. A draw day is a Monday or Thursday that is not a no-draw date.
TEST(DrawSchedule, DaysWithoutADraw) {
  const std::pair<DateTime, bool> cases[] = {
      {ymd(2023, 12, 31), true}, {ymd(2024, 1, 1), true},  {ymd(2024, 1, 2), true},
      {ymd(2024, 1, 3), true},   {ymd(2024, 1, 4), false}, {ymd(2024, 12, 30), false},
      {ymd(2020, 1, 4), true},   {ymd(2020, 1, 5), true},  {ymd(2020, 1, 6), true},
      {ymd(2020, 1, 7), false},  {ymd(2021, 1, 4), false}, {ymd(2020, 1, 3, 13, 6), true}};
  for (const auto& [date, noDraw] : cases) EXPECT_EQ(isNoDrawDate(date), noDraw) << fmt(date);
  EXPECT_TRUE(isDrawDay(ymd(2017, 2, 27)));    // Monday
  EXPECT_TRUE(isDrawDay(ymd(2017, 3, 2)));     // Thursday
  EXPECT_FALSE(isDrawDay(ymd(2017, 3, 1)));    // Wednesday
  EXPECT_FALSE(isDrawDay(ymd(2026, 1, 1)));    // Thursday, new year
  EXPECT_FALSE(isDrawDay(ymd(2020, 1, 6)));    // Monday, once without a draw
}

// A date that is not a no-draw date comes back as given, even a Wednesday or a two-digit year. One
// that is a no-draw date moves on to a Monday or Thursday and is written with four digits. For
// example, 2019/12/31 passes the year end and 2020/01/06, skips Tuesday 01/07, and lands on
// 2020/01/09.
TEST(DrawSchedule, SkipNoDrawDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"2024/01/01", "2024/01/04"}, {"2026/01/01", "2026/01/05"}, {"2020/01/06", "2020/01/09"},
      {"2020/01/04", "2020/01/09"}, {"2019/12/31", "2020/01/09"}, {"2018/12/31", "2019/01/07"},
      {"2017/02/27", "2017/02/27"}, {"2017/03/01", "2017/03/01"}, {"17/02/27", "17/02/27"},
      {"24/01/01", "2024/01/04"},   {"not a date", "not a date"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(prcSkipNoDrawDates(in, {}), out) << in;
}

// Steps back to the previous draw day, never the date itself, passing over no-draw dates. For
// example, 2020/01/09 goes back past 2020/01/06 and the year end to 2019/12/30, and a Wednesday
// gives the Monday before it.
TEST(DrawSchedule, PreviousDrawDay) {
  const std::pair<const char*, const char*> cases[] = {
      {"2017/03/02", "2017/02/27"}, {"2017/02/27", "2017/02/23"}, {"2020/01/09", "2019/12/30"},
      {"2026/01/05", "2025/12/29"}, {"2024/01/08", "2024/01/04"}, {"2024/01/04", "2023/12/28"},
      {"2017/03/01", "2017/02/27"}, {"20/01/09", "2019/12/30"},   {"no date", "no date"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(prcPreviousDrawDay(in, {}), out) << in;
}

// Gives the number of draws published by a moment. It stays at the base 1151 until 13:06 on the
// day after the 2017/02/27 draw, then rises by one at 13:06 on each day after a draw. Moments
// before 2017 still give 1151.
TEST(DrawSchedule, ExpectedLatestDrawNumber) {
  const std::pair<DateTime, int> cases[] = {
      {ymd(2010, 6, 1, 20, 0), 1151},   {ymd(2017, 2, 25, 23, 59), 1151},
      {ymd(2017, 2, 28, 13, 5), 1151},  {ymd(2017, 2, 28, 13, 6), 1152},
      {ymd(2017, 3, 1, 0, 0), 1152},    {ymd(2017, 3, 1, 23, 59), 1152},
      {ymd(2017, 3, 2, 23, 59), 1152},  {ymd(2017, 3, 3, 13, 5), 1152},
      {ymd(2017, 3, 3, 13, 6), 1153},   {ymd(2017, 3, 4, 0, 0), 1153}};
  for (const auto& [now, expected] : cases)
    EXPECT_EQ(expectedLatestDrawNumber(now), expected) << dt::format(now, "yyyy/mm/dd hh:nn");
}

// The 31st is a no-draw date, so a 12/30 draw is counted only from 00:00 on 01/01, not at 13:06 on
// the 31st.
TEST(DrawSchedule, DrawOnTheThirtiethIsNotCountedOnTheThirtyFirst) {
  // 2019/12/30 is a Monday and 12/31 a Tuesday without a draw.
  const int before = expectedLatestDrawNumber(ymd(2019, 12, 30, 23, 59));
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2019, 12, 31, 13, 6)), before);
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2019, 12, 31, 23, 59)), before);
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2020, 1, 1, 0, 0)), before + 1);
  // Nothing more until the draw of 2020/01/09 is published on the 10th.
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2020, 1, 10, 13, 5)), before + 1);
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2020, 1, 10, 13, 6)), before + 2);
}

// A walk control whose stop flag is raised by the n-th pump, as a cancel button would.
struct StopAfterPumps {
  int pumps = 0;
  int stopAt;
  bool stop = false;
  // A limit of zero raises the stop before any pump. Otherwise the stop is raised by the pump that
  // reaches stopAt.
  explicit StopAfterPumps(int n) : stopAt(n), stop(n == 0) {}
  WalkControl control() {
    // The first function is the pump and the second is the stop check that the walks poll.
    return {[this] { if (++pumps >= stopAt) stop = true; }, [this] { return stop; }};
  }
};

// With the stop already set, the count stays at the base 1151. skipNoDrawDates moves one day off a
// no-draw date and leaves any other date alone. previousDrawDay goes back exactly one day.
TEST(DrawSchedule, StopAlreadySetOnEntry) {
  StopAfterPumps s(0);
  EXPECT_EQ(expectedLatestDrawNumber(ymd(2025, 9, 26, 14, 0), s.control()), 1151);
  EXPECT_EQ(fmt(skipNoDrawDates(ymd(2019, 12, 31), s.control())), "2020/01/01");
  EXPECT_EQ(fmt(skipNoDrawDates(ymd(2019, 12, 28), s.control())), "2019/12/28");
  EXPECT_EQ(fmt(previousDrawDay(ymd(2020, 1, 9), s.control())), "2020/01/08");
  EXPECT_EQ(prcPreviousDrawDay("2017/03/02", s.control()), "2017/03/01");
}

// A stop partway returns the value reached so far, after exactly 100 pumps, which lies strictly
// between the base and the full count.
TEST(DrawSchedule, StopDuringAWalkEndsItWhereItIs) {
  const int full = expectedLatestDrawNumber(ymd(2025, 9, 26, 14, 0));
  StopAfterPumps s(100);
  const int cut = expectedLatestDrawNumber(ymd(2025, 9, 26, 14, 0), s.control());
  EXPECT_EQ(s.pumps, 100);
  EXPECT_GT(cut, 1151);
  EXPECT_LT(cut, full);

  StopAfterPumps skip(3);  // initial pump, then stopped by the pump before the second day
  EXPECT_EQ(fmt(skipNoDrawDates(ymd(2019, 12, 31), skip.control())), "2020/01/02");
}

TEST(DrawSchedule, WalksPumpOnEveryStep) {
  // A limit of 1 << 30 never stops the walk, so every pump of the whole walk is counted.
  StopAfterPumps s(1 << 30);
  expectedLatestDrawNumber(ymd(2017, 3, 10, 12, 0), s.control());
  EXPECT_GE(s.pumps, 13);  // at least once per day walked
}

// The real draw history must agree with the schedule: the calendar, the previous draw
// day, the next draw day as the next-draw row computes it, and the expected newest draw.
struct RealDraw {
  int number;
  DateTime date;
};

// The first field of each row is read as the draw number and the ten characters after the first
// comma as its date. Only the header row is skipped.
std::vector<RealDraw> readRealDraws() {
  std::ifstream in(KZ_SHARED_DRAWS_CSV);
  std::vector<RealDraw> draws;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    draws.push_back({std::stoi(line.substr(0, comma)), *dt::parseDate(line.substr(comma + 1, 10))});
  }
  return draws;
}

// Every draw falls on a date that is not a no-draw date. From draw 543 on, each draw is also a
// draw day and unchanged by skipNoDrawDates. After 543, each draw's previous draw day is the draw
// before it. The next draw comes 3 days after a Monday or 4 after a Thursday, past any no-draw
// dates.
TEST(DrawScheduleRealData, AgreesWithEveryRealDraw) {
  const auto draws = readRealDraws();
  ASSERT_GT(draws.size(), 2000u);
  constexpr int kTwiceWeeklyFrom = 543;  // Monday and Thursday draws from this one on
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const auto& [n, date] = draws[i];
    // Draw numbers run consecutively from 1, so index i holds draw i + 1.
    ASSERT_EQ(n, static_cast<int>(i) + 1);
    EXPECT_FALSE(isNoDrawDate(date)) << n;
    if (n < kTwiceWeeklyFrom) continue;
    EXPECT_TRUE(isDrawDay(date)) << n;
    EXPECT_EQ(skipNoDrawDates(date), date) << n;
    if (n > kTwiceWeeklyFrom) {
      EXPECT_EQ(fmt(previousDrawDay(date)), fmt(draws[i - 1].date)) << n;
    }
    if (i + 1 < draws.size()) {
      const DateTime next = skipNoDrawDates(date.addDays(date.weekday() == kMonday ? 3 : 4));
      EXPECT_EQ(fmt(next), fmt(draws[i + 1].date)) << n;
    }
  }
}

// From draw 1152 on, each draw is counted from 13:06 on the day after it. When that day is a
// no-draw date, it is counted from 00:00 on the day after that instead.
TEST(DrawScheduleRealData, ExpectedLatestDrawFollowsEveryPublication) {
  const auto draws = readRealDraws();
  ASSERT_EQ(fmt(draws[1150].date), "2017/02/23");  // the base: 1151 draws up to 2017/02/25
  // Index 1151 holds draw 1152, the first one after the base.
  for (std::size_t i = 1151; i < draws.size(); ++i) {
    const auto& [n, date] = draws[i];
    const DateTime dayAfter = date.addDays(1);
    const auto at = [&](DateTime day, int hh, int nn) {
      return expectedLatestDrawNumber(*DateTime::fromParts(day.year(), day.month(), day.day(), hh, nn));
    };
    EXPECT_EQ(at(date, 23, 59), n - 1) << n;
    EXPECT_EQ(at(dayAfter, 13, 5), n - 1) << n;
    if (isNoDrawDate(dayAfter)) {
      // 12/30 draws count from 01/01 on.
      EXPECT_EQ(at(dayAfter, 13, 6), n - 1) << n;
      EXPECT_EQ(at(dayAfter.addDays(1), 0, 0), n) << n;
    } else {
      EXPECT_EQ(at(dayAfter, 13, 6), n) << n;
    }
  }
}

// The update window falls only on Tuesdays and Fridays. It starts at 12:58 or 12:55, depending on
// the limit passed, and runs through 13:05, with 13:06 already outside.
TEST(DrawSchedule, ServerUpdateWindow) {
  // January 2024: the 8th is a Monday, the 9th a Tuesday, the 12th a Friday. Seconds never
  // matter: a minute counts as a whole.
  struct Case {
    int day, hh, nn, ss;
    bool fromLoad;     // refused from 12:58
    bool fromCommand;  // refused from 12:55
  };
  const Case cases[] = {
      {9, 12, 54, 59, false, false}, {9, 12, 55, 0, false, true},  {9, 12, 57, 59, false, true},
      {9, 12, 58, 0, true, true},    {9, 13, 0, 30, true, true},   {9, 13, 5, 59, true, true},
      {9, 13, 6, 0, false, false},   {12, 12, 54, 0, false, false}, {12, 12, 55, 0, false, true},
      {12, 12, 57, 0, false, true},  {12, 12, 58, 0, true, true},  {12, 13, 5, 0, true, true},
      {12, 13, 6, 0, false, false},  {8, 12, 58, 0, false, false}, {8, 13, 0, 0, false, false},
      {10, 13, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    const DateTime now = *DateTime::fromParts(2024, 1, c.day, c.hh, c.nn, c.ss);
    const std::string at = dt::format(now, "yyyy/mm/dd hh:nn:ss");
    EXPECT_EQ(inServerUpdateWindow(now, kUpdateWindowFromLoad), c.fromLoad) << at;
    EXPECT_EQ(inServerUpdateWindow(now, kUpdateWindowFromCommand), c.fromCommand) << at;
  }
}

// The message takes the window's first minute from the limit passed, sets it before the fixed end
// of 13:05, and appends the given text.
TEST(DrawSchedule, ServerUpdateMessageNamesItsFirstMinute) {
  EXPECT_EQ(serverUpdateMessage(kUpdateWindowFromLoad, "Kazusoraを起動出来ません。"),
            "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますのでKazusoraを起動出来ません。");
  EXPECT_EQ(serverUpdateMessage(kUpdateWindowFromCommand, "このコマンドは使用出来ません。"),
            "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。");
}

}  // namespace
}  // namespace kz
