// An offscreen screenshot of the sum window with the table of every bundled draw, built as the
// window's load builds it, drawn by the Qt front end.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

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
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_EQ(list("List1").listCount(), static_cast<int>(realDraws().size()));
  ASSERT_TRUE(ua::clickRow("frmSosu", "List4", 2).done());
  ASSERT_TRUE(ua::mouseMove("frmSosu", "Label120").done());
  sum().lblMtb(2)->setBackColor(0x80C0FF);
  EXPECT_TRUE(saveScreenshot(*frontEnd_, sum(), "frmSosu"));
}

}  // namespace
}  // namespace kz::testing
