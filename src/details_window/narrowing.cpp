// The narrowing by a clicked cell, as far as this window holds it: the slot setters, the repeat
// check, and the entry that the double-click and "絞り込み(&Y)" run. The entry keeps the
// breadcrumb and the slots, runs the installed cell narrowing for the kind's copy, and then
// either puts the slots back (nothing was narrowed) or takes the backup of the level the new
// breadcrumb reaches.
#include "core/messages.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"

namespace kz::details_window {

CellNarrowingRoutine installedCellNarrowing();

void frmJkn::bindNarrowing() {
  on(MSFlexGrid2, forms::Event::DblClick, &frmJkn::MSFlexGrid2_DblClick);
  on(mnuRef, forms::Event::Click, [this] {
    // Refused from level 5 on, as the double-click is: no level holds a fifth narrowing.
    if (g.gDetailsUndoLevel >= 5) return;
    prcNarrowByCellEntry();
  });
}

void frmJkn::prcSetSlot(SlotKind kind) {
  forms::doEvents();
  const SlotEntry e = slotEntry(kind, MSFlexGrid2->text(), g.gMoonAgeExactMatch == 1);
  mNarrowSlot[static_cast<std::size_t>(nextSlot(mNarrowSlot))] = e.slotText;
  mLastNarrowValue = e.narrowValue;
}

int frmJkn::prcIsAlreadyNarrowed() {
  forms::doEvents();
  return alreadyNarrowed(MSFlexGrid2->text(), MSFlexGrid2->col(), Label1->caption(), g.gDetailsContextKind);
}

void frmJkn::MSFlexGrid2_DblClick() {
  if (g.gCommandBusy == 1) return;
  if (g.gDetailsUndoLevel >= 5) return;
  g.gCommandBusy = 1;
  prcNarrowByCellEntry();
  g.gCommandBusy = 0;
  closeIfAsked();
}

void frmJkn::prcNarrowByCellEntry() {
  if (mNarrowingRunning) return;
  if (MSFlexGrid2->cellBackColor() == kEndRowGrey) return;
  mNarrowingRunning = true;
  const struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{mNarrowingRunning};
  const std::string old = Label1->caption();
  mSavedNarrowSlot = mNarrowSlot;
  g.gMoonAgeNarrowed = 0;
  if (CellNarrowingRoutine narrow = installedCellNarrowing()) narrow(*this, narrowingCopy(g.gDetailsContextKind));
  if (!loaded()) return;
  if (Label1->caption() == old) {
    mLastNarrowValue.clear();
    mNarrowSlot = mSavedNarrowSlot;
    return;
  }
  const int separators = countBreadcrumbSeparators();
  const int level = separators < 0 ? 0 : undoLevelOf(separators, holdsCountWindowNote(Label1->caption()));
  if (level > 0) {
    g.gStopProcessing = 0;
    prcBackupLevel(level);
    // Closed during the backup's pumps: nothing failed, and nothing of the window is left to touch.
    if (!loaded()) {
      g.gStopProcessing = 0;
      return;
    }
    g.gDetailsUndoLevel = static_cast<std::uint8_t>(level);
    mLevelCaption[static_cast<std::size_t>(level - 1)] = Label1->caption();
  }
  if (level > 0 && g.gStopProcessing == 1) {
    if (loaded()) closeWaitAndTell(kBackupFailedMessage, forms::kWarning);
    g.gDetailsCloseRequest = 1;
    MSFlexGrid2->setRedraw(true);
    mCloseWhenDone = true;
    return;
  }
  Command5->setEnabled(!mLastNarrowValue.empty());
  MSFlexGrid2->setRedraw(true);
}

int frmJkn::countBreadcrumbSeparators() {
  const std::string caption = Label1->caption();
  int n = 0;
  std::size_t from = 0;
  for (;;) {
    forms::doEvents();
    const std::size_t at = caption.find("＞", from);
    if (at == std::string::npos) return n;
    ++n;
    from = at + 1;
    if (g.gQuitRequested == 1) return -1;
  }
}

// No opener waits for the window any more, so after a failed backup it closes itself, once the
// handler that ran the narrowing has finished.
void frmJkn::closeIfAsked() {
  if (!mCloseWhenDone) return;
  mCloseWhenDone = false;
  if (loaded()) unload();
}

}  // namespace kz::details_window
