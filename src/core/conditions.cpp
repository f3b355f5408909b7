/*
 * Reads the module state into a ConditionSnapshot, turns six numbers into a Candidate carrying the
 * figures the tests need, and tests a candidate against each condition. engineConditions and
 * checkConditions share commonConditions and differ in their CodeReading and in where the excluded
 * numbers and past draws come from. Number sets are NumberSet bit masks built with numberBit, so
 * the carry-over, exclusion, choose-from and past-draw tests are masks and bit counts. The
 * Condition and Level dispatchers reach the same pass functions, with Level::Gaps joining the two
 * gap tests. The snapshot's up numbers must be current before makeCandidate, which counts against
 * them.
 */
#include "core/conditions.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "core/draw_attributes.h"
#include "core/random_stirring.h"
#include "core/state.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz {

namespace {

// Bits set in the mask, so the count of numbers the set holds.
int countOf(NumberSet s) { return std::popcount(s); }

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The two digits at p and p + 1 as a number, or -1.
int twoDigitsAt(std::string_view t, std::size_t p) {
  // Callers keep p + 1 inside t: both scanners stop early enough that the second digit is always
  // present.
  if (!isDigit(t[p]) || !isDigit(t[p + 1])) return -1;
  return (t[p] - '0') * 10 + (t[p + 1] - '0');
}

// Element n - 1 stands for number n; only a flag of exactly 1 puts n in the set.
NumberSet flaggedNumbers(const auto& flags) {
  NumberSet s = 0;
  for (int n = 1; n <= 43; ++n)
    if (flags[n - 1] == 1) s |= numberBit(n);
  return s;
}

// The first `count` entries (at most 15) read as numbers; a used entry that is not a number
// is a damaged hand-over, which the run reports through its error ending.
NumberSet excludedEntries(const ModuleState& s) {
  // The count is capped at the array's size, and a count at or below 0 reads no entry.
  const int count = std::min<int>(s.gExcludedCount, static_cast<int>(s.gExcludedNumbers.size()));
  NumberSet set = 0;
  for (int j = 1; j <= count; ++j) {
    // Each used entry must read strictly as a number, else invalid_argument is thrown.
    const auto value = num::strict(s.gExcludedNumbers[j - 1]);
    if (!value) throw std::invalid_argument("excluded entry " + std::to_string(j) + " is not a number");
    const auto n = num::toInt32(*value);
    if (n && *n >= 1 && *n <= 43) set |= numberBit(*n);  // any other value equals no number drawn
  }
  return set;
}

// What both builders share: everything but the excluded numbers and the past draws.
ConditionSnapshot commonConditions(const ModuleState& s, CodeReading reading) {
  // Copies every shared setting; excluded and pastDraws stay empty here and are filled by each
  // builder only when their switch is on.
  ConditionSnapshot c;
  c.reading = reading;
  c.oddEvenMode = s.gOddEvenMode;
  c.intervalSumMode = s.gIntervalSumMode;
  c.intervalSumFixed = s.gIntervalSumFixed;
  c.intervalSumLow = s.gIntervalSumLow;
  c.intervalSumHigh = s.gIntervalSumHigh;
  c.intervalSumOddLow = s.gIntervalSumOddLow;
  c.intervalSumOddHigh = s.gIntervalSumOddHigh;
  c.intervalSumEvenLow = s.gIntervalSumEvenLow;
  c.intervalSumEvenHigh = s.gIntervalSumEvenHigh;
  c.intervalSumOnesDigit = s.gIntervalSumOnesDigit;
  c.intervalSumTensDigit = s.gIntervalSumTensDigit;
  // The list text is parsed once into one bit per listed interval sum, so the per-candidate test
  // is a shift.
  c.intervalSumList = intervalSumsInList(s.gIntervalSumListText.str());
  c.carryOverMode = s.gCarryOverMode;
  // Any two adjacent digits forming 1 to 43 anywhere in the text count as a number of the previous
  // draw.
  c.previousDraw = numbersInText(s.gPreviousDrawText.str());
  c.minGapOn = s.gMinGapOn == 1;
  c.minGap = s.gMinGap;
  c.maxGapOn = s.gMaxGapOn == 1;
  c.maxGap = s.gMaxGap;
  c.excludeOn = s.gExcludeOn == 1;
  c.adjacencyMode = s.gAdjacencyMode;
  c.adjacencyPercent = s.gAdjacencyPercent;
  c.averageUpDownMode = s.gAverageUpDownMode;
  // Taken from the flags as they stand now; refreshUpNumbers recomputes them, and makeCandidate
  // reads this set for upCount.
  c.upNumbers = flaggedNumbers(s.gNumberUpFlags);
  c.chooseFromOn = s.gChooseFromOn == 1;
  c.chooseFrom = flaggedNumbers(s.gNumberChecked);
  c.skipPastDraws = s.gSkipPastDraws == 1;
  return c;
}

}  // namespace

