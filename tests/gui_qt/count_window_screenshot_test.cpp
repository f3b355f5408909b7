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

}  // namespace
}  // namespace kz::testing
