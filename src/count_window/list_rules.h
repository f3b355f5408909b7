// The two list boxes of 設定２ while the user types in them, as values: which keys the boxes
// take, what the running check makes of a text, and the exclusion totals. The window's
// handlers (list_conditions.cpp) pump between the steps, read the box afresh after each pump,
// close the please-wait window and show the message.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "count_window/next_rules.h"

namespace kz::count_window {

// A key the boxes take: ",", the digits, "-", ".", control codes below 32 and every negative
// code (a double-byte character). The code is read as a signed 16-bit value.
bool listKeyPasses(int keyAscii);

// What the running check judges a box by: the values an entry may take and the message for
// one out of them.
struct TypedListRange {
  int lowest;
  int highest;
  const char* message;
};
inline constexpr TypedListRange kExcludedRange{1, 43, "２桁の数値は01～43以外は有効でありません。"};
inline constexpr TypedListRange kIntervalSumRange{5, 42, "２桁の数値は05～42以外は有効でありません。"};
inline constexpr const char* kListCommaMessage = "２桁の数値とカンマの組み合わせのみ有効です。";

// Texts longer than this are left as they stand, unjudged.
inline constexpr std::size_t kLongestJudgedList = 29;

// The scan of every character: a character other than "1234567890," empties the box without
// a word; a third, sixth, ... character that is not a comma, or an entry that begins with
// anything but "0" to "4", is refused with its message.
enum class TypedScan { Fine, Foreign, CommaMissing, OutOfRange };
TypedScan scanTypedList(std::string_view text);

// After the scan: in a text of complete entries (length 3k - 1) an entry's value out of the
// range, or "44" to "49" anywhere. An entry's value skips a comma in its second place ("3," is
// 3); an entry of other characters (a text put in during the pump, unscanned) is not judged.
bool typedListOutOfRange(std::string_view text, const TypedListRange& range);

// The line breaks a paste brings, in the order they are taken out.
inline constexpr std::string_view kLineBreaks[] = {"\r\n", "\n", "\r"};

// The totals of the six smallest and the six largest numbers left when the entries (trimmed,
// those of a value above 0) are taken out of 01 to 43, against the target sum: the message
// that asks to raise or to lower the sum, or none (a total equal to the sum passes).
Refusal exclusionTotalsRefusal(std::span<const std::string> excludedEntries, int targetSum);

}  // namespace kz::count_window
