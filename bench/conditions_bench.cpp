// The prediction run and the feasibility checks put every candidate through the shared
// condition tests, and the run's level 1 draws and steers every candidate; both are measured
// here without the digit-driven stirring, whose waits are deliberate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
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

namespace {

using Six = std::array<std::uint8_t, 6>;

// Shuffles 1 to 43 and keeps the first six, sorted, so the six numbers are distinct and ascending;
// since the caller's generator is used, a fixed seed repeats the same draws.
Six randomSix(std::mt19937& rng) {
  std::array<std::uint8_t, 43> all{};
  std::iota(all.begin(), all.end(), std::uint8_t{1});
  std::shuffle(all.begin(), all.end(), rng);
  Six n{};
  std::copy_n(all.begin(), 6, n.begin());
  std::sort(n.begin(), n.end());
  return n;
}

std::string record(const Six& n) {
  char r[64];
  // A record starts with a comma, and a comma follows each two-digit field: {3,11,19,27,35,42}
  // gives ",03,11,19,27,35,42,", which is 19 characters and well inside the buffer.
  std::snprintf(r, sizeof r, ",%02d,%02d,%02d,%02d,%02d,%02d,", n[0], n[1], n[2], n[3], n[4], n[5]);
  return r;
}

// Every condition on, as a demanding user sets them, over a history of 2,100 draws.
kz::ConditionSnapshot demandingConditions(std::mt19937& rng) {
  kz::resetState();
  kz::ModuleState& g = kz::g;
  // The generator is the caller's, so the history and the samples drawn later continue one
  // sequence; seed 7 gives both condition benchmarks the same history and the same candidates.
  for (int i = 0; i < 2100; ++i) g.gDrawHistoryText += record(randomSix(rng)) + "\r\n";
  g.gOddEvenMode = 9;
  g.gIntervalSumMode = 9;
  g.gIntervalSumListText = "25,27,29,31,33,35,37,39";
  g.gCarryOverMode = 3;
  g.gPreviousDrawText = "03,11,19,27,35,42";
  g.gMinGapOn = 1, g.gMinGap = 1, g.gMaxGapOn = 1, g.gMaxGap = 20;
  g.gExcludeOn = 1;
  for (int j = 0; j < 5; ++j) g.gExcludedNumbers[j] = std::to_string(10 + j);
  g.gExcludedCount = 5;
  g.gAdjacencyMode = 7;
  g.gAverageUpDownMode = 25;
  // Every even index from 0 to 42 is flagged up, which is 22 of the 43 numbers.
  for (int i = 0; i < 43; i += 2) g.gNumberUpFlags[i] = 1;
  g.gChooseFromOn = 1;
  // Indices 0, 5, ..., 40 stay unchecked, which leaves 34 of the 43 numbers to choose from.
  for (int i = 0; i < 43; ++i) g.gNumberChecked[i] = i % 5 != 0;
  g.gSkipPastDraws = 1;
  return kz::engineConditions(g);
}

void BM_ConditionTestsAllTen(benchmark::State& state) {
  std::mt19937 rng(7);
  const kz::ConditionSnapshot c = demandingConditions(rng);
  std::vector<Six> samples;
  // The samples are made before timing, so random generation is not measured; 4096 is a power of
  // two, so i & 4095 cycles through them.
  for (int i = 0; i < 4096; ++i) samples.push_back(randomSix(rng));
  std::size_t i = 0, met = 0;
  for (auto _ : state) {
    const kz::Candidate x = kz::makeCandidate(samples[i++ & 4095], c);
    // A candidate counts as met only when no condition failed; the total goes to DoNotOptimize so
    // the tests are not optimised away.
    met += kz::failedConditions(c, x) == 0;
  }
  benchmark::DoNotOptimize(met);
  state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConditionTestsAllTen);

// The run's order: levels 2 to 10, each only for a candidate that passed the ones before.
void BM_ConditionTestsByLevel(benchmark::State& state) {
  std::mt19937 rng(7);
  const kz::ConditionSnapshot c = demandingConditions(rng);
  std::vector<Six> samples;
  for (int i = 0; i < 4096; ++i) samples.push_back(randomSix(rng));
  std::size_t i = 0, met = 0;
  for (auto _ : state) {
    const kz::Candidate x = kz::makeCandidate(samples[i++ & 4095], c);
    bool pass = true;
    // Levels that are off are skipped, and the first failing level ends the candidate, so later
    // levels cost time only for candidates that passed the earlier ones.
    for (kz::Level level : kz::kTestLevels)
      if (kz::isOn(level, c) && !kz::passes(level, c, x)) {
        pass = false;
        break;
      }
    met += pass;
  }
  benchmark::DoNotOptimize(met);
  state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConditionTestsByLevel);

class WeightedPool : public kz::NumberPool {
 public:
  // Number n gets 20 + (7n mod 30) entries, which is between 20 and 49: 1 gets 27, 5 gets 20 and
  // 43 gets 21, so numbers appear unequally often in the pool.
  WeightedPool() {
    for (int n = 1; n <= 43; ++n)
      for (int k = 0; k < 20 + (n * 7) % 30; ++k) items_.push_back(n);
  }
  int size() const override { return static_cast<int>(items_.size()); }
  int number(int i) const override { return items_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<int> items_;
};

// Draw and steer onto a target sum; the argument is how many numbers are fixed.
void BM_DrawAndSteer(benchmark::State& state) {
  kz::resetState();
  // The random service is swapped for a seeded one and restored after the loop, so other
  // benchmarks keep their own generator.
  auto saved = kz::services().random;
  kz::services().random = std::make_shared<kz::SeededRandom>(3);
  const WeightedPool pool;
  kz::DrawSettings s;
  s.targetSum = 132;
  s.poolSize = pool.size();
  const Six fixed = {7, 23, 31, 40};
  // The argument 0, 2 or 4 fixes that many leading values of {7, 23, 31, 40}.
  s.fixed.count = static_cast<int>(state.range(0));
  std::copy_n(fixed.begin(), s.fixed.count, s.fixed.values.begin());
  const kz::DrawHooks hooks;  // no pump, no stirring
  kz::DrawCounters counters;
  Six n{};
  std::int64_t numbersDrawn = 0;
  for (auto _ : state) {
    // The counters are cleared each iteration, so drawCount holds the count for one candidate
    // before it is added to the total.
    counters.drawCount = 0;
    counters.steerSteps = 0;
    kz::prcDrawCandidate(s, pool, counters, hooks, n);
    numbersDrawn += counters.drawCount;
  }
  kz::services().random = saved;
  state.counters["candidates/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // This is the average count of numbers drawn per candidate; the max with 1 keeps the division
  // defined if no iteration ran.
  state.counters["numbers/candidate"] =
      static_cast<double>(numbersDrawn) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_DrawAndSteer)->Arg(0)->Arg(2)->Arg(4);

void BM_PastDrawIndexOf2100Draws(benchmark::State& state) {
  std::mt19937 rng(9);
  std::string text;
  for (int i = 0; i < 2100; ++i) text += record(randomSix(rng)) + "\r\n";
  // Only building the index from the text is timed; the 2,100 records come from seed 9, apart from
  // the condition benchmarks.
  for (auto _ : state) benchmark::DoNotOptimize(kz::PastDrawIndex::fromText(text));
}
BENCHMARK(BM_PastDrawIndexOf2100Draws);

}  // namespace
