// The program's save dialog against the same dialog in a plain Qt program (reference_dialogs.cpp,
// with none of the program's event filters), each on a display of its own, given the same keys:
// Qt's own widgets take their keys as Qt gives them, so each sequence ends in the same state.
// The state: whether the dialog is still up, and the weight files then in the folder, each new
// or replaced; a dialog still up is then answered by Return (which shows the name box's text and
// the folder it names) and, if still up, Escape.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "real_program.h"

namespace kz {
namespace {

using namespace app_test;

constexpr auto kSettle = 800ms;  // a person's look at what the keys did

// One step: keys by xdotool's "key", text by its "type" (`ms` between keys), a click at a point
// of the dialog's window, or a look until a pop-up shows or has gone (a list, or the completer's
// list, which comes once the dialog has listed the folder): a person sees a list open before
// walking or closing it, and sees it gone before going on. On a loaded machine a key typed
// before a list has shown lands where the list's opening finds it, in Qt's own program too.
struct Step {
  enum Kind { Key, Type, Name, Click, Popup, Gone } kind;
  std::vector<std::string> what;
  int ms = 100;
};
Step keys(std::vector<std::string> k, int ms = 100) { return {Step::Key, std::move(k), ms}; }
Step type(std::string t, int ms = 60) { return {Step::Type, {std::move(t)}, ms}; }
// A name that nothing in its folder begins with, typed, then a look until the completer's list
// has gone (Qt's list takes a key typed while it shows: Return or Tab only closes it).
Step name(std::string t, int ms = 60) { return {Step::Name, {std::move(t)}, ms}; }
Step popupShown() { return {Step::Popup, {}}; }
Step popupGone() { return {Step::Gone, {}}; }
// The file types' box, where the dialog shows it at the size it opens in.
Step clickTheFileTypes() { return {Step::Click, {"313", "384"}}; }

struct Sequence {
  const char* name;
  std::vector<Step> steps;
  // Without a window manager Qt's own question over the dialog misses keys typed for it (it
  // has not the X focus yet), and the program need only do as well.
  bool underAWindowManagerOnly = false;
};

// The name box has the keyboard as each begins, its text all selected; "@" stands for the
// folder's whole path. Folders share their first letters, so that the completer's list comes
// and goes as a path is typed. Where a sequence works in the completer's list, a name is typed
// without its folder, in the folder the dialog opens in: every list it brings up is the same
// one, so the list a person sees is the one the next key finds, also where the program reads
// the keys late.
std::vector<Sequence> sequences() {
  return {
      {"a path typed at 12 ms", {name("@kz-real.X/home/p1.kzw", 12), keys({"Return"})}},
      {"a path typed at 60 ms", {name("@kz-real.X/home/p2.kzw", 60), keys({"Return"})}},
      // The dialog opens in the folder of the file saved last.
      {"a completion picked by Down and Return, then a new path",
       {type("z"), popupShown(), keys({"Down", "Return"}), keys({"ctrl+a"}), name("@kz-real.X/home/zqh/k9.kzw"),
        keys({"Return"})}},
      {"Tab and Shift+Tab round the dialog",
       {name("@t3.kzw"), keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}),
        keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
              "shift+Tab"})}},
      {"the file types' list by Alt+Down, Down, Return, a key 30 ms after",
       {name("@c4.kzw"), keys({"Tab"}), keys({"alt+Down"}), popupShown(), keys({"Down", "Return"}),
        keys({"shift+Tab"}, 30)}},
      {"the file types' list by F4, Escape, reopened by F4, Up, Escape, a key 30 ms after",
       {name("@c5.kzw"), keys({"Tab"}), keys({"F4"}), popupShown(), keys({"Escape"}), popupGone(), keys({"F4"}),
        popupShown(), keys({"Up", "Escape"}), keys({"shift+Tab"}, 30)}},
      {"the file types' list by Alt+Down, reopened by Alt+Down and F4",
       {name("@c6.kzw"), keys({"Tab"}), keys({"alt+Down"}), popupShown(), keys({"alt+Down"}), popupGone(),
        keys({"F4"}), popupShown(), keys({"Escape"})}},
      {"the file types' list by a click, Down, Return, reopened by a click, Escape",
       {name("@c12.kzw"), clickTheFileTypes(), popupShown(), keys({"Down", "Return"}), popupGone(),
        clickTheFileTypes(), popupShown(), keys({"Escape"})}},
      {"the folders' list by Alt+Down, Down, Return",
       {name("@c7.kzw"), keys({"Tab", "Tab", "Tab", "Tab"}), keys({"alt+Down"}), popupShown(),
        keys({"Down", "Return"})}},
      {"the folders' list by F4, Escape, then Alt+Down, Escape",
       {name("@c8.kzw"), keys({"Tab", "Tab", "Tab", "Tab"}), keys({"F4"}), popupShown(), keys({"Escape"}),
        popupGone(), keys({"alt+Down"}), popupShown(), keys({"Escape"})}},
      {"Escape while the completer's list shows",
       {type("kz-real."), popupShown(), keys({"Escape"}), name("X/home/e10.kzw"), keys({"Return"})}},
      {"the file list's menu by the Menu key, closed by Escape",
       {keys({"shift+Tab"}), keys({"Menu"}), popupShown(), keys({"Escape"}), keys({"Tab"}), name("@m11.kzw")}},
      {"a replace question answered by Escape, then Alt+Y",
       {type("@kz-real.X/home/old.kzw"), keys({"Return"}), keys({"Escape"}), keys({"Return"}), keys({"alt+y"})},
       true},
      {"a replace question answered by Alt+N, then Ctrl+A and a new path",
       {type("@kz-real.X/home/old2.kzw"), keys({"Return"}), keys({"alt+n"}), keys({"ctrl+a"}),
        name("@kz-real.Y/n13.kzw"), keys({"Return"})},
       true},
  };
}

