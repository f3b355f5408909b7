/*
 * Holds the input rules of the details search and the small text helpers the window uses around
 * it. Each searchable column has an entry in kColumns, with its head, its grid index in each
 * layout, its allowed characters, its separator and its rules. columnRefusal finds the column for
 * the right-clicked head and layout, checks its rules in table order, and returns the message of
 * the first rule the text breaks, so the order of a table decides which message the user sees. The
 * other exported helpers clean the search text, test a cell for a match, tell whether undo applies
 * to a breadcrumb and build the result messages.
 */
#include "details_window/search_rules.h"

#include <algorithm>
#include <span>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::details_window {

namespace {

// holdsSpace finds this and withoutSpaces removes it, each together with the half-width space.
constexpr std::string_view kFullWidthSpace = "　";

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

// --- the rules of a column ----------------------------------------------------------------------

enum class Test : std::uint8_t {
  Empty,
  NotAllowed,           // a character outside the column's set
  LongerThan,           // more than n characters
  LeadingZero,          // at least n characters and the first is "0"
  NumberAbove,          // the leading digits read above n
  WholeNumberAbove,     // no separator, nothing but half-width digits, above n
  Is,                   // exactly the pattern
  ContainsAny,          // one of the patterns ("a|b|c")
  SeparatedContainsAny, // holds the separator and one of the patterns
  NoDigit,
  SeparatorGap,         // holds the separator, more than 1 character, separatorGapTooWide
  SeparatedThreeDigits, // holds the separator, more than 2 characters, no separator in the first or last three
  UnseparatedLongerThan,// no separator and more than n characters
  UnseparatedAbove,     // no separator, at least 2 characters, the leading digits above n
  DateSlashPlaces,      // the rest only for a whole date of 8 characters
  DateMonth,
  DateDay,
  DateFrom,
  UpDownFormat,         // 4 characters: U, a digit, D, a digit
};

// columnRefusal skips a rule marked SumLayout unless the layout is Layout::Sum.
enum class Only : std::uint8_t { Both, SumLayout };

// One check of a column; n is the limit for the tests that take a number, and patterns is the
// exact text for Is or "|"-separated alternatives for the ContainsAny tests.
struct Rule {
  Test test;
  long long n;
  const char* patterns;
  const char* message;
  const char* intervalMessage = nullptr;  // the interval layout's wording, when it differs
  Only only = Only::Both;
};

// sumColumn and intervalColumn are the grid column indexes in each layout; a negative one hides
// the column from columnOf in that layout.
struct Column {
  const char* head;
  int sumColumn;       // -1: not in that layout
  int intervalColumn;
  const char* allowed; // the characters allowed, under the text comparison
  const char* separator;
  std::span<const Rule> rules;
};

constexpr const char* kDigits = "0123456789";
using T = Test;

constexpr Rule kDrawNumberRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "数字以外が含まれています。"},
};

constexpr const char* kDateRange = "「日付」に使われない範囲の数値が含まれています。";
constexpr const char* kThreeDigits = "3桁以上の数値があります。";
// Order decides the message: "12345678" has no slash and only digits, so WholeNumberAbove reports
// it before DateSlashPlaces is reached. For "25/13/01" every check up to DateSlashPlaces passes,
// and DateMonth reads 13 from characters 4 to 5 and refuses it.
constexpr Rule kDateRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::LongerThan, 8, "", "「日付」に8文字以上はありません。", nullptr, Only::SumLayout},
    {T::WholeNumberAbove, 31, "", "「日付」に31以上が含まれています。"},
    {T::Is, 0, "/", "スラッシュのみになっています。"},
    {T::ContainsAny, 0, "//", "連続でスラッシュが含まれています。"},
    {T::ContainsAny, 0, "/0/|/1/|/2/|/3/|/4/|/5/|/6/|/7/|/8/|/9/",
     "スラッシュで挟んだ数値は2桁の数値になる様にして下さい。"},
    {T::ContainsAny, 0, "/4|/5|/6|/7|/8|/9", kDateRange},
    {T::ContainsAny, 0, "/32|/33|/34|/35|/36|/37|/38|/39", kDateRange},
    {T::NoDigit, 0, "", "数字がありません。"},
    {T::NotAllowed, 0, "", "数字とスラッシュ以外が含まれています。"},
    {T::DateSlashPlaces, 0, "", "「日付」のスラッシュの位置が正しくありません。"},
    {T::DateMonth, 0, "", "「日付」の月の値が正しくありません。"},
    {T::DateDay, 0, "", "「日付」の日にちの値が正しくありません。"},
    {T::DateFrom, 0, "", "「日付」の00/10/05より以前のデータはありません。"},
    {T::SeparatorGap, 0, "", "スラッシュとスラッシュの間隔は2桁の数値でなければなりません。"},
    {T::SeparatedThreeDigits, 0, "", kThreeDigits},
    {T::UnseparatedLongerThan, 2, "", kThreeDigits},
};

