// The count window's life: the load, its way back to the previous step window and its error
// exit; the close, which stores what the window keeps in its controls; "戻る(&Q)", "終了(&Z)",
// the remembered tab page and the window surface's mouse.
//
// The load runs while its opener holds gCommandBusy at 1 with the please-wait window up. It
// corrects the stored conditions that lie outside their ranges and puts them into the pages,
// where every control it writes runs its own handler; where such a handler changes another
// condition (the fixed numbers' count and switch, the interval-sum code) the load keeps the
// stored value aside and puts it back. Then it builds the past-draw table through the shared
// module, with a checkpoint after each build step for a cancel or the program's end.
#include <exception>
#include <string>

#include "core/draw_attributes.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

// Makes a step window visible, showing (and so loading) it when it is not loaded.
void showStepWindow(std::string_view name) {
  if (forms::Form* f = forms::findLoadedForm(name)) {
    f->show();
  } else {
    prcShowFormAndWait(name);
  }
}

// The program ends: the main window's shutdown runs without its question.
void endTheProgram() {
  if (const auto& end = moduleHooks().endProgram) end();
}

constexpr std::int16_t kFewestThreshold = 1, kMostThreshold = 1000, kThresholdFallback = 10;
constexpr int kPages = 5;

}  // namespace

void frmKosu::bindLifeCycle() {
  on(Event::Load, &frmKosu::Form_Load);
  on(Event::QueryUnload, &frmKosu::Form_QueryUnload);
  on(Event::Click, &frmKosu::Form_Click);
  on(Event::MouseMove, [this] { prcResetHoverColours(); });
  on(Command3, Event::Click, &frmKosu::Command3_Click);
  on(Command4, Event::Click, &frmKosu::Command4_Click);
  on(SSTab1, Event::Click, &frmKosu::SSTab1_Click);
}

// --- the load ----------------------------------------------------------------------------------

void frmKosu::Form_Load() {
  if (g.gCountWindowState == 1) return;
  g.gCountWindowState = 2;
  const std::uint8_t keptIntervalSumMode = g.gIntervalSumMode;
  mFeasible = mReloadFromLoad = mReloadByMonThuButton = mSingleDayReload = mCsvWritten = 0;
  try {
    runLoad(keptIntervalSumMode);
  } catch (const std::exception&) {
    loadErrorExit();
  }
}

