// Input made while the data window's load still runs acts as if made just after it, in the real
// program on an X server of the test's own without a window manager. "条件設定(&A)" with the draw
// history gone fetches the table and computes its sums with the data window up; the test paces
// that load (tests/app/paced_pumps.cpp, loaded into the program), so that the input reaches the
// program at a chosen point of it, whatever the speed of the build and the machine:
// - a click into the weight box, "1a", "2", Alt+U, read by the program only once the load has
//   ended, as for a program stopped while the user typed: one box ("半角数字以外は使用できま
//   せん。") and no 次へ, as at the idle window (and as tests/gui_qt/held_input_test.cpp has it);
// - with an input method (fcitx5 and mozc) and the keys read one by one while the load runs: a
//   click into the word box, End, Ctrl+Space, "ka", Enter, Ctrl+Space, "Z" leave "デフォルトかZ"
//   there, as at the idle window.
#include <gtest/gtest.h>

#include <glob.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text.h"
#include "real_program.h"

namespace kz {
namespace {

using namespace app_test;

constexpr const char* kDataTitle = "Kazusora  データ数決定画面";
constexpr const char* kSumTitle = "Kazusora  総数決定画面";
constexpr const char* kBoxTitle = "Kazusora";  // a message box (the main window is hidden meanwhile)
constexpr const char* kMemoTitle = "Kazusora  メモ";
constexpr std::size_t kWordField = 74;        // the favourite word, field 75 of the settings

// The program's pumps as the test paces them (paced_pumps.cpp): its files in the program's folder.
class Pacer {
 public:
  explicit Pacer(const std::string& folder)
      : gate_(folder + "paced.fifo"), waits_(folder + "paced.waits"), stall_(folder + "paced.stall"),
        idle_(folder + "paced.idle"), history_(folder + "出目データ.txt"), mapStalls_(folder + "paced.mapstalls"),
        sends_(folder + "paced.sends"), sending_(folder + "paced.sending") {}
  ~Pacer() {
    openGate();
    stall(false);
    holdSentKeys(false);
  }
  // For the program's start.
  std::vector<std::string> environment() const {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"LD_PRELOAD=" KZ_PACED_PUMPS_PATH, "KZ_PACED_PUMPS=" + gate_, "KZ_PACED_WAITS=" + waits_,
            "KZ_PACED_STALL=" + stall_, "KZ_PACED_IDLE=" + idle_, "KZ_PACED_AFTER=" + history_,
            "KZ_PACED_MAP_STALLS=" + mapStalls_, "KZ_PACED_SENDS=" + sends_, "KZ_PACED_SENDING=" + sending_,
            // The module is loaded before the sanitizer's run-time, which then must not object.
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
  }
  // From the draw history's saving on, each pass of the load's pumps waits for the test.
  bool closeGate() {
    if (::mkfifo(gate_.c_str(), 0600) != 0) return false;
    fd_ = ::open(gate_.c_str(), O_RDWR | O_CLOEXEC);
    return fd_ >= 0;
  }
  // The program waits at a pass of the load.
  bool waiting() const { return waits() > 0; }
  // One pass; true once the program waits at the next.
  bool pass() {
    const std::size_t before = waits();
    return ::write(fd_, "g", 1) == 1 && waitUntil([&] { return waits() > before; }, kWaitLimit);
  }
  void openGate() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // While on, Qt's event reader takes nothing more from the X connection.
  bool stall(bool on) {
    if (!on) return std::filesystem::remove(stall_) || true;
    return touch(stall_);
  }
  // The next window the program maps stalls the reader (stalled()), before the program reads
  // that it is mapped.
  bool stallAtTheNextMap() { return touch(mapStalls_); }
  bool stalled() const { return files::exists(stall_); }
  // While on, a key the program sends itself waits; sendingKey() once one does.
  bool holdSentKeys(bool on) {
    if (on) return touch(sends_);
    std::filesystem::remove(sends_);
    return true;
  }
  bool sendingKey() const { return files::exists(sending_); }
  // Until the program waits for events again after the last time this was asked.
  bool idleAgain() {
    unsigned long count = 0;
    const bool idle = waitUntil(
        [&] {
          const auto line = files::readBytes(idle_);
          if (!line || line->size() < 3) return false;
          count = std::strtoul(line->c_str() + 2, nullptr, 10);
          return (*line)[0] == 'i' && count > seenIdle_;
        },
        kWaitLimit);
    seenIdle_ = count;
    return idle;
  }

 private:
  std::size_t waits() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(waits_, error);
    return error ? 0 : static_cast<std::size_t>(size);
  }
  static bool touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }
  std::string gate_, waits_, stall_, idle_, history_, mapStalls_, sends_, sending_;
  int fd_ = -1;
  unsigned long seenIdle_ = 0;
};

