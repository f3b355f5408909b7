#include "forms/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "forms/frontend.h"
#include "forms/runtime_state.h"

namespace kz::forms {

namespace {
constexpr std::uint8_t kNoAlign = 0xFF;  // the cell follows its column
constexpr int kDefaultColWidth = 960;
constexpr int kDefaultRowHeight = 240;
// The Qt front end's look, for the estimate of a grid's room.
constexpr int kBorderPixels = 1;  // each side
constexpr int kScrollBarPixels = 14;
// Every cell draws its grid line on its right and bottom: a row or column shows something of
// its cell from two pixels on. A narrower one (the details grid's spacer column of 20 twips)
// is all line, and a key passes over it as over one of no size.
constexpr int kShownPixels = 2;

int pixelsOf(int twips, double twipsPerPixel) {
  return twips <= 0 ? 0 : static_cast<int>(std::lround(twips / twipsPerPixel));
}

// The rows (or the columns) of a grid as drawn: the pixels of each, the fixed ones first, and
// the room of the scrolling ones. A row of no pixels is not drawn at all; the scroll counts
// the drawn ones.
class Axis {
 public:
  Axis(int count, int fixed, int room, double twipsPerPixel, int (Grid::*size)(int) const, const Grid& grid)
      : fixed_(fixed), room_(room) {
    px_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) px_.push_back(pixelsOf((grid.*size)(i), twipsPerPixel));
  }

  int count() const { return static_cast<int>(px_.size()); }
  // A scrolling row a user sees something of.
  bool shown(int i) const { return i >= fixed_ && i < count() && px(i) >= kShownPixels; }
  int firstShown() const { return snap(fixed_); }
  int lastShown() const { return snap(count()); }
  // `i` when shown, else the nearest shown one after it, else the nearest before it; -1 none.
  int snap(int i) const {
    for (int k = std::max(i, fixed_); k < count(); ++k)
      if (shown(k)) return k;
    for (int k = std::min(i, count()) - 1; k >= fixed_; --k)
      if (shown(k)) return k;
    return -1;
  }
  // `n` shown ones on from `from` (back for n < 0), as far as there are.
  int step(int from, int n) const {
    const int dir = n < 0 ? -1 : 1;
    int at = shown(from) ? from : -1;
    for (int k = dir > 0 ? std::max(from + 1, fixed_) : from - 1, left = std::abs(n);
         left > 0 && k >= fixed_ && k < count(); k += dir)
      if (shown(k)) at = k, --left;
    return at >= 0 ? at : snap(from);
  }
  // The last position of the scroll: the first of the rows that fit whole at the end (at
  // least the last one), or the first scrolling row when all fit.
  int lastFirst() const {
    int used = 0, first = -1;
    for (int k = count() - 1; k >= fixed_; --k) {
      if (px(k) == 0) continue;
      if (first >= 0 && used + px(k) > room_) return first;
      used += px(k);
      first = k;
    }
    return fixed_;
  }
  // The shown ones that fit whole from `first` on, at least one: what a page is.
  int wholeShownFrom(int first) const {
    int used = 0, n = 0;
    for (int k = std::max(first, fixed_); k < count(); ++k) {
      used += px(k);
      if (used > room_) break;
      n += shown(k) ? 1 : 0;
    }
    return std::max(n, 1);
  }
  // The first one to show, from `first` as it is, so that `i` shows whole: the least scroll.
  int follow(int first, int i) const {
    first = std::max(first, fixed_);
    if (i >= fixed_ && i < first) {
      first = i;
    } else if (i >= first) {
      int used = 0;
      for (int k = first; k <= i; ++k) used += px(k);
      if (used > room_) {
        used = px(i);
        first = i;
        for (int k = i - 1; k >= fixed_ && used + px(k) <= room_; --k) {
          used += px(k);
          if (px(k) > 0) first = k;
        }
      }
    }
    return std::min(first, lastFirst());
  }

 private:
  int px(int i) const { return px_[static_cast<std::size_t>(i)]; }
  std::vector<int> px_;
  int fixed_, room_;
};

Axis rowsOf(const Grid& g, const GridRoom& room) {
  return Axis(g.rows(), g.fixedRows(), room.height, room.twipsPerPixel, &Grid::rowHeight, g);
}
Axis colsOf(const Grid& g, const GridRoom& room) {
  return Axis(g.cols(), g.fixedCols(), room.width, room.twipsPerPixel, &Grid::colWidth, g);
}
}  // namespace

Grid::Grid() : Control(ControlType::Grid) {
  initLook(colors::kWindowBackground, colors::kWindowText);
  initBorder(1);
  reshape(rows_, cols_);
}

