// The real program, started as a user starts it (its own folder, a loopback data server, the
// offscreen platform or an X server of the test's own), and that X server: what the tests of
// the whole program share.
#pragma once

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
#include "own_groups.h"
#include "platform/desktop_bus.h"
#include "platform/end_request.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/text.h"

extern char** environ;

namespace kz::app_test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Every wait on the program ends as soon as what it waits for comes (a window, a file, the
// exit), so its bound only ends a wait for what never comes; a sanitizer build on a busy
// machine (load 30 on 8 cores) can take tens of seconds to start or to open a window.
inline constexpr auto kWaitLimit = 90s;
// The shutdown itself takes milliseconds, but on a busy machine its saves (a flush queued behind
// other programs' writes) and the exit of a sanitizer build have taken 11 s. What tells a shutdown
// that ran from one stuck is the status: the last resort ends a shutdown that overruns its
// grace by the signal, so this bound only catches a program that never ends.
inline constexpr auto kEndLimit = 30s;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Waits until the condition has held for `steady` without a break (what a program still busy
// with earlier input shows for a moment does not count); false when it has not within `limit`.
bool steadyFor(const std::function<bool()>& condition, std::chrono::milliseconds steady,
               std::chrono::milliseconds limit);

// This process's environment with the given variables dropped and `extra` added; the session bus
// the one `extra` names, else none (kNoBusAddress).
std::vector<std::string> environmentWith(const std::vector<std::string>& drop,
                                         const std::vector<std::string>& extra);

std::vector<char*> pointersOf(std::vector<std::string>& texts);

bool inPath(const std::string& program);

// Runs a program from PATH on the X display and returns what it printed; nullopt when it
// could not run or failed.
std::optional<std::string> outputOf(std::vector<std::string> argv, const std::string& display);

// How many glyphs a row of inked pixel columns shows: runs of three columns or more (a caret or
// a frame's edge is one column).
int glyphsIn(const std::vector<bool>& inked);
// The columns of those glyphs: the thinner runs (a blinking caret) left out.
std::vector<bool> glyphColumns(std::vector<bool> inked);

// An X server of the test's own, on the first free display from a number far from the usual
// ones, so that tests running at once and the machine's own displays are left alone.
class PrivateDisplay {
 public:
  ~PrivateDisplay() { stop(); }
  // The server goes, as at a logout without a session manager or when it crashes: every
  // program on it loses its display.
  void stop() {
    stopWindowManager();
    if (pid_ <= 0) return;
    testing::endGroup(pid_, SIGTERM, kEndLimit);  // a paused one too
    removeLeftovers();
    pid_ = -1;
  }
  // The server stops answering, its connections left open (a hung server or graphics driver,
  // a remote display that stalls), and goes on.
  void pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
  }
  void resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
  }
  bool start() {
    for (int n = 400 + ::getpid() % 400, tries = 0; tries < 40; ++n, ++tries) {
      if (files::exists(socketOf(n)) || files::exists(lockOf(n))) continue;
      name_ = ":" + std::to_string(n);
      // No reset when its last client leaves: the test's own xdotool calls come and go while
      // the program connects, and a connection made during a reset fails.
      std::vector<std::string> argv = {"Xvfb", name_, "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      const int failed =
          testing::spawnInOwnGroup(&pid_, "Xvfb", true, &actions, nullptr, pointersOf(argv).data(), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (failed) return false;
      // Ours once its lock names it: another test may have started a server on the same
      // number a moment earlier, whose socket is there while ours gives up.
      bool exited = false;
      const bool up = waitUntil(
          [&] {
            exited = testing::groupEnded(pid_);
            return exited || (files::exists(socketOf(n)) && lockNames(n, pid_));
          },
          kWaitLimit);
      if (up && !exited) {
        number_ = n;
        return true;
      }
      if (!exited) testing::endGroup(pid_);
      pid_ = -1;  // another server took that display meanwhile: the next one
    }
    return false;
  }
  const std::string& name() const { return name_; }
  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // A window manager on the display (openbox, as a lightweight desktop has it), its files and
  // log in `folder`; true once it has taken the display. Ended with the display, or before.
  bool startWindowManager(const std::string& folder);
  void stopWindowManager();
  bool windowManaged() const { return wmPid_ > 0; }
  // Asks the window to close as its title bar's close button does: through the window
  // manager when there is one, else the WM_DELETE_WINDOW message a window manager would send.
  bool askToClose(const std::string& window) const;
  // The window with the keyboard (xdotool's id); empty when none of the clients has it (the
  // root, none, or a window of no client).
  std::string focused() const {
    const auto id = outputOf({"xdotool", "getwindowfocus"}, name_);
    return id && id->size() > 1 ? id->substr(0, id->size() - 1) : std::string();
  }
  // The window manager's windows from the bottom up (_NET_CLIENT_LIST_STACKING), as xdotool's ids.
  std::vector<std::string> stackingOrder() const;
  // Whether the window's state asks to be kept above others (_NET_WM_STATE_ABOVE): what a
  // window kept on top shows, with a window manager or without one.
  bool keptAbove(const std::string& window) const;
  std::string titleOf(const std::string& window) const {
    const auto title = outputOf({"xdotool", "getwindowname", window}, name_);
    return title && !title->empty() ? title->substr(0, title->size() - 1) : std::string();
  }

  // The visible top-level windows titled exactly so.
  std::vector<std::string> windowsTitled(const std::string& title) const {
    const auto ids = outputOf({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, name_);
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end; ids && (end = ids->find('\n', from)) != std::string::npos; from = end + 1)
      if (end > from) out.push_back(ids->substr(from, end - from));
    return out;
  }
  // The visible top-level windows of a process (a drag's picture is one of its own).
  std::size_t windowsOf(pid_t pid) const {
    const auto ids = outputOf({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, name_);
    return ids ? static_cast<std::size_t>(std::count(ids->begin(), ids->end(), '\n')) : 0;
  }
  // Where the window's client area is on the screen.
  std::optional<std::pair<int, int>> placeOf(const std::string& window) const {
    const auto shell = outputOf({"xdotool", "getwindowgeometry", "--shell", window}, name_);
    const std::size_t x = shell ? shell->find("X=") : std::string::npos, y = shell ? shell->find("Y=") : std::string::npos;
    if (x == std::string::npos || y == std::string::npos) return std::nullopt;
    return std::pair{std::atoi(shell->c_str() + x + 2), std::atoi(shell->c_str() + y + 2)};
  }
  // The mouse, as xdotool's commands ("mousemove", "400", "300", "mousedown", "1").
  bool mouse(const std::vector<std::string>& commands) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), commands.begin(), commands.end());
    return outputOf(argv, name_).has_value();
  }
  // Which pixels of a rectangle of the window (its client area's coordinates) hold ink, a pixel
  // darker than mid-grey: what the user sees drawn there, row by row. nullopt when the server
  // does not give the picture.
  using Ink = std::vector<std::vector<bool>>;
  std::optional<Ink> inkedPixels(const std::string& window, int x, int y, int width, int height) const {
    xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
    std::optional<Ink> rows;
    if (!xcb_connection_has_error(c)) {
      const auto id = static_cast<xcb_window_t>(std::strtoul(window.c_str(), nullptr, 10));
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, static_cast<int16_t>(x), static_cast<int16_t>(y),
                           static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
          nullptr);
      // A 24-bit screen: four bytes a pixel, blue first.
      if (image && xcb_get_image_data_length(image) == width * height * 4) {
        const uint8_t* px = xcb_get_image_data(image);
        rows.emplace(height, std::vector<bool>(width, false));
        for (int row = 0; row < height; ++row)
          for (int col = 0; col < width; ++col) {
            const uint8_t* p = px + (row * width + col) * 4;
            (*rows)[row][col] = p[0] + p[1] + p[2] < 3 * 128;
          }
      }
      std::free(image);
    }
    xcb_disconnect(c);
    return rows;
  }
  // The columns of such a rectangle that hold ink in any of its rows.
  static std::vector<bool> columnsOf(const Ink& rows, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::vector<bool> columns(rows.empty() ? 0 : rows[0].size(), false);
    for (std::size_t row = from; row < std::min(to, rows.size()); ++row)
      for (std::size_t col = 0; col < columns.size(); ++col) columns[col] = columns[col] || rows[row][col];
    return columns;
  }
  std::optional<std::vector<bool>> inkedColumns(const std::string& window, int x, int y, int width, int height) const {
    const auto rows = inkedPixels(window, x, y, width, height);
    return rows ? std::optional(columnsOf(*rows)) : std::nullopt;
  }
  // The glyphs of the lowest line of text in the rectangle: its lowest run of inked rows.
  std::optional<int> glyphsOfLowestLine(const std::string& window, int x, int y, int width, int height) const {
    const auto rows = inkedPixels(window, x, y, width, height);
    if (!rows) return std::nullopt;
    const auto inked = [&](std::size_t row) { return std::ranges::find((*rows)[row], true) != (*rows)[row].end(); };
    std::size_t bottom = rows->size();
    while (bottom > 0 && !inked(bottom - 1)) --bottom;
    std::size_t top = bottom;
    while (top > 0 && inked(top - 1)) --top;
    return glyphsIn(columnsOf(*rows, top, bottom));
  }
  // The keys typed into the window, once it has the keyboard.
  bool typeInto(const std::string& window, const std::vector<std::string>& keys) const {
    outputOf({"xdotool", "windowfocus", window}, name_);
    const bool focused = waitUntil(
        [&] { return outputOf({"xdotool", "getwindowfocus"}, name_).value_or("") == window + "\n"; }, kWaitLimit);
    std::vector<std::string> argv = {"xdotool", "key"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return focused && outputOf(argv, name_).has_value();
  }

 private:
  // A server ended by force (killed as a crash would end it, or past its grace) leaves its lock
  // and socket, which would keep that display number from later tests: they go once it has
  // ended, while the lock still names it (the socket first, so that the number stays taken
  // until both are gone).
  void removeLeftovers() const {
    if (number_ < 0 || !lockNames(number_, pid_)) return;
    files::remove(socketOf(number_));
    files::remove(lockOf(number_));
  }
  // The X server's files of a display number in /tmp, and whether its lock names that process.
  static std::string lockOf(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }
  static std::string socketOf(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
  static bool lockNames(int n, pid_t pid) {
    const auto owner = files::readBytes(lockOf(n));
    return owner && std::atoi(owner->c_str()) == pid;
  }

  pid_t pid_ = -1;
  int number_ = -1;
  pid_t wmPid_ = -1;
  std::string name_;
};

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
    // The program with whatever it started.
    if (pid_ > 0) testing::endGroup(pid_);
    if (!home_.empty() && !HasFailure()) std::filesystem::remove_all(home_);
    if (HasFailure()) std::fprintf(stderr, "the program's folder and log: %s\n", home_.c_str());
  }

  // On the offscreen platform, or on the X display given. A variable in `extraEnv` takes the
  // place of the one inherited.
  void startProgram(const std::string& display = "", const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> drop = {"KAZUSORA_", "QT_QPA_PLATFORM=", "DISPLAY="};
    for (const std::string& var : extraEnv) drop.push_back(var.substr(0, var.find('=') + 1));
    std::vector<std::string> extra = {"KAZUSORA_HOME=" + home_,
                                      display.empty() ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=xcb"};
    if (!display.empty()) extra.push_back("DISPLAY=" + display);
    for (const char* server : {"KAZUSORA_DATA_SERVER", "KAZUSORA_PORTAL", "KAZUSORA_MIRROR1", "KAZUSORA_MIRROR2"})
      extra.push_back(std::string(server) + "=" + server_.baseUrl());
    extra.insert(extra.end(), extraEnv.begin(), extraEnv.end());
    spawnProgram(environmentWith(drop, extra), home_ + "program.log");
  }

  // The program with exactly this environment, its output into the log.
  void spawnProgram(std::vector<std::string> env, const std::string& log) {
    std::vector<char*> envp = pointersOf(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int deadPipe[2] = {-1, -1};
    if (standardStreamsClosed_) {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      for (const int fd : {1, 2}) posix_spawn_file_actions_addclose(&actions, fd);
    } else if (outputReaderGone_) {
      // Its standard output and error into a pipe whose reader has ended (`kazusora 2>&1 | tee
      // log` with tee gone, a terminal closed at logout): every write there fails.
      ASSERT_EQ(::pipe2(deadPipe, O_CLOEXEC), 0);
      posix_spawn_file_actions_adddup2(&actions, deadPipe[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!standardStreamsClosed_) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!workingFolder_.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder_.c_str());
    char program[] = KZ_PROGRAM_PATH;
    char* argv[] = {program, nullptr};
    // As a shell starts it: every signal's default action (this test process ignores SIGPIPE,
    // for its loopback server, and a child would inherit that).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int failed = testing::spawnInOwnGroup(&pid_, program, false, &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : deadPipe)
      if (fd >= 0) ::close(fd);
    ASSERT_EQ(failed, 0) << std::strerror(failed);
  }

  // True while the program runs; once it has ended, its wait status is kept.
  bool running() {
    if (status_) return false;
    int status = 0;
    // Once it has ended, what it started ends too.
    if (!testing::groupEnded(pid_, &status)) return true;
    status_ = status;
    pid_ = -1;
    return false;
  }

  // Sends the signals and waits for the end; the time from the first signal to the end.
  std::chrono::milliseconds endWith(const std::vector<int>& signals) {
    const auto sent = Clock::now();
    endAskedAt_ = std::filesystem::file_time_type::clock::now();
    // Never to pid 0 or -1: a program that has already ended has no pid to send to.
    if (pid_ > 0)
      for (int sig : signals) ::kill(pid_, sig);
    // KZ_TEST_END_STACKS=MS: the stacks of a program still running that long after the signal
    // (gdb's), kept in /tmp whatever the test's outcome, for finding where an end stands still.
    if (const char* ms = std::getenv("KZ_TEST_END_STACKS");
        ms && !waitUntil([this] { return !running(); }, std::chrono::milliseconds(std::atoi(ms))) && pid_ > 0) {
      const std::string stacks = "/tmp/kz-end-stacks-" + std::to_string(pid_) + ".txt";
      std::printf("still running %s ms after the signal: its stacks in %s\n", ms, stacks.c_str());
      const std::string pid = std::to_string(pid_);
      // Each thread's state and kernel stack first: gdb cannot attach to a process whose main
      // thread has ended while others have not yet.
      outputOf({"sh", "-c",
                "for t in /proc/" + pid + "/task/*; do cat $t/comm $t/stat $t/stack; echo; done >" + stacks +
                    " 2>&1; gdb -p " + pid + " -batch -ex 'thread apply all bt' >>" + stacks + " 2>&1"},
               "");
    }
    waitUntil([this] { return !running(); }, kWaitLimit);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    std::printf("signal to exit: %lld ms\n", static_cast<long long>(took.count()));
    RecordProperty("signal_to_exit_ms", static_cast<int>(took.count()));
    return took;
  }

  void expectEndedThroughTheShutdown(std::chrono::milliseconds took, std::chrono::milliseconds limit = kEndLimit) {
    ASSERT_TRUE(status_) << "still running " << kWaitLimit.count() << " s after the signal";
    // When the shutdown wrote the settings, from the signal (or the display's end) on: where a
    // slow end spent its time.
    std::string written = "not written";
    std::error_code error;
    const auto writtenAt = std::filesystem::last_write_time(home_ + "AppData.dat", error);
    if (!error)
      written = "written " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(writtenAt - endAskedAt_).count()) +
                " ms after the end was asked";
    EXPECT_TRUE(WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0)
        << (WIFSIGNALED(*status_) ? "ended by signal " + std::to_string(WTERMSIG(*status_))
                                  : "exit status " + std::to_string(WEXITSTATUS(*status_)))
        << " after " << took.count() << " ms, the settings " << written;
    EXPECT_LT(took, limit) << "the settings " << written;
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

  // For a failure's message: the program still running, or how it ended.
  std::string state() {
    if (running()) return "the program still running";
    return WIFSIGNALED(*status_) ? "the program ended by signal " + std::to_string(WTERMSIG(*status_))
                                 : "the program ended with status " + std::to_string(WEXITSTATUS(*status_));
  }

  // Starts the program on a display of the test's own and waits until its main window is the
  // only window up (the start-up's own windows gone); that window, for the keys.
  void startToTheMainWindow(PrivateDisplay& display, std::string& window,
                            const std::vector<std::string>& extraEnv = {}) {
    startProgram(display.name(), extraEnv);
    std::vector<std::string> windows;
    ASSERT_TRUE(waitUntil(
        [&] {
          windows = display.windowsTitled("Kazusora");
          return (exists("DataFolder") && windows.size() == 1) || !running();
        },
        kWaitLimit));
    ASSERT_TRUE(running()) << "the program ended on its own";
    window = windows[0];
  }

  // The draw table served, for the data-count window's history.
  void serveTheDrawTable() {
    auto book = tools::DrawBook::load(KZ_DRAWS_CSV);
    ASSERT_TRUE(book);
    const auto clock = makeSystemClock();
    tools::serveTable(server_, "/loto6/sogo.html", std::make_shared<const tools::DrawBook>(std::move(*book)),
                      [clock] { return clock->now(); });
  }

  // The window titled `to` once the keys typed into `from` have brought it up; empty when it
  // did not come within the wait's bound.
  std::string next(PrivateDisplay& display, const std::string& from, const std::vector<std::string>& keys,
                   const std::string& to) {
    std::vector<std::string> windows;
    return display.typeInto(from, keys) &&
                   waitUntil([&] { return !(windows = display.windowsTitled(to)).empty() || !running(); },
                             kWaitLimit) &&
                   running()
               ? windows[0]
               : std::string();
  }

  // The program up on the display, and its count window opened as a user gets there (the draw
  // table served for the data-count window's history), each window by its access keys:
  // "条件設定(&A)"; "総数に拘らない(&R)" and "次へ(&U)". The count window's id in `count`.
  void openTheCountWindow(PrivateDisplay& display, std::string& count, const std::vector<std::string>& extraEnv = {}) {
    ASSERT_NO_FATAL_FAILURE(serveTheDrawTable());
    std::string main;
    ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main, extraEnv));
    const std::string data = next(display, main, {"alt+a"}, "Kazusora  データ数決定画面");
    ASSERT_FALSE(data.empty()) << "no data-count window within " << kWaitLimit.count() << " s, " << state();
    std::this_thread::sleep_for(500ms);
    count = next(display, data, {"alt+r", "alt+u"}, "Kazusora  個数決定画面");
    ASSERT_FALSE(count.empty()) << "no count window within " << kWaitLimit.count() << " s, " << state();
    std::this_thread::sleep_for(500ms);
  }

  // The program up on the display, and the probability window's save dialog ("名前を付けて
  // 保存(&B)") opened as a user gets there: the count window as above, "確率(&U)", then the
  // dialog's window, and the probability window's in `probability` when asked.
  void openTheSaveDialog(PrivateDisplay& display, std::string& dialog, std::string* probability = nullptr,
                         const std::vector<std::string>& extraEnv = {}) {
    std::string count;
    ASSERT_NO_FATAL_FAILURE(openTheCountWindow(display, count, extraEnv));
    const std::string est = next(display, count, {"alt+u"}, "Kazusora  確率設定");
    ASSERT_FALSE(est.empty()) << "no probability window within " << kWaitLimit.count() << " s, " << state();
    if (probability) *probability = est;
    std::this_thread::sleep_for(500ms);
    dialog = next(display, est, {"alt+b"}, "名前を付けて保存");
    ASSERT_FALSE(dialog.empty()) << "no save dialog within " << kWaitLimit.count() << " s, " << state();
  }

  void waitUntilIdle() {
    ASSERT_TRUE(waitUntil([this] { return exists("DataFolder") || !running(); }, kWaitLimit));
    ASSERT_TRUE(running()) << "the program ended on its own";
    std::this_thread::sleep_for(500ms);
  }

  tools::DataServer server_;
  std::string home_;
  std::string workingFolder_;  // the program's; the test's own when empty
  bool outputReaderGone_ = false;  // the next start writes into a pipe nobody reads
  bool standardStreamsClosed_ = false;  // the next start has no standard output or error
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::file_time_type endAskedAt_ = std::filesystem::file_time_type::clock::now();

  static constexpr const char* kMemoText = "memo";

  // The program up on a display of the test's own, its memo window open ("メモ(&F)") with a
  // line typed into it and its save box ticked ("「メモ」を閉じる時にデータを保存する(&E)"),
  // as the settings of an earlier run left it.
  void startWithAMemo(PrivateDisplay& display, const std::vector<std::string>& extraEnv = {}) {
    if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (!display.started() && !display.start()) GTEST_SKIP() << "no X server could be started";
    ASSERT_NO_FATAL_FAILURE(writeSettingsThatSaveTheMemo());
    std::string main;
    ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display, main, extraEnv));
    ASSERT_TRUE(display.typeInto(main, {"alt+f"})) << "the main window did not take the keys";
    std::vector<std::string> memo;
    ASSERT_TRUE(waitUntil([&] { return !(memo = display.windowsTitled("Kazusora  メモ")).empty() || !running(); }, kWaitLimit))
        << "the memo window did not come up";
    // Until the line shows, the keys may still wait in the program's queue, where the end of the
    // display or of the session would find them. The first line of the text box (176 pixels in
    // and 8 down, past its frame) shows each letter as a run of inked columns; the caret is one.
    int letters = -1;
    const auto lettersShown = [&] {
      letters = glyphsIn(display.inkedColumns(memo[0], 178, 10, 200, 16).value_or(std::vector<bool>{1, 1, 1}));
      return letters;
    };
    // First the empty box: a window mapped and not yet drawn shows what lay there before (the
    // main window's words).
    ASSERT_TRUE(waitUntil([&] { return lettersShown() == 0 || !running(); }, kWaitLimit))
        << "the memo's text box was not drawn; letters seen: " << letters;
    // The window opens on its first stop, "ショートカットキー選択用(&H)": Tab to its text.
    ASSERT_TRUE(display.typeInto(memo[0], {"Tab", "m", "e", "m", "o"}));
    EXPECT_TRUE(waitUntil([&] { return lettersShown() == 4 || !running(); }, kWaitLimit))
        << "the typed line did not show in the memo; letters seen: " << letters;
    ASSERT_TRUE(running());
    ASSERT_FALSE(exists("MemoData.dat"));
  }

  // The settings file as a first run's shutdown wrote it, the memo's save box (field 71)
  // ticked, dated back so that the next writing shows.
  void writeSettingsThatSaveTheMemo() { writeSettingsWith({{70, "1"}}); }
  // The same with the given fields (0-based) set as a user's earlier run stored them.
  void writeSettingsWith(const std::vector<std::pair<int, std::string>>& stored) {
    // That first run's output is the log's, whatever the run under test writes into.
    const bool readerGone = std::exchange(outputReaderGone_, false);
    startProgram();
    outputReaderGone_ = readerGone;
    ASSERT_NO_FATAL_FAILURE(waitUntilIdle());
    expectEndedThroughTheShutdown(endWith({SIGTERM}));
    status_.reset();
    const auto settings = files::readBytes(home_ + "AppData.dat");
    ASSERT_TRUE(settings);
    std::vector<std::string> fields(1);
    for (const char c : *settings)
      if (c == '#') fields.emplace_back(); else fields.back() += c;
    ASSERT_EQ(fields.size(), 188u);
    for (const auto& [field, value] : stored) fields[static_cast<std::size_t>(field)] = value;
    std::string edited;
    for (const std::string& f : fields) edited += (edited.empty() ? "" : "#") + f;
    ASSERT_TRUE(files::writeBytesAtomic(home_ + "AppData.dat", edited));
    std::filesystem::last_write_time(home_ + "AppData.dat", std::filesystem::file_time_type::clock::now() - 1h);
    settingsBefore_ = std::filesystem::last_write_time(home_ + "AppData.dat");
  }
  // The shutdown wrote the settings again.
  bool settingsWritten() const { return std::filesystem::last_write_time(home_ + "AppData.dat") > settingsBefore_; }

  std::filesystem::file_time_type settingsBefore_;
};

}  // namespace kz::app_test
