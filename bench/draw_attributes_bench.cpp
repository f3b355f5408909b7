// Building the sum and count windows' past-draw tables over the whole bundled history: the
// attribute columns, then the rokuyō and moon-age columns, as each window's load does.
#include <benchmark/benchmark.h>

#include <memory>

#include "bundled_history.h"
#include "core/draw_attributes.h"
#include "core/draw_history.h"
#include "core/next_draw_row.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "sum_window/frm_sosu.h"

namespace {

// A window's table without the window: its design and no handler, so that its own load (the
// sum window builds everything there) stays out of the figures.
template <class Window>
class TableOnly : public kz::forms::Form {
 public:
  TableOnly() : Form(design()) {}
  static const kz::forms::FormDesign& design() { return Window::design(); }
};
using SumTable = TableOnly<kz::sum_window::frmSosu>;
using CountTable = TableOnly<kz::count_window::frmKosu>;

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::registerForm<SumTable>();
  kz::forms::registerForm<CountTable>();
  kz::services().clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 26, 14, 0));
  int draws = 0;
  kz::g.gDrawHistoryText = kz::bench::bundledHistoryText(draws);
  kz::prcComputeDrawSums();
  kz::g.gWorkingDrawText = kz::g.gDrawHistoryText;
  kz::g.gTotalDrawCount = static_cast<std::int16_t>(draws);
}

template <class Window>
void buildTable(benchmark::State& state, bool countWindow) {
  setUp();
  for (auto _ : state) {
    kz::forms::instance<Window>().unload();  // empty columns, as a fresh load has
    kz::g.gStopProcessing = 0;
    kz::g.gSumWindowState = countWindow ? 0 : 2;
    kz::g.gCountWindowState = countWindow ? 2 : 0;
    kz::prcBuildDrawAttributeLists();
    kz::prcFillRokuyo();
    kz::prcFillMoonAge();
  }
  if (kz::g.gStopProcessing != 0) state.SkipWithError("the build failed");
  state.counters["rows"] = kz::g.gListedDrawCount;
}

void BM_SumWindowTable(benchmark::State& state) { buildTable<SumTable>(state, false); }
BENCHMARK(BM_SumWindowTable)->Unit(benchmark::kMillisecond);

void BM_CountWindowTable(benchmark::State& state) { buildTable<CountTable>(state, true); }
BENCHMARK(BM_CountWindowTable)->Unit(benchmark::kMillisecond);

// The prediction engine flags the numbers over the whole range before its test.
void BM_FlagNumbersByAverageAll(benchmark::State& state) {
  setUp();
  for (auto _ : state) kz::prcFlagNumbersByAverageAll();
}
BENCHMARK(BM_FlagNumbersByAverageAll)->Unit(benchmark::kMicrosecond);

}  // namespace
