// "次へ(&L)" on a loaded sum window: the question, the refusals, the fixed sum and the
// hand-over to the count window, "総数に拘らない(&K)", the clock check, a cancel, a quit and the
// failure step; one mouse click runs the command once.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

constexpr const char* kQuestion = "総数が今、決定されますがよろしいですか？、総数は後で設定を無効にできます。";
constexpr const char* kWaitMessage =
    "この画面から次へ進まない場合は過去のデータに無い総数や確率の低い総数などの条件になっています。しばらく待つか"
    "「キャンセル」をクリックして条件を変えてみて下さい。また、データ数によって待ち時間が変動します。";
constexpr std::int16_t kEarlierSum = 99;

class SumDecision : public SumWindowTest {
 protected:
  void SetUp() override {
    SumWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    g.gRandomDegree = 1;
    g.gShuffleMethod = 1;  // riffles before the draw: no random numbers
    ASSERT_NO_FATAL_FAILURE(buildTable(30));
    g.gTargetSum = kEarlierSum;
  }
  StandInCountWindow& countWindow() { return forms::instance<StandInCountWindow>(); }
  void selectMode(int mode) { ASSERT_TRUE(ua::setValue("frmSosu", "Option1(" + std::to_string(mode) + ")", "True").done()); }
  void setSpin(const char* spin, int value) { ASSERT_TRUE(ua::setValue("frmSosu", spin, std::to_string(value)).done()); }
  // A mouse click on "次へ(&L)"; the press runs the command, which may leave the window hidden
  // for its release.
  void clickNext() { ua::click("frmSosu", "Command1"); }
  int questions() {
    int n = 0;
    for (const Box& b : boxes()) n += b.text == kQuestion;
    return n;
  }
  // The sum window is back as it was before the command, the sum unchanged.
  void expectBackAtTheSumWindow() {
    EXPECT_TRUE(sum().interactive());
    EXPECT_EQ(g.gSumWindowState, 1);
    EXPECT_EQ(g.gTargetSum, kEarlierSum);
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_FALSE(forms::isLoaded("frmKosu"));
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_EQ(g.gStopProcessing, 0);
  }
  // Runs `action` at every pump once the draw runs (the sum window hidden under the please-wait window).
  void duringTheDraw(std::function<void()> action) {
    front.setPumpHook([this, action] {
      if (forms::isLoaded("frmWait") && !sum().isShown() && g.gSumWindowState == 0) action();
    });
  }
  // A step that fails (throws) at the first pump once the decision has hidden the sum window
  // under the please-wait window, after `before`.
  void failWhileHidden(std::function<void()> before = {}) {
    front.setPumpHook([this, thrown = false, before]() mutable {
      if (thrown || !forms::isLoaded("frmWait") || sum().isShown()) return;
      thrown = true;
      if (before) before();
      throw std::runtime_error("a failing step");
    });
  }
};

TEST_F(SumDecision, TheFixedSumIsDecidedAndTheCountWindowOpensForTheWeekdaySetShown) {
  ASSERT_TRUE(click("frmSosu", "Command5"));  // Thursdays
  g.gWeekdayData = 0;
  setSpin("UpDown11", 0);
  setSpin("UpDown12", 2);
  setSpin("UpDown13", 1);
  // A count window left from an earlier pass is built afresh.
  countWindow().show();
  ua::write("frmKosu", "Label16", "Caption", "earlier pass");

  answer(MsgResult::Yes);
  clickNext();
  EXPECT_EQ(boxes().back(), (Box{35, kQuestion}));
  EXPECT_EQ(g.gTargetSum, 21);
  EXPECT_EQ(g.gWeekdayData, 2);
  EXPECT_TRUE(countWindow().isShown());
  EXPECT_EQ(ua::read("frmKosu", "Label16", "Caption"), "");
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_FALSE(sum().isShown());
  EXPECT_EQ(g.gSumWindowState, 0);
  // The count window's load closes the please-wait window.
  EXPECT_EQ(ua::read("frmWait", "Label2", "Caption"), kWaitMessage);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(questions(), 1);
}

TEST_F(SumDecision, NotRestrictingTheSumOpensTheCountWindowWithoutQuestionOrDraw) {
  ASSERT_TRUE(click("frmSosu", "Command6"));  // Mondays
  ASSERT_TRUE(click("frmSosu", "Check1"));
  g.gWeekdayData = 0;
  clickNext();
  EXPECT_EQ(questions(), 0);
  EXPECT_EQ(g.gTargetSum, kEarlierSum);
  EXPECT_EQ(g.gWeekdayData, 1);
  EXPECT_TRUE(countWindow().isShown());
  EXPECT_FALSE(sum().isShown());
}

