/*
 * Converts between calendar fields and a single count of seconds since 1899-12-30, and reads and
 * writes that count as text. Calendar fields come from turning the serial day into a civil date
 * with the day-count functions below, shifted by kZeroDateDays. Floor division keeps times before
 * the zero date on the earlier day with a non-negative time of day. `format` and `parse` share one
 * token table that is matched longest first. `parse`, `parseDate` and `parseHttpDate` gather
 * fields and leave the range checks to `fromParts`, except that `parse` checks a time alone
 * itself.
 */
#include "platform/datetime.h"

#include <array>
#include <string>
#include <vector>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz {

namespace {

constexpr std::int64_t kDay = 86400;

// C++ division truncates toward zero, so this steps the quotient down when the remainder is
// non-zero and the signs differ. For example, floorDiv(-1, 86400) gives 0 first and then -1, which
// puts one second before the zero date on day -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
// The result takes the sign of b. For example, floorMod(-1, 86400) = -1 - (-1 * 86400) = 86399,
// which is 23:59:59 of the previous day.
std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous year and the leap
  // day falls at the year's end. The bool converts to 1.
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Gives the day within the March-based year. March 1 has m = 3, so the month term is 0 and doy =
  // 0. January 1 has a month term of 10, so (1530 + 2) / 5 = 306 and doy = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Each era is 400 years of 146097 days. The final offset makes 1970-01-01 come out as 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m, d;
};

// The inverse of daysFromCivil: z = 0 gives 1970-01-01, and the m <= 2 term moves January and
// February back into their calendar year.
Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Adding this to a serial day gives the count that civilFromDays expects, so serial day 0 becomes
// 1899-12-30.
const std::int64_t kZeroDateDays = daysFromCivil(1899, 12, 30);

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be between 1 and 12 to index kDays. fromParts checks the month before it calls this.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Two-digit years as the windows' run-time reads them: 00-29 are 2000-2029, 30-99 1930-1999.
int expandYear(int yy) { return yy < 30 ? 2000 + yy : 1900 + yy; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits digits at i.
std::optional<int> readDigits(std::string_view s, std::size_t& i, std::size_t minDigits, std::size_t maxDigits) {
  // On failure i is left where it was. A minDigits of 0 always yields a value, even with no digits
  // read. maxDigits caps the read, so "yy" against "2017" takes only "20".
  std::size_t n = 0;
  int v = 0;
  while (i + n < s.size() && n < maxDigits && isDigit(s[i + n])) v = v * 10 + (s[i + n++] - '0');
  if (n < minDigits) return std::nullopt;
  i += n;
  return v;
}

// The pattern fields, longest first so that "yyyy" wins over "yy".
enum class Field { Year4, Year2, Month, Day, Hour, Minute, Second, MonthShort, DayShort, HourShort,
                   MinuteShort, SecondShort };
struct Token {
  std::string_view text;
  Field field;
};
// tokenAt returns the first match, so each longer spelling comes before its shorter form. Because
// of this, "mm" is read as one Month and not as two MonthShort. Any other character in a pattern
// is a literal.
constexpr std::array<Token, 12> kTokens{{{"yyyy", Field::Year4},
                                         {"yy", Field::Year2},
                                         {"mm", Field::Month},
                                         {"dd", Field::Day},
                                         {"hh", Field::Hour},
                                         {"nn", Field::Minute},
                                         {"ss", Field::Second},
                                         {"m", Field::MonthShort},
                                         {"d", Field::DayShort},
                                         {"h", Field::HourShort},
                                         {"n", Field::MinuteShort},
                                         {"s", Field::SecondShort}}};

// substr clips at the pattern's end, so a long token near the end simply fails to compare equal.
const Token* tokenAt(std::string_view pattern, std::size_t i) {
  for (const auto& t : kTokens)
    if (pattern.substr(i, t.text.size()) == t.text) return &t;
  return nullptr;
}

}  // namespace

