/*
 * Tests each condition level one function at a time: the values makeCandidate works out, every
 * code of each pass function under the engine and check readings, and how number texts and the
 * history are read. They also cover the adjacency roll, failedConditions and building snapshots
 * from g. Most tests build a ConditionSnapshot by hand. Others set fields of g and take
 * engineConditions or checkConditions. The two readings agree within each table. Past the table's
 * end, the engine reads the last code, while the checks let nothing pass for odd/even, carry-over
 * and adjacency. SetUp seeds the random service so the adjacency rolls repeat.
 */
#include "core/conditions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz {
namespace {

using Six = std::array<std::uint8_t, 6>;

// With the default snapshot, carry-over and up counts are 0, because no previous draw or up
// numbers are marked.
Candidate cand(const Six& n, const ConditionSnapshot& c = {}) { return makeCandidate(n, c); }

// Six numbers of which exactly k are odd (odd ones from 1 up, even ones from 20 up).
Six withOddCount(int k) {
  Six n{};
  // For example, k = 2 gives 1, 3, 20, 22, 24, 26. The even numbers start at 20 so they can never
  // meet the odd ones.
  for (int i = 0; i < 6; ++i) n[i] = static_cast<std::uint8_t>(i < k ? 1 + 2 * i : 20 + 2 * (i - k));
  return n;
}

// Six numbers of which exactly t are among 01 to 06 (the others from 30 up).
Six withCarryOver(int t) {
  Six n{};
  // For example, t = 2 gives 1, 2, 34, 36, 38, 40. From 30 up, no number falls among 01 to 06.
  for (int i = 0; i < 6; ++i) n[i] = static_cast<std::uint8_t>(i < t ? 1 + i : 30 + 2 * i);
  return n;
}

// Six numbers with interval sum s (5 to 42): 1 to 5 and 1 + s.
Six withIntervalSum(int s) { return {1, 2, 3, 4, 5, static_cast<std::uint8_t>(1 + s)}; }

// "0123456" style: the counts 0 to 6 that pass.
std::string passingCounts(const std::function<bool(int)>& passesWithCount) {
  // For example, a rule that passes only counts 2 and 3 gives "23".
  std::string out;
  for (int k = 0; k <= 6; ++k)
    if (passesWithCount(k)) out += static_cast<char>('0' + k);
  return out;
}

class ConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    savedRandom = services().random;
    services().random = std::make_shared<SeededRandom>(11);
  }
  void TearDown() override {
    services().random = savedRandom;
    resetState();
  }
  std::shared_ptr<Random> savedRandom;
};

// --- candidates --------------------------------------------------------------------------------

TEST_F(ConditionsTest, CandidateSortsAndWorksOutWhatTheTestsRead) {
  ConditionSnapshot c;
  c.previousDraw = numberBit(2) | numberBit(43) | numberBit(20);
  c.upNumbers = numberBit(1) | numberBit(4) | numberBit(5);
  // Trace: sorted to 1..5, 43. The gaps are 1, 1, 1, 1, 38, the interval is 42 and the sum 58. 1,
  // 3, 5 and 43 are odd, four gaps are 1, 2 and 43 carry over (20 is not drawn), and 1, 4 and 5
  // are up, which gives U3D3.
  const Candidate x = makeCandidate({43, 3, 1, 5, 4, 2}, c);
  EXPECT_EQ(x.numbers, (Six{1, 2, 3, 4, 5, 43}));
  EXPECT_EQ(x.gaps, (std::array<std::uint8_t, 5>{1, 1, 1, 1, 38}));
  EXPECT_EQ(x.smallestGap, 1);
  EXPECT_EQ(x.largestGap, 38);
  EXPECT_EQ(x.intervalSum, 42);
  EXPECT_EQ(x.sum, 58);
  EXPECT_EQ(x.oddCount, 4);
  EXPECT_EQ(x.adjacentPairs, 4);
  EXPECT_EQ(x.carryOver, 2);
  EXPECT_EQ(x.upCount, 3);
  EXPECT_EQ(upDownText(x), "U3D3");
}

TEST_F(ConditionsTest, CandidateRefusesRepeatsAndNumbersOutside1To43) {
  for (const Six& bad : {Six{1, 1, 2, 3, 4, 5}, Six{0, 1, 2, 3, 4, 5}, Six{1, 2, 3, 4, 5, 44}})
    EXPECT_THROW(cand(bad), std::invalid_argument);
}

