// The sum window's load on the bundled history, started as the data-count window's "次へ(&U)"
// starts it: what it builds and shows, the hand-over from the data-count window, its stops,
// its go-back tail and the second "次へ(&U)" after it; the close rule; "総数に拘らない(&K)".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

// Adds the six numbers of a draw. The first row of List1 is expected to equal this sum for the
// newest draw.
int sumOf(const RealDraw& d) { return d.n[0] + d.n[1] + d.n[2] + d.n[3] + d.n[4] + d.n[5]; }
// Counts back from the end of realDraws(), so newest() is the last draw and newest(1) the one
// before it. i must be below the number of draws.
const RealDraw& newest(int i = 0) { return realDraws()[realDraws().size() - 1 - i]; }

class SumWindowLoad : public SumWindowTest {
 protected:
  // Reads the item count of a list of frmMain through core::windowList. The tests use it to check
  // the pools that the load fills for the chosen range.
  int count(std::string_view mainList) { return core::windowList("frmMain", mainList).listCount(); }
  // A load that stopped: this window discarded, the data-count window up again with the
  // table still to be built.
  void expectBackAtTheDataWindow() {
    EXPECT_FALSE(forms::isLoaded("frmSosu"));
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_TRUE(dataWindow().isShown());
    // Step 1 is the state from which the data-count window's next "次へ(&U)" builds the table again,
    // as the retrying tests show.
    EXPECT_EQ(g.gWorkflowStep, 1);
  }
};

TEST_F(SumWindowLoad, BuildsTheRangeShowsItAndTakesOverFromTheDataWindow) {
  // Range mode 1 with 300 as the last count gives the "300回データ ＞" caption checked below, and
  // setRange(300) gives the 300 rows.
  g.gDataRangeMode = 1;
  g.gDataRangeLastN = 300;
  g.gHelpInBrowser = 1;
  auto& countWindow = forms::instance<StandInCountWindow>();
  countWindow.show();
  setRange(300);
  ASSERT_TRUE(nextFromDataWindow());

  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(label("Label108").caption(), "300回データ ＞");
  EXPECT_EQ(label("Label109").caption(), "月木データ");
  EXPECT_EQ(label("Label122").caption(), "データ数：300");
  // Label109 starts 50 units right of Label108's right edge, and Label122 starts 200 units right
  // of Label109's. With Label108 at left 100 and width 1000, Label109 starts at 1150.
  EXPECT_EQ(label("Label109").left(), label("Label108").left() + label("Label108").width() + 50);
  EXPECT_EQ(label("Label122").left(), label("Label109").left() + label("Label109").width() + 200);
  EXPECT_EQ(list("List1").listCount(), 300);
  EXPECT_EQ(list("List1").list(0), std::to_string(sumOf(newest())));
  // Head rows: newest and previous draw, next draw.
  EXPECT_EQ(label("Label115").caption(), " " + std::to_string(newest().number));
  EXPECT_EQ(label("Label127").caption(), " " + std::to_string(sumOf(newest(1))));
  // The lists run newest first, so row 1 of List8 holds the previous draw's value in that column.
  EXPECT_EQ(label("Label124").caption(), " " + list("List8").list(1));
  EXPECT_EQ(label("Label136").caption(), " " + std::to_string(newest().number + 1));
  EXPECT_EQ(label("Label137").caption(), " 25/09/29");
  // Pools of the range, statistics of its sums.
  EXPECT_EQ(count("lst1All"), 300);
  // The counts of lst2All and lst3All add up to the 300 rows, and Label2 shows the count of the
  // first.
  EXPECT_EQ(count("lst2All") + count("lst3All"), 300);
  EXPECT_EQ(count("lstTempAll"), 300);
  EXPECT_EQ(std::stoi(label("Label2").caption()), count("lst2All"));

  // After the hand-over the workflow is at step 2 and the window state is 1. The data window was
  // unloaded once, not left hidden.
  EXPECT_EQ(g.gWorkflowStep, 2);
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_TRUE(sum().isShown());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_FALSE(forms::isLoaded("frmData"));
  EXPECT_EQ(dataWindow().unloads, 1);
  EXPECT_FALSE(forms::isLoaded("frmKosu"));
  EXPECT_FALSE(sum().closeBoxEnabled());
  EXPECT_EQ(sum().activeControl(), sum().Command14.peek());
  EXPECT_EQ(ua::read("frmSosu", "Command14", "ToolTipText"), "ヘルプＨＰをＩＥで開きます");
  EXPECT_EQ(ua::read("frmSosu", "Command8", "ToolTipText"), "タイミングによる完全ランダムなシャッフルです");
}