constexpr Rule kWeekdayRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「曜日」以外の文字が含まれています。"},
    {T::LongerThan, 1, "", "「曜日」には1文字以上はありません。"},
};

constexpr const char* kZeroPadding = "10以下の数値は01の様に前に0を付けて下さい。";
// Traced for "12,5": the separator gaps and the outer three characters pass, then ",5" matches and
// the zero-padding message is given. For "44" nothing is separated, so only UnseparatedAbove
// breaks (44 > 43).
constexpr Rule kNumbersRules[] = {
    {T::Is, 0, ",", "カンマのみです。"},
    {T::ContainsAny, 0, ",,", "カンマが2つ続いて含まれています。"},
    {T::SeparatorGap, 0, "", "カンマとカンマの間隔は2桁の数値でなければなりません。"},
    {T::SeparatedThreeDigits, 0, "", kThreeDigits},
    {T::SeparatedContainsAny, 0, ",5|,6|,7|,8|,9", kZeroPadding},
    {T::SeparatedContainsAny, 0, ",0,|,1,|,2,|,3,|,4,|,5,|,6,|,7,|,8,|,9,", kZeroPadding},
    {T::SeparatedContainsAny, 0, "44|45|46|47|48|49", "01～43以上の数値があります。"},
    {T::UnseparatedLongerThan, 2, "", kThreeDigits},
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "半角数字とカンマ以外が含まれています。"},
    {T::UnseparatedAbove, 43, "", "43以上の数値が含まれています。"},
};

// "250" is exactly 3 characters, so LongerThan passes, and NumberAbove refuses it because 250 >
// 243.
constexpr Rule kSumRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::LongerThan, 3, "", "「総数」が3文字以上の数値になっています。"},
    {T::LeadingZero, 1, "", "「総数」は先頭に0を付けずに入力して下さい。"},
    {T::NotAllowed, 0, "", "数字以外が含まれています。"},
    {T::NumberAbove, 243, "", "243以上の数字が含まれています。"},
};

constexpr Rule kIntervalSumRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "数字以外が含まれています。"},
    {T::NumberAbove, 42, "", "42以上の数字が含まれています。"},
    {T::LongerThan, 2, "", "2桁以上の数字が含まれています。"},
};

constexpr Rule kOddEvenRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「奇数偶数割合」に使われていない文字が含まれています。"},
};

constexpr Rule kBranchRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「干支」以外の文字が含まれています。"},
    {T::LongerThan, 1, "", "「干支」には1文字以上はありません。", "「干支」は1文字以上はありません。"},
};

constexpr Rule kRokuyoRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「六曜」以外の文字が含まれています。"},
    {T::LongerThan, 2, "", "「六曜」は2文字以上はありません。", "「六曜」には2桁以上の文字はありません。"},
};