// --- level 2, odd/even -------------------------------------------------------------------------

TEST_F(ConditionsTest, OddEvenEveryCode) {
  struct Row {
    int mode;
    const char* engine;  // odd counts that pass
    const char* check;
  };
  // Engine and check agree on codes 0 to 16.
  const Row rows[] = {
      {0, "0123456", "0123456"}, {1, "6", "6"},         {2, "1", "1"},         {3, "2", "2"},
      {4, "3", "3"},             {5, "4", "4"},         {6, "5", "5"},         {7, "0", "0"},
      {8, "12345", "12345"},     {9, "234", "234"},     {10, "23", "23"},      {11, "34", "34"},
      {12, "023456", "023456"},  {13, "013456", "013456"}, {14, "012456", "012456"},
      {15, "012356", "012356"},  {16, "012346", "012346"},
      // Beyond the table: the engine reads it as 16, the checks let nothing pass.
      {17, "012346", ""},        {255, "012346", ""},
  };
  for (const Row& r : rows) {
    ConditionSnapshot c;
    c.oddEvenMode = static_cast<std::uint8_t>(r.mode);
    EXPECT_EQ(passingCounts([&](int k) { return passesOddEven(c, cand(withOddCount(k))); }), r.engine)
        << "mode " << r.mode;
    c.reading = CodeReading::Check;
    EXPECT_EQ(passingCounts([&](int k) { return passesOddEven(c, cand(withOddCount(k))); }), r.check)
        << "mode " << r.mode;
  }
}

// --- level 3, interval sum -----------------------------------------------------------------------

TEST_F(ConditionsTest, IntervalSumEveryCode) {
  struct Row {
    int mode;
    std::function<void(ConditionSnapshot&)> set;
    std::vector<int> pass, reject;
  };
  const auto none = [](ConditionSnapshot&) {};
  const auto list = [](const char* text) {
    return [text](ConditionSnapshot& c) { c.intervalSumList = intervalSumsInList(text); };
  };
  // Identical for both readings. A range with low above high passes nothing, and codes 10 and 255
  // read the list like code 9.
  const Row rows[] = {
      {0, none, {5, 23, 42}, {}},
      {1, [](auto& c) { c.intervalSumFixed = 38; }, {38}, {37, 39}},
      {2, [](auto& c) { c.intervalSumLow = 10, c.intervalSumHigh = 20; }, {10, 15, 20}, {9, 21}},
      {2, [](auto& c) { c.intervalSumLow = 30, c.intervalSumHigh = 20; }, {}, {20, 25, 30}},
      {3, none, {5, 23, 41}, {6, 42}},
      {4, none, {6, 42}, {5, 41}},
      {5, [](auto& c) { c.intervalSumOddLow = 23, c.intervalSumOddHigh = 31; }, {23, 25, 31}, {21, 24, 30, 33}},
      {6, [](auto& c) { c.intervalSumEvenLow = 26, c.intervalSumEvenHigh = 30; }, {26, 28, 30}, {24, 27, 32}},
      {7, [](auto& c) { c.intervalSumOnesDigit = 0; }, {10, 20, 30, 40}, {5, 9, 11, 41}},
      {7, [](auto& c) { c.intervalSumOnesDigit = 5; }, {5, 15, 25, 35}, {6, 14, 36}},
      // The tens digit of the whole sum: 5 to 9 have the tens digit 0.
      {8, [](auto& c) { c.intervalSumTensDigit = 0; }, {5, 7, 9}, {10, 15, 30}},
      {8, [](auto& c) { c.intervalSumTensDigit = 3; }, {30, 34, 39}, {6, 29, 40}},
      {8, [](auto& c) { c.intervalSumTensDigit = 4; }, {40, 42}, {9, 39}},
      // Only an entry equal to the sum lists it.
      {9, list("15"), {15}, {5, 16}},
      {9, list("05"), {5}, {15, 25}},
      {9, list("05,15,38      "), {5, 15, 38}, {8, 25, 35}},
      {9, list(""), {}, {5, 15, 42}},
      {10, list("07,42"), {7, 42}, {17, 24}},
      {255, list("07,42"), {7, 42}, {17, 24}},
  };
  for (const CodeReading reading : {CodeReading::Engine, CodeReading::Check}) {
    for (const Row& r : rows) {
      ConditionSnapshot c;
      c.reading = reading;
      c.intervalSumMode = static_cast<std::uint8_t>(r.mode);
      r.set(c);
      for (int s : r.pass) EXPECT_TRUE(passesIntervalSum(c, cand(withIntervalSum(s)))) << "mode " << r.mode << " s " << s;
      for (int s : r.reject) EXPECT_FALSE(passesIntervalSum(c, cand(withIntervalSum(s)))) << "mode " << r.mode << " s " << s;
    }
  }
}

