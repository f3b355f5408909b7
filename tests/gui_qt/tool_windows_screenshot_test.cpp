// Offscreen screenshots of the tool windows opened from the count window as a user opens them:
// the probability settings window with a selection and edited weights, the appearance table
// with marks, the ruler and the condition strip, and the memo window with text and marks; the
// table as it shows on screen once the ruler has passed over it, scrolled to its end, and as
// the keys move its current cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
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
  // The appearance table of the count window's draws, on screen.
  QTableView* openTable() {
    EXPECT_TRUE(ua::click("frmKosu", "Command13").done());
    auto& dmh = tool_windows::appearanceTableForm();
    auto* table = qobject_cast<QTableView*>(frontEnd_->widget(*dmh.msfg1));
    QWidget* window = frontEnd_->window(dmh);
    if (!table || !window || !QTest::qWaitForWindowExposed(window)) return nullptr;
    frontEnd_->flush();
    return table;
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

// The pointer swept across the table with the ruler on, as a user moves it, then off the grid
// onto the window's surface, which hides the ruler: the table shows what it showed before,
// every grid line whole where the ruler's lines crossed it.
TEST_F(ToolWindowsScreenshot, TheRulerLeavesTheTableAsItWasDrawn) {
  g.gDmhRuler = 1;
  ASSERT_TRUE(ua::click("frmKosu", "Command13").done());
  auto& dmh = tool_windows::appearanceTableForm();
  ASSERT_TRUE(dmh.isShown());
  QWidget* window = frontEnd_->window(dmh);
  QWidget* table = frontEnd_->widget(*dmh.msfg1);
  ASSERT_TRUE(window && table && QTest::qWaitForWindowExposed(window));
  const QRect grid(table->mapTo(window, QPoint(0, 0)), table->size());
  const QImage before = onScreen(window);
  QWindow* handle = window->windowHandle();
  int ruled = 0;
  constexpr int kSteps = 40;
  for (int step = 0; step < kSteps; ++step) {
    QTest::mouseMove(handle, grid.topLeft() + QPoint(40 + (grid.width() - 80) * step / kSteps,
                                                     30 + (grid.height() - 60) * step / kSteps));
    ruled += dmh.lineX->visible() && dmh.lineY->visible();
    onScreen(window);  // each step repainted, as a user's pointer is
  }
  ASSERT_GT(ruled, kSteps / 2) << "the ruler did not follow the pointer";
  QTest::mouseMove(handle, QPoint(grid.right() + 3, grid.center().y()));
  ASSERT_FALSE(dmh.lineX->visible() || dmh.lineY->visible()) << "the pointer did not leave the grid";
  const QImage after = onScreen(window);
  EXPECT_EQ(pixelsChanged(before, after, grid), 0);
}

// Where the first grid line below the head row is drawn on screen, in the viewport's pixels:
// the bottom line of the body's first row shown, looked for at the left edge of the first
// number column, where no mark is drawn.
int firstLineBelowTheHead(QTableView& table) {
  QStyleOptionViewItem option;
  option.initFrom(&table);
  const int hint = table.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &table);
  const QColor line = QColor::fromRgba(static_cast<QRgb>(hint));
  QWidget* viewport = table.viewport();
  const QImage shot = onScreen(table.window());
  const QPoint origin = viewport->mapTo(table.window(), QPoint(0, 0));
  const int x = origin.x() + table.columnViewportPosition(0) + 1;
  for (int y = 0; y < viewport->height(); ++y)
    if (shot.pixelColor(x, origin.y() + y) == line) return y;
  return -1;
}

// Scrolled to its end, by the thumb or by the wheel, the table shows whole rows from its head
// row down, as one row back does: the latest draws' first row is not cut under the head row.
TEST_F(ToolWindowsScreenshot, TheTableScrolledToItsEndShowsWholeRowsUnderTheHeadRow) {
  QTableView* table = openTable();
  ASSERT_TRUE(table);
  forms::Grid& grid = *tool_windows::appearanceTableForm().msfg1;
  ASSERT_GT(grid.rows(), 100) << "too few draws to scroll";
  QScrollBar* bar = table->verticalScrollBar();
  const int rowPixels = table->rowHeight(0);
  const auto wholeFromTheTop = [&](const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(table->rowViewportPosition(table->rowAt(0)), 0) << "the first row shown is cut";
    EXPECT_EQ(firstLineBelowTheHead(*table), rowPixels - 1);
    EXPECT_EQ(grid.topRow(), table->rowAt(0) + 1) << "TopRow is the row shown under the head row";
  };
  bar->setSliderPosition(bar->maximum() - 1);
  wholeFromTheTop("one row before the end");
  bar->setSliderPosition(bar->maximum());
  ASSERT_EQ(bar->value(), bar->maximum());
  wholeFromTheTop("the thumb at the end");

  bar->setSliderPosition(0);
  QWidget* viewport = table->viewport();
  const QPointF at = viewport->rect().center();
  for (int notch = 0; notch < 500 && bar->value() < bar->maximum(); ++notch) {
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  }
  ASSERT_EQ(bar->value(), bar->maximum()) << "the wheel did not reach the end";
  wholeFromTheTop("the wheel at the end");
}

// The keys move the current cell as in any grid, and the table scrolls to keep it in view:
// Down 40 times from a clicked draw, Page Down, Ctrl+End to the last number of the last draw
// listed (the oldest), Ctrl+Home back to the first cell.
TEST_F(ToolWindowsScreenshot, KeysMoveTheCurrentCellAndTheTableKeepsItInView) {
  g.gDmhShowCondition = 0;
  QTableView* table = openTable();
  ASSERT_TRUE(table);
  forms::Grid& grid = *tool_windows::appearanceTableForm().msfg1;
  ASSERT_GT(grid.rows(), 100) << "too few draws to scroll";
  clickCell(1, 5, 530 + 265 * 5 - 130, 265 + 130);
  ASSERT_EQ(grid.row(), 1);
  ASSERT_EQ(grid.col(), 5);
  const auto inView = [&](int row, int col, const char* after) {
    SCOPED_TRACE(after);
    frontEnd_->flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.row(), row);
    EXPECT_EQ(grid.col(), col);
    const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
    EXPECT_TRUE(table->viewport()->rect().contains(cell)) << "the current cell is not whole in view";
    EXPECT_EQ(grid.topRow(), table->rowAt(0) + 1) << "TopRow is the row shown under the head row";
  };
  for (int i = 0; i < 40; ++i) QTest::keyClick(table, Qt::Key_Down);
  inView(41, 5, "Down 40 times");
  EXPECT_GT(grid.topRow(), 1);
  const int top = grid.topRow();
  QTest::keyClick(table, Qt::Key_PageDown);
  EXPECT_GT(grid.row(), 41 + 20);
  EXPECT_EQ(grid.row() - 41, grid.topRow() - top) << "a page moves the cell and the rows alike";
  inView(grid.row(), 5, "Page Down");
  QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
  inView(grid.rows() - 2, 43, "Ctrl+End: the last draw listed, not the hidden end row");
  QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
  inView(1, 1, "Ctrl+Home");
  EXPECT_EQ(grid.topRow(), 1);
}

}  // namespace
}  // namespace kz::testing
