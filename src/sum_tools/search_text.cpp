/*
 * Checks a search text for the sum column or the numbers column and reports whether to search,
 * which refusal stops it, or that the walk was stopped. checkSearchText runs the shared comma
 * checks and hands the text on to checkSum or checkNumbers. checkNumbers collects the text's
 * two-digit numbers, sorts them and writes them back as the text to search for, pumping the
 * RandomWalk as it goes. The refusal enum indexes the message table, and the key and character
 * filters serve the text box.
 */
#include "sum_tools/search_text.h"

#include <algorithm>

#include "core/random_stirring.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::sum_tools {

namespace {

using End = SearchTextCheck::End;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool contains(std::string_view t, std::string_view what) { return t.find(what) != std::string_view::npos; }

SearchTextCheck refused(SearchRefusal r, std::string text, bool rewritten = false) {
  return {End::Refused, r, std::move(text), rewritten};
}
SearchTextCheck stopped(std::string text, bool rewritten = false) {
  return {End::Stopped, SearchRefusal::Empty, std::move(text), rewritten};
}

// A comma, one digit and a comma in a row.
bool loneDigitBetweenCommas(std::string_view t) {
  // The bound i + 2 < size keeps the reads inside the text; ",5," matches, ",15," does not.
  for (std::size_t i = 0; i + 2 < t.size(); ++i)
    if (t[i] == ',' && isDigit(t[i + 1]) && t[i + 2] == ',') return true;
  return false;
}

SearchTextCheck checkSum(std::string_view t, bool exact) {
  const std::string text(t);
  // Checks in order: more than three characters, a leading zero on two or more ("07"), a value
  // above 243, then in exact mode a value below 21 ("20" is refused only there).
  if (t.size() > 3) return refused(SearchRefusal::SumTooLong, text);
  if (t.size() >= 2 && t[0] == '0') return refused(SearchRefusal::SumLeadingZero, text);
  const double v = num::val(t);
  if (v > 243) return refused(SearchRefusal::SumAbove243, text);
  if (exact && v < 21) return refused(SearchRefusal::SumBelow21, text);
  return {End::Search, SearchRefusal::Empty, text, false};
}

// The exact mode's shape: 17 characters, numbers of two digits at 1, 4, ... 16 and commas
// between them, none above 43.
std::optional<SearchRefusal> exactShapeRefusal(std::string_view t) {
  // The commas must stand at 0-based indices 2, 5, ... 14, and each two-character pair before them
  // is read as a value, so "01,02,03,04,05,06" passes.
  if (t.size() < 17) return SearchRefusal::ExactLength;
  if (t.front() == ',') return SearchRefusal::ExactLeftComma;
  if (t.back() == ',') return SearchRefusal::ExactRightComma;
  for (std::size_t p : {3, 6, 9, 12, 15})
    if (t[p - 1] != ',') return SearchRefusal::ExactLength;
  for (std::size_t p : {1, 4, 7, 10, 13, 16})
    if (num::val(t.substr(p - 1, 2)) > 43) return SearchRefusal::Above43;
  return std::nullopt;
}

SearchTextCheck checkNumbers(std::string_view t, bool exact, const RandomWalk& walk) {
  std::string text(t);
  const bool hasComma = contains(t, ",");
  // A text over three characters needs a comma among its last three ("12,345" is refused), and
  // three or more characters need some comma ("123").
  if (t.size() > 3 && !contains(t.substr(t.size() - 3), ",")) return refused(SearchRefusal::NumberTooLong, text);
  if (t.size() >= 3 && !hasComma) return refused(SearchRefusal::NumberTooLong, text);
  if (contains(t, "00")) return refused(SearchRefusal::DoubleZero, text);

  // Every complete two-digit number of the text, as the sorted scratch list hands them back.
  std::vector<std::string> numbers;
  // i and lastComma are 1-based; commas at places 3 and 7 are 4 apart, with three characters
  // between them, which is refused.
  std::size_t lastComma = 0;
  std::string digits;
  for (std::size_t i = 1; i <= t.size(); ++i) {
    walk.pumpOnce();
    const char c = t[i - 1];
    if (c == ',') {
      if (lastComma != 0 && i - lastComma > 3) return refused(SearchRefusal::CommaSpacing, text);
      lastComma = i;
      digits.clear();
    } else if (isDigit(c)) {
      // digits keeps the first two digits after a comma and is pushed once it reaches two, so a
      // lone trailing digit ("12,3") is never listed; characters other than digits and commas are
      // passed over.
      digits = (digits + c).substr(0, 2);
      if (digits.size() == 2) numbers.push_back(digits);
    }
    // A stop during the scan returns the text as given, not rewritten.
    if (walk.isStopped()) return stopped(text);
  }
  if (exact) {
    if (const auto r = exactShapeRefusal(t)) return refused(*r, text);
  }

  if (walk.isStopped()) return stopped(text);
  walk.pumpOnce();
  // Every entry has two digits, so the string sort is also numeric.
  std::sort(numbers.begin(), numbers.end());
  bool rewritten = false;
  // A single number leaves the text as typed. Below six numbers the leading and trailing commas
  // are kept: ",43,12" becomes ",12,43".
  if (numbers.size() >= 2) {
    std::string joined = text::join(numbers, ",");
    if (numbers.size() < 6) {
      if (t.front() == ',') joined = "," + joined;
      if (t.back() == ',') joined += ",";
    }
    text = joined;
    rewritten = true;
    // Repeats are refused with the rewritten text, so the box shows the sorted list.
    if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
      return refused(SearchRefusal::Repeated, text, rewritten);
  }
  if (walk.isStopped()) return stopped(text, rewritten);
  for (const std::string& n : numbers) {
    walk.pumpOnce();
    // Exact mode has already refused values above 43 in its shape check; here "44,01" gives
    // Above43 with the text "01,44".
    if (!n.empty() && num::val(n) > 43) return refused(SearchRefusal::Above43, text, rewritten);
    if (walk.isStopped()) return stopped(text, rewritten);
  }
  return {End::Search, SearchRefusal::Empty, text, rewritten};
}

}  // namespace

