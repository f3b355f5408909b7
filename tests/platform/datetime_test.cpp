/*
 * Tests DateTime and the dt text functions. DateTime holds seconds from midnight of 1899/12/30,
 * and calendar fields, weekday, serial days and differences are read from that count. The format
 * and parse tests cover padded and unpadded pattern letters, two-digit-year windowing, the more
 * lenient parseDate and the three HTTP date forms. The local helper builds dates by parts and
 * records a failure for invalid parts.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

// Unlike a plain dereference, a bad date is reported as a test failure and replaced by DateTime{},
// so the test goes on.
DateTime at(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0) {
  const auto t = DateTime::fromParts(y, m, d, hh, nn, ss);
  EXPECT_TRUE(t) << y << "/" << m << "/" << d;
  return t.value_or(DateTime{});
}

TEST(DateTimeParts, ZeroDateAndFields) {
  // The zero date is midnight 1899/12/30, so its seconds count is 0.
  EXPECT_EQ(at(1899, 12, 30).secs, 0);
  EXPECT_EQ(DateTime::zero(), at(1899, 12, 30));
  // Serial days count from the zero date: 1900/01/01 is two days later, giving 2.
  EXPECT_EQ(at(1900, 1, 1).serialDay(), 2);
  EXPECT_EQ(at(2017, 2, 25).serialDay(), 42791);  // the run-time's serial for that day
  const DateTime t = at(2024, 2, 29, 13, 5, 9);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 13);
  EXPECT_EQ(t.minute(), 5);
  EXPECT_EQ(t.second(), 9);
  EXPECT_EQ(t.datePart(), at(2024, 2, 29));
  // The time part is seconds from midnight: 13 × 3600 + 5 × 60 + 9 = 47109.
  EXPECT_EQ(t.timePart(), DateTime{13 * 3600 + 5 * 60 + 9});
  EXPECT_EQ(DateTime::fromSerialDay(42791), at(2017, 2, 25));
  // Before the zero date the fields still follow the calendar.
  const DateTime before = at(1899, 12, 29, 18, 0);
  EXPECT_EQ(before.day(), 29);
  EXPECT_EQ(before.hour(), 18);
}

TEST(DateTimeParts, InvalidDatesRefused) {
  // Rejected in turn: Feb 29 and 30 of 2017, and Feb 29 of 1900, which is a century year not
  // divisible by 400. Then month 13 and month 0, April 31, day 0, hour 24, minute 60 and second
  // 60. Years 99 and 10000 are also refused.
  const int bad[][6] = {{2017, 2, 29, 0, 0, 0}, {2017, 2, 30, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
                        {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 4, 31, 0, 0, 0},
                        {2024, 1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
                        {2024, 1, 1, 0, 0, 60}, {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}};
  for (const auto& b : bad) EXPECT_FALSE(DateTime::fromParts(b[0], b[1], b[2], b[3], b[4], b[5])) << b[0] << "/" << b[1] << "/" << b[2];
  // 2000 is divisible by 400, so it is a leap year.
  EXPECT_TRUE(DateTime::fromParts(2000, 2, 29));
  EXPECT_TRUE(DateTime::fromParts(2024, 2, 29));
}

TEST(DateTimeParts, WeekdaySundayIsOne) {
  const struct {
    DateTime t;
    int weekday;
  } cases[] = {
      {at(1899, 12, 30), 7}, {at(1899, 12, 31), 1}, {at(2017, 2, 25), 7}, {at(2024, 1, 1), 2},
      {at(2024, 1, 4, 23, 59), 5}, {at(2000, 10, 5), 5}, {at(2026, 12, 11), 6}, {at(1899, 12, 25), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.t.weekday(), c.weekday) << dt::format(c.t, "yyyy/mm/dd");
}

TEST(DateTimeArithmetic, AddDays) {
  EXPECT_EQ(at(2024, 2, 28).addDays(1), at(2024, 2, 29));
  EXPECT_EQ(at(2023, 2, 28).addDays(1), at(2023, 3, 1));
  EXPECT_EQ(at(2000, 2, 28).addDays(1), at(2000, 2, 29));
  EXPECT_EQ(at(2023, 12, 31, 19, 30).addDays(1), at(2024, 1, 1, 19, 30));
  EXPECT_EQ(at(2024, 3, 1).addDays(-1), at(2024, 2, 29));
  EXPECT_EQ(at(2024, 1, 1, 23, 0).addSeconds(3600), at(2024, 1, 2));
}

// Differences count unit boundaries crossed, not whole units elapsed. One second from 12:00:59 to
// 12:01:00 is a minute, and 23:59:59 to the next midnight is one day, one hour and one minute.
// Reversing the pair flips the sign.
TEST(DateTimeArithmetic, DifferencesCountBoundariesPassed) {
  const struct {
    DateTime from, to;
    std::int64_t days, hours, minutes;
  } cases[] = {
      {at(2024, 1, 1, 12, 0, 59), at(2024, 1, 1, 12, 1, 0), 0, 0, 1},
      {at(2024, 1, 1, 12, 0, 0), at(2024, 1, 1, 12, 0, 59), 0, 0, 0},
      {at(2024, 1, 1, 12, 1, 0), at(2024, 1, 1, 12, 0, 59), 0, 0, -1},
      {at(2024, 1, 1, 23, 59, 59), at(2024, 1, 2, 0, 0, 0), 1, 1, 1},
      {at(2024, 1, 1, 0, 0, 0), at(2024, 1, 1, 23, 59, 59), 0, 23, 1439},
      {at(2024, 1, 1, 12, 59), at(2024, 1, 1, 13, 0), 0, 1, 1},
      {at(2024, 1, 1, 12, 0, 59), at(2024, 1, 1, 12, 15, 0), 0, 0, 15},
      {at(2024, 1, 1, 12, 0, 59), at(2024, 1, 1, 12, 16, 0), 0, 0, 16},
      {at(2024, 2, 28), at(2024, 3, 1), 2, 48, 2880},
      {at(2023, 2, 28), at(2023, 3, 1), 1, 24, 1440},
      {at(2000, 2, 28), at(2000, 3, 1), 2, 48, 2880},
      {at(2024, 3, 1), at(2024, 2, 28), -2, -48, -2880},
      {at(1899, 12, 29, 23), at(1899, 12, 30, 1), 1, 2, 120},  // across the zero date
  };
  for (const auto& c : cases) {
    const std::string what = dt::format(c.from, "yyyy/mm/dd hh:nn:ss") + " -> " + dt::format(c.to, "yyyy/mm/dd hh:nn:ss");
    EXPECT_EQ(DateTime::diffDays(c.from, c.to), c.days) << what;
    EXPECT_EQ(DateTime::diffHours(c.from, c.to), c.hours) << what;
    EXPECT_EQ(DateTime::diffMinutes(c.from, c.to), c.minutes) << what;
  }
}

// Doubled letters pad to two digits and single letters do not; nn is minutes and yy the last two
// year digits.
TEST(DateTimeFormat, Patterns) {
  const DateTime t = at(2024, 3, 7, 9, 5, 3);
  const struct {
    std::string_view pattern, expected;
  } cases[] = {
      {"yyyy/mm/dd", "2024/03/07"}, {"yy/mm/dd", "24/03/07"},  {"mm/dd", "03/07"},
      {"hh:nn", "09:05"},           {"hh:nn:ss", "09:05:03"}, {"yyyy/mm/dd hh:nn", "2024/03/07 09:05"},
      {"yy_mm_dd", "24_03_07"},     {"hh_nn_ss", "09_05_03"}, {"_hh_nn_ss", "_09_05_03"},
      {"yyyy/m/d h:n:s", "2024/3/7 9:5:3"},
  };
  for (const auto& c : cases) EXPECT_EQ(dt::format(t, c.pattern), c.expected) << c.pattern;
  EXPECT_EQ(dt::format(DateTime::zero(), "yyyy/mm/dd hh:nn:ss"), "1899/12/30 00:00:00");
  EXPECT_EQ(dt::format(at(2000, 1, 1), "yy/mm/dd"), "00/01/01");
  EXPECT_EQ(dt::format(at(2024, 1, 1, 23, 59, 59), "hh:nn"), "23:59");
}

// Two-digit years 00–29 read as 20xx and 30–99 as 19xx. Time-only patterns give a time on the zero
// date. mm/dd reads into the year 2000, so 02/29 is accepted. Digit counts, separators and length
// must match the pattern exactly.
TEST(DateTimeParse, Patterns) {
  const struct {
    std::string_view text, pattern;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2024/03/07", "yyyy/mm/dd", at(2024, 3, 7)},
      {"24/03/07", "yy/mm/dd", at(2024, 3, 7)},
      {"29/12/31", "yy/mm/dd", at(2029, 12, 31)},
      {"30/01/01", "yy/mm/dd", at(1930, 1, 1)},
      {"99/01/01", "yy/mm/dd", at(1999, 1, 1)},
      {"2024/03/07 09:05", "yyyy/mm/dd hh:nn", at(2024, 3, 7, 9, 5)},
      {"24_03_07", "yy_mm_dd", at(2024, 3, 7)},
      {"09_05_03", "hh_nn_ss", DateTime{9 * 3600 + 5 * 60 + 3}},
      {"13:05", "hh:nn", DateTime{13 * 3600 + 5 * 60}},
      {"02/29", "mm/dd", at(2000, 2, 29)},
      {"2000/02/29", "yyyy/mm/dd", at(2000, 2, 29)},
      {"2017/02/30", "yyyy/mm/dd", std::nullopt},
      {"2100/02/29", "yyyy/mm/dd", std::nullopt},
      {"2017/2/3", "yyyy/mm/dd", std::nullopt},
      {"2017/2/3", "yyyy/m/d", at(2017, 2, 3)},
      {"2017-02-03", "yyyy/mm/dd", std::nullopt},
      {"2017/02/03 ", "yyyy/mm/dd", std::nullopt},
      {"24:00", "hh:nn", std::nullopt},
      {"12:60", "hh:nn", std::nullopt},
      {"", "yyyy/mm/dd", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dt::parse(c.text, c.pattern), c.expected) << c.text << " as " << c.pattern;
}

TEST(DateTimeParse, FormatThenParseRoundTrips) {
  // Formatted texts are compared, not values, because patterns without a time drop the hours and
  // minutes of d.
  for (std::string_view p : {"yyyy/mm/dd", "yy/mm/dd", "yyyy/mm/dd hh:nn", "yy_mm_dd"}) {
    // The days run across 2000/02/29, so the leap day is round-tripped too.
    for (DateTime d = at(2000, 2, 27, 7, 8); d < at(2000, 3, 3); d = d.addDays(1)) {
      const auto back = dt::parse(dt::format(d, p), p);
      ASSERT_TRUE(back) << p;
      EXPECT_EQ(dt::format(*back, p), dt::format(d, p));
    }
  }
}

// parseDate accepts surrounding spaces, two- or four-digit years, one-digit fields, '-' separators
// and an optional time. It refuses mixed separators, three-digit years, trailing text and invalid
// dates.
TEST(DateTimeParse, DateTextsAsTheWindowsPassThem) {
  const struct {
    std::string_view text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"2017/02/25", at(2017, 2, 25)},
      {"17/02/25", at(2017, 2, 25)},
      {"00/10/05", at(2000, 10, 5)},
      {" 24/01/08", at(2024, 1, 8)},
      {"2017/02/25  ", at(2017, 2, 25)},
      {"2017/2/5", at(2017, 2, 5)},
      {"2017-02-05", at(2017, 2, 5)},
      {"2024/01/08 13:05", at(2024, 1, 8, 13, 5)},
      {"2024/01/08 13:05:59", at(2024, 1, 8, 13, 5, 59)},
      {"2000/02/29", at(2000, 2, 29)},
      {"1900/02/29", std::nullopt},
      {"2017/02/30", std::nullopt},
      {"2017/13/01", std::nullopt},
      {"2017/02", std::nullopt},
      {"2017/02-05", std::nullopt},
      {"201/02/05", std::nullopt},
      {"2017/02/05x", std::nullopt},
      {"2017/02/05 25:00", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dt::parseDate(c.text), c.expected) << '"' << c.text << '"';
}

// Three forms are read: the comma form, the long weekday with dashes and a two-digit year, and the
// asctime form. Names match in any case, seconds are required, and a year with too many digits is
// refused.
TEST(DateTimeParse, HttpDate) {
  const struct {
    std::string_view text;
    std::optional<DateTime> expected;
  } cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", at(1994, 11, 15, 8, 12, 31)},
      {"mon, 01 jan 2024 23:59:59 gmt", at(2024, 1, 1, 23, 59, 59)},
      {"MON, 01 JAN 2024 00:00:00 GMT", at(2024, 1, 1)},
      {"Thu, 29 Feb 2024 12:00:00 GMT", at(2024, 2, 29, 12)},
      {"Sunday, 06-Nov-94 08:49:37 GMT", at(1994, 11, 6, 8, 49, 37)},
      {"Sun Nov  6 08:49:37 1994", at(1994, 11, 6, 8, 49, 37)},
      {"Thu, 30 Feb 2023 12:00:00 GMT", std::nullopt},
      {"Thu, 01 Foo 2023 12:00:00 GMT", std::nullopt},
      {"Thu, 01 Jan 2023 25:00:00 GMT", std::nullopt},
      {"Thu, 01 Jan 2023 12:00 GMT", std::nullopt},
      {"Thu, 01 Jan 2023", std::nullopt},
      {"Wed Jan 10 05:00:00 333333332024", std::nullopt},  // a year too long to read
      {"Wed, 10 Jan 024 05:00:00 GMT", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dt::parseHttpDate(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace kz
