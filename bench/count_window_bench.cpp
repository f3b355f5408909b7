// The count window with every bundled draw (2,037) in its range: showing it as the data-count
// window's "次へ(&U)" shows it (the load with its corrections, the table of every draw with
// rokuyō and moon age, the head rows and the pages), and one "次へ(&P)" through every check,
// the hand-over to the main window and the settings saved; the feasibility checks on the same
// window (the quick check, a full check of 10,000 samples that all fail, and a full check whose
// sample passes a million attempts); the table part of the load alone (builder, fills,
// next-draw row, reload, analysis, pool), "月データ(&S)", a narrowing and a head label's
// presence test. The program runs as the user starts it, against the
// loopback servers, under the headless front end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "core/draw_attributes.h"
#include "core/draw_history.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "data_server.h"
#include "draw_book.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "shared_windows/frm_wait.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "program/program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundledDraws = 2037;

std::string historyOfEveryDraw() {
  std::string error;
  auto book = kz::tools::DrawBook::load(KZ_DATA_DIR "/loto6-draws.csv", &error);
  if (!book) throw std::runtime_error(error);
  std::string text;
  const auto draws = book->upTo(kBundledDraws);
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) text += kz::tools::drawRecord(*it) + "\r\n";
  return text;
}

// The program started, and the state the data-count window's "次へ(&U)" leaves with the sum
// not restricted and every draw chosen.
class Program {
 public:
  Program() {
    kz::resetState();  // a fresh start after the program an earlier benchmark ended
    kz::resetModuleHooks();
    // One folder per process: other checkouts may run the same benchmark at the same time.
    folder_ = fs::temp_directory_path() / ("kz-bench-count-window-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The Saturday after the newest bundled draw.
    auto clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 27, 12, 0));
    kz::services().clock = clock;
    kz::services().random = std::make_shared<kz::SeededRandom>(1);
    kz::services().http = kz::makeCurlHttp();
    kz::services().desktop = std::make_shared<kz::RecordingDesktop>();
    kz::services().instanceLock = std::make_shared<kz::FakeInstanceLock>();
    kz::services().programFolder = folder_.string() + "/";
    if (!servers_.start()) {
      problem = "no loopback server";
      return;
    }
    const kz::tools::JapanNow now = [clock] { return clock->now(); };
    kz::tools::servePortalSite(servers_.portal, now);
    servers_.dataServer.setDateSource([clock] { return kz::tools::httpDate(clock->now()); });
    servers_.dataServer.setPage("/", "data server");
    servers_.dataServer.setPage("/memocopy/", "Kazusora データサーバー\r\n");
    kz::forms::setFrontEnd(&front_);
    kz::program::registerAllWindows();
    kz::main_window::mainForm().show();
    if (!kz::main_window::mainForm().isShown()) {
      problem = "the start-up did not reach the main window";
      return;
    }
    kz::g.gDrawHistoryText = historyOfEveryDraw();
    kz::prcComputeDrawSums();
    kz::g.gTotalDrawCount = kBundledDraws;
    kz::g.gWorkingDrawText = kz::g.gDrawHistoryText;
    kz::g.gListedDrawCount = kBundledDraws;
    kz::g.gDataRangeMode = 0;
    kz::g.gIgnoreSum = 1;
    kz::g.gTargetSum = 150;
  }
  ~Program() {
    kz::forms::endProgram();
    kz::forms::setFrontEnd(nullptr);
    kz::forms::resetForms();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The window shown as its opener shows it: gCommandBusy held for the whole load.
  bool showCountWindow() {
    kz::g.gCommandBusy = 1;
    kz::g.gStopProcessing = 0;
    kz::prcShowFormAndWait("frmKosu");
    kz::g.gCommandBusy = 0;
    auto& count = kz::count_window::countForm();
    return count.isShown() && kz::g.gWorkflowStep == 3 && count.List4->listCount() == kBundledDraws &&
           count.List10->listCount() == kBundledDraws && count.List11->listCount() == kBundledDraws;
  }
  void closeCountWindow() {
    kz::g.gClosingCountWindow = 1;
    kz::count_window::countForm().unload();
  }

  std::string problem;

 private:
  fs::path folder_;
  kz::tools::LoopbackServers servers_;
  kz::forms::HeadlessFrontEnd front_;
};