void Grid::reshape(int rows, int cols) {
  const std::size_t n = static_cast<std::size_t>(rows) * cols;
  if (cols == cols_ && !text_.empty()) {
    // Same stride: rows are appended or cut at the end.
    text_.resize(n);
    back_.resize(n, 0);
    fore_.resize(n, 0);
    align_.resize(n, kNoAlign);
  } else {
    std::vector<std::string> text(n);
    std::vector<Color> back(n, 0), fore(n, 0);
    std::vector<std::uint8_t> al(n, kNoAlign);
    const int keepRows = std::min(rows, rows_), keepCols = std::min(cols, cols_);
    for (int r = 0; r < keepRows && !text_.empty(); ++r)
      for (int c = 0; c < keepCols; ++c) {
        const std::size_t from = at(r, c), to = static_cast<std::size_t>(r) * cols + c;
        text[to] = std::move(text_[from]);
        back[to] = back_[from];
        fore[to] = fore_[from];
        al[to] = align_[from];
      }
    text_ = std::move(text);
    back_ = std::move(back);
    fore_ = std::move(fore);
    align_ = std::move(al);
  }
  rows_ = rows;
  cols_ = cols;
  colWidth_.resize(cols, -1);
  colAlign_.resize(cols, align::kGeneral);
  rowHeight_.resize(rows, -1);
  fixedRows_ = std::min(fixedRows_, rows);
  fixedCols_ = std::min(fixedCols_, cols);
  row_ = std::clamp(row_, 0, std::max(rows - 1, 0));
  col_ = std::clamp(col_, 0, std::max(cols - 1, 0));
  topRow_ = std::clamp(topRow_, std::min(fixedRows_, std::max(rows - 1, 0)), std::max(rows - 1, 0));
  leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, std::max(cols - 1, 0)), std::max(cols - 1, 0));
}

void Grid::setRows(int n) {
  if (!live() || n < 0 || n == rows_) return;
  reshape(n, cols_);
  cellsChanged();
}

void Grid::setCols(int n) {
  if (!live() || n < 0 || n == cols_) return;
  reshape(rows_, n);
  cellsChanged();
}

// The scrolling cells are shown again from the first one.
void Grid::setFixedRows(int n) {
  if (!live() || n < 0 || n > rows_ || n == fixedRows_) return;
  fixedRows_ = n;
  topRow_ = std::min(n, std::max(rows_ - 1, 0));
  cellsChanged();
}

void Grid::setFixedCols(int n) {
  if (!live() || n < 0 || n > cols_ || n == fixedCols_) return;
  fixedCols_ = n;
  leftCol_ = std::min(n, std::max(cols_ - 1, 0));
  cellsChanged();
}

void Grid::setRow(int r) {
  if (r < 0 || r >= rows_) return;
  if (change(row_, r)) cellsChanged();
}

void Grid::setCol(int c) {
  if (c < 0 || c >= cols_) return;
  if (change(col_, c)) cellsChanged();
}

std::string Grid::textMatrix(int r, int c) const { return inside(r, c) ? text_[at(r, c)] : std::string(); }

void Grid::setTextMatrix(int r, int c, std::string_view text) {
  if (!inside(r, c)) return;
  if (change(text_[at(r, c)], text)) cellsChanged();
}

Color Grid::cellBackColorAt(int r, int c) const { return inside(r, c) ? back_[at(r, c)] : 0; }

void Grid::setCellBackColorAt(int r, int c, Color color) {
  if (!inside(r, c)) return;
  if (change(back_[at(r, c)], color)) cellsChanged();
}

Color Grid::cellForeColorAt(int r, int c) const { return inside(r, c) ? fore_[at(r, c)] : 0; }

void Grid::setCellForeColorAt(int r, int c, Color color) {
  if (!inside(r, c)) return;
  if (change(fore_[at(r, c)], color)) cellsChanged();
}

int Grid::cellAlignmentAt(int r, int c) const {
  if (!inside(r, c)) return align::kGeneral;
  const std::uint8_t a = align_[at(r, c)];
  return a == kNoAlign ? colAlign_[c] : a;
}

void Grid::setCellAlignmentAt(int r, int c, int a) {
  if (!inside(r, c) || a < 0 || a > align::kGeneral) return;
  if (change(align_[at(r, c)], static_cast<std::uint8_t>(a))) cellsChanged();
}

int Grid::colWidth(int c) const {
  if (c < 0 || c >= cols_) return 0;
  return colWidth_[c] < 0 ? kDefaultColWidth : colWidth_[c];
}

void Grid::setColWidth(int c, int twips) {
  if (c < 0 || c >= cols_) return;
  if (change(colWidth_[c], twips)) cellsChanged();
}

int Grid::rowHeight(int r) const {
  if (r < 0 || r >= rows_) return 0;
  return rowHeight_[r] < 0 ? kDefaultRowHeight : rowHeight_[r];
}

void Grid::setRowHeight(int r, int twips) {
  if (r < 0 || r >= rows_) return;
  if (change(rowHeight_[r], twips)) cellsChanged();
}

int Grid::colAlignment(int c) const { return c >= 0 && c < cols_ ? colAlign_[c] : align::kGeneral; }

void Grid::setColAlignment(int c, int a) {
  if (c < 0 || c >= cols_ || a < 0 || a > align::kGeneral) return;
  if (change(colAlign_[c], a)) cellsChanged();
}

