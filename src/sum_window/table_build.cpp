// The table's rows and statistics: the sum column from the range's sums, the digit counts of
// the listed sums, and the three day filters ("月木データ(&Q)", "月データ(&P)", "木データ(&O)")
// that rebuild the table for both weekdays or keep the rows of one. The counting and the
// choice of rows are values (table_values.h); this file moves them in and out of the controls.
//
// The filters leave the head rows, the sum pools and gListedDrawCount as the load built them.
// The day buttons hide the window while their filter runs but leave gSumWindowState alone: the
// shared module's rokuyō fill writes this window's table only while that state says it is up.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "sum_window/frm_sosu.h"
#include "sum_window/table_values.h"

namespace kz::sum_window {

using shared_windows::closeWaitWindow;

namespace {

bool stoppedOrQuit() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

// The please-wait window's button ends the program while a filter runs.
constexpr forms::Color kQuitButtonBack = 0x0000FF;
constexpr std::string_view kWeekdayList = "List10";

}  // namespace

forms::ListBox& frmSosu::column(std::size_t i) { return core::windowList(name(), tableColumns()[i].design.list); }

void frmSosu::clearColumns() {
  for (std::size_t i = 0; i < tableColumns().size(); ++i) column(i).clear();
}

// --- sum column and statistics ------------------------------------------------------------------------

void frmSosu::prcFillSumColumn() {
  forms::doEvents();
  const std::string sums = g.gWorkingSumsText;
  if (sums.find("\r\n") == std::string::npos) {
    closeWaitWindow();
    // Once the window is up a filter's cancel question is the only notice.
    if (g.gWorkflowStep == 1 && g.gQuitRequested == 0)
      forms::msgBox("奇数偶数のデータを生成中にエラーしました。", forms::kWarning);
    g.gStopProcessing = 1;
    return;
  }
  int row = 0;
  for (const std::string& sum : sumColumnRows(sums)) {
    List1->setList(row++, sum);
    forms::doEvents();
    if (stoppedOrQuit()) break;
  }
}

void frmSosu::prcShowSumStatistics() {
  forms::doEvents();
  std::vector<std::string> sums;
  const ListBox& list = *List1;
  sums.reserve(static_cast<std::size_t>(list.listCount()));
  for (int i = 0; i < list.listCount(); ++i) sums.push_back(list.list(i));

  const StatisticsResult result = countSumDigits(sums, stateWalk());
  if (result.failed) {
    // The labels keep the counts they showed.
    g.gStopProcessing = 1;
    closeWaitWindow();
    if (g.gQuitRequested == 0) forms::msgBox("統計データを表示中にエラーしました。", forms::kWarning);
    return;
  }
  // Captions only: a count marked by the user keeps its colour.
  const SumStatistics& c = result.counts;
  Label2->setCaption(std::to_string(c.odd));
  Label5->setCaption(std::to_string(c.even));
  for (int k = 0; k < 10; ++k) {
    lblMtb(k)->setCaption(std::to_string(c.ones[k]));
    lblMid(k)->setCaption(std::to_string(c.tens[k]));
  }
  Label68->setCaption(std::to_string(c.hundreds[0]));
  Label71->setCaption(std::to_string(c.hundreds[1]));
  Label74->setCaption(std::to_string(c.hundreds[2]));
}

// --- day filters ------------------------------------------------------------------------------------------

void frmSosu::prcGetMonThuData() { runDayFilter(kDayFilters[kMonThu]); }
void frmSosu::prcGetMonData() { runDayFilter(kDayFilters[kMonday]); }
void frmSosu::prcGetThuData() { runDayFilter(kDayFilters[kThursday]); }

void frmSosu::placeStatusLine(std::string_view weekdaySet, int rows) {
  // Label109 sizes itself to its caption, so Label122 is placed after the new caption.
  Label109->setLeft(Label108->left() + Label108->width() + 50);
  Label109->setCaption(weekdaySet);
  Label122->setLeft(Label109->left() + Label109->width() + 200);
  Label122->setCaption("データ数：" + std::to_string(rows));
}

void frmSosu::dayButton_Click(const DayFilter& filter) {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  if (loaded()) hide();
  runDayFilter(filter);
  if (g.gReturningBack == 0) {
    show();
    prcWaitFormLoaded(kSumWindowName);
    g.gSumWindowState = 1;
  }
  g.gCommandBusy = 0;
}

void frmSosu::runDayFilter(const DayFilter& filter) {
  forms::doEvents();
  if (Label109->caption() == filter.caption) return;

  FilterEnd end;
  try {
    end = dayFilterSteps(filter);
  } catch (const std::exception&) {
    end = FilterEnd::Error;
  }
  if (end == FilterEnd::Done) return;
  if (end == FilterEnd::Quit) {
    moduleHooks().endProgram();
    return;
  }

  const bool cancelled = end == FilterEnd::Cancel;
  if (cancelled) g.gStopProcessing = 0;
  closeWaitWindow();
  const forms::MsgResult answer =
      g.gQuitRequested == 1 ? forms::MsgResult::No
                            : forms::msgBox(cancelled ? filter.cancelQuestion : filter.errorQuestion, forms::kYesNoCancel);
  if (answer == forms::MsgResult::Yes) {
    runDayFilter(filter);
    return;
  }
  // Back to the data-count window: a cancel discards this window, an error keeps it hidden.
  if (cancelled) {
    g.gClosingSumWindow = 1;
    if (loaded()) unload();
  }
  g.gReturningBack = 1;
  // During the window's own load the table is still to be built: the data-count window's next
  // "次へ(&U)" must load this window again rather than find step 2 and show it empty.
  if (mDayFilterFromLoad != 1) g.gWorkflowStep = 2;
  prcShowFormAndWait(kDataWindowName);
}

frmSosu::FilterEnd frmSosu::dayFilterSteps(const DayFilter& filter) {
  auto stepEnd = [] {
    return g.gQuitRequested == 1 ? FilterEnd::Quit : g.gStopProcessing == 1 ? FilterEnd::Cancel : FilterEnd::Done;
  };

  if (!Label115->caption().empty()) {
    auto& wait = forms::instance<shared_windows::frmWait>();
    wait.show();
    prcWaitFormLoaded(wait.name());
    wait.Command1->setCaption(shared_windows::frmWait::kQuitCaption);
    wait.Command1->setBackColor(kQuitButtonBack);
  }

  if (rebuildsFrom(filter, Label109->caption())) {
    clearColumns();
    const std::function<void()> steps[] = {[this] { prcFillSumColumn(); }, prcBuildDrawAttributeLists,
                                            prcFillRokuyo, prcFillMoonAge};
    for (const auto& step : steps) {
      step();
      if (const FilterEnd e = stepEnd(); e != FilterEnd::Done) return e;
    }
  }

  if (!*filter.keptDay) {
    mShownRowCount = g.gListedDrawCount;
  } else {
    keepDayRows(filter);
    if (const FilterEnd e = stepEnd(); e != FilterEnd::Done) return e;
  }

  prcShowSumStatistics();
  if (const FilterEnd e = stepEnd(); e != FilterEnd::Done) return e;
  if (List8->list(0).empty()) return FilterEnd::Error;

  placeStatusLine(filter.caption, mShownRowCount);
  closeWaitWindow();
  if (mDayFilterFromLoad == 1) return FilterEnd::Done;
  g.gWeekdayData = filter.weekdayData;
  if (g.gQuitRequested != 1) forms::msgBox(filter.success, forms::kInformation);
  return FilterEnd::Done;
}

void frmSosu::keepDayRows(const DayFilter& filter) {
  const std::size_t columns = tableColumns().size();
  std::size_t weekdayColumn = 0;
  for (std::size_t i = 0; i < columns; ++i)
    if (std::string_view(tableColumns()[i].design.list) == kWeekdayList) weekdayColumn = i;

  // Every listed draw of the range, both weekdays.
  std::vector<TableRow> rows(static_cast<std::size_t>(std::max<int>(g.gListedDrawCount, 0)), TableRow(columns));
  for (std::size_t c = 0; c < columns; ++c) {
    const ListBox& list = column(c);
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r][c] = list.list(static_cast<int>(r));
  }
  const std::vector<TableRow> kept = keepRows(filter, rows, weekdayColumn, stateWalk());
  mShownRowCount = static_cast<std::int16_t>(kept.size());
  if (stoppedOrQuit()) return;

  clearColumns();
  for (const TableRow& row : kept) {
    for (std::size_t c = 0; c < columns; ++c) column(c).addItem(row[c]);
    forms::doEvents();
    if (stoppedOrQuit()) return;
  }
}

}  // namespace kz::sum_window
