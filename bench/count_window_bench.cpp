// The count window with every bundled draw (2,037) in its range: showing it as the data-count
// window's "次へ(&U)" shows it (the load with its corrections, the table of every draw with
// rokuyō and moon age, the head rows and the pages), and one "次へ(&P)" through every check,
// the hand-over to the main window and the settings saved; the feasibility checks on the same
// window (the quick check, a full check of 10,000 samples that all fail, and a full check whose
// sample passes a million attempts); the table part of the load alone (builder, fills,
// next-draw row, reload, analysis, pool), "月データ(&S)", a narrowing and a head label's
// presence test. The program runs as the user starts it, against the
// loopback servers, under the headless front end.
#include <benchmark/benchmark.h>

#include "core/draw_attributes.h"
#include "core/next_draw_row.h"
#include "count_window_program.h"
#include "forms/automation.h"
#include "shared_windows/frm_wait.h"

namespace {

using Program = kz::bench::CountWindowProgram;
constexpr const char* kFolder = "kz-bench-count-window";

void BM_ShowTheCountWindowOnEveryDraw(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  for (auto _ : state) {
    if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
    state.PauseTiming();
    program.closeCountWindow();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowTheCountWindowOnEveryDraw)->Unit(benchmark::kMillisecond);

void BM_NextThroughTheHandOver(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    kz::forms::automation::click("frmKosu", "Command1");
    if (kz::g.gWorkflowStep != 5 || count.isShown()) return state.SkipWithError("no hand-over");
    state.PauseTiming();
    kz::g.gWorkflowStep = 3;
    count.show();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NextThroughTheHandOver)->Unit(benchmark::kMillisecond);

// The checks as "次へ(&P)" runs them: the please-wait window up with its skip button, the sum
// 130 restricted. A smallest gap of 9 spans more than 42, so every sample fails every time.
struct CheckCase {
  void (*conditions)();
  void (kz::count_window::frmKosu::*check)();
  std::int16_t samples;
};

void failingGaps() {
  kz::g.gMinGapOn = 1;
  kz::g.gMinGap = 9;
  kz::g.gAverageUpDownMode = 5;  // the up flags recounted once as well
}
// 01 and 43 decided in advance leave 12 for four numbers at the sum 56: no attempt hits.
void tooRare() {
  kz::g.gTargetSum = 56;
  kz::g.gFixedNumbersOn = 1;
  kz::g.gFixedNumbersMode = 1;
  kz::g.gFixedNumbers[1] = 1;
  kz::g.gFixedNumbers[2] = 43;
}

void runCheck(benchmark::State& state, const CheckCase& c) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  kz::g.gIgnoreSum = 0;
  kz::g.gTargetSum = 130;
  kz::g.gFeasibilitySampleCount = c.samples;
  c.conditions();
  for (auto _ : state) {
    state.PauseTiming();
    count.showWaitWithSkip();
    count.mFeasible = 0;
    state.ResumeTiming();
    (count.*c.check)();
    if (count.mFeasible != 0 || kz::g.gStopProcessing != 0) return state.SkipWithError("the check did not fail");
  }
}

void BM_QuickCheckEverySampleFails(benchmark::State& state) {
  runCheck(state, {failingGaps, &kz::count_window::frmKosu::prcQuickFeasibilityCheck, 6000});
}
BENCHMARK(BM_QuickCheckEverySampleFails)->Unit(benchmark::kMillisecond);

void BM_FullCheckOf10000FailingSamples(benchmark::State& state) {
  runCheck(state, {failingGaps, &kz::count_window::frmKosu::prcFullFeasibilityCheck, 10000});
}
BENCHMARK(BM_FullCheckOf10000FailingSamples)->Unit(benchmark::kMillisecond);

void BM_FullCheckPastAMillionAttempts(benchmark::State& state) {
  runCheck(state, {tooRare, &kz::count_window::frmKosu::prcFullFeasibilityCheck, 6000});
}
BENCHMARK(BM_FullCheckPastAMillionAttempts)->Unit(benchmark::kMillisecond);

// What the load does for the table, after its pages: the columns built and filled, the
// next-draw row, the day-data reload with its recount and pool, and the analysis frame.
void BM_TheTablePartOfTheLoad(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    for (auto* list : {&*count.List4, &*count.List5, &*count.List6, &*count.List1, &*count.List2, &*count.List3,
                       &*count.List7, &*count.List10, &*count.List11, &*count.List9, &*count.List12})
      list->clear();
    kz::prcBuildDrawAttributeLists();
    kz::prcFillRokuyo();
    kz::prcFillMoonAge();
    count.prcShowNextDrawRow();
    count.mReloadFromLoad = 1;
    count.prcReloadHistoryMonThu();
    count.mReloadFromLoad = 0;
    count.prcShowAnalysisView();
    count.prcCountAnalysisView();
    if (count.List11->listCount() != kz::bench::kBundledDraws || kz::g.gStopProcessing != 0)
      return state.SkipWithError("the table was not built");
  }
}
BENCHMARK(BM_TheTablePartOfTheLoad)->Unit(benchmark::kMillisecond);

// "月データ(&S)": the table rebuilt for both weekdays, then cut to the Monday draws.
void BM_MondayData(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    kz::forms::automation::click("frmKosu", "Command6");
    if (count.Label31->caption() != "月データ") return state.SkipWithError("no Monday data");
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "Command7");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MondayData)->Unit(benchmark::kMillisecond);

// "選択条件で絞り込み" on every draw with the number 8.
void BM_NarrowingToANumber(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "lblH(7)");
    state.ResumeTiming();
    kz::forms::automation::click("frmKosu", "Command8");
    if (count.Label42->caption() != "選択した絞り込み条件") return state.SkipWithError("no narrowing");
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "Command6");
    kz::forms::automation::click("frmKosu", "Command7");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NarrowingToANumber)->Unit(benchmark::kMillisecond);

// A right-click on the newest row's moon age: its value looked for in every listed draw.
void BM_PresenceTestOfAHeadLabel(benchmark::State& state) {
  Program program(kFolder);
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  for (auto _ : state) kz::forms::automation::rightClick("frmKosu", "Label63");
}
BENCHMARK(BM_PresenceTestOfAHeadLabel)->Unit(benchmark::kMillisecond);

}  // namespace