TEST_F(SumWindowLoad, TheRangeTextFollowsTheDataWindowsChoice) {
  struct Case {
    std::uint8_t mode;
    std::int16_t lastN, fromDraw;
    int range;
    const char* text;
  };
  // Mode 0 covers the whole history and passes -1 to buildTable. Mode 2 counts from draw 1990 and
  // gives buildTable 48 rows.
  const Case cases[] = {{0, 0, 0, -1, "総データ ＞"}, {1, 50, 0, 50, "50回データ ＞"}, {2, 0, 1990, 48, "第1990回以降 ＞"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from a closed window, so its load runs anew with the range fields set on
    // the next line.
    closeWindow();
    g.gDataRangeMode = c.mode, g.gDataRangeLastN = c.lastN, g.gDataRangeFromDraw = c.fromDraw;
    ASSERT_NO_FATAL_FAILURE(buildTable(c.range));
    EXPECT_EQ(label("Label108").caption(), c.text);
    EXPECT_EQ(label("Label122").caption(), "データ数：" + std::to_string(list("List1").listCount()));
  }
}

TEST_F(SumWindowLoad, TheStoredWeekdaySetIsBuiltWithoutAMessage) {
  // Weekday set 2 picks Thursday draws only. As a stored choice it is applied without a message
  // box, unlike the load-time filter tested below.
  g.gWeekdayData = 2;
  g.gShuffleMethod = 1;
  ASSERT_NO_FATAL_FAILURE(buildTable(100));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(label("Label109").caption(), "木データ");
  for (const std::string& day : items("List10")) EXPECT_EQ(day, "木");
  // The data count follows the filtered List10, while gListedDrawCount keeps the 100 draws asked
  // for.
  EXPECT_EQ(label("Label122").caption(), "データ数：" + std::to_string(list("List10").listCount()));
  EXPECT_EQ(g.gWeekdayData, 2);
  EXPECT_EQ(g.gListedDrawCount, 100);
  // The pools and head rows hold both weekdays.
  EXPECT_EQ(count("lst1All"), 100);
  EXPECT_EQ(label("Label115").caption(), " " + std::to_string(newest().number));
  // With gShuffleMethod 1, Command8 carries a different tooltip from the one shown after a default
  // load.
  EXPECT_EQ(ua::read("frmSosu", "Command8", "ToolTipText"), "タイミングに関係なく回数について重要なシャッフルです");
}

TEST_F(SumWindowLoad, OneDrawLeavesThePreviousRowBlank) {
  ASSERT_NO_FATAL_FAILURE(buildTable(1));
  for (const auto& c : sum_window::frmSosu::tableColumns()) {
    // With a single draw there is no previous draw, so each column's previous label holds only a
    // space.
    EXPECT_EQ(label(c.design.previousLabel).caption(), " ") << c.design.previousLabel;
    EXPECT_NE(label(c.design.newestLabel).caption(), " ") << c.design.newestLabel;
  }
}

TEST_F(SumWindowLoad, ALoadWhileTheTableIsBuiltDoesNothing) {
  setRange(20);
  // Step 2 marks the table as already built, so showing the window only sets state 2. No rows are
  // filled and no please-wait window opens.
  g.gWorkflowStep = 2;
  sum().show();
  EXPECT_EQ(g.gSumWindowState, 2);
  EXPECT_EQ(list("List1").listCount(), 0);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
}

TEST_F(SumWindowLoad, AFailedStepStopsTheLoadAndTheDataWindowTakesOverAgain) {
  setRange(20);
  // A working-sums text of "150" makes a build step fail, which brings up the odd-even error box.
  g.gWorkingSumsText = "150";
  EXPECT_FALSE(nextFromDataWindow());
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "奇数偶数のデータを生成中にエラーしました。"}}));
  expectBackAtTheDataWindow();

  // The next "次へ(&U)" builds the table.
  setRange(20);
  ASSERT_TRUE(nextFromDataWindow());
  EXPECT_EQ(list("List1").listCount(), 20);
}

TEST_F(SumWindowLoad, ACancelOnThePleaseWaitWindowStopsTheLoadAtTheNextStepCheck) {
  setRange(20);
  front.setPumpHook([] {
    // The hook runs on each message pump. Checking gStopProcessing keeps it from clicking the
    // cancel button again once the stop flag is up.
    if (forms::isLoaded("frmWait") && g.gStopProcessing == 0) ua::click("frmWait", "Command1");
  });
  EXPECT_FALSE(nextFromDataWindow());
  front.setPumpHook({});
  EXPECT_TRUE(boxes().empty());
  expectBackAtTheDataWindow();
}

