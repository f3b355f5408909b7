// One prediction of the main window's run, as the user waits for it: the shuffle passes over
// the number pool, the draw with its digit-driven stirring before every random value, the
// nine condition tests and the output, with the randomness degree at 1, the pi and Fibonacci
// digits loaded and the headless front end's pump. The program is started as the user starts
// it, against canned server answers.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/random_stirring.h"
#include "core/state.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "main_window/prediction_run.h"
#include "platform/datetime.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace {

namespace fs = std::filesystem;

// 2024-01-10 14:00 in Japan, as the Date header of the servers gives it.
constexpr const char* kServerDate = "Wed, 10 Jan 2024 05:00:00 GMT";

struct Program {
  fs::path folder;
  kz::forms::HeadlessFrontEnd front;
  bool started = false;
  std::string problem;

  Program() {
    folder = fs::temp_directory_path() / ("kz-prediction-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The digits are shipped next to the executables (the kz_runtime_data target).
    for (const char* digits : {"Pi.dat", "fibo.dat"}) {
      std::error_code error;
      fs::copy_file(kz::executableFolder() + digits, folder / digits, fs::copy_options::overwrite_existing, error);
      if (error) {
        problem = std::string(digits) + " is missing next to the benchmark";
        return;
      }
    }

    kz::Services& s = kz::services();
    auto clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2024, 1, 10, 14, 0));
    s.clock = clock;
    s.random = std::make_shared<kz::SeededRandom>(7);
    auto http = std::make_shared<kz::FakeHttp>();
    kz::HttpResult root;
    root.answered = true;
    root.text = "ok";
    root.dateHeader = kServerDate;
    http->answers[kz::endpoints::dataServer() + "/"] = root;
    kz::HttpResult notices = root;
    notices.text = "Kazusora データサーバー\r\n";
    http->answers[kz::endpoints::dataServer() + "/memocopy/"] = notices;
    s.http = http;
    s.desktop = std::make_shared<kz::RecordingDesktop>();
    s.instanceLock = std::make_shared<kz::FakeInstanceLock>();
    s.programFolder = folder.string() + "/";

    kz::forms::setFrontEnd(&front);
    kz::main_window::registerForms();
    kz::main_window::mainForm().show();
    started = kz::main_window::mainForm().isShown();
    if (!started) problem = "the program did not start";

    kz::prcLoadPiDigits();
    kz::prcLoadFiboDigits();
  }
  ~Program() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

Program& program() {
  static Program p;
  return p;
}

// A pool as the count window builds it from appearance counts over about a hundred draws:
// every number 10 to 18 times, some 600 items.
std::vector<std::string> appearancePool() {
  std::vector<std::string> items;
  for (int n = 1; n <= 43; ++n)
    for (int k = 0; k < 10 + (n * 5) % 9; ++k) items.push_back(std::to_string(n));
  return items;
}

// A user's usual conditions: odd/even two to four, interval sum 25 to 40, at most 15 between
// neighbours, two excluded numbers, at least one carried over, adjacency by a roll at 30%.
void usualConditions() {
  kz::ModuleState& g = kz::g;
  g.gOddEvenMode = 9;
  g.gIntervalSumMode = 2, g.gIntervalSumLow = 25, g.gIntervalSumHigh = 40;
  g.gMaxGapOn = 1, g.gMaxGap = 15;
  g.gExcludeOn = 1, g.gExcludedNumbers[0] = "04", g.gExcludedNumbers[1] = "40", g.gExcludedCount = 2;
  g.gCarryOverMode = 2, g.gPreviousDrawText = "03,11,19,27,35,42";
  g.gAdjacencyMode = 8, g.gAdjacencyPercent = 30;
}

// Argument: the shuffle method (0 random draw, the default; 1 riffles).
void BM_OnePrediction(benchmark::State& state) {
  Program& p = program();
  if (!p.started) {
    state.SkipWithError(p.problem.c_str());
    return;
  }
  kz::ModuleState& g = kz::g;
  g.gRandomDegree = 1;
  g.gRandomSource = 2;
  g.gUseFavouriteWord = 1, g.gWordValue = 5;  // 1 to 5 shuffle passes
  g.gShuffleMethod = static_cast<std::uint8_t>(state.range(0));
  g.gIgnoreSum = 0, g.gTargetSum = 132;
  g.gMultiPrediction = 0, g.gPredictionsPerRun = 1;
  usualConditions();
  kz::forms::automation::setItems("frmMain", "List1", appearancePool());
  kz::main_window::frmMain& f = kz::main_window::mainForm();

  const std::uint64_t pumpsBefore = p.front.pumpCount();
  for (auto _ : state) {
    kz::main_window::prcRunPrediction();
    if (f.Label11->caption().rfind("この出目までの抽選回数", 0) != 0) {
      state.SkipWithError(("no prediction: " + f.Label11->caption()).c_str());
      break;
    }
  }
  const double runs = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["pumps/prediction"] = static_cast<double>(p.front.pumpCount() - pumpsBefore) / runs;
}
BENCHMARK(BM_OnePrediction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
