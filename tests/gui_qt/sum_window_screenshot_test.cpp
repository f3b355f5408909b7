// An offscreen screenshot of the sum window with the table of every bundled draw, built as the
// window's load builds it, drawn by the Qt front end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <memory>
#include <string>

#include "gui_qt/qt_front_end.h"
#include "sum_window_fixture.h"

#ifndef KZ_SCREENSHOT_DIR
#define KZ_SCREENSHOT_DIR "screenshots"
#endif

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
  bool save(const forms::Form& form, const std::string& name) {
    frontEnd_->flush();
    QCoreApplication::processEvents();
    QWidget* w = frontEnd_->window(form);
    if (!w) return false;
    const QPixmap shot = w->grab();
    return !shot.isNull() && shot.save(QString::fromStdString(std::string(KZ_SCREENSHOT_DIR) + "/" + name + ".png"));
  }
  std::unique_ptr<gui::QtFrontEnd> frontEnd_;
};

TEST_F(SumWindowScreenshot, TheTableOfEveryBundledDraw) {
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_EQ(list("List1").listCount(), static_cast<int>(realDraws().size()));
  ASSERT_TRUE(ua::clickRow("frmSosu", "List4", 2).done());
  ASSERT_TRUE(ua::mouseMove("frmSosu", "Label120").done());
  sum().lblMtb(2)->setBackColor(0x80C0FF);
  EXPECT_TRUE(save(sum(), "frmSosu"));
}

}  // namespace
}  // namespace kz::testing
