// The sum window's table build, statistics and day filters on the bundled history: the rows
// and counts each weekday set shows, what the filters leave alone, and their cancel, error and
// quit paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

// A mark colour set on a label to check that day filters leave marks alone.
constexpr forms::Color kOrange = 0x80C0FF;

int sumOf(const RealDraw& d) { return d.n[0] + d.n[1] + d.n[2] + d.n[3] + d.n[4] + d.n[5]; }

// The newest `count` bundled draws, newest first, of the weekday given (2 Monday, 5 Thursday,
// 0 both).
std::vector<RealDraw> newestDraws(int count, int weekday = 0) {
  // Only the newest `count` draws are scanned, so a weekday filter can return fewer than `count`.
  std::vector<RealDraw> out;
  const auto& all = realDraws();
  for (int i = 0; i < count; ++i) {
    const RealDraw& d = all[all.size() - 1 - i];
    if (weekday == 0 || d.date.weekday() == weekday) out.push_back(d);
  }
  return out;
}

class SumTableBuild : public SumWindowTest {
 protected:
  // The statistics labels show the digit counts of exactly these draws' sums.
  void expectStatisticsOf(const std::vector<RealDraw>& draws) {
    // (d + 9) % 10 puts digit 1 at index 0 and digit 0 at index 9, matching lblMtb(9) for zero.
    // For sum 130: ones 0 goes to index 9, tens 3 to index 2, hundreds to 1. Sums stay at or below
    // 243, so s / 100 is 0, 1 or 2.
    int odd = 0, ones[10] = {}, tens[10] = {}, hundreds[3] = {};
    for (const RealDraw& d : draws) {
      const int s = sumOf(d);
      odd += s % 2;
      ++ones[(s % 10 + 9) % 10];
      ++tens[((s / 10) % 10 + 9) % 10];
      ++hundreds[s / 100];
    }
    EXPECT_EQ(label("Label2").caption(), std::to_string(odd));
    EXPECT_EQ(label("Label5").caption(), std::to_string(draws.size() - odd));
    for (int k = 0; k < 10; ++k) {
      EXPECT_EQ(sum().lblMtb(k)->caption(), std::to_string(ones[k])) << "lblMtb(" << k << ")";
      EXPECT_EQ(sum().lblMid(k)->caption(), std::to_string(tens[k])) << "lblMid(" << k << ")";
    }
    EXPECT_EQ(label("Label68").caption(), std::to_string(hundreds[0]));
    EXPECT_EQ(label("Label71").caption(), std::to_string(hundreds[1]));
    EXPECT_EQ(label("Label74").caption(), std::to_string(hundreds[2]));
  }
  void expectRowsOf(const std::vector<RealDraw>& draws) {
    std::vector<std::string> numbers, sums;
    // List7 holds the draw numbers and List1 the sums, newest first. Every one of the table's
    // columns must have one row per draw.
    for (const RealDraw& d : draws) numbers.push_back(std::to_string(d.number)), sums.push_back(std::to_string(sumOf(d)));
    EXPECT_EQ(items("List7"), numbers);
    EXPECT_EQ(items("List1"), sums);
    for (const auto& c : sum_window::frmSosu::tableColumns())
      EXPECT_EQ(list(c.design.list).listCount(), static_cast<int>(draws.size())) << c.design.list;
  }
  // Counts whether the window was ever hidden while the pump ran.
  void watchWindow() {
    // The hook runs at every pump during the command, so one hidden moment is enough to record it.
    front.setPumpHook([this] {
      if (!sum().isShown()) hiddenWhilePumping = true;
    });
  }
  bool hiddenWhilePumping = false;

  // A filter went back to the data-count window, which is shown, and the command ended.
  void expectBackAtTheDataWindow() {
    // Each filter that goes back must end with the data-count window shown, gReturningBack set,
    // gWorkflowStep at 2 and no command busy.
    EXPECT_TRUE(forms::findLoadedForm("frmData") && forms::findLoadedForm("frmData")->isShown());
    EXPECT_EQ(g.gReturningBack, 1);
    EXPECT_EQ(g.gWorkflowStep, 2);
    EXPECT_EQ(g.gCommandBusy, 0);
  }
};

