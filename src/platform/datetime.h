// Dates and times in Japan time. A DateTime counts seconds from the zero date
// 1899-12-30 00:00:00, the program's zero date; dates are proleptic Gregorian.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz {

struct DateTime {
  std::int64_t secs = 0;  // seconds since 1899-12-30 00:00:00

  static std::optional<DateTime> fromParts(int y, int m, int d, int hh = 0, int nn = 0, int ss = 0);
  static DateTime zero() { return DateTime{}; }
  static DateTime fromSerialDay(std::int64_t days);  // midnight of that day

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int weekday() const;  // 1 = Sunday ... 7 = Saturday
  DateTime datePart() const;
  DateTime timePart() const;  // the time of day on the zero date
  std::int64_t serialDay() const;  // whole days since the zero date (floor)

  DateTime addDays(std::int64_t days) const;
  DateTime addSeconds(std::int64_t s) const;
  // Differences counted as boundaries passed: days between the dates (times dropped),
  // hours between the hour marks, minutes between the minute marks (12:00:59 -> 12:01:00 is 1).
  static std::int64_t diffDays(DateTime from, DateTime to);
  static std::int64_t diffHours(DateTime from, DateTime to);
  static std::int64_t diffMinutes(DateTime from, DateTime to);

  auto operator<=>(const DateTime&) const = default;
};

namespace dt {
// Formats with a pattern made of yyyy, yy, mm, dd, hh, nn, ss and literal separators:
// "yyyy/mm/dd", "yy/mm/dd", "mm/dd", "hh:nn", "hh:nn:ss", "yyyy/mm/dd hh:nn", "yy_mm_dd", "hh_nn_ss".
// Single letters m, d, h, n, s give the number without a leading zero.
std::string format(DateTime t, std::string_view pattern);
// Parses a text in one of those patterns; invalid dates ("2017/02/30") give nullopt.
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999. Each field takes exactly its
// digits ("mm" two, "m" one or two). A time alone lies on the zero date; a day without a
// year ("mm/dd") lies in yearIfMissing.
std::optional<DateTime> parse(std::string_view text, std::string_view pattern, int yearIfMissing = 2000);
// Parses a date text the way the windows pass dates around: "yyyy/mm/dd" or "yy/mm/dd"
// (month and day may have one digit, "-" may stand for "/"), optionally followed by blanks
// and "hh:nn" or "hh:nn:ss". Blanks around are ignored.
std::optional<DateTime> parseDate(std::string_view text);
// An HTTP date ("Tue, 15 Nov 1994 08:12:31 GMT"; month and day names in any case; also the
// two older layouts HTTP allows), as UTC. Anything else gives nullopt.
std::optional<DateTime> parseHttpDate(std::string_view text);
}  // namespace dt

}  // namespace kz