// A folder as each program's dialog first shows it, the same for both.
void makeTheFolder(const std::string& work) {
  std::filesystem::create_directories(work + "kz-real.X/home/zqh");
  std::filesystem::create_directories(work + "kz-real.Y");
  for (const char* old : {"kz-real.X/home/old.kzw", "kz-real.X/home/old2.kzw"})
    ASSERT_TRUE(files::writeBytesAtomic(work + old, "old"));
}

// Drives one program's dialog: its window that opens the dialog by Alt+B, on its display.
class Driver {
 public:
  Driver(const PrivateDisplay& display, std::string work, std::function<bool()> alive, std::function<pid_t()> pid)
      : display_(display), work_(std::move(work)), alive_(std::move(alive)), pid_(std::move(pid)) {}
  std::string opener;

  // Each sequence's end state, as a line; a failure to reach the dialog ends the list.
  std::vector<std::string> run(const std::vector<Sequence>& list) {
    std::vector<std::string> states;
    for (const Sequence& s : list) {
      if (!openDialog()) {
        states.push_back("no dialog came up");
        break;
      }
      outputOf({"xdotool", "key", "ctrl+a"}, display_.name());
      for (const Step& step : s.steps) {
        if (step.kind == Step::Popup || step.kind == Step::Gone) {
          popupUp(step.kind == Step::Popup);
          continue;
        }
        if (step.kind == Step::Click) {
          display_.mouse({"mousemove", "--window", dialog_, step.what[0], step.what[1], "click", "1"});
          continue;
        }
        std::vector<std::string> argv = {"xdotool", step.kind == Step::Key ? "key" : "type", "--delay",
                                         std::to_string(step.ms)};
        for (std::string what : step.what) {
          if (step.kind != Step::Key && what.starts_with('@')) what = work_ + what.substr(1);
          argv.push_back(what);
        }
        outputOf(argv, display_.name());
        std::this_thread::sleep_for(100ms);
        if (step.kind == Step::Name) popupUp(false);
      }
      std::this_thread::sleep_for(kSettle);
      std::string state = std::string("dialog ") + (up() ? "up" : "closed");
      for (const char* answer : {"Return", "Escape", "Escape", "Escape"}) {
        if (!up()) break;
        outputOf({"xdotool", "key", answer}, display_.name());
        std::this_thread::sleep_for(kSettle);
      }
      if (up()) state += "; still up after Return and Escape";
      states.push_back(state + "; files:" + filesNow());
    }
    return states;
  }

 private:
  bool up() const { return !display_.windowsTitled("名前を付けて保存").empty(); }
  // Waits until a pop-up of the dialog's shows, or until none does for a person's look.
  void popupUp(bool shown) const {
    const auto up = [&] { return (display_.windowsOf(pid_()) > windowsWithTheDialog_) == shown; };
    if (shown)
      waitUntil(up, kWaitLimit);
    else
      steadyFor(up, kSettle, kWaitLimit);
  }
  bool openDialog() {
    if (!up()) {
      outputOf({"xdotool", "windowfocus", opener}, display_.name());
      if (!waitUntil([&] { return display_.focused() == opener || !alive_(); }, kWaitLimit) || !alive_()) return false;
      outputOf({"xdotool", "key", "alt+b"}, display_.name());
    }
    std::vector<std::string> dialog;
    if (!waitUntil([&] { return !(dialog = display_.windowsTitled("名前を付けて保存")).empty() || !alive_(); },
                   kWaitLimit) ||
        !alive_() || !waitUntil([&] { return display_.focused() == dialog[0]; }, kWaitLimit))
      return false;
    dialog_ = dialog[0];
    std::this_thread::sleep_for(300ms);
    windowsWithTheDialog_ = display_.windowsOf(pid_());
    return true;
  }
  // The weight files in the folder, and which of the two there at first were replaced.
  std::string filesNow() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(work_)) {
      if (entry.path().extension() != ".kzw") continue;
      std::string name = entry.path().string().substr(work_.size());
      if (name.find("/old") != std::string::npos && files::readBytes(entry.path().string()).value_or("") != "old")
        name += " (replaced)";
      found.push_back(name);
    }
    std::ranges::sort(found);
    std::string out;
    for (const std::string& f : found) out += " " + f;
    return out;
  }

  const PrivateDisplay& display_;
  const std::string work_;
  const std::function<bool()> alive_;
  const std::function<pid_t()> pid_;
  std::string dialog_;  // the dialog's window, once up
  std::size_t windowsWithTheDialog_ = 0;  // the program's windows shown, the dialog's among them
};

