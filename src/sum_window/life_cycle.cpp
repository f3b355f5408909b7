// The sum window's life cycle: the load that builds everything the window shows, in a fixed
// order, from the range the data-count window cut; the close rule; and "総数に拘らない(&K)",
// whose cover frame lies over the mode panel while the sum is not restricted.
//
// The load runs inside the data-count window's "次へ(&U)", which waits for it. It reports a
// failure only through gStopProcessing (the state stays 2), and the data-count window then
// unloads this window and shows itself again; once the table is built it unloads the
// data-count window instead. A day filter that goes back during the load, or an exception,
// takes the go-back tail. A load while the table is built (gWorkflowStep 2) does nothing.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/help_page.h"
#include "core/list_shuffles.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "sum_window/frm_sosu.h"
#include "sum_window/sum_pools.h"
#include "sum_window/table_values.h"

namespace kz::sum_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

// The windows this window opens, unloaded with it.
constexpr std::string_view kToolWindows[] = {"frmSearch", "frmSdata", "frmJkn", "frmTk", "frmEst"};

// The cover's height reaches over the loop-count frame below the mode panel.
constexpr int kCoverHeight = 5295;

}  // namespace

void unloadCountWindow() {
  g.gClosingCountWindow = 1;
  forms::unloadIfLoaded(kCountWindowName);
}

void frmSosu::bindLifeCycle() {
  on(Event::Load, &frmSosu::Form_Load);
  on(Event::QueryUnload, &frmSosu::Form_QueryUnload);
  on(Check1, Event::Click, &frmSosu::Check1_Click);
}

// --- the load ---------------------------------------------------------------------------------------------

void frmSosu::Form_Load() {
  if (g.gSumWindowState == 1) return;
  g.gSumWindowState = 2;
  mDayFilterFromLoad = 0;
  mShownRowCount = 0;
  mCsvWritten = 0;
  forms::doEvents();
  if (g.gWorkflowStep == 2) return;
  // The window closes only when the program closes it.
  setCloseBoxEnabled(false);

  LoadEnd end;
  try {
    end = loadSteps();
  } catch (const std::exception&) {
    end = LoadEnd::GoBack;
  }
  if (end == LoadEnd::GoBack) loadGoBack();
  if (end != LoadEnd::Built) return;

  Command14->setToolTipText(helpButtonToolTip());
  Command8->setToolTipText(shuffleMethodToolTip(g.gShuffleMethod));
  closeWaitWindow();
  if (g.gQuitRequested == 1) {
    moduleHooks().endProgram();
    return;
  }
  if (g.gStopProcessing == 1) return;
  // The data-count window's "次へ(&U)" is still waiting for this load; its window goes once the
  // handler has returned.
  if (forms::isLoaded(kDataWindowName)) {
    g.gClosingDataWindow = 1;
    forms::unloadIfLoaded(kDataWindowName);
  }
  showAgain();
  Command14->setFocus();
  unloadCountWindow();
  g.gWorkflowStep = 2;
  g.gSumWindowState = 1;
}

frmSosu::LoadEnd frmSosu::loadSteps() {
  g.gReturningBack = 0;
  core::windowList("frmMain", "List2").clear();
  clearColumns();
  for (auto* scratch : {&lstKg, &lstK, &lstG}) (*scratch)->clear();

  const std::uint8_t storedMode = g.gSumMode;
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  prcWaitFormLoaded(wait.name());

  // Each step, and whether the step check follows it.
  struct Step {
    std::function<void()> run;
    bool checked;
  };
  const Step steps[] = {
      {[this] { prcShowSumSettings(); }, true},
      {[this, storedMode] { restoreSumMode(storedMode); }, false},
      {[this] { prcFillSumColumn(); }, true},
      {[this] { prcShowSumStatistics(); }, true},
      {prcBuildDrawAttributeLists, true},
      {prcFillRokuyo, true},
      {prcFillMoonAge, true},
      {prcBuildSumPools, true},
      {[this] { fillHeadRows(); }, false},
      {prcShowNextDrawInfo, true},
      {[this] {
         showRangeText();
         placeStatusLine(kDayFilters[kMonThu].caption, g.gListedDrawCount);
       },
       false},
  };
  for (const Step& step : steps) {
    step.run();
    if (step.checked && !stepCheck()) return LoadEnd::Stopped;
  }

  mDayFilterFromLoad = 1;
  if (const DayFilter* filter = dayFilterForWeekdayData(g.gWeekdayData)) runDayFilter(*filter);
  mDayFilterFromLoad = 0;
  return g.gReturningBack == 1 ? LoadEnd::GoBack : LoadEnd::Built;
}

bool frmSosu::stepCheck() {
  if (g.gQuitRequested == 1) {
    moduleHooks().endProgram();
    return false;
  }
  if (g.gStopProcessing == 1) {
    closeWaitWindow();
    return false;
  }
  return true;
}

void frmSosu::loadGoBack() {
  closeWaitWindow();
  unloadCountWindow();
  g.gStopProcessing = 1;
  // A data-count window still loaded is waiting in its "次へ(&U)", which takes over from here.
  if (forms::isLoaded(kDataWindowName)) return;
  prcShowFormAndWait(kDataWindowName);
}

void frmSosu::fillHeadRows() {
  for (std::size_t i = 0; i < tableColumns().size(); ++i) {
    const core::PastDrawColumnDesign& c = tableColumns()[i].design;
    core::windowLabel(name(), c.newestLabel).setCaption(" " + column(i).list(0));
    core::windowLabel(name(), c.previousLabel).setCaption(" " + column(i).list(1));
  }
}

void frmSosu::showRangeText() {
  switch (g.gDataRangeMode) {
    case 0:
      Label108->setCaption("総データ ＞");
      break;
    case 1:
      Label108->setCaption(num::str(std::int64_t{g.gDataRangeLastN}) + "回データ ＞");
      break;
    case 2:
      Label108->setCaption("第" + num::str(std::int64_t{g.gDataRangeFromDraw}) + "回以降 ＞");
      break;
    default:
      break;
  }
}

void frmSosu::showAgain() {
  if (loaded()) {
    show();
  } else {
    show();
    prcWaitFormLoaded(name());
  }
  g.gSumWindowState = 1;
}

// --- closing ----------------------------------------------------------------------------------------------

void frmSosu::Form_QueryUnload(forms::EventArgs& e) {
  if (g.gClosingSumWindow == 0) e.cancel = 1;
  g.gClosingSumWindow = 0;
  for (std::string_view tool : kToolWindows) forms::unloadIfLoaded(tool);
  g.gSumWindowState = 0;
}

// --- "総数に拘らない(&K)" --------------------------------------------------------------------------------

void frmSosu::Check1_Click() {
  const bool ticked = Check1->value() == 1;
  g.gIgnoreSum = ticked ? 1 : 0;
  // Ticking marks the table as one to build again; clearing leaves the step as it is.
  if (ticked) g.gWorkflowStep = 1;
  Command9->setEnabled(!ticked);
  if (ticked) Frame10->move(Frame5->left(), Frame5->top(), Frame5->width(), kCoverHeight);
  Frame10->setVisible(ticked);
  Command8->setEnabled(!ticked);
  Frame5->setEnabled(!ticked);
  Frame9->setEnabled(!ticked);
  Command1->setFocus();
}

}  // namespace kz::sum_window
