// Offscreen screenshots of the count window on each of its five condition pages, drawn by the
// Qt front end. The program starts as it does for a user, on a current history file, and the
// data-count window opens the count window with "総数に拘らない(&R)" ticked.
#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "forms/automation.h"
#include "main_window/frm_main.h"
#include "program_fixture.h"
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
  }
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

  ASSERT_TRUE(ua::click("frmKosu", "Option5(2)").done());
  ASSERT_EQ(count.Frame5->caption(), "奇数偶数割合");
  EXPECT_TRUE(saveScreenshot(*frontEnd_, count, "frmKosu_odd_even"));
}

}  // namespace
}  // namespace kz::testing