// fcitx5 with mozc on the display, on a session bus of the test's own, each in a process group
// of its own that the test ends (own_groups.h). Mozc refuses to run as root, so when the test runs as root the
// input method runs as nobody (a bus that lets both users in, a home of nobody's).
class InputMethod {
 public:
  static bool installed() {
    glob_t found{};
    const bool plugin =
        ::glob("/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so", 0, nullptr, &found) == 0;
    ::globfree(&found);
    return plugin && inPath("fcitx5") && inPath("dbus-daemon") && inPath("dbus-send") &&
           ::access(kMozcServer, X_OK) == 0 && (::geteuid() != 0 || inPath("setpriv"));
  }
  InputMethod(const std::string& folder, const std::string& display) : folder_(folder + "im/") {
    const std::string home = folder_ + "home/";
    std::filesystem::create_directories(home + ".config/fcitx5");
    // The keyboard and mozc, Ctrl+Space between them (fcitx5's own trigger key).
    files::writeBytesAtomic(home + ".config/fcitx5/profile",
                            "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
                            "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                            "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n");
    files::writeBytesAtomic(
        folder_ + "bus.conf",
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=" + folder_ + "bus</listen><auth>EXTERNAL</auth>"
        "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    const bool root = ::geteuid() == 0;
    if (root) {
      for (const std::string& path : {folder, folder_}) ::chmod(path.c_str(), 0755);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) ::chown(entry.path().c_str(), kNobody, kNobody);
      ::chown(home.c_str(), kNobody, kNobody);
    }
    int address[2];
    if (::pipe2(address, O_CLOEXEC) != 0) return;
    bus_ = spawn({"dbus-daemon", "--config-file=" + folder_ + "bus.conf", "--nofork", "--print-address=3"}, {}, address[1]);
    ::close(address[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; text.find('\n') == std::string::npos && (n = ::read(address[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<std::size_t>(n));
    ::close(address[0]);
    if (text.find('\n') == std::string::npos) return;
    address_ = text.substr(0, text.find('\n'));
    const std::vector<std::string> asUser = root ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534",
                                                                            "--clear-groups"}
                                                 : std::vector<std::string>{};
    const char* path = std::getenv("PATH");
    std::vector<std::string> env = {"HOME=" + home, std::string("PATH=") + (path ? path : "/usr/bin:/bin"), "DISPLAY=" + display,
                                    "DBUS_SESSION_BUS_ADDRESS=" + address_};
    // Mozc's server first, which fcitx5's mozc would otherwise start as a daemon of its own.
    std::vector<std::string> mozc = asUser;
    mozc.push_back(kMozcServer);
    mozc_ = spawn(mozc, env, -1);
    if (!waitUntil([&] { return files::exists(home + ".config/mozc/.session.ipc"); }, kWaitLimit)) return;
    std::vector<std::string> fcitx = asUser;
    fcitx.insert(fcitx.end(), {"fcitx5", "--disable=wayland,waylandim,notificationitem,kimpanel,clipboard,emoji,"
                                         "quickphrase,spell,unicode"});
    fcitx_ = spawn(fcitx, env, -1);
    started_ = waitUntil(
        [&] {
          const auto owner = outputOf({"dbus-send", "--bus=" + address_, "--print-reply", "--dest=org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                       "string:org.fcitx.Fcitx5"},
                                      display);
          return owner && owner->find("boolean true") != std::string::npos;
        },
        kWaitLimit);
  }
  ~InputMethod() {
    for (const pid_t group : {fcitx_, mozc_, bus_})
      if (group > 0) testing::endGroup(group);
  }
  bool started() const { return started_; }
  // What the program needs to use it.
  std::vector<std::string> environment() const { return {"QT_IM_MODULE=fcitx", "DBUS_SESSION_BUS_ADDRESS=" + address_}; }

 private:
  static constexpr const char* kMozcServer = "/usr/lib/mozc/mozc_server";
  static constexpr uid_t kNobody = 65534;
  // In a process group of its own; its output to the folder's log, `fd` as its descriptor 3.
  pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = folder_ + argv.back().substr(argv.back().rfind('/') + 1) + ".log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fd >= 0) posix_spawn_file_actions_adddup2(&actions, fd, 3);
    pid_t pid = -1;
    std::vector<std::string> environment = env.empty() ? environmentWith({}, {}) : env;
    const int failed = testing::spawnInOwnGroup(&pid, argv[0].c_str(), true, &actions, nullptr, pointersOf(argv).data(),
                                                pointersOf(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
  }
  std::string folder_, address_;
  pid_t bus_ = -1, mozc_ = -1, fcitx_ = -1;
  bool started_ = false;
};

class HeldInputInTheRealProgram : public RealProgram {
 protected:
  void TearDown() override {
    pacer_.reset();           // the program's pumps run free
    RealProgram::TearDown();  // the program first, then its input method and display
    inputMethod_.reset();
    display_.stop();
  }
  // The program up on the display to its main window, its pumps paced by the test, the draw
  // table served and the draw history gone.
  void start(const std::vector<std::string>& extraEnv = {}) {
    if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (!display_.started() && !display_.start()) GTEST_SKIP() << "no X server could be started";
    pacer_ = std::make_unique<Pacer>(home_);
    ASSERT_NO_FATAL_FAILURE(serveTheDrawTable());
    // The pointer off every window: without a window manager the server's focus starts as the
    // pointer's root, which would hand the keys to the window under it.
    ASSERT_TRUE(display_.mouse({"mousemove", "1279", "1023"}));
    std::vector<std::string> env = pacer_->environment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display_, main_, env));
    std::filesystem::remove(home_ + "出目データ.txt");
  }
  // "条件設定(&A)", and the load held where its window is up with the keyboard, computing the
  // sums: each pass of its pumps waits for the test from here on.
  void openTheDataWindowAndHoldItsLoad() {
    ASSERT_TRUE(pacer_->closeGate());
    ASSERT_TRUE(display_.typeInto(main_, {"alt+a"}));
    ASSERT_TRUE(waitUntil([&] { return pacer_->waiting() || !running(); }, kWaitLimit))
        << "the load did not come to its sums, " << state();
    for (int passes = 0;; ++passes) {
      const std::vector<std::string> up = display_.windowsTitled(kDataTitle);
      if (!up.empty() && display_.focused() == up[0]) {
        data_ = up[0];
        return;
      }
      ASSERT_LT(passes, 200) << "the data window did not come up with the keyboard during its load";
      ASSERT_TRUE(pacer_->pass()) << "the load did not come to its next pass, " << state();
    }
  }
  bool xdotool(std::vector<std::string> argv) {
    argv.insert(argv.begin(), "xdotool");
    return outputOf(argv, display_.name()).has_value();
  }
  // The memo's window once it is up; empty when it did not come (or the program ended).
  std::string memoWindow() {
    std::string memo;
    waitUntil(
        [&] {
          const std::vector<std::string> up = display_.windowsTitled(kMemoTitle);
          memo = up.empty() ? "" : up[0];
          return !memo.empty() || !running();
        },
        kWaitLimit);
    return memo;
  }
  // The settings' field as the end wrote it.
  std::string settingsField(std::size_t index) {
    const auto settings = files::readBytes(home_ + "AppData.dat");
    std::vector<std::string> fields(1);
    for (const char c : settings.value_or(""))
      if (c == '#') fields.emplace_back(); else fields.back() += c;
    return index < fields.size() ? fields[index] : "(no such field)";
  }

  PrivateDisplay display_;
  std::unique_ptr<Pacer> pacer_;
  std::unique_ptr<InputMethod> inputMethod_;
  std::string main_, data_;
};

TEST_F(HeldInputInTheRealProgram, KeysReadOnlyAfterTheLoadActAsTypedAfterIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openTheDataWindowAndHoldItsLoad());
  // As while the program stands still: nothing of the input is read before the load has ended.
  ASSERT_TRUE(pacer_->stall(true));
  ASSERT_TRUE(xdotool({"mousemove", "--window", data_, "51", "173", "click", "1"}));  // the weight box (Text2)
  ASSERT_TRUE(xdotool({"key", "1", "a"}));
  ASSERT_TRUE(xdotool({"key", "2"}));
  ASSERT_TRUE(xdotool({"key", "alt+u"}));
  pacer_->openGate();
  ASSERT_TRUE(pacer_->idleAgain()) << "the load did not end, " << state();
  pacer_->stall(false);
  bool box = false, sums = false;
  ASSERT_TRUE(waitUntil(
      [&] {
        box = !display_.windowsTitled(kBoxTitle).empty();
        sums = !display_.windowsTitled(kSumTitle).empty();
        return box || sums || !running();
      },
      kWaitLimit))
      << "neither the refusal's box nor the sum window came up";
  EXPECT_TRUE(box) << "no box refused the letter";
  EXPECT_FALSE(sums) << "次へ ran: the sum window is up";
  ASSERT_TRUE(pacer_->idleAgain());
  EXPECT_EQ(display_.windowsTitled(kBoxTitle).size(), 1u);
  EXPECT_TRUE(display_.windowsTitled(kSumTitle).empty()) << "次へ ran behind the box";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

// Keys for the next two windows typed while the data window loads: 次へ(&U) acts there once the
// load has ended, and メモ(&W), typed before 次へ ran, acts in the window 次へ opens (the sum
// window), not in the please-wait window that 次へ shows while it works.
TEST_F(HeldInputInTheRealProgram, KeysTypedDuringALoadActInTurnInTheWindowsTheyOpen) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openTheDataWindowAndHoldItsLoad());
  ASSERT_TRUE(xdotool({"key", "alt+u", "alt+w"}));
  pacer_->openGate();
  const std::string memo = memoWindow();
  ASSERT_FALSE(memo.empty()) << "the memo did not come up, " << state();
  EXPECT_EQ(display_.windowsTitled(kSumTitle).size(), 1u) << "the sum window is not up";
  EXPECT_TRUE(waitUntil([&] { return display_.focused() == memo; }, kWaitLimit)) << "the memo has not the keyboard";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

// A box's answer typed before the box had the X focus, and a key typed after the answer that
// reaches the program before the answer does: the program sends the answer on to the box once
// it has the focus, through the server, and the key typed meanwhile comes first. It acts after
// the answer, where the keyboard is then: "a" in the weight box brings the refusal's box, Return
// answers it, Alt+V (メモ) opens the memo over the data window.
TEST_F(HeldInputInTheRealProgram, AKeyTypedAfterABoxsAnswerActsAfterItWhateverReachesTheProgramFirst) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openTheDataWindowAndHoldItsLoad());
  pacer_->openGate();
  ASSERT_TRUE(pacer_->idleAgain()) << "the load did not end, " << state();
  ASSERT_TRUE(xdotool({"mousemove", "--window", data_, "51", "173", "click", "1"}));  // the weight box (Text2)
  ASSERT_TRUE(pacer_->idleAgain());
  ASSERT_TRUE(pacer_->stallAtTheNextMap());
  ASSERT_TRUE(pacer_->holdSentKeys(true));
  ASSERT_TRUE(xdotool({"key", "a"}));
  ASSERT_TRUE(waitUntil([&] { return pacer_->stalled() || !running(); }, kWaitLimit)) << "no box came, " << state();
  // The box is mapped, and the server's focus still on the data window: the answer is kept for the box.
  ASSERT_TRUE(xdotool({"key", "Return"}));
  pacer_->stall(false);
  ASSERT_TRUE(waitUntil([&] { return pacer_->sendingKey() || !running(); }, kWaitLimit))
      << "the answer was not sent on to the box, " << state();
  // The box has the X focus, and the program is sending it its answer.
  ASSERT_TRUE(xdotool({"key", "alt+v"}));
  pacer_->holdSentKeys(false);
  const std::string memo = memoWindow();
  ASSERT_FALSE(memo.empty()) << "the memo did not come up, " << state();
  EXPECT_TRUE(display_.windowsTitled(kBoxTitle).empty()) << "the box is still up";
  EXPECT_TRUE(waitUntil([&] { return display_.focused() == memo; }, kWaitLimit)) << "the memo has not the keyboard";
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

TEST_F(HeldInputInTheRealProgram, KeysToAnInputMethodComposeWhereTheHeldClickPutTheFocus) {
  if (!InputMethod::installed()) GTEST_SKIP() << "needs fcitx5 with mozc and its Qt 6 plugin";
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  if (!display_.start()) GTEST_SKIP() << "no X server could be started";
  inputMethod_ = std::make_unique<InputMethod>(home_, display_.name());
  ASSERT_TRUE(inputMethod_->started()) << "fcitx5 did not come up; its log is in " << home_ << "im/";
  ASSERT_NO_FATAL_FAILURE(start(inputMethod_->environment()));
  ASSERT_NO_FATAL_FAILURE(openTheDataWindowAndHoldItsLoad());
  // Into the word box (Text1, "デフォルト") near its start; each key read by a pass of the load.
  const std::vector<std::vector<std::string>> input = {
      {"mousemove", "--window", data_, "400", "173", "click", "1"}, {"key", "End"}, {"key", "ctrl+space"},
      {"key", "k"}, {"key", "a"}, {"key", "Return"}, {"key", "ctrl+space"}, {"key", "Z"}};
  for (const auto& step : input) {
    ASSERT_TRUE(xdotool(step));
    ASSERT_TRUE(pacer_->pass()) << "the load did not come to its next pass, " << state();
  }
  pacer_->openGate();
  // 次へ keeps the word, and the end writes it.
  ASSERT_TRUE(xdotool({"key", "alt+u"}));
  ASSERT_TRUE(waitUntil([&] { return !display_.windowsTitled(kSumTitle).empty() || !running(); }, kWaitLimit))
      << "次へ did not run, " << state();
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  const std::string word = settingsField(kWordField);
  EXPECT_EQ(text::fromCp932(word).value_or("(not CP932) " + word), "デフォルトかZ");
}

}  // namespace
}  // namespace kz
