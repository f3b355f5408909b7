// Predictions drawn and tested as the run does it, under random condition sets, checked
// against a plain re-statement of every condition written from the state's own texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/candidate_draw.h"
#include "core/conditions.h"
#include "core/state.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz {
namespace {

using Six = std::array<std::uint8_t, 6>;

// Zero-pads to two digits, for example 7 becomes "07", the form used in the state's number texts.
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Builds a record in the history's form, such as ",01,02,03,04,05,06,". The commas on both ends
// let only a whole record match.
std::string record(const Six& n) {
  std::string r = ",";
  for (int x : n) r += two(x) + ",";
  return r;
}

// allowed is a string of digit characters, and a count from 0 to 6 passes when its digit appears
// in it.
bool in(const char* allowed, int count) { return std::string(allowed).find(char('0' + count)) != std::string::npos; }

// The conditions re-stated from the tables, reading the state as the user left it.
struct Verdict {
  bool pass = true;
  // Verdicts marked as rolled are not compared with the engine, because the engine's roll may pick
  // either rule.
  bool rolled = false;  // adjacency codes 8 and 9: a roll decides between two rules
};

// Reads g field by field, not through the snapshots, so it checks engineConditions and
// checkConditions independently. The gaps assume n is in ascending order.
Verdict restate(const ModuleState& s, const Six& n) {
  Verdict v;
  auto fail = [&] { v.pass = false; };
  std::vector<int> gap;
  for (int i = 0; i < 5; ++i) gap.push_back(n[i + 1] - n[i]);
  // The interval sum is the largest number minus the smallest. For 1, 2, 3, 4, 5, 43 it is 42.
  const int interval = n[5] - n[0];
  const int odd = static_cast<int>(std::count_if(n.begin(), n.end(), [](int x) { return x % 2 == 1; }));

  // Indexed by odd/even code. Each entry lists the odd counts that pass, and code 0 passes any
  // count.
  static const char* kOddEven[] = {"0123456", "6",      "1",      "2",      "3",      "4",
                                   "5",       "0",      "12345",  "234",    "23",     "34",
                                   "023456",  "013456", "012456", "012356", "012346"};
  if (!in(kOddEven[s.gOddEvenMode], odd)) fail();

  switch (s.gIntervalSumMode) {
    case 0: break;
    case 1: if (interval != s.gIntervalSumFixed) fail(); break;
    case 2: if (interval < s.gIntervalSumLow || interval > s.gIntervalSumHigh) fail(); break;
    case 3: if (interval % 2 == 0) fail(); break;
    case 4: if (interval % 2 == 1) fail(); break;
    case 5: if (interval % 2 == 0 || interval < s.gIntervalSumOddLow || interval > s.gIntervalSumOddHigh) fail(); break;
    case 6: if (interval % 2 == 1 || interval < s.gIntervalSumEvenLow || interval > s.gIntervalSumEvenHigh) fail(); break;
    case 7: if (interval % 10 != s.gIntervalSumOnesDigit) fail(); break;
    case 8: if (interval / 10 != s.gIntervalSumTensDigit) fail(); break;
    // Any other code reads the list text. Trailing spaces are trimmed, so a text of only spaces
    // becomes empty and lists nothing. Each comma-separated entry is then read as a number, so
    // "05,15,38" lists 5, 15 and 38.
    default: {
      bool listed = false;
      std::string list = s.gIntervalSumListText.str();
      list.erase(list.find_last_not_of(' ') + 1);
      std::size_t start = 0;
      while (start < list.size()) {
        // When no comma follows, find gives npos and min turns it into the text's end, so the last
        // entry is still read.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (std::stoi(list.substr(start, comma - start)) == interval) listed = true;
        start = comma + 1;
      }
      if (!listed) fail();
    }
  }

  int carried = 0;
  for (int x : n)
    if (s.gPreviousDrawText.str().find(two(x)) != std::string::npos) ++carried;
  static const char* kCarry[] = {"0123456", "0", "123456", "23456", "3456", "456", "56", "1", "2", "3", "4", "5"};
  if (!in(kCarry[s.gCarryOverMode], carried)) fail();

  if (s.gMinGapOn == 1 && *std::min_element(gap.begin(), gap.end()) < s.gMinGap) fail();
  if (s.gMaxGapOn == 1 && *std::max_element(gap.begin(), gap.end()) > s.gMaxGap) fail();

  // Reads no more than 15 entries, however high the count.
  if (s.gExcludeOn == 1)
    for (int j = 1; j <= std::min<int>(s.gExcludedCount, 15); ++j)
      if (std::find(n.begin(), n.end(), std::stoi(s.gExcludedNumbers[j - 1])) != n.end()) fail();

  const int pairs = static_cast<int>(std::count(gap.begin(), gap.end(), 1));
  switch (s.gAdjacencyMode) {
    case 0: break;
    case 7: if (pairs == 0) fail(); break;
    // Neither rule of code 8 allows two or more pairs, so such a candidate fails whatever the
    // roll.
    case 8: if (pairs > 1) fail(); v.rolled = true; break;  // none or exactly one
    case 9: v.rolled = true; break;                          // none or at least one
    default: if (pairs != s.gAdjacencyMode - 1) fail();
  }

  int up = 0;
  // The flags are indexed by number − 1, so flag 0 belongs to number 1.
  for (int x : n) up += s.gNumberUpFlags[x - 1] == 1;
  static const char* kUp[] = {"0123456", "6",    "5",    "4",     "3",      "2",     "1",   "0",
                              "56",      "456",  "3456", "23456", "123456", "01",    "012", "0123",
                              "01234",   "012345", "135", "0246", "12345",  "1234",  "123", "12",
                              "2345",    "234",  "23",   "345",   "34",     "45"};
  if (!in(kUp[s.gAverageUpDownMode], up)) fail();

  if (s.gChooseFromOn == 1)
    for (int x : n)
      if (s.gNumberChecked[x - 1] != 1) fail();

  // History is searched only when every other condition passed. The record is built from the
  // sorted numbers.
  if (v.pass && s.gSkipPastDraws == 1 && s.gDrawHistoryText.find(record(n)) != std::string::npos) fail();
  return v;
}

class VectorPool : public NumberPool {
 public:
  explicit VectorPool(std::vector<int> items) : items_(std::move(items)) {}
  int size() const override { return static_cast<int>(items_.size()); }
  // at() throws std::out_of_range for an index out of range.
  int number(int i) const override { return items_.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<int> items_;
};

class ConditionsProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    savedRandom = services().random;
    services().random = std::make_shared<SeededRandom>(2024);
  }
  void TearDown() override {
    services().random = savedRandom;
    resetState();
  }

