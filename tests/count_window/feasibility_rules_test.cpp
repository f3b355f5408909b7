// The feasibility checks' sampler and report without the window: the band table, one attempt
// on told random values, the limits of a sampling, its progress texts, what every sample
// holds, and the report's names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "case_printer.h"
#include "core/state.h"
#include "count_window/feasibility_rules.h"
#include "platform/test_doubles.h"
#include "program_fixture.h"
#include "scripted_random.h"

namespace kz::testing {
namespace {

using count_window::DrawRange;
using count_window::SampleNumbers;
using count_window::Sampling;
using count_window::SamplingEnd;
using count_window::SamplingRules;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

FixedNumbers fixed(std::initializer_list<int> numbers) {
  FixedNumbers f;
  for (int n : numbers) f.values[static_cast<std::size_t>(f.count++)] = static_cast<std::uint8_t>(n);
  return f;
}

int sumOf(const SampleNumbers& s) { return std::accumulate(s.begin(), s.end(), 0); }

// --- the band table -------------------------------------------------------------------------------------

struct BandCase {
  int fixedCount;
  int target;
  std::vector<std::pair<int, int>> ranges;
};

void PrintTo(const BandCase& c, std::ostream* os) { printValues(os, c.fixedCount, c.target); }

class BandRows : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandRows, EachRowDrawsFromItsPositions) {
  std::vector<std::pair<int, int>> got;
  for (const DrawRange& r : count_window::drawRanges(GetParam().fixedCount, GetParam().target))
    got.emplace_back(r.first, r.last);
  EXPECT_EQ(got, GetParam().ranges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BandRows,
    ::testing::Values(BandCase{0, 75, {{1, 9}, {1, 10}, {1, 11}, {1, 40}, {1, 39}}},
                      BandCase{0, 76, {{1, 43}, {1, 42}, {1, 41}, {1, 40}, {1, 39}}},
                      BandCase{0, 187, {{1, 43}, {1, 42}, {1, 41}, {1, 40}, {1, 39}}},
                      BandCase{0, 188, {{34, 43}, {33, 42}, {32, 41}, {1, 40}, {1, 39}}},
                      BandCase{1, 21, {{1, 10}, {1, 11}, {1, 40}, {1, 39}}},
                      BandCase{1, 130, {{1, 42}, {1, 41}, {1, 40}, {1, 39}}},
                      BandCase{1, 243, {{33, 42}, {32, 41}, {1, 40}, {1, 39}}},
                      BandCase{2, 75, {{1, 11}, {1, 40}, {1, 39}}},
                      BandCase{2, 76, {{1, 41}, {1, 40}, {1, 39}}},
                      BandCase{2, 188, {{33, 41}, {1, 40}, {1, 39}}},
                      BandCase{3, 21, {{1, 40}, {1, 39}}}, BandCase{3, 243, {{1, 40}, {1, 39}}},
                      BandCase{4, 21, {{1, 39}}}, BandCase{4, 130, {{1, 39}}}));

// --- one attempt -----------------------------------------------------------------------------------------

struct AttemptCase {
  const char* name;
  FixedNumbers fixed;
  int target;
  double value;  // every random value
  SampleNumbers expected;
};

void PrintTo(const AttemptCase& c, std::ostream* os) { *os << c.name; }

class Attempt : public ::testing::TestWithParam<AttemptCase> {};

TEST_P(Attempt, TakesThePositionsOfItsBandAndAimsTheLastNumber) {
  ScriptedRandom random;
  random.value = GetParam().value;
  EXPECT_EQ(count_window::drawAttempt(GetParam().fixed, GetParam().target, random), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Attempt,
    ::testing::Values(
        // The smallest positions: 1 to 5, then 21 - 15 = 6.
        AttemptCase{"LowBandAimed", {}, 21, 0.0, {1, 2, 3, 4, 5, 6}},
        // 5 is taken: the last number is drawn from the 38 left (position 1: 6).
        AttemptCase{"RestTakenIsDrawn", {}, 20, 0.0, {1, 2, 3, 4, 5, 6}},
        // 58 - 15 = 43 is still a number; 59 - 15 = 44 is not (drawn again).
        AttemptCase{"RestOf43", {}, 58, 0.0, {1, 2, 3, 4, 5, 43}},
        AttemptCase{"RestOf44IsDrawn", {}, 59, 0.0, {1, 2, 3, 4, 5, 6}},
        // The five already at or above the target: drawn.
        AttemptCase{"FiveAboveTheTarget", {}, 100, 0.999999, {43, 42, 41, 40, 39, 38}},
        AttemptCase{"HighBandBottoms", {}, 200, 0.0, {34, 33, 32, 1, 2, 3}},
        // The largest positions of the low band: the 9th, 10th and 11th smallest left.
        AttemptCase{"LowBandTops", {}, 75, 0.999999, {9, 11, 13, 43, 42, 41}},
        AttemptCase{"HighBandTops", {}, 188, 0.999999, {43, 42, 41, 40, 39, 38}},
        // Fixed numbers first and out of the pool; with two, the high band's first draw is
        // one of the nine largest left (position 33 of 41).
        AttemptCase{"TwoFixedHighBand", fixed({40, 2}), 188, 0.0, {40, 2, 34, 1, 3, 4}},
        AttemptCase{"FourFixed", fixed({10, 20, 30, 40}), 110, 0.0, {10, 20, 30, 40, 1, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- sampling ------------------------------------------------------------------------------------------------

class Sampler : public ProgramFixture {
 protected:
  Sampling sample(const SamplingRules& rules, const FixedNumbers& f, bool ignoreSum, int target, Random& random) {
    const count_window::SamplingHooks hooks{[this] { ++pumped; }, [this](const std::string& t) { progress.push_back(t); }};
    return count_window::sampleCombinations(rules, f, ignoreSum, target, random, hooks);
  }
  std::uint64_t pumped = 0;
  std::vector<std::string> progress;
};

// Pumps of one sample: its start, each attempt, before and after the duplicate test.
constexpr std::uint64_t pumpsOf(std::uint64_t samples, std::uint64_t attemptsEach = 1) {
  return samples * (3 + attemptsEach);
}

TEST_F(Sampler, TheOnlyCombinationOf21EndsWithTheDuplicatePastTheLimit) {
  for (const SamplingRules& rules : {count_window::kQuickSampling, count_window::fullSampling(6000)}) {
    SCOPED_TRACE(rules.duplicateLimit);
    pumped = 0;
    ScriptedRandom random;  // 0 for ever: 01 to 05 drawn, 06 aimed
    const Sampling s = sample(rules, {}, false, 21, random);
    EXPECT_EQ(s.end, SamplingEnd::Complete);
    ASSERT_EQ(s.samples.size(), 1u);
    EXPECT_EQ(count_window::sampleText(s.samples[0]), "01,02,03,04,05,06");
    // One kept, then 801 (2001) duplicates in a row.
    EXPECT_EQ(pumped, pumpsOf(1 + static_cast<std::uint64_t>(rules.duplicateLimit) + 1));
    EXPECT_THAT(progress, ::testing::IsEmpty());  // duplicates show nothing
  }
}

TEST_F(Sampler, TheRealGeneratorFindsTheOnlyCombinationOf21Once) {
  SeededRandom random(7);
  const Sampling s = sample(count_window::kQuickSampling, {}, false, 21, random);
  EXPECT_EQ(s.end, SamplingEnd::Complete);
  ASSERT_EQ(s.samples.size(), 1u);
  EXPECT_EQ(count_window::sampleText(s.samples[0]), "01,02,03,04,05,06");
}

// Values that make one attempt give `target` in the middle band, found by trying.
double valueHitting(int target) {
  for (double v = 0.0; v < 1.0; v += 0.001) {
    ScriptedRandom r;
    r.value = v;
    if (sumOf(count_window::drawAttempt({}, target, r)) == target) return v;
  }
  ADD_FAILURE() << "no constant value hits " << target;
  return 0.0;
}

TEST_F(Sampler, AnAttemptPastTheLimitIsDiscardedEvenOnAHit) {
  const double hit = valueHitting(130);
  for (const int limit : {2, 3}) {
    SCOPED_TRACE(limit);
    ScriptedRandom random;
    random.script.assign(12, 0.0);  // two misses of 6 values each (01 to 05, 06 drawn): 21
    random.value = hit;             // the third attempt hits
    const Sampling s = sample({1, limit, 800, 20}, {}, false, 130, random);
    if (limit == 2) {
      EXPECT_EQ(s.end, SamplingEnd::TooRare);
      EXPECT_TRUE(s.samples.empty());
    } else {
      EXPECT_EQ(s.end, SamplingEnd::Complete);
      ASSERT_EQ(s.samples.size(), 1u);
      EXPECT_EQ(sumOf(s.samples[0]), 130);
    }
  }
}

TEST_F(Sampler, ProgressShowsKeptSamplesOverTheCount) {
  SeededRandom random(3);
  const Sampling quick = sample(count_window::kQuickSampling, {}, true, 130, random);
  EXPECT_EQ(quick.end, SamplingEnd::Complete);
  EXPECT_EQ(quick.samples.size(), 1000u);
  ASSERT_EQ(progress.size(), 50u);
  EXPECT_EQ(progress.front(), "20/1000");
  EXPECT_EQ(progress[1], "40/1000");
  EXPECT_EQ(progress.back(), "1000/1000");
  progress.clear();
  const Sampling full = sample(count_window::fullSampling(6000), {}, true, 130, random);
  EXPECT_EQ(full.samples.size(), 6000u);
  ASSERT_EQ(progress.size(), 600u);
  EXPECT_EQ(progress.front(), "10/6000");
  EXPECT_EQ(progress.back(), "6000/6000");
}

TEST_F(Sampler, StopSkipAndQuitEndTheSamplingAfterTheAttempt) {
  struct Case {
    std::uint8_t ModuleState::*flag;
    SamplingEnd end;
  };
  for (const Case c : {Case{&ModuleState::gStopProcessing, SamplingEnd::Stopped},
                       Case{&ModuleState::gQuitRequested, SamplingEnd::Stopped},
                       Case{&ModuleState::gSkipCheckPressed, SamplingEnd::Skipped}}) {
    g.gStopProcessing = g.gQuitRequested = g.gSkipCheckPressed = 0;
    SeededRandom random(5);
    int turns = 0;
    const count_window::SamplingHooks hooks{[&] {
                                              if (++turns == 200) g.*c.flag = 1;
                                            },
                                            [](const std::string&) {}};
    const Sampling s = count_window::sampleCombinations(count_window::kQuickSampling, {}, false, 130, random, hooks);
    EXPECT_EQ(s.end, c.end);
    EXPECT_LT(s.samples.size(), 1000u);
  }
  g.gStopProcessing = g.gQuitRequested = g.gSkipCheckPressed = 0;
}

// Every sample holds the fixed numbers and, with the sum restricted, the target; its numbers
// ascend and differ; no two samples are alike.
TEST_F(Sampler, EverySampleHoldsTheFixedNumbersAndTheTarget) {
  SeededRandom pick(11);
  for (int round = 0; round < 40; ++round) {
    // Fixed numbers and a reachable target: the sum of a random combination that holds them.
    std::vector<int> all(43);
    std::iota(all.begin(), all.end(), 1);
    for (int i = 42; i > 0; --i) std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(pick.next() * (i + 1))]);
    const int fixedCount = round % 5;
    FixedNumbers f;
    for (int k = 0; k < fixedCount; ++k) f.values[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(all[static_cast<std::size_t>(k)]);
    f.count = fixedCount;
    const int target = std::accumulate(all.begin(), all.begin() + 6, 0);
    const bool ignoreSum = round % 7 == 3;
    SCOPED_TRACE(::testing::Message() << "round " << round << " target " << target);
    SeededRandom random(static_cast<std::uint64_t>(100 + round));
    const Sampling s = sample({60, 200'000, 800, 20}, f, ignoreSum, target, random);
    ASSERT_NE(s.end, SamplingEnd::Stopped);
    if (s.end == SamplingEnd::TooRare) continue;  // a rare target: nothing kept to look at
    ASSERT_FALSE(s.samples.empty());
    std::vector<NumberSet> seen;
    for (const SampleNumbers& x : s.samples) {
      EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
      EXPECT_EQ(std::adjacent_find(x.begin(), x.end()), x.end());
      EXPECT_GE(x.front(), 1);
      EXPECT_LE(x.back(), 43);
      for (int k = 0; k < f.count; ++k) EXPECT_TRUE(std::binary_search(x.begin(), x.end(), f.values[static_cast<std::size_t>(k)]));
      if (!ignoreSum) {
        EXPECT_EQ(sumOf(x), target);
      }
      NumberSet set = 0;
      for (std::uint8_t n : x) set |= numberBit(n);
      seen.push_back(set);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  }
}

// --- the quick check's entry ---------------------------------------------------------------------------------

class QuickEntry : public ProgramFixture {};

TEST_F(QuickEntry, OnlyTheConditionsTheQuickCheckTestsCount) {
  EXPECT_FALSE(count_window::quickCheckHasWork(g, 0, false));
  g.gSkipPastDraws = 1;
  g.gFixedNumbersOn = 1;
  EXPECT_FALSE(count_window::quickCheckHasWork(g, 0, false));
  EXPECT_TRUE(count_window::quickCheckHasWork(g, 3, false));  // the average code taken at entry
  g.gIntervalSumMode = 2;
  EXPECT_TRUE(count_window::quickCheckHasWork(g, 0, false));
  EXPECT_FALSE(count_window::quickCheckHasWork(g, 0, true));  // "範囲指定" 5 to 42
  struct On {
    std::uint8_t ModuleState::*variable;
  };
  for (On on : {On{&ModuleState::gOddEvenMode}, On{&ModuleState::gMinGapOn}, On{&ModuleState::gMaxGapOn},
                On{&ModuleState::gExcludeOn}, On{&ModuleState::gChooseFromOn}, On{&ModuleState::gCarryOverMode},
                On{&ModuleState::gAdjacencyMode}}) {
    g.*on.variable = 1;
    EXPECT_TRUE(count_window::quickCheckHasWork(g, 0, true));
    g.*on.variable = 0;
  }
}

// --- the report ------------------------------------------------------------------------------------------------

// Plain fields, built into a ReportContext in the test (gcc 12 misreads strings inside nested
// aggregates of a parameter list as uninitialised).
struct ReportCase {
  std::uint16_t failed;
  bool fixedNumbersOn;
  bool sumRestricted;
  int listedDraws;
  const char* daySet;
  const char* report;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  printValues(os, c.failed, c.fixedNumbersOn, c.sumRestricted, c.listedDraws, c.daySet);
}

class Report : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Report, NamesTheFailedTestsAndTheContextInOneOrder) {
  const ReportCase& c = GetParam();
  const count_window::ReportContext context{c.fixedNumbersOn, c.sumRestricted, c.listedDraws, c.daySet};
  EXPECT_EQ(count_window::unmetConditionsReport(c.failed, context), c.report);
}

constexpr std::uint16_t bits(std::initializer_list<Condition> tests) {
  std::uint16_t b = 0;
  for (Condition t : tests) b |= conditionBit(t);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Report,
    ::testing::Values(
        ReportCase{bits({Condition::Adjacency}), false, false, 300, "月木データ", "「隣接率」"},
        ReportCase{bits({Condition::Adjacency}), false, true, 300, "月木データ", "「隣接率」「総数」"},
        ReportCase{bits({Condition::Adjacency}), true, true, 300, "月木データ", "「隣接率」「数値の個別設定」「総数」"},
        ReportCase{bits({Condition::Adjacency}), false, false, 299, "月木データ", "「隣接率」「データ数」"},
        ReportCase{bits({Condition::Adjacency}), false, false, 299, "月データ", "「隣接率」「データ数、月データ」"},
        ReportCase{bits({Condition::Adjacency}), false, false, 299, "木データ", "「隣接率」「データ数、木データ」"},
        // Every test failed: the report's own order, not the tests'.
        ReportCase{0x3FF, true, true, 10, "月木データ",
                   "「出目の間隔合計」「奇数偶数割合」「最小値を設定する」「最大値を設定する」「伝承率」「除外する出目」"
                   "「隣接率」「数値の個別設定」「過去の出目との関係」「平均上下」「決められた数値の中から選ぶ」「総数」"
                   "「データ数」"}));

}  // namespace
}  // namespace kz::testing