TEST_F(ConditionsTest, IntervalSumListReadsWholeEntries) {
  // Bit n stands for sum n. Spaces around entries are allowed, and neither a leading zero nor a
  // missing one changes the value.
  EXPECT_EQ(intervalSumsInList("05,15,38"), (1ull << 5) | (1ull << 15) | (1ull << 38));
  EXPECT_EQ(intervalSumsInList("5, 15 ,38   "), (1ull << 5) | (1ull << 15) | (1ull << 38));
  EXPECT_EQ(intervalSumsInList(std::string(44, '\0')), 0u);  // a fixed text never written
  // A non-number, an empty entry and 105 each add nothing.
  EXPECT_EQ(intervalSumsInList("1x,,105,"), 0u);             // nothing that is a whole entry
}

// --- level 4, carry-over ---------------------------------------------------------------------------

TEST_F(ConditionsTest, CarryOverEveryCode) {
  struct Row {
    int mode;
    const char* engine;  // carry counts that pass
    const char* check;
  };
  // Codes 12 and 200 are read by the engine as code 11 (exactly five). The checks pass no count
  // for them.
  const Row rows[] = {
      {0, "0123456", "0123456"}, {1, "0", "0"},   {2, "123456", "123456"}, {3, "23456", "23456"},
      {4, "3456", "3456"},       {5, "456", "456"}, {6, "56", "56"},       {7, "1", "1"},
      {8, "2", "2"},             {9, "3", "3"},   {10, "4", "4"},          {11, "5", "5"},
      {12, "5", ""},             {200, "5", ""},
  };
  for (const Row& r : rows) {
    ConditionSnapshot c;
    // numbersInText marks 1 to 6 as the previous draw, so withCarryOver(t) carries exactly t
    // numbers.
    c.previousDraw = numbersInText("01,02,03,04,05,06");
    c.carryOverMode = static_cast<std::uint8_t>(r.mode);
    EXPECT_EQ(passingCounts([&](int t) { return passesCarryOver(c, cand(withCarryOver(t), c)); }), r.engine)
        << "mode " << r.mode;
    c.reading = CodeReading::Check;
    EXPECT_EQ(passingCounts([&](int t) { return passesCarryOver(c, cand(withCarryOver(t), c)); }), r.check)
        << "mode " << r.mode;
  }
}

TEST_F(ConditionsTest, CarryOverWithABlankPreviousDrawCountsNothing) {
  g.gPreviousDrawText = "";
  g.gCarryOverMode = 1;
  ConditionSnapshot c = engineConditions(g);
  EXPECT_TRUE(passesCarryOver(c, cand({1, 2, 3, 4, 5, 6}, c)));
  // A blank previous draw carries nothing. Codes 2 to 6 need at least one carried number and codes
  // 7 to 11 need one to five, so every one of them fails.
  for (int mode = 2; mode <= 11; ++mode) {
    c.carryOverMode = static_cast<std::uint8_t>(mode);
    EXPECT_FALSE(passesCarryOver(c, cand({1, 2, 3, 4, 5, 6}, c))) << mode;
  }
}

TEST_F(ConditionsTest, CarryOverCountsWholeEntriesOfThePreviousDraw) {
  g.gPreviousDrawText = "01,02,03,04,05,06";
  g.gCarryOverMode = 8;  // exactly two
  const ConditionSnapshot c = engineConditions(g);
  const Candidate x = cand({1, 2, 10, 20, 30, 40}, c);
  EXPECT_EQ(x.carryOver, 2);  // "10" and "20" do not stand in "01,02,..." although 1, 0 and 2 do
  EXPECT_TRUE(passesCarryOver(c, x));
}

