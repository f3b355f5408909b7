// kz-data-server: the program's data server, the public portal and the two mirrors on
// loopback ports, serving the bundled real draws and sample draws after them.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "draw_book.h"
#include "platform/services.h"

#ifndef KZ_SOURCE_DATA_DIR
// Default folder searched for loto6-draws.csv when the executable's own folder has none.
#define KZ_SOURCE_DATA_DIR "data"
#endif

namespace {

// Set only by the SIGINT/SIGTERM handler and read by main's wait loop. sig_atomic_t makes that
// write safe inside a handler.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

void usage() {
  std::fprintf(stderr,
               "usage: kz-data-server [--data-port N] [--portal-port N] [--mirror1-port N]\n"
               "                      [--mirror2-port N] [--draws FILE.csv]\n"
               "Serves on 127.0.0.1: the data server (default 18080), the portal (18081)\n"
               "and the two mirrors (18082, 18083).\n");
}

// Looks beside the executable first, then in KZ_SOURCE_DATA_DIR, and returns the first file it can
// read. It returns an empty string when there is none.
std::string findDrawsFile() {
  for (const std::string& candidate :
       {kz::executableFolder() + "loto6-draws.csv", std::string(KZ_SOURCE_DATA_DIR) + "/loto6-draws.csv"})
    if (access(candidate.c_str(), R_OK) == 0) return candidate;
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  int ports[4] = {18080, 18081, 18082, 18083};
  const char* names[4] = {"--data-port", "--portal-port", "--mirror1-port", "--mirror2-port"};
  std::string drawsPath;
  // Every option but -h/--help takes a value in the next argument. An option standing last, or a
  // word that is no option, prints the usage and exits with 2.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      usage();
      return 0;
    }
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    bool known = false;
    for (int k = 0; k < 4; ++k) {
      if (arg == names[k]) {
        // Each port option replaces its own slot, so the indexes of ports, names and roles match:
        // 0 data server, 1 portal, 2 and 3 mirrors.
        ports[k] = std::atoi(argv[++i]);
        known = true;
      }
    }
    if (arg == "--draws") {
      drawsPath = argv[++i];
      known = true;
    }
    if (!known) {
      usage();
      return 2;
    }
  }
  // Searched only when --draws was not given. An empty result is reported as not found.
  if (drawsPath.empty()) drawsPath = findDrawsFile();
  std::string error;
  auto loaded = kz::tools::DrawBook::load(drawsPath, &error);
  if (!loaded) {
    std::fprintf(stderr, "kz-data-server: %s\n", drawsPath.empty() ? "loto6-draws.csv not found" : error.c_str());
    return 1;
  }
  // One read-only copy of the draws, shared by the data server and both mirrors.
  auto book = std::make_shared<const kz::tools::DrawBook>(std::move(*loaded));
  auto clock = kz::makeSystemClock();
  kz::tools::JapanNow now = [clock] { return clock->now(); };

  kz::tools::DataServer servers[4];
  kz::tools::serveDataServerSite(servers[0], book, now);
  kz::tools::servePortalSite(servers[1], now);
  kz::tools::serveMirrorSite(servers[2], book, now);
  kz::tools::serveMirrorSite(servers[3], book, now);
  const char* roles[4] = {"data server", "portal", "mirror 1", "mirror 2"};
  // Servers start in role order. The first port that cannot be bound ends the program with 1.
  for (int k = 0; k < 4; ++k) {
    if (!servers[k].start(ports[k])) {
      std::fprintf(stderr, "kz-data-server: cannot listen on 127.0.0.1:%d (%s)\n", ports[k], roles[k]);
      return 1;
    }
    std::printf("%-11s %s\n", roles[k], servers[k].baseUrl().c_str());
  }
  const int count = kz::tools::publishedDrawCount(now());
  std::printf("draw table: %d draws (%d real, up to %s)\n", count, book->realCount(),
              kz::dt::format(book->real().back().date, "yyyy/mm/dd").c_str());
  std::fflush(stdout);

  // The handlers are installed only after every server listens. Each signal wakes pause(), and the
  // loop ends once the handler has set gStop.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!gStop) pause();
  return 0;
}
