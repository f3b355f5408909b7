/*
 * Two read-only Qt models over the runtime's list and grid stores: each keeps only the shape it
 * last announced (row count, or rows, columns and header offsets) and reads texts, colours and
 * alignment live on every data call. attach or reload must run after the store changes shape,
 * because views see only the announced counts. A grid's first fixed row and column are moved out
 * of the body into the header, so every model index is shifted by the offsets before reaching the
 * grid.
 */
#include "gui_qt/item_models.h"

#include <QBrush>

#include "gui_qt/convert.h"

namespace kz::gui {

namespace {
constexpr forms::Color kHighlight = 0x8000000D, kHighlightText = 0x8000000E;  // system colours
}

// --- list items ---------------------------------------------------------------------------------

ListItemsModel::ListItemsModel(QObject* parent, bool showSelection)
    : QAbstractListModel(parent), showSelection_(showSelection) {}

// A reset around the swap lets views drop every cached index; a null list gives zero rows.
void ListItemsModel::attach(const forms::ListControl* list) {
  beginResetModel();
  list_ = list;
  rows_ = list ? list->listCount() : 0;
  endResetModel();
}

void ListItemsModel::reload() {
  beginResetModel();
  rows_ = list_ ? list_->listCount() : 0;
  endResetModel();
}

// Either row may be -1 (no selection) or past the announced rows; those are skipped rather than
// signalled with an invalid index.
void ListItemsModel::selectionMoved(int from, int to) {
  if (!showSelection_) return;
  for (int row : {from, to})
    if (row >= 0 && row < rows_) emit dataChanged(index(row), index(row));
}

int ListItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

Qt::ItemFlags ListItemsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Any role other than display, edit, background and foreground gives an empty variant, so views
// use their own defaults.
QVariant ListItemsModel::data(const QModelIndex& index, int role) const {
  if (!list_ || !index.isValid()) return {};
  const int row = index.row();
  if (row < 0 || row >= list_->listCount()) return {};  // the list shrank since the reload
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return qs(list_->items().at(static_cast<std::size_t>(row)).text);
    case Qt::BackgroundRole:
      if (showSelection_ && row == list_->listIndex()) return QBrush(toQColor(kHighlight));
      return {};
    case Qt::ForegroundRole:
      if (showSelection_ && row == list_->listIndex()) return QBrush(toQColor(kHighlightText));
      return {};
    default: return {};
  }
}

// --- grid cells ---------------------------------------------------------------------------------

namespace {

// Accepts leading spaces, one sign, digits and at most one dot, needing at least one digit: "
// -3.5" and "+7." pass, while ".", "1.2.3", "" and "5 " fail.
bool looksNumeric(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, dot = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9')
      digits = true;
    else if (s[i] == '.' && !dot)
      dot = true;
    else
      return false;
  }
  return digits;
}

}  // namespace

Qt::Alignment gridAlignment(int code, const std::string& text) {
  // Codes outside 0 to 8 (for example 9) align numbers right and other text left.
  if (code < 0 || code > 8) return Qt::AlignVCenter | (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft);
  static constexpr Qt::AlignmentFlag kH[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr Qt::AlignmentFlag kV[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // The code divided by three picks the horizontal alignment and the remainder the vertical one:
  // code 5 gives AlignHCenter with AlignBottom.
  return kH[code / 3] | kV[code % 3];
}

GridCellsModel::GridCellsModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridCellsModel::attach(const forms::Grid* grid) {
  beginResetModel();
  grid_ = grid;
  // Zeroing the stored shape makes the reload below differ from it whenever the grid is not empty,
  // so that reload resets once more with the real shape.
  rows_ = cols_ = rowOffset_ = colOffset_ = fixedRows_ = fixedCols_ = 0;
  endResetModel();
  reload();
}

bool GridCellsModel::reload() {
  const int rows = grid_ ? grid_->rows() : 0, cols = grid_ ? grid_->cols() : 0;
  const int fixedRows = grid_ ? grid_->fixedRows() : 0, fixedCols = grid_ ? grid_->fixedCols() : 0;
  // Only one fixed row and one fixed column become headers: with 10 rows and 2 fixed rows,
  // rowOffset is 1 and the model has 9 body rows, the first of them a fixed grid row.
  const int rowOffset = fixedRows > 0 ? 1 : 0, colOffset = fixedCols > 0 ? 1 : 0;
  const int bodyRows = std::max(rows - rowOffset, 0), bodyCols = std::max(cols - colOffset, 0);
  if (bodyRows != rows_ || bodyCols != cols_ || rowOffset != rowOffset_ || colOffset != colOffset_ ||
      fixedRows != fixedRows_ || fixedCols != fixedCols_) {
    beginResetModel();
    rows_ = bodyRows, cols_ = bodyCols, rowOffset_ = rowOffset, colOffset_ = colOffset;
    fixedRows_ = fixedRows, fixedCols_ = fixedCols;
    endResetModel();
    return true;
  }
  // The shape is unchanged, so only contents are refreshed: the whole body, then each header that
  // exists.
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  if (rowOffset_ && cols_ > 0) emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
  if (colOffset_ && rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  return false;
}

int GridCellsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridCellsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

Qt::ItemFlags GridCellsModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant GridCellsModel::cell(int r, int c, int role) const {
  if (!grid_ || r < 0 || c < 0 || r >= grid_->rows() || c >= grid_->cols()) return {};
  // Checked against the grid's own fixed counts, so header cells, the corner and any further fixed
  // rows or columns take the fixed colours.
  const bool fixed = r < grid_->fixedRows() || c < grid_->fixedCols();
  switch (role) {
    case Qt::DisplayRole: return qs(grid_->textMatrix(r, c));
    case Qt::BackgroundRole: {
      // 0 stands for the grid's default colour.
      const forms::Color own = grid_->cellBackColorAt(r, c);
      return QBrush(toQColor(own ? own : fixed ? grid_->backColorFixed() : grid_->backColor()));
    }
    case Qt::ForegroundRole: {
      const forms::Color own = grid_->cellForeColorAt(r, c);
      return QBrush(toQColor(own ? own : fixed ? grid_->foreColorFixed() : grid_->foreColor()));
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(gridAlignment(grid_->cellAlignmentAt(r, c), grid_->textMatrix(r, c)));
    default: return {};
  }
}

QVariant GridCellsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Model row 0 is grid row 1 when the first row is the header.
  return cell(index.row() + rowOffset_, index.column() + colOffset_, role);
}

QVariant GridCellsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // A header exists only when the grid has a fixed row (or column): section s of the top header
  // reads grid cell (0, s + colOffset).
  if (orientation == Qt::Horizontal) return rowOffset_ ? cell(0, section + colOffset_, role) : QVariant();
  return colOffset_ ? cell(section + rowOffset_, 0, role) : QVariant();
}

}  // namespace kz::gui