  // Shuffles 1 to 43, takes the first six and sorts them, giving six different numbers in
  // ascending order.
  Six randomSix() {
    std::vector<int> all(43);
    std::iota(all.begin(), all.end(), 1);
    std::shuffle(all.begin(), all.end(), rng);
    Six n{};
    std::copy_n(all.begin(), 6, n.begin());
    std::sort(n.begin(), n.end());
    return n;
  }
  bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; }
  int between(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); }

  // A code of `field` that `hidden` meets, picked at random among them (0 = off when none).
  void pickMet(std::uint8_t& field, int codes, const Six& hidden) {
    std::vector<int> met;
    for (int code = 1; code < codes; ++code) {
      field = static_cast<std::uint8_t>(code);
      if (restate(g, hidden).pass) met.push_back(code);
    }
    field = met.empty() ? 0 : static_cast<std::uint8_t>(met[between(0, static_cast<int>(met.size()) - 1)]);
  }

  // A random condition set that a hidden six numbers meet, so that a prediction exists.
  Six randomConditions(const std::string& history) {
    resetState();
    prcSetDefaultSettings();
    // gIntervalSumMode and the others start from prcSetDefaultSettings. Only the fields below are
    // changed.
    g.gRandomDegree = 0;  // the adjacency roll's wait stays short
    g.gSkipPastDraws = 0;  // decided last (the hidden numbers are no past draw)
    g.gDrawHistoryText = history;
    g.gWorkingDrawText = history;
    for (int i = 0; i < 43; ++i) g.gNumberUpFlags[i] = chance(0.5);
    Six hidden = randomSix();
    while (history.find(record(hidden)) != std::string::npos) hidden = randomSix();

    if (chance(0.4)) {
      g.gFixedNumbersOn = 1;
      g.gFixedNumbersMode = static_cast<std::uint8_t>(between(0, 3));
      static const int kFirst[] = {0, 1, 3, 6};
      Six order = hidden;
      std::shuffle(order.begin(), order.end(), rng);
      // Mode m writes m + 1 slots starting at kFirst[m]. Mode 2, for example, writes slots 3 to 5.
      // The values come from the hidden six in random order, so every fixed number belongs to the
      // hidden set.
      for (int k = 0; k <= g.gFixedNumbersMode; ++k) g.gFixedNumbers[kFirst[g.gFixedNumbersMode] + k] = order[k];
    }
    g.gIgnoreSum = chance(0.3);
    // The target is the hidden six's own sum, so some candidate can always reach it.
    g.gTargetSum = g.gIgnoreSum ? 0 : static_cast<std::int16_t>(std::accumulate(hidden.begin(), hidden.end(), 0));

    if (chance(0.3)) pickMet(g.gOddEvenMode, 17, hidden);
    if (chance(0.3)) {
      g.gIntervalSumFixed = static_cast<std::uint8_t>(between(5, 42));
      g.gIntervalSumLow = static_cast<std::uint8_t>(between(5, 30));
      // Each high bound is drawn above its low bound, so every range is non-empty.
      g.gIntervalSumHigh = static_cast<std::uint8_t>(between(g.gIntervalSumLow + 1, 42));
      g.gIntervalSumOddLow = static_cast<std::uint8_t>(between(5, 25));
      g.gIntervalSumOddHigh = static_cast<std::uint8_t>(between(g.gIntervalSumOddLow + 2, 41));
      g.gIntervalSumEvenLow = static_cast<std::uint8_t>(between(6, 26));
      g.gIntervalSumEvenHigh = static_cast<std::uint8_t>(between(g.gIntervalSumEvenLow + 2, 42));
      g.gIntervalSumOnesDigit = static_cast<std::uint8_t>(between(0, 9));
      g.gIntervalSumTensDigit = static_cast<std::uint8_t>(between(0, 4));
      std::string list;
      for (int k = between(1, 15); k > 0; --k) list += (list.empty() ? "" : ",") + two(between(5, 42));
      if (chance(0.5)) list += "," + two(hidden[5] - hidden[0]);
      // The list is cut to 44 characters, which may cut off the hidden interval sum. pickMet then
      // finds only the codes that are still met.
      g.gIntervalSumListText = list.substr(0, 44);
      pickMet(g.gIntervalSumMode, 10, hidden);
    }
    if (chance(0.3)) {
      const Six previous = randomSix();
      std::string text;
      for (int x : previous) text += (text.empty() ? "" : ",") + two(x);
      g.gPreviousDrawText = text;
      pickMet(g.gCarryOverMode, 12, hidden);
    }
    const int smallest = [&] {
      int m = 43;
      for (int i = 0; i < 5; ++i) m = std::min(m, hidden[i + 1] - hidden[i]);
      return m;
    }();
    const int largest = [&] {
      int m = 0;
      for (int i = 0; i < 5; ++i) m = std::max(m, hidden[i + 1] - hidden[i]);
      return m;
    }();
    // The minimum is drawn at or below the hidden six's smallest gap, and the maximum at or above
    // their largest, so the hidden six pass both.
    if (chance(0.25)) g.gMinGapOn = 1, g.gMinGap = static_cast<std::uint8_t>(between(1, std::min(8, smallest)));
    if (chance(0.25)) g.gMaxGapOn = 1, g.gMaxGap = static_cast<std::uint8_t>(between(std::max(10, largest), 38));
    if (chance(0.3)) {
      g.gExcludeOn = 1;
      int count = 0;
      for (int x = 1; x <= 43 && count < 15; ++x)
        if (std::find(hidden.begin(), hidden.end(), x) == hidden.end() && chance(0.25)) g.gExcludedNumbers[count++] = two(x);
      g.gExcludedCount = static_cast<std::uint8_t>(count);
    }
    if (chance(0.3)) {
      g.gAdjacencyPercent = static_cast<std::uint8_t>(between(1, 100));
      pickMet(g.gAdjacencyMode, 10, hidden);
    }
    if (chance(0.3)) pickMet(g.gAverageUpDownMode, 30, hidden);
    if (chance(0.25)) {
      g.gChooseFromOn = 1;
      for (int i = 0; i < 43; ++i) g.gNumberChecked[i] = chance(0.5);
      // Every hidden number is ticked, on top of the random ticks.
      for (int x : hidden) g.gNumberChecked[x - 1] = 1;
    }
    // Set only after all the pickMet calls, because restate would otherwise search the history
    // while codes are being picked.
    g.gSkipPastDraws = chance(0.5);
    return hidden;
  }

  // Seeds the test's own choices apart from the services random source, so the condition sets
  // repeat from run to run.
  std::mt19937 rng{20240601};
  std::shared_ptr<Random> savedRandom;
};

