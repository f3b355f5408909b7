// The real program's start, from its launch to its first window, on the offscreen platform
// against a loopback data server: with an ordinary settings file, and with the same first line
// followed by 3 GB (a hole, so no room on the disk), which only that first line of is read. Each
// start is a process of its own, so the resident sizes are its own: VmRSS once it is up, and its
// peak VmHWM. The first window's mark is the data folder, the start-up's last trace on disk, made
// a few milliseconds before the main window shows.
//   build/release/bin/kz-bench-startup
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data_server.h"
#include "platform/files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::int64_t kHugeSettingsFile = std::int64_t{3} << 30;

// The program in its own folder, offscreen, against the server; its output to the folder's log.
class Program {
 public:
  Program(const fs::path& home, const kz::tools::DataServer& server) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      if (!var.starts_with("KAZUSORA_") && !var.starts_with("QT_QPA_PLATFORM=") && !var.starts_with("DISPLAY="))
        env.push_back(var);
    }
    env.push_back("KAZUSORA_HOME=" + home.string());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    for (const char* name : {"KAZUSORA_DATA_SERVER", "KAZUSORA_PORTAL", "KAZUSORA_MIRROR1", "KAZUSORA_MIRROR2"})
      env.push_back(std::string(name) + "=" + server.baseUrl());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (home / "program.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char program[] = KZ_PROGRAM_PATH;
    char* argv[] = {program, nullptr};
    if (::posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() { end(); }
  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // A line of /proc/PID/status in MB ("VmRSS", "VmHWM").
  double statusMb(const std::string& key) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.starts_with(key + ":")) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
  }
  // Ends it through its shutdown, as a logout does.
  void end() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto until = Clock::now() + 10s;
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (Clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(5ms);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

bool waitFor(const fs::path& path, const Program& program, std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (!fs::exists(path)) {
    if (Clock::now() > until || !program.running()) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// The settings file an ordinary end writes: one run of the program without one.
std::optional<std::string> ordinarySettings(const fs::path& home, const kz::tools::DataServer& server) {
  {
    Program program(home, server);
    if (!program.started() || !waitFor(home / "DataFolder", program, 60s)) return std::nullopt;
  }
  return kz::files::readBytes((home / "AppData.dat").string());
}

void BM_StartToTheFirstWindow(benchmark::State& state) {
  const bool huge = state.range(0) == 1;
  const fs::path home = fs::temp_directory_path() / ("kz-bench-startup-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  kz::tools::DataServer server;
  if (!server.start() || !server.setPage("/", "root") || !server.setPage("/memocopy/", "Kazusora データサーバー\r\n"))
    return state.SkipWithError("no loopback server");
  const auto line = ordinarySettings(home, server);
  if (!line || line->empty()) return state.SkipWithError("the program did not start (the server's update minutes?)");
  const std::string settings = (home / "AppData.dat").string();
  double rss = 0, peak = 0;
  for (auto _ : state) {
    // Each start finds the file as it was: the end before replaced it with its own line.
    fs::remove_all(home / "DataFolder");
    const int fd = ::open(settings.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string head = huge ? *line + "\r\n" : *line;
    const bool written = fd >= 0 && ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                         (!huge || ::ftruncate(fd, kHugeSettingsFile) == 0);
    if (fd >= 0) ::close(fd);
    if (!written) return state.SkipWithError("no settings file");

    const auto launched = Clock::now();
    Program program(home, server);
    if (!program.started() || !waitFor(home / "DataFolder", program, 120s))
      return state.SkipWithError("no first window");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - launched).count());
    // Up and idle: what it holds while the user works.
    std::this_thread::sleep_for(300ms);
    rss = program.statusMb("VmRSS");
    peak = program.statusMb("VmHWM");
  }
  state.counters["VmRSS_MB"] = rss;
  state.counters["VmHWM_MB"] = peak;
  state.SetLabel(huge ? "a good first line, then 3 GB" : "an ordinary settings file");
  fs::remove_all(home);
}
BENCHMARK(BM_StartToTheFirstWindow)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
