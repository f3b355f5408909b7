// The undo stack: a copy of the grid's texts per undo level (1 as loaded, 2 to 5 after each
// narrowing) with the breadcrumb of that level, the restore of the level below, and "戻る(&N)".
// The copies are data, not hidden grids; like the grids they keep no colours.
#include <stdexcept>

#include "core/messages.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"

namespace kz::details_window {

namespace {
// Beyond these counts the copies' counters would overflow.
constexpr int kMaxBackupCols = 255;
constexpr int kMaxBackupRows = 32767;
constexpr int kCopiedColumns = 11;  // the spacer column is counted, not copied
}  // namespace

void frmJkn::bindUndo() { on(Command5, forms::Event::Click, &frmJkn::Command5_Click); }

// Any failure, including mBackup.at throwing for a level outside 1 to 5, is only reported through
// g.gStopProcessing = 1, which the caller must check.
void frmJkn::prcBackupLevel(int level) {
  try {
    forms::Grid& grid = *MSFlexGrid2;
    grid.setRedraw(false);
    if (grid.cols() > kMaxBackupCols || grid.rows() > kMaxBackupRows) throw std::overflow_error("backup");
    GridBackup& b = mBackup.at(static_cast<std::size_t>(level - 1));
    b.cols = grid.cols();
    b.rows = grid.rows();
    // Cells are stored row by row, at r * cols + c. Columns from kCopiedColumns on stay as empty
    // strings, so the copy still has the grid's full column count.
    b.cells.assign(static_cast<std::size_t>(b.rows) * b.cols, std::string());
    for (int c = 0; c < b.cols; ++c)
      for (int r = 0; r < b.rows; ++r) {
        // This check runs on every cell, so closing the window in the middle of the copy leaves
        // this level's copy part-filled.
        if (!pumpStillOpen()) throw std::runtime_error("closed");
        if (c < kCopiedColumns) b.cells[static_cast<std::size_t>(r) * b.cols + c] = grid.textMatrix(r, c);
      }
    grid.setRow(b.rows - 1);
    grid.setCol(b.cols - 1);
    prcBuildBreadcrumb();
    // After a breadcrumb failure the count is not fixed, and the flag stays set for the caller.
    if (g.gStopProcessing == 1) return;
    prcFixBreadcrumbCount();
  } catch (const std::exception&) {
    g.gStopProcessing = 1;
  }
}

// Level L restores mBackup[L - 2], the copy of level L - 1. Example: at level 3 it copies slot 1
// back, sets the level to 2 and shows mLevelCaption[1]. At level 2 it restores the as-loaded copy,
// leaves the level at 2 and disables "戻る(&N)".
void frmJkn::prcRestoreUndoLevel() {
  try {
    forms::Grid& grid = *MSFlexGrid2;
    grid.setRows(1);
    grid.setRedraw(false);
    grid.clear();
    // The head layout is written again before the saved texts go back in.
    writeLayout(layoutOf(g.gDetailsContextKind), false);
    if (!pumpStillOpen()) throw std::runtime_error("closed");
    const int level = g.gDetailsUndoLevel;
    if (level < 2 || level > 5) throw std::out_of_range("undo level");
    const GridBackup& source = mBackup[static_cast<std::size_t>(level - 2)];
    if (source.rows > kMaxBackupRows) throw std::overflow_error("restore");
    grid.setRows(source.rows);
    grid.setCols(source.cols);
    for (int c = 0; c < source.cols; ++c) {
      if (!pumpStillOpen()) throw std::runtime_error("closed");
      for (int r = 0; r < source.rows; ++r) {
        grid.setTextMatrix(r, c, source.cell(r, c));
        // Row 0 keeps the colour the layout gave it. Only data rows are painted white.
        if (r > 0) grid.setCellBackColorAt(r, c, kCellWhite);
        grid.setCellAlignmentAt(r, c, forms::align::kCenterTop);
      }
    }
    if (level == 2) {
      Label1->setCaption(mLevelCaption[0]);
      Command5->setEnabled(false);
    } else {
      g.gDetailsUndoLevel = static_cast<std::uint8_t>(level - 1);
      Label1->setCaption(mLevelCaption[static_cast<std::size_t>(level - 2)]);
    }
    // The last row is painted grey and shrunk to height 100, as it was before the narrowing.
    const int last = grid.rows() - 1;
    grid.setRow(last);
    if (!pumpStillOpen()) throw std::runtime_error("closed");
    for (int c = 0; c < grid.cols(); ++c) {
      grid.setCol(c);
      grid.setCellBackColor(kEndRowGrey);
    }
    grid.setRowHeight(last, 100);
    grid.setRedraw(true);
  } catch (const std::exception&) {
    g.gStopProcessing = 1;
  }
}

void frmJkn::Command5_Click() {
  // The busy flag stops a second click from starting a restore while one is still running.
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::doEvents();
  prcRestoreUndoLevel();
  if (g.gStopProcessing == 1) {
    if (loaded()) closeWaitAndTell("元に戻す際にエラーしました。", forms::kWarning);
    // Redraw is turned back on here because the restore may have thrown after turning it off.
    MSFlexGrid2->setRedraw(true);
    g.gStopProcessing = 0;
    g.gCommandBusy = 0;
    return;
  }
  // The newest narrowing slot is dropped before the breadcrumb is rebuilt, so the breadcrumb
  // matches the level just restored.
  const int last = lastFilledSlot(mNarrowSlot);
  if (last >= 0) mNarrowSlot[static_cast<std::size_t>(last)].clear();
  prcBuildBreadcrumb();
  if (g.gStopProcessing == 1) {
    if (loaded()) closeWaitAndTell(kBreadcrumbFailedMessage, forms::kWarning);
    g.gStopProcessing = 0;
  } else {
    prcFixBreadcrumbCount();
  }
  g.gCommandBusy = 0;
}

}  // namespace kz::details_window