// --- level 5, gaps ---------------------------------------------------------------------------------

TEST_F(ConditionsTest, SmallestAndLargestGap) {
  // The gaps are exact at each bound. A minimum equal to the smallest gap passes, and a maximum
  // one below the largest fails.
  const Six wide = {1, 2, 3, 4, 5, 43};  // gaps 1 1 1 1 38
  const Six even = {3, 9, 15, 21, 27, 33};  // gaps all 6
  struct Row {
    bool minOn;
    int minGap;
    bool maxOn;
    int maxGap;
    Six numbers;
    bool minPass, maxPass;
  };
  const Row rows[] = {
      {false, 8, false, 10, wide, true, true},  {true, 1, true, 38, wide, true, true},
      {true, 2, false, 10, wide, false, true},  {false, 1, true, 37, wide, true, false},
      {true, 6, true, 6, even, true, true},     {true, 7, true, 5, even, false, false},
  };
  for (const Row& r : rows) {
    ConditionSnapshot c;
    c.minGapOn = r.minOn, c.minGap = static_cast<std::uint8_t>(r.minGap);
    c.maxGapOn = r.maxOn, c.maxGap = static_cast<std::uint8_t>(r.maxGap);
    const Candidate x = cand(r.numbers);
    EXPECT_EQ(passesMinGap(c, x), r.minPass);
    EXPECT_EQ(passesMaxGap(c, x), r.maxPass);
    EXPECT_EQ(passes(Level::Gaps, c, x), r.minPass && r.maxPass);
    // Level 5 counts as on when either gap bound is on, and it passes only when both pass.
    EXPECT_EQ(isOn(Level::Gaps, c), r.minOn || r.maxOn);
  }
}

// --- level 6, excluded numbers -----------------------------------------------------------------------

TEST_F(ConditionsTest, ExcludedEntriesAreReadUpToTheCountAllFifteenIncluded) {
  g.gExcludeOn = 1;
  // format00(j + 20) writes "21" to "35", so the 15th entry is 35.
  for (int j = 1; j <= 15; ++j) g.gExcludedNumbers[j - 1] = num::format00(j + 20);
  g.gExcludedCount = 15;
  // Only the 15th entry (35) is in the candidate.
  EXPECT_FALSE(passesExcluded(engineConditions(g), cand({1, 2, 3, 4, 5, 35})));
  EXPECT_TRUE(passesExcluded(engineConditions(g), cand({1, 2, 3, 4, 5, 36})));
  // A count above 15 reads the 15 entries.
  g.gExcludedCount = 200;
  EXPECT_FALSE(passesExcluded(engineConditions(g), cand({1, 2, 3, 4, 5, 35})));
  // Entries past the count are never read, blanks included.
  g.gExcludedCount = 14;
  g.gExcludedNumbers[14] = "  ";
  EXPECT_TRUE(passesExcluded(engineConditions(g), cand({1, 2, 3, 4, 5, 35})));
}

// A match in the first, a middle or the last place rejects alike. Switching the list off, or a
// count of 0, lets the same numbers through.
TEST_F(ConditionsTest, ExcludedNumberRejectsInAnyPositionAndOnlyWhileOn) {
  g.gExcludedNumbers[0] = "07";
  g.gExcludedCount = 1;
  g.gExcludeOn = 1;
  const ConditionSnapshot c = engineConditions(g);
  for (const Six& n : {Six{7, 8, 9, 10, 11, 12}, Six{1, 2, 7, 10, 11, 12}, Six{1, 2, 3, 4, 5, 7}})
    EXPECT_FALSE(passesExcluded(c, cand(n)));
  EXPECT_TRUE(passesExcluded(c, cand({1, 2, 3, 4, 5, 17})));

  g.gExcludeOn = 0;  // switched off in the main window: the same list no longer applies
  EXPECT_TRUE(passesExcluded(engineConditions(g), cand({7, 8, 9, 10, 11, 12})));
  g.gExcludeOn = 1;
  g.gExcludedCount = 0;
  EXPECT_TRUE(passesExcluded(engineConditions(g), cand({7, 8, 9, 10, 11, 12})));
}

