// The main window's commands and tools: the start of the condition workflow, always on top,
// the quick memo pane, the memo window, copy, the data folder, help, the two spin controls,
// and the predict and stop commands.
#include <string>
#include <vector>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_fav.h"
#include "main_window/frm_main.h"
#include "main_window/prediction_run.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::main_window {

using shared_windows::closeWaitWindow;

namespace {

// Fill and back colour for the always-on-top switch: kOnColour when Check3 is ticked, kOffColour
// when not; kOffColour also resets Shape32 and Shape33 when conditions are set anew.
constexpr forms::Color kOnColour = 0xC0FFFF;
constexpr forms::Color kOffColour = 0xFFFFFF;

}  // namespace

// --- 条件設定(&A) ----------------------------------------------------------------------------

void frmMain::Command1_Click() {
  prcCloseWordEditor();
  // gDrillDownBusy is cleared so a flag left by a Command2 press whose Click never came cannot
  // make the next Command2 click return without running.
  g.gDrillDownBusy = 0;
  // gCommandBusy guards against re-entry; this early return never claimed it, so it need not
  // release it.
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;

  bool opened = false;
  // Any workflow step other than 5 simply restarts at step 1 and opens frmData; at step 5 the user
  // is asked first, and No changes nothing but the focus.
  if (g.gWorkflowStep != 5) {
    g.gWorkflowStep = 1;
    opened = prcShowFormAndWait("frmData");
  } else {
    closeWaitWindow();
    if (ask("新規に条件を変えて設定しますか？") != forms::MsgResult::Yes) {
      Check2->setFocus();
    } else {
      // Yes resets the notice texts and the saved target sum, restores the interval sum mode only
      // when one is set, then unloads the sum and count windows, raising each one's closing flag
      // first, but only when its state flag is 1.
      g.gNoticeText.clear();
      g.gLastNoticeText.clear();
      g.gSavedTargetSum = 0;
      if (g.gIntervalSumMode != 0) g.gIntervalSumMode = g.gSavedIntervalSumMode;
      g.gWorkflowStep = 1;
      if (g.gSumWindowState == 1) {
        g.gClosingSumWindow = 1;
        forms::unloadIfLoaded("frmSosu");
      }
      if (g.gCountWindowState == 1) {
        g.gClosingCountWindow = 1;
        forms::unloadIfLoaded("frmKosu");
      }
      // The main window stays hidden while frmData runs and is shown here only when frmData did
      // not open; otherwise it reappears through the branch below or frmData's own flow.
      hide();
      opened = prcShowFormAndWait("frmData");
      // Shape32 and Shape33 are numberRim(4) and numberRim(5); they return to the off colour.
      Shape32->setFillColor(kOffColour);
      Shape33->setFillColor(kOffColour);
      if (!opened) show();
    }
  }
  // A data-count window whose load failed stays open only because it refuses a user's close:
  // the program allows the close, unloads it and shows the main window again.
  if (opened && g.gStopProcessing == 1 && !forms::programEnding()) {
    // When frmData is no longer loaded, only show() runs.
    if (forms::Form* data = forms::findLoadedForm("frmData")) {
      g.gClosingDataWindow = 1;
      data->unload();
    }
    show();
  }
  // Released on every path that claimed the flag at Command1_Click's start.
  g.gCommandBusy = 0;
}

// --- always on top, window width, quick memo ----------------------------------------------------

void frmMain::Check3_Click() {
  const bool ticked = Check3->value() == 1;
  // applyTopmost reads gMainAlwaysOnTop, so the global must be set before the call.
  g.gMainAlwaysOnTop = ticked ? 1 : 0;
  applyTopmost();
  Shape31->setFillColor(ticked ? kOnColour : kOffColour);
  Check3->setBackColor(ticked ? kOnColour : kOffColour);
  prcCloseWordEditor();
}

void frmMain::applyTopmost() {
  // Topmost follows the flag both ways; the window is raised only when the flag is on and the
  // window is shown.
  setTopmost(g.gMainAlwaysOnTop == 1);
  if (g.gMainAlwaysOnTop == 1 && isShown()) bringToFront();
}

void frmMain::Command11_Click() {
  Text1->setText("");
  prcCloseWordEditor();
}

void frmMain::Command12_Click() {
  // Any width other than kNarrowWidth counts as wide, so the command always toggles: 7050 becomes
  // 9675 with caption "<<", and 9675 becomes 7050 with ">>".
  const bool widen = width() == kNarrowWidth;
  move(left(), top(), widen ? kWideWidth : kNarrowWidth, height());
  Command12->setCaption(widen ? "<<" : ">>");
  Command12->setToolTipText(widen ? "ちょっとメモを閉じる" : "ちょっとメモを開く");
  // The memo and its reset command are usable only in the wide window, whose extra width holds the
  // pane.
  Text1->setEnabled(widen);
  Command11->setEnabled(widen);
  prcCloseWordEditor();
}

