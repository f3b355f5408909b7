// The feasibility checks' sampling and report, apart from the window: one sampler for both
// checks, told by SamplingRules how many samples to keep, how many attempts one sample may
// take, how many duplicates in a row end it and how often to show progress; which conditions
// make the quick check sample at all; and the names the full check's report gives.
//
// A sample is six different numbers from 1 to 43 that hold the fixed numbers in force and,
// while the sum is restricted, add up to the target. Each attempt starts from the 43 numbers
// in ascending order, takes out the fixed ones, draws the free ones from the positions the
// band table gives for the number of fixed numbers and the target's band (the low band starts
// with the smallest numbers, the high band with the largest), reseeding the generator before
// every draw, and aims the last number at the target. The kept samples are held once each in
// a set; the caller sees them ascending, in the order they were kept.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/candidate_draw.h"
#include "core/conditions.h"
#include "platform/services.h"

namespace kz {
struct ModuleState;
}

namespace kz::count_window {

using SampleNumbers = std::array<std::uint8_t, 6>;

// --- sampling ---------------------------------------------------------------------------------------

// Positions in the working pool, counted from 1, that one free number is drawn from.
struct DrawRange {
  int first;
  int last;
};
// The free draws before the last number, in drawing order, for 0 to 4 fixed numbers and the
// target's band (up to 75, 76 to 187, 188 and above).
std::span<const DrawRange> drawRanges(int fixedCount, int targetSum);

// One attempt: the fixed numbers first, then the free draws, the last number aimed at the
// target (target minus the five when that is a number from 1 to 43 not yet taken, else drawn
// from the 38 numbers left). Not sorted.
SampleNumbers drawAttempt(const FixedNumbers& fixed, int targetSum, Random& random);

struct SamplingRules {
  int samples;                  // to keep
  std::int32_t attemptLimit;    // attempts of one sample beyond this end the sampling
  std::int32_t duplicateLimit;  // duplicates in a row beyond this end it
  int progressEvery;            // kept samples between two progress texts
};
inline constexpr SamplingRules kQuickSampling{1000, 200'000, 800, 20};
constexpr SamplingRules fullSampling(int samples) { return {samples, 1'000'000, 2000, 10}; }

enum class SamplingEnd : std::uint8_t {
  Complete,  // the samples are kept, or the duplicates ran out: test them
  Stopped,   // gStopProcessing or gQuitRequested
  Skipped,   // gSkipCheckPressed
  TooRare,   // one sample took more attempts than the limit (its last attempt is discarded)
};
struct Sampling {
  SamplingEnd end = SamplingEnd::Complete;
  std::vector<SampleNumbers> samples;  // ascending numbers, in the order kept, all different
};
struct SamplingHooks {
  std::function<void()> pump;                         // before every sample and attempt, around each duplicate test
  std::function<void(const std::string&)> progress;   // "kept/samples"
};
// The flags are read after every attempt and after every sample.
Sampling sampleCombinations(const SamplingRules& rules, const FixedNumbers& fixed, bool ignoreSum, int targetSum,
                            Random& random, const SamplingHooks& hooks);

// "01,02,03,04,05,06".
std::string sampleText(const SampleNumbers& numbers);
// "20/1000".
std::string progressText(int done, int of);

// --- the quick check's entry ------------------------------------------------------------------------

// Whether any condition the quick check tests is set: the odd/even split, the interval sum
// (not when its range covers 5 to 42), either gap, the exclusion, the choose-from pool,
// carry-over, adjacency or the average code it took at entry. The refusal of past draws
// does not count, nor the fixed numbers or the sum, which the sampling meets by itself.
bool quickCheckHasWork(const ModuleState& s, std::uint8_t averageAtEntry, bool intervalRangeIsFull);

// --- the full check's report ------------------------------------------------------------------------

inline constexpr std::string_view kUnmetConditionsOpening =
    "この設定ではありえない又は非常に結果の出にくい条件になっています。確認する項目(複数の場合順不同) ： ";
inline constexpr int kFewListedDraws = 300;  // fewer rows name the data count

// What the report names besides the failed tests.
struct ReportContext {
  bool fixedNumbersOn;
  bool sumRestricted;
  int listedDraws;       // rows of the count window's table
  std::string daySet;    // Label31: "月木データ", "月データ", "木データ"
};
// The names of the failed tests (bits of Condition) and of the context, in the report's order.
std::string unmetConditionsReport(std::uint16_t failed, const ReportContext& context);

}  // namespace kz::count_window
