// The count window with every bundled draw (2,037) in its range: showing it as the data-count
// window's "次へ(&U)" shows it (the load with its corrections, the table of every draw with
// rokuyō and moon age, the head rows and the pages), and one "次へ(&P)" through every check,
// the hand-over to the main window and the settings saved. The program runs as the user
// starts it, against the loopback servers, under the headless front end.
#include <benchmark/benchmark.h>

#include "count_window_program.h"
#include "forms/automation.h"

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

}  // namespace