class QtOwnDialogsAsInAPlainQtProgram : public RealProgram, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    if (reference_ > 0) testing::endGroup(reference_, SIGTERM, kEndLimit);
    RealProgram::TearDown();
    display_.stop();
    referenceDisplay_.stop();
  }
  void startReference(const std::string& work, const std::string& config, const std::string& log) {
    std::vector<std::string> env = environmentWith(
        {"QT_QPA_PLATFORM=", "DISPLAY=", "XDG_CONFIG_HOME="},
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + referenceDisplay_.name(), "XDG_CONFIG_HOME=" + config});
    std::vector<std::string> argv = {KZ_REFERENCE_DIALOGS_PATH};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    const int failed = testing::spawnInOwnGroup(&reference_, argv[0].c_str(), false, &actions, nullptr,
                                                pointersOf(argv).data(), pointersOf(env).data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(failed, 0);
  }
  PrivateDisplay display_, referenceDisplay_;
  pid_t reference_ = -1;
};

TEST_P(QtOwnDialogsAsInAPlainQtProgram, SaveDialogEndsAsQtsOwn) {
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  if (GetParam() && !inPath("openbox")) GTEST_SKIP() << "needs openbox";
  if (!display_.start() || !referenceDisplay_.start()) GTEST_SKIP() << "no X server could be started";
  if (GetParam()) {
    for (const char* folder : {"wm-program", "wm-reference"}) std::filesystem::create_directories(home_ + folder);
    ASSERT_TRUE(display_.startWindowManager(home_ + "wm-program/"));
    ASSERT_TRUE(referenceDisplay_.startWindowManager(home_ + "wm-reference/"));
  }
  // Paths that differ in one letter only, typed whole: the completer lists the same folders
  // for both as the path is typed.
  const std::string work = home_ + "w/A/", referenceWork = home_ + "w/B/";
  ASSERT_NO_FATAL_FAILURE(makeTheFolder(work));
  ASSERT_NO_FATAL_FAILURE(makeTheFolder(referenceWork));
  // Qt keeps a file dialog's last folder and history in its settings: both start without.
  std::filesystem::create_directories(home_ + "config");
  std::filesystem::create_directories(home_ + "reference/config");
  ASSERT_NO_FATAL_FAILURE(
      startReference(referenceWork, home_ + "reference/config", home_ + "reference/log.txt"));
  workingFolder_ = work;
  std::string dialog, probability;
  ASSERT_NO_FATAL_FAILURE(openTheSaveDialog(display_, dialog, &probability, {"XDG_CONFIG_HOME=" + home_ + "config"}));
  // Each sequence opens the dialog afresh.
  outputOf({"xdotool", "key", "Escape"}, display_.name());
  ASSERT_TRUE(waitUntil([&] { return display_.windowsTitled("名前を付けて保存").empty() || !running(); }, kWaitLimit))
      << "the save dialog did not close on Escape";
  std::vector<std::string> reference;
  ASSERT_TRUE(waitUntil([&] { return !(reference = referenceDisplay_.windowsTitled("kz-reference")).empty(); },
                        kWaitLimit))
      << "the reference program did not come up";

  std::vector<Sequence> list = sequences();
  if (!GetParam()) std::erase_if(list, [](const Sequence& s) { return s.underAWindowManagerOnly; });
  Driver program(display_, work, [this] { return running(); }, [this] { return pid_; });
  program.opener = probability;
  Driver plain(referenceDisplay_, referenceWork, [this] { return testing::groupEnded(reference_) == false; },
               [this] { return reference_; });
  plain.opener = reference[0];
  std::vector<std::string> programStates, plainStates;
  std::thread other([&] { plainStates = plain.run(list); });
  programStates = program.run(list);
  other.join();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string ours = i < programStates.size() ? programStates[i] : "(not run)";
    const std::string qts = i < plainStates.size() ? plainStates[i] : "(not run)";
    std::printf("%-80s %s\n", list[i].name, ours == qts ? "same" : "DIFFERENT");
    EXPECT_EQ(ours, qts) << list[i].name << " (the program, then the plain Qt program)";
  }
  ASSERT_TRUE(running()) << state();
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, QtOwnDialogsAsInAPlainQtProgram, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "UnderOpenbox" : "WithoutAWindowManager";
                         });

}  // namespace
}  // namespace kz
