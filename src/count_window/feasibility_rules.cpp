/*
 * Builds the samples for both feasibility checks and the text of the full check's report.
 * sampleCombinations calls drawAttempt until a sample's sum matches the target, or the sum is
 * ignored. It sorts each accepted sample and tests it against a set of bitmasks. It stops on the
 * stop or skip flags, the attempt limit, the sample count or too many duplicates in a row.
 * drawAttempt takes its position ranges from drawRanges and draws from a WorkingPool.
 * unmetConditionsReport walks kReportNames in order and joins the names with no separator.
 */
#include "count_window/feasibility_rules.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "core/state.h"
#include "platform/numbers.h"

namespace kz::count_window {

// --- sampling -------------------------------------------------------------------------------------------

namespace {

constexpr int kNumbers = 43;
constexpr int kLowBandTop = 75, kMiddleBandTop = 187;

// Rows: 0 to 4 fixed numbers; columns: low, middle, high band.
struct BandRow {
  std::array<std::vector<DrawRange>, 3> bands;
};
const std::array<BandRow, 5>& bandTable() {
  // Row r holds 5 − r ranges, so the fixed numbers plus the free draws always fill exactly five
  // places. With no fixed numbers, the middle and high bands end each range at the pool's size at
  // that draw: 43, 42, 41, 40, 39.
  static const std::array<BandRow, 5> table{{
      {{{{{1, 9}, {1, 10}, {1, 11}, {1, 40}, {1, 39}},
         {{1, 43}, {1, 42}, {1, 41}, {1, 40}, {1, 39}},
         {{34, 43}, {33, 42}, {32, 41}, {1, 40}, {1, 39}}}}},
      {{{{{1, 10}, {1, 11}, {1, 40}, {1, 39}}, {{1, 42}, {1, 41}, {1, 40}, {1, 39}}, {{33, 42}, {32, 41}, {1, 40}, {1, 39}}}}},
      {{{{{1, 11}, {1, 40}, {1, 39}}, {{1, 41}, {1, 40}, {1, 39}}, {{33, 41}, {1, 40}, {1, 39}}}}},
      {{{{{1, 40}, {1, 39}}, {{1, 40}, {1, 39}}, {{1, 40}, {1, 39}}}}},
      {{{{{1, 39}}, {{1, 39}}, {{1, 39}}}}},
  }};
  return table;
}

int band(int targetSum) {
  const auto t = static_cast<std::int16_t>(targetSum);
  // Examples: a target of 75 gives band 0, 150 gives band 1 and 200 gives band 2.
  return t > kMiddleBandTop ? 2 : t > kLowBandTop ? 1 : 0;
}

// The numbers not yet taken, ascending, from position 1.
class WorkingPool {
 public:
  WorkingPool() { std::iota(numbers_.begin(), numbers_.end(), std::uint8_t{1}); }
  // A number not in the pool changes nothing. Otherwise the later numbers shift left, so the order
  // stays ascending and their positions drop by one.
  void remove(int n) {
    auto* end = numbers_.begin() + size_;
    auto* at = std::find(numbers_.begin(), end, static_cast<std::uint8_t>(n));
    if (at == end) return;
    std::copy(at + 1, end, at);
    --size_;
  }
  // After a reseed: the number at a position from `first` to `last`.
  std::uint8_t draw(Random& random, int first, int last) {
    random.reseedFromTimer();
    // Position p is first plus the truncated product of next() and the width of the range.
    // Clamping it to the current size keeps the index inside the numbers still held.
    const int p = first + static_cast<int>(random.next() * (last - first + 1));
    return numbers_[static_cast<std::size_t>(std::clamp(p, 1, size_) - 1)];
  }

 private:
  std::array<std::uint8_t, kNumbers> numbers_{};
  int size_ = kNumbers;
};

NumberSet setOf(const SampleNumbers& numbers) {
  NumberSet s = 0;
  for (std::uint8_t n : numbers) s |= numberBit(n);
  return s;
}

bool stopRequested() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }
bool anyRequest() { return stopRequested() || g.gSkipCheckPressed == 1; }

}  // namespace

std::span<const DrawRange> drawRanges(int fixedCount, int targetSum) {
  // More than four fixed numbers use row 4, and fewer than none use row 0.
  const int row = std::clamp(fixedCount, 0, 4);
  return bandTable()[static_cast<std::size_t>(row)].bands[static_cast<std::size_t>(band(targetSum))];
}

SampleNumbers drawAttempt(const FixedNumbers& fixed, int targetSum, Random& random) {
  WorkingPool pool;
  SampleNumbers six{};
  std::size_t placed = 0;
  // At most four fixed numbers are placed, which matches the clamp in drawRanges.
  for (int k = 0; k < fixed.count && k < 4; ++k) {
    six[placed++] = fixed.values[static_cast<std::size_t>(k)];
    pool.remove(fixed.values[static_cast<std::size_t>(k)]);
  }
  for (const DrawRange& r : drawRanges(fixed.count, targetSum)) {
    six[placed] = pool.draw(random, r.first, r.last);
    pool.remove(six[placed++]);
  }
  int five = 0;
  for (std::size_t k = 0; k < 5; ++k) five += six[k];
  const int rest = targetSum - five;
  const bool taken = std::find(six.begin(), six.begin() + 5, rest) != six.begin() + 5;
  // Example: a target of 120 with the first five summing to 100 gives a rest of 20. If 20 is not
  // already among the five, the sum comes out exact. A rest below 1, above 43 or already taken
  // falls back to one of the 38 numbers left.
  six[5] = rest >= 1 && rest <= kNumbers && !taken ? static_cast<std::uint8_t>(rest) : pool.draw(random, 1, 38);
  return six;
}