// --- past draws ------------------------------------------------------------------------------

PastDrawIndex PastDrawIndex::fromText(std::string_view t) {
  PastDrawIndex index;
  // A record is a comma and six two-digit numbers, each closed by a comma, as in
  // ",05,12,19,23,31,40,": 1 + 6 × 3 = 19 characters.
  constexpr std::size_t kRecord = 19;
  // Every comma is tried as a record start, not only those at record boundaries, so a record is
  // found wherever it sits, and a record's closing comma is tried as the next one's opening.
  for (std::size_t p = 0; p + kRecord <= t.size(); ++p) {
    if (t[p] != ',') continue;
    NumberSet set = 0;
    int previous = 0;
    bool ok = true;
    for (std::size_t k = 0; k < 6 && ok; ++k) {
      const std::size_t at = p + 1 + 3 * k;
      const int n = twoDigitsAt(t, at);
      // Numbers must rise strictly and stay at most 43. Because previous starts at 0, the first
      // number must be at least 1. A non-digit pair gives -1 and fails, and ",05,05,…" is dropped.
      ok = n > previous && n <= 43 && t[at + 2] == ',';
      previous = n;
      if (ok) set |= numberBit(n);
    }
    if (ok) index.draws_.push_back(set);
  }
  // Sorted and freed of repeats so that contains can binary search; a draw found twice is kept
  // once.
  std::sort(index.draws_.begin(), index.draws_.end());
  index.draws_.erase(std::unique(index.draws_.begin(), index.draws_.end()), index.draws_.end());
  return index;
}

bool PastDrawIndex::contains(NumberSet numbers) const {
  return std::binary_search(draws_.begin(), draws_.end(), numbers);
}

// --- list texts ------------------------------------------------------------------------------

NumberSet numbersInText(std::string_view t) {
  NumberSet s = 0;
  // Pairs overlap, so "123" yields both 12 and 23, while a lone digit such as "5" yields nothing.
  for (std::size_t p = 0; p + 2 <= t.size(); ++p) {
    const int n = twoDigitsAt(t, p);
    if (n >= 1 && n <= 43) s |= numberBit(n);
  }
  return s;
}

