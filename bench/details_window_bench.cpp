// The details window over the sum window loaded on the whole bundled history (2,037 draws),
// headless: opening it on the new-sum mark "常", which most draws carry (the load, the grid of
// every matching draw and the level-1 backup), an orange narrowing to every other row with its
// undo, the CSV export of the grid and the statistics window's fill from it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/draw_attributes.h"
#include "core/draw_history.h"
#include "core/window_access.h"
#include "core/small_files.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "details_window/frm_tk.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/text.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "shared_windows/frm_wait.h"
#include "sum_window_setup.h"
#include "sum_window/frm_sosu.h"

namespace {

namespace dw = kz::details_window;

using kz::bench::MainLists;

kz::forms::HeadlessFrontEnd& front() {
  static kz::forms::HeadlessFrontEnd f;
  return f;
}

// The sum window's design without its handlers: the shared module fills its table.
class SumTable : public kz::sum_window::frmSosu {
 protected:
  void bind() override {}
};

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::setFrontEnd(&front());
  kz::forms::registerForm<kz::shared_windows::frmWait>();
  kz::forms::registerForm<SumTable>();
  kz::forms::registerForm<MainLists>();
  dw::registerForms();
  kz::bench::setUpWholeHistory();
  kz::ensureDataFolder();
  kz::g.gSumWindowState = 0;
  kz::g.gCountWindowState = 0;
  kz::prcBuildDrawAttributeLists();
  kz::forms::ListBox& sums = kz::core::windowList("frmSosu", "List1");
  for (const std::string& sum : kz::text::split(kz::g.gWorkingSumsText, "\r\n"))
    if (!sum.empty()) sums.addItem(sum);
  kz::core::windowLabel("frmSosu", "Label109").setCaption("月木データ");
}

dw::frmJkn& jkn() { return dw::detailsForm(); }

// A details request for the new-sum mark "常", as the sum window's list double-click makes it.
bool openDetails() {
  kz::forms::unloadIfLoaded("frmJkn");
  kz::g.gDetailsCloseRequest = 0;
  kz::g.gDetailsConditionValue = "常";
  kz::g.gDetailsContextKind = 19;
  kz::g.gDetailsValueKind = 0;
  kz::prcShowFormAndWait("frmJkn");
  return kz::g.gDetailsCloseRequest == 0;
}

void BM_OpenDetails(benchmark::State& state) {
  setUp();
  for (auto _ : state)
    if (!openDetails()) state.SkipWithError("the load asked to be closed");
  state.counters["rows"] = jkn().MSFlexGrid2->rows();
}
BENCHMARK(BM_OpenDetails)->Unit(benchmark::kMillisecond);

void BM_OrangeNarrowingAndUndo(benchmark::State& state) {
  setUp();
  if (!openDetails()) state.SkipWithError("the load asked to be closed");
  kz::forms::Grid& grid = *jkn().MSFlexGrid2;
  kz::g.gDetailsMarkColour = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r < grid.rows() - 1; r += 2) grid.setCellBackColorAt(r, 3, dw::kOrange);
    state.ResumeTiming();
    jkn().Command11->press();
    jkn().Command5->press();
  }
  state.counters["rows"] = grid.rows();
}
BENCHMARK(BM_OrangeNarrowingAndUndo)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
  setUp();
  if (!openDetails()) state.SkipWithError("the load asked to be closed");
  const std::string file = kz::dataFolderPath() + "/CSVデータ_JA_25_09_26_14_00_00.csv";
  for (auto _ : state) {
    jkn().Command7->press();
    state.PauseTiming();
    if (jkn().mCsvWritten != 1) state.SkipWithError("no file");
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_StatisticsFill(benchmark::State& state) {
  setUp();
  if (!openDetails()) state.SkipWithError("the load asked to be closed");
  dw::frmTk& tk = dw::statisticsForm();
  tk.load();
  for (auto _ : state) tk.prcFillStatistics();
  state.counters["draws"] = static_cast<double>(dw::breadcrumbDrawCount(jkn().Label1->caption()));
}
BENCHMARK(BM_StatisticsFill)->Unit(benchmark::kMillisecond);

}  // namespace
