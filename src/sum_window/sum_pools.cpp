/*
 * Builds the three sum pools from the working sums text, moves them in and out of the main
 * window's hidden lists, and runs the shuffle command over them. readRangeSums splits the text
 * into range sums by parity, and admitUnseenSums appends absent sums drawn by their zone's odds.
 * buildSumPools chains the two. prcBuildSumPools feeds it from module state and writes the result,
 * or clears the lists and sets gStopProcessing on failure. The shuffle side picks a plan, runs its
 * passes and restores the sum window, with gCommandBusy refusing a second run.
 */
#include "sum_window/sum_pools.h"

#include <array>

#include "core/list_shuffles.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/sound_cue.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/list_box.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::sum_window {

namespace {

constexpr int kLowestSum = 21;
constexpr int kHighestSum = 243;
constexpr std::size_t kMostLines = 32767;  // the read loop counts lines in 16 bits
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSumWindow = "frmSosu";
constexpr forms::Color kRed = 0xFF;

// An empty sum has no odd last digit, so it goes to the even pool.
bool endsInOddDigit(std::string_view sum) {
  if (sum.empty()) return false;
  const char last = sum.back();
  return last == '1' || last == '3' || last == '5' || last == '7' || last == '9';
}

// Which of 0..243 the first `count` items of a pool equal in value.
std::array<bool, kHighestSum + 1> valuesPresent(const std::vector<std::string>& pool, std::size_t count) {
  // A value outside 0 to 243, or one with a fraction, marks nothing.
  std::array<bool, kHighestSum + 1> present{};
  for (std::size_t i = 0; i < count; ++i) {
    const double v = num::val(pool[i]);
    if (v >= 0 && v <= kHighestSum && v == static_cast<int>(v)) present[static_cast<std::size_t>(v)] = true;
  }
  return present;
}

forms::ListBox& poolList(std::string_view id) { return core::windowList(kShuffleFormName, id); }

void clearPoolLists() {
  for (const std::string_view id : kSumPoolLists) poolList(id).clear();
  poolList(kSortedSumsList).clear();
}

}  // namespace

// Positional initialisation: each state value lands in the field at its place in UnseenSumRule's
// declaration order, so reordering either list changes the mapping.
UnseenSumRule UnseenSumRule::fromState(const ModuleState& s) {
  return {s.gUnseenRule1Low, s.gUnseenRule1High, s.gUnseenRule1Odds, s.gUnseenRule2Low,
          s.gUnseenRule2High, s.gUnseenOtherOdds, s.gUnseenRule2Odds};
}

int unseenSumOdds(int sum, const UnseenSumRule& rule) {
  // The outer zone is tested first. With the defaults, 30 gives 30, 100 gives 3, and 50 or 224
  // fall between the zones and give 15.
  if (sum < rule.outerLow || sum > rule.outerHigh) return rule.outerOdds;
  if (sum >= rule.innerLow && sum <= rule.innerHigh) return rule.innerOdds;
  return rule.betweenOdds;
}

std::optional<SumPools> readRangeSums(std::string_view sumsText, const RandomWalk& walk) {
  // Guarantees the first find in the loop succeeds.
  if (sumsText.find(kLineEnd) == std::string_view::npos) return std::nullopt;
  SumPools pools;
  std::size_t from = 0;
  for (;;) {
    walk.pumpOnce();
    const std::size_t end = sumsText.find(kLineEnd, from);
    // "98 \r\n" becomes "98"; a line shorter than three characters is kept whole.
    std::string sum = text::rtrim(text::left(sumsText.substr(from, end - from), 3));
    (endsInOddDigit(sum) ? pools.odd : pools.even).push_back(sum);
    pools.all.push_back(std::move(sum));
    if (pools.all.size() > kMostLines) return std::nullopt;
    from = end + kLineEnd.size();
    // The stop is checked after the line is stored, so the line in hand is kept. "123\r\n98 \r\nx"
    // yields 123 and 98; x is not read, and rangeCount is 2.
    if (sumsText.find(kLineEnd, from) == std::string_view::npos || walk.isStopped()) break;
  }
  // Set before any admission, so it counts only the range's sums.
  pools.rangeCount = pools.all.size();
  return pools;
}

void admitUnseenSums(SumPools& pools, const UnseenSumRule& rule, const RandomWalk& walk) {
  struct Pass {
    std::vector<std::string>* pool;
    int first;
    int step;
  };
  // The odd pass visits 21, 23 … 243, and the even pass visits 22 … 242.
  const Pass passes[] = {{&pools.all, kLowestSum, 1}, {&pools.odd, kLowestSum, 2}, {&pools.even, kLowestSum + 1, 2}};
  Random& random = *services().random;
  for (const Pass& pass : passes) {
    // Only the range's sums count as seen: the pool as read, before this pass appends.
    const auto present = valuesPresent(*pass.pool, pass.pool->size());
    // Collected apart and appended after the loop, so the range's sums stay first and the
    // rangeCount prefix of `all` still holds.
    std::vector<std::string> admitted;
    for (int s = pass.first; s <= kHighestSum; s += pass.step) {
      walk.pumpOnce();
      if (present[static_cast<std::size_t>(s)]) continue;
      walk.stirOnce();
      random.reseedFromTimer();
      // With odds 3 a pick of 1 to 3 admits the sum on a 1.
      if (random.between1And(unseenSumOdds(s, rule)) == 1) admitted.push_back(num::str(static_cast<std::int64_t>(s)));
    }
    pass.pool->insert(pass.pool->end(), admitted.begin(), admitted.end());
  }
}

