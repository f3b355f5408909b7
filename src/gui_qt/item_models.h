// Qt item models that read the runtime's own stores (list items, grid cells) instead of
// copying them: mirroring a list of thousands of items is one model reset, and a view only
// ever reads the rows it paints.
#pragma once
#include <QAbstractListModel>
#include <QAbstractTableModel>

#include "forms/grid.h"
#include "forms/list_box.h"

namespace kz::gui {

// The items of a list box or combo box. The row count is the one taken at the last reload,
// so a view never asks for rows the model has not announced; texts are read live.
class ListItemsModel : public QAbstractListModel {
 public:
  explicit ListItemsModel(QObject* parent, bool showSelection);
  // nullptr detaches (the control is going away): the model becomes empty.
  void attach(const forms::ListControl* list);
  // Takes the list's current items (one reset).
  void reload();
  // The selected row moved: repaint the rows involved.
  void selectionMoved(int from, int to);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const forms::ListControl* list_ = nullptr;
  int rows_ = 0;
  bool showSelection_;
};

// The cells of a grid. A first fixed row and a first fixed column are shown as the view's
// headers, so that they stay in place while the cells scroll; every other cell is a model
// cell. Shape (rows, columns, fixed rows and columns) is taken at reload.
class GridCellsModel : public QAbstractTableModel {
 public:
  explicit GridCellsModel(QObject* parent);
  void attach(const forms::Grid* grid);
  // Re-reads the grid: a reset when its shape changed (returns true), else one dataChanged
  // for every cell.
  bool reload();

  int rowOffset() const { return rowOffset_; }  // grid rows shown as the header: 0 or 1
  int colOffset() const { return colOffset_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // What a cell of the grid shows, for any role (also the header cells and the corner).
  QVariant cell(int row, int col, int role) const;

 private:
  const forms::Grid* grid_ = nullptr;
  int rows_ = 0, cols_ = 0, rowOffset_ = 0, colOffset_ = 0, fixedRows_ = 0, fixedCols_ = 0;
};

// Qt alignment of a grid alignment code (0 left-top ... 8 right-bottom, 9 general: text left,
// numbers right, both centred vertically).
Qt::Alignment gridAlignment(int code, const std::string& text);

}  // namespace kz::gui