TEST_F(SumTableBuild, TheBuildListsEverySumOfTheRangeAndCountsItsDigits) {
  ASSERT_NO_FATAL_FAILURE(buildTable(300));
  expectRowsOf(newestDraws(300));
  expectStatisticsOf(newestDraws(300));
  EXPECT_EQ(label("Label109").caption(), "月木データ");
  EXPECT_EQ(label("Label122").caption(), "データ数：300");
  // Label109 sits 50 after the end of Label108, and Label122 sits 200 after the end of Label109.
  EXPECT_EQ(label("Label109").left(), label("Label108").left() + label("Label108").width() + 50);
  EXPECT_EQ(label("Label122").left(), label("Label109").left() + label("Label109").width() + 200);
}

TEST_F(SumTableBuild, ADayButtonKeepsThatDaysRowsAndLeavesPoolsHeadRowsAndMarksAlone) {
  ASSERT_NO_FATAL_FAILURE(buildTable(300));
  const std::string newest = label("Label115").caption(), previous = label("Label127").caption();
  sum().lblMtb(2)->setBackColor(kOrange);
  const std::vector<std::string> rokuyo = items("List5");
  watchWindow();

  // Command6 keeps the Monday rows. gListedDrawCount stays 300 while mShownRowCount drops to the
  // Monday count. Head rows and the orange mark stay, and the window is hidden while the filter
  // pumps.
  ASSERT_TRUE(click("frmSosu", "Command6"));
  const auto mondays = newestDraws(300, 2);
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "月データを取得しました。"}}));
  expectRowsOf(mondays);
  expectStatisticsOf(mondays);
  EXPECT_EQ(items("List10"), std::vector<std::string>(mondays.size(), "月"));
  EXPECT_EQ(label("Label109").caption(), "月データ");
  EXPECT_EQ(label("Label122").caption(), "データ数：" + std::to_string(mondays.size()));
  EXPECT_EQ(sum().mShownRowCount, static_cast<int>(mondays.size()));
  EXPECT_EQ(g.gListedDrawCount, 300);
  EXPECT_EQ(g.gWeekdayData, 1);
  EXPECT_EQ(label("Label115").caption(), newest);
  EXPECT_EQ(label("Label127").caption(), previous);
  EXPECT_EQ(sum().lblMtb(2)->backColor(), kOrange);
  EXPECT_TRUE(hiddenWhilePumping);
  EXPECT_TRUE(sum().isShown());
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_FALSE(forms::isLoaded("frmWait"));

  // Thursday from Monday rebuilds the whole table first, rokuyō and moon age included.
  ASSERT_TRUE(click("frmSosu", "Command5"));
  const auto thursdays = newestDraws(300, 5);
  expectRowsOf(thursdays);
  expectStatisticsOf(thursdays);
  std::vector<std::string> thursdayRokuyo;
  // Takes the full table's List5 rows at the positions of Thursday draws, counted newest first, so
  // the rebuilt column must match the original rows.
  for (int i = 0; i < 300; ++i)
    if (realDraws()[realDraws().size() - 1 - i].date.weekday() == 5) thursdayRokuyo.push_back(rokuyo[i]);
  EXPECT_EQ(items("List5"), thursdayRokuyo);
  EXPECT_EQ(label("Label109").caption(), "木データ");
  EXPECT_EQ(g.gWeekdayData, 2);

  ASSERT_TRUE(click("frmSosu", "Command7"));
  expectRowsOf(newestDraws(300));
  EXPECT_EQ(items("List5"), rokuyo);
  EXPECT_EQ(label("Label122").caption(), "データ数：300");
  EXPECT_EQ(g.gWeekdayData, 0);
  EXPECT_EQ(boxes().back(), (Box{64, "月木データを取得しました。"}));
}

// A second click on the set already shown adds no message and leaves the rows unchanged.
TEST_F(SumTableBuild, TheButtonOfTheSetShownChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(buildTable(100));
  ASSERT_TRUE(click("frmSosu", "Command5"));
  const std::vector<std::string> shown = items("List6");
  ASSERT_TRUE(click("frmSosu", "Command5"));
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(items("List6"), shown);
  EXPECT_TRUE(sum().isShown());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
}

TEST_F(SumTableBuild, TheLoadsFilterShowsNoMessageAndKeepsTheWeekdaySetting) {
  ASSERT_NO_FATAL_FAILURE(buildTable(50));
  g.gWeekdayData = 0;
  // With mDayFilterFromLoad set, the filter shows no message and leaves gWeekdayData at 0, while
  // the caption still changes.
  sum().mDayFilterFromLoad = 1;
  sum().prcGetMonData();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(label("Label109").caption(), "月データ");
  EXPECT_EQ(g.gWeekdayData, 0);
  expectRowsOf(newestDraws(50, 2));
}