std::optional<SumPools> buildSumPools(std::string_view sumsText, bool addUnseen, const UnseenSumRule& rule,
                                      const RandomWalk& walk) {
  auto pools = readRangeSums(sumsText, walk);
  // A stopped read ends the window's load right after the build: nothing to admit for.
  if (pools && addUnseen && !walk.isStopped()) admitUnseenSums(*pools, rule, walk);
  return pools;
}

SumPools readSumPoolLists() {
  SumPools pools;
  std::vector<std::string>* targets[] = {&pools.all, &pools.odd, &pools.even};
  for (std::size_t k = 0; k < std::size(targets); ++k) {
    const forms::ListBox& list = poolList(kSumPoolLists[k]);
    // rangeCount stays 0 here, because lstTempAll is not read back.
    targets[k]->reserve(static_cast<std::size_t>(list.listCount()));
    for (int i = 0; i < list.listCount(); ++i) targets[k]->push_back(list.list(i));
  }
  return pools;
}

void writeSumPoolLists(const SumPools& pools) {
  clearPoolLists();
  const std::vector<std::string>* sources[] = {&pools.all, &pools.odd, &pools.even};
  for (std::size_t k = 0; k < std::size(sources); ++k) {
    forms::ListBox& list = poolList(kSumPoolLists[k]);
    for (const std::string& item : *sources[k]) list.addItem(item);
  }
  forms::ListBox& sorted = poolList(kSortedSumsList);
  // Bounded by both counts, so a rangeCount larger than `all` cannot index past it.
  for (std::size_t i = 0; i < pools.rangeCount && i < pools.all.size(); ++i) sorted.addItem(pools.all[i]);
}

void prcBuildSumPools() {
  forms::doEvents();
  // Empties the lists before the build, so no earlier load's pools are left in them.
  clearPoolLists();
  const auto pools =
      buildSumPools(g.gWorkingSumsText, g.gAddUnseenSums == 1, UnseenSumRule::fromState(g), defaultRandomWalk());
  if (!pools) {
    clearPoolLists();
    shared_windows::closeWaitWindow();
    if (g.gQuitRequested != 1) forms::msgBox("オールデータ取得エラー。", forms::kWarning);
    g.gStopProcessing = 1;
    return;
  }
  writeSumPoolLists(*pools);
}

// --- the pool shuffle --------------------------------------------------------------------------------

PoolShufflePlan commandShufflePlan(const ModuleState& s, Random& random) {
  // A non-zero gShuffleMethod gives one riffle pass with no stirring and no timer pick.
  if (s.gShuffleMethod != 0) return {1, true, false};
  random.reseedFromTimer();
  // Integer halving: a gWordValue of 9 gives 1 to 4 passes.
  const int most = s.gUseFavouriteWord == 1 ? s.gWordValue / 2 : 5;
  return {static_cast<int>(random.between1And(most)), false, true};
}

PoolShufflePlan decisionShufflePlan(const ModuleState& s, Random& random) {
  random.reseedFromTimer();
  const int most = s.gUseFavouriteWord == 1 ? s.gWordValue : 9;
  return {static_cast<int>(random.between1And(most)), s.gShuffleMethod != 0, true};
}

bool runPoolShuffle(const PoolShufflePlan& plan, const RandomWalk& walk) {
  for (int pass = 0; pass < plan.passes; ++pass) {
    if (plan.stirEachPass) walk.stirOnce();
    if (plan.riffle) {
      prcShuffleAllListsRiffle();
    } else {
      prcShuffleAllListsRandomDraw();
    }
    // Checked only after a pass, so a pass that has started always finishes.
    if (walk.isStopped() || g.gProgramEnding == 1) return false;
  }
  return true;
}

void prcShuffleSumPools() {
  // A second click while a command runs is ignored.
  if (g.gCommandBusy == 1) return;
  forms::doEvents();
  g.gCommandBusy = 1;

  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  prcWaitFormLoaded("frmWait");
  wait.Command1->setCaption(shared_windows::frmWait::kQuitCaption);
  wait.Command1->setBackColor(kRed);
  if (forms::Form* sum = forms::findLoadedForm(kSumWindow)) sum->setEnabled(false);

  RandomWalk walk = defaultRandomWalk();
  // Only gQuitRequested stops this shuffle; the return value is not used, and the globals are read
  // afterwards instead.
  walk.stopped = [] { return g.gQuitRequested == 1; };
  runPoolShuffle(commandShufflePlan(g, *services().random), walk);

  if (g.gQuitRequested == 1) {
    shared_windows::closeWaitWindow();
    g.gCommandBusy = 0;
    // endProgram is skipped when a failing shuffle has set gProgramEnding already.
    if (g.gProgramEnding != 1) moduleHooks().endProgram();
    return;
  }
  // A failing shuffle has ended the program already.
  if (g.gProgramEnding == 1) return;
  if (g.gSoundOn == 1) soundCuePlay();
  shared_windows::closeWaitWindow();
  // The sum window may have been unloaded meanwhile, so it is looked up again rather than kept
  // from before.
  if (forms::Form* sum = forms::findLoadedForm(kSumWindow)) {
    sum->setEnabled(true);
    sum->setFocus();
  }
  g.gCommandBusy = 0;
}

}  // namespace kz::sum_window
