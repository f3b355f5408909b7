// The sum distribution window on the whole bundled history ("総データ", 2,037 draws): opening it
// from the loaded sum window as "総数の分布(&S)" does (its load and fill; under the Qt front end
// its widgets drawn once, with the Qt front end's pump), and one "総数を抽選(&T)" over every
// sum marked green (2,037 units) with gWordValue 9, one to nine shuffle passes, each pick after
// the full stirring at randomness degree 1. Pi and Fibonacci digits come from the program folder.
#include <benchmark/benchmark.h>

#include <cctype>

#include <QCoreApplication>
#include <memory>

#include "bundled_history.h"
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
#include "qt_application.h"
#include "front_ends.h"
#include "sum_window_setup.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_window/frm_sosu.h"

namespace {

using kz::bench::MainLists;
using kz::bench::fronts;
using kz::bench::kHeadless;
using kz::bench::kQt;

kz::sum_tools::frmSdata& sdata() { return kz::sum_tools::sdataForm(); }

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::registerForm<kz::shared_windows::frmWait>();
  kz::forms::registerForm<kz::sum_window::frmSosu>();
  kz::forms::registerForm<kz::sum_tools::frmSdata>();
  kz::forms::registerForm<MainLists>();
  kz::bench::setUpWholeHistory();
}

// The sum window loaded on every draw, shown, with nothing open over it.
void openSumWindow() {
  kz::g.gClosingSumWindow = 1;
  kz::sum_window::sumForm().unload();
  kz::g.gCountWindowState = 0;
  kz::g.gWorkflowStep = 1;
  kz::g.gSumWindowState = 0;
  kz::g.gStopProcessing = 0;
  kz::prcShowFormAndWait("frmSosu");
}

// "総数の分布(&S)" as the sum window runs it.
bool openSumDistribution() {
  sdata().unload();
  kz::g.gSdataCancel = 0;
  kz::g.gCommandBusy = 0;
  kz::prcShowFormAndWait("frmSdata");
  fronts().draw();
  return kz::g.gSdataReady == 1;
}

void BM_OpenSumDistribution(benchmark::State& state) {
  setUp();
  fronts().use(static_cast<int>(state.range(0)));
  openSumWindow();
  if (kz::g.gSumWindowState != 1) state.SkipWithError("the sum window's load stopped");
  for (auto _ : state)
    if (!openSumDistribution()) state.SkipWithError("the fill did not complete");
  state.counters["rows"] = sdata().mRowCount;
  state.counters["columns"] = sdata().mColumns;
}
BENCHMARK(BM_OpenSumDistribution)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Unit(benchmark::kMillisecond);

void BM_SumLotteryOverEveryDraw(benchmark::State& state) {
  setUp();
  fronts().use(static_cast<int>(state.range(0)));
  openSumWindow();
  if (!openSumDistribution()) state.SkipWithError("the fill did not complete");
  kz::forms::Grid& grid = *sdata().MSFlexGrid1;
  for (int c = 0; c + 1 < sdata().mColumns; c += 2)
    for (int r = 1; r <= kz::sum_tools::kDataRows; ++r)
      if (!grid.textMatrix(r, c).empty()) grid.setCellBackColorAt(r, c, kz::sum_tools::kGreen);
  sdata().Option2(1)->setValue(true);
  kz::g.gWordValue = 9;
  for (auto _ : state) {
    kz::g.gCommandBusy = 0;
    sdata().prcDrawSumLottery();
  }
  const std::string drawn = sdata().Label4->caption();
  if (drawn.empty() || !std::isdigit(static_cast<unsigned char>(drawn[0]))) {
    state.SkipWithError(("no sum was drawn: \"" + drawn + "\"").c_str());
    return;
  }
  state.counters["sum"] = std::stoi(drawn);
}
BENCHMARK(BM_SumLotteryOverEveryDraw)->ArgName("qt")->Arg(kHeadless)->Arg(kQt)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
