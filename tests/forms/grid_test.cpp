// The grid: current-cell addressing, direct cells, reshaping and Clear.
#include <string>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

TEST_F(FormsTest, GridClearEmptiesTextsAndFormatsButKeepsTheCounts) {
  Grid& g = *demo().Grid1;
  g.setFixedRows(1);
  g.setColWidth(3, 5);
  g.setRow(2);
  g.setCol(1);
  g.setText("x");
  g.setCellBackColor(0xFF);
  g.setCellAlignment(align::kCenterCenter);
  g.clear();
  EXPECT_EQ(g.rows(), 5);
  EXPECT_EQ(g.cols(), 4);
  EXPECT_EQ(g.fixedRows(), 1);
  EXPECT_EQ(g.colWidth(3), 5);
  EXPECT_EQ(g.textMatrix(2, 1), "");
  EXPECT_EQ(g.cellBackColorAt(2, 1), 0u);
  EXPECT_EQ(g.cellAlignmentAt(2, 1), align::kGeneral);
  EXPECT_EQ(g.row(), 2);
}

TEST_F(FormsTest, GridCellsAreReachedThroughTheCurrentCellOrDirectly) {
  Grid& g = *demo().Grid1;
  g.setRow(3);
  g.setCol(2);
  g.setText("07");
  g.setCellBackColor(0x80C0FF);
  EXPECT_EQ(g.textMatrix(3, 2), "07");
  EXPECT_EQ(g.cellBackColorAt(3, 2), 0x80C0FFu);
  g.setTextMatrix(1, 1, "a");
  g.setRow(1);
  g.setCol(1);
  EXPECT_EQ(g.text(), "a");
  EXPECT_EQ(g.cellBackColor(), 0u) << "0 stands for the default background";
  // Outside the grid: reads are empty, writes and moves are ignored.
  g.setRow(5);
  g.setTextMatrix(9, 0, "x");
  EXPECT_EQ(g.row(), 1);
  EXPECT_EQ(g.textMatrix(9, 0), "");
  g.setColAlignment(2, align::kRightCenter);
  EXPECT_EQ(g.cellAlignmentAt(1, 2), align::kRightCenter);
  g.setCellAlignmentAt(1, 2, align::kLeftCenter);
  EXPECT_EQ(g.cellAlignmentAt(1, 2), align::kLeftCenter);
}

TEST_F(FormsTest, ReshapingAGridKeepsTheCellsThatRemain) {
  Grid& g = *demo().Grid1;
  g.setTextMatrix(1, 1, "a");
  g.setTextMatrix(4, 3, "z");
  g.setCellBackColorAt(1, 1, 0xFF00);
  g.setCols(2);
  g.setRows(2000);
  g.setCols(20);
  EXPECT_EQ(g.textMatrix(1, 1), "a");
  EXPECT_EQ(g.cellBackColorAt(1, 1), 0xFF00u);
  EXPECT_EQ(g.textMatrix(4, 3), "") << "column 3 was cut away";
  g.setTextMatrix(1999, 19, "last");
  g.setRows(3);
  EXPECT_EQ(g.rows(), 3);
  g.setRows(2000);
  EXPECT_EQ(g.textMatrix(1999, 19), "");
  g.setRow(2);
  g.setRows(2);
  EXPECT_EQ(g.row(), 1) << "the current row stays inside the grid";
}

}  // namespace
}  // namespace kz::forms::test