// The entries are kept in the enum's order because messageOf indexes this table by the refusal's
// value; a new refusal needs its message at the same place.
const std::array<std::string_view, 17> kSearchRefusalMessages = {
    "検索文字を入力して下さい。",
    "カンマが連続で続いています。",
    "カンマの位置を確認して下さい。",
    "総数にカンマは含まれません。",
    "数字が含まれずカンマのみとなっています。",
    "総数の文字数は３桁までです。",
    "総数の左側１文字が０はありません。",
    "総数は243以上の数字はありえません。",
    "総数の「検索文字と一致する場合」は21以下の数字はありえません。",
    "「過去の出目データ」に２桁より大きい数字はありえません。",
    "「過去の出目データ」に「00」の数字はありません。",
    "「過去の出目データ」にカンマとカンマの間は２文字の半角数字でなければなりません。",
    "「過去の出目データ」を「検索文字と一致する場合」で検索するには２文字の数字とカンマの組み合わせで１７文字でなければなりません。",
    "左側１文字がカンマで始まっています、「検索文字と一致する場合」で検索する場合、左側は２文字の数字で始まるようにして下さい。",
    "右側１文字がカンマで終わっています、「検索文字と一致する場合」で検索する場合、右側は２文字の数字で終わるようにして下さい。",
    "「過去の出目データ」の検索に２桁の数字が４３より大きい値はありません。",
    "「過去の出目データ」の検索に２桁の同じ数字が二つ以上あります。",
};

std::string_view messageOf(SearchRefusal r) { return kSearchRefusalMessages[static_cast<std::size_t>(r)]; }

SearchTextCheck checkSearchText(std::string_view t, bool numbers, bool exact, const RandomWalk& walk) {
  const std::string text(t);
  if (t.empty()) return refused(SearchRefusal::Empty, text);
  if (contains(t, ",,")) return refused(SearchRefusal::DoubleComma, text);
  if (loneDigitBetweenCommas(t)) return refused(SearchRefusal::CommaPlace, text);
  if (contains(t, ",")) {
    if (!numbers) return refused(SearchRefusal::CommaInSum, text);
    // find + 1 is the first comma's 1-based place; 4 or more means three or more characters before
    // it, as in "123,45".
    if (t.find(',') + 1 >= 4) return refused(SearchRefusal::CommaPlace, text);
    // Only the text "," gets this far, since its comma is at place 1.
    if (t == ",") return refused(SearchRefusal::CommaOnly, text);
  }
  return numbers ? checkNumbers(t, exact, walk) : checkSum(t, exact);
}

bool rowMatches(std::string_view row, std::string_view needle, bool exact) {
  return exact ? row == needle : contains(row, needle);
}

// Passes 44, 45, 46, the codes 48 to 57 and any code below 32, negatives included; 32 to 43, 47
// and codes above 57 are refused.
bool searchKeyAccepted(int k) { return k == 44 || (k <= 57 && k != 47 && (k < 32 || k >= 45)); }

bool searchTextAllowed(std::string_view t) {
  // An empty text passes, because all_of holds when there are no characters.
  return std::all_of(t.begin(), t.end(), [](char c) { return isDigit(c) || c == ','; });
}

}  // namespace kz::sum_tools
