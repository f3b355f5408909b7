/*
 * Checks the lunar calendar: the month-start table for lunar years 2000 to 2049 with its 18 leap
 * months, conversion of date text to lunar date text, leap flag and rokuyo index, moon age as
 * lunar day minus one, and day-branch names counted from a first draw day. Parameterised spot
 * checks cover each rokuyo index and leap months in marked and unmarked form, a day-by-day walk
 * proves table and conversion agree, and dates out of range or unparseable must leave every output
 * untouched.
 */
#include "core/lunar_calendar.h"

#include <gtest/gtest.h>

#include <set>

namespace kz {
namespace {

// Dereferences without a check, so only valid dates may be passed.
DateTime ymd(int y, int m, int d) { return *DateTime::fromParts(y, m, d); }

TEST(LunarTable, HoldsEveryMonthOnceInOrderWithPlausibleLengths) {
  const auto table = LunarMonthStartTable();
  // 618 rows are 50 lunar years of 12 months plus 18 leap months.
  ASSERT_EQ(table.size(), 618u);
  int leaps = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& row = table[i];
    leaps += row.leap;
    if (i == 0) continue;
    const auto& prev = table[i - 1];
    // A month's length is the day count from its start to the next row's start.
    const auto length = DateTime::diffDays(ymd(prev.startYear, prev.startMonth, prev.startDay),
                                           ymd(row.startYear, row.startMonth, row.startDay));
    EXPECT_TRUE(length == 29 || length == 30) << "row " << i << " follows by " << length;
    // Month names run 1..12 within a lunar year, a leap month right after its namesake.
    const bool follows = row.leap ? (row.year == prev.year && row.month == prev.month && !prev.leap)
                                  : (row.year == prev.year && row.month == prev.month + 1) ||
                                        (row.year == prev.year + 1 && row.month == 1 && prev.month == 12);
    EXPECT_TRUE(follows) << "row " << i << ": " << row.year << "/" << int(row.month);
  }
  EXPECT_EQ(leaps, 18);
  EXPECT_EQ(table.front().year, 2000);
  EXPECT_EQ(table.back().year, 2049);
  EXPECT_EQ(table.back().month, 12);
}

TEST(LunarTable, LeapMonthsAreTheListedOnes) {
  std::set<std::tuple<int, int, int, int>> leaps;  // lunar year, month, start year, start mmdd
  for (const auto& row : LunarMonthStartTable())
    if (row.leap) leaps.insert({row.year, row.month, row.startYear, row.startMonth * 100 + row.startDay});
  const std::set<std::tuple<int, int, int, int>> expected = {
      {2001, 4, 2001, 523},  {2004, 2, 2004, 321},  {2006, 7, 2006, 824},
      {2009, 5, 2009, 623},  {2012, 3, 2012, 421},  {2014, 9, 2014, 1024},
      {2017, 5, 2017, 624},  {2020, 4, 2020, 523},  {2023, 2, 2023, 322},
      {2025, 6, 2025, 725},  {2028, 5, 2028, 623},  {2031, 3, 2031, 422},
      {2033, 11, 2033, 1222}, {2036, 6, 2036, 723}, {2039, 5, 2039, 622},
      {2042, 2, 2042, 322},  {2044, 7, 2044, 823},  {2047, 5, 2047, 623}};
  EXPECT_EQ(leaps, expected);
}

struct LunarCase {
  const char* date;
  const char* marked;    // markLeap true
  const char* unmarked;  // markLeap false
  bool leap;
  int rokuyo;
  int moonAge;
};

// Names each parameterised case by its date text in test output.
void PrintTo(const LunarCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.date)); }

class LunarDates : public testing::TestWithParam<LunarCase> {};

TEST_P(LunarDates, GiveLunarDateRokuyoAndMoonAge) {
  const auto& c = GetParam();
  for (const bool markLeap : {true, false}) {
    std::string text = "unchanged";
    // Outputs start opposite to or outside the expected values, so a call that fails to write them
    // is caught.
    bool isLeap = !c.leap;
    std::int16_t rokuyo = -9;
    ASSERT_TRUE(prcLunarDateOf(c.date, text, isLeap, rokuyo, markLeap));
    EXPECT_EQ(text, markLeap ? c.marked : c.unmarked);
    EXPECT_EQ(isLeap, c.leap);
    EXPECT_EQ(rokuyo, c.rokuyo);
  }
  EXPECT_EQ(moonAgeOfDate(c.date), std::optional<std::uint8_t>(c.moonAge));
}

// Months are padded to two digits but days are not, and a trailing-space date must convert like
// the plain one.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, LunarDates,
    testing::Values(
        LunarCase{"2000/02/05", "2000/01/1", "2000/01/1", false, 2, 0},
        LunarCase{"2049/12/31", "2049/12/7", "2049/12/7", false, 1, 6},
        LunarCase{"2049/12/31   ", "2049/12/7", "2049/12/7", false, 1, 6},
        LunarCase{"2033/12/22", "2033/閏11/1", "2033/11/1", true, 0, 0},
        LunarCase{"2033/11/22", "2033/11/1", "2033/11/1", false, 0, 0},
        LunarCase{"2033/08/25", "2033/08/1", "2033/08/1", false, 3, 0},
        LunarCase{"2033/09/23", "2033/09/1", "2033/09/1", false, 4, 0},
        LunarCase{"2033/10/23", "2033/10/1", "2033/10/1", false, 5, 0},
        LunarCase{"2034/01/19", "2033/閏11/29", "2033/11/29", true, 4, 28},
        LunarCase{"2034/01/20", "2033/12/1", "2033/12/1", false, 1, 0},
        LunarCase{"2034/02/19", "2034/01/1", "2034/01/1", false, 2, 0},
        LunarCase{"2002/01/20", "2001/12/8", "2001/12/8", false, 2, 7},
        LunarCase{"2017/02/26", "2017/02/1", "2017/02/1", false, 3, 0},
        LunarCase{"2017/03/27", "2017/02/30", "2017/02/30", false, 2, 29},
        LunarCase{"2017/03/28", "2017/03/1", "2017/03/1", false, 4, 0},
        LunarCase{"2017/06/24", "2017/閏05/1", "2017/05/1", true, 0, 0},
        LunarCase{"2017/07/22", "2017/閏05/29", "2017/05/29", true, 4, 28},
        LunarCase{"2017/07/23", "2017/06/1", "2017/06/1", false, 1, 0},
        LunarCase{"2025/09/25", "2025/08/4", "2025/08/4", false, 0, 3}));

