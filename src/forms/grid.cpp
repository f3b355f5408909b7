#include "forms/grid.h"

#include <algorithm>

namespace kz::forms {

namespace {
constexpr std::uint8_t kNoAlign = 0xFF;  // the cell follows its column
constexpr int kDefaultColWidth = 960;
constexpr int kDefaultRowHeight = 240;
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

void Grid::setFixedRows(int n) {
  if (!live() || n < 0 || n > rows_ || n == fixedRows_) return;
  fixedRows_ = n;
  cellsChanged();
}

void Grid::setFixedCols(int n) {
  if (!live() || n < 0 || n > cols_ || n == fixedCols_) return;
  fixedCols_ = n;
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

}  // namespace kz::forms
