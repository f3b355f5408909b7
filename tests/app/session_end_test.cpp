// The real program, started as a user starts it (its own folder, the offscreen platform, a
// loopback data server), and ended by the signals that logout and shutdown (SIGTERM), a closed
// terminal (SIGHUP) and Ctrl+C (SIGINT) send: it must go through its shutdown, so the settings
// file is written and the instance lock freed, and be gone within a few seconds, also while
// its start-up waits on a question or on a server that does not answer, and keep the user's
// files that a window has not read yet. Where a user's keys are needed, the program runs on an
// X server of the test's own (Xvfb) and xdotool types them; without either that test skips.
// That X server going away (a crash, a lost remote display) ends the program the same way.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data_server.h"
#include "desktop_buses.h"
#include "draw_book.h"
#include "platform/end_request.h"
#include "platform/files.h"
#include "platform/services.h"

#include "real_program.h"

namespace kz {
namespace {

using namespace app_test;
using Clock = std::chrono::steady_clock;  // the test's own, not the program's

struct Case {
  const char* name;
  std::vector<int> signals;  // sent one right after the other
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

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
  ASSERT_TRUE(waitUntil([this] { return exists("kazusora.lock") || !running(); }, kWaitLimit));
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
  ASSERT_TRUE(waitUntil([this] { return server_.requestCount("/memocopy/") > 0 || !running(); }, kWaitLimit));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(running()) << "the program ended on its own";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_FALSE(exists("DataFolder"));
}

using ProgramEndedWhileItsMemoWarns = RealProgram;

// The memo's text file cannot be read, so opening the memo window ("メモ(&F)") warns before its
// marks file is read; the session ends under that warning. The closing window writes neither
// file: the marks it never got must not replace the user's.
TEST_F(ProgramEndedWhileItsMemoWarns, KeepsTheFilesItHasNotRead) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  const std::string text = "\x80";  // not CP932
  const std::string marks = "0000001000000000100000000000000000000000000";  // 07 and 17
  ASSERT_TRUE(files::writeBytesAtomic(home_ + "MemoData.dat", text));
  ASSERT_TRUE(files::writeBytesAtomic(home_ + "Memo2Data.dat", marks));

  std::string main;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main));
  ASSERT_TRUE(display.typeInto(main, {"alt+f"})) << "the main window did not take the keys";
  // The warning's box is the second window titled so (the memo window shows after its load).
  ASSERT_TRUE(waitUntil([&] { return display.windowsTitled("Kazusora").size() == 2 || !running(); }, kWaitLimit))
      << "the memo's warning did not come up";
  ASSERT_TRUE(running());

  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), text);
  EXPECT_EQ(files::readBytes(home_ + "Memo2Data.dat"), marks);
}

using ProgramWithFifosForItsFiles = RealProgram;

// FIFOs named as the settings file and as the memo's text file (nothing ever writes to them):
// the start-up warns that its settings cannot be read instead of waiting in open(2) for good,
// goes on to its main window, the memo window warns as for a file it cannot read, and the
// program ends through its shutdown, both FIFOs left as they were.
TEST_F(ProgramWithFifosForItsFiles, WarnsAndGoesOnInsteadOfWaiting) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  for (const char* name : {"AppData.dat", "MemoData.dat"}) ASSERT_EQ(::mkfifo((home_ + name).c_str(), 0644), 0);

  startProgram(display.name());
  std::vector<std::string> windows;
  ASSERT_TRUE(waitUntil([&] { return (windows = display.windowsTitled("Kazusora")).size() == 1 || !running(); },
                        kWaitLimit))
      << "no warning about the settings came up";
  ASSERT_TRUE(running());
  ASSERT_TRUE(display.typeInto(windows[0], {"Return"}));
  ASSERT_TRUE(waitUntil(
      [&] { return (exists("DataFolder") && (windows = display.windowsTitled("Kazusora")).size() == 1) || !running(); },
      kWaitLimit));
  ASSERT_TRUE(running()) << "the program ended on its own";
  ASSERT_TRUE(display.typeInto(windows[0], {"alt+f"}));
  ASSERT_TRUE(waitUntil([&] { return display.windowsTitled("Kazusora").size() == 2 || !running(); }, kWaitLimit))
      << "the memo's warning did not come up";

  const auto took = endWith({SIGTERM});
  ASSERT_TRUE(status_);
  EXPECT_TRUE(WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0);
  EXPECT_LT(took, kEndLimit);
  for (const char* name : {"AppData.dat", "MemoData.dat"}) {
    struct stat st {};
    EXPECT_TRUE(::lstat((home_ + name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << name;
  }
}

using ProgramStartedWithoutStandardStreams = RealProgram;

// Started with standard output and error closed (`kazusora >&- 2>&-`, as some launchers and
// detached starts do) while Qt has a warning to print (a runtime folder that others may read):
// the warning goes nowhere, and the program stays up with its main window shown until a signal
// ends it through its shutdown.
TEST_F(ProgramStartedWithoutStandardStreams, StaysUpAndShowsItsMainWindowThroughAWarning) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  const std::string runtime = home_ + "runtime";
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
  standardStreamsClosed_ = true;
  std::string main;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main, {"XDG_RUNTIME_DIR=" + runtime}));
  // A warning read as an end request ended it a few seconds after the start.
  std::this_thread::sleep_for(4s);
  ASSERT_TRUE(running()) << "the program ended on its own";
  EXPECT_EQ(display.windowsTitled("Kazusora"), std::vector<std::string>{main});
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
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
  startProgram("", {"LD_PRELOAD=" KZ_SLOW_DISK_PATH, "KZ_SLOW_DISK=" + slowDisk,
                std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
  ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
  ASSERT_FALSE(exists("AppData.dat"));
  ASSERT_TRUE(files::writeBytesAtomic(slowDisk, "6"));
  const auto took = endWith({SIGTERM});
  expectEndedThroughTheShutdown(took);
  EXPECT_GE(took, 6s);
  for (const auto& e : std::filesystem::directory_iterator(home_))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

class ProgramLosingItsDisplay : public RealProgram {
 protected:
  // Waits for the end after the display went; the time it took.
  std::chrono::milliseconds endWithoutSignal() {
    const auto lost = Clock::now();
    endAskedAt_ = std::filesystem::file_time_type::clock::now();
    waitUntil([this] { return !running(); }, kWaitLimit);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lost);
    std::printf("display lost to exit: %lld ms\n", static_cast<long long>(took.count()));
    return took;
  }
};

struct Wait {
  const char* name;
  const char* path;                // the page that never comes
  std::vector<std::string> keys;   // what starts the wait on the main window; none: the start-up's
};
void PrintTo(const Wait& w, std::ostream* os) { *os << w.name; }

class ProgramLosingItsDisplayInAWait : public ProgramLosingItsDisplay, public ::testing::WithParamInterface<Wait> {};

// A server takes the request and never answers (the please-wait window is up, the request
// would wait for the whole time-out) and the X server goes meanwhile: the wait passes over no
// queue where Qt would notice, yet it gives up at once, and the shutdown runs and saves.
TEST_P(ProgramLosingItsDisplayInAWait, EndsAtOnce) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  const Wait& wait = GetParam();
  server_.setFault(wait.path, tools::DataServer::Fault::Silent);
  if (wait.keys.empty()) {
    startProgram(display.name());
  } else {
    std::string main;
    ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main));
    ASSERT_TRUE(display.typeInto(main, wait.keys)) << "the main window did not take the keys";
  }
  ASSERT_TRUE(waitUntil([&] { return server_.requestCount(wait.path) > 0 || !running(); }, kWaitLimit));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(running()) << "the program ended on its own";
  const auto lost = Clock::now();
  display.stop();
  endWithoutSignal();
  expectEndedThroughTheShutdown(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lost));
}

