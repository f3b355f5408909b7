// Where the keyboard is after each change of window, in the real program on an X server of the
// test's own, once with a window manager (openbox) and once without one: after every step the
// window the user works in must have the X input focus within a bounded time, and the next key
// typed (at whatever has the keyboard, as a user types, never sent to a chosen window) must act
// there: a window opens or closes, a letter shows in the memo, a box's state is saved at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data_window/load_rules.h"
#include "real_program.h"

namespace kz {
namespace {

using namespace app_test;

// Focus moves asynchronously (the program, the window manager and the server each take a turn),
// but on a busy machine it is there well within this; what is never coming fails after it.
constexpr auto kFocusLimit = 10s;

// The program's windows, by the names the table uses.
const std::map<std::string, std::string> kTitles = {{"main", "Kazusora"},
                                                   {"question", "Kazusora"},  // a message box of the main window's
                                                   {"memo", "Kazusora  メモ"},
                                                   {"notices", "Kazusora  お知らせ"},
                                                   {"sum", "Kazusora  総数決定画面"},
                                                   {"data", "Kazusora  データ数決定画面"},
                                                   {"count", "Kazusora  個数決定画面"},
                                                   {"search", "Kazusora  総数と過去の出目データの検索"}};

enum class Act {
  Start,     // the program starts
  Keys,      // one xdotool key command, at whatever has the keyboard
  WmClose,   // the title bar's close button
  Minimise,  // the title bar's minimise button (a window manager's)
  Restore,   // back from the task bar (a window manager's activation)
  Click,     // a left click at a point of the window's client area
};

struct Step {
  const char* what;
  Act act;
  std::vector<std::string> keys = {};
  const char* window = nullptr;    // the window acted on (close, minimise, restore)
  const char* opens = nullptr;     // a window that comes up through the step
  const char* closes = nullptr;    // a window that goes (or is minimised)
  const char* keyboard = nullptr;  // the window that then has the keyboard; none: not asked
  int memoLetters = -1;            // the letters then on the memo's first line
  int above = -1;                  // the keyboard's window then kept on top (1) or not (0)
  int x = 0, y = 0;                // where a click goes, in pixels of the window's client area
};

struct Flow {
  const char* name;
  bool notice = false;  // the notices page has a new notice, so its window opens at the start
  bool needsWm = false;
  std::vector<Step> steps;
  int settingsField = -1;  // the settings file's field (0-based) that the end must have written so
  const char* settingsValue = "";
};

Step start(const char* first) { return {"start", Act::Start, {}, nullptr, first, nullptr, first}; }
Step keys(const char* what, std::vector<std::string> k, const char* opens, const char* closes, const char* keyboard,
          int memoLetters = -1) {
  return {what, Act::Keys, std::move(k), nullptr, opens, closes, keyboard, memoLetters};
}
// An on-top box's key: the window is shown again with its new state, which the check waits
// for before it asks where the keyboard is (before that, it is still where it was).
Step onTop(const char* what, const char* key, const char* window, bool on) {
  return {what, Act::Keys, {key}, nullptr, nullptr, nullptr, window, -1, on ? 1 : 0};
}

constexpr int kMemoOnTopField = 160;
constexpr int kMainOnTopField = 183;

const std::vector<Flow>& flows() {
  static const std::vector<Flow> table = {
      {"NoticeClosedUnticked", true, false,
       {start("notices"), keys("閉じる(&B)", {"alt+b"}, "main", "notices", "main"),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      {"NoticeTickedAndClosed", true, false,
       {start("notices"), keys("お知らせを確認しました(&A)", {"alt+a"}, nullptr, nullptr, "notices"),
        keys("閉じる(&B)", {"alt+b"}, "main", "notices", "main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      {"MainOnTopOn", false, false,
       {start("main"), onTop("常に手前に表示する(&K) on", "alt+k", "main", true),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")},
       kMainOnTopField, "1"},
      {"MainOnTopOnAndOff", false, false,
       {start("main"), onTop("常に手前に表示する(&K) on", "alt+k", "main", true),
        onTop("常に手前に表示する(&K) off", "alt+k", "main", false),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")},
       kMainOnTopField, "0"},
      {"MainOnTopOnAndOffAfterTheNoticeUnticked", true, false,
       {start("notices"), keys("閉じる(&B)", {"alt+b"}, "main", "notices", "main"),
        onTop("常に手前に表示する(&K) on", "alt+k", "main", true),
        onTop("常に手前に表示する(&K) off", "alt+k", "main", false),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")},
       kMainOnTopField, "0"},
      {"MainOnTopOnAndOffAfterTheNoticeTicked", true, false,
       {start("notices"), keys("お知らせを確認しました(&A)", {"alt+a"}, nullptr, nullptr, "notices"),
        keys("閉じる(&B)", {"alt+b"}, "main", "notices", "main"),
        onTop("常に手前に表示する(&K) on", "alt+k", "main", true),
        onTop("常に手前に表示する(&K) off", "alt+k", "main", false),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")},
       kMainOnTopField, "0"},
      // The memo opens on top (its box ticked on a first run): off, on and off again, so that a
      // key lost on the way leaves it on. The memo opens on its first stop
      // ("ショートカットキー選択用(&H)"); Tab goes on to its text.
      {"MemoOnTopOffOnAndOff", false, false,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo", 0),
        onTop("memo 常に手前に表示する(&F) off", "alt+f", "memo", false),
        onTop("memo 常に手前に表示する(&F) on", "alt+f", "memo", true),
        onTop("memo 常に手前に表示する(&F) off", "alt+f", "memo", false),
        keys("typed into the memo", {"alt+h", "Tab", "k", "e", "y"}, nullptr, nullptr, "memo", 3)},
       kMemoOnTopField, "0"},
      {"QuitAnsweredNo", false, false,
       {start("main"), keys("終了(&G)", {"alt+g"}, "question", nullptr, "question"),
        keys("いいえ(&N)", {"alt+n"}, nullptr, "question", "main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      {"QuitEscaped", false, false,
       {start("main"), keys("終了(&G)", {"alt+g"}, "question", nullptr, "question"),
        keys("Escape", {"Escape"}, nullptr, "question", "main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      {"MemoClosedByItsKey", false, false,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        keys("memo 閉じる(&A)", {"alt+a"}, nullptr, "memo", "main"),
        keys("メモ(&F) again", {"alt+f"}, "memo", nullptr, "memo")}},
      // Its 閉じる(&A) button clicked (at 9720, 3720 twips, 975 by 615).
      {"MemoClosedByItsButton", false, false,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        {"the memo's 閉じる clicked", Act::Click, {}, "memo", nullptr, "memo", "main", -1, -1, 680, 268},
        keys("メモ(&F) again", {"alt+f"}, "memo", nullptr, "memo")}},
      {"QuitClosedByTheWindowManager", false, false,
       {start("main"), keys("終了(&G)", {"alt+g"}, "question", nullptr, "question"),
        {"the question's close button", Act::WmClose, {}, "question", nullptr, "question", "main"},
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      {"MemoClosedByTheWindowManager", false, false,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        {"the memo's close button", Act::WmClose, {}, "memo", nullptr, "memo", "main"},
        keys("メモ(&F) again", {"alt+f"}, "memo", nullptr, "memo")}},
      {"MemoMinimisedAndRestored", false, true,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        {"the memo minimised", Act::Minimise, {}, "memo", nullptr, "memo", nullptr},
        {"the memo restored", Act::Restore, {}, "memo", "memo", nullptr, "memo"},
        keys("memo 閉じる(&A)", {"alt+a"}, nullptr, "memo", "main")}},
      {"MainMinimisedAndRestored", false, true,
       {start("main"), {"the main window minimised", Act::Minimise, {}, "main", nullptr, "main", nullptr},
        {"the main window restored", Act::Restore, {}, "main", "main", nullptr, "main"},
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo")}},
      // The memo's close and the main window's next key in one go, as a fast typist types them:
      // 終了(&G) must reach the main window (in the memo, Alt+G is its リセット(&G)).
      {"KeysAcrossTheMemosClose", false, false,
       {start("main"), keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        keys("memo 閉じる(&A) then 終了(&G)", {"alt+a", "alt+g"}, "question", "memo", "question"),
        keys("Escape", {"Escape"}, nullptr, "question", "main")}},
      // Two windows' keys in one go: 条件設定 hides the main window while the data-count window
      // loads, before that one shows; 次へ typed meanwhile acts there once it is up. (A key typed
      // after 次へ reaches its please-wait window once that is up, so a third key here would
      // race the machine; the held input's test types one during the load, paced.)
      {"KeysAcrossTheLoadsOfTheWindowsTheyOpen", false, false,
       {start("main"), keys("条件設定(&A), 次へ(&U)", {"alt+a", "alt+u"}, "sum", "main", "sum"),
        keys("メモ(&W)", {"alt+w"}, "memo", nullptr, "memo"), keys("memo 閉じる(&A)", {"alt+a"}, nullptr, "memo", "sum")}},
      // With the conditions set, 条件設定 asks first; its answer hides the main window outside
      // any load, with the memo still up. The keys typed after the answer are for the window the
      // answer opens: none acts in the box that is going, or in the memo.
      {"KeysAcrossTheQuestionOfANewSetting", false, false,
       {start("main"), keys("条件設定(&A)", {"alt+a"}, "data", "main", "data"),
        keys("次へ(&U)", {"alt+u"}, "sum", "data", "sum"), keys("次へ(&L)", {"alt+l"}, "question", nullptr, "question"),
        keys("はい(&Y)", {"alt+y"}, "count", "sum", "count"), keys("次へ(&P)", {"alt+p"}, "main", "count", "main"),
        keys("メモ(&F)", {"alt+f"}, "memo", nullptr, "memo"),
        {"a click into the main window", Act::Click, {}, "main", nullptr, nullptr, "main", -1, -1, 4, 4},
        keys("条件設定(&A), はい(&Y), 次へ(&U)", {"alt+a", "alt+y", "alt+u"}, "sum", "main", "sum")}},
      // The window the keyboard last left is minimised: a window closed by its own key hands the
      // keyboard to the shown one under it, never to the minimised one the X focus cannot reach.
      {"ACloseWithTheLastWindowMinimised", false, true,
       {start("main"), keys("条件設定(&A)", {"alt+a"}, "data", "main", "data"),
        keys("次へ(&U)", {"alt+u"}, "sum", "data", "sum"), keys("メモ(&W)", {"alt+w"}, "memo", nullptr, "memo"),
        {"the sum window activated", Act::Restore, {}, "sum", nullptr, nullptr, "sum"},
        keys("検索(&R)", {"alt+r"}, "search", nullptr, "search"),
        {"the memo activated", Act::Restore, {}, "memo", nullptr, nullptr, "memo"},
        {"the memo minimised", Act::Minimise, {}, "memo", nullptr, "memo", "search"},
        keys("search 閉じる(&E)", {"alt+e"}, nullptr, "search", "sum")}},
  };
  return table;
}

struct FlowRun {
  const Flow* flow;
  bool wm;
};
void PrintTo(const FlowRun& r, std::ostream* os) { *os << r.flow->name << (r.wm ? "UnderOpenbox" : "WithoutAWindowManager"); }

std::vector<FlowRun> runs() {
  std::vector<FlowRun> out;
  for (const Flow& f : flows())
    for (const bool wm : {false, true}) out.push_back({&f, wm});
  return out;
}

class KeyboardAcrossWindows : public RealProgram, public ::testing::WithParamInterface<FlowRun> {
 protected:
  // The window of that name now up; the one last seen when it is not (a minimised window).
  std::string windowOf(const std::string& name) {
    const std::vector<std::string> up = display_.windowsTitled(kTitles.at(name));
    if (name == "main" && up.size() == 1 && ids_["question"] != up[0]) ids_["main"] = up[0];
    if (name == "question")
      for (const std::string& id : up)
        if (id != ids_["main"]) ids_["question"] = id;
    if (name != "main" && name != "question" && !up.empty()) ids_[name] = up[0];
    return ids_[name];
  }
  bool isUp(const std::string& name) {
    if (name == "question") {
      // Beside the main window, or alone while it is hidden (a question of the sum window's).
      const std::vector<std::string> up = display_.windowsTitled(kTitles.at(name));
      return up.size() == 2 || (up.size() == 1 && !ids_["main"].empty() && up[0] != ids_["main"]);
    }
    const std::string id = windowOf(name);
    const std::vector<std::string> up = display_.windowsTitled(kTitles.at(name));
    return !id.empty() && std::ranges::find(up, id) != up.end();
  }
  // What has the keyboard, for a failure's message.
  std::string describeFocus() {
    const std::string id = display_.focused();
    if (id.empty()) return "no client window (none)";
    if (id == outputOf({"xdotool", "search", "--maxdepth", "0", ""}, display_.name()).value_or("").substr(0, id.size()))
      return "the root window (" + id + ")";
    for (const auto& [name, known] : ids_)
      if (known == id) return "the " + name + " window (" + id + ")";
    const auto pid = outputOf({"xdotool", "getwindowpid", id}, display_.name());
    const bool ours = pid && std::atoi(pid->c_str()) == pid_;
    return "window " + id + " titled \"" + display_.titleOf(id) + "\"" + (ours ? ", the program's" : "");
  }
  int memoLetters() {
    return glyphsIn(display_.inkedColumns(windowOf("memo"), 178, 10, 200, 16).value_or(std::vector<bool>{1, 1, 1}));
  }

  // One step and its checks; false (with a failure) when the flow cannot go on.
  bool perform(const Step& step) {
    switch (step.act) {
      case Act::Start:
        startProgram(display_.name());
        break;
      case Act::Keys: {
        std::vector<std::string> argv = {"xdotool", "key"};
        argv.insert(argv.end(), step.keys.begin(), step.keys.end());
        if (!outputOf(argv, display_.name())) {
          ADD_FAILURE() << "xdotool key failed";
          return false;
        }
        break;
      }
      case Act::WmClose:
        if (!display_.askToClose(windowOf(step.window))) {
          ADD_FAILURE() << "the close could not be asked";
          return false;
        }
        break;
      case Act::Minimise:
        if (!outputOf({"xdotool", "windowminimize", "--sync", windowOf(step.window)}, display_.name())) {
          ADD_FAILURE() << "xdotool windowminimize failed";
          return false;
        }
        break;
      case Act::Click:
        if (!display_.mouse({"mousemove", "--window", windowOf(step.window), std::to_string(step.x),
                             std::to_string(step.y), "click", "1"})) {
          ADD_FAILURE() << "xdotool click failed";
          return false;
        }
        break;
      case Act::Restore:
        if (!outputOf({"xdotool", "windowactivate", windowOf(step.window)}, display_.name())) {
          ADD_FAILURE() << "xdotool windowactivate failed";
          return false;
        }
        break;
    }
    if (step.closes && !waitUntil([&] { return !isUp(step.closes) || !running(); }, kWaitLimit)) {
      ADD_FAILURE() << "the " << step.closes << " window did not go";
      return false;
    }
    if (step.opens && !waitUntil([&] { return isUp(step.opens) || !running(); }, kWaitLimit)) {
      ADD_FAILURE() << "the " << step.opens << " window did not come up";
      return false;
    }
    if (!running()) {
      ADD_FAILURE() << state();
      return false;
    }
    // Only a window manager keeps a window on top and says so on it; without one, what the box
    // did is read from the settings the end writes.
    if (step.above >= 0 && wm_ &&
        !waitUntil([&] { return display_.keptAbove(windowOf(step.keyboard)) == (step.above == 1) || !running(); },
                   kWaitLimit)) {
      ADD_FAILURE() << "the " << step.keyboard << " window is " << (step.above ? "not " : "still ") << "kept on top";
      return false;
    }
    if (step.keyboard &&
        !waitUntil([&] { return display_.focused() == windowOf(step.keyboard); }, kFocusLimit)) {
      ADD_FAILURE() << "the keyboard is in " << describeFocus() << ", not in the " << step.keyboard << " window";
      return false;
    }
    int letters = -1;
    if (step.memoLetters >= 0 && !waitUntil([&] { return (letters = memoLetters()) == step.memoLetters; }, kWaitLimit)) {
      ADD_FAILURE() << "the memo's first line shows " << letters << " letters, not " << step.memoLetters;
      return false;
    }
    return true;
  }

  void TearDown() override {
    RealProgram::TearDown();  // the program first, then its window manager and display
    display_.stop();
  }

  PrivateDisplay display_;
  bool wm_ = false;
  std::map<std::string, std::string> ids_;
};

TEST_P(KeyboardAcrossWindows, IsWhereTheUserWorksAndTheNextKeyActsThere) {
  const FlowRun& run = GetParam();
  const Flow& flow = *run.flow;
  if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  if (run.wm && (!inPath("openbox") || !inPath("wmctrl"))) GTEST_SKIP() << "needs openbox and wmctrl";
  if (flow.needsWm && !run.wm) GTEST_SKIP() << "minimising and restoring are a window manager's";
  if (!display_.start()) GTEST_SKIP() << "no X server could be started";
  wm_ = run.wm;
  if (run.wm) {
    ASSERT_TRUE(display_.startWindowManager(home_)) << "openbox did not take the display";
  }
  ASSERT_NO_FATAL_FAILURE(serveTheDrawTable());  // for a flow into the data-count window
  if (flow.notice) {
    ASSERT_TRUE(server_.setPage("/memocopy/", "Kazusora データサーバー\r\nKazusoraお知らせ：キーの行き先\r\n"));
  }
  // The pointer off every window: without a window manager the server's focus starts as the
  // pointer's root, which would hand the keys to the window under it.
  ASSERT_TRUE(display_.mouse({"mousemove", "1279", "1023"}));

  std::string done;
  for (const Step& step : flow.steps) {
    const bool ok = perform(step);
    std::printf("[%s, %s] %-40s %s\n", flow.name, run.wm ? "openbox" : "no window manager", step.what,
                ok ? "ok" : "FAILED");
    if (!ok) {
      ADD_FAILURE() << "at \"" << step.what << "\" after: " << (done.empty() ? "nothing" : done);
      return;
    }
    done += std::string(done.empty() ? "" : ", ") + step.what;
  }
  if (flow.settingsField < 0) return;
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
  const auto settings = files::readBytes(home_ + "AppData.dat");
  ASSERT_TRUE(settings);
  std::vector<std::string> fields(1);
  for (const char c : *settings)
    if (c == '#') fields.emplace_back(); else fields.back() += c;
  ASSERT_GT(fields.size(), static_cast<std::size_t>(flow.settingsField));
  EXPECT_EQ(fields[flow.settingsField], flow.settingsValue) << "field " << flow.settingsField + 1 << " of the settings";
}

INSTANTIATE_TEST_SUITE_P(Flows, KeyboardAcrossWindows, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<FlowRun>& info) {
                           return std::string(info.param.flow->name) + (info.param.wm ? "UnderOpenbox" : "WithoutAWindowManager");
                         });

// The program on an X server of the test's own, under openbox (the parameter) or without a
// window manager.
class OnADisplayOfItsOwn : public RealProgram, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    RealProgram::TearDown();
    display_.stop();
  }
  // The server up, with its window manager when the case has one; skips where a tool is missing.
  void startDisplay() {
    if (!inPath("Xvfb") || !inPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (GetParam() && (!inPath("openbox") || !inPath("wmctrl"))) GTEST_SKIP() << "needs openbox and wmctrl";
    if (!display_.start()) GTEST_SKIP() << "no X server could be started";
    if (GetParam()) {
      ASSERT_TRUE(display_.startWindowManager(home_)) << "openbox did not take the display";
    }
  }
  // One key, and the moment a person takes before the next.
  bool key(const std::string& k) const {
    const bool sent = outputOf({"xdotool", "key", k}, display_.name()).has_value();
    std::this_thread::sleep_for(150ms);
    return sent;
  }
  PrivateDisplay display_;
};

std::string underOpenboxOrNot(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "UnderOpenbox" : "WithoutAWindowManager";
}

// The start with the main window's on-top box stored and a notice not yet acknowledged, many
// times in a row: the notices window takes the keyboard and its keys act (under a window
// manager the main window, shown and hidden again behind it, once took the activation Qt had
// asked for it, and every key went to that hidden window); once it closes, the main window has
// the keyboard. Every second start ticks お知らせを確認しました(&A) first, on a notice of its own,
// which the notice log then holds.
using NoticesAtTheStart = OnADisplayOfItsOwn;

TEST_P(NoticesAtTheStart, TakeTheKeysWithTheMainWindowKeptOnTop) {
  const bool wm = GetParam();
  ASSERT_NO_FATAL_FAILURE(startDisplay());
  if (IsSkipped()) return;
  ASSERT_TRUE(display_.mouse({"mousemove", "1279", "1023"}));
  ASSERT_NO_FATAL_FAILURE(writeSettingsWith({{kMainOnTopField, "1"}}));
  const int starts = wm ? 20 : 6;
  for (int start = 1; start <= starts; ++start) {
    const bool tick = start % 2 == 0;
    const std::string tag = "start" + std::to_string(start);
    ASSERT_TRUE(server_.setPage("/memocopy/", "Kazusora データサーバー\r\nKazusoraお知らせ：" + tag + "\r\n"));
    startProgram(display_.name());
    std::vector<std::string> notices;
    ASSERT_TRUE(waitUntil([&] { return !(notices = display_.windowsTitled(kTitles.at("notices"))).empty() || !running(); },
                          kWaitLimit))
        << "start " << start << ": no notices window";
    ASSERT_TRUE(running()) << "start " << start << ": " << state();
    ASSERT_TRUE(waitUntil([&] { return display_.focused() == notices[0]; }, kFocusLimit))
        << "start " << start << ": the notices window has not the keyboard";
    std::vector<std::string> keys = {"alt+b"};
    if (tick) keys.insert(keys.begin(), "alt+a");
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "100"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ASSERT_TRUE(outputOf(argv, display_.name()));
    std::vector<std::string> main;
    ASSERT_TRUE(waitUntil([&] { return display_.windowsTitled(kTitles.at("notices")).empty() || !running(); }, kFocusLimit))
        << "start " << start << ": the notices window did not take 閉じる(&B); the keyboard in " << display_.focused();
    ASSERT_TRUE(waitUntil([&] { return (main = display_.windowsTitled(kTitles.at("main"))).size() == 1 || !running(); },
                          kWaitLimit));
    ASSERT_TRUE(running()) << "start " << start << ": " << state();
    EXPECT_TRUE(waitUntil([&] { return display_.focused() == main[0]; }, kFocusLimit))
        << "start " << start << ": the main window has not the keyboard after the notice";
    expectEndedThroughTheShutdown(endWith({SIGTERM}));
    status_.reset();
    const std::string log = files::readBytes(home_ + "InfoLog.txt").value_or("");
    EXPECT_EQ(log.find(tag) != std::string::npos, tick)
        << "start " << start << ": the notice log " << (tick ? "lacks" : "holds") << " the notice";
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, NoticesAtTheStart, ::testing::Bool(), underOpenboxOrNot);

// A window the program shows over a window it disables, each such pair a user reaches by keys:
// under a window manager the disabled window brought up by a task bar (_NET_ACTIVE_WINDOW) and by
// Alt+Tab leaves the keyboard with the window over it, which stays above it, and that window's
// keys act; once it closes, the window under it has the keyboard again.
// Keys, or a double click at a point of the window's client area, and the window they open.
struct Opening {
  std::vector<std::string> keys;
  const char* opens;
  int x = -1, y = -1;
};
struct Covered {
  const char* name;
  std::vector<Opening> path;  // from the main window to the window disabled
  Opening open;               // opens the window over it
  const char* close;  // the close key of the window over it
  bool manualUpdate = false;  // the data window's 手動更新, shut on some days
};
void PrintTo(const Covered& c, std::ostream* os) { *os << c.name; }

const std::vector<Covered>& coveredWindows() {
  static const Opening toData{{"alt+a"}, "Kazusora  データ数決定画面"}, toSum{{"alt+u"}, "Kazusora  総数決定画面"},
      toCount{{"alt+r", "alt+u"}, "Kazusora  個数決定画面"},
      // A row of the sum window's list of sums (its past draws, at 612, 120 px).
      toDetails{{}, "Kazusora  詳細", 612, 120};
  static const std::vector<Covered> table = {
      {"DistributionOverTheSumWindow", {toData, toSum}, {{"alt+s"}, "Kazusora  総数の分布"}, "alt+z"},
      {"SearchOverTheSumWindow", {toData, toSum}, {{"alt+r"}, "Kazusora  総数と過去の出目データの検索"}, "alt+e"},
      // The appearance table names its conditions after its title.
      {"AppearanceTableOverTheSumWindow", {toData, toSum}, {{"alt+t"}, "Kazusora　出目表.*"}, "alt+d"},
      {"DetailsOverTheSumWindow", {toData, toSum}, toDetails, "alt+o"},
      {"StatisticsOverTheDetailsWindow", {toData, toSum, toDetails}, {{"alt+e"}, "Kazusora  統計"}, "alt+k"},
      {"ProbabilityOverTheCountWindow", {toData, toCount}, {{"alt+u"}, "Kazusora  確率設定"}, "alt+n"},
      {"AppearanceTableOverTheCountWindow", {toData, toCount}, {{"alt+v"}, "Kazusora　出目表.*"}, "alt+d"},
      {"ManualUpdateOverTheDataWindow", {toData}, {{"alt+w"}, "Kazusora　手動更新"}, "alt+a", true},
  };
  return table;
}

class KeyboardOverADisabledWindow : public RealProgram, public ::testing::WithParamInterface<Covered> {
 protected:
  void TearDown() override {
    RealProgram::TearDown();
    display_.stop();
  }
  // Opens the window from the one given; the window opened, once it has the keyboard.
  std::string open(const std::string& from, const Opening& o) {
    if (o.x >= 0)
      display_.mouse({"mousemove", "--window", from, std::to_string(o.x), std::to_string(o.y), "click", "--repeat", "2",
                      "--delay", "80", "1"});
    else
      display_.typeInto(from, o.keys);
    const std::string opened = upTitled(o.opens);
    if (opened.empty()) return opened;
    if (!waitUntil([&] { return display_.focused() == opened; }, kFocusLimit)) return {};
    std::this_thread::sleep_for(500ms);  // its load's work done
    return opened;
  }
  // The window titled so, once it is up.
  std::string upTitled(const char* title) {
    std::vector<std::string> up;
    waitUntil([&] { return !(up = display_.windowsTitled(title)).empty() || !running(); }, kWaitLimit);
    return up.empty() ? std::string() : up[0];
  }
  PrivateDisplay display_;
};

TEST_P(KeyboardOverADisabledWindow, StaysWithTheWindowOverIt) {
  const Covered& c = GetParam();
  if (!inPath("Xvfb") || !inPath("xdotool") || !inPath("openbox") || !inPath("wmctrl"))
    GTEST_SKIP() << "needs Xvfb, xdotool, openbox and wmctrl";
  if (c.manualUpdate && data_window::manualUpdateShut(makeSystemClock()->now()))
    GTEST_SKIP() << "the manual update is shut today";
  if (!display_.start()) GTEST_SKIP() << "no X server could be started";
  ASSERT_TRUE(display_.startWindowManager(home_)) << "openbox did not take the display";
  auto book = tools::DrawBook::load(KZ_DRAWS_CSV);
  ASSERT_TRUE(book);
  const auto clock = makeSystemClock();
  tools::serveTable(server_, "/loto6/sogo.html", std::make_shared<const tools::DrawBook>(std::move(*book)),
                    [clock] { return clock->now(); });
  std::string under;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display_, under));
  for (const Opening& step : c.path) {
    under = open(under, step);
    ASSERT_FALSE(under.empty()) << "no window \"" << step.opens << "\" with the keyboard, " << state();
  }
  const std::string over = open(under, c.open);
  const char* overTitle = c.open.opens;
  ASSERT_FALSE(over.empty()) << "no window \"" << overTitle << "\" with the keyboard, " << state();
  for (const char* how : {"a task bar", "Alt+Tab"}) {
    const bool taskBar = std::string(how) == "a task bar";
    ASSERT_TRUE(taskBar ? outputOf({"wmctrl", "-i", "-a", under}, display_.name())
                        : outputOf({"xdotool", "key", "alt+Tab"}, display_.name()));
    // The window manager answers first, then the program hands the keyboard on.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(waitUntil([&] { return display_.focused() == over; }, kFocusLimit))
        << "brought up by " << how << ", the keyboard is in " << display_.focused() << ", not in " << overTitle << " ("
        << over << "; the window under it " << under << ")";
    const std::vector<std::string> stacking = display_.stackingOrder();
    const auto at = [&](const std::string& id) { return std::ranges::find(stacking, id) - stacking.begin(); };
    EXPECT_GT(at(over), at(under)) << "brought up by " << how << ", " << overTitle << " is under the window it disables";
  }
  ASSERT_TRUE(outputOf({"xdotool", "key", c.close}, display_.name()));
  EXPECT_TRUE(waitUntil([&] { return display_.windowsTitled(overTitle).empty() || !running(); }, kFocusLimit))
      << overTitle << " did not take its close key " << c.close;
  EXPECT_TRUE(waitUntil([&] { return display_.focused() == under; }, kFocusLimit))
      << "after " << overTitle << " closed, the keyboard is in " << display_.focused();
  ASSERT_TRUE(running()) << state();
}

INSTANTIATE_TEST_SUITE_P(Pairs, KeyboardOverADisabledWindow, ::testing::ValuesIn(coveredWindows()),
                         [](const ::testing::TestParamInfo<Covered>& info) { return std::string(info.param.name); });

// A path typed into the probability window's save dialog ("名前を付けて保存(&B)") at xdotool's
// speed, a folder at a time: after each "/" the name box's completer lists that folder in a
// pop-up window of the program's own, which takes the keys typed next. The file is written
// under exactly the name typed, every time, as Qt's dialog does in a program of its own.
using SaveDialogTypedFast = OnADisplayOfItsOwn;

TEST_P(SaveDialogTypedFast, KeepsEveryLetterOfTheName) {
  ASSERT_NO_FATAL_FAILURE(startDisplay());
  if (IsSkipped()) return;
  // Folders with names that share their first letters, so that each "/" brings a list up.
  const std::string folder = home_ + "kz-real.X/home/";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(home_ + "kz-real.Y");
  workingFolder_ = home_;
  std::string dialog, probability;
  ASSERT_NO_FATAL_FAILURE(openTheSaveDialog(display_, dialog, &probability));
  constexpr const char* kTitle = "名前を付けて保存";
  const auto weightFiles = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_))
      if (entry.path().extension() == ".kzw") found.push_back(entry.path().string());
    return found;
  };
  for (int save = 1; save <= 10; ++save) {
    if (save > 1) {
      ASSERT_TRUE(display_.typeInto(probability, {"alt+b"}));
      std::vector<std::string> up;
      ASSERT_TRUE(waitUntil([&] { return !(up = display_.windowsTitled(kTitle)).empty() || !running(); }, kWaitLimit))
          << "save " << save << ": no save dialog";
      ASSERT_TRUE(running()) << state();
      dialog = up[0];
    }
    ASSERT_TRUE(waitUntil([&] { return display_.focused() == dialog; }, kFocusLimit))
        << "save " << save << ": the dialog has not the keyboard";
    const std::string name = folder + "w" + std::to_string(save) + ".kzw";
    const std::size_t windows = display_.windowsOf(pid_);  // the program's, the dialog's among them
    // Whatever the name box holds is replaced; then the path, and Return once the completer's
    // list has gone, as a person sees it go (Qt's list takes a Return itself: it only closes).
    ASSERT_TRUE(outputOf({"xdotool", "key", "ctrl+a"}, display_.name()));
    ASSERT_TRUE(outputOf({"xdotool", "type", name}, display_.name()));
    ASSERT_TRUE(steadyFor([&] { return display_.windowsOf(pid_) == windows; }, 800ms, kFocusLimit))
        << "save " << save << ": the completer's list still up after the name";
    ASSERT_TRUE(outputOf({"xdotool", "key", "Return"}, display_.name()));
    const bool closed = waitUntil([&] { return display_.windowsTitled(kTitle).empty() || !running(); }, kWaitLimit);
    ASSERT_TRUE(running()) << state();
    std::string written;
    for (const std::string& file : weightFiles()) written += " " + file;
    ASSERT_TRUE(closed && waitUntil([&] { return exists(name.substr(home_.size())); }, kFocusLimit))
        << "save " << save << ": typed " << name << "; the dialog " << (closed ? "closed" : "still up")
        << "; weight files:" << written;
  }
  EXPECT_EQ(weightFiles().size(), 10u);
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveDialogTypedFast, ::testing::Bool(), underOpenboxOrNot);

// The count window's 伝承率 box on its 設定4(&D) page, its list opened by the keyboard (Alt+Down
// or F4), walked by an arrow and closed by Return (a pick) or Escape, at a person's pace. A pick
// acts as a pick (the box shows the next item; Escape leaves it), and the window takes the next
// key as typed, without waiting for anything: メモ(&Y) opens the memo, whose 閉じる(&A) gives the
// keyboard back. (The list took its closing key as Qt offered it as a shortcut and hid; the key
// itself then reached the list's window gone, and was once held there for good.)
using ComboListByTheKeyboard = OnADisplayOfItsOwn;

TEST_P(ComboListByTheKeyboard, PicksAndLeavesTheWindowTakingKeys) {
  ASSERT_NO_FATAL_FAILURE(startDisplay());
  if (IsSkipped()) return;
  std::string count;
  ASSERT_NO_FATAL_FAILURE(openTheCountWindow(display_, count));
  // The box's text as the user reads it: the columns of its glyphs, the blinking caret left out.
  // Text that Tab has selected shows white on the highlight, which is no ink.
  const auto text = [&] {
    return glyphColumns(display_.inkedColumns(count, 30, 66, 200, 16).value_or(std::vector<bool>{}));
  };
  const auto selected = [](const std::vector<bool>& columns) {
    return !columns.empty() && std::ranges::find(columns, true) == columns.end();
  };
  std::vector<bool> last;  // the last pick shown
  constexpr const char* kMemo = "Kazusora  メモ";
  for (const char* open : {"alt+Down", "F4"})
    for (const char* close : {"Return", "Escape"}) {
      const std::string how = std::string(open) + ", Down, " + close;
      // The page's tab, then the box, which selects its text.
      ASSERT_TRUE(key("alt+d") && key("Tab"));
      ASSERT_TRUE(waitUntil([&] { return selected(text()); }, kFocusLimit)) << how << ": Tab did not select the box";
      // The list is a window of the program's while it is open.
      const std::size_t windows = display_.windowsOf(pid_);
      ASSERT_TRUE(key(open) && key("Down"));
      ASSERT_TRUE(waitUntil([&] { return display_.windowsOf(pid_) > windows; }, kFocusLimit))
          << how << ": the list did not open";
      ASSERT_TRUE(key(close));
      ASSERT_TRUE(waitUntil([&] { return display_.windowsOf(pid_) == windows; }, kFocusLimit))
          << how << ": the list did not close";
      if (std::string(close) == "Return") {
        // The pick shows, unselected, another item than the last pick.
        std::vector<bool> now;
        EXPECT_TRUE(waitUntil([&] { return !(now = text()).empty() && !selected(now) && now != last; }, kFocusLimit))
            << how << ": no pick shown";
        last = now;
      } else {
        // The box as it was, its text selected.
        EXPECT_TRUE(waitUntil([&] { return selected(text()); }, kFocusLimit)) << how << ": the box changed";
      }
      ASSERT_TRUE(key("alt+y"));
      std::vector<std::string> memo;
      ASSERT_TRUE(waitUntil([&] { return !(memo = display_.windowsTitled(kMemo)).empty() || !running(); }, kFocusLimit))
          << how << ": メモ(&Y) did not open the memo, " << state();
      ASSERT_TRUE(waitUntil([&] { return display_.focused() == memo[0]; }, kFocusLimit))
          << how << ": the memo has not the keyboard";
      ASSERT_TRUE(key("alt+a"));
      ASSERT_TRUE(waitUntil([&] { return display_.windowsTitled(kMemo).empty() && display_.focused() == count; },
                            kFocusLimit))
          << how << ": the memo did not close, or the count window did not get the keyboard back";
    }
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

INSTANTIATE_TEST_SUITE_P(Picks, ComboListByTheKeyboard, ::testing::Bool(), underOpenboxOrNot);

// The details window's pop-up menu, opened by a right click on a row of its list and closed by
// the keyboard at a person's pace: Escape leaves the list as it was, Down and Return pick
// 絞り込み(&Y), which narrows the list to that row; either way the window takes the next key as
// typed: 統計(&E) opens the statistics window, whose 閉じる(&K) gives the keyboard back.
using DetailsMenuByTheKeyboard = OnADisplayOfItsOwn;

TEST_P(DetailsMenuByTheKeyboard, PicksAndLeavesTheWindowTakingKeys) {
  ASSERT_NO_FATAL_FAILURE(startDisplay());
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(serveTheDrawTable());
  std::string main;
  ASSERT_NO_FATAL_FAILURE(startToTheMainWindow(display_, main));
  const std::string data = next(display_, main, {"alt+a"}, "Kazusora  データ数決定画面");
  ASSERT_FALSE(data.empty()) << "no data-count window, " << state();
  std::this_thread::sleep_for(500ms);
  const std::string sum = next(display_, data, {"alt+u"}, "Kazusora  総数決定画面");
  ASSERT_FALSE(sum.empty()) << "no sum window, " << state();
  std::this_thread::sleep_for(1s);
  // A row of the sum window's list of sums (its past draws) opens the details window.
  ASSERT_TRUE(display_.mouse({"mousemove", "--window", sum, "612", "120", "click", "--repeat", "2", "--delay", "80", "1"}));
  std::vector<std::string> up;
  ASSERT_TRUE(waitUntil([&] { return !(up = display_.windowsTitled("Kazusora  詳細")).empty() || !running(); }, kWaitLimit))
      << "no details window, " << state();
  const std::string details = up[0];
  ASSERT_TRUE(waitUntil([&] { return display_.focused() == details; }, kFocusLimit));
  std::this_thread::sleep_for(500ms);
  // The list's second row, as the user sees it: ink while it holds a draw.
  const auto secondRowShown = [&] {
    const auto ink = display_.inkedPixels(details, 20, 114, 30, 10);
    return ink && std::ranges::any_of(*ink, [](const std::vector<bool>& row) { return std::ranges::find(row, true) != row.end(); });
  };
  ASSERT_TRUE(waitUntil(secondRowShown, kFocusLimit)) << "the details list shows no second row";
  constexpr const char* kStatistics = "Kazusora  統計";
  for (const std::vector<std::string>& close : {std::vector<std::string>{"Escape"}, std::vector<std::string>{"Down", "Return"}}) {
    const bool pick = close.size() == 2;
    const std::string how = pick ? "Down, Return" : "Escape";
    // The menu is a window of the program's while it is up.
    const std::size_t windows = display_.windowsOf(pid_);
    ASSERT_TRUE(display_.mouse({"mousemove", "--window", details, "43", "102", "click", "3"}));
    ASSERT_TRUE(waitUntil([&] { return display_.windowsOf(pid_) > windows; }, kFocusLimit)) << how << ": no menu";
    for (const std::string& k : close) ASSERT_TRUE(key(k));
    ASSERT_TRUE(waitUntil([&] { return display_.windowsOf(pid_) == windows; }, kFocusLimit))
        << how << ": the menu did not close";
    if (pick) {
      EXPECT_TRUE(waitUntil([&] { return !secondRowShown(); }, kFocusLimit)) << how << ": the list was not narrowed";
    }
    ASSERT_TRUE(key("alt+e"));
    ASSERT_TRUE(waitUntil([&] { return !(up = display_.windowsTitled(kStatistics)).empty() || !running(); }, kFocusLimit))
        << how << ": 統計(&E) did not open the statistics window, " << state();
    ASSERT_TRUE(waitUntil([&] { return display_.focused() == up[0]; }, kFocusLimit))
        << how << ": the statistics window has not the keyboard";
    ASSERT_TRUE(key("alt+k"));
    ASSERT_TRUE(waitUntil([&] { return display_.windowsTitled(kStatistics).empty() && display_.focused() == details; },
                          kFocusLimit))
        << how << ": the statistics window did not close, or the details window did not get the keyboard back";
    // Every key before 統計(&E) has acted by now: Escape left the list whole.
    if (!pick) {
      EXPECT_TRUE(waitUntil(secondRowShown, kFocusLimit)) << how << ": the list changed";
    }
  }
  expectEndedThroughTheShutdown(endWith({SIGTERM}));
}

INSTANTIATE_TEST_SUITE_P(Picks, DetailsMenuByTheKeyboard, ::testing::Bool(), underOpenboxOrNot);

}  // namespace
}  // namespace kz
