// The real program, started as a user starts it (its own folder, the offscreen platform, a
// loopback data server), and ended by the signals that logout and shutdown (SIGTERM), a closed
// terminal (SIGHUP) and Ctrl+C (SIGINT) send: it must go through its shutdown, so the settings
// file is written and the instance lock freed, and be gone within a few seconds, also while
// its start-up waits on a question or on a server that does not answer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "data_server.h"
#include "platform/files.h"
#include "platform/services.h"

extern char** environ;

namespace kz {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: a sanitizer build on a busy machine starts slowly.
constexpr auto kStartLimit = 60s;
// "Within a few seconds": the shutdown itself takes milliseconds.
constexpr auto kEndLimit = 5s;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

struct Case {
  const char* name;
  std::vector<int> signals;  // sent one right after the other
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start-up refuses to run while the data server updates (Tuesday and Friday around 13:00
    // in Japan); the test has nothing to say then.
    const DateTime now = makeSystemClock()->now();
    const int minute = now.hour() * 60 + now.minute();
    if ((now.weekday() == 3 || now.weekday() == 6) && minute >= 12 * 60 + 55 && minute <= 13 * 60 + 7)
      GTEST_SKIP() << "the data server's update minutes";

    char pattern[] = "/tmp/kz-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    home_ = std::string(pattern) + "/";
    ASSERT_TRUE(server_.start());
    ASSERT_TRUE(server_.setPage("/", "root"));
    ASSERT_TRUE(server_.setPage("/memocopy/", "Kazusora データサーバー\r\n"));
  }
  void TearDown() override {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (!home_.empty() && !HasFailure()) std::filesystem::remove_all(home_);
    if (HasFailure()) std::fprintf(stderr, "the program's folder and log: %s\n", home_.c_str());
  }

  void startProgram(const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      if (!var.starts_with("KAZUSORA_") && !var.starts_with("QT_QPA_PLATFORM=")) env.push_back(var);
    }
    env.push_back("KAZUSORA_HOME=" + home_);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    for (const char* server : {"KAZUSORA_DATA_SERVER", "KAZUSORA_PORTAL", "KAZUSORA_MIRROR1", "KAZUSORA_MIRROR2"})
      env.push_back(std::string(server) + "=" + server_.baseUrl());
    // A variable given here takes the place of the one inherited.
    for (const std::string& var : extraEnv) {
      const std::string name = var.substr(0, var.find('=') + 1);
      std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
      env.push_back(var);
    }
    std::vector<char*> envp;
    for (std::string& var : env) envp.push_back(var.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = home_ + "program.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char program[] = KZ_PROGRAM_PATH;
    char* argv[] = {program, nullptr};
    const int failed = ::posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(failed, 0) << std::strerror(failed);
  }

  // True while the program runs; once it has ended, its wait status is kept.
  bool running() {
    if (status_) return false;
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done != pid_) return true;
    status_ = status;
    pid_ = -1;
    return false;
  }

  // Sends the signals and waits for the end; the time from the first signal to the end.
  std::chrono::milliseconds endWith(const std::vector<int>& signals) {
    const auto sent = Clock::now();
    // Never to pid 0 or -1: a program that has already ended has no pid to send to.
    if (pid_ > 0)
      for (int sig : signals) ::kill(pid_, sig);
    waitUntil([this] { return !running(); }, 30s);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    std::printf("signal to exit: %lld ms\n", static_cast<long long>(took.count()));
    RecordProperty("signal_to_exit_ms", static_cast<int>(took.count()));
    return took;
  }

