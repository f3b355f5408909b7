// One cell narrowing of the largest details grid of the whole bundled history: the count window
// on every draw (2,037), its details window for the new-sum mark "常" (the draws whose sum had
// come before), and a double-click on the cell whose value nearest half of those draws share.
// Timed: the narrowing routine alone, and the whole double-click with the undo backup after it.
// The program runs as the user starts it, against the loopback servers, under the headless
// front end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "count_window_program.h"
#include "details_window/cell_narrowing.h"
#include "details_window/frm_jkn.h"

namespace {

namespace dw = kz::details_window;

class Program : public kz::bench::CountWindowProgram {
 public:
  Program() : CountWindowProgram("kz-bench-details-narrowing") {}

  // The details window afresh for "常", with the clicked cell current; false when it did not open.
  bool openDetails() {
    if (kz::forms::isLoaded("frmJkn")) dw::detailsForm().unload();
    kz::g.gDetailsCloseRequest = 0;
    kz::g.gDetailsConditionValue = "常";
    kz::g.gDetailsContextKind = 20;
    kz::g.gDetailsValueKind = 0;
    kz::g.gMoonAgeExactMatch = 0;
    kz::prcShowFormAndWait("frmJkn");
    kz::forms::Grid& grid = *dw::detailsForm().MSFlexGrid2;
    if (kz::g.gDetailsCloseRequest != 0 || grid.rows() < 1000) {
      problem = "the details window did not open";
      return false;
    }
    if (row_ == 0) chooseCell(grid);
    grid.setRow(row_);
    grid.setCol(col_);
    return true;
  }
  int draws() const { return dw::detailsForm().MSFlexGrid2->rows() - 2; }

 private:
  // Of the whole-text columns, the value whose share of the draws comes nearest one half.
  void chooseCell(const kz::forms::Grid& grid) {
    const int draws = grid.rows() - 2;
    double best = 2;
    for (int c = 4; c <= 10; ++c) {
      std::map<std::string, int> counts;
      for (int r = 1; r <= draws; ++r) ++counts[grid.textMatrix(r, c)];
      for (int r = 1; r <= draws; ++r) {
        const double off = std::abs(counts[grid.textMatrix(r, c)] / static_cast<double>(draws) - 0.5);
        if (off < best) best = off, row_ = r, col_ = c;
      }
    }
  }

  int row_ = 0, col_ = 0;
};

// One program for both benchmarks: the process-wide state outlives a program, and the details
// window's load leaves the count window's state as shown.
Program& started() {
  static Program program;
  static const bool shown = program.problem.empty() && program.showCountWindow();
  if (!shown && program.problem.empty()) program.problem = "the count window did not open";
  return program;
}

// Each iteration on a freshly opened details window, gCommandBusy held as the double-click holds it.
void timeNarrowing(benchmark::State& state, const std::function<void()>& narrow) {
  Program& program = started();
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!program.openDetails()) return state.SkipWithError(program.problem.c_str());
    rows = dw::detailsForm().MSFlexGrid2->rows();
    kz::g.gCommandBusy = 1;
    state.ResumeTiming();
    narrow();
  }
  kz::g.gCommandBusy = 0;
  state.counters["draws"] = rows - 2;
  state.counters["kept"] = program.draws();
}

void BM_NarrowingRoutine(benchmark::State& state) {
  timeNarrowing(state, [] { dw::prcNarrowByClickedCell(dw::detailsForm(), 7); });
}
BENCHMARK(BM_NarrowingRoutine)->Unit(benchmark::kMillisecond);

void BM_DoubleClickWithItsBackup(benchmark::State& state) {
  timeNarrowing(state, [] { dw::detailsForm().prcNarrowByCellEntry(); });
  if (kz::g.gDetailsUndoLevel != 2) state.SkipWithError("the narrowing took no backup");
}
BENCHMARK(BM_DoubleClickWithItsBackup)->Unit(benchmark::kMillisecond);

}  // namespace
