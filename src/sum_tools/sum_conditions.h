// The thirteen conditions of "赤色にする(&B)" on a sum or its count, and the checks of their
// parameters: the range of condition 10 and the comma lists of conditions 11 and 12, which one
// parser reads with the rules of its list as parameters.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz::sum_tools {

// The parameters as the spin buttons set them (one byte each in the process-wide variables).
struct ConditionParameters {
  int countMin = 0;    // gSdataCountMin
  int countMax = 0;    // gSdataCountMax
  int lastDigit = 0;   // gSdataLastDigit
  int digitSum = 0;    // gSdataDigitSum
  int digitCount = 0;  // gSdataDigitCount
  int tensDigit = 0;   // gSdataTensDigit
  int rangeLow = 0;    // gSdataRangeLow
  int rangeHigh = 0;   // gSdataRangeHigh
};

// The digits of a sum's text, by its length: two characters are tens and units, three are
// hundreds, tens and units ("75": 7 + 5 = 12; "150": 1 + 5 + 0 = 6). A digit is the character's
// numeric value (0 for a character that is no digit).
struct SumDigits {
  int units = 0;
  int tens = 0;
  int sum = 0;    // of all digits
  int count = 0;  // the text's length
};
SumDigits digitsOf(std::string_view sumText);

// What a condition looks at: the count cell (conditions 0 and 1) or the sum cell.
enum class TestedCell : std::uint8_t { Count, Sum };

struct ConditionInput {
  std::string_view cell;  // the tested cell's text
  const ConditionParameters& p;
  std::span<const int> entries;  // the parsed list of conditions 11 and 12
};

struct SumCondition {
  std::string_view caption;  // of Option3(index)
  TestedCell cell;
  bool (*holds)(const ConditionInput&);
};
extern const std::array<SumCondition, 13> kSumConditions;

// Condition 10's check: the low end above the high end is refused with its message.
std::optional<std::string> rangeRefusal(int low, int high);

// The rules of one comma list: conditions 11 (sums in Text2) and 12 (units digits in Text3).
struct EntryListRules {
  int minLength, maxLength;       // of the whole text
  std::string_view lengthMessage;  // empty or of another length
  std::string_view commasMessage;  // more than six commas
  int wholeBase, wholePerComma;    // the longest whole text for c commas: base + perComma x c
  int longestEntry;                // before a comma
  int lowest, highest;             // allowed entry values
  std::string_view rangeMessage;
  std::string_view pairPrefix;     // two equal entries: prefix & value & "が重複しています。"
  std::string_view repeatMessage;  // three to seven entries with a repeat
};
extern const EntryListRules kExcludedSumsRules;
extern const EntryListRules kExcludedDigitsRules;

struct ParsedEntries {
  std::vector<int> entries;
  std::optional<std::string> refusal;  // the first failed check's message
};
// Checks a list in the order of its rules (lengths, ends, commas, doubled commas, entry sizes,
// values, repeats) and returns its entries or the first refusal. An entry's value is the number
// at its start (blanks skipped, none is 0), rounded half to even.
ParsedEntries parseEntryList(std::string_view text, const EntryListRules& rules);

}  // namespace kz::sum_tools
