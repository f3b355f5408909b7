// Offscreen screenshots of the data-count window in both layouts and of the manual update
// window, drawn by the Qt front end. The program starts as it does for a user, on a current
// history file, and "条件設定(&A)" opens the data-count window.
#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "core/calendar_procs.h"
#include "core/state.h"
#include "data_window/frm_add_data.h"
#include "data_window/frm_data.h"
#include "forms/automation.h"
#include "main_window/frm_main.h"
#include "platform/files.h"
#include "program_fixture.h"
#include "screenshot.h"
#include "../support/program_fixture.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

using DataWindowsScreenshot = WorkflowUnderQt;

TEST_F(DataWindowsScreenshot, BothLayoutsAndTheManualUpdate) {
  ASSERT_NO_FATAL_FAILURE(startWorkflow());
  data_window::frmData& data = data_window::dataForm();
  ASSERT_TRUE(data.isShown()) << "the data-count window did not open";

  for (const char* weight : {"15", "7", "42"}) {
    data.Text2->setText(weight);
    data.Command5->press();
  }
  ASSERT_TRUE(ua::clickRow("frmData", "List1", 1).done());
  ASSERT_TRUE(ua::click("frmData", "Check3").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, data, "frmData"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, data));

  ASSERT_TRUE(ua::click("frmData", "Check3").done());  // else its message box would wait for a user
  ASSERT_TRUE(ua::click("frmData", "Check1").done());
  ASSERT_EQ(data.height(), data_window::frmData::kShortHeight);
  EXPECT_TRUE(saveScreenshot(*frontEnd_, data, "frmData_short"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, data));

  ASSERT_TRUE(ua::click("frmData", "Command6").done());
  auto& manual = forms::instance<data_window::frmAddData>();
  ASSERT_TRUE(manual.isShown());
  ASSERT_TRUE(ua::setValue("frmAddData", "updS(2)", "17").done());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, manual, "frmAddData"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, manual));
}

}  // namespace
}  // namespace kz::testing