  void expectEndedThroughTheShutdown(std::chrono::milliseconds took, std::chrono::milliseconds limit = kEndLimit) {
    ASSERT_TRUE(status_) << "still running 30 s after the signal";
    EXPECT_TRUE(WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0)
        << (WIFSIGNALED(*status_) ? "ended by signal " + std::to_string(WTERMSIG(*status_))
                                  : "exit status " + std::to_string(WEXITSTATUS(*status_)));
    EXPECT_LT(took, limit);
    // The settings file: one line of 188 fields, written by the shutdown.
    const auto settings = files::readBytes(home_ + "AppData.dat");
    ASSERT_TRUE(settings) << "no settings file";
    EXPECT_EQ(std::count(settings->begin(), settings->end(), '#'), 187);
    EXPECT_TRUE(settings->ends_with("@"));
    // The instance lock is free: a next start would run.
    const int fd = ::open((home_ + "kazusora.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
  }

  bool exists(const std::string& name) const { return files::exists(home_ + name); }

  void waitUntilIdle() {
    ASSERT_TRUE(waitUntil([this] { return exists("DataFolder") || !running(); }, kStartLimit));
    ASSERT_TRUE(running()) << "the program ended on its own";
    std::this_thread::sleep_for(500ms);
  }

  tools::DataServer server_;
  std::string home_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

class ProgramEndedBySignal : public RealProgram, public ::testing::WithParamInterface<Case> {};

// Up and idle: the start-up has fetched the notices page and made the data folder, which is
// the last thing it leaves on disk; what follows takes milliseconds.
TEST_P(ProgramEndedBySignal, WhileIdle) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
  ASSERT_FALSE(exists("AppData.dat"));
  expectEndedThroughTheShutdown(endWith(GetParam().signals));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndedBySignal,
                         ::testing::Values(Case{"Term", {SIGTERM}}, Case{"Hangup", {SIGHUP}},
                                           Case{"Interrupt", {SIGINT}},
                                           Case{"TermTwiceAndInterrupt", {SIGTERM, SIGTERM, SIGINT}}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

using ProgramEndedDuringItsStart = RealProgram;

// A time-out above 150,000 ms makes the start-up ask before anything else; the question is up
// and no server has been asked yet when the signal comes. It ends without an answer.
TEST_F(ProgramEndedDuringItsStart, WhileAQuestionIsUp) {
  ASSERT_TRUE(files::writeText(home_ + "TimeOut.txt", "200000"));
  startProgram();
  ASSERT_TRUE(waitUntil([this] { return exists("kazusora.lock") || !running(); }, kStartLimit));
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(running()) << "the program ended on its own";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_EQ(server_.requestCount("/"), 0);
  EXPECT_FALSE(exists("DataFolder"));
}

// The notices page never comes (the please-wait window is up, the request would wait for the
// whole time-out): the request gives up at the signal, so the shutdown runs and saves.
TEST_F(ProgramEndedDuringItsStart, WhileTheServerDoesNotAnswer) {
  server_.setFault("/memocopy/", tools::DataServer::Fault::Silent);
  startProgram();
  ASSERT_TRUE(waitUntil([this] { return server_.requestCount("/memocopy/") > 0 || !running(); }, kStartLimit));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(running()) << "the program ended on its own";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_FALSE(exists("DataFolder"));
}

using ProgramOnASlowDisk = RealProgram;

// A disk whose flush takes longer than the shutdown's own time limit (a busy spinning disk, a
// USB stick, a network home; tests/app/slow_disk.cpp, switched on once the program is up):
// the time limit is for waiting, not for writing, so the settings are saved whole, no
// temporary file is left, and the program then ends by itself.
TEST_F(ProgramOnASlowDisk, SavesItsSettingsWholeBeforeItEnds) {
  const std::string slowDisk = home_ + "slow-disk";
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The slow disk is loaded before the sanitizer's run-time, which then must not object.
  startProgram({"LD_PRELOAD=" KZ_SLOW_DISK_PATH, "KZ_SLOW_DISK=" + slowDisk,
                std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
  ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
  ASSERT_FALSE(exists("AppData.dat"));
  ASSERT_TRUE(files::writeBytesAtomic(slowDisk, "6"));
  const auto took = endWith({SIGTERM});
  expectEndedThroughTheShutdown(took, 30s);
  EXPECT_GE(took, 6s);
  for (const auto& e : std::filesystem::directory_iterator(home_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace kz