// The month is checked before daysInMonth runs, which keeps its table index in range.
std::optional<DateTime> DateTime::fromParts(int y, int m, int d, int hh, int nn, int ss) {
  // The date range of the windows' run-time: years 100 to 9999.
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
  if (hh < 0 || hh > 23 || nn < 0 || nn > 59 || ss < 0 || ss > 59) return std::nullopt;
  // The day count is taken relative to the zero date, so the result is 0 seconds at 1899-12-30
  // 00:00:00.
  const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - kZeroDateDays;
  return DateTime{days * kDay + hh * 3600 + nn * 60 + ss};
}

DateTime DateTime::fromSerialDay(std::int64_t days) { return DateTime{days * kDay}; }

// Floors, so secs = -1 gives day -1 and not 0.
std::int64_t DateTime::serialDay() const { return floorDiv(secs, kDay); }
int DateTime::year() const { return static_cast<int>(civilFromDays(serialDay() + kZeroDateDays).y); }
int DateTime::month() const { return static_cast<int>(civilFromDays(serialDay() + kZeroDateDays).m); }
int DateTime::day() const { return static_cast<int>(civilFromDays(serialDay() + kZeroDateDays).d); }
// floorMod keeps the hour, minute and second in range for times before the zero date.
int DateTime::hour() const { return static_cast<int>(floorMod(secs, kDay) / 3600); }
int DateTime::minute() const { return static_cast<int>(floorMod(secs, 3600) / 60); }
int DateTime::second() const { return static_cast<int>(floorMod(secs, 60)); }
// The zero date was a Saturday (7).
int DateTime::weekday() const { return static_cast<int>(floorMod(serialDay() - 1, 7)) + 1; }
// Rounds down to midnight. For example, secs = -1 gives -86400.
DateTime DateTime::datePart() const { return DateTime{serialDay() * kDay}; }
// Always between 0 and 86399 seconds.
DateTime DateTime::timePart() const { return DateTime{floorMod(secs, kDay)}; }

DateTime DateTime::addDays(std::int64_t days) const { return DateTime{secs + days * kDay}; }
DateTime DateTime::addSeconds(std::int64_t s) const { return DateTime{secs + s}; }

std::int64_t DateTime::diffDays(DateTime from, DateTime to) { return to.serialDay() - from.serialDay(); }
std::int64_t DateTime::diffHours(DateTime from, DateTime to) {
  // Counts hour marks passed. From 10:59:59 to 11:00:00 gives 1, while from 11:00:00 to 11:59:59
  // gives 0.
  return floorDiv(to.secs, 3600) - floorDiv(from.secs, 3600);
}
std::int64_t DateTime::diffMinutes(DateTime from, DateTime to) {
  return floorDiv(to.secs, 60) - floorDiv(from.secs, 60);
}