INSTANTIATE_TEST_SUITE_P(Waits, ProgramLosingItsDisplayInAWait,
                         ::testing::Values(Wait{"ForTheNoticesPage", "/memocopy/", {}},
                                           Wait{"ForTheDrawHistory", "/loto6/sogo.html", {"alt+a"}}),
                         [](const ::testing::TestParamInfo<Wait>& info) { return std::string(info.param.name); });

// The X server goes while the program is idle: nothing of its shutdown is lost; it writes
// the memo and the settings as at a logout, and ends with status 0.
TEST_F(ProgramLosingItsDisplay, WritesWhatItsShutdownWrites) {
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
  if (IsSkipped()) return;
  display.stop();
  expectEndedThroughTheShutdown(endWithoutSignal());
  EXPECT_TRUE(settingsWritten());
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
}

// The session ends on a slow disk and the X server goes while the shutdown writes the memo:
// that save finishes and the rest of the shutdown (the memo's marks, the settings) runs on.
TEST_F(ProgramLosingItsDisplay, DuringASlowSaveTheShutdownGoesOn) {
  const std::string slowDisk = home_ + "slow-disk";
  const char* asan = std::getenv("ASAN_OPTIONS");
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(
      display, {"LD_PRELOAD=" KZ_SLOW_DISK_PATH, "KZ_SLOW_DISK=" + slowDisk,
                std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"}));
  if (IsSkipped()) return;
  ASSERT_TRUE(files::writeBytesAtomic(slowDisk, "2"));
  const auto sent = Clock::now();
  ::kill(pid_, SIGTERM);
  // A temporary file: the memo's save is under way.
  const auto saving = [this] {
    for (const auto& e : std::filesystem::directory_iterator(home_))
      if (e.path().filename().string().find(".tmp-") != std::string::npos) return true;
    return false;
  };
  ASSERT_TRUE(waitUntil([&] { return saving() || !running(); }, kWaitLimit));
  ASSERT_FALSE(exists("MemoData.dat"));
  display.stop();
  endWithoutSignal();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  expectEndedThroughTheShutdown(took);
  EXPECT_TRUE(settingsWritten());
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
  EXPECT_EQ(files::readBytes(home_ + "Memo2Data.dat"), std::string(43, '0'));
}

// The X server stops answering (a hung server or graphics driver, a stalled remote display)
// while the main window is kept on top ("常に手前に表示する(&K)") and the memo is open, and
// then the session ends: the shutdown waits on nothing of the display's, so it writes the
// memo and the settings, and the program ends by itself with status 0, not by the last resort.
TEST_F(ProgramLosingItsDisplay, ThatStopsAnsweringTheShutdownStillWritesItsFiles) {
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
  if (IsSkipped()) return;
  const std::vector<std::string> main = display.windowsTitled("Kazusora");
  ASSERT_EQ(main.size(), 1u);
  ASSERT_TRUE(display.typeInto(main[0], {"alt+k"}));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(running());
  display.pause();
  const auto took = endWith({SIGTERM});
  display.resume();
  expectEndedThroughTheShutdown(took);
  EXPECT_TRUE(settingsWritten());
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
}

struct DisplayEnd {
  const char* name;
  const char* at;                   // where tests/app/display_end.cpp kills the X server; or
  std::chrono::milliseconds after;  // when the test stops it, after the signal
  bool stalls = false;              // at that point the server stops answering (SIGSTOP), not dies
};
void PrintTo(const DisplayEnd& e, std::ostream* os) { *os << e.name; }

class ProgramLosingItsDisplayAsItEnds : public ProgramLosingItsDisplay,
                                        public ::testing::WithParamInterface<DisplayEnd> {};

// The session ends (SIGTERM at a logout) and the X server goes while the program ends, with the
// memo open and its line typed: at a chosen point (as the shutdown puts the settings in place,
// or once the shutdown is over and Qt closes its connection to the server, where Xlib's fatal
// I/O error would end the process with status 1) or some milliseconds after the signal. Each
// time, the shutdown writes the memo and the settings, and the program ends with status 0. A
// server that stops answering once the settings are written leaves the windows' teardown
// waiting on it: the last resort ends that wait, with status 0 too, as the files are written.
TEST_P(ProgramLosingItsDisplayAsItEnds, WritesItsFilesAndEndsWithStatusZero) {
  const DisplayEnd& end = GetParam();
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  std::vector<std::string> env;
  if (end.at) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    env = {"LD_PRELOAD=" KZ_DISPLAY_END_PATH, std::string("KZ_DISPLAY_END=") + end.at,
           "KZ_DISPLAY_END_PID=" + std::to_string(display.pid()), std::string("KZ_DISPLAY_END_STALLS=") + (end.stalls ? "1" : "0"),
           std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  }
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display, env));
  if (IsSkipped()) return;
  const auto sent = Clock::now();
  ::kill(pid_, SIGTERM);
  if (!end.at) {
    std::this_thread::sleep_for(end.after);
    display.stop();
  }
  waitUntil([this] { return !running(); }, 30s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  std::printf("signal to exit: %lld ms\n", static_cast<long long>(took.count()));
  expectEndedThroughTheShutdown(took);
  EXPECT_TRUE(settingsWritten());
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
  if (HasFailure()) std::fprintf(stderr, "%s\n", files::readBytes(home_ + "program.log").value_or("").c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramLosingItsDisplayAsItEnds,
    ::testing::Values(DisplayEnd{"AsTheSettingsAreSaved", "settings", {}},
                      DisplayEnd{"StallingAsTheSettingsAreSaved", "settings", {}, true},
                      DisplayEnd{"StallingOnceItAnsweredAfterTheSettings", "answered", {}, true},
                      DisplayEnd{"GoneOnceItAnsweredAfterTheSettings", "answered", {}},
                      DisplayEnd{"AsQtClosesItsConnection", "teardown", {}},
                      DisplayEnd{"At0msAfterTheSignal", nullptr, 0ms}, DisplayEnd{"At15msAfterTheSignal", nullptr, 15ms},
                      DisplayEnd{"At30msAfterTheSignal", nullptr, 30ms}, DisplayEnd{"At45msAfterTheSignal", nullptr, 45ms},
                      DisplayEnd{"At60msAfterTheSignal", nullptr, 60ms}, DisplayEnd{"At90msAfterTheSignal", nullptr, 90ms}),
    [](const ::testing::TestParamInfo<DisplayEnd>& info) { return std::string(info.param.name); });

struct Stall {
  const char* name;
  bool memo;                        // the memo window with its typed line; else the save dialog
  std::chrono::milliseconds before;  // from the server's stop to the signal
};
void PrintTo(const Stall& s, std::ostream* os) { *os << s.name; }

class ProgramWhoseDisplayStalls : public ProgramLosingItsDisplay, public ::testing::WithParamInterface<Stall> {};

// The X server stops answering a moment before the session ends, while the program is idle
// with a text caret blinking (in the memo, or in the name box of the probability window's save
// dialog): the blink's repaint waits on the server, so the program is already stuck in Qt when
// the signal comes. It still writes the settings and the memo and ends with status 0 at once,
// not by the last resort.
TEST_P(ProgramWhoseDisplayStalls, BeforeTheSignalTheShutdownStillWritesItsFiles) {
  const Stall& stall = GetParam();
  PrivateDisplay display;
  if (stall.memo) {
    ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
    if (IsSkipped()) return;
  } else {
    if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (!display.start()) GTEST_SKIP() << "no X server could be started";
    workingFolder_ = home_;
    std::string dialog;
    ASSERT_NO_FATAL_FAILURE(openTheSaveDialog(display, dialog));
    std::this_thread::sleep_for(1500ms);  // its list read
    ASSERT_FALSE(exists("AppData.dat"));
  }
  display.pause();
  std::this_thread::sleep_for(stall.before);
  ASSERT_TRUE(running());
  const auto took = endWith({SIGTERM});
  display.resume();
  expectEndedThroughTheShutdown(took);
  if (stall.memo) {
    EXPECT_TRUE(settingsWritten());
    EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
  }
}

INSTANTIATE_TEST_SUITE_P(Stalls, ProgramWhoseDisplayStalls,
                         ::testing::Values(Stall{"MemoOpenStoppedAMomentBefore", true, 300ms},
                                           Stall{"MemoOpenStoppedLongBefore", true, 1500ms},
                                           Stall{"SaveDialogUpStoppedAMomentBefore", false, 300ms},
                                           Stall{"SaveDialogUpStoppedLongBefore", false, 1500ms}),
                         [](const ::testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });

struct Reader {
  const char* name;
  bool killed;  // the X server killed; else stopped, with SIGTERM 1.5 s later
};
void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

class ProgramWhoseOutputReaderIsGone : public ProgramLosingItsDisplay, public ::testing::WithParamInterface<Reader> {};

// The program's output goes into a pipe whose reader has ended, and the display goes (or stops
// answering before the session ends): Qt's line about the broken connection and the program's
// own about the silent display fail to be written, and that ends nothing. The shutdown writes
// the settings and the memo's line and the program ends with status 0.
TEST_P(ProgramWhoseOutputReaderIsGone, StillWritesItsFilesAtTheEnd) {
  PrivateDisplay display;
  outputReaderGone_ = true;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
  if (IsSkipped()) return;
  std::chrono::milliseconds took{};
  if (GetParam().killed) {
    display.stop();
    took = endWithoutSignal();
  } else {
    display.pause();
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(running());
    took = endWith({SIGTERM});
    display.resume();
  }
  expectEndedThroughTheShutdown(took);
  EXPECT_TRUE(settingsWritten());
  EXPECT_EQ(files::readBytes(home_ + "MemoData.dat"), kMemoText);
}

INSTANTIATE_TEST_SUITE_P(Pipes, ProgramWhoseOutputReaderIsGone,
                         ::testing::Values(Reader{"DisplayKilled", true}, Reader{"DisplayStoppedThenSignal", false}),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

// A text put on the X display's clipboard, as a user copies it from a web page: xclip holds
// it (in the foreground, so that it is ended by its own pid) until the clipboard is left.
class CopiedText {
 public:
  CopiedText(const PrivateDisplay& display, const std::string& file) {
    std::vector<std::string> argv = {"xclip", "-quiet", "-selection", "clipboard", "-in", file};
    std::vector<std::string> env = environmentWith({"DISPLAY="}, {"DISPLAY=" + display.name()});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (testing::spawnInOwnGroup(&pid_, "xclip", true, &actions, nullptr, pointersOf(argv).data(),
                                 pointersOf(env).data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Ready once the display names an owner of the clipboard with the text.
    ready_ = pid_ > 0 && waitUntil(
                             [&] {
                               return outputOf({"xclip", "-selection", "clipboard", "-out"}, display.name()).has_value();
                             },
                             kWaitLimit);
  }
  ~CopiedText() {
    if (pid_ > 0) testing::endGroup(pid_, SIGTERM, kEndLimit);
  }
  CopiedText(const CopiedText&) = delete;
  CopiedText& operator=(const CopiedText&) = delete;
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

using ProgramEndedWithPastedLines = ProgramLosingItsDisplay;

// Lines copied from a web page into the memo (Ctrl+V) bring characters CP932 cannot hold
// ("é", "–", "•", "♡", "™", "𠮷", an emoji): at the session's end, where nothing is asked, the
// memo is written with "?" for each of them and every other character kept.
TEST_F(ProgramEndedWithPastedLines, WritesTheMemoWithQuestionMarks) {
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
  if (IsSkipped()) return;
  if (!inPath("xclip")) GTEST_SKIP() << "needs xclip";
  const std::string copied = home_ + "copied.txt";
  ASSERT_TRUE(files::writeBytesAtomic(copied, "\ncafé au lait\n10–20 • ♡ ™\n吉𠮷 😀 メモ"));
  CopiedText clipboard(display, copied);
  ASSERT_TRUE(clipboard.ready()) << "xclip did not take the clipboard";
  const std::vector<std::string> memo = display.windowsTitled("Kazusora  メモ");
  ASSERT_EQ(memo.size(), 1u);
  ASSERT_TRUE(display.typeInto(memo[0], {"ctrl+v"}));
  // The paste shown, its last line ("吉𠮷 😀 メモ") the text box's fourth, 48 pixels down: the
  // clipboard's answer has come and the key has acted.
  EXPECT_TRUE(waitUntil(
      [&] { return glyphsIn(display.inkedColumns(memo[0], 178, 48, 200, 14).value_or(std::vector<bool>{})) > 0 || !running(); },
      kWaitLimit))
      << "the pasted lines did not show in the memo";
  ASSERT_TRUE(running());
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_EQ(files::readText(home_ + "MemoData.dat"),
            std::optional<std::string>("memo\r\ncaf? au lait\r\n10?20 ? ? ?\r\n吉? ? メモ"));
}

using ProgramEndedAfterTypingIntoALargeMemo = ProgramLosingItsDisplay;

// A memo of 8 MiB (a long log kept in it, well within what its reader takes): a few words
// typed at its end, and the session ends half a second later. Each key costs the key, not the
// memo, so all of them are in by then: the shutdown writes the settings and the memo with the
// words, and ends with status 0 in its usual time.
TEST_F(ProgramEndedAfterTypingIntoALargeMemo, WritesTheMemoWithEveryKeyTypedBeforeTheEnd) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  ASSERT_NO_FATAL_FAILURE(writeSettingsThatSaveTheMemo());
  const std::optional<std::string> line = text::toCp932("メモの一行 0123456789 abcdefghij\r\n");
  ASSERT_TRUE(line);
  std::string memoFile;
  while (memoFile.size() < 8 * 1024 * 1024) memoFile += *line;
  ASSERT_TRUE(files::writeBytesAtomic(home_ + "MemoData.dat", memoFile));
  std::string main;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main));
  ASSERT_TRUE(display.typeInto(main, {"alt+f"})) << "the main window did not take the keys";
  std::vector<std::string> memo;
  ASSERT_TRUE(waitUntil([&] { return !(memo = display.windowsTitled("Kazusora  メモ")).empty() || !running(); }, kWaitLimit))
      << "the memo window did not come up";
  std::this_thread::sleep_for(2s);  // its text drawn
  ASSERT_TRUE(display.typeInto(memo[0], {"Tab", "ctrl+End"}));  // from the first stop into the text
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(display.typeInto(memo[0], {"m", "e", "m", "o", "space", "m", "e", "m", "o"}));
  // Until the line shows, the keys may still wait in the program's queue, where the end of the
  // session would find them. The end of the text is its lowest line on screen, in the text box
  // (176 pixels in and 8 down, past its frame), one glyph for each letter.
  int letters = -1;
  EXPECT_TRUE(waitUntil(
      [&] { return (letters = display.glyphsOfLowestLine(memo[0], 178, 10, 500, 225).value_or(-1)) == 8 || !running(); },
      kWaitLimit))
      << "the typed line did not show in the memo; letters seen: " << letters;
  ASSERT_TRUE(running());
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_TRUE(settingsWritten());
  const std::optional<std::string> saved = files::readBytes(home_ + "MemoData.dat");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(*saved == memoFile + "memo memo")
      << saved->size() << " bytes, ending \"" << saved->substr(saved->size() - std::min<std::size_t>(saved->size(), 20))
      << "\"";
}

// Another program's text box on the display, which takes drops (kz-drop-target); what it comes
// to hold is in its file.
class DropTarget {
 public:
  DropTarget(const std::string& display, std::string file) : file_(std::move(file)) {
    std::vector<std::string> env = environmentWith({"QT_QPA_PLATFORM=", "DISPLAY="}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display});
    std::vector<std::string> argv = {KZ_DROP_TARGET_PATH, file_};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (testing::spawnInOwnGroup(&pid_, argv[0].c_str(), false, &actions, nullptr, pointersOf(argv).data(),
                                 pointersOf(env).data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~DropTarget() {
    if (pid_ > 0) testing::endGroup(pid_, SIGTERM, kEndLimit);
  }
  bool started() const { return pid_ > 0; }
  std::string text() const { return files::readBytes(file_).value_or(""); }

 private:
  std::string file_;
  pid_t pid_ = -1;
};

using ProgramWithTextDraggedOut = ProgramLosingItsDisplay;

// The memo's first word selected and dragged out of it: up out of its box first, then into
// another program's text box, whose drop takes it as a move. The memo's box shows it gone, and
// the program keeps and writes what the box shows; the drag over, the memo takes keys and its
// close button as before (the editor's scroll timer, started as the pointer left the box with
// the button down, would otherwise start the drag again and again).
TEST_F(ProgramWithTextDraggedOut, KeepsWhatTheMemoShowsAndGoesOnTakingInput) {
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));  // "memo" typed, the save box ticked
  const std::vector<std::string> memo = display.windowsTitled("Kazusora  メモ");
  ASSERT_EQ(memo.size(), 1u);
  ASSERT_TRUE(display.typeInto(memo[0], {"space", "d", "r", "a", "g", "Home", "shift+Right", "shift+Right",
                                         "shift+Right", "shift+Right", "shift+Right"}));
  DropTarget target(display.name(), home_ + "dropped.txt");
  ASSERT_TRUE(target.started());
  ASSERT_TRUE(waitUntil([&] { return !display.windowsTitled("drop target").empty(); }, kWaitLimit)) << "no drop target";
  std::this_thread::sleep_for(500ms);

  // The press on the selected "m": the memo's box stands 176 pixels in and 8 down, its text a
  // frame and a margin further.
  const auto place = display.placeOf(memo[0]);
  ASSERT_TRUE(place);
  ASSERT_TRUE(display.mouse({"mousemove", std::to_string(place->first + 182), std::to_string(place->second + 16),
                             "mousedown", "1"}));
  std::this_thread::sleep_for(200ms);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(display.mouse({"mousemove_relative", "--", "10", "-8"}));
    std::this_thread::sleep_for(60ms);
  }
  ASSERT_TRUE(display.mouse({"mousemove", "1000", "115"}));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(display.mouse({"mousemove", "1010", "118"}));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(display.mouse({"mouseup", "1"}));
  ASSERT_TRUE(waitUntil([&] { return !target.text().empty(); }, kWaitLimit)) << "nothing was dropped";
  EXPECT_EQ(target.text(), "memo ");
  std::this_thread::sleep_for(1s);  // the editor's scroll timer would have started a drag again by now

  ASSERT_TRUE(display.typeInto(memo[0], {"X"}));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(display.typeInto(memo[0], {"alt+a"}));  // 閉じる(&A)
  EXPECT_TRUE(waitUntil([&] { return display.windowsTitled("Kazusora  メモ").empty(); }, kWaitLimit))
      << "the memo did not close";
  EXPECT_EQ(files::readText(home_ + "MemoData.dat"), std::optional<std::string>("Xdrag"));
  ASSERT_TRUE(running());
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

using ProgramEndedDuringADrag = RealProgram;

// The probability window's save dialog ("名前を付けて保存(&B)", opened from the count window's
// "確率(&U)" as a user gets there) lists the user's folder, and a folder of its list is being
// dragged (the button held, the pointer moved) when the session ends: the drag is cancelled
// as every other loop is left, so the program ends at once with status 0 and nothing dropped.
TEST_F(ProgramEndedDuringADrag, CancelsItAndEndsWithStatusZero) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  // The dialog starts in the program's working folder: the user's, with a folder and a
  // weight file of theirs.
  workingFolder_ = home_;
  const std::string kept = home_ + "victim_dir/中身.txt";
  std::filesystem::create_directory(home_ + "victim_dir");
  ASSERT_TRUE(files::writeText(kept, "keep"));
  ASSERT_TRUE(files::writeText(home_ + "重み.kzw", "1#"));

  std::string dialog;
  ASSERT_NO_FATAL_FAILURE(openTheSaveDialog(display, dialog));
  std::this_thread::sleep_for(1500ms);  // its list read

  // The press on the list's first row (a folder), then the pointer moves away a little at a
  // time: Qt's drag starts, its picture a window of its own.
  const auto place = display.placeOf(dialog);
  ASSERT_TRUE(place);
  const std::size_t windowsBefore = display.windowsOf(pid_);
  ASSERT_TRUE(display.mouse({"mousemove", std::to_string(place->first + 140), std::to_string(place->second + 68),
                             "mousedown", "1"}));
  std::this_thread::sleep_for(200ms);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(display.mouse({"mousemove_relative", "3", "6"}));
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(waitUntil([&] { return display.windowsOf(pid_) > windowsBefore || !running(); }, kWaitLimit))
      << "no drag under way";
  ASSERT_TRUE(running());

  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  display.mouse({"mouseup", "1"});
  EXPECT_EQ(files::readText(kept), "keep");
  EXPECT_EQ(files::readText(home_ + "重み.kzw"), "1#");
  EXPECT_TRUE(files::exists(home_ + "DataFolder"));
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(home_ + "victim_dir")) ++entries;
  EXPECT_EQ(entries, 1u);
}

// A TCP port on the loopback where something takes the connection and never says a word (a
// stalled ssh tunnel or remote display, a hung sound daemon): the kernel accepts for the listener.
class SilentListener {
 public:
  ~SilentListener() {
    for (const int fd : {fd_, taken_})
      if (fd >= 0) ::close(fd);
  }
  // On the first free port from one far from the usual ones past `base`.
  bool start(int base) {
    for (int port = base + 400 + ::getpid() % 400, tries = 0; tries < 100; ++port, ++tries) {
      fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd_ < 0) return false;
      sockaddr_in address {};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0) {
        port_ = port;
        return true;
      }
      ::close(fd_);
      fd_ = -1;
    }
    return false;
  }
  int port() const { return port_; }
  // True once a connection has come (it is kept open, silent).
  bool connected(std::chrono::milliseconds limit) {
    pollfd ready{fd_, POLLIN, 0};
    if (taken_ < 0 && ::poll(&ready, 1, static_cast<int>(limit.count())) == 1) taken_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return taken_ >= 0;
  }
  // True while the connection taken is still open: what the other side says is read and
  // dropped; its close (or a reset) ends it.
  bool held() {
    if (taken_ < 0) return false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(taken_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) continue;
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
  }

 private:
  int fd_ = -1;
  int taken_ = -1;
  int port_ = -1;
};

