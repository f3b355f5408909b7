// The search window's checks of its search text, the values behind "検索(&F)": the chain of
// refusals in the order they are tried, the normalisation of a numbers text (its two-digit
// numbers sorted and written back), the keystroke and character filters of the text box, and
// what a row must hold to count.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {
struct RandomWalk;
}

namespace kz::sum_tools {

// The refusals, in the order the chain tries them.
enum class SearchRefusal : std::uint8_t {
  Empty,            // 2.1
  DoubleComma,      // 2.2
  CommaPlace,       // 2.3, 2.4.2
  CommaInSum,       // 2.4.1
  CommaOnly,        // 2.4.3
  SumTooLong,       // 3.1
  SumLeadingZero,   // 3.2
  SumAbove243,      // 3.3
  SumBelow21,       // 3.4 (exact)
  NumberTooLong,    // 4.1, 4.2
  DoubleZero,       // 4.3
  CommaSpacing,     // 4.4
  ExactLength,      // 4.5.1, 4.5.4
  ExactLeftComma,   // 4.5.2
  ExactRightComma,  // 4.5.3
  Above43,          // 4.5.5, 5.5
  Repeated,         // 5.3
};
// The message of each refusal, indexed by it.
extern const std::array<std::string_view, 17> kSearchRefusalMessages;
std::string_view messageOf(SearchRefusal r);

inline constexpr std::string_view kSearchDone = "検索が完了しました。";

struct SearchTextCheck {
  enum class End : std::uint8_t { Search, Refused, Stopped };
  End end = End::Search;
  SearchRefusal refusal = SearchRefusal::Empty;
  // The text as the box shows it afterwards: the sorted numbers when `rewritten`, else the
  // text checked. The search looks for this text.
  std::string text;
  bool rewritten = false;
};

// Runs the checks on a trimmed text for the sum column (numbers false) or the numbers column,
// in contains or exact mode. The numbers' scan pumps through `walk` before each character and
// each entry and ends with Stopped when it says stop.
SearchTextCheck checkSearchText(std::string_view trimmed, bool numbers, bool exact, const RandomWalk& walk);

// Whether a row counts: it holds the needle (contains) or equals it (exact).
bool rowMatches(std::string_view row, std::string_view needle, bool exact);

// The text box's KeyPress: the comma, control keys (codes below 32 and negative ones), "-",
// "." and the digits pass; everything else is swallowed with a beep.
bool searchKeyAccepted(int keyAscii);
// The text box's Change: a text of digits and commas only stays; any other character empties it.
bool searchTextAllowed(std::string_view text);

}  // namespace kz::sum_tools
