// The condition tests of the prediction engine, written once for the prediction run and the
// count window's two feasibility checks.
//
// A ConditionSnapshot is taken from the process-wide state (every mode, range, list and flag
// the tests read, with the lists already turned into number sets); a Candidate is six
// different numbers from 1 to 43, sorted, with the values the tests use worked out once. Each
// test is a pure function of the two. Where the run and the checks really differ, the
// snapshot says so instead of a second copy of the test:
//   - how a code outside its table is read (CodeReading),
//   - which draw text the repeat test searches (the whole history or the chosen range),
//   - where the excluded numbers come from (the state's entries or the count window's list).
// The adjacency codes 8 and 9 need a roll per candidate, with a wait and a reseed; that one
// impure step is rollAdjacencyMode, and the test itself takes the rolled plain code.
//
// Number sets are 64-bit masks: bit n - 1 stands for number n.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct ModuleState;

using NumberSet = std::uint64_t;
constexpr NumberSet numberBit(int n) { return NumberSet{1} << (n - 1); }
constexpr NumberSet kAllNumbers = (NumberSet{1} << 43) - 1;

// How a stored code beyond its table is read. Such codes come only from a damaged settings
// file. The engine reads them as the last code of the table (odd/even 16 and up: "not five
// odd"; carry-over 11 and up: "exactly five"; adjacency 10 and up: "at least one pair");
// the checks let no candidate meet them. The above/below-average code 29 and up and the
// interval-sum code 9 and up read the same in both.
enum class CodeReading : std::uint8_t { Engine, Check };

// The ten tests, in the order of the feasibility checks' pass flags.
enum class Condition : std::uint8_t {
  IntervalSum,
  OddEven,
  MinGap,
  MaxGap,
  CarryOver,
  Excluded,
  Adjacency,
  AverageUpDown,
  ChooseFrom,
  PastDraw,
};
inline constexpr int kConditionCount = 10;
constexpr std::uint16_t conditionBit(Condition t) { return static_cast<std::uint16_t>(1u << static_cast<int>(t)); }

// The draws a repeat is looked for in, from a draw text: every 19-character record
// ",nn,nn,nn,nn,nn,nn," that stands anywhere in the text with its numbers ascending and from
// 01 to 43 (only such a record can equal a candidate's). Built once, searched in log time.
class PastDrawIndex {
 public:
  PastDrawIndex() = default;
  static PastDrawIndex fromText(std::string_view drawText);
  bool contains(NumberSet numbers) const;
  std::size_t size() const { return draws_.size(); }

 private:
  std::vector<NumberSet> draws_;  // sorted, unique
};

struct ConditionSnapshot {
  CodeReading reading = CodeReading::Engine;

  std::uint8_t oddEvenMode = 0;

  std::uint8_t intervalSumMode = 0;
  std::uint8_t intervalSumFixed = 0;
  std::uint8_t intervalSumLow = 0, intervalSumHigh = 0;
  std::uint8_t intervalSumOddLow = 0, intervalSumOddHigh = 0;
  std::uint8_t intervalSumEvenLow = 0, intervalSumEvenHigh = 0;
  std::uint8_t intervalSumOnesDigit = 0, intervalSumTensDigit = 0;
  std::uint64_t intervalSumList = 0;  // bit s: the list holds the interval sum s

  std::uint8_t carryOverMode = 0;
  NumberSet previousDraw = 0;

  bool minGapOn = false;
  std::uint8_t minGap = 0;
  bool maxGapOn = false;
  std::uint8_t maxGap = 0;

  bool excludeOn = false;
  NumberSet excluded = 0;

  std::uint8_t adjacencyMode = 0;
  std::uint8_t adjacencyPercent = 0;

  std::uint8_t averageUpDownMode = 0;
  NumberSet upNumbers = 0;  // drawn at least as often as the average (gNumberUpFlags)

  bool chooseFromOn = false;
  NumberSet chooseFrom = 0;

  bool skipPastDraws = false;
  PastDrawIndex pastDraws;
};

// The prediction run's conditions: excluded numbers from the first gExcludedCount entries of
// gExcludedNumbers (at most 15; read only while gExcludeOn is 1, and an entry that is not a
// number throws std::invalid_argument, the run's error ending), repeats looked for in the
// whole history gDrawHistoryText. gNumberUpFlags is taken as it is: refresh it with
// prcFlagNumbersByAverageAll before taking the snapshot.
ConditionSnapshot engineConditions(const ModuleState& s);
// The feasibility checks' conditions: excluded numbers are those whose two-digit text occurs
// in the count window's list text (its Text1), repeats are looked for in the chosen range
// gWorkingDrawText, and codes beyond their tables are met by no candidate.
ConditionSnapshot checkConditions(const ModuleState& s, std::string_view excludedListText);
// Recounts gNumberUpFlags over gWorkingDrawText (prcFlagNumbersByAverageAll) and takes them
// into the snapshot; candidates made afterwards count against the new flags. On a failure
// the procedure sets gStopProcessing to 1 and the flags, and so the snapshot, stay as they were.
void refreshUpNumbers(ConditionSnapshot& c);