void frmKosu::runLoad(std::uint8_t keptIntervalSumMode) {
  setCloseBoxEnabled(false);
  for (const core::PastDrawColumnDesign& c : pastDrawColumns())
    if (auto* list = dynamic_cast<forms::ListBox*>(control(c.list))) list->clear();
  List8->clear();

  // The stored conditions into the pages.
  loadFixedNumbers();
  Label16->setWidth(Label16->width() + 50);
  if (g.gIgnoreSum != 0) {
    SSTab1->setHeight(8655);
    List8->setHeight(List8->height() + 500);
    Label16->setVisible(false);
  } else {
    Label16->setCaption("総数：" + num::str(std::int64_t{g.gTargetSum}));
  }
  Check7->setVisible(false);
  loadOddEven();
  loadIntervalSums(keptIntervalSumMode);
  if (!passCheckpoint(Checkpoint::A)) return;

  // The past-draw table.
  forms::doEvents();
  prcBuildDrawAttributeLists();
  if (!passCheckpoint(Checkpoint::B)) return;
  prcFillRokuyo();
  if (!passCheckpoint(Checkpoint::C)) return;
  prcFillMoonAge();
  if (!passCheckpoint(Checkpoint::C)) return;

  // The remaining conditions.
  loadCarryOverPage();
  loadGaps();
  loadExclusion();
  loadChooseFromPage();
  loadCheckSettingsPage();
  if (g.gCountWindowTab >= kPages) g.gCountWindowTab = 0;
  SSTab1->setTab(g.gCountWindowTab);

  // The analysis frame and the head rows; from here on the load cannot be cancelled.
  prcLayoutAnalysisView();
  if (!passCheckpoint(Checkpoint::C)) return;
  forms::doEvents();
  if (auto* wait = forms::findLoadedForm("frmWait")) {
    if (forms::Control* cancel = wait->control("Command1")) {
      cancel->setEnabled(false);
      cancel->setVisible(false);
    }
  }
  if (g.gAnalysisThreshold < kFewestThreshold || g.gAnalysisThreshold > kMostThreshold)
    g.gAnalysisThreshold = kThresholdFallback;
  UpDown21->setValue(g.gAnalysisThreshold);
  Label58->setCaption(num::str(std::int64_t{g.gAnalysisThreshold}));
  Label50->setCaption(g.gDataRangeMode == 0   ? std::string("総データ ＞")
                      : g.gDataRangeMode == 1 ? num::str(std::int64_t{g.gDataRangeLastN}) + "回データ ＞"
                                              : "第" + num::str(std::int64_t{g.gDataRangeFromDraw}) + "回以降 ＞");
  showHeadRows();
  prcShowNextDrawRow();
  if (g.gQuitRequested == 1) return endTheProgram();
  showStatusLine();

  // The day set the data-count or sum window chose.
  mReloadFromLoad = 1;
  switch (g.gWeekdayData) {
    case 0: prcReloadHistoryMonThu(); break;
    case 1: prcReloadHistoryMon(); break;
    case 2: prcReloadHistoryThu(); break;
    default: break;
  }
  mReloadFromLoad = 0;
  if (g.gQuitRequested == 1) return;
  if (g.gStopProcessing == 1) return stepBack(Checkpoint::C);

  prcShowAnalysisView();
  Option5(g.gAnalysisView <= 1 ? g.gAnalysisView : 2)->setValue(true);
  prcCountAnalysisView();
  if (g.gQuitRequested == 1) return endTheProgram();

  // Finish: the windows before this one go.
  closeWaitWindow();
  if (forms::Form* data = forms::findLoadedForm(kDataWindow)) {
    g.gClosingDataWindow = 1;
    data->unload();
  }
  core::windowControl<forms::Menu>("frmMenu", "mnuUp").setVisible(true);
  Command17->setToolTipText(helpButtonToolTip());
  g.gWorkflowStep = 3;
  g.gCountWindowState = 1;
}

// Load step 32: each head label gets " " and item 0 (newest draw) or 1 of its column.
void frmKosu::showHeadRows() {
  for (const core::PastDrawColumnDesign& c : pastDrawColumns()) {
    auto* list = dynamic_cast<forms::ListBox*>(control(c.list));
    auto* newest = dynamic_cast<forms::Label*>(control(c.newestLabel));
    auto* previous = dynamic_cast<forms::Label*>(control(c.previousLabel));
    if (!list || !newest || !previous) continue;
    newest->setCaption(" " + list->list(0));
    previous->setCaption(" " + list->list(1));
  }
}

// Load step 34: the day set and the row count after the range, the sum after them.
void frmKosu::showStatusLine() {
  Label31->setLeft(Label50->left() + Label50->width() + 50);
  Label31->setCaption("月木データ");
  Label30->setLeft(Label31->left() + Label31->width() + 200);
  Label30->setCaption("データ数：" + num::str(std::int64_t{List4->listCount()}));
  Label16->setLeft(Label30->left() + Label30->width() + 200);
}

bool frmKosu::passCheckpoint(Checkpoint at) {
  if (g.gQuitRequested == 1) {
    endTheProgram();
    return false;
  }
  if (g.gStopProcessing == 1) {
    stepBack(at);
    return false;
  }
  return true;
}

// Back to the step window before this one; gStopProcessing stays 1, so that the opener
// unloads this window.
void frmKosu::stepBack(Checkpoint at) {
  closeWaitWindow();
  if (at == Checkpoint::B) tell("過去データを取得中にエラーまたは中止されました。", forms::kWarning);
  if (g.gIgnoreSum != 0) {
    if (at != Checkpoint::A) hideWindow();
    showStepWindow(kDataWindow);
    return;
  }
  showStepWindow(kSumWindow);
  g.gSumWindowState = 1;
  if (forms::Form* sum = forms::findLoadedForm(kSumWindow)) sum->setEnabled(true);
}