// A display's TCP port that stays silent: the display's number is its port less 6000.
class SilentDisplay : public SilentListener {
 public:
  bool start() { return SilentListener::start(6000); }
  std::string name() const { return "127.0.0.1:" + std::to_string(port() - 6000); }
};

enum class NoDisplayKind { Unset, NoServer, SilentServer };

struct NoDisplay {
  const char* name;
  NoDisplayKind kind;
};
void PrintTo(const NoDisplay& d, std::ostream* os) { *os << d.name; }

class ProgramWithoutADisplay : public RealProgram, public ::testing::WithParamInterface<NoDisplay> {
 protected:
  // The program started as a user's session starts it (no platform chosen, no Wayland), with
  // DISPLAY as given (unset when empty) and an empty program folder of its own.
  void startWithDisplay(const std::string& display) {
    folder_ = home_ + "home/";
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    std::vector<std::string> env = environmentWith(
        {"KAZUSORA_", "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_SESSION_TYPE="}, {"KAZUSORA_HOME=" + folder_});
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    ASSERT_NO_FATAL_FAILURE(spawnProgram(env, home_ + "program.log"));
  }
  std::string said() const { return files::readBytes(home_ + "program.log").value_or(""); }

  std::string folder_;
};

// A start where there is no display to open (an ssh session without X forwarding), or where
// the display's server takes the connection and never answers: one plain line on stderr naming
// the display, status 1, not a crash nor a start that waits for good (the silent server is
// given up after 10 s), and nothing written into the program's folder.
TEST_P(ProgramWithoutADisplay, SaysSoAndWritesNothing) {
  std::string display;
  SilentDisplay silent;
  switch (GetParam().kind) {
    case NoDisplayKind::Unset: break;
    case NoDisplayKind::NoServer:
      for (int n = 800 + ::getpid() % 100; display.empty() && n < 1000; ++n)
        if (!files::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !files::exists("/tmp/.X" + std::to_string(n) + "-lock"))
          display = ":" + std::to_string(n);
      ASSERT_FALSE(display.empty());
      break;
    case NoDisplayKind::SilentServer:
      ASSERT_TRUE(silent.start());
      display = silent.name();
      break;
  }
  const auto started = Clock::now();
  ASSERT_NO_FATAL_FAILURE(startWithDisplay(display));
  ASSERT_TRUE(waitUntil([this] { return !running(); }, kWaitLimit)) << "still running";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  std::printf("start to exit: %lld ms\n", static_cast<long long>(took.count()));

  ASSERT_TRUE(status_);
  EXPECT_TRUE(WIFEXITED(*status_) && WEXITSTATUS(*status_) == 1)
      << (WIFSIGNALED(*status_) ? "ended by signal " + std::to_string(WTERMSIG(*status_))
                                : "exit status " + std::to_string(WEXITSTATUS(*status_)));
  EXPECT_EQ(said(), display.empty() ? "kazusora: no display: DISPLAY is not set\n"
                                    : "kazusora: cannot open display " + display + "\n");
  if (GetParam().kind == NoDisplayKind::SilentServer) {
    // Given up after 10 s, not waited on for good.
    EXPECT_LT(took, 30s);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

INSTANTIATE_TEST_SUITE_P(Starts, ProgramWithoutADisplay,
                         ::testing::Values(NoDisplay{"DisplayUnset", NoDisplayKind::Unset},
                                           NoDisplay{"NoServerOnTheDisplay", NoDisplayKind::NoServer},
                                           NoDisplay{"SilentServerOnTheDisplay", NoDisplayKind::SilentServer}),
                         [](const ::testing::TestParamInfo<NoDisplay>& info) { return std::string(info.param.name); });

using ProgramStartingOnASilentDisplay = ProgramWithoutADisplay;

// The session ends (SIGTERM at a logout) while the start waits on a display that never
// answers: the start ends at once, as the signal's own action ends a program, and writes nothing.
TEST_F(ProgramStartingOnASilentDisplay, EndsAtTheSignal) {
  SilentDisplay silent;
  ASSERT_TRUE(silent.start());
  ASSERT_NO_FATAL_FAILURE(startWithDisplay(silent.name()));
  // The program is in its start, its signals its own, and waits on the display.
  ASSERT_TRUE(silent.connected(kWaitLimit)) << said();
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(running()) << said();
  const auto took = endWith({SIGTERM});
  ASSERT_TRUE(status_);
  EXPECT_TRUE(WIFSIGNALED(*status_) && WTERMSIG(*status_) == SIGTERM)
      << (WIFSIGNALED(*status_) ? "ended by signal " + std::to_string(WTERMSIG(*status_))
                                : "exit status " + std::to_string(WEXITSTATUS(*status_)));
  // At once, not by the last resort, which would end it by the same signal after the grace.
  EXPECT_LT(took, std::chrono::seconds(kEndGraceSeconds) - 1s);
  EXPECT_EQ(said(), "");
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A desktop bus whose daemon takes the connection and never answers (stopped, hung): a local
// socket that listens and never accepts; its queue takes the connection.
class SilentBus {
 public:
  explicit SilentBus(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd_, 8) == 0;
  }
  ~SilentBus() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  bool listening() const { return listening_; }
  std::string address() const { return "unix:path=" + path_ + ",guid=00112233445566778899aabbccddeeff"; }
  // True once a connection waits in its queue.
  bool asked() const {
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 1;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool listening_ = false;
};

struct Buses {
  const char* name;
  bool sessionSilent;        // else the session bus is not there
  bool accessibilitySilent;  // else AT_SPI_BUS_ADDRESS is not set
};
void PrintTo(const Buses& b, std::ostream* os) { *os << b.name; }

class ProgramWithASilentDesktopBus : public ProgramLosingItsDisplay, public ::testing::WithParamInterface<Buses> {};

// The session bus, the accessibility bus or both take the connection and never answer: the
// main window still comes up and the end writes the files with status 0, and the program says
// which bus it started without. (Qt's accessibility bridge would wait on them for good as the
// first window is built.)
TEST_P(ProgramWithASilentDesktopBus, StartsWithoutItAndEndsWithItsFiles) {
  const Buses& buses = GetParam();
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  SilentBus session(home_ + "session-bus"), accessibility(home_ + "a11y-bus");
  ASSERT_TRUE(session.listening() && accessibility.listening());
  std::vector<std::string> env = {
      "DBUS_SESSION_BUS_ADDRESS=" + (buses.sessionSilent ? session.address() : "unix:path=" + home_ + "no-bus"),
      "XDG_RUNTIME_DIR=" + home_, "QT_ACCESSIBILITY=1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
  env.push_back(buses.accessibilitySilent ? "AT_SPI_BUS_ADDRESS=" + accessibility.address() : "AT_SPI_BUS_ADDRESS=");
  const auto started = Clock::now();
  std::string main;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main, env));
  const auto up = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  std::printf("start to the main window: %lld ms\n", static_cast<long long>(up.count()));
  // The trial asked the silent buses, and the program never waited on them.
  if (buses.sessionSilent) {
    EXPECT_TRUE(session.asked());
  }
  if (buses.accessibilitySilent) {
    EXPECT_TRUE(accessibility.asked());
  }
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  const std::string log = files::readBytes(home_ + "program.log").value_or("");
  for (const auto& [silent, variable] : {std::pair{buses.sessionSilent, "DBUS_SESSION_BUS_ADDRESS"},
                                         std::pair{buses.accessibilitySilent, "AT_SPI_BUS_ADDRESS"}}) {
    const std::string line = std::string("kazusora: the desktop bus (") + variable +
                             ") does not answer; the program starts without it\n";
    EXPECT_EQ(log.find(line) != std::string::npos, silent) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Buses, ProgramWithASilentDesktopBus,
                         ::testing::Values(Buses{"SessionBus", true, false},
                                           Buses{"AccessibilityBusWithoutASessionBus", false, true},
                                           Buses{"Both", true, true}),
                         [](const ::testing::TestParamInfo<Buses>& info) { return std::string(info.param.name); });

struct BusStall {
  const char* name;
  bool accessibilityOn;  // as with a screen reader
  bool launcherStops;    // else the accessibility bus's own daemon stops
  const char* line;      // what the program says it starts without
};
void PrintTo(const BusStall& s, std::ostream* os) { *os << s.name; }

class ProgramOnADesktopWithAccessibility : public ProgramLosingItsDisplay, public ::testing::WithParamInterface<BusStall> {
 protected:
  // True once the program shows on the accessibility bus: a connection of its process there
  // that gives its accessible root's name.
  bool showsOn(const std::string& bus, const PrivateDisplay& display) {
    const auto ask = [&](std::vector<std::string> words) {
      std::vector<std::string> argv = {"dbus-send", "--bus=" + bus, "--print-reply=literal", "--reply-timeout=2000"};
      argv.insert(argv.end(), words.begin(), words.end());
      return outputOf(argv, display.name());
    };
    const auto names = ask({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"});
    std::istringstream words(names.value_or(""));
    for (std::string name; words >> name;) {
      if (!name.starts_with(":")) continue;
      const auto pid = ask({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
      // "uint32 PID"
      if (!pid || std::atoi(pid->substr(pid->find_last_of(' ') + 1).c_str()) != pid_) continue;
      if (ask({"--dest=" + name, "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Properties.Get",
               "string:org.a11y.atspi.Accessible", "string:Name"}))
        return true;
    }
    return false;
  }
};

// A usual desktop: a session bus, and the accessibility launcher on it, its bus named on the
// display. The program starts as it did (with accessibility on, it shows on the accessibility
// bus); then the launcher or the accessibility bus's own daemon stops (SIGSTOP). The next start,
// which Qt's accessibility bridge held for 50 s (two status questions of 25 s each) or for good
// (a Hello without a time-out), comes up as promptly as the first and says what it starts
// without, and a SIGTERM ends it through its shutdown, the settings written.
TEST_P(ProgramOnADesktopWithAccessibility, StartsWhenItsServiceOrBusStops) {
  const BusStall& stall = GetParam();
  if (!inPath("Xvfb") || !inPath("xdotool") || !inPath("dbus-send")) GTEST_SKIP() << "needs Xvfb, xdotool and dbus-send";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  const std::string runtime = home_ + "runtime";
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  testing::PrivateBus session(runtime);
  if (!session.started()) GTEST_SKIP() << "needs dbus-daemon";
  testing::AccessibilityLauncher launcher(session.address(), display.name(), runtime);
  if (!launcher.started()) GTEST_SKIP() << "needs at-spi-bus-launcher";
  if (stall.accessibilityOn) {
    ASSERT_TRUE(launcher.setEnabled(true));
  }
  const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + session.address(), "XDG_RUNTIME_DIR=" + runtime,
                                        "AT_SPI_BUS_ADDRESS="};
  const auto startTimed = [&] {
    const auto started = Clock::now();
    std::string main;
    startToTheMainWindow(display, main, env);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  };

  std::chrono::milliseconds first{};
  ASSERT_NO_FATAL_FAILURE(first = startTimed());
  if (stall.accessibilityOn) {
    EXPECT_TRUE(waitUntil([&] { return showsOn(launcher.busAddress(), display) || !running(); }, kWaitLimit))
        << "the program does not show on the accessibility bus";
  }
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  status_.reset();
  // Stopped once this run has ended: a bridge that is up and sending when its bus stops is
  // another matter (Qt's, while the program runs).
  (stall.launcherStops ? launcher.launcher() : launcher.busDaemon()).pause();
  std::filesystem::last_write_time(home_ + "AppData.dat", std::filesystem::file_time_type::clock::now() - 1h);
  settingsBefore_ = std::filesystem::last_write_time(home_ + "AppData.dat");

  std::chrono::milliseconds next{};
  ASSERT_NO_FATAL_FAILURE(next = startTimed());
  std::printf("start to the main window: %lld ms, then %lld ms\n", static_cast<long long>(first.count()),
              static_cast<long long>(next.count()));
  // Held, it took 25 s more at least; the trial costs it a second.
  EXPECT_LT(next, first + 20s) << "the start was held";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_TRUE(settingsWritten());
  const std::string log = files::readBytes(home_ + "program.log").value_or("");
  EXPECT_NE(log.find(std::string("kazusora: ") + stall.line + " does not answer; the program starts without it\n"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, ProgramOnADesktopWithAccessibility,
    ::testing::Values(BusStall{"LauncherStops", false, true, "the desktop's accessibility service (org.a11y.Bus)"},
                      BusStall{"AccessibilityBusStops", false, false, "the desktop bus (the accessibility bus the display names)"},
                      BusStall{"AccessibilityBusStopsWithAccessibilityOn", true, false,
                            "the desktop bus (the accessibility bus org.a11y.Bus names)"}),
    [](const ::testing::TestParamInfo<BusStall>& info) { return std::string(info.param.name); });

using ProgramWalkedWithTheKeyboard = ProgramLosingItsDisplay;

// The notices window with a new notice, as a user answers it from the keyboard: its access key
// ticks the box and puts the focus there; three Tabs go round its three stops (the notice's
// text, the box, "閉じる(&B)") back to the box, where Space unticks and ticks it again; one more
// Tab and Space close the window, the notice acknowledged and logged.
TEST_F(ProgramWalkedWithTheKeyboard, TheNoticesWindowFromItsBoxRoundToItAndOnToItsButton) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  PrivateDisplay display;
  if (!display.start()) GTEST_SKIP() << "no X server could be started";
  ASSERT_TRUE(server_.setPage("/memocopy/", "Kazusora データサーバー\r\nKazusoraお知らせ：キーで確認します\r\n"));
  startProgram(display.name());
  std::vector<std::string> notices;
  ASSERT_TRUE(waitUntil(
      [&] { return !(notices = display.windowsTitled("Kazusora  お知らせ")).empty() || !running(); }, kWaitLimit))
      << "no notices window";
  ASSERT_TRUE(running()) << "the program ended on its own";
  ASSERT_TRUE(display.typeInto(notices[0], {"alt+a", "Tab", "Tab", "Tab", "space", "space", "Tab", "space"}));
  ASSERT_TRUE(waitUntil([&] { return display.windowsTitled("Kazusora  お知らせ").empty() || !running(); }, kWaitLimit))
      << "the notices window is still up";
  ASSERT_TRUE(waitUntil([&] { return display.windowsTitled("Kazusora").size() == 1 || !running(); }, kWaitLimit))
      << "the main window did not come up";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_EQ(files::readText(home_ + "InfoLog.txt"), std::optional<std::string>("キーで確認します\r\n\r\n"));
}

// The memo window, its text typed into: Tab leaves the text for the next stop, where a letter
// does nothing, and Shift+Tab comes back; as many Tabs as the window has stops (its shortcut
// button, the text, 43 number buttons, the reset, the save box, four buttons of the bottom
// row, the on-top box and the help button: 53, a prime, so each is passed once) come round to
// the text and one fewer does not, and the same backwards. The memo written at the end holds
// what went into its text alone.
TEST_F(ProgramWalkedWithTheKeyboard, TheMemoRoundItsFiftyThreeStopsBothWays) {
  PrivateDisplay display;
  ASSERT_NO_FATAL_FAILURE(startWithAMemo(display));
  if (IsSkipped()) return;
  const std::vector<std::string> memo = display.windowsTitled("Kazusora  メモ");
  ASSERT_EQ(memo.size(), 1u);
  std::vector<std::string> keys = {"a", "Tab", "b", "shift+Tab", "c"};
  for (const char* way : {"Tab", "shift+Tab"}) {
    std::vector<std::string> round(52, way);
    round.push_back("z");  // on the stop before the text: no letter lands
    round.push_back(way);
    round.push_back(std::string(way) == "Tab" ? "x" : "y");
    keys.insert(keys.end(), round.begin(), round.end());
  }
  ASSERT_TRUE(display.typeInto(memo[0], keys));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(running());
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  EXPECT_EQ(files::readText(home_ + "MemoData.dat"), std::optional<std::string>("memoacxy"));
}

enum class SoundFaultKind {
  SilentServer,  // PULSE_SERVER names a loopback port that takes the connection and never answers
  HungOpen,      // the mixer's open never returns (tests/app/hung_sound.cpp)
  HungClose,     // the mixer opens (SDL's dummy driver) and its close never returns
  Working,       // the mixer opens and closes (SDL's dummy driver): the end closes the cue
  NoCard,        // SDL's ALSA back end started where there may be no card at all
};

struct SoundFault {
  const char* name;
  SoundFaultKind kind;
  bool onX;  // on an X server of the test's own; else offscreen
};
void PrintTo(const SoundFault& f, std::ostream* os) { *os << f.name; }

class ProgramWithASoundSystemThatHangs : public RealProgram, public ::testing::WithParamInterface<SoundFault> {
 protected:
  std::string soundLog() const { return files::readBytes(home_ + "sound.log").value_or(""); }
  bool soundLogHas(const std::string& line) const { return soundLog().find(line + "\n") != std::string::npos; }

  // The program's sound helper (kazusora-sound), among the children of any of its threads; -1
  // when it has none.
  static pid_t soundHelperOf(pid_t program) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(program) + "/task", error)) {
      std::istringstream children(files::readBytes(task.path().string() + "/children").value_or(""));
      for (pid_t child; children >> child;)
        if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error).filename() == "kazusora-sound")
          return child;
    }
    return -1;
  }
  // Whether a library of that name is mapped into the process.
  static bool maps(pid_t pid, const std::string& library) {
    return files::readBytes("/proc/" + std::to_string(pid) + "/maps").value_or("").find("/" + library) != std::string::npos;
  }
  // The program, a child of the test's, has ended with all its threads, and is not reaped: its
  // main thread shows as ended (a zombie) while the rest of it still tears down.
  bool programEnded() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
  }
  // Gone, or its main thread ended and not yet reaped.
  static bool ended(pid_t pid) {
    const auto stat = files::readBytes("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    const std::size_t close = stat->rfind(')');
    return close != std::string::npos && close + 2 < stat->size() && ((*stat)[close + 2] == 'Z' || (*stat)[close + 2] == 'X');
  }
};

// The sound cue is opened as the start ends and closed first thing in the shutdown. The sound
// library runs in the program's sound helper, never in the program: a sound system that hangs
// (a sound server that takes the connection and never answers, the mixer's open or close that
// never returns) or one that starts its machinery for no card costs the cue alone: the program
// comes up with its main window, and a signal then takes it through its shutdown, which writes
// the settings, and it ends with status 0, not by the last resort. The helper goes by itself
// once the program has ended, before the test would end what is left of the program's group.
TEST_P(ProgramWithASoundSystemThatHangs, TheEndStillWritesItsFiles) {
#ifndef KZ_HAVE_SDL_MIXER
  GTEST_SKIP() << "built without SDL_mixer: the program has no sound cue";
#endif
  const SoundFault& fault = GetParam();
  PrivateDisplay display;
  if (fault.onX) {
    if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (!display.start()) GTEST_SKIP() << "no X server could be started";
  }
  SilentListener soundServer;
  // The shim is loaded (into the helper as into the program) before the sanitizer's run-time,
  // which then must not object.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> env = {"LD_PRELOAD=" KZ_HUNG_SOUND_PATH, "KZ_SOUND_LOG=" + home_ + "sound.log",
                                  std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  if (fault.kind == SoundFaultKind::SilentServer) {
    ASSERT_TRUE(soundServer.start(14000));
    env.insert(env.end(), {"KZ_HUNG_SOUND=", "SDL_AUDIODRIVER=pulseaudio",
                           "PULSE_SERVER=tcp:127.0.0.1:" + std::to_string(soundServer.port())});
  } else if (fault.kind == SoundFaultKind::NoCard) {
    // Its runtime folder and home the test's own, empty: no sound server, no ALSA configuration
    // of the user's.
    const std::string run = home_ + "run";
    std::filesystem::create_directory(run);
    std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    env.insert(env.end(), {"KZ_HUNG_SOUND=", "SDL_AUDIODRIVER=alsa", "PULSE_SERVER=", "XDG_RUNTIME_DIR=" + run,
                           "HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "config"});
  } else {
    const char* hung = fault.kind == SoundFaultKind::HungOpen ? "open" : fault.kind == SoundFaultKind::HungClose ? "close" : "";
    env.insert(env.end(), {std::string("KZ_HUNG_SOUND=") + hung, "SDL_AUDIODRIVER=dummy"});
  }
  startProgram(fault.onX ? display.name() : "", env);

  // Up (the data folder is the start's last file) and the sound where the case needs it: the
  // connection taken, the open begun and hanging, or the mixer open.
  const auto soundThere = [&] {
    switch (fault.kind) {
      case SoundFaultKind::SilentServer: return soundServer.connected(5ms);
      case SoundFaultKind::HungOpen: return soundLogHas("open");
      case SoundFaultKind::NoCard: return soundLogHas("failed") || soundLogHas("opened");
      default: return soundLogHas("opened");
    }
  };
  bool up = false, sound = false;
  ASSERT_TRUE(waitUntil([&] { return ((up = up || exists("DataFolder")) && (sound = sound || soundThere())) || !running(); },
                        kWaitLimit))
      << "data folder " << up << ", sound reached " << sound << ", sound log \"" << soundLog() << "\"";
  ASSERT_TRUE(running()) << "the program ended on its own";
  if (fault.onX) {
    // The cue holds no window: the main window comes up while the sound server still holds the
    // connection, not once the sound library has given it up.
    bool shown = false, held = true;
    waitUntil([&] { return (shown = display.windowsTitled("Kazusora").size() == 1) || !(held = soundServer.held()) || !running(); },
              kWaitLimit);
    EXPECT_TRUE(shown && held) << "main window shown " << shown << ", the sound server's connection held " << held;
    ASSERT_TRUE(running()) << "the program ended on its own";
  }
  ASSERT_FALSE(exists("AppData.dat"));
  const pid_t helper = soundHelperOf(pid_);
  ASSERT_GT(helper, 0) << "no sound helper among the program's children";
  EXPECT_TRUE(maps(helper, "libSDL2_mixer")) << "the helper has no sound library";
  EXPECT_FALSE(maps(pid_, "libSDL2")) << "the sound library is in the program's own process";

  // The program's end, and then the helper's, each by itself: the test neither reaps the one nor
  // ends the other meanwhile.
  const auto sent = Clock::now();
  endAskedAt_ = std::filesystem::file_time_type::clock::now();
  ::kill(pid_, SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return programEnded(); }, kWaitLimit)) << "still running after the signal";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  std::printf("signal to exit: %lld ms\n", static_cast<long long>(took.count()));
  EXPECT_TRUE(waitUntil([&] { return ended(helper); }, kWaitLimit)) << "the helper outlived the program";
  EXPECT_FALSE(running());
  expectEndedThroughTheShutdown(took);
  if (fault.kind == SoundFaultKind::HungClose) {
    EXPECT_TRUE(soundLogHas("close")) << soundLog();
  }
  if (fault.kind == SoundFaultKind::Working) {
    EXPECT_TRUE(soundLogHas("closed")) << soundLog();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, ProgramWithASoundSystemThatHangs,
    ::testing::Values(SoundFault{"SilentSoundServer", SoundFaultKind::SilentServer, false},
                      SoundFault{"SilentSoundServerOnX", SoundFaultKind::SilentServer, true},
                      SoundFault{"MixerOpenHangs", SoundFaultKind::HungOpen, false},
                      SoundFault{"MixerCloseHangs", SoundFaultKind::HungClose, false},
                      SoundFault{"MixerWorks", SoundFaultKind::Working, false},
                      SoundFault{"NoSoundCard", SoundFaultKind::NoCard, false}),
    [](const ::testing::TestParamInfo<SoundFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz
