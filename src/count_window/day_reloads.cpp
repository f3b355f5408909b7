// The day-data reloads: the table rebuilt for Monday and Thursday draws, or rebuilt and then
// cut to the draws of one weekday (one filter, its day and texts from table_values.h), at the
// load as the saved setting says or by "月木データ(&T)", "月データ(&S)" and "木データ(&R)". After
// each the analysis frame is recounted, the number pool built from the rows listed and the
// status line names the set and the row count.
//
// Three window bytes steer them: mReloadFromLoad (the load built the table: no rebuild, no
// message, gWeekdayData kept), mReloadByMonThuButton ("月木データ(&T)" shows the window and
// reports) and mSingleDayReload (the Monday-and-Thursday rebuild before a filter leaves the
// pool to the filter). Three ways lead back: a failed rebuild of "月木データ(&T)" closes this
// window and shows the earlier one; a filter that keeps no row shows the earlier window and
// leaves this one loaded, hidden and empty; a stop during a filter closes this window and
// shows the earlier one without a message.
#include <exception>
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/messages.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/table_values.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

constexpr forms::Color kQuitButtonBack = 0x0000FF;

void endTheProgram() {
  if (const auto& end = moduleHooks().endProgram) end();
}

bool flagSet() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

// The day buttons, left to right, and the set each shows.
struct DayButton {
  const char* button;
  const WeekdayFilter* filter;  // none: Monday and Thursday
};
const DayButton kDayButtons[] = {{"Command7", nullptr}, {"Command6", &kMondayFilter}, {"Command5", &kThursdayFilter}};

// Whether Label31 already shows the button's set.
bool showsSet(std::string_view shown, const DayButton& b) {
  const bool both = shown.find(kBothDaysSet) != std::string_view::npos;
  if (!b.filter) return both;
  return !both && shown.find(b.filter->set) != std::string_view::npos;
}

}  // namespace

void frmKosu::bindDayButtons() {
  for (int i = 0; i < 3; ++i) on(kDayButtons[i].button, Event::Click, [this, i] { dayButton_Click(i); });
}

// The please-wait window up with its button ending the program, this window hidden.
void frmKosu::showQuitWaitWindow() {
  auto& wait = forms::instance<shared_windows::frmWait>();
  prcShowFormAndWait(wait.name());
  wait.cmdSkip->setVisible(false);
  wait.Command1->setCaption(shared_windows::frmWait::kQuitCaption);
  wait.Command1->setBackColor(kQuitButtonBack);
}

void frmKosu::showStatusLineFor(std::string_view set) {
  Label50->setCaption(g.gDataRangeMode == 0   ? std::string("総データ ＞")
                      : g.gDataRangeMode == 1 ? std::to_string(g.gDataRangeLastN) + "回データ ＞"
                                              : "第" + std::to_string(g.gDataRangeFromDraw) + "回以降 ＞");
  Label42->setCaption("");
  Label73->setCaption("");
  Label31->setLeft(Label50->left() + Label50->width() + 50);
  Label31->setCaption(set);
  Label30->setLeft(Label31->left() + Label31->width() + 200);
  Label30->setCaption("データ数：" + std::to_string(List4->listCount()));
  Label16->setLeft(Label30->left() + Label30->width() + 200);
}

// The earlier step window: the data-count window when the sum is not restricted, else the sum window.
void frmKosu::showEarlierWindow() {
  if (g.gIgnoreSum == 1) {
    prcShowFormAndWait(kDataWindow);
    return;
  }
  if (forms::Form* sum = forms::findLoadedForm(kSumWindow))
    sum->show();
  else
    prcShowFormAndWait(kSumWindow);
  g.gSumWindowState = 1;
}

// --- Monday and Thursday ---------------------------------------------------------------------------

void frmKosu::prcReloadHistoryMonThu() {
  forms::doEvents();
  if (!Label43->caption().empty()) {
    showQuitWaitWindow();
    if (loaded()) hide();
  }
  try {
    if (mReloadFromLoad != 1) {
      prcShowAnalysisView();
      if (g.gQuitRequested == 1) return endTheProgram();
      // The builder's steps; a stop they report is the caller's to test.
      for (void (*build)() : {prcBuildDrawAttributeLists, prcFillRokuyo, prcFillMoonAge}) {
        build();
        if (g.gQuitRequested == 1) return endTheProgram();
      }
    }
    prcCountAnalysisView();
    if (g.gQuitRequested == 1) return endTheProgram();
    if (mSingleDayReload != 1) prcBuildNumberPoolFromCounts();
    if (!List5->list(0).empty()) {
      showStatusLineFor(kBothDaysSet);
      closeWaitWindow();
      if (mReloadFromLoad == 0 && mReloadByMonThuButton == 1) {
        g.gWeekdayData = 0;
        backToWindow();
        tell("月木データを取得しました。", forms::kInformation);
      }
      return;
    }
  } catch (const std::exception&) {
  }
  closeWaitWindow();
  tell(g.gIgnoreSum == 1 ? "データを取得中にエラーしました、「データ数決定画面」に戻ります。"
                         : "データを取得中にエラーしました、「総数決定画面」に戻ります。",
       forms::kWarning);
  g.gReturningBack = 1;
  g.gStopProcessing = 1;
}

// --- one weekday ---------------------------------------------------------------------------------------

void frmKosu::prcReloadHistoryMon() { reloadOneDay(kMondayFilter); }

void frmKosu::prcReloadHistoryThu() { reloadOneDay(kThursdayFilter); }

// A quit ends the program; a stop closes this window and shows the earlier one quietly (in
// the load the load's own way back does that). True: go on.
bool frmKosu::stopTestOfDayFilter() {
  if (g.gQuitRequested == 1) {
    endTheProgram();
    return false;
  }
  if (g.gStopProcessing != 1) return true;
  closeWaitWindow();
  if (mReloadFromLoad == 1) return false;
  g.gClosingCountWindow = 1;
  if (loaded()) unload();
  showEarlierWindow();
  return false;
}

void frmKosu::reloadOneDay(const WeekdayFilter& filter) {
  forms::doEvents();
  if (Label31->caption() == filter.set) return;
  if (!Label43->caption().empty()) {
    showQuitWaitWindow();
    hideWindow();
  }
  try {
    if (mReloadFromLoad != 1) prcShowAnalysisView();
    if (!stopTestOfDayFilter()) return;
    if (mReloadFromLoad != 1) {
      // The builder fills this window's lists while its state says it is up.
      g.gCountWindowState = 1;
      const std::pair<void (*)(), const char*> steps[] = {{prcBuildDrawAttributeLists, filter.builderWarning},
                                                          {prcFillRokuyo, filter.rokuyoWarning},
                                                          {prcFillMoonAge, filter.moonAgeWarning}};
      for (const auto& step : steps) {
        step.first();
        if (!flagSet()) continue;
        closeWaitWindow();
        tell(step.second, forms::kWarning);
        return endTheProgram();
      }
    }

    // The rows of the day, every item as it was.
    const std::span<const core::PastDrawColumn> columns = tableColumns();
    std::vector<std::vector<std::string>> table;
    for (const core::PastDrawColumn& c : columns) table.push_back(columnItems(c.design.list));
    const KeptRows kept = rowsOfDay(filter, columnItems("List6"), stateWalk());
    if (!stopTestOfDayFilter()) return;
    for (const core::PastDrawColumn& c : columns) core::windowList(kCountWindowName, c.design.list).clear();
    for (std::size_t row : kept.rows) {
      forms::doEvents();
      for (std::size_t c = 0; c < columns.size(); ++c)
        core::windowList(kCountWindowName, columns[c].design.list).addItem(table[c][row]);
      if (flagSet()) break;
    }
    if (!stopTestOfDayFilter()) return;
    prcCountAnalysisView();
    if (!stopTestOfDayFilter()) return;
    prcBuildNumberPoolFromCounts();

    if (!List5->list(0).empty()) {
      showStatusLineFor(filter.set);
      closeWaitWindow();
      // The load shows the window itself when it ends.
      if (mReloadFromLoad == 1) return;
      backToWindow();
      g.gWeekdayData = filter.weekdayData;
      tell(filter.success, forms::kInformation);
      return;
    }
  } catch (const std::exception&) {
  }
  // No row of the day, or a failure: back to the earlier window; this one stays hidden.
  closeWaitWindow();
  g.gStopProcessing = 1;
  tell(g.gIgnoreSum == 1 ? filter.failureToDataWindow : filter.failureToSumWindow, forms::kWarning);
  g.gReturningBack = 1;
  showEarlierWindow();
}

// --- the day buttons -----------------------------------------------------------------------------------

void frmKosu::dayButton_Click(int button) {
  const DayButton& b = kDayButtons[button];
  prcClearHistorySelection();
  if (g.gCommandBusy == 1) return;
  if (showsSet(Label31->caption(), b)) return;
  g.gCommandBusy = 1;
  forms::doEvents();

  if (!b.filter) {
    mReloadByMonThuButton = 1;
    prcReloadHistoryMonThu();
    mReloadByMonThuButton = 0;
    if (g.gStopProcessing == 1) {
      g.gClosingCountWindow = 1;
      if (loaded()) unload();
      g.gStopProcessing = 0;
      showEarlierWindow();
      g.gReturningBack = 0;
      g.gCommandBusy = 0;
      return;
    }
  } else {
    mSingleDayReload = 1;
    prcReloadHistoryMonThu();
    mSingleDayReload = 0;
    if (g.gQuitRequested == 1) return endTheProgram();
    reloadOneDay(*b.filter);
    if (g.gQuitRequested == 1) return endTheProgram();
    if (g.gStopProcessing == 1) {
      // The filter went back to an earlier window.
      g.gStopProcessing = 0;
      g.gCommandBusy = 0;
      return;
    }
  }
  // Laid out and marked as a switch to the view leaves the frame: the layout alone blackens
  // the counts of the interval-sum and odd/even views.
  prcShowAnalysisView();
  prcCountAnalysisView();
  backToWindow();
  g.gStopProcessing = 0;
  g.gCommandBusy = 0;
}

}  // namespace kz::count_window