// LeadingZero with n = 2 refuses "05", while a lone "0" passes it because it is shorter than 2.
constexpr Rule kMoonAgeRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「月齢」の数値表記で数値以外の文字が含まれています。"},
    {T::LongerThan, 2, "", "「月齢」は2文字以上はありません。"},
    {T::LeadingZero, 2, "", "「月齢」の数値は先頭に0を付けないで下さい。"},
    {T::NumberAbove, 29, "", "「月齢」の数値が29以上はありません。"},
};

constexpr Rule kUpDownRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「平均上下」以外の文字が含まれています。"},
    {T::LongerThan, 4, "", "「平均上下」で4文字以上はありません。"},
    {T::UpDownFormat, 0, "", "「平均上下」のフォーマットではありません。(例:U4D2)"},
};

constexpr Rule kNewSumRules[] = {
    {T::Empty, 0, "", kNotFoundMessage},
    {T::NotAllowed, 0, "", "「常」「N」以外の文字が含まれています。"},
    {T::LongerThan, 1, "", "「新規」で1文字以上はありません。"},
};

// Allowed sets are checked one character at a time, so a column accepts any mix of its characters
// and not only whole words: "曜日" takes only 月 and 木.
constexpr Column kColumns[] = {
    {"回数", 0, 0, kDigits, "", kDrawNumberRules},
    {"日付", 1, 1, "0123456789/", "/", kDateRules},
    {"曜日", 2, 2, "月木", "", kWeekdayRules},
    {"過去の出目データ", 3, 3, "0123456789,", ",", kNumbersRules},
    {"総数", 4, -1, kDigits, "", kSumRules},
    {"間隔合計", -1, 5, kDigits, "", kIntervalSumRules},
    {"奇数偶数割合", 5, 4, "奇数偶すべて12345", "", kOddEvenRules},
    {"干支", 6, 6, "子丑寅卯辰巳午未申酉戌亥", "", kBranchRules},
    {"六曜", 7, 7, "大安赤口先勝友引負仏滅", "", kRokuyoRules},
    {"月齢", 8, 8, kDigits, "", kMoonAgeRules},
    {"平均上下", 9, 9, "UDＵＤ0123456", "", kUpDownRules},
    {"新規", 10, 10, "常ＮNn", "", kNewSumRules},
};

// Returns the first entry with exactly this head and a non-negative index for the layout, so "総数"
// is found only in the Sum layout and "間隔合計" only in the other.
const Column* columnOf(std::string_view head, Layout layout) {
  for (const Column& c : kColumns)
    if (head == c.head && (layout == Layout::Sum ? c.sumColumn : c.intervalColumn) >= 0) return &c;
  return nullptr;
}

// Whether one character belongs to a set, under the text comparison.
bool inSet(std::u16string_view set, char16_t ch) {
  // Both sides are folded before comparing, so a character matches its folded equivalent in the
  // set.
  const char16_t folded = text::foldUnit(ch);
  return std::any_of(set.begin(), set.end(), [folded](char16_t s) { return text::foldUnit(s) == folded; });
}

// Works on UTF-16 units; empty text counts as all in the set.
bool allInSet(std::string_view textIn, std::string_view set) {
  const std::u16string s = text::toU16(set);
  const std::u16string t = text::toU16(textIn);
  return std::all_of(t.begin(), t.end(), [&s](char16_t ch) { return inSet(s, ch); });
}

bool anyDigit(std::string_view textIn) {
  const std::u16string digits = text::toU16(kDigits);
  const std::u16string t = text::toU16(textIn);
  return std::any_of(t.begin(), t.end(), [&digits](char16_t ch) { return inSet(digits, ch); });
}