TEST_F(SumWindowLoad, QuitDuringTheLoadEndsTheProgram) {
  setRange(20);
  front.setPumpHook([] {
    // Quit is requested as soon as the please-wait window appears. The load's return value goes
    // unchecked because the program is ending.
    if (forms::isLoaded("frmWait")) g.gQuitRequested = 1;
  });
  nextFromDataWindow();
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(SumWindowLoad, ALoadTimeFilterThatGoesBackLeavesTheTableToBeBuiltOnTheNextNext) {
  g.gWeekdayData = 1;  // Mondays, but the newest draw alone is a Thursday
  setRange(1);
  // Declining the retry is what sends the load back to the data window.
  answer(MsgResult::No);
  EXPECT_FALSE(nextFromDataWindow());
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "月曜データ取得中にエラーしました、再試行しますか？"}}));
  expectBackAtTheDataWindow();

  g.gWeekdayData = 0;
  setRange(30);
  ASSERT_TRUE(nextFromDataWindow());
  EXPECT_EQ(list("List1").listCount(), 30);
  EXPECT_EQ(g.gWorkflowStep, 2);
}

TEST_F(SumWindowLoad, ALoadTimeFilterCancelledUnloadsTheWindowDuringItsOwnLoad) {
  g.gWeekdayData = 1;
  setRange(20);
  // A step of the filter fails (the filter has made the please-wait button end the program).
  front.setPumpHook([] {
    // The stop is raised only once the please-wait button reads "終了(&A)", so the failure lands
    // inside the filter.
    if (ua::read("frmWait", "Command1", "Caption") == "終了(&A)") g.gStopProcessing = 1;
  });
  answer(MsgResult::No);
  EXPECT_FALSE(nextFromDataWindow());
  front.setPumpHook({});
  // The stop shows as a retry question, and answering No unloads this window during its own load.
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "中止が行われました、再試行しますか？"}}));
  expectBackAtTheDataWindow();
}

TEST_F(SumWindowLoad, TheSystemsCloseIsRefusedYetTheToolWindowsCloseAndTheStateDrops) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  details().show();
  // A user close is refused, yet it still unloads the details window and drops the state to 0
  // without setting the closing flag.
  EXPECT_FALSE(sum().unload(forms::UnloadMode::UserClose));
  EXPECT_TRUE(forms::isLoaded("frmSosu"));
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(g.gSumWindowState, 0);
  EXPECT_EQ(g.gClosingSumWindow, 0);

  g.gClosingSumWindow = 1;
  EXPECT_TRUE(sum().unload());
  EXPECT_EQ(g.gClosingSumWindow, 0);
}

TEST_F(SumWindowLoad, NotRestrictingTheSumCoversTheModePanel) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  ASSERT_TRUE(click("frmSosu", "Check1"));
  EXPECT_EQ(g.gIgnoreSum, 1);
  EXPECT_EQ(g.gWorkflowStep, 1);
  EXPECT_TRUE(sum().Frame10->visible());
  // Frame10 takes Frame5's left, top and width with a fixed height of 5295, so it lies over the
  // mode panel.
  EXPECT_EQ((std::vector<int>{sum().Frame10->left(), sum().Frame10->top(), sum().Frame10->width(), sum().Frame10->height()}),
            (std::vector<int>{sum().Frame5->left(), sum().Frame5->top(), sum().Frame5->width(), 5295}));
  for (const char* id : {"Command9", "Command8", "Frame5", "Frame9"}) EXPECT_EQ(ua::read("frmSosu", id, "Enabled"), "False") << id;
  EXPECT_EQ(sum().activeControl(), sum().Command1.peek());
  // The covered panel takes no clicks.
  EXPECT_FALSE(ua::click("frmSosu", "Option1(7)").done());

  ASSERT_TRUE(click("frmSosu", "Check1"));
  EXPECT_EQ(g.gIgnoreSum, 0);
  EXPECT_EQ(g.gWorkflowStep, 1);
  EXPECT_FALSE(sum().Frame10->visible());
  for (const char* id : {"Command9", "Command8", "Frame5", "Frame9"}) EXPECT_EQ(ua::read("frmSosu", id, "Enabled"), "True") << id;
  EXPECT_EQ(sum().activeControl(), sum().Command1.peek());
}

}  // namespace
}  // namespace kz::testing
