/*
 * Carries out the list-box rules as plain functions of text and numbers; the window's handlers
 * call them between pumps with the box text read afresh. The key filter and the scan judge
 * characters one at a time, the range test then reads complete two-digit entries, and the
 * exclusion totals are worked out from the numbers 01 to 43 that are left.
 */
#include "count_window/list_rules.h"

#include <cstdint>
#include <optional>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::count_window {

bool listKeyPasses(int keyAscii) {
  // A code above 32767 wraps negative here, so it passes as a double-byte character.
  const int key = static_cast<std::int16_t>(keyAscii);
  return key == ',' || (key <= '9' && key != '/' && (key < ' ' || key >= '-'));
}

namespace {

constexpr std::u16string_view kListCharacters = u"1234567890,";
constexpr std::u16string_view kEntryFirstCharacters = u"01234";

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An entry's two characters as a number ("07" 7, "3," 3); none for other characters.
std::optional<int> entryValue(char16_t first, char16_t second) {
  if (!isDigit(first)) return std::nullopt;
  if (second == u',') return first - u'0';
  if (!isDigit(second)) return std::nullopt;
  return (first - u'0') * 10 + (second - u'0');
}

}  // namespace

TypedScan scanTypedList(std::string_view text) {
  const std::u16string u = text::toU16(text);
  // i counts from 1, so the commas fall at 3, 6, ... and the entry starts at 1, 4, ...; "07,5"
  // passes, "07,6" is OutOfRange.
  for (std::size_t i = 1; i <= u.size(); ++i) {
    const char16_t c = u[i - 1];
    if (kListCharacters.find(c) == std::u16string_view::npos) return TypedScan::Foreign;
    if (i % 3 == 0 && c != u',') return TypedScan::CommaMissing;
    if ((i - 1) % 3 == 0 && kEntryFirstCharacters.find(c) == std::u16string_view::npos) return TypedScan::OutOfRange;
  }
  return TypedScan::Fine;
}

bool typedListOutOfRange(std::string_view text, const TypedListRange& range) {
  const std::u16string u = text::toU16(text);
  constexpr std::size_t kMostEntries = 15;
  // Complete entries only: "07,12" has size 5 and (5+1)%3 is 0, which gives two entries.
  if ((u.size() + 1) % 3 == 0 && u.size() / 3 + 1 <= kMostEntries) {
    for (std::size_t at = 0; at + 1 < u.size(); at += 3) {
      const std::optional<int> v = entryValue(u[at], u[at + 1]);
      if (v && (*v < range.lowest || *v > range.highest)) return true;
    }
  }
  // This test holds for unfinished texts too: "01,47,0" (size 7) skips the loop but is refused
  // here.
  for (char16_t d = u'4'; d <= u'9'; ++d)
    if (u.find(std::u16string{u'4', d}) != std::u16string::npos) return true;
  return false;
}

Refusal exclusionTotalsRefusal(std::span<const std::string> excludedEntries, int targetSum) {
  std::string numbers;
  for (int n = 1; n <= 43; ++n) numbers += num::format00(n) + ",";
  for (const std::string& entry : excludedEntries) {
    const std::string trimmed = text::trim(entry);
    // Each entry's text goes wherever it occurs: excluding "05" turns "04,05,06," into "04,,06,".
    if (!trimmed.empty() && num::val(trimmed) > 0) numbers = text::replaceAll(numbers, trimmed, "");
  }
  numbers = text::replaceAll(numbers, ",", "");
  // Consecutive two-digit pairs, ascending: the first six and the last six.
  const std::size_t pairs = numbers.size() / 2;
  auto pairAt = [&numbers](std::size_t k) { return static_cast<int>(num::val(numbers.substr(2 * k, 2))); };
  int smallest = 0, largest = 0;
  // With fewer than six numbers left, both totals sum all of them.
  for (std::size_t k = 0; k < 6 && k < pairs; ++k) {
    smallest += pairAt(k);
    largest += pairAt(pairs - 1 - k);
  }
  // Excluding 01 to 06 makes smallest 07+08+…+12 = 57, so a target of 20 is refused here.
  if (smallest > targetSum)
    return "除外した数値の条件では残りの出目を選出できません。総数の値を上げるか「除外する出目」の数値を変える、もしくは低い数値の個数を減らして下さい。";
  if (largest < targetSum)
    return "除外した数値の条件では残りの出目を選出できません。総数の値を下げるか「除外する出目」の数値を変える、もしくは高い数値の個数を減らして下さい。";
  return std::nullopt;
}

}  // namespace kz::count_window
