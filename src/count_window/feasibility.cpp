// The feasibility checks "次へ(&P)" runs when "条件が可能か、おおよそ調べる(&F)" is ticked: a quick
// one that samples up to a thousand combinations and tests them, silently, and when that proves
// nothing a full one that samples the count of 設定5 and names the conditions no sample met.
// Both sample with one sampler (feasibility_rules.h) and test with the engine's own tests
// (core/conditions.h) on a snapshot of the conditions whose excluded numbers are Text1's.
//
// The snapshot is taken once per check. gNumberUpFlags depend only on the chosen draws, so
// they are recounted once, before the first sample is tested, when the average code is set.
// Each sample is put through all ten tests after one pump; the adjacency codes 8 and 9 are
// rolled per sample without writing gAdjacencyMode. The sort scratch list is empty on every
// way out.
#include <exception>

#include "core/candidate_draw.h"
#include "core/conditions.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/feasibility_rules.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using shared_windows::closeWaitWindow;

namespace {

constexpr int kRangeOption = 2;  // "範囲指定"
constexpr int kFullRangeLow = 5, kFullRangeHigh = 42;
constexpr int kProgressEvery = 20;  // tested samples between two progress texts

bool stopRequested() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

void showProgress(const std::string& text) { forms::instance<shared_windows::frmWait>().Label3->setCaption(text); }

}  // namespace

shared_windows::frmWait& frmKosu::showWaitWithSkip() {
  prcShowFormAndWait("frmWait");
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.cmdSkip->setEnabled(true);
  wait.cmdSkip->setVisible(true);
  return wait;
}

void frmKosu::showWaitForFullCheck() {
  showWaitWithSkip().Label2->setCaption(
      "しばらくしてもこのフォームから先に進まない場合は非常に結果が出にくい設定条件になっています。どうしてもこの条件で行いたい場合は"
      "「設定5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。また抽選日を重ねるうちに必然的にデータ数が増えていきます。"
      "その場合はデータ数によって待ち時間が長くなります。");
}

// "範囲指定" from 5 to 42 restricts nothing.
bool frmKosu::intervalRangeIsFull() {
  return Option4(kRangeOption)->value() && labelByte(*Label17) == kFullRangeLow &&
         labelByte(*Label19) == kFullRangeHigh;
}

Sampling frmKosu::sampleForCheck(const SamplingRules& rules) {
  if (g.gChooseFromOn == 1) forms::doEvents();
  List8->clear();
  g.gStopProcessing = 0;
  mFeasible = 0;
  scratchList().clear();
  const SamplingHooks hooks{[] { forms::doEvents(); }, showProgress};
  return sampleCombinations(rules, fixedNumbersInForce(g), g.gIgnoreSum == 1,
                            g.gTargetSum, *services().random, hooks);
}

frmKosu::SampleTests frmKosu::testSamples(const Sampling& sampling, std::uint8_t averageAtEntry) {
  SampleTests result;
  ConditionSnapshot conditions = checkConditions(g, Text1->text());
  if (averageAtEntry == 0) conditions.averageUpDownMode = 0;
  if (conditions.averageUpDownMode != 0) {
    refreshUpNumbers(conditions);
    if (g.gStopProcessing == 1) return result;  // the recount failed: as a cancel
  }
  const int count = static_cast<int>(sampling.samples.size());
  for (int i = 0; i < count; ++i) {
    forms::doEvents();
    const Candidate x = makeCandidate(sampling.samples[static_cast<std::size_t>(i)], conditions);
    result.lastFailed = failedConditions(conditions, x);
    if (result.lastFailed == 0) {
      result.lastPassed = true;
      break;
    }
    if (stopRequested() || g.gSkipCheckPressed == 1) break;
    if ((i + 1) % kProgressEvery == 0) showProgress(progressText(i + 1, count));
  }
  return result;
}

// --- the quick check: no message on any way out ------------------------------------------------------------

void frmKosu::prcQuickFeasibilityCheck() {
  try {
    const std::uint8_t averageAtEntry = g.gAverageUpDownMode;
    if (!quickCheckHasWork(g, averageAtEntry, intervalRangeIsFull())) {
      mFeasible = 1;
      return;
    }
    const Sampling sampling = sampleForCheck(kQuickSampling);
    if (sampling.end == SamplingEnd::Skipped) {
      mFeasible = 1;
      return;
    }
    if (sampling.end != SamplingEnd::Complete) {  // stopped, or a sample past its attempts
      scratchList().clear();
      return;
    }
    const SampleTests tests = testSamples(sampling, averageAtEntry);
    scratchList().clear();
    if (tests.lastPassed || g.gSkipCheckPressed == 1) mFeasible = 1;
    closeWaitWindow();
  } catch (const std::exception&) {
    scratchList().clear();
  }
}

// --- the full check ----------------------------------------------------------------------------------------------

// A sample past a million attempts: refused with fewer than two samples, else asked. A Yes
// goes on with the samples kept, behind the please-wait window again so that it can still be
// skipped or cancelled.
bool frmKosu::goOnAfterTooRare(std::size_t kept) {
  closeWaitWindow();
  if (kept < 2) {
    tell("総数が非常に出にくい値になっています。どうしてもこの総数で行いたい場合は「設定5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。",
         forms::kInformation);
    return false;
  }
  if (ask("総数が非常に出にくい値になっていますが、このままチェックしますか？") != forms::MsgResult::Yes) return false;
  showWaitForFullCheck();
  return true;
}

void frmKosu::reportUnmetConditions(const Sampling& sampling, std::uint16_t failed) {
  const ReportContext context{g.gFixedNumbersOn == 1, g.gIgnoreSum == 0, List4->listCount(), Label31->caption()};
  const std::string report = unmetConditionsReport(failed, context);
  if (g.gFeasibilityAddToList == 1) {
    for (const SampleNumbers& sample : sampling.samples) {
      forms::doEvents();
      List8->addItem(sampleText(sample));
    }
  }
  closeWaitWindow();
  tell(std::string(kUnmetConditionsOpening) + report, forms::kInformation);
}

// A cancel or the program's end wins over a sample that passed; the skip button counts as a pass.
void frmKosu::prcFullFeasibilityCheck() {
  const std::uint8_t averageAtEntry = g.gAverageUpDownMode;
  try {
    const Sampling sampling = sampleForCheck(fullSampling(g.gFeasibilitySampleCount));
    if (sampling.end == SamplingEnd::TooRare && !goOnAfterTooRare(sampling.samples.size())) {
      scratchList().clear();
      return;
    }
    if (stopRequested()) {
      scratchList().clear();
      return;
    }
    if (g.gSkipCheckPressed == 1) {
      mFeasible = 1;
      return;
    }
    const SampleTests tests = testSamples(sampling, averageAtEntry);
    scratchList().clear();
    if (stopRequested()) return;
    if (tests.lastPassed || g.gSkipCheckPressed == 1) {
      mFeasible = 1;
      return;
    }
    reportUnmetConditions(sampling, tests.lastFailed);
  } catch (const std::exception&) {
    scratchList().clear();
    closeWaitAndTell("「条件が可能か、おおよそ調べる」際にエラーしました。", forms::kWarning);
    g.gStopProcessing = 1;
  }
}

}  // namespace kz::count_window
