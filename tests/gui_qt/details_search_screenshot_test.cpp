// Offscreen screenshots of the details window with its search panel open, drawn by the Qt front
// end: opened on a column's head cell (with the scope buttons) and for all cells (without them).
// The program starts as it does for a user; the sum window's 新規 list opens the details window.
#include <gtest/gtest.h>

#include "details_window/frm_jkn.h"
#include "forms/automation.h"
#include "program_fixture.h"
#include "screenshot.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

using DetailsSearchScreenshot = WorkflowUnderQt;

TEST_F(DetailsSearchScreenshot, ThePanelInItsTwoOpenStates) {
  ASSERT_NO_FATAL_FAILURE(startWorkflow());
  ua::click("frmData", "Command1");  // runs on the press; the sum window's load closes frmData
  ASSERT_TRUE(forms::isLoaded("frmSosu")) << "the sum window did not open";
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List3", 0).done());
  details_window::frmJkn& details = details_window::detailsForm();
  ASSERT_TRUE(details.isShown()) << "the details window did not open";
  forms::Control& grid = *ua::findControl("frmJkn", "MSFlexGrid2");

  // A right-click on the head "日付": the column's panel with its scope buttons.
  ASSERT_TRUE(ua::clickCell(grid, 0, 1, forms::kRightButton).done());
  ASSERT_TRUE(ua::typeText("frmJkn", "Text1", "12/2").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, details, "frmJkn_search_column"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, details));

  // "すべてを検索(&X)" where a data cell was clicked (its pop-up menu left out offscreen): the
  // panel for all cells, without the scope buttons.
  ASSERT_TRUE(ua::clickCell(grid, 3, 5).done());
  ASSERT_TRUE(ua::clickCell(grid, 3, 5).done());  // the mark it toggled, toggled back
  details.prcOpenSearchPanelAll();
  ASSERT_TRUE(ua::typeText("frmJkn", "Text1", "U3").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, details, "frmJkn_search_all"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, details));
}

}  // namespace
}  // namespace kz::testing
