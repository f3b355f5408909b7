// Offscreen screenshots of the tool windows opened from the count window as a user opens them:
// the probability settings window with a selection and edited weights, the appearance table
// with marks, the ruler and the condition strip, and the memo window with text and marks.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "forms/automation.h"
#include "program_fixture.h"
#include "screenshot.h"
#include "tool_windows/frm_dmh.h"
#include "tool_windows/frm_est.h"
#include "tool_windows/frm_memo.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

class ToolWindowsScreenshot : public WorkflowUnderQt {
 protected:
  void SetUp() override {
    WorkflowUnderQt::SetUp();
    ASSERT_NO_FATAL_FAILURE(startWorkflow());
    ASSERT_TRUE(ua::click("frmData", "Check1").done());
    ua::click("frmData", "Command1");
    ASSERT_TRUE(forms::isLoaded("frmKosu")) << "the count window did not open";
  }
  void clickCell(int row, int col, int x, int y) {
    ua::Pointer p;
    p.row = row, p.col = col, p.x = static_cast<float>(x), p.y = static_cast<float>(y);
    forms::Control* grid = ua::findControl("frmDmh", "msfg1");
    ASSERT_TRUE(grid && ua::click(*grid, p).done());
  }
};

TEST_F(ToolWindowsScreenshot, ProbabilitySettings) {
  ASSERT_TRUE(ua::click("frmKosu", "Command11").done());
  auto& est = tool_windows::estForm();
  ASSERT_TRUE(est.isShown());
  for (int n : {3, 17, 38}) ASSERT_TRUE(ua::click("frmEst", "lblD(" + std::to_string(n - 1) + ")").done());
  forms::Control* spin = ua::findControl("frmEst", "Upd(4)");
  ASSERT_TRUE(spin && ua::spin(*spin, 3).done());
  ASSERT_TRUE(ua::setValue("frmEst", "Text1", "120").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, est, "frmEst"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, est));
}

TEST_F(ToolWindowsScreenshot, AppearanceTableAndMemo) {
  g.gDmhShowCondition = 1;
  g.gDmhRuler = 1;
  ASSERT_TRUE(ua::click("frmKosu", "Command13").done());
  auto& dmh = tool_windows::appearanceTableForm();
  ASSERT_TRUE(dmh.isShown());
  clickCell(0, 5, 2800, 100);
  clickCell(0, 12, 4500, 100);
  clickCell(2, 0, 200, 600);
  ASSERT_TRUE(ua::setValue("frmDmh", "Option1(1)", "True").done());
  clickCell(6, 20, 5800, 1700);
  ASSERT_TRUE(ua::setValue("frmDmh", "Option1(0)", "True").done());
  // A mark of the third draw, with its strip.
  int mark = 1;
  while (mark < 44 && dmh.msfg1->textMatrix(3, mark) != "●") ++mark;
  clickCell(3, mark, 530 + 265 * mark - 130, 265 * 3 + 130);
  ua::Pointer over;
  over.x = 6000, over.y = 2600;
  forms::Control* grid = ua::findControl("frmDmh", "msfg1");
  ASSERT_TRUE(grid && ua::mouseMove(*grid, over).done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, dmh, "frmDmh"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, dmh));

  ASSERT_TRUE(ua::click("frmDmh", "Command3").done());
  auto& memo = tool_windows::memoForm();
  ASSERT_TRUE(memo.isShown());
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "次回の候補\r\n05 と 12 を中心に").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, memo, "frmMemo"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, memo));
}

}  // namespace
}  // namespace kz::testing