TEST_F(SumDecision, NoToTheQuestionChangesNothing) {
  countWindow().show();
  answer(MsgResult::No);
  ASSERT_TRUE(click("frmSosu", "Command1"));
  EXPECT_EQ(questions(), 1);
  EXPECT_TRUE(countWindow().isShown());
  EXPECT_TRUE(sum().interactive());
  EXPECT_EQ(g.gTargetSum, kEarlierSum);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
}

TEST_F(SumDecision, RefusedSettingsBringTheWindowBackWithTheirMessage) {
  struct Case {
    int mode;
    std::vector<std::pair<const char*, int>> spins;
    const char* message;
  };
  const Case cases[] = {
      {1, {{"UpDown1", 150}, {"UpDown2", 150}},
       "範囲指定の○○○～○○○という数値は右側の数値を左側よりも大きく設定して下さい。"},
      {2, {{"UpDown3", 200}, {"UpDown4", 100}},
       "範囲指定の○○○～○○○という数値は右側の数値を左側よりも大きく設定して下さい。"},
      {5, {{"UpDown7", 2}, {"UpDown8", 5}}, "設定可能な数値の範囲は21～243です。"},
      {5, {{"UpDown7", 0}, {"UpDown8", 1}}, "設定可能な数値の範囲は21～243です、100未満の場合は10の位は2以上に設定して下さい。"},
      {6, {{"UpDown9", 2}, {"UpDown10", 9}}, "設定可能な数値の範囲は21～243です。"},
      {7, {{"UpDown11", 2}, {"UpDown12", 4}, {"UpDown13", 4}}, "総数は21～243の値にして下さい。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (const auto& [spin, value] : c.spins) setSpin(spin, value);
    selectMode(c.mode);
    answer(MsgResult::Yes);
    ASSERT_TRUE(click("frmSosu", "Command1"));
    EXPECT_EQ(boxes().back(), (Box{64, c.message}));
    expectBackAtTheSumWindow();
  }
}

TEST_F(SumDecision, AClockThatCannotBeConfirmedRefusesTheDecision) {
  setServerDateOffset(20 * 60);
  selectMode(7);
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmSosu", "Command1"));
  EXPECT_EQ(boxes().back(),
            (Box{64, "PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、セキュリティソフトによるブロックなどの"
                     "可能性があります。"}));
  expectBackAtTheSumWindow();
}

TEST_F(SumDecision, ACancelDuringTheDrawBringsTheWindowBackWithTheSumAsItWasAndNoSecondRun) {
  // Range 21 to 22, odd: no past sum of the range, so the draw runs until cancelled.
  setSpin("UpDown2", 22);
  setSpin("UpDown1", 21);
  ASSERT_TRUE(click("frmSosu", "Option3(0)"));
  int pumps = 0;
  duringTheDraw([&pumps] {
    if (++pumps == 20000) ua::click("frmWait", "Command1");
  });
  answer(MsgResult::Yes, 2);
  ASSERT_TRUE(click("frmSosu", "Command1"));
  front.setPumpHook({});
  EXPECT_GE(pumps, 20000);
  EXPECT_EQ(questions(), 1);
  expectBackAtTheSumWindow();
}

TEST_F(SumDecision, QuitDuringTheDrawEndsTheProgram) {
  setSpin("UpDown2", 22);
  setSpin("UpDown1", 21);
  duringTheDraw([] { g.gQuitRequested = 1; });
  answer(MsgResult::Yes);
  clickNext();
  front.setPumpHook({});
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
  EXPECT_EQ(g.gTargetSum, kEarlierSum);
}

TEST_F(SumDecision, AFailureWarnsAndBringsTheSumWindowBack) {
  selectMode(7);
  failWhileHidden();
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmSosu", "Command1"));
  front.setPumpHook({});
  EXPECT_EQ(boxes().back(), (Box{48, "「総数決定画面」から次へのコマンドの際エラーまたは中止しました。"}));
  expectBackAtTheSumWindow();
}

TEST_F(SumDecision, AFailureAfterALaterStepWentBackNeverLeavesNoWindow) {
  selectMode(7);
  failWhileHidden([] { g.gReturningBack = 1; });
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmSosu", "Command1"));
  front.setPumpHook({});
  EXPECT_EQ(questions(), static_cast<int>(boxes().size()));  // no warning
  EXPECT_EQ(g.gReturningBack, 0);
  expectBackAtTheSumWindow();
}

TEST_F(SumDecision, AFailureWithoutTheSumRestrictedGoesBackToTheDataWindow) {
  ASSERT_TRUE(click("frmSosu", "Check1"));
  failWhileHidden();
  clickNext();
  front.setPumpHook({});
  EXPECT_EQ(boxes().back(), (Box{48, "「総数決定画面」から次へのコマンドの際エラーまたは中止しました。"}));
  EXPECT_TRUE(dataWindow().isShown());
  EXPECT_FALSE(sum().isShown());
  EXPECT_FALSE(forms::isLoaded("frmKosu"));
  EXPECT_EQ(g.gCommandBusy, 0);
}

}  // namespace
}  // namespace kz::testing
