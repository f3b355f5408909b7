// Building the sum and count windows' past-draw tables over the whole bundled history: the
// attribute columns, then the rokuyō and moon-age columns, as each window's load does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// The bundled history (copied next to the executables), newest first, as the history text.
std::string bundledHistoryText(int& draws) {
  std::ifstream in(kz::executableFolder() + "loto6-draws.csv");
  std::vector<std::string> records;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string field, record = ",";
    std::getline(s, field, ',');  // draw number
    std::getline(s, field, ',');  // date
    for (int k = 0; k < 6; ++k) {
      std::getline(s, field, ',');
      record += kz::num::format00(std::stoi(field)) + ",";
    }
    records.push_back(record);
  }
  draws = static_cast<int>(records.size());
  std::string text;
  for (auto it = records.rbegin(); it != records.rend(); ++it) text += *it + "\r\n";
  return text;
}

// The count window's design without its handlers: the table is built here as its load builds
// it, without the rest of the load.
class CountTable : public kz::count_window::frmKosu {
 protected:
  void bind() override {}
};

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  kz::forms::registerForm<kz::sum_window::frmSosu>();
  kz::forms::registerForm<CountTable>();
  kz::services().clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 26, 14, 0));
  int draws = 0;
  kz::g.gDrawHistoryText = bundledHistoryText(draws);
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

void BM_SumWindowTable(benchmark::State& state) { buildTable<kz::sum_window::frmSosu>(state, false); }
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
