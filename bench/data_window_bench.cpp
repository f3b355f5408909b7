// The data-count window with every bundled draw (2,037): "条件設定(&A)" until the window is
// shown on a current history file (the clock check against the loopback data server, the
// settings, the reading of the file, the sums); the refresh of the file from a 2,037-row
// draw-table page (judging such a page, and the whole refresh: request, judgement, atomic
// write); and the cut of the whole history that "次へ(&U)" makes, with its pumps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_history.h"
#include "core/state.h"
#include "data_server.h"
#include "data_window/draw_table_page.h"
#include "data_window/draw_table_refresh.h"
#include "data_window/frm_data.h"
#include "data_window/load_rules.h"
#include "data_window/next_rules.h"
#include "draw_book.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "program/program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundledDraws = 2037;

// The book is loaded once per process and kept in a static; a failed load throws runtime_error
// with the loader's message.
const kz::tools::DrawBook& drawBook() {
  static const kz::tools::DrawBook book = [] {
    std::string error;
    auto loaded = kz::tools::DrawBook::load(KZ_DATA_DIR "/loto6-draws.csv", &error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return book;
}

// The text lists the draws in the reverse of the order upTo returns them, and each line ends with
// CR LF.
std::string historyOfEveryDraw() {
  std::string text;
  const auto draws = drawBook().upTo(kBundledDraws);
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) text += kz::tools::drawRecord(*it) + "\r\n";
  return text;
}

// The Saturday after the newest bundled draw: 2,037 draws are out.
std::shared_ptr<kz::TestClock> clockAfterTheNewestDraw() {
  return std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 27, 12, 0));
}

void BM_OpenTheDataWindowOnACurrentFile(benchmark::State& state) {
  // The folder is emptied before use, so no file from an earlier run decides whether the history
  // is current.
  const fs::path folder = fs::temp_directory_path() / "kz-bench-data-window";
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto clock = clockAfterTheNewestDraw();
  kz::services().clock = clock;
  kz::services().random = std::make_shared<kz::SeededRandom>(1);
  kz::services().http = kz::makeCurlHttp();
  kz::services().desktop = std::make_shared<kz::RecordingDesktop>();
  kz::services().instanceLock = std::make_shared<kz::FakeInstanceLock>();
  // The trailing slash lets file names be appended to the folder directly.
  kz::services().programFolder = folder.string() + "/";
  kz::tools::LoopbackServers servers;
  if (!servers.start()) return state.SkipWithError("no loopback server");
  // The data server gets its own shared copy of the static book.
  auto book = std::make_shared<const kz::tools::DrawBook>(drawBook());
  const kz::tools::JapanNow now = [clock] { return clock->now(); };
  kz::tools::serveDataServerSite(servers.dataServer, book, now);
  kz::tools::servePortalSite(servers.portal, now);
  servers.dataServer.setPage("/memocopy/", "Kazusora データサーバー\r\n");
  // All 2,037 draws are written before start-up to match the clock, so the window should find the
  // file current and skip the refresh; the check after the loop confirms this.
  if (!kz::files::writeText((folder / "出目データ.txt").string(), historyOfEveryDraw()))
    return state.SkipWithError("no history file");

  kz::forms::HeadlessFrontEnd front;
  kz::forms::setFrontEnd(&front);
  kz::program::registerAllWindows();
  auto& main = kz::main_window::mainForm();
  main.show();
  if (!main.isShown()) return state.SkipWithError("the start-up did not reach the main window");
  auto& data = kz::data_window::dataForm();
  for (auto _ : state) {
    // Each timed iteration is one click, starting from a shown main window and ending when the
    // data window is up; the newest draw number must reach 2,037.
    kz::forms::automation::click("frmMain", "Command1");
    if (!data.isShown() || kz::g.gLatestDrawNumber != kBundledDraws) return state.SkipWithError("no data window");
    // Closing the data window and showing the main window again are kept out of the timing, so
    // each click starts as the first one did.
    state.PauseTiming();
    kz::g.gClosingDataWindow = 1;
    data.unload();
    main.show();
    state.ResumeTiming();
  }
  // Any request for the draw-table page means the file was refreshed, so the timing would include
  // a download; in that case the run is marked as an error.
  if (servers.dataServer.requestCount("/loto6/sogo.html") != 0) state.SkipWithError("the file was refreshed");
  // The program is ended and the front end detached before the forms are reset, so the next
  // benchmark starts its windows afresh.
  kz::forms::endProgram();
  kz::forms::setFrontEnd(nullptr);
  kz::forms::resetForms();
  fs::remove_all(folder);
}
BENCHMARK(BM_OpenTheDataWindowOnACurrentFile)->Unit(benchmark::kMillisecond);

void BM_ReadTableOfAllBundledDraws(benchmark::State& state) {
  // The page is built once, outside the loop, so only the reading and judging are timed.
  const std::string page = drawBook().tablePage(kBundledDraws);
  for (auto _ : state) {
    auto reading = kz::data_window::readDrawTablePage(page, [] { return long{kBundledDraws}; }, {});
    if (reading.verdict != kz::data_window::PageVerdict::Accepted) state.SkipWithError("page not accepted");
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadTableOfAllBundledDraws)->Unit(benchmark::kMillisecond);

void BM_RefreshFromTheLoopbackDataServer(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "kz-bench-draw-table";
  fs::create_directories(folder);
  kz::services().clock = clockAfterTheNewestDraw();
  kz::services().http = kz::makeCurlHttp();
  kz::tools::LoopbackServers servers;
  if (!servers.start()) return state.SkipWithError("no loopback server");
  // Only the draw-table page is served, so every iteration fetches the same 2,037-row page.
  servers.dataServer.setPage("/loto6/sogo.html", drawBook().tablePage(kBundledDraws));
  kz::g.gAppFolder = folder.string() + "/";
  kz::g.gUserDataUrl = "http://";
  kz::g.gHttpTimeoutMs = 5000;
  for (auto _ : state) {
    kz::data_window::prcFetchDrawHistory();
    // A refresh counts as failed when it leaves gStopProcessing set.
    if (kz::g.gStopProcessing != 0) state.SkipWithError("refresh failed");
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_RefreshFromTheLoopbackDataServer)->Unit(benchmark::kMillisecond);

// "次へ(&U)" on the whole history, from draw 1: the normal form, the count and the cut of the
// draws and of their sums, line by line with a pump at each.
void BM_CutTheWholeHistory(benchmark::State& state) {
  kz::forms::HeadlessFrontEnd front;
  kz::forms::setFrontEnd(&front);
  kz::g.gDrawHistoryText = historyOfEveryDraw();
  kz::prcComputeDrawSums();
  // The history and the sums are copied once, so every iteration cuts the same input.
  const std::string history = kz::g.gDrawHistoryText;
  const std::string sums = kz::g.gDrawSumsText;
  const kz::WalkControl walk = kz::stateWalk();
  for (auto _ : state) {
    const std::string normal = kz::data_window::normalisedHistory(history, walk);
    const int total = kz::data_window::recordCount(normal);
    const auto lines = kz::data_window::rangeLineCount(2, total, 300, 1);
    const auto draws = kz::data_window::firstLines(normal, *lines, walk);
    const auto drawSums = kz::data_window::firstLines(sums, *lines, walk);
    // Both cuts must succeed, and the cut must keep all 2,037 lines, which is the whole history.
    if (!draws || !drawSums || *lines != kBundledDraws) state.SkipWithError("bad cut");
    benchmark::DoNotOptimize(draws);
  }
  kz::forms::setFrontEnd(nullptr);
}
BENCHMARK(BM_CutTheWholeHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
