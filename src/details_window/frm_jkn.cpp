// The details window's bindings and what its files share.
#include "details_window/frm_jkn.h"

#include "details_window/cell_narrowing.h"
#include "details_window/frm_tk.h"
#include "forms/runtime.h"

namespace kz::details_window {

namespace {
// Null until installCellNarrowing() runs, which registerForms() does with prcNarrowByClickedCell.
CellNarrowingRoutine gCellNarrowing = nullptr;
}  // namespace

// Replaces any routine installed before; passing nullptr returns to the uninstalled state.
void installCellNarrowing(CellNarrowingRoutine routine) { gCellNarrowing = routine; }

CellNarrowingRoutine installedCellNarrowing() { return gCellNarrowing; }

frmJkn& detailsForm() { return forms::instance<frmJkn>(); }

void registerForms() {
  forms::registerForm<frmJkn>();
  forms::registerForm<frmTk>();
  installCellNarrowing(prcNarrowByClickedCell);
}

const std::string& GridBackup::cell(int r, int c) const {
  static const std::string kEmpty;
  // Out-of-range indices get a static empty string, so the returned reference outlives the call;
  // cells sit row-major, e.g. r 2 and c 3 with cols 11 at index 25.
  if (r < 0 || c < 0 || r >= rows || c >= cols) return kEmpty;
  return cells[static_cast<std::size_t>(r) * cols + c];
}

bool frmJkn::pumpStillOpen() {
  // Pending events may close the window, so loaded() is read after the pump.
  forms::doEvents();
  return loaded();
}

void frmJkn::bind() {
  bindLoad();
  bindUndo();
  bindNarrowing();
  bindMarking();
  bindMarkedRows();
  bindSearch();
  bindLifeCycle();
  bindTools();
}

}  // namespace kz::details_window