// --- tools -------------------------------------------------------------------------------------------

void frmMain::Command6_Click() {
  prcCloseWordEditor();
  prcMemoButton(DrillDown::Cleared);
}

void frmMain::Command7_Click() {
  prcCloseWordEditor();
  // Copy refuses while any of the six labels still shows "?"; this check comes before the busy
  // claim, so returning leaves nothing to release.
  for (int i = 0; i < 6; ++i)
    if (numberLabel(i).caption() == "?") return;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::doEvents();
  // The numbers pass through List2, the sorted scratch list, and are read back in its order, then
  // joined with commas; List2 is emptied afterwards.
  List2->clear();
  for (int i = 0; i < 6; ++i) List2->addItem(numberLabel(i).caption());
  std::vector<std::string> numbers;
  for (int i = 0; i < 6; ++i) numbers.push_back(List2->list(i));
  // Without a desktop service nothing reaches the clipboard, yet the busy flag is still released.
  if (auto& desktop = services().desktop) {
    desktop->clipboardClear();
    desktop->clipboardSetText(text::join(numbers, ","));
  }
  List2->clear();
  g.gCommandBusy = 0;
}

void frmMain::Command8_Click() {
  prcCloseWordEditor();
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  prcOpenDataFolder();
  g.gCommandBusy = 0;
}

void frmMain::Command9_Click() {
  // Help only checks the busy flag and never claims it.
  if (g.gCommandBusy == 1) return;
  prcPageButton(helpPageUrl(), DrillDown::Kept);
  prcCloseWordEditor();
}

void frmMain::UpDown1_Change() {
  lblYks->setCaption(num::str(std::int64_t{UpDown1->value()}));
  // The spin value is shown in lblYks and then parsed back from that caption; when it does not
  // convert to a byte, gPredictionsPerRun falls back to 1.
  g.gPredictionsPerRun = num::toByte(num::val(lblYks->caption())).value_or(1);
  prcCloseWordEditor();
}

void frmMain::UpDown2_Change() {
  Label27->setCaption(num::str(std::int64_t{UpDown2->value()}));
  // Unlike UpDown1, this change does not close the word editor.
  g.gRandomDegree = static_cast<std::int16_t>(UpDown2->value());
}

// --- predict and stop ----------------------------------------------------------------------------

void frmMain::Command2_MouseDown() {
  // A press runs the command at once; the flag is set after the run so that the Click ending this
  // same press returns instead of running again.
  if (g.gCommandBusy == 1) return;
  runPredictCommand();
  g.gDrillDownBusy = 1;  // the Click of this press only clears it
}

void frmMain::Command2_Click() {
  prcCloseWordEditor();
  if (g.gCommandBusy == 1) return;
  // A Click with no MouseDown before it finds the flag at 0 and runs the command.
  if (g.gDrillDownBusy == 1) {
    g.gDrillDownBusy = 0;
    return;
  }
  runPredictCommand();
}

void frmMain::runPredictCommand() {
  g.gCommandBusy = 1;
  // gWeightPopupDone is reset so the wait below ends only on this pop-up's close.
  g.gWeightPopupDone = 0;
  Command2->setEnabled(false);

  bool anyWeight = false;
  // The pop-up appears only when it is switched on and at least one weight is non-zero.
  for (std::uint8_t w : g.gWeightList) anyWeight = anyWeight || w != 0;
  if (g.gShowWeightPopup == 1 && anyWeight) {
    forms::instance<frmFav>().show();
    prcWaitFormLoaded("frmFav");
    // The pop-up's close sets gWeightPopupDone; once it is gone nothing else would.
    prcPumpWhile([] { return g.gWeightPopupDone != 1 && prcIsFormLoaded("frmFav"); });
  }
  // These returns skip the restore below, which runs only while the program continues and the main
  // window is still loaded.
  if (forms::programEnding()) return;

  prcRunPrediction();
  if (forms::programEnding() || !loaded()) return;

  lblCnt->setCaption("");
  Command2->setEnabled(true);
  g.gCommandBusy = 0;
}

void frmMain::Command10_Click() {
  prcCloseWordEditor();
  g.gDrillDownBusy = 0;
  // gStopProcessing is the flag Command1_Click checks after frmData returns; stopping also
  // re-enables Command1, hides the copy command and empties Label11 and List2.
  g.gStopProcessing = 1;
  Command1->setEnabled(true);
  Command7->setVisible(false);
  Label11->setCaption("");
  List2->clear();
}

}  // namespace kz::main_window
