// Predictions of the main window's run, as the user waits for them: the shuffle passes over
// the number pool, the draw with its digit-driven stirring before every random value, the
// nine condition tests and the output, with the pi and Fibonacci digits loaded. The program
// is started as the user starts it, against canned server answers, under the headless front
// end and again under the Qt front end (offscreen unless QT_QPA_PLATFORM says otherwise), so
// that the two columns show what the windows' pump costs. Each case runs a fixed number of
// iterations from the same seed under both front ends: both columns draw the same values.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/random_stirring.h"
#include "core/state.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "main_window/frm_main.h"
#include "main_window/prediction_run.h"
#include "platform/datetime.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "qt_application.h"

namespace {

namespace fs = std::filesystem;

// 2024-01-10 14:00 in Japan, as the Date header of the servers gives it.
constexpr const char* kServerDate = "Wed, 10 Jan 2024 05:00:00 GMT";
constexpr std::uint64_t kSeed = 7;

enum class Front { Headless, Qt };

struct Program {
  fs::path folder;
  kz::forms::HeadlessFrontEnd headless;
  std::unique_ptr<kz::gui::QtFrontEnd> qt;
  std::shared_ptr<kz::SeededRandom> random = std::make_shared<kz::SeededRandom>(kSeed);
  std::optional<Front> running;
  std::string problem;
  int boxesClosed = 0;  // message boxes a Qt run met (none is expected)

  Program() {
    folder = fs::temp_directory_path() / ("kz-prediction-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The digits are shipped next to the executables (the kz_runtime_data target).
    for (const char* digits : {"Pi.dat", "fibo.dat"}) {
      std::error_code error;
      fs::copy_file(kz::executableFolder() + digits, folder / digits, fs::copy_options::overwrite_existing, error);
      if (error) problem = std::string(digits) + " is missing next to the benchmark";
    }
  }
  ~Program() {
    // At exit Qt's own statics may be gone already: the front end and its windows go with
    // the process, as the QApplication does.
    kz::forms::setFrontEnd(nullptr);
    (void)qt.release();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The program as the user starts it, under that front end (started anew when it ran under
  // the other one).
  bool start(Front front) {
    if (!problem.empty()) return false;
    if (running == front) return true;
    qt.reset();
    kz::forms::resetForms();
    kz::resetState();
    kz::resetModuleHooks();
    installServices();
    if (front == Front::Qt) {
      kz::bench::ensureQtApplication();
      qt = std::make_unique<kz::gui::QtFrontEnd>();
      // A message box would wait for a user; close any that comes up, and say so.
      auto* closer = new QTimer(qt.get());
      QObject::connect(closer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          ++boxesClosed;
          box->reject();
        }
      });
      closer->start(50);
    } else {
      kz::forms::setFrontEnd(&headless);
    }
    kz::main_window::registerForms();
    kz::main_window::mainForm().show();
    if (!kz::main_window::mainForm().isShown()) {
      problem = "the program did not start";
      return false;
    }
    kz::prcLoadPiDigits();
    kz::prcLoadFiboDigits();
    running = front;
    return true;
  }

  void installServices() {
    kz::Services& s = kz::services();
    s.clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2024, 1, 10, 14, 0));
    s.random = random;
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
// neighbours, two excluded numbers, at least one carried over, adjacency by a roll at 30%,
// sum 132, the word value 5 (1 to 5 shuffle passes).
void usualConditions(int degree, int shuffle, int predictions) {
  kz::ModuleState& g = kz::g;
  g.gRandomDegree = static_cast<std::int16_t>(degree);
  g.gRandomSource = 2;
  g.gUseFavouriteWord = 1, g.gWordValue = 5;
  g.gShuffleMethod = static_cast<std::uint8_t>(shuffle);
  g.gIgnoreSum = 0, g.gTargetSum = 132;
  g.gMultiPrediction = predictions > 1 ? 1 : 0;
  g.gPredictionsPerRun = static_cast<std::uint8_t>(predictions);
  g.gOddEvenMode = 9;
  g.gIntervalSumMode = 2, g.gIntervalSumLow = 25, g.gIntervalSumHigh = 40;
  g.gMaxGapOn = 1, g.gMaxGap = 15;
  g.gExcludeOn = 1, g.gExcludedNumbers[0] = "04", g.gExcludedNumbers[1] = "40", g.gExcludedCount = 2;
  g.gCarryOverMode = 2, g.gPreviousDrawText = "03,11,19,27,35,42";
  g.gAdjacencyMode = 8, g.gAdjacencyPercent = 30;
}

struct Case {
  int degree;
  int shuffle;  // 0 random draw (the default), 1 riffles
  int predictions;
  int iterations;
};

// One prediction at degree 1 with either shuffle, one at the default degree 5, a run of 20.
constexpr Case kCases[] = {{1, 0, 1, 40}, {1, 1, 1, 400}, {5, 0, 1, 10}, {1, 0, 20, 4}};

void runCase(benchmark::State& state, Front front, Case c) {
  Program& p = program();
  if (!p.start(front)) {
    state.SkipWithError(p.problem.c_str());
    return;
  }
  usualConditions(c.degree, c.shuffle, c.predictions);
  p.random->seed(kSeed);
  kz::forms::automation::setItems("frmMain", "List1", appearancePool());
  kz::main_window::frmMain& f = kz::main_window::mainForm();

  const std::uint64_t pumpsBefore = p.headless.pumpCount();
  const int boxesBefore = p.boxesClosed;
  for (auto _ : state) {
    // Under Qt the run is the handler of a click, as in the program.
    if (p.qt) {
      p.qt->deliver([] { kz::main_window::prcRunPrediction(); });
    } else {
      kz::main_window::prcRunPrediction();
    }
    const bool done = c.predictions > 1 ? f.Label11->caption().empty()
                                        : f.Label11->caption().rfind("この出目までの抽選回数", 0) == 0;
    if (!done || p.boxesClosed != boxesBefore) {
      state.SkipWithError(("no prediction: " + f.Label11->caption()).c_str());
      break;
    }
  }
  if (front == Front::Headless) {
    const double predictions = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)) * c.predictions;
    state.counters["pumps/prediction"] = static_cast<double>(p.headless.pumpCount() - pumpsBefore) / predictions;
  }
}

// Headless cases first, then the same under Qt: the program starts once per front end.
const bool kRegistered = [] {
  for (Front front : {Front::Headless, Front::Qt})
    for (const Case& c : kCases) {
      const std::string name = std::string("BM_Prediction/") + (front == Front::Qt ? "qt" : "headless") +
                               "/degree:" + std::to_string(c.degree) + "/shuffle:" + std::to_string(c.shuffle) +
                               "/predictions:" + std::to_string(c.predictions);
      benchmark::RegisterBenchmark(name.c_str(), runCase, front, c)
          ->Iterations(c.iterations)
          ->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace
