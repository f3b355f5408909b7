// Offscreen screenshots of the sum window loaded on every bundled draw with the stored
// settings' defaults, drawn by the Qt front end: as the load leaves it, and with the mode panel
// covered by "総数に拘らない(&K)".
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "core/state.h"
#include "gui_qt/qt_front_end.h"
#include "screenshot.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

class SumWindowScreenshot : public SumWindowTest {
 protected:
  void SetUp() override {
    SumWindowTest::SetUp();
    frontEnd_ = std::make_unique<gui::QtFrontEnd>();
    QDir().mkpath(KZ_SCREENSHOT_DIR);
  }
  void TearDown() override {
    frontEnd_.reset();
    SumWindowTest::TearDown();
  }
  std::unique_ptr<gui::QtFrontEnd> frontEnd_;
};

TEST_F(SumWindowScreenshot, TheTableOfEveryBundledDraw) {
  prcSetDefaultSettings();
  g.gDataRangeMode = 0;  // every draw
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_EQ(g.gSumMode, 2);
  ASSERT_EQ(list("List1").listCount(), static_cast<int>(realDraws().size()));
  ASSERT_TRUE(ua::clickRow("frmSosu", "List4", 2).done());
  ASSERT_TRUE(ua::mouseMove("frmSosu", "Label120").done());
  sum().lblMtb(2)->setBackColor(0x80C0FF);
  EXPECT_TRUE(saveScreenshot(*frontEnd_, sum(), "frmSosu"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, sum()));

  ASSERT_TRUE(click("frmSosu", "Check1"));
  EXPECT_TRUE(saveScreenshot(*frontEnd_, sum(), "frmSosu_cover"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, sum()));
}

}  // namespace
}  // namespace kz::testing