// Only ASCII digits count here, and empty text is false.
bool halfWidthDigits(std::string_view textIn) {
  return !textIn.empty() && std::all_of(textIn.begin(), textIn.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when any "|"-separated alternative appears anywhere in the text.
bool containsAnyOf(std::string_view textIn, std::string_view patterns) {
  for (const std::string& p : text::split(patterns, "|"))
    if (contains(textIn, p)) return true;
  return false;
}

// Whether the character at a 1-based place is "/".
bool slashAt(std::string_view textIn, std::size_t place) { return text::mid(textIn, place, 1) == "/"; }

// Gregorian leap rule; with years 2000 to 2099 from DateDay, 2000 and 2024 give February 29 days
// and 2023 gives 28.
bool isCalendarDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// length is counted in characters, not bytes; separated needs a column that has a separator;
// wholeDate holds only for 8 characters, the shape "yy/mm/dd".
bool breaks(const Rule& r, const Column& c, std::string_view t) {
  const std::size_t length = text::len(t);
  const bool separated = *c.separator != '\0' && contains(t, c.separator);
  const bool wholeDate = length == 8;
  switch (r.test) {
    case T::Empty:
      return t.empty();
    case T::NotAllowed:
      return !allInSet(t, c.allowed);
    case T::LongerThan:
      return static_cast<long long>(length) > r.n;
    case T::LeadingZero:
      // Only texts of at least n characters whose first character is "0" break this.
      return static_cast<long long>(length) >= r.n && text::left(t, 1) == "0";
    case T::NumberAbove:
      return leadingNumber(t) > r.n;
    case T::WholeNumberAbove:
      return !contains(t, "/") && halfWidthDigits(t) && leadingNumber(t) > r.n;
    case T::Is:
      return t == r.patterns;
    case T::ContainsAny:
      return containsAnyOf(t, r.patterns);
    case T::SeparatedContainsAny:
      return separated && containsAnyOf(t, r.patterns);
    case T::NoDigit:
      return !anyDigit(t);
    case T::SeparatorGap:
      return separated && length > 1 && separatorGapTooWide(t, c.separator);
    case T::SeparatedThreeDigits:
      return separated && length > 2 &&
             (!contains(text::left(t, 3), c.separator) || !contains(text::right(t, 3), c.separator));
    case T::UnseparatedLongerThan:
      return !separated && static_cast<long long>(length) > r.n;
    case T::UnseparatedAbove:
      return !separated && length >= 2 && leadingNumber(t) > r.n;
    case T::DateSlashPlaces:
      // A whole date must have slashes at places 3 and 6 and nowhere else.
      return wholeDate && (slashAt(t, 1) || slashAt(t, 2) || slashAt(t, 4) || slashAt(t, 5) || slashAt(t, 7) ||
                           slashAt(t, 8) || !slashAt(t, 3) || !slashAt(t, 6));
    case T::DateMonth: {
      // leadingNumber stops at the first non-digit, so a month such as "1/" reads as 1.
      const long long month = leadingNumber(text::mid(t, 4, 2));
      return wholeDate && (month > 12 || month <= 0);
    }
    case T::DateDay: {
      // Every draw is from 2000 on, so "yy" is 2000 + yy; a day the month does not have counts
      // as a wrong day as well.
      const long long day = leadingNumber(text::right(t, 2));
      const auto year = static_cast<int>(2000 + leadingNumber(text::left(t, 2)));
      const auto month = static_cast<int>(leadingNumber(text::mid(t, 4, 2)));
      return wholeDate && (day <= 0 || !isCalendarDay(year, month, static_cast<int>(day)));
    }
    // The date as the number yymmdd: "00/10/04" gives 0 + 1000 + 4 = 1004, below 1005, and is
    // refused.
    case T::DateFrom: {
      const long long ymd =
          leadingNumber(text::left(t, 2)) * 10000 + leadingNumber(text::mid(t, 4, 2)) * 100 + leadingNumber(text::right(t, 2));
      return wholeDate && ymd < 1005;  // 00/10/05
    }
    case T::UpDownFormat: {
      // Texts not 4 characters long pass here and are left to LongerThan. U and D are compared as
      // units without folding; the digits go through the folded set.
      if (length != 4) return false;
      const std::u16string u = text::toU16(t);
      const std::u16string digits = text::toU16(kDigits);
      return u[0] != u'U' || u[2] != u'D' || !inSet(digits, u[1]) || !inSet(digits, u[3]);
    }
  }
  return false;
}

}  // namespace

// Maps a caret place in the raw text to the same place once line breaks are gone, by measuring the
// cleaned prefix up to it; places at or below zero give 0.
int placeWithoutLineBreaks(std::string_view t, int place) {
  if (place <= 0) return 0;
  return static_cast<int>(text::len(text::withoutLineBreaks(text::left(t, static_cast<std::size_t>(place)))));
}

std::string withoutCrLf(std::string_view t) { return text::replaceAll(t, "\r\n", ""); }

// True for empty text or text of nothing but spaces of either width.
bool blankSearchText(std::string_view t) { return withoutSpaces(t).empty(); }

bool holdsSpace(std::string_view t) { return contains(t, " ") || contains(t, kFullWidthSpace); }

std::string withoutSpaces(std::string_view t) {
  return text::replaceAll(text::replaceAll(t, " ", ""), kFullWidthSpace, "");
}

// A non-zero position from inStr, searched from the first character, means the text was found.
bool cellMatches(std::string_view cellText, std::string_view searchText) {
  return text::inStr(cellText, searchText, 1, true) != 0;
}

// Undo needs at least three "＞" in the breadcrumb, or four when it holds the count window note.
bool undoAvailable(std::string_view breadcrumb) {
  return countSeparators(breadcrumb) >= (holdsCountWindowNote(breadcrumb) ? 4 : 3);
}

std::string allCellsResultMessage(std::string_view searchText, long long cells, long long rows) {
  return "「" + std::string(searchText) + "」の文字を含むセルが「" + num::str(static_cast<std::int64_t>(cells)) + "」個と「" + num::str(static_cast<std::int64_t>(rows)) +
         "」行見つかりました。";
}

std::string columnResultMessage(std::string_view head, std::string_view searchText, long long count) {
  return "「" + std::string(head) + "」で「" + std::string(searchText) + "」の文字が" + num::str(static_cast<std::int64_t>(count)) + "個見つかりました。";
}

// Empty when the head names no column of this layout.
std::optional<int> searchColumn(std::string_view head, Layout layout) {
  const Column* c = columnOf(head, layout);
  if (!c) return std::nullopt;
  return layout == Layout::Sum ? c->sumColumn : c->intervalColumn;
}

// Empty both when the head is unknown and when the text passes every rule, so a caller must check
// searchColumn first.
std::optional<std::string> columnRefusal(std::string_view head, Layout layout, std::string_view t) {
  const Column* c = columnOf(head, layout);
  if (!c) return std::nullopt;
  for (const Rule& r : c->rules) {
    if (r.only == Only::SumLayout && layout != Layout::Sum) continue;
    if (breaks(r, *c, t)) return std::string(layout == Layout::Interval && r.intervalMessage ? r.intervalMessage : r.message);
  }
  return std::nullopt;
}

// For each start place, p is the next separator and q the one after it; a distance over 3 means
// more than two characters between them. For "01,123,05", from place 1, p is 3 and q is 7, and 7 −
// 3 = 4 breaks the rule.
bool separatorGapTooWide(std::string_view t, std::string_view separator) {
  const std::size_t length = text::len(t);
  for (std::size_t i = 1; i <= length; ++i) {
    const auto p = static_cast<long long>(text::inStr(t, separator, i));
    const auto q = static_cast<long long>(text::inStr(t, separator, static_cast<std::size_t>(p) + 1));
    if (q - p > 3) return true;
  }
  return false;
}

// Reads only the digits before the first non-digit, so "" and "x1" give 0, and it caps the value
// at 10^12 so a long run of digits cannot overflow.
long long leadingNumber(std::string_view t) {
  long long n = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') break;
    n = std::min<long long>(n * 10 + (ch - '0'), 1'000'000'000'000LL);
  }
  return n;
}

}  // namespace kz::details_window