TEST_F(ConditionsTest, ExcludedEntryThatIsNoNumberFailsTheSnapshot) {
  g.gExcludeOn = 1;
  g.gExcludedNumbers[0] = "0x";
  g.gExcludedCount = 1;
  // A non-number entry stops the snapshot while the list is on. While it is off the entries are
  // never parsed.
  EXPECT_THROW(engineConditions(g), std::invalid_argument);
  g.gExcludeOn = 0;  // not read while off
  EXPECT_NO_THROW(engineConditions(g));
}

TEST_F(ConditionsTest, ChecksTakeTheExcludedNumbersFromTheListText) {
  g.gExcludeOn = 1;
  g.gExcludedCount = 0;  // the checks do not read the entries
  // The checks ignore gExcludedCount and the entries, and read only the list text passed in.
  const ConditionSnapshot c = checkConditions(g, "01,15,43");
  EXPECT_EQ(c.excluded, numberBit(1) | numberBit(15) | numberBit(43));
  EXPECT_FALSE(passesExcluded(c, cand({15, 20, 21, 22, 23, 24})));
  EXPECT_TRUE(passesExcluded(c, cand({5, 11, 20, 21, 22, 23})));  // "11" and "5" are no entries
}

// --- level 7, adjacency ----------------------------------------------------------------------------

TEST_F(ConditionsTest, AdjacencyEveryPlainCode) {
  struct Row {
    int mode;
    Six numbers;
    bool pass;
  };
  // Plain codes 1 to 6 need exactly code − 1 pairs of adjacent numbers, and code 7 needs at least
  // one pair.
  const Row rows[] = {
      {0, {1, 2, 3, 4, 5, 6}, true},
      {1, {3, 5, 7, 9, 11, 13}, true},       {1, {3, 4, 7, 9, 11, 13}, false},
      {2, {3, 4, 7, 9, 11, 13}, true},       {2, {5, 6, 7, 20, 30, 40}, false},
      {3, {5, 6, 7, 20, 30, 40}, true},      {3, {1, 2, 10, 11, 20, 30}, true},
      {3, {3, 4, 7, 9, 11, 13}, false},      {4, {5, 6, 7, 20, 30, 40}, false},
      {4, {5, 6, 7, 8, 30, 40}, true},       {5, {5, 6, 7, 8, 9, 40}, true},
      {5, {5, 6, 7, 8, 30, 31}, true},       {5, {8, 9, 10, 11, 12, 13}, false},
      {6, {8, 9, 10, 11, 12, 13}, true},     {6, {8, 9, 10, 11, 12, 14}, false},
      {7, {8, 9, 10, 11, 12, 13}, true},     {7, {1, 2, 10, 20, 30, 40}, true},
      {7, {3, 5, 7, 9, 11, 13}, false},
  };
  for (const CodeReading reading : {CodeReading::Engine, CodeReading::Check}) {
    for (const Row& r : rows) {
      ConditionSnapshot c;
      c.reading = reading;
      c.adjacencyMode = static_cast<std::uint8_t>(r.mode);
      // The third argument is the plain code to test, here the stored code itself, since none of
      // these codes is rolled.
      EXPECT_EQ(passesAdjacency(c, cand(r.numbers), static_cast<std::uint8_t>(r.mode)), r.pass) << "mode " << r.mode;
    }
  }
}

TEST_F(ConditionsTest, AdjacencyCodeBeyondTheTable) {
  ConditionSnapshot c;
  c.adjacencyMode = 10;
  // A code outside 8 and 9 comes back from the roll unchanged.
  EXPECT_EQ(rollAdjacencyMode(c), 10);
  EXPECT_TRUE(passesAdjacency(c, cand({1, 2, 10, 20, 30, 40}), 10));   // engine: as 7
  EXPECT_FALSE(passesAdjacency(c, cand({1, 3, 10, 20, 30, 40}), 10));
  c.reading = CodeReading::Check;
  EXPECT_FALSE(passesAdjacency(c, cand({1, 2, 10, 20, 30, 40}), 10));  // checks: never met
}