void Grid::setRedraw(bool b) {
  if (change(redraw_, b)) notify(Prop::Redraw);
}

void Grid::clear() {
  if (!live()) return;
  for (auto& t : text_) t.clear();
  std::fill(back_.begin(), back_.end(), 0);
  std::fill(fore_.begin(), fore_.end(), 0);
  std::fill(align_.begin(), align_.end(), kNoAlign);
  cellsChanged();
}

void Grid::setTopRow(int r) {
  if (r < fixedRows_ || r >= rows_) return;
  if (change(topRow_, r)) notify(Prop::TopRow);
}

void Grid::setLeftCol(int c) {
  if (c < fixedCols_ || c >= cols_) return;
  if (change(leftCol_, c)) notify(Prop::TopRow);
}

GridRoom Grid::room() const {
  FrontEnd* fe = detail::state().frontEnd;
  return fe ? fe->gridRoom(*this) : estimatedGridRoom(*this);
}

bool Grid::cellShown(int r, int c) const {
  if (r < fixedRows_ || r >= rows_ || c < fixedCols_ || c >= cols_) return false;
  const double tpp = room().twipsPerPixel;
  return pixelsOf(rowHeight(r), tpp) >= kShownPixels && pixelsOf(colWidth(c), tpp) >= kShownPixels;
}

bool Grid::keyMove(int keyCode, int shift) {
  const GridRoom on = room();
  const Axis rows = rowsOf(*this, on), cols = colsOf(*this, on);
  if (rows.firstShown() < 0 || cols.firstShown() < 0) return false;  // no cell to go to
  int r = row_, c = col_, top = topRow_;
  const bool ctrl = (shift & kCtrlKey) != 0;
  switch (keyCode) {
    case keys::kUp:
    case keys::kDown: r = rows.step(r, keyCode == keys::kUp ? -1 : 1); break;
    case keys::kLeft:
    case keys::kRight: c = cols.step(c, keyCode == keys::kLeft ? -1 : 1); break;
    case keys::kHome:
    case keys::kEnd:
      c = keyCode == keys::kHome ? cols.firstShown() : cols.lastShown();
      if (ctrl) r = keyCode == keys::kHome ? rows.firstShown() : rows.lastShown();
      break;
    case keys::kPageUp:
    case keys::kPageDown: {
      // The cell and the rows shown move alike, so the cell keeps its place on screen.
      const int page = (keyCode == keys::kPageUp ? -1 : 1) * rows.wholeShownFrom(top);
      r = rows.step(r, page);
      top = std::min(rows.step(std::max(top, rows.firstShown()), page), rows.lastFirst());
      break;
    }
    default: return false;
  }
  // A key never leaves the current cell in a fixed or unseen row or column.
  r = rows.snap(r);
  c = cols.snap(c);
  setRow(r);
  setCol(c);
  setTopRow(rows.follow(top, r));
  setLeftCol(cols.follow(leftCol_, c));
  return true;
}

void Grid::setBackColorFixed(Color c) {
  if (change(backColorFixed_, c)) cellsChanged();
}
void Grid::setForeColorFixed(Color c) {
  if (change(foreColorFixed_, c)) cellsChanged();
}
void Grid::setBackColorBkg(Color c) {
  if (change(backColorBkg_, c)) notify(Prop::BackColor);
}
void Grid::setScrollBars(int s) {
  if (change(scrollBars_, s)) notify(Prop::Style);
}
void Grid::setHighLight(int h) {
  if (change(highLight_, h)) notify(Prop::Style);
}
void Grid::setFocusRect(int f) {
  if (change(focusRect_, f)) notify(Prop::Style);
}

GridRoom estimatedGridRoom(const Grid& g) {
  GridRoom room;
  const double tpp = room.twipsPerPixel;
  const auto sum = [&](int from, int to, int (Grid::*size)(int) const) {
    int px = 0;
    for (int i = from; i < to; ++i) px += pixelsOf((g.*size)(i), tpp);
    return px;
  };
  const int border = g.borderStyle() != 0 ? 2 * kBorderPixels : 0;
  const int height = pixelsOf(g.height(), tpp) - border - sum(0, g.fixedRows(), &Grid::rowHeight);
  const int width = pixelsOf(g.width(), tpp) - border - sum(0, g.fixedCols(), &Grid::colWidth);
  const int rows = sum(g.fixedRows(), g.rows(), &Grid::rowHeight);
  const int cols = sum(g.fixedCols(), g.cols(), &Grid::colWidth);
  // Each bar as needed: one takes room that may call for the other.
  bool down = (g.scrollBars() & 2) && rows > height;
  const bool across = (g.scrollBars() & 1) && cols > width - (down ? kScrollBarPixels : 0);
  down = down || ((g.scrollBars() & 2) && across && rows > height - kScrollBarPixels);
  room.height = std::max(0, height - (across ? kScrollBarPixels : 0));
  room.width = std::max(0, width - (down ? kScrollBarPixels : 0));
  return room;
}

}  // namespace kz::forms