std::uint64_t intervalSumsInList(std::string_view listText) {
  std::uint64_t sums = 0;
  std::size_t start = 0;
  // Running to start == size visits the entry after a final comma; an empty text is one empty
  // entry and gives 0.
  while (start <= listText.size()) {
    std::size_t end = listText.find(',', start);
    if (end == std::string_view::npos) end = listText.size();
    std::string_view entry = listText.substr(start, end - start);
    // Blanks (and the zero characters of a never-written fixed text) around an entry.
    const auto blank = [](char ch) { return ch == ' ' || ch == '\0'; };
    while (!entry.empty() && blank(entry.front())) entry.remove_prefix(1);
    while (!entry.empty() && blank(entry.back())) entry.remove_suffix(1);
    // Only trimmed entries of one or two digits count: " 5, 12,x,123" sets bits 5 and 12 and drops
    // x and 123.
    if (!entry.empty() && entry.size() <= 2 && std::all_of(entry.begin(), entry.end(), isDigit)) {
      int v = 0;
      for (char ch : entry) v = v * 10 + (ch - '0');
      sums |= std::uint64_t{1} << v;
    }
    // With no further comma, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return sums;
}

// --- snapshots -------------------------------------------------------------------------------

ConditionSnapshot engineConditions(const ModuleState& s) {
  ConditionSnapshot c = commonConditions(s, CodeReading::Engine);
  // The engine takes the excluded numbers from the hand-over entries, which throws on a damaged
  // entry, and the past draws from gDrawHistoryText.
  if (c.excludeOn) c.excluded = excludedEntries(s);
  if (c.skipPastDraws) c.pastDraws = PastDrawIndex::fromText(s.gDrawHistoryText);
  return c;
}

ConditionSnapshot checkConditions(const ModuleState& s, std::string_view excludedListText) {
  ConditionSnapshot c = commonConditions(s, CodeReading::Check);
  // The check takes the excluded numbers from the list text it is given and the past draws from
  // gWorkingDrawText.
  if (c.excludeOn) c.excluded = numbersInText(excludedListText);
  if (c.skipPastDraws) c.pastDraws = PastDrawIndex::fromText(s.gWorkingDrawText);
  return c;
}

void refreshUpNumbers(ConditionSnapshot& c) {
  // Recomputes the global up flags first, so the snapshot's set follows the averages as they stand
  // now.
  prcFlagNumbersByAverageAll();
  c.upNumbers = flaggedNumbers(g.gNumberUpFlags);
}

// --- candidates ------------------------------------------------------------------------------

Candidate makeCandidate(const std::array<std::uint8_t, 6>& numbers, const ConditionSnapshot& c) {
  Candidate x;
  x.numbers = numbers;
  // Sorted first, so repeats sit side by side and the gaps come in ascending order: 40,3,21,8,7,20
  // becomes 3,7,8,20,21,40, with gaps 4,1,12,1,19.
  std::sort(x.numbers.begin(), x.numbers.end());
  int sum = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const int n = x.numbers[i];
    // Any number outside 1 to 43, or any repeat, throws invalid_argument.
    if (n < 1 || n > 43 || (i > 0 && n == x.numbers[i - 1]))
      throw std::invalid_argument("a candidate is six different numbers from 1 to 43");
    x.set |= numberBit(n);
    sum += n;
    if (n % 2 == 1) ++x.oddCount;
  }
  x.sum = static_cast<std::uint8_t>(sum);
  // 43 is above any possible gap, which is at most 42, so the first gap always replaces it. For
  // 3,7,8,20,21,40, smallestGap ends at 1, largestGap at 19 and adjacentPairs at 2.
  x.smallestGap = 43;
  for (std::size_t i = 0; i < 5; ++i) {
    const auto gap = static_cast<std::uint8_t>(x.numbers[i + 1] - x.numbers[i]);
    x.gaps[i] = gap;
    x.smallestGap = std::min(x.smallestGap, gap);
    x.largestGap = std::max(x.largestGap, gap);
    if (gap == 1) ++x.adjacentPairs;
  }
  // Largest minus smallest, which equals the sum of the five gaps: 37 for the example above.
  x.intervalSum = static_cast<std::uint8_t>(x.numbers[5] - x.numbers[0]);
  // Numbers shared with the previous draw, and numbers among the up numbers, counted by masking
  // the candidate's set.
  x.carryOver = static_cast<std::uint8_t>(countOf(x.set & c.previousDraw));
  x.upCount = static_cast<std::uint8_t>(countOf(x.set & c.upNumbers));
  return x;
}

std::string upDownText(const Candidate& x) {
  // Two up numbers give "U2D4".
  return "U" + std::to_string(x.upCount) + "D" + std::to_string(6 - x.upCount);
}

// --- the tests -------------------------------------------------------------------------------

bool passesOddEven(const ConditionSnapshot& c, const Candidate& x) {
  const int k = x.oddCount;
  const int mode = c.oddEvenMode;
  // Codes 2 to 6 ask for mode − 1 odd numbers (code 3: two), and codes 12 to 16 forbid mode − 11
  // (code 12: not one).
  if (mode == 0) return true;
  if (mode == 1) return k == 6;
  if (mode <= 6) return k == mode - 1;
  if (mode == 7) return k == 0;
  if (mode == 8) return k >= 1 && k <= 5;
  if (mode == 9) return k >= 2 && k <= 4;
  if (mode == 10) return k == 2 || k == 3;
  if (mode == 11) return k == 3 || k == 4;
  if (mode <= 16) return k != mode - 11;
  // Codes above 16 fail in the check reading. In the engine reading they pass unless five numbers
  // are odd.
  return c.reading == CodeReading::Engine && k != 5;
}

bool passesIntervalSum(const ConditionSnapshot& c, const Candidate& x) {
  const int s = x.intervalSum;
  switch (c.intervalSumMode) {
    case 0: return true;
    case 1: return s == c.intervalSumFixed;
    case 2: return s >= c.intervalSumLow && s <= c.intervalSumHigh;
    case 3: return s % 2 == 1;
    case 4: return s % 2 == 0;
    case 5: return s % 2 == 1 && s >= c.intervalSumOddLow && s <= c.intervalSumOddHigh;
    case 6: return s % 2 == 0 && s >= c.intervalSumEvenLow && s <= c.intervalSumEvenHigh;
    case 7: return s % 10 == c.intervalSumOnesDigit;
    // The tens digit of the whole value: a sum below 10 has the tens digit 0.
    case 8: return s / 10 == c.intervalSumTensDigit;
    // Only an entry equal to the sum lists it (5 is not listed by 15).
    default: return s < 64 && ((c.intervalSumList >> s) & 1) != 0;
  }
}