void frmKosu::loadErrorExit() {
  closeWaitWindow();
  for (const char* tool : {"frmSearch", "frmSdata", "frmJkn", "frmTk", "frmEst"}) forms::unloadIfLoaded(tool);
  if (forms::Form* data = forms::findLoadedForm(kDataWindow)) {
    g.gClosingDataWindow = 1;
    data->unload();
  }
  tell("「個数決定画面」を起動中にエラーしました、終了します。", forms::kWarning);
  endTheProgram();
}

// --- the close ------------------------------------------------------------------------------------

// Only the program closes the window (its close box is greyed); every close, refused or not,
// stores the two lists, the fixed numbers and the interval-sum code the controls hold.
void frmKosu::Form_QueryUnload(forms::EventArgs& e) {
  if (Text1->text().empty()) g.gExcludeOn = 0;
  if (g.gClosingCountWindow == 0) e.cancel = 1;
  g.gClosingCountWindow = 0;
  scratchList().clear();
  storeExcludedListOnClose();
  forms::doEvents();
  for (int i = 0; i < 10; ++i)
    if (const auto n = num::toByte(num::val(lblI(i)->caption()))) g.gFixedNumbers[i] = *n;
  Option4_Click();
  storeIntervalSumListOnClose();
  g.gCountWindowState = 0;
}

// --- 戻る(&Q), 終了(&Z), the tab page, the surface ------------------------------------------------

void frmKosu::Command3_Click() { runGuarded([this] { goBackOneStep(); }); }

void frmKosu::goBackOneStep() {
  g.gWorkflowStep = 3;
  forms::doEvents();
  if (Text1->text().empty()) Check4->setValue(0);

  // The main window waits for the next hand-over.
  for (const char* number : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
    mainControl<forms::Label>(number).setCaption("?");
  scratchList().clear();
  g.gStopProcessing = 0;
  for (const char* rim : {"Shape10", "Shape11", "Shape12", "Shape13"}) mainControl<forms::Shape>(rim).setFillColor(kOff);
  mainControl<forms::Shape>("Shape14").setFillColor(forms::colors::kButtonFace);
  mainControl<forms::Label>("Label11").setCaption("");
  mainControl<forms::CommandButton>("Command2").setBackColor(forms::colors::kButtonFace);
  for (const char* summary : {"lblSosu", "lblDatasu", "lblYoubi", "lblKigu", "lblKobetu", "lblKankakugoukei",
                              "lblSaisyo", "lblSaidai", "lblDensyou", "lblJgi", "lblRinsetu", "lblSame", "lblFav",
                              "lblRansu"})
    mainControl<forms::Label>(summary).setCaption("");
  if (forms::Form* main = core::windowForm(kMainWindow))
    for (const char* name : {"Command2", "Command4", "Command10", "UpDown1", "Check2", "Command5", "Command8",
                             "lblYks", "Label24"})
      if (forms::Control* c = main->control(name)) c->setEnabled(false);

  // The step before: the data-count window when the sum is not restricted (its load unloads
  // this window while this handler still runs), else the sum window.
  if (g.gIgnoreSum != 0) {
    if (forms::Form* sum = forms::findLoadedForm(kSumWindow)) {
      g.gClosingSumWindow = 1;
      sum->unload();
    }
    prcShowFormAndWait(kDataWindow);
  } else {
    showStepWindow(kSumWindow);
    g.gSumWindowState = 1;
    core::windowControl<forms::CommandButton>(kSumWindow, "Command9").setEnabled(true);
  }
  if (loaded()) {
    g.gClosingCountWindow = 1;
    unload();
  }
}

void frmKosu::Command4_Click() {
  if (const auto& unloadMain = moduleHooks().unloadMainWindow) unloadMain();
}

void frmKosu::SSTab1_Click() { g.gCountWindowTab = static_cast<std::uint8_t>(SSTab1->tab()); }

void frmKosu::Form_Click() {
  prcClearHistorySelection();
  List8->setListIndex(-1);
}

}  // namespace kz::count_window
