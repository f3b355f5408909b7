// The sum window on the whole bundled history ("総データ", 2,037 draws) at randomness degree 1:
// opening it as the data-count window's "次へ(&U)" does (its whole load, and under the Qt front
// end its widgets drawn once), with the unseen sums off and on, and one target-sum decision of
// "次へ(&L)" with the default shuffle passes (random draw, one to nine passes) and the default
// mode (range 75 to 190), each under the headless and the Qt front end (offscreen unless
// QT_QPA_PLATFORM says otherwise). Pi and Fibonacci digits are loaded from the program folder;
// the clock check gets its Date header from a canned answer.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "sum_window_setup.h"
#include "core/draw_history.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "front_ends.h"
#include "shared_windows/frm_wait.h"
#include "sum_window/frm_sosu.h"

namespace {

using kz::bench::MainLists;

kz::sum_window::frmSosu& sum() { return kz::sum_window::sumForm(); }

using kz::bench::kHeadless;
using kz::bench::kQt;

using kz::bench::fronts;

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::registerForm<kz::shared_windows::frmWait>();
  kz::forms::registerForm<kz::sum_window::frmSosu>();
  kz::forms::registerForm<MainLists>();
  kz::bench::setUpWholeHistory();
}

// The load from scratch: the window unloaded as the program unloads it, no count window (as
// the data-count window's load leaves it), then shown.
bool openSumWindow() {
  kz::g.gClosingSumWindow = 1;
  sum().unload();
  kz::g.gCountWindowState = 0;
  kz::g.gWorkflowStep = 1;
  kz::g.gSumWindowState = 0;
  kz::g.gStopProcessing = 0;
  kz::prcShowFormAndWait("frmSosu");
  fronts().draw();
  return kz::g.gSumWindowState == 1;
}

void BM_OpenSumWindow(benchmark::State& state) {
  setUp();
  fronts().use(static_cast<int>(state.range(0)));
  kz::g.gAddUnseenSums = static_cast<std::uint8_t>(state.range(1));
  for (auto _ : state)
    if (!openSumWindow()) state.SkipWithError("the load stopped");
  state.counters["rows"] = kz::g.gListedDrawCount;
  state.counters["pool"] = kz::core::windowList("frmMain", "lst1All").listCount();
  kz::g.gAddUnseenSums = 0;
}
BENCHMARK(BM_OpenSumWindow)
    ->ArgNames({"qt", "unseen"})
    ->Args({kHeadless, 0})
    ->Args({kHeadless, 1})
    ->Args({kQt, 0})
    ->Args({kQt, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DecideTargetSum(benchmark::State& state) {
  setUp();
  fronts().use(static_cast<int>(state.range(0)));
  if (!openSumWindow()) state.SkipWithError("the load stopped");
  for (auto _ : state) {
    state.PauseTiming();
    sum().show();
    kz::g.gSumWindowState = 1;
    kz::g.gCountWindowState = 0;
    kz::g.gTargetSum = 0;
    state.ResumeTiming();
    sum().prcDecideTargetSum();
  }
  if (kz::g.gTargetSum == 0) state.SkipWithError("no sum was decided");
  state.counters["sum"] = kz::g.gTargetSum;
}
BENCHMARK(BM_DecideTargetSum)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