bool passesCarryOver(const ConditionSnapshot& c, const Candidate& x) {
  const int t = x.carryOver;
  const int mode = c.carryOverMode;
  if (mode == 0) return true;
  if (mode == 1) return t == 0;
  // Codes 2 to 6 ask for at least mode − 1 numbers carried over (code 4: three or more), and codes
  // 7 to 11 for exactly mode − 6 (code 9: three).
  if (mode <= 6) return t >= mode - 1;
  if (mode <= 11) return t == mode - 6;
  // Codes above 11 fail in the check reading. In the engine reading they pass only with exactly
  // five carried over.
  return c.reading == CodeReading::Engine && t == 5;
}

bool passesMinGap(const ConditionSnapshot& c, const Candidate& x) {
  return !c.minGapOn || x.smallestGap >= c.minGap;
}

bool passesMaxGap(const ConditionSnapshot& c, const Candidate& x) {
  return !c.maxGapOn || x.largestGap <= c.maxGap;
}

bool passesExcluded(const ConditionSnapshot& c, const Candidate& x) {
  // Any bit shared with the excluded set fails the candidate.
  return !c.excludeOn || (x.set & c.excluded) == 0;
}

bool passesAdjacency(const ConditionSnapshot& c, const Candidate& x, std::uint8_t plainMode) {
  const int a = x.adjacentPairs;
  int mode = plainMode;
  // Codes above 7 that are left after rolling fail at once in the check reading. In the engine
  // reading they act as code 7, one or more adjacent pairs.
  if (mode > 7) {
    if (c.reading == CodeReading::Check) return false;
    mode = 7;
  }
  if (mode == 0) return true;
  if (mode == 1) return a == 0;
  // Codes 2 to 6 ask for exactly mode − 1 adjacent pairs; code 7 asks for at least one.
  if (mode <= 6) return a == mode - 1;
  return a >= 1;
}

bool passesAverageUpDown(const ConditionSnapshot& c, const Candidate& x) {
  const int u = x.upCount;
  const int mode = c.averageUpDownMode;
  if (mode == 0) return true;
  // Codes 1 to 7 ask for exactly 7 − mode up numbers (code 1: U6D0). Codes 8 to 12 ask for at
  // least 13 − mode (code 8: five or more), and codes 13 to 17 for at most mode − 12 (code 13: one
  // or fewer).
  if (mode <= 7) return u == 7 - mode;
  if (mode <= 12) return u >= 13 - mode;
  if (mode <= 17) return u <= mode - 12;
  if (mode == 18) return u % 2 == 1;
  if (mode == 19) return u % 2 == 0;
  // 20 to 29: u from a low to a high bound.
  struct Range {
    int low, high;
  };
  static constexpr Range kRanges[] = {{1, 5}, {1, 4}, {1, 3}, {1, 2}, {2, 5},
                                      {2, 4}, {2, 3}, {3, 5}, {3, 4}, {4, 5}};
  // Code 20 reads kRanges[0]; codes above 29 read the last range, 4 to 5.
  const Range r = kRanges[std::min(mode, 29) - 20];
  return u >= r.low && u <= r.high;
}

bool passesChooseFrom(const ConditionSnapshot& c, const Candidate& x) {
  // Every number of the candidate must be among the chosen ones: any bit outside chooseFrom fails
  // it.
  return !c.chooseFromOn || (x.set & ~c.chooseFrom) == 0;
}

bool passesPastDraw(const ConditionSnapshot& c, const Candidate& x) {
  return !c.skipPastDraws || !c.pastDraws.contains(x.set);
}

bool isOn(Condition t, const ConditionSnapshot& c) {
  // Whether a condition's switch is on; a value outside the enumeration counts as off.
  switch (t) {
    case Condition::IntervalSum: return c.intervalSumMode != 0;
    case Condition::OddEven: return c.oddEvenMode != 0;
    case Condition::MinGap: return c.minGapOn;
    case Condition::MaxGap: return c.maxGapOn;
    case Condition::CarryOver: return c.carryOverMode != 0;
    case Condition::Excluded: return c.excludeOn;
    case Condition::Adjacency: return c.adjacencyMode != 0;
    case Condition::AverageUpDown: return c.averageUpDownMode != 0;
    case Condition::ChooseFrom: return c.chooseFromOn;
    case Condition::PastDraw: return c.skipPastDraws;
  }
  return false;
}