TEST_F(SumTableBuild, ADayWithoutRowsAsksToRetryThenGoesBackWithTheWindowHidden) {
  // The single Thursday draw leaves no Monday rows. Yes retries and fails again, then No goes
  // back, leaving the window loaded but hidden with its old captions.
  ASSERT_NO_FATAL_FAILURE(buildTable(1));  // draw 2037, a Thursday
  answer(MsgResult::Yes);
  answer(MsgResult::No);
  ASSERT_TRUE(click("frmSosu", "Command6"));
  const Box question{35, "月曜データ取得中にエラーしました、再試行しますか？"};
  EXPECT_EQ(boxes(), (std::vector<Box>{question, question}));
  EXPECT_EQ(label("Label109").caption(), "月木データ");
  EXPECT_EQ(label("Label122").caption(), "データ数：1");
  EXPECT_TRUE(forms::isLoaded("frmSosu"));
  EXPECT_FALSE(sum().isShown());
  expectBackAtTheDataWindow();
  EXPECT_EQ(g.gWeekdayData, 0);
}

TEST_F(SumTableBuild, AFilterThatGoesBackDuringTheLoadLeavesTheTableToBeBuiltAgain) {
  ASSERT_NO_FATAL_FAILURE(buildTable(1));
  g.gWorkflowStep = 1;
  // During the load, a No keeps gWorkflowStep at 1 rather than 2, so the table is built again.
  sum().mDayFilterFromLoad = 1;
  answer(MsgResult::No);
  sum().prcGetMonData();
  EXPECT_EQ(g.gReturningBack, 1);
  EXPECT_EQ(g.gWorkflowStep, 1);
}

TEST_F(SumTableBuild, ACancelledRebuildAsksAgainAndNoClosesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(buildTable(30));
  ASSERT_TRUE(click("frmSosu", "Command6"));
  // A rebuild whose sums are gone fails without a message of its own once the window is up.
  g.gWorkingSumsText.clear();
  answer(MsgResult::Yes);
  answer(MsgResult::No);
  ASSERT_TRUE(click("frmSosu", "Command7"));
  const Box question{35, "中止が行われました、再取得しますか？"};
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "月データを取得しました。"}, question, question}));
  EXPECT_FALSE(forms::isLoaded("frmSosu"));
  expectBackAtTheDataWindow();
  EXPECT_EQ(g.gStopProcessing, 0);
}

TEST_F(SumTableBuild, QuitOnThePleaseWaitWindowEndsTheProgramWithoutAQuestion) {
  ASSERT_NO_FATAL_FAILURE(buildTable(300));
  // Clicks the wait window's quit button as soon as it shows that caption. The program then ends
  // without any question box.
  front.setPumpHook([] {
    if (ua::read("frmWait", "Command1", "caption") == "終了(&A)") ua::click("frmWait", "Command1");
  });
  ASSERT_TRUE(click("frmSosu", "Command5"));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gQuitRequested, 1);
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(SumTableBuild, AFirstBuildWithoutSumsSaysSoLaterOnesOnlyStop) {
  g.gWorkflowStep = 1;
  // At workflow step 1 a missing sum text shows a message. At step 2 it only sets gStopProcessing.
  sum().prcFillSumColumn();
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "奇数偶数のデータを生成中にエラーしました。"}}));
  EXPECT_EQ(g.gStopProcessing, 1);

  g.gStopProcessing = 0;
  g.gWorkflowStep = 2;
  sum().prcFillSumColumn();
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(g.gStopProcessing, 1);
}

TEST_F(SumTableBuild, StatisticsOfASumThatIsNoNumberFailAndKeepTheCaptions) {
  ASSERT_NO_FATAL_FAILURE(buildTable(10));
  const std::string odd = label("Label2").caption();
  // A sum that is no number makes the statistics fail. Label2 keeps the caption of the earlier
  // build.
  list("List1").addItem("abc");
  sum().prcShowSumStatistics();
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "統計データを表示中にエラーしました。"}}));
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(label("Label2").caption(), odd);
}

}  // namespace
}  // namespace kz::testing
