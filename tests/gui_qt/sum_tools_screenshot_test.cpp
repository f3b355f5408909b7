// Offscreen screenshots of the sum distribution window, opened from the sum window on every
// bundled draw, with sums marked in each colour, counts marked red and a drawn sum, and of the
// search window after a search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/state.h"
#include "gui_qt/convert.h"
#include "gui_qt/qt_front_end.h"
#include "screenshot.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_search.h"
#include "sum_tools/sum_grid.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

class SumToolsScreenshot : public SumWindowTest {
 protected:
  void SetUp() override {
    SumWindowTest::SetUp();
    forms::registerForm<sum_tools::frmSdata>();
    forms::registerForm<sum_tools::frmSearch>();
    frontEnd_ = std::make_unique<gui::QtFrontEnd>();
    QDir().mkpath(KZ_SCREENSHOT_DIR);
    prcSetDefaultSettings();
    g.gDataRangeMode = 0;
  }
  void TearDown() override {
    frontEnd_.reset();
    SumWindowTest::TearDown();
  }
  std::unique_ptr<gui::QtFrontEnd> frontEnd_;
};

TEST_F(SumToolsScreenshot, TheSumDistributionWithEveryMarkRedCountsAndADrawnSum) {
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_TRUE(click("frmSosu", "Command9"));
  auto& sdata = sum_tools::sdataForm();
  ASSERT_TRUE(sdata.isShown());
  // Red counts: every sum whose units digit is 5.
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown2", "5").done());
  ASSERT_TRUE(click("frmSdata", "Command2"));
  // Green, light blue and pink sums.
  const char* colours[] = {"Option1(0)", "Option1(1)", "Option1(2)"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(ua::setValue("frmSdata", colours[k], "True").done());
    ASSERT_TRUE(ua::dragCells("frmSdata", "MSFlexGrid1", 2 + 4 * k, 2 * k, 4 + 4 * k, 2 * k).done());
  }
  ASSERT_TRUE(ua::setValue("frmSdata", "Option2(1)", "True").done());
  ASSERT_TRUE(click("frmSdata", "Command8"));
  ASSERT_FALSE(sdata.Label4->caption().empty());
  EXPECT_TRUE(saveScreenshot(*frontEnd_, sdata, "frmSdata"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, sdata));
}

// Every cell is painted in the colour the model gives it, whatever Qt's own state of the view:
// the grid focused from the keyboard (the view then has a current cell of its own) and cells
// dragged over with the mouse, as a user does.
TEST_F(SumToolsScreenshot, CellsArePaintedInTheirModelColoursAfterAFocusAndADrag) {
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_TRUE(click("frmSosu", "Command9"));
  auto& sdata = sum_tools::sdataForm();
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown2", "5").done());
  ASSERT_TRUE(click("frmSdata", "Command2"));
  ASSERT_TRUE(ua::setValue("frmSdata", "Option1(1)", "True").done());
  forms::Grid& grid = *sdata.MSFlexGrid1;
  auto* table = qobject_cast<QTableView*>(frontEnd_->widget(grid));
  ASSERT_TRUE(table);
  ASSERT_EQ(grid.fixedRows() + grid.fixedCols(), 0);  // every cell is a cell of the view
  QWidget* cells = table->viewport();
  const auto at = [&](int r, int c) { return table->visualRect(table->model()->index(r, c)); };
  table->setFocus(Qt::TabFocusReason);
  QTest::mousePress(cells, Qt::LeftButton, {}, at(6, 2).center());
  QTest::mouseMove(cells, at(7, 3).center());
  QTest::mouseMove(cells, at(8, 2).center());
  QTest::mouseRelease(cells, Qt::LeftButton, {}, at(8, 2).center());
  ASSERT_EQ(grid.cellBackColorAt(7, 2), sum_tools::kLightBlue);
  frontEnd_->flush();
  QCoreApplication::processEvents();

  const QImage shot = cells->grab().toImage();
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c) {
      const QRect cell = at(r, c);
      if (cell.width() < 4 || cell.height() < 4 || !cells->rect().contains(cell)) continue;
      const forms::Color own = grid.cellBackColorAt(r, c);
      // Inside the cell's top left corner, before its text.
      EXPECT_EQ(shot.pixelColor(cell.topLeft() + QPoint(1, 1)).name().toStdString(),
                gui::toQColor(own ? own : grid.backColor()).name().toStdString())
          << "cell(" << r << "," << c << ") " << grid.textMatrix(r, c);
    }
}

// The fill leaves the grid's current cell in its hidden row and column: Tab to the grid shows
// the focus on the grid's frame, Row and Col stay where the fill left them, and the frame goes
// with the focus.
TEST_F(SumToolsScreenshot, TabToTheGridShowsTheFocusThoughItsCurrentCellIsHidden) {
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_TRUE(click("frmSosu", "Command9"));
  auto& sdata = sum_tools::sdataForm();
  forms::Grid& grid = *sdata.MSFlexGrid1;
  const int row = grid.row(), col = grid.col();
  ASSERT_EQ(grid.rowHeight(row) * grid.colWidth(col), 0) << "the fill left the current cell shown";
  QWidget* table = frontEnd_->widget(grid);
  ASSERT_TRUE(table);
  ASSERT_TRUE(ua::focus(*sdata.Command1).done());  // the focus elsewhere, whatever the window opened with
  frontEnd_->flush();
  const QImage before = table->grab().toImage();
  ASSERT_TRUE(tabTo(*frontEnd_, sdata, grid));
  const QRect mark = changedArea(before, table->grab().toImage());
  EXPECT_GE(mark.width(), table->width() - 4) << "no focus drawn round the grid";
  EXPECT_GE(mark.height(), table->height() - 4) << "no focus drawn round the grid";
  EXPECT_EQ(grid.row(), row);
  EXPECT_EQ(grid.col(), col);
  QTest::keyClick(table, Qt::Key_Tab, Qt::ShiftModifier);
  QCoreApplication::processEvents();
  ASSERT_NE(sdata.activeControl(), &grid);
  EXPECT_TRUE(changedArea(before, table->grab().toImage()).isEmpty()) << "the mark stayed without the focus";
}

TEST_F(SumToolsScreenshot, TheSearchWindowAfterASearch) {
  ASSERT_NO_FATAL_FAILURE(buildTable());
  ASSERT_TRUE(click("frmSosu", "Command3"));
  ASSERT_TRUE(ua::setValue("frmSearch", "Option1(1)", "True").done());
  ASSERT_TRUE(ua::setValue("frmSearch", "Text1", "23,05").done());
  // "検索が完了しました。" is answered as a user would, once it is up (the search pumps first).
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
  });
  answer.start(20);
  ASSERT_TRUE(click("frmSearch", "Command2"));
  answer.stop();
  EXPECT_EQ(read("frmSearch", "Text1", "text"), "05,23");
  EXPECT_TRUE(saveScreenshot(*frontEnd_, forms::instance<sum_tools::frmSearch>(), "frmSearch"));
  EXPECT_TRUE(drawnWhole(*frontEnd_, forms::instance<sum_tools::frmSearch>()));
}

}  // namespace
}  // namespace kz::testing