// --- the pieces the builders use, for the callers that hold a list in another form ------------
// Numbers 1 to 43 whose two-digit text ("07") occurs in the text. In a list of two-digit
// entries joined by commas only whole entries can match.
NumberSet numbersInText(std::string_view text);
// The values of a list of interval sums ("05,15,38", blanks at the end ignored): each entry
// is read whole, so 5 is listed by an entry 05 or 5 and never by 15. Entries that are not
// numbers below 64 list nothing.
std::uint64_t intervalSumsInList(std::string_view listText);

// A candidate: six different numbers from 1 to 43, ascending, and what the tests read.
struct Candidate {
  std::array<std::uint8_t, 6> numbers{};
  std::array<std::uint8_t, 5> gaps{};  // numbers[i + 1] - numbers[i]
  NumberSet set = 0;
  std::uint8_t sum = 0;
  std::uint8_t intervalSum = 0;  // largest minus smallest
  std::uint8_t smallestGap = 0, largestGap = 0;
  std::uint8_t oddCount = 0;
  std::uint8_t adjacentPairs = 0;  // gaps of exactly 1
  std::uint8_t carryOver = 0;      // numbers of the previous draw
  std::uint8_t upCount = 0;        // numbers at or above the average
};

// From six numbers in any order; throws std::invalid_argument unless they are six different
// numbers from 1 to 43 (the run's loop 1 rejects repeats before any test).
Candidate makeCandidate(const std::array<std::uint8_t, 6>& numbers, const ConditionSnapshot& c);

// "U" & up count & "D" & (6 - up count): the candidate's above/below-average text.
std::string upDownText(const Candidate& x);

// --- the tests: true = the candidate meets the condition (a condition that is off is met) ----
bool passesOddEven(const ConditionSnapshot& c, const Candidate& x);
bool passesIntervalSum(const ConditionSnapshot& c, const Candidate& x);
bool passesCarryOver(const ConditionSnapshot& c, const Candidate& x);
bool passesMinGap(const ConditionSnapshot& c, const Candidate& x);
bool passesMaxGap(const ConditionSnapshot& c, const Candidate& x);
bool passesExcluded(const ConditionSnapshot& c, const Candidate& x);
// `plainMode` is the code for this candidate: adjacencyMode, or its roll for codes 8 and 9.
bool passesAdjacency(const ConditionSnapshot& c, const Candidate& x, std::uint8_t plainMode);
bool passesAverageUpDown(const ConditionSnapshot& c, const Candidate& x);
bool passesChooseFrom(const ConditionSnapshot& c, const Candidate& x);
bool passesPastDraw(const ConditionSnapshot& c, const Candidate& x);

// Whether a test has anything to do (its code is not 0 and its switch is on): a test that is
// off passes at once and the run does not count it.
bool isOn(Condition t, const ConditionSnapshot& c);

// The plain adjacency code for one candidate: codes 8 and 9 become 1 when roll (1 to 100) is
// above `percent`, else 2 (for 8) or 7 (for 9); every other code comes back as it is.
std::uint8_t plainAdjacencyMode(std::uint8_t mode, std::uint8_t percent, int roll);
// The roll made for every candidate that meets the adjacency test: for a code of 8 or more,
// one digit-driven wait (prcDelayFromRandomSource); for 8 and 9, a reseed and a random
// integer from 1 to 100. Returns the plain code. gAdjacencyMode is never written.
std::uint8_t rollAdjacencyMode(const ConditionSnapshot& c);

// Condition t on a candidate; the adjacency test rolls its code first (rollAdjacencyMode).
bool passes(Condition t, const ConditionSnapshot& c, const Candidate& x);

// Every test on one candidate, none skipped (as the feasibility checks run them): the bits
// (conditionBit) of the tests it fails, 0 when it meets all ten.
std::uint16_t failedConditions(const ConditionSnapshot& c, const Candidate& x);

// --- the prediction run's levels 2 to 10 --------------------------------------------------------
enum class Level : std::uint8_t {
  OddEven = 2,
  IntervalSum = 3,
  CarryOver = 4,
  Gaps = 5,  // smallest and largest gap together
  Excluded = 6,
  Adjacency = 7,
  AverageUpDown = 8,
  ChooseFrom = 9,
  PastDraw = 10,
};
inline constexpr std::array<Level, 9> kTestLevels = {
    Level::OddEven,  Level::IntervalSum,   Level::CarryOver,  Level::Gaps,     Level::Excluded,
    Level::Adjacency, Level::AverageUpDown, Level::ChooseFrom, Level::PastDraw};

// Whether the level's condition is on (an off level passes and counts nothing).
bool isOn(Level level, const ConditionSnapshot& c);
// The level's test on a candidate; the adjacency level rolls its code first.
bool passes(Level level, const ConditionSnapshot& c, const Candidate& x);

}  // namespace kz
