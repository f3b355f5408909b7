// The data-count window's load refreshes the history from a draw table of every past draw:
// judging such a page, and the whole refresh against the loopback data server (request,
// judgement and the atomic write of the file).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/state.h"
#include "data_server.h"
#include "data_window/draw_table_page.h"
#include "data_window/draw_table_refresh.h"
#include "draw_book.h"
#include "platform/endpoints.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace {

constexpr int kBundledDraws = 2037;

const kz::tools::DrawBook& drawBook() {
  // Built once on first use; a failed load throws with the loader's error text, so the benchmarks
  // never time an empty book.
  static const kz::tools::DrawBook book = [] {
    std::string error;
    auto loaded = kz::tools::DrawBook::load(KZ_DATA_DIR "/loto6-draws.csv", &error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return book;
}

void BM_ReadTableOfAllBundledDraws(benchmark::State& state) {
  // The page is built once, outside the timed loop, so only the reading is measured.
  const std::string page = drawBook().tablePage(kBundledDraws);
  for (auto _ : state) {
    auto reading = kz::data_window::readDrawTablePage(page, [] { return long{kBundledDraws}; }, {});
    // Any verdict other than Accepted marks the run as failed instead of timing a rejected read.
    if (reading.verdict != kz::data_window::PageVerdict::Accepted) state.SkipWithError("page not accepted");
    // Keeps the compiler from discarding the reading.
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadTableOfAllBundledDraws)->Unit(benchmark::kMillisecond);

void BM_RefreshFromTheLoopbackDataServer(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kz-bench-draw-table";
  std::filesystem::create_directories(folder);
  // A fixed clock gives every refresh the same current time.
  kz::services().clock = std::make_shared<kz::TestClock>(*kz::DateTime::fromParts(2025, 9, 27, 12, 0));
  kz::services().http = kz::makeCurlHttp();
  kz::tools::LoopbackServers servers;
  // Without the loopback servers nothing can be fetched, so the case is skipped.
  if (!servers.start()) return state.SkipWithError("no loopback server");
  // The server answers every iteration with the same full table.
  servers.dataServer.setPage("/loto6/sogo.html", drawBook().tablePage(kBundledDraws));
  kz::g.gAppFolder = folder.string() + "/";
  kz::g.gUserDataUrl = "http://";
  kz::g.gHttpTimeoutMs = 5000;
  for (auto _ : state) {
    // Each iteration times a whole refresh; a nonzero gStopProcessing afterwards means it failed.
    kz::data_window::prcFetchDrawHistory();
    if (kz::g.gStopProcessing != 0) state.SkipWithError("refresh failed");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RefreshFromTheLoopbackDataServer)->Unit(benchmark::kMillisecond);

}  // namespace