namespace dt {

// The civil date is computed once for all date fields. Characters that match no token are copied
// through unchanged.
std::string format(DateTime t, std::string_view pattern) {
  const Civil c = civilFromDays(t.serialDay() + kZeroDateDays);
  std::string out;
  out.reserve(pattern.size() + 4);
  for (std::size_t i = 0; i < pattern.size();) {
    const Token* tok = tokenAt(pattern, i);
    if (!tok) {
      out += pattern[i++];
      continue;
    }
    i += tok->text.size();
    switch (tok->field) {
      case Field::Year4: out += num::zeroPad(c.y, 4); break;
      // floorMod keeps two digits: 2005 gives "05".
      case Field::Year2: out += num::zeroPad(floorMod(c.y, 100), 2); break;
      case Field::Month: out += num::zeroPad(c.m, 2); break;
      case Field::Day: out += num::zeroPad(c.d, 2); break;
      case Field::Hour: out += num::zeroPad(t.hour(), 2); break;
      case Field::Minute: out += num::zeroPad(t.minute(), 2); break;
      case Field::Second: out += num::zeroPad(t.second(), 2); break;
      case Field::MonthShort: out += num::str(std::int64_t{c.m}); break;
      case Field::DayShort: out += num::str(std::int64_t{c.d}); break;
      case Field::HourShort: out += num::str(std::int64_t{t.hour()}); break;
      case Field::MinuteShort: out += num::str(std::int64_t{t.minute()}); break;
      case Field::SecondShort: out += num::str(std::int64_t{t.second()}); break;
    }
  }
  return out;
}

std::optional<DateTime> parse(std::string_view text, std::string_view pattern, int yearIfMissing) {
  // -1 marks a date field not seen in the pattern. Time fields missing from the pattern stay 0.
  int y = -1, m = -1, d = -1, hh = 0, nn = 0, ss = 0;
  std::size_t i = 0;
  for (std::size_t p = 0; p < pattern.size();) {
    const Token* tok = tokenAt(pattern, p);
    if (!tok) {
      // A literal character in the pattern must appear in the text exactly.
      if (i >= text.size() || text[i] != pattern[p]) return std::nullopt;
      ++i;
      ++p;
      continue;
    }
    p += tok->text.size();
    // Relies on the enum order, in which every short field follows Second.
    const bool shortField = tok->field >= Field::MonthShort;
    // Year4 takes exactly four digits, and the other long fields exactly two. Short fields take
    // one or two digits, so "m" reads "3/" as 3 and "12/" as 12.
    const std::size_t minD = tok->field == Field::Year4 ? 4 : (shortField ? 1 : 2);
    const std::size_t maxD = tok->field == Field::Year4 ? 4 : 2;
    const auto v = readDigits(text, i, minD, maxD);
    if (!v) return std::nullopt;
    switch (tok->field) {
      case Field::Year4: y = *v; break;
      case Field::Year2: y = expandYear(*v); break;
      case Field::Month: case Field::MonthShort: m = *v; break;
      case Field::Day: case Field::DayShort: d = *v; break;
      case Field::Hour: case Field::HourShort: hh = *v; break;
      case Field::Minute: case Field::MinuteShort: nn = *v; break;
      case Field::Second: case Field::SecondShort: ss = *v; break;
    }
  }
  // Text left over after the pattern is a mismatch.
  if (i != text.size()) return std::nullopt;
  // With no date field, fromParts is not used, so the time range is checked here. Digits are never
  // negative.
  if (y < 0 && m < 0 && d < 0) {
    // A time alone lies on the zero date.
    if (hh > 23 || nn > 59 || ss > 59) return std::nullopt;
    return DateTime{hh * 3600 + nn * 60 + ss};
  }
  // A missing month or day becomes 1. With "mm/dd" and "02/29", a yearIfMissing of 2000 succeeds,
  // while 2001 gives nullopt.
  return DateTime::fromParts(y < 0 ? yearIfMissing : y, m < 0 ? 1 : m, d < 0 ? 1 : d, hh, nn, ss);
}

// Only spaces are trimmed, not tabs.
std::optional<DateTime> parseDate(std::string_view text) {
  std::size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  text = text.substr(a, b - a);

  std::size_t i = 0;
  const std::size_t yearStart = i;
  const auto yv = readDigits(text, i, 2, 4);
  // A three-digit year is refused here. A fifth digit is left unread and then fails the separator
  // check.
  if (!yv || (i - yearStart != 2 && i - yearStart != 4)) return std::nullopt;
  const int y = i - yearStart == 2 ? expandYear(*yv) : *yv;
  if (i >= text.size() || (text[i] != '/' && text[i] != '-')) return std::nullopt;
  // The first separator is kept, so "2017/01-02" is refused.
  const char sep = text[i++];
  const auto m = readDigits(text, i, 1, 2);
  if (!m || i >= text.size() || text[i] != sep) return std::nullopt;
  ++i;
  const auto d = readDigits(text, i, 1, 2);
  if (!d) return std::nullopt;

  int hh = 0, nn = 0, ss = 0;
  // The time is optional, but a space is required first, and further spaces are skipped.
  if (i < text.size()) {
    if (text[i] != ' ') return std::nullopt;
    while (i < text.size() && text[i] == ' ') ++i;
    const auto h = readDigits(text, i, 1, 2);
    if (!h || i >= text.size() || text[i] != ':') return std::nullopt;
    ++i;
    const auto n = readDigits(text, i, 1, 2);
    if (!n) return std::nullopt;
    hh = *h;
    nn = *n;
    if (i < text.size()) {
      if (text[i] != ':') return std::nullopt;
      ++i;
      const auto s = readDigits(text, i, 1, 2);
      // Seconds must end the text.
      if (!s || i != text.size()) return std::nullopt;
      ss = *s;
    }
  }
  return DateTime::fromParts(y, *m, *d, hh, nn, ss);
}

std::optional<DateTime> parseHttpDate(std::string_view text) {
  // Three layouts are in use (RFC 9110): "Sun, 06 Nov 1994 08:49:37 GMT" (the usual one),
  // "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994". Read as tokens.
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr std::string_view kDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  static constexpr std::string_view kLongDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};
  std::vector<std::string_view> tokens;
  // Splits on spaces, commas, hyphens and tabs, so "06-Nov-94" becomes three tokens.
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == ',' || c == '-' || c == '\t') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '-' && text[j] != '\t') ++j;
    tokens.push_back(text.substr(i, j - i));
    i = j;
  }
  auto oneOf = [](std::string_view tok, const auto& names) -> int {
    for (std::size_t k = 0; k < std::size(names); ++k)
      if (text::equalsIgnoreCase(tok, names[k])) return static_cast<int>(k);
    return -1;
  };
  auto allDigits = [](std::string_view tok) {
    if (tok.empty()) return false;
    for (char c : tok)
      if (!isDigit(c)) return false;
    return true;
  };
  std::size_t k = 0;
  // A weekday name is skipped only as the first token. Anywhere later it reaches the final branch
  // and gives nullopt.
  if (k < tokens.size() && (oneOf(tokens[k], kDays) >= 0 || oneOf(tokens[k], kLongDays) >= 0)) ++k;
  int month = -1, hh = -1, nn = -1, ss = -1;
  std::vector<std::string_view> numbers;
  for (; k < tokens.size(); ++k) {
    const std::string_view tok = tokens[k];
    if (const int mo = oneOf(tok, kMonths); mo >= 0 && month < 0) {
      month = mo + 1;
    } else if (tok.find(':') != std::string_view::npos && hh < 0) {
      // The time token must be exactly eight characters, laid out as two digits, colon, two
      // digits, colon, two digits.
      if (tok.size() != 8 || tok[2] != ':' || tok[5] != ':') return std::nullopt;
      std::size_t i = 0;
      // With a minimum of 0, readDigits never returns nullopt, so the dereference always has a
      // value. The position checks then require two digits in each part.
      hh = *readDigits(tok, i, 0, 2);
      if (i != 2) return std::nullopt;
      i = 3;
      nn = *readDigits(tok, i, 0, 2);
      if (i != 5) return std::nullopt;
      i = 6;
      ss = *readDigits(tok, i, 0, 2);
      if (i != 8) return std::nullopt;
    } else if (allDigits(tok) && numbers.size() < 2) {
      numbers.push_back(tok);
    } else if (k + 1 == tokens.size() && (text::equalsIgnoreCase(tok, "GMT") || text::equalsIgnoreCase(tok, "UTC"))) {
      // the zone, always Greenwich
    } else {
      return std::nullopt;
    }
  }
  // The year has two or four digits: anything longer is refused before it is read, since it
  // would not fit the number it is read into.
  if (month < 0 || hh < 0 || numbers.size() != 2 || numbers[0].size() > 2) return std::nullopt;
  if (numbers[1].size() != 2 && numbers[1].size() != 4) return std::nullopt;
  const int day = static_cast<int>(num::val(numbers[0]));
  int year = static_cast<int>(num::val(numbers[1]));
  // The pivot here is 70, not expandYear's 30: 94 gives 1994 and 69 gives 2069.
  if (numbers[1].size() == 2) year += year < 70 ? 2000 : 1900;
  // No zone offset is applied, so the fields are taken as they stand, and fromParts rejects
  // impossible dates such as 31 Feb.
  return DateTime::fromParts(year, month, day, hh, nn, ss);
}

}  // namespace dt

}  // namespace kz
