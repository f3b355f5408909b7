// The program as the count window's benchmarks start it: every window, the loopback servers,
// the headless front end, and the state the data-count window's "次へ(&U)" leaves with the sum
// not restricted and every bundled draw (2,037) chosen; the count window shown as that
// "次へ(&U)" shows it.
#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "core/draw_history.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "data_server.h"
#include "draw_book.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "program/program.h"

namespace kz::bench {

namespace fs = std::filesystem;

constexpr int kBundledDraws = 2037;

inline std::string historyOfEveryDraw() {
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
class CountWindowProgram {
 public:
  // `folder` names the program folder under the temporary folder.
  explicit CountWindowProgram(const char* folder) {
    kz::resetState();  // a fresh start after the program an earlier benchmark ended
    kz::resetModuleHooks();
    // One folder per process: other checkouts may run the same benchmark at the same time.
    folder_ = fs::temp_directory_path() / (std::string(folder) + "-" + std::to_string(::getpid()));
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
  ~CountWindowProgram() {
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

}  // namespace kz::bench
