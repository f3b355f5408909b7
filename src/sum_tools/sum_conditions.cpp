/*
 * Evaluates the thirteen red-marking conditions on a cell's text and checks their parameters. Each
 * table entry pairs an Option3 caption with the cell it tests and a function. That function reads
 * the cell's number, or its digits through digitsOf, and compares it with the spin parameters or
 * with the parsed list entries. parseEntryList supplies those entries for conditions 11 and 12,
 * and rangeRefusal guards condition 10.
 */
#include "sum_tools/sum_conditions.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::sum_tools {

namespace {

int digitAt(std::string_view text, std::size_t i) {
  // A place past the end or a character that is no digit counts as 0, so "7x" has units 0.
  const char c = i < text.size() ? text[i] : '0';
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

double value(const ConditionInput& in) { return num::val(in.cell); }
SumDigits digits(const ConditionInput& in) { return digitsOf(in.cell); }
bool excluded(std::span<const int> entries, int v) {
  return std::find(entries.begin(), entries.end(), v) != entries.end();
}

}  // namespace

SumDigits digitsOf(std::string_view sumText) {
  SumDigits d;
  d.count = static_cast<int>(text::len(sumText));
  // count comes from text::len; an empty text returns all four fields as 0.
  if (sumText.empty()) return d;
  d.units = digitAt(sumText, sumText.size() - 1);
  // Three characters take the middle one as tens ("150": 5); otherwise the first character is used
  // ("75": 7).
  d.tens = d.count == 3 ? digitAt(sumText, 1) : digitAt(sumText, 0);
  for (std::size_t i = 0; i < sumText.size(); ++i) d.sum += digitAt(sumText, i);
  return d;
}

// Indexed like Option3. Conditions 0 and 1 compare the count cell's value, and 10 is inclusive at
// both ends. Condition 11 truncates the value to an int before looking it up, and 12 looks up the
// units digit.
const std::array<SumCondition, 13> kSumConditions = {{
    {"回数以上(&A)", TestedCell::Count, [](const ConditionInput& in) { return value(in) >= in.p.countMin; }},
    {"回数以下", TestedCell::Count, [](const ConditionInput& in) { return value(in) <= in.p.countMax; }},
    {"総数下１桁", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).units == in.p.lastDigit; }},
    {"総数の和", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).sum == in.p.digitSum; }},
    {"総数の桁数", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).count == in.p.digitCount; }},
    {"総数10の位", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).tens == in.p.tensDigit; }},
    {"総数の和が偶数", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).sum % 2 == 0; }},
    {"総数の和が奇数", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).sum % 2 != 0; }},
    {"総数下一桁が偶数", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).units % 2 == 0; }},
    {"総数下一桁が奇数", TestedCell::Sum, [](const ConditionInput& in) { return digits(in).units % 2 != 0; }},
    {"総数範囲指定", TestedCell::Sum,
     [](const ConditionInput& in) { return value(in) >= in.p.rangeLow && value(in) <= in.p.rangeHigh; }},
    {"特定の総数以外", TestedCell::Sum,
     [](const ConditionInput& in) { return !excluded(in.entries, static_cast<int>(value(in))); }},
    {"総数の下1桁以外", TestedCell::Sum,
     [](const ConditionInput& in) { return !excluded(in.entries, digits(in).units); }},
}};

std::optional<std::string> rangeRefusal(int low, int high) {
  // Equal ends pass, giving a range of one sum.
  if (low > high) return std::string("「総数範囲指定」は○○～○○で右側の数値を左側の数値より大きい値にして下さい。");
  return std::nullopt;
}

const EntryListRules kExcludedSumsRules{
    2, 27,
    "総数を21～243の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。",
    "総数を21～243の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。",
    3, 4, 3, 21, 243,
    "総数の範囲は21～243です。",
    "「特定の総数以外」で",
    "「特定の総数以外」で重複した数値があります。"};

const EntryListRules kExcludedDigitsRules{
    1, 19,
    "総数の下１桁を0～9の範囲で複数の場合は7つまでカンマ区切りで入力して下さい。",
    "総数の下１桁を0～9の範囲で複数の場合は7つ以内、カンマ区切りで入力して下さい。",
    1, 2, 1, 0, 9,
    "総数の下1ケタの範囲は0～9です。",
    "「総数の下1桁以外」で",
    "「総数の下1桁以外」で重複した数値があります。"};

ParsedEntries parseEntryList(std::string_view t, const EntryListRules& rules) {
  const auto refuse = [](std::string_view message) { return ParsedEntries{{}, std::string(message)}; };
  const auto length = static_cast<int>(text::len(t));
  // The empty test comes first so that back() and front() below never see an empty view.
  if (t.empty() || length < rules.minLength || length > rules.maxLength) return refuse(rules.lengthMessage);
  if (t.back() == ',') return refuse("テキストボックスの右終端は数値で終わる様にして下さい。");
  if (t.front() == ',') return refuse("テキストボックスの左端は数値で始まる様にして下さい。");
  const auto commas = static_cast<int>(std::count(t.begin(), t.end(), ','));
  // Six commas allow at most seven entries.
  if (commas > 6) return refuse(rules.commasMessage);
  if (t.find(",,") != std::string_view::npos) return refuse("カンマが2つ連続しています。");
  // The whole length is bounded by the comma count c: 3 + 4c for sums, 1 + 2c for digits. "12,3"
  // (4 > 3) is refused for digits, while "1000,20" passes here and then fails the entry check.
  if (length > rules.wholeBase + rules.wholePerComma * commas) return refuse(rules.rangeMessage);

  const std::vector<std::string> parts = text::split(t, ",");
  std::vector<double> values;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool beforeComma = i + 1 < parts.size();
    // Only entries followed by a comma are length-checked; the last entry is held only by the
    // whole-length bound and the value range.
    if (beforeComma && static_cast<int>(text::len(parts[i])) > rules.longestEntry) return refuse(rules.rangeMessage);
    // Values are rounded half to even, so the last entry of "30,21.5" becomes 22.
    values.push_back(num::roundHalfEven(num::val(parts[i])));
  }
  for (const double v : values)
    if (v < rules.lowest || v > rules.highest) return refuse(rules.rangeMessage);

  ParsedEntries parsed;
  // Entries keep the text's order; only the copy is sorted to find repeats.
  for (const double v : values) parsed.entries.push_back(static_cast<int>(v));
  std::vector<int> sorted = parsed.entries;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    // Exactly two entries get the pair message with the value ("21,21": prefix, "21", then the
    // suffix); three or more get the general message.
    if (sorted.size() == 2) return refuse(std::string(rules.pairPrefix) + num::str(static_cast<std::int64_t>(sorted[0])) + "が重複しています。");
    return refuse(rules.repeatMessage);
  }
  return parsed;
}

}  // namespace kz::sum_tools
