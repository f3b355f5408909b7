// The grid: rows x cols cells with text, back colour, text colour and alignment, addressed
// through the current cell (Row, Col) or directly (TextMatrix). Cells are stored row-major
// in flat arrays, so a 2,000 x 20 grid is a few flat vectors. The keys move the current cell
// over the cells a user sees, and TopRow and LeftCol follow it (see keyMove).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace kz::forms {

// Cell alignment values (CellAlignment, ColAlignment).
namespace align {
inline constexpr int kLeftTop = 0, kLeftCenter = 1, kLeftBottom = 2, kCenterTop = 3, kCenterCenter = 4,
                     kCenterBottom = 5, kRightTop = 6, kRightCenter = 7, kRightBottom = 8, kGeneral = 9;
}

// The room a grid's scrolling cells have on screen, in pixels: below the fixed rows, beside the
// fixed columns, inside the border and the scroll bars; and the twips of a pixel, by which
// row heights and column widths become pixels (rounded, as they are drawn).
struct GridRoom {
  int width = 0;
  int height = 0;
  double twipsPerPixel = kTwipsPerPixel;
};

class Grid : public Control {
 public:
  Grid();

  int rows() const { return rows_; }
  void setRows(int n);  // keeps the cells of the remaining rows
  int cols() const { return cols_; }
  void setCols(int n);  // keeps the cells of the remaining columns
  int fixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int fixedCols() const { return fixedCols_; }
  void setFixedCols(int n);

  // The current cell. Indices outside the grid are ignored.
  int row() const { return row_; }
  void setRow(int r);
  int col() const { return col_; }
  void setCol(int c);
  std::string text() const { return textMatrix(row_, col_); }
  void setText(std::string_view text) { setTextMatrix(row_, col_, text); }
  // 0 stands for the grid's default background / text colour.
  Color cellBackColor() const { return cellBackColorAt(row_, col_); }
  void setCellBackColor(Color c) { setCellBackColorAt(row_, col_, c); }
  Color cellForeColor() const { return cellForeColorAt(row_, col_); }
  void setCellForeColor(Color c) { setCellForeColorAt(row_, col_, c); }
  int cellAlignment() const { return cellAlignmentAt(row_, col_); }
  void setCellAlignment(int a) { setCellAlignmentAt(row_, col_, a); }

  // Any cell; "" / 0 outside the grid, writes outside it are ignored.
  std::string textMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, std::string_view text);
  Color cellBackColorAt(int r, int c) const;
  void setCellBackColorAt(int r, int c, Color color);
  Color cellForeColorAt(int r, int c) const;
  void setCellForeColorAt(int r, int c, Color color);
  int cellAlignmentAt(int r, int c) const;  // the column's alignment unless the cell has its own
  void setCellAlignmentAt(int r, int c, int a);

  int colWidth(int c) const;
  void setColWidth(int c, int twips);
  int rowHeight(int r) const;
  void setRowHeight(int r, int twips);
  int colAlignment(int c) const;
  void setColAlignment(int c, int a);

  // Redraw false: the front end may skip painting until it is true again.
  bool redraw() const { return redraw_; }
  void setRedraw(bool b);
  // Empties every text and resets every cell format; Rows, Cols and sizes stay.
  void clear();

  // The cell under the pointer at the last mouse event (set before the event fires).
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }
  int topRow() const { return topRow_; }  // first scrollable row shown
  void setTopRow(int r);
  int leftCol() const { return leftCol_; }  // first scrollable column shown
  void setLeftCol(int c);

  Color backColorFixed() const { return backColorFixed_; }
  void setBackColorFixed(Color c);
  Color foreColorFixed() const { return foreColorFixed_; }
  void setForeColorFixed(Color c);
  Color backColorBkg() const { return backColorBkg_; }  // the area below and right of the cells
  void setBackColorBkg(Color c);
  int scrollBars() const { return scrollBars_; }
  void setScrollBars(int s);
  int highLight() const { return highLight_; }  // 0 never, 1 always, 2 with focus
  void setHighLight(int h);
  int focusRect() const { return focusRect_; }
  void setFocusRect(int f);

  // The room on screen: the front end's (FrontEnd::gridRoom), else estimatedGridRoom.
  GridRoom room() const;
  // Whether a user sees something of the cell, scrolled into view or not: a scrolling cell (no
  // fixed row or column) whose row and column are two pixels or more, as the keys reach them.
  // The windows leave the current cell in a row and column of no size after a build.
  bool cellShown(int r, int c) const;

 private:
  friend struct InputAccess;
  // A navigation key's move of the current cell (automation::pressKey): arrows, Page Up and
  // Down, Home and End, with Ctrl Home and End reach the first and last cell. Only cells a
  // user sees are reached, so fixed rows and columns, and rows and columns too small to
  // show, are passed over; TopRow and LeftCol follow so that the cell shows whole. False for
  // other keys.
  bool keyMove(int keyCode, int shift);
  bool inside(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
  std::size_t at(int r, int c) const { return static_cast<std::size_t>(r) * cols_ + c; }
  void reshape(int rows, int cols);
  void cellsChanged() { contentChanged(Prop::Cells); }

  int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1;
  std::vector<std::string> text_;
  std::vector<Color> back_, fore_;
  std::vector<std::uint8_t> align_;  // kNoAlign: the column's
  std::vector<int> colWidth_, rowHeight_, colAlign_;
  bool redraw_ = true;
  int mouseRow_ = 0, mouseCol_ = 0;
  int topRow_ = 1, leftCol_ = 1;
  Color backColorFixed_ = colors::kButtonFace;
  Color foreColorFixed_ = colors::kButtonText;
  Color backColorBkg_ = 0x808080;
  int scrollBars_ = 3, highLight_ = 1, focusRect_ = 1;
};

// The room of a grid's scrolling cells worked out from its own sizes, drawn at
// kTwipsPerPixel with the Qt front end's border (1 pixel) and scroll bars (14 pixels): what a
// front end that draws nothing answers.
GridRoom estimatedGridRoom(const Grid& grid);

}  // namespace kz::forms
