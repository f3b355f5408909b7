// Offscreen screenshots of the count window on each of its five condition pages, drawn by the
// Qt front end. The program starts as it does for a user, on a current history file, and the
// data-count window opens the count window with "総数に拘らない(&R)" ticked.
#include <gtest/gtest.h>

#include <QDir>
#include <QTimer>
#include <string>

#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "forms/automation.h"
#include "main_window/frm_main.h"
#include "program_fixture.h"
#include "shared_windows/frm_wait.h"
#include "screenshot.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

using CountWindowScreenshot = WorkflowUnderQt;

TEST_F(CountWindowScreenshot, EachOfTheFivePages) {
  ASSERT_NO_FATAL_FAILURE(startWorkflow());
  ASSERT_TRUE(ua::click("frmData", "Check1").done());
  ua::click("frmData", "Command1");  // runs on the press; the count window's load then closes frmData
  count_window::frmKosu& count = count_window::countForm();
  ASSERT_TRUE(count.isShown()) << "the count window did not open";

  // A few conditions on each page, as a user sets them.
  for (const char* control : {"Option1(1)", "Option2(2)", "Option3(10)"}) ASSERT_TRUE(ua::click("frmKosu", control).done());
  count.SSTab1->setTab(1);
  ASSERT_TRUE(ua::setValue("frmKosu", "Check4", "1").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "Text1", "05,17,38").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "UpDown14", "20").done());
  count.SSTab1->setTab(2);
  for (int n : {3, 8, 13, 21, 34, 40, 42}) ASSERT_TRUE(ua::setValue("frmKosu", "Check9(" + std::to_string(n - 1) + ")", "1").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "Combo2", "確率で一つ隣接する").done());
  count.SSTab1->setTab(3);
  ASSERT_TRUE(ua::setValue("frmKosu", "Combo1", "少なくとも一つ伝承する").done());
  count.List8->addItem("03,08,13,21,34,40");

  for (int page = 0; page < 5; ++page) {
    count.SSTab1->setTab(page);
    EXPECT_TRUE(saveScreenshot(*frontEnd_, count, "frmKosu_page" + std::to_string(page + 1))) << page;
    EXPECT_TRUE(drawnWhole(*frontEnd_, count)) << page;
  }
}

// The lists of 設定２ as typed, and the please-wait window while the full feasibility check
// samples: its skip button, the long explanation and the progress. A smallest gap of 8 spans
// 40 at least, beyond the interval sums 20 to 30: no sample gets through; the skip button, pressed once the screenshot is taken, lets the
// conditions go on to the main window.
TEST_F(CountWindowScreenshot, TheListsAndTheFullCheck) {
  ASSERT_NO_FATAL_FAILURE(startWorkflow());
  ASSERT_TRUE(ua::click("frmData", "Check1").done());
  ua::click("frmData", "Command1");
  count_window::frmKosu& count = count_window::countForm();
  ASSERT_TRUE(count.isShown()) << "the count window did not open";
  count.SSTab1->setTab(1);
  ASSERT_TRUE(ua::setValue("frmKosu", "Check4", "1").done());
  ASSERT_TRUE(ua::typeText("frmKosu", "Text1", "38,05,17,").done());
  ASSERT_TRUE(ua::typeText("frmKosu", "Text2", "08,15,20,32").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "Check1", "1").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "UpDown18", "8").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, count, "frmKosu_lists"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, count));
  ASSERT_TRUE(ua::setValue("frmKosu", "Text1", "38,05,17").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "UpDown14", "20").done());
  ASSERT_TRUE(ua::setValue("frmKosu", "UpDown15", "30").done());

  bool shot = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (shot || !forms::isLoaded("frmWait")) return;
    auto& wait = forms::instance<shared_windows::frmWait>();
    const std::string progress = wait.Label3->caption();
    if (progress.size() < 9 || progress.substr(progress.size() - 5) != "/6000") return;  // from 1000/6000 on
    shot = true;
    EXPECT_TRUE(saveScreenshot(*frontEnd_, wait, "frmWait_full_check"));
    EXPECT_TRUE(drawnWhole(*frontEnd_, wait));
    ua::click("frmWait", "cmdSkip");
  });
  watch.start(0);
  ASSERT_TRUE(ua::click("frmKosu", "Command1").done());
  watch.stop();
  EXPECT_TRUE(shot) << "the full check was not seen";
  EXPECT_EQ(g.gWorkflowStep, 5);
}

// The table side on every draw of the history: the number view as the load shows it with a
// few rows selected and a row of the table selected, then the odd/even view.
TEST_F(CountWindowScreenshot, TheTableAndTheAnalysisViews) {
  ASSERT_NO_FATAL_FAILURE(startWorkflow());
  ASSERT_TRUE(ua::click("frmData", "Option1(0)").done());  // 総データ(&A)
  ASSERT_TRUE(ua::click("frmData", "Check1").done());
  ua::click("frmData", "Command1");
  count_window::frmKosu& count = count_window::countForm();
  ASSERT_TRUE(count.isShown()) << "the count window did not open";
  ASSERT_EQ(count.Label50->caption(), "総データ ＞");

  ASSERT_TRUE(ua::click("frmKosu", "Option5(0)").done());
  for (const char* row : {"lblH(2)", "lblB(16)", "lblH(36)"}) ASSERT_TRUE(ua::click("frmKosu", row).done());
  ASSERT_TRUE(ua::clickRow("frmKosu", "List10", 3).done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, count, "frmKosu_numbers"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, count));

  ASSERT_TRUE(ua::click("frmKosu", "Option5(2)").done());
  ASSERT_EQ(count.Frame5->caption(), "奇数偶数割合");
  EXPECT_TRUE(saveScreenshot(*frontEnd_, count, "frmKosu_odd_even"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, count));
}

}  // namespace
}  // namespace kz::testing
