// The details search and the search pop-up menu on the whole bundled history ("総データ", 2,037
// draws), headless: "検索(&R)" in all cells of the largest details grid (新規 "常": every draw
// whose sum came before, searched for "常"), and "下を検索(&D)" from the sum window's next-draw
// 干支 label for a value no row holds, so that it scans every row.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "details_window/frm_jkn.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_menu.h"
#include "shared_windows/frm_wait.h"
#include "sum_window_setup.h"
#include "sum_window/frm_sosu.h"

namespace {

namespace ua = kz::forms::automation;

kz::forms::HeadlessFrontEnd& front() {
  static kz::forms::HeadlessFrontEnd f;
  return f;
}

// The sum window on every draw, shown as the data-count window shows it.
bool setUp() {
  static bool done = false, ok = false;
  if (done) return ok;
  done = true;
  kz::forms::setFrontEnd(&front());
  kz::forms::registerForm<kz::shared_windows::frmWait>();
  kz::forms::registerForm<kz::sum_window::frmSosu>();
  kz::forms::registerForm<kz::bench::MainLists>();
  kz::forms::registerForm<kz::main_window::frmMenu>();
  kz::details_window::registerForms();
  kz::bench::setUpWholeHistory();
  kz::g.gWorkflowStep = 1;
  kz::prcShowFormAndWait("frmSosu");
  ok = kz::g.gSumWindowState == 1;
  return ok;
}

void BM_SearchAllCells(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("the sum window did not open");
  kz::g.gDetailsConditionValue = "常";
  kz::g.gDetailsContextKind = 19;
  kz::g.gDetailsValueKind = 0;
  kz::g.gDetailsCloseRequest = 0;
  kz::prcShowFormAndWait("frmJkn");
  if (!kz::forms::isLoaded("frmJkn")) return state.SkipWithError("the details window did not open");
  auto& details = kz::details_window::detailsForm();
  kz::forms::Grid& grid = *details.MSFlexGrid2;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r < grid.rows() - 1; ++r)
      for (int c = 0; c < grid.cols(); ++c) grid.setCellBackColorAt(r, c, kz::details_window::kCellWhite);
    details.prcOpenSearchPanelAll();
    details.Text1->setText("常");
    front().clearLogs();
    state.ResumeTiming();
    ua::click("frmJkn", "Command10");
  }
  state.counters["rows"] = grid.rows() - 2;
  long long orange = 0;
  for (int r = 1; r < grid.rows() - 1; ++r) orange += grid.cellBackColorAt(r, 10) == kz::details_window::kOrange;
  state.counters["found"] = static_cast<double>(orange);
  kz::forms::unloadIfLoaded("frmJkn");
}
BENCHMARK(BM_SearchAllCells)->Unit(benchmark::kMillisecond);

void BM_SearchDownEveryRow(benchmark::State& state) {
  if (!setUp()) return state.SkipWithError("the sum window did not open");
  auto& menu = kz::forms::instance<kz::main_window::frmMenu>();
  kz::core::windowLabel("frmSosu", "Label139").setCaption(" 無");
  kz::g.gSumWindowState = 1;
  kz::g.gPopupSource = 12;
  for (auto _ : state) {
    front().clearLogs();
    menu.mnuDown_Click();
  }
  state.counters["rows"] = kz::core::windowList("frmSosu", "List1").listCount();
}
BENCHMARK(BM_SearchDownEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
