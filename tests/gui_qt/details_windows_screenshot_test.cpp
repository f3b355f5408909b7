// Offscreen screenshots of the details window in both layouts (opened from the sum window and
// from the count window, with marks and the search panel open) and of its statistics window,
// drawn by the Qt front end over the details tests' six draws.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "details_window/frm_tk.h"
#include "details_window_fixture.h"
#include "gui_qt/qt_front_end.h"
#include "screenshot.h"

namespace kz::testing {
namespace {

class DetailsWindowScreenshot : public DetailsWindowTest {
 protected:
  void SetUp() override {
    DetailsWindowTest::SetUp();
    frontEnd_ = std::make_unique<gui::QtFrontEnd>();
    QDir().mkpath(KZ_SCREENSHOT_DIR);
  }
  void TearDown() override {
    frontEnd_.reset();
    DetailsWindowTest::TearDown();
  }
  bool cellClick(int r, int c, int button = forms::kLeftButton) {
    return ua::clickCell(*ua::findControl("frmJkn", "MSFlexGrid2"), r, c, button).done();
  }
  std::unique_ptr<gui::QtFrontEnd> frontEnd_;
};

TEST_F(DetailsWindowScreenshot, SumLayoutWithMarks) {
  ASSERT_TRUE(open(17, 0, "U3D3"));
  ASSERT_TRUE(cellClick(1, 4));
  g.gDetailsMarkColour = 3;
  ASSERT_TRUE(cellClick(2, 7));
  EXPECT_TRUE(saveScreenshot(*frontEnd_, jkn(), "frmJkn_sum"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, jkn()));
}

TEST_F(DetailsWindowScreenshot, IntervalLayoutWithTheSearchPanel) {
  core::windowLabel("frmKosu", "Label42").setCaption("選択した絞り込み条件");
  ASSERT_TRUE(open(6, 0, "子"));
  ASSERT_TRUE(cellClick(0, 5, forms::kRightButton));
  EXPECT_TRUE(saveScreenshot(*frontEnd_, jkn(), "frmJkn_interval"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, jkn()));
}

// The load leaves the grid's current cell in its grey end row of no height: Tab to the grid
// shows the focus on the grid's frame, and Row and Col stay where the load left them.
TEST_F(DetailsWindowScreenshot, TabToTheGridShowsTheFocusThoughItsCurrentCellIsHidden) {
  ASSERT_TRUE(open(17, 0, "U3D3"));
  forms::Grid& grid = *jkn().MSFlexGrid2;
  const int row = grid.row(), col = grid.col();
  ASSERT_EQ(grid.rowHeight(row), 0) << "the load left the current cell shown";
  QWidget* table = frontEnd_->widget(grid);
  ASSERT_TRUE(table);
  ASSERT_TRUE(ua::focus(*jkn().Command4).done());  // the focus elsewhere, whatever the window opened with
  frontEnd_->flush();
  const QImage before = table->grab().toImage();
  ASSERT_TRUE(tabTo(*frontEnd_, jkn(), grid));
  const QRect mark = changedArea(before, table->grab().toImage());
  EXPECT_GE(mark.width(), table->width() - 4) << "no focus drawn round the grid";
  EXPECT_GE(mark.height(), table->height() - 4) << "no focus drawn round the grid";
  EXPECT_EQ(grid.row(), row);
  EXPECT_EQ(grid.col(), col);
}

TEST_F(DetailsWindowScreenshot, Statistics) {
  ASSERT_TRUE(open(1, 0, "子"));
  ASSERT_TRUE(click("frmJkn", "Command4"));
  ASSERT_TRUE(click("frmTk", "lblB(0)"));
  EXPECT_TRUE(saveScreenshot(*frontEnd_, details_window::statisticsForm(), "frmTk"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, details_window::statisticsForm()));
}

}  // namespace
}  // namespace kz::testing