// Days before 2000/02/05 or after 2049/12/31, an impossible day, empty text and "99/12/31" (read
// as 2099) all fail.
TEST(LunarDates, DaysWithoutLunarDateFailAndLeaveTheOutputs) {
  for (const char* date : {"2000/02/04", "1999/12/31", "2050/01/01", "2017/02/30", "", "abc",
                           "99/12/31"}) {
    std::string text = "kept";
    bool isLeap = true;
    std::int16_t rokuyo = 7;
    EXPECT_FALSE(prcLunarDateOf(date, text, isLeap, rokuyo, true)) << date;
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(isLeap);
    EXPECT_EQ(rokuyo, 7);
    EXPECT_EQ(moonAgeOfDate(date), std::nullopt) << date;
  }
}

TEST(LunarDates, EveryDayOfTheRangeCountsOnByOneOrStartsAMonth) {
  const auto& table = LunarMonthStartTable();
  std::size_t row = 0;
  int previousDay = 0;
  // Each day 1 must be the next table row's start; every other day must be one more than the day
  // before.
  for (DateTime d = lunarRangeFirst(); d <= lunarRangeLast(); d = d.addDays(1)) {
    const auto lunar = lunarDateOf(d);
    ASSERT_TRUE(lunar) << dt::format(d, "yyyy/mm/dd");
    if (lunar->day == 1) {
      const auto& start = table[row++];
      ASSERT_EQ(d, ymd(start.startYear, start.startMonth, start.startDay));
      EXPECT_EQ(lunar->year, start.year);
      EXPECT_EQ(lunar->month, start.month);
      EXPECT_EQ(lunar->leap, start.leap);
    } else {
      ASSERT_EQ(lunar->day, previousDay + 1) << dt::format(d, "yyyy/mm/dd");
    }
    ASSERT_LE(lunar->day, 30);
    // Rokuyo is (month + day) mod 6, e.g. lunar 2017/02/30 gives 32 % 6 = 2.
    EXPECT_EQ(lunar->rokuyo, (lunar->month + lunar->day) % 6);
    EXPECT_EQ(moonAgeOf(d), lunar->day - 1);
    previousDay = lunar->day;
  }
  // Every table row must be reached exactly once.
  EXPECT_EQ(row, table.size());
}

TEST(LunarDates, TimeOfDayDoesNotMatter) {
  // A time just before midnight still converts by its calendar day.
  EXPECT_EQ(lunarDateOf(*DateTime::fromParts(2017, 3, 27, 23, 59, 59))->day, 30);
  EXPECT_EQ(lunarDateOf(*DateTime::fromParts(2049, 12, 31, 23, 59, 59))->day, 7);
}

// Only the first ten characters are read, so a time or trailing text is ignored.
TEST(MoonAge, TextIsCutOrFilledToTenCharacters) {
  EXPECT_EQ(moonAgeOfDate("2017/03/27 13:05"), 29);
  EXPECT_EQ(moonAgeOfDate("2017/03/28xx"), 0);
  EXPECT_EQ(moonAgeOfDate("17/07/22"), 28);  // two-digit years are the 2000s here
}

// Indexes outside 0..5 give an empty name.
TEST(Rokuyo, NamesByIndex) {
  const std::pair<int, const char*> cases[] = {{0, "大安"}, {1, "赤口"}, {2, "先勝"}, {3, "友引"},
                                               {4, "先負"}, {5, "仏滅"}, {6, ""},     {-1, ""}};
  for (const auto& [index, name] : cases) EXPECT_EQ(prcRokuyoName(index), name) << index;
}

// 2000/10/05 is the first day with a branch; names repeat every 12 days, so 10/17 matches 10/05.
TEST(DayBranch, CountsFromTheFirstDrawDay) {
  const std::pair<DateTime, const char*> cases[] = {
      {ymd(2000, 10, 5), "申"}, {ymd(2000, 10, 6), "酉"},  {ymd(2000, 10, 17), "申"},
      {ymd(2000, 10, 12), "卯"}, {ymd(2000, 10, 16), "未"}, {ymd(2024, 1, 4), "卯"}};
  for (const auto& [date, branch] : cases) EXPECT_EQ(dayBranchOf(date), branch) << dt::format(date, "yyyy/mm/dd");
  // Days before that have no branch.
  EXPECT_EQ(dayBranchOf(ymd(2000, 10, 4)), std::nullopt);
}

// Only an exact name is found; indexes are 1-based and 0 means none, even for a leading space.
TEST(DayBranch, IndexOfName) {
  EXPECT_EQ(dayBranchIndex("子"), 1);
  EXPECT_EQ(dayBranchIndex("亥"), 12);
  EXPECT_EQ(dayBranchIndex("申"), 9);
  EXPECT_EQ(dayBranchIndex(""), 0);
  EXPECT_EQ(dayBranchIndex(" 申"), 0);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(dayBranchIndex(kDayBranches[i - 1]), i);
}

}  // namespace
}  // namespace kz