void BM_ShowTheCountWindowOnEveryDraw(benchmark::State& state) {
  Program program;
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
  Program program;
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

// The checks as "次へ(&P)" runs them: the please-wait window up with its skip button, the sum
// 130 restricted. A smallest gap of 9 spans more than 42, so every sample fails every time.
struct CheckCase {
  void (*conditions)();
  void (kz::count_window::frmKosu::*check)();
  std::int16_t samples;
};

void failingGaps() {
  kz::g.gMinGapOn = 1;
  kz::g.gMinGap = 9;
  kz::g.gAverageUpDownMode = 5;  // the up flags recounted once as well
}
// 01 and 43 decided in advance leave 12 for four numbers at the sum 56: no attempt hits.
void tooRare() {
  kz::g.gTargetSum = 56;
  kz::g.gFixedNumbersOn = 1;
  kz::g.gFixedNumbersMode = 1;
  kz::g.gFixedNumbers[1] = 1;
  kz::g.gFixedNumbers[2] = 43;
}

void runCheck(benchmark::State& state, const CheckCase& c) {
  Program program;
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  kz::g.gIgnoreSum = 0;
  kz::g.gTargetSum = 130;
  kz::g.gFeasibilitySampleCount = c.samples;
  c.conditions();
  for (auto _ : state) {
    state.PauseTiming();
    count.showWaitWithSkip();
    count.mFeasible = 0;
    state.ResumeTiming();
    (count.*c.check)();
    if (count.mFeasible != 0 || kz::g.gStopProcessing != 0) return state.SkipWithError("the check did not fail");
  }
}

void BM_QuickCheckEverySampleFails(benchmark::State& state) {
  runCheck(state, {failingGaps, &kz::count_window::frmKosu::prcQuickFeasibilityCheck, 6000});
}
BENCHMARK(BM_QuickCheckEverySampleFails)->Unit(benchmark::kMillisecond);

void BM_FullCheckOf10000FailingSamples(benchmark::State& state) {
  runCheck(state, {failingGaps, &kz::count_window::frmKosu::prcFullFeasibilityCheck, 10000});
}
BENCHMARK(BM_FullCheckOf10000FailingSamples)->Unit(benchmark::kMillisecond);

void BM_FullCheckPastAMillionAttempts(benchmark::State& state) {
  runCheck(state, {tooRare, &kz::count_window::frmKosu::prcFullFeasibilityCheck, 6000});
}
BENCHMARK(BM_FullCheckPastAMillionAttempts)->Unit(benchmark::kMillisecond);

// What the load does for the table, after its pages: the columns built and filled, the
// next-draw row, the day-data reload with its recount and pool, and the analysis frame.
void BM_TheTablePartOfTheLoad(benchmark::State& state) {
  Program program;
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    for (auto* list : {&*count.List4, &*count.List5, &*count.List6, &*count.List1, &*count.List2, &*count.List3,
                       &*count.List7, &*count.List10, &*count.List11, &*count.List9, &*count.List12})
      list->clear();
    kz::prcBuildDrawAttributeLists();
    kz::prcFillRokuyo();
    kz::prcFillMoonAge();
    count.prcShowNextDrawRow();
    count.mReloadFromLoad = 1;
    count.prcReloadHistoryMonThu();
    count.mReloadFromLoad = 0;
    count.prcShowAnalysisView();
    count.prcCountAnalysisView();
    if (count.List11->listCount() != kBundledDraws || kz::g.gStopProcessing != 0)
      return state.SkipWithError("the table was not built");
  }
}
BENCHMARK(BM_TheTablePartOfTheLoad)->Unit(benchmark::kMillisecond);

// "月データ(&S)": the table rebuilt for both weekdays, then cut to the Monday draws.
void BM_MondayData(benchmark::State& state) {
  Program program;
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    kz::forms::automation::click("frmKosu", "Command6");
    if (count.Label31->caption() != "月データ") return state.SkipWithError("no Monday data");
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "Command7");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MondayData)->Unit(benchmark::kMillisecond);

// "選択条件で絞り込み" on every draw with the number 8.
void BM_NarrowingToANumber(benchmark::State& state) {
  Program program;
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  auto& count = kz::count_window::countForm();
  for (auto _ : state) {
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "lblH(7)");
    state.ResumeTiming();
    kz::forms::automation::click("frmKosu", "Command8");
    if (count.Label42->caption() != "選択した絞り込み条件") return state.SkipWithError("no narrowing");
    state.PauseTiming();
    kz::forms::automation::click("frmKosu", "Command6");
    kz::forms::automation::click("frmKosu", "Command7");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NarrowingToANumber)->Unit(benchmark::kMillisecond);

// A right-click on the newest row's moon age: its value looked for in every listed draw.
void BM_PresenceTestOfAHeadLabel(benchmark::State& state) {
  Program program;
  if (!program.problem.empty()) return state.SkipWithError(program.problem.c_str());
  if (!program.showCountWindow()) return state.SkipWithError("the count window did not open");
  for (auto _ : state) kz::forms::automation::rightClick("frmKosu", "Label63");
}
BENCHMARK(BM_PresenceTestOfAHeadLabel)->Unit(benchmark::kMillisecond);

}  // namespace