TEST_F(ConditionsTest, AdjacencyRollResolvesCodes8And9) {
  struct Row {
    int mode, percent, roll, plain;
  };
  // Trace: for code 8, a roll at or below the percent gives 2 (exactly one pair) and a higher roll
  // gives 1 (no pair). For code 9 the low roll gives 7 (at least one pair). So percent 50 with
  // roll 51 gives 1 for both. Other codes pass through unchanged.
  const Row rows[] = {
      {8, 100, 100, 2}, {8, 100, 1, 2}, {9, 100, 100, 7}, {9, 100, 37, 7},
      {8, 1, 1, 2},     {8, 1, 2, 1},   {9, 1, 1, 7},     {9, 1, 100, 1},
      {8, 50, 50, 2},   {8, 50, 51, 1}, {9, 50, 51, 1},   {3, 50, 99, 3}, {0, 50, 1, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(plainAdjacencyMode(static_cast<std::uint8_t>(r.mode), static_cast<std::uint8_t>(r.percent), r.roll),
              r.plain)
        << r.mode << " " << r.percent << " " << r.roll;
}

TEST_F(ConditionsTest, AdjacencyRollDrawsAnewForEveryCandidateAndWritesNoState) {
  g.gAdjacencyMode = 8;
  g.gAdjacencyPercent = 50;
  const ConditionSnapshot c = engineConditions(g);
  int exactlyOne = 0, none = 0;
  for (int i = 0; i < 400; ++i) {
    // Each call rolls anew, and with 50 per cent both branches turn up far more than 120 times in
    // 400 rolls.
    const std::uint8_t plain = rollAdjacencyMode(c);
    ASSERT_TRUE(plain == 1 || plain == 2);
    (plain == 2 ? exactlyOne : none)++;
  }
  EXPECT_GT(exactlyOne, 120);
  EXPECT_GT(none, 120);
  // Rolling changes only the returned code, never the stored mode.
  EXPECT_EQ(g.gAdjacencyMode, 8);
  // With 100 per cent every roll is the adjacent branch.
  ConditionSnapshot all = c;
  all.adjacencyPercent = 100;
  all.adjacencyMode = 9;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(rollAdjacencyMode(all), 7);
}

// --- level 8, above/below average --------------------------------------------------------------------

TEST_F(ConditionsTest, AverageUpDownEveryCode) {
  // Indexed by up/down code. Each entry lists the up counts that pass. Codes 30 and 31 are read as
  // code 29 in both readings.
  const char* expected[] = {
      "0123456", "6",    "5",    "4",    "3",   "2",    "1",     "0",   "56",   "456",  // 0-9
      "3456",    "23456", "123456", "01", "012", "0123", "01234", "012345", "135", "0246",  // 10-19
      "12345",   "1234", "123",  "12",   "2345", "234",  "23",    "345", "34",   "45",  // 20-29
  };
  for (const CodeReading reading : {CodeReading::Engine, CodeReading::Check}) {
    for (int mode = 0; mode <= 31; ++mode) {
      ConditionSnapshot c;
      c.reading = reading;
      c.averageUpDownMode = static_cast<std::uint8_t>(mode);
      // Marks 1 to 6 as up, so withUp(u) has exactly u up numbers.
      c.upNumbers = numberBit(1) | numberBit(2) | numberBit(3) | numberBit(4) | numberBit(5) | numberBit(6);
      // u of the six from 1 to 6 up; the others from 30 up.
      const auto withUp = [&](int u) {
        Six n{};
        for (int i = 0; i < 6; ++i) n[i] = static_cast<std::uint8_t>(i < u ? 1 + i : 30 + 2 * i);
        return cand(n, c);
      };
      EXPECT_EQ(passingCounts([&](int u) { return passesAverageUpDown(c, withUp(u)); }), expected[std::min(mode, 29)])
          << "mode " << mode;
    }
  }
}

TEST_F(ConditionsTest, AverageTextIsSetWhateverTheCode) {
  g.gNumberUpFlags[9] = 1;   // 10
  g.gNumberUpFlags[19] = 1;  // 20
  const ConditionSnapshot c = engineConditions(g);
  // 10 and 20 are the only up numbers drawn, which gives two up and four down.
  const Candidate x = cand({10, 11, 20, 21, 30, 31}, c);
  EXPECT_FALSE(isOn(Condition::AverageUpDown, c));
  EXPECT_TRUE(passesAverageUpDown(c, x));
  EXPECT_EQ(upDownText(x), "U2D4");
}

// --- level 9, choose-from ------------------------------------------------------------------------------

TEST_F(ConditionsTest, ChooseFromNeedsEveryNumberTicked) {
  for (int n : {1, 5, 7, 12, 20, 33, 40, 43}) g.gNumberChecked[n - 1] = 1;
  g.gChooseFromOn = 1;
  const ConditionSnapshot c = engineConditions(g);
  // One unticked number, in any place, fails the candidate. While the choice is off, every number
  // passes.
  EXPECT_TRUE(passesChooseFrom(c, cand({1, 5, 7, 12, 40, 43})));
  EXPECT_FALSE(passesChooseFrom(c, cand({1, 5, 7, 12, 40, 42})));
  EXPECT_FALSE(passesChooseFrom(c, cand({2, 5, 7, 12, 40, 43})));
  g.gChooseFromOn = 0;
  EXPECT_TRUE(passesChooseFrom(engineConditions(g), cand({2, 3, 4, 8, 9, 10})));
}

// --- level 10, repeat of a past draw ---------------------------------------------------------------------

TEST_F(ConditionsTest, RepeatOfAPastDrawIsFoundAnywhereInTheHistory) {
  g.gSkipPastDraws = 1;
  // Records are indexed only when they are written in ascending order. The candidate is sorted
  // first, so numbers given in reverse still find their record.
  g.gDrawHistoryText =
      ",05,10,15,20,25,30,\r\n"
      ",01,02,03,04,05,06,\r\n"
      ",43,02,10,11,12,13,\r\n"  // not ascending: never matches
      ",02,08,10,13,27,30,\r\n";  // the oldest draw
  const ConditionSnapshot c = engineConditions(g);
  EXPECT_FALSE(passesPastDraw(c, cand({5, 10, 15, 20, 25, 30})));
  EXPECT_FALSE(passesPastDraw(c, cand({30, 27, 13, 10, 8, 2})));
  EXPECT_TRUE(passesPastDraw(c, cand({2, 10, 11, 12, 13, 43})));
  EXPECT_TRUE(passesPastDraw(c, cand({1, 2, 3, 4, 5, 7})));
  // The index holds three records, because the one that is not ascending is dropped.
  EXPECT_EQ(c.pastDraws.size(), 3u);

  g.gSkipPastDraws = 0;
  // While skipping is off, or with an empty history, every candidate passes.
  EXPECT_TRUE(passesPastDraw(engineConditions(g), cand({5, 10, 15, 20, 25, 30})));
  g.gSkipPastDraws = 1;
  g.gDrawHistoryText.clear();
  EXPECT_TRUE(passesPastDraw(engineConditions(g), cand({5, 10, 15, 20, 25, 30})));
}

TEST_F(ConditionsTest, RecordsAcrossLineBreaksOrWithoutTheirCommasDoNotMatch) {
  // Pieces of two lines never make a record, and a line missing its last comma is no record.
  const PastDrawIndex index = PastDrawIndex::fromText(",01,02,03,\r\n04,05,06,\r\n,07,08,09,10,11,12\r\n");
  EXPECT_EQ(index.size(), 0u);
  // The same record twice is one draw.
  EXPECT_EQ(PastDrawIndex::fromText(",01,02,03,04,05,06,\r\n,01,02,03,04,05,06,\r\n").size(), 1u);
}

TEST_F(ConditionsTest, EngineSearchesTheWholeHistoryChecksOnlyTheRange) {
  g.gSkipPastDraws = 1;
  g.gDrawHistoryText = ",05,10,15,20,25,30,\r\n,01,02,03,04,05,06,\r\n";
  g.gWorkingDrawText = ",05,10,15,20,25,30,\r\n";  // the range leaves the oldest draw out
  // The engine searches gDrawHistoryText and the checks search gWorkingDrawText, so only the
  // engine finds this oldest draw.
  const Candidate oldest = cand({1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(passesPastDraw(engineConditions(g), oldest));
  EXPECT_TRUE(passesPastDraw(checkConditions(g, ""), oldest));
}

// --- all tests together ------------------------------------------------------------------------------------

TEST_F(ConditionsTest, FailedConditionsNamesEveryFailureWithoutShortCuts) {
  ConditionSnapshot c;
  EXPECT_EQ(failedConditions(c, cand({1, 2, 3, 4, 5, 6})), 0);  // everything off

  c.reading = CodeReading::Check;
  c.intervalSumMode = 1, c.intervalSumFixed = 10;  // fails (s = 5)
  c.oddEvenMode = 4;                               // passes (three odd)
  c.minGapOn = true, c.minGap = 2;                 // fails
  c.maxGapOn = true, c.maxGap = 10;                // passes
  c.excludeOn = true, c.excluded = numberBit(6);   // fails
  c.adjacencyMode = 6;                             // passes
  c.skipPastDraws = true;
  c.pastDraws = PastDrawIndex::fromText(",01,02,03,04,05,06,");  // fails
  // failedConditions goes on past the first failure and returns one bit for each condition that
  // fails.
  const std::uint16_t failed = failedConditions(c, cand({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(failed, conditionBit(Condition::IntervalSum) | conditionBit(Condition::MinGap) | conditionBit(Condition::Excluded) |
                        conditionBit(Condition::PastDraw));
}

TEST_F(ConditionsTest, LevelsFollowTheRunOrderAndMapOntoTheTests) {
  ConditionSnapshot c;
  c.oddEvenMode = 1;  // all odd
  c.carryOverMode = 1;
  c.previousDraw = numberBit(3);
  // 3 was in the previous draw, so code 1 (nothing carried) fails. Every level that is off passes.
  const Candidate x = cand({1, 3, 5, 7, 9, 11}, c);
  // The test levels run from 2 to 10, in run order.
  EXPECT_EQ(static_cast<int>(kTestLevels.front()), 2);
  EXPECT_EQ(static_cast<int>(kTestLevels.back()), 10);
  EXPECT_TRUE(isOn(Level::OddEven, c));
  EXPECT_TRUE(passes(Level::OddEven, c, x));
  EXPECT_TRUE(isOn(Level::CarryOver, c));
  EXPECT_FALSE(passes(Level::CarryOver, c, x));
  for (Level level : {Level::IntervalSum, Level::Gaps, Level::Excluded, Level::Adjacency, Level::AverageUpDown,
                      Level::ChooseFrom, Level::PastDraw}) {
    EXPECT_FALSE(isOn(level, c));
    EXPECT_TRUE(passes(level, c, x));
  }
}

TEST_F(ConditionsTest, SnapshotTakesEveryConditionFromTheState) {
  g.gOddEvenMode = 9;
  g.gIntervalSumMode = 9;
  g.gIntervalSumListText = "05,38";
  g.gCarryOverMode = 2;
  g.gPreviousDrawText = "03,11,19,27,35,42";
  g.gMinGapOn = 1, g.gMinGap = 2, g.gMaxGapOn = 1, g.gMaxGap = 20;
  g.gAdjacencyMode = 8, g.gAdjacencyPercent = 30;
  g.gAverageUpDownMode = 12;
  g.gNumberUpFlags[42] = 1;
  g.gChooseFromOn = 1;
  g.gNumberChecked[0] = 1;
  const ConditionSnapshot c = engineConditions(g);
  EXPECT_EQ(c.reading, CodeReading::Engine);
  EXPECT_EQ(c.oddEvenMode, 9);
  // The list text becomes bits 5 and 38, and the previous draw text becomes a number bit for each
  // of its entries.
  EXPECT_EQ(c.intervalSumList, (1ull << 5) | (1ull << 38));
  EXPECT_EQ(c.previousDraw, numberBit(3) | numberBit(11) | numberBit(19) | numberBit(27) | numberBit(35) | numberBit(42));
  EXPECT_TRUE(c.minGapOn && c.maxGapOn);
  EXPECT_EQ(c.minGap, 2);
  EXPECT_EQ(c.maxGap, 20);
  EXPECT_EQ(c.adjacencyMode, 8);
  EXPECT_EQ(c.adjacencyPercent, 30);
  // Index 42 of gNumberUpFlags is number 43, and index 0 of gNumberChecked is number 1.
  EXPECT_EQ(c.upNumbers, numberBit(43));
  EXPECT_EQ(c.chooseFrom, numberBit(1));
  EXPECT_EQ(checkConditions(g, "").reading, CodeReading::Check);
}

}  // namespace
}  // namespace kz