Sampling sampleCombinations(const SamplingRules& rules, const FixedNumbers& fixed, bool ignoreSum, int targetSum,
                            Random& random, const SamplingHooks& hooks) {
  Sampling out;
  // Each combination is held as a bitmask, so two samples with the same numbers in another order
  // count as one.
  std::unordered_set<NumberSet> kept;
  std::int32_t duplicates = 0;
  do {
    hooks.pump();
    std::int32_t attempts = 0;
    SampleNumbers six{};
    for (;;) {
      hooks.pump();
      six = drawAttempt(fixed, targetSum, random);
      ++attempts;
      const int sum = std::accumulate(six.begin(), six.end(), 0);
      if (ignoreSum || sum == targetSum) break;
      // This break leaves attempts at attemptLimit + 1, which the TooRare test below detects.
      if (attempts > rules.attemptLimit || anyRequest()) break;
    }
    // The stop flags are checked before the attempt count, so a stop wins over TooRare.
    if (stopRequested()) {
      out.end = SamplingEnd::Stopped;
      return out;
    }
    if (attempts > rules.attemptLimit) {
      out.end = SamplingEnd::TooRare;
      return out;
    }
    // The sample is sorted before its set is taken, so every kept sample is ascending.
    std::sort(six.begin(), six.end());
    hooks.pump();
    const bool duplicate = kept.contains(setOf(six));
    hooks.pump();
    if (duplicate) {
      ++duplicates;
      // In a do-while, continue jumps to the loop condition, so the duplicate limit is checked
      // after every duplicate.
      continue;
    }
    out.samples.push_back(six);
    kept.insert(setOf(six));
    // Only duplicates in a row count; each newly kept sample resets the count.
    duplicates = 0;
    const int count = static_cast<int>(out.samples.size());
    // With kQuickSampling, progress shows at 20, 40 and so on, as "20/1000".
    if (count % rules.progressEvery == 0) hooks.progress(progressText(count, rules.samples));
  } while (!anyRequest() && static_cast<int>(out.samples.size()) < rules.samples &&
           duplicates <= rules.duplicateLimit);
  // Complete also covers the duplicate limit running out, which can leave fewer samples than
  // rules.samples.
  out.end = stopRequested() ? SamplingEnd::Stopped
            : g.gSkipCheckPressed == 1 ? SamplingEnd::Skipped
                                       : SamplingEnd::Complete;
  return out;
}

std::string sampleText(const SampleNumbers& numbers) {
  std::string out;
  // A comma goes between numbers, never before the first.
  for (std::uint8_t n : numbers) out += (out.empty() ? "" : ",") + num::format00(n);
  return out;
}

std::string progressText(int done, int of) { return std::to_string(done) + "/" + std::to_string(of); }

// --- the quick check's entry --------------------------------------------------------------------------------

bool quickCheckHasWork(const ModuleState& s, std::uint8_t averageAtEntry, bool intervalRangeIsFull) {
  // The interval sum makes work only when its range leaves something out.
  const bool intervalSum = s.gIntervalSumMode != 0 && !intervalRangeIsFull;
  return s.gOddEvenMode != 0 || intervalSum || s.gMinGapOn != 0 || s.gMaxGapOn != 0 || s.gExcludeOn != 0 ||
         s.gChooseFromOn != 0 || s.gCarryOverMode != 0 || s.gAdjacencyMode != 0 || averageAtEntry != 0;
}

// --- the full check's report ----------------------------------------------------------------------------------

namespace {

// What puts a name into the report: a failed test, or the context.
enum class Because : std::uint8_t { Failed, FixedNumbers, Sum, FewDraws };
struct ReportName {
  Because because;
  Condition test;  // for Failed
  const char* name;
};
// The order of these entries is the order of the names in the report.
constexpr ReportName kReportNames[] = {
    {Because::Failed, Condition::IntervalSum, "「出目の間隔合計」"},
    {Because::Failed, Condition::OddEven, "「奇数偶数割合」"},
    {Because::Failed, Condition::MinGap, "「最小値を設定する」"},
    {Because::Failed, Condition::MaxGap, "「最大値を設定する」"},
    {Because::Failed, Condition::CarryOver, "「伝承率」"},
    {Because::Failed, Condition::Excluded, "「除外する出目」"},
    {Because::Failed, Condition::Adjacency, "「隣接率」"},
    {Because::FixedNumbers, {}, "「数値の個別設定」"},
    {Because::Failed, Condition::PastDraw, "「過去の出目との関係」"},
    {Because::Failed, Condition::AverageUpDown, "「平均上下」"},
    {Because::Failed, Condition::ChooseFrom, "「決められた数値の中から選ぶ」"},
    {Because::Sum, {}, "「総数」"},
    {Because::FewDraws, {}, nullptr},  // named by the day set
};

}  // namespace

std::string unmetConditionsReport(std::uint16_t failed, const ReportContext& context) {
  std::string report;
  for (const ReportName& r : kReportNames) {
    switch (r.because) {
      case Because::Failed:
        if ((failed & conditionBit(r.test)) != 0) report += r.name;
        break;
      case Because::FixedNumbers:
        if (context.fixedNumbersOn) report += r.name;
        break;
      case Because::Sum:
        if (context.sumRestricted) report += r.name;
        break;
      case Because::FewDraws:
        // Example: 250 rows with the day set "月データ" add "「データ数、月データ」". The set "月木データ" adds only
        // "「データ数」".
        if (context.listedDraws < kFewListedDraws)
          report += context.daySet == "月木データ" ? "「データ数」" : "「データ数、" + context.daySet + "」";
        break;
    }
  }
  return report;
}

}  // namespace kz::count_window