TEST_F(ConditionsProperty, AcceptedPredictionsMeetEveryConditionAndHoldTheFixedNumbers) {
  // A history of random past draws, newest first, as the history file's lines.
  std::string history;
  // 400 records, each ending in "\r\n", as lines of the history file.
  for (int i = 0; i < 400; ++i) history += record(randomSix()) + "\r\n";
  // A weighted pool: every number, each one to four times.
  std::vector<int> items;
  for (int x = 1; x <= 43; ++x)
    for (int k = between(1, 4); k > 0; --k) items.push_back(x);
  const VectorPool pool(items);

  DrawHooks hooks;  // no pump, no stirring: the draw's own logic only
  constexpr int kPredictions = 2000;
  constexpr int kCandidateLimit = 3000;
  int accepted = 0, candidates = 0, compared = 0;
  for (int trial = 0; trial < kPredictions; ++trial) {
    randomConditions(history);
    // The engine snapshot reads excluded entries and the full history. The check snapshot reads a
    // comma-joined list of the same entries and the working range, which here holds the same text.
    const ConditionSnapshot engine = engineConditions(g);
    std::string excludedList;
    for (int j = 0; j < g.gExcludedCount; ++j) excludedList += (j ? "," : "") + g.gExcludedNumbers[j];
    const ConditionSnapshot check = checkConditions(g, excludedList);
    const DrawSettings settings = DrawSettings::fromState(g, pool.size());
    const FixedNumbers fixed = fixedNumbersInForce(g);

    DrawCounters counters;
    bool done = false;
    for (int k = 0; k < kCandidateLimit && !done; ++k) {
      Six n{};
      counters.steerSteps = 0;
      ASSERT_EQ(prcDrawCandidate(settings, pool, counters, hooks, n), DrawOutcome::Drawn);
      std::sort(n.begin(), n.end());
      // Candidates with a zero or a repeat are skipped before they are counted or compared.
      if (n[0] == 0 || std::adjacent_find(n.begin(), n.end()) != n.end()) continue;  // loop 1
      ++candidates;
      const Candidate x = makeCandidate(n, engine);
      bool pass = true;
      // Levels run in kTestLevels order, and the first one that is on and fails rejects the
      // candidate.
      for (Level level : kTestLevels)
        if (isOn(level, engine) && !passes(level, engine, x)) {
          pass = false;
          break;
        }
      const Verdict v = restate(g, n);
      const bool checkPass = failedConditions(check, makeCandidate(n, check)) == 0;
      // When no roll is involved, the engine and the checks must both agree with the restatement
      // on every candidate, accepted or not.
      if (!v.rolled) {
        ASSERT_EQ(pass, v.pass) << "trial " << trial << " " << record(n);
        ASSERT_EQ(checkPass, v.pass) << "trial " << trial << " " << record(n);
        ++compared;
      }
      if (!pass) continue;

      // The first candidate that passes ends the trial.
      done = true;
      ++accepted;
      ASSERT_TRUE(v.pass) << "trial " << trial << " " << record(n);
      for (int f = 0; f < fixed.count; ++f)
        ASSERT_NE(std::find(n.begin(), n.end(), fixed.values[f]), n.end()) << "fixed number lost, trial " << trial;
      // With the sum restricted, an accepted prediction must sum exactly to the hidden six's
      // target.
      if (!settings.ignoreSum) {
        ASSERT_EQ(std::accumulate(n.begin(), n.end(), 0), settings.targetSum) << trial;
      }
    }
  }
  // Nearly every condition set yields its prediction within the limit.
  EXPECT_GT(accepted, kPredictions * 9 / 10);
  // More than half of all candidates must avoid the adjacency roll, so the comparison above covers
  // most of them.
  EXPECT_GT(compared, candidates / 2);
  // The two totals are written to the test results as properties.
  RecordProperty("accepted", accepted);
  RecordProperty("candidates", candidates);
}

}  // namespace
}  // namespace kz