std::uint8_t plainAdjacencyMode(std::uint8_t mode, std::uint8_t percent, int roll) {
  // The roll, 1 to 100, is compared with the percent. With percent 30, roll 31 gives code 1 (no
  // adjacent pair), and roll 30 gives 2 for code 8 and 7 for code 9.
  if (mode != 8 && mode != 9) return mode;
  if (roll > percent) return 1;
  return mode == 8 ? 2 : 7;
}

std::uint8_t rollAdjacencyMode(const ConditionSnapshot& c) {
  const std::uint8_t mode = c.adjacencyMode;
  // Codes below 8 return without touching the random source.
  if (mode < 8) return mode;
  // The delay runs for every code of 8 or above, including codes above 9, which then come back
  // unchanged without a roll.
  prcDelayFromRandomSource();
  if (mode > 9) return mode;
  Random& random = *services().random;
  // Reseeded from the timer right before each roll.
  random.reseedFromTimer();
  const int roll = static_cast<int>(random.between1And(100));
  return plainAdjacencyMode(mode, c.adjacencyPercent, roll);
}

bool passes(Condition t, const ConditionSnapshot& c, const Candidate& x) {
  switch (t) {
    case Condition::IntervalSum: return passesIntervalSum(c, x);
    case Condition::OddEven: return passesOddEven(c, x);
    case Condition::MinGap: return passesMinGap(c, x);
    case Condition::MaxGap: return passesMaxGap(c, x);
    case Condition::CarryOver: return passesCarryOver(c, x);
    case Condition::Excluded: return passesExcluded(c, x);
    // The adjacency mode is rolled anew at every call, so the same candidate can pass one call and
    // fail the next.
    case Condition::Adjacency: return passesAdjacency(c, x, rollAdjacencyMode(c));
    case Condition::AverageUpDown: return passesAverageUpDown(c, x);
    case Condition::ChooseFrom: return passesChooseFrom(c, x);
    case Condition::PastDraw: return passesPastDraw(c, x);
  }
  return false;
}

std::uint16_t failedConditions(const ConditionSnapshot& c, const Candidate& x) {
  std::uint16_t failed = 0;
  // Every condition is tested, on or off. An off condition's test passes, so only conditions in
  // force can set a bit.
  for (int i = 0; i < kConditionCount; ++i) {
    const auto t = static_cast<Condition>(i);
    if (!passes(t, c, x)) failed |= conditionBit(t);
  }
  return failed;
}

bool isOn(Level level, const ConditionSnapshot& c) {
  switch (level) {
    case Level::OddEven: return isOn(Condition::OddEven, c);
    case Level::IntervalSum: return isOn(Condition::IntervalSum, c);
    case Level::CarryOver: return isOn(Condition::CarryOver, c);
    // The gap level is on when either gap limit is on, and it passes only when both gap tests
    // pass.
    case Level::Gaps: return c.minGapOn || c.maxGapOn;
    case Level::Excluded: return isOn(Condition::Excluded, c);
    case Level::Adjacency: return isOn(Condition::Adjacency, c);
    case Level::AverageUpDown: return isOn(Condition::AverageUpDown, c);
    case Level::ChooseFrom: return isOn(Condition::ChooseFrom, c);
    case Level::PastDraw: return isOn(Condition::PastDraw, c);
  }
  return false;
}

bool passes(Level level, const ConditionSnapshot& c, const Candidate& x) {
  switch (level) {
    case Level::OddEven: return passesOddEven(c, x);
    case Level::IntervalSum: return passesIntervalSum(c, x);
    case Level::CarryOver: return passesCarryOver(c, x);
    case Level::Gaps: return passesMinGap(c, x) && passesMaxGap(c, x);
    case Level::Excluded: return passesExcluded(c, x);
    // Goes through the Condition dispatcher so that adjacency codes 8 and 9 are rolled here too.
    case Level::Adjacency: return passes(Condition::Adjacency, c, x);
    case Level::AverageUpDown: return passesAverageUpDown(c, x);
    case Level::ChooseFrom: return passesChooseFrom(c, x);
    case Level::PastDraw: return passesPastDraw(c, x);
  }
  return false;
}

}  // namespace kz
