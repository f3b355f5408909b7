// The grid: current-cell addressing, direct cells, reshaping and Clear; the keys that move the
// current cell and the scrolling that follows it.
#include <ostream>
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

// A grid whose scrolling cells have 100 x 180 pixels on screen (inside a one-pixel border,
// under a head row of 16 pixels, beside a head column of 40, no scroll bars): five rows of 20
// pixels and three columns of 60. Row 6 and the end row 12 have no height; column 4 is one
// pixel wide (its grid line only) and column 7 has no width.
Grid& navigationGrid(Grid& g) {
  g.setScrollBars(0);
  g.setRows(13);
  g.setCols(8);
  g.move(0, 0, (2 + 40 + 180) * kTwipsPerPixel, (2 + 16 + 100) * kTwipsPerPixel);
  g.setRowHeight(0, 16 * kTwipsPerPixel);
  for (int r = 1; r < 13; ++r) g.setRowHeight(r, 20 * kTwipsPerPixel);
  g.setRowHeight(6, 0);
  g.setRowHeight(12, 0);
  g.setColWidth(0, 40 * kTwipsPerPixel);
  for (int c = 1; c < 8; ++c) g.setColWidth(c, 60 * kTwipsPerPixel);
  g.setColWidth(4, 20);
  g.setColWidth(7, 0);
  return g;
}

// The current cell (row, col) and the first scrolling row and column shown (TopRow, LeftCol).
struct GridPlace {
  int row, col, top, left;
  bool operator==(const GridPlace&) const = default;
};
void PrintTo(const GridPlace& p, std::ostream* os) {
  *os << "cell(" << p.row << "," << p.col << ") top " << p.top << " left " << p.left;
}

TEST_F(FormsTest, KeysMoveTheCurrentCellOverTheShownCellsAndTheGridKeepsItInView) {
  const struct {
    const char* what;
    GridPlace from;
    int key, shift;
    GridPlace to;
  } cases[] = {
      {"Down passes over a row of no height and scrolls", {5, 1, 1, 1}, keys::kDown, 0, {7, 1, 2, 1}},
      {"Down at the last shown row stays (the end row has no height)", {11, 1, 7, 1}, keys::kDown, 0, {11, 1, 7, 1}},
      {"Up stops under the fixed row", {1, 2, 1, 1}, keys::kUp, 0, {1, 2, 1, 1}},
      {"Up above the top row scrolls back", {7, 1, 7, 1}, keys::kUp, 0, {5, 1, 5, 1}},
      {"Right passes over a one-pixel column and scrolls", {1, 3, 1, 1}, keys::kRight, 0, {1, 5, 1, 3}},
      {"Right at the last shown column stays", {1, 6, 1, 4}, keys::kRight, 0, {1, 6, 1, 4}},
      {"Left stops beside the fixed column", {2, 1, 1, 1}, keys::kLeft, 0, {2, 1, 1, 1}},
      {"Home: the row's first shown column", {3, 5, 1, 3}, keys::kHome, 0, {3, 1, 1, 1}},
      {"End: the row's last shown column", {3, 1, 1, 1}, keys::kEnd, 0, {3, 6, 1, 4}},
      {"Ctrl+Home: the first scrolling cell", {9, 6, 7, 4}, keys::kHome, kCtrlKey, {1, 1, 1, 1}},
      {"Ctrl+End: the last shown cell", {1, 1, 1, 1}, keys::kEnd, kCtrlKey, {11, 6, 7, 4}},
      {"Page Down: the cell and the rows by the rows shown", {2, 1, 1, 1}, keys::kPageDown, 0, {8, 1, 7, 1}},
      {"Page Down near the end: the last shown row", {8, 1, 7, 1}, keys::kPageDown, 0, {11, 1, 7, 1}},
      {"Page Up: the cell and the rows by the rows shown", {11, 1, 7, 1}, keys::kPageUp, 0, {5, 1, 1, 1}},
      {"Page Up near the top: the first row", {3, 1, 1, 1}, keys::kPageUp, 0, {1, 1, 1, 1}},
      {"from the hidden end row and column into the last shown cell", {12, 7, 7, 4}, keys::kUp, 0, {11, 6, 7, 4}},
      {"from the fixed corner into the first scrolling cell", {0, 0, 1, 1}, keys::kDown, 0, {1, 1, 1, 1}},
      {"Ctrl with an arrow moves one cell", {2, 1, 1, 1}, keys::kDown, kCtrlKey, {3, 1, 1, 1}},
  };
  frmDemo& f = shownDemo();
  Grid& g = navigationGrid(*f.Grid1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g.setRow(c.from.row);
    g.setCol(c.from.col);
    g.setTopRow(c.from.top);
    g.setLeftCol(c.from.left);
    ASSERT_TRUE(automation::pressKey(g, c.key, c.shift).done());
    EXPECT_EQ((GridPlace{g.row(), g.col(), g.topRow(), g.leftCol()}), c.to);
  }
}

// Without fixed rows or columns (the details grid) the first row and column scroll too: the
// grid shows them first, and the keys reach them.
TEST_F(FormsTest, AGridWithoutFixedRowsOrColumnsShowsAndReachesItsFirstRowAndColumn) {
  Grid& g = *shownDemo().Grid1;
  g.setFixedRows(0);
  g.setFixedCols(0);
  EXPECT_EQ(g.topRow(), 0);
  EXPECT_EQ(g.leftCol(), 0);
  g.setRow(1);
  g.setCol(1);
  ASSERT_TRUE(automation::pressKey(g, keys::kUp).done());
  ASSERT_TRUE(automation::pressKey(g, keys::kLeft).done());
  EXPECT_EQ(g.row(), 0);
  EXPECT_EQ(g.col(), 0);
}

}  // namespace
}  // namespace kz::forms::test
