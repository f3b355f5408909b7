// The sum window's command column: back to the data-count window, end, the tool windows
// (search, sum distribution, appearance table, memo), the CSV export of the table, the data
// folder, help, and "シャッフル(&N)" over the sum pools. The tool windows are reached by name,
// so their commands do nothing until those windows exist.
//
// Every command but "終了(&X)" runs under gCommandBusy; all but "？" and "終了(&X)" first clear
// gDrillDownBusy.
#include <string_view>
#include <vector>

#include "core/csv_export.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "sum_window/frm_sosu.h"
#include "sum_window/sum_pools.h"

namespace kz::sum_window {

using forms::Event;

namespace {

constexpr std::string_view kSearchWindow = "frmSearch";
constexpr std::string_view kSumDistributionWindow = "frmSdata";
constexpr std::string_view kAppearanceTableWindow = "frmDmh";

void showDataWindow() {
  // Its load unloads this window and the count window.
  prcShowFormAndWait(kDataWindowName);
}

void showSearchWindow() {
  prcShowFormAndWait(kSearchWindow);
}

void showAppearanceTable() { prcOpenToolWindow(kAppearanceTableWindow); }

// The sum distribution window; one that is up and ready already is left alone. Its load tells
// a failed or cancelled fill by gStopProcessing, and the window is unloaded again.
void showSumDistribution() {
  if (g.gSdataReady != 0) return;
  g.gSdataCancel = 0;
  if (!forms::isLoaded(kSumDistributionWindow)) prcShowFormAndWait(kSumDistributionWindow);
  if (g.gQuitRequested == 1 || g.gStopProcessing == 1) {
    g.gStopProcessing = 0;
    forms::unloadIfLoaded(kSumDistributionWindow);
  }
}

}  // namespace

void frmSosu::bindCommands() {
  struct ToolCommand {
    const Ctl<CommandButton>& button;
    void (*run)();
    bool clearsDrillDown;
  };
  const ToolCommand tools[] = {
      {Command2, showDataWindow, true},       {Command3, showSearchWindow, true},
      {Command9, showSumDistribution, true},  {Command11, showAppearanceTable, true},
      {Command13, prcOpenDataFolder, true},
  };
  for (const ToolCommand& t : tools) {
    on(t.button, Event::Click, [run = t.run, clears = t.clearsDrillDown] {
      if (clears) g.gDrillDownBusy = 0;
      if (g.gCommandBusy == 1) return;
      g.gCommandBusy = 1;
      run();
      g.gCommandBusy = 0;
    });
  }
  on(Command10, Event::Click, [] { prcMemoButton(DrillDown::Cleared); });
  on(Command14, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
  on(Command12, Event::Click, &frmSosu::Command12_Click);
  // The main window's shutdown asks first.
  on(Command4, Event::Click, [] { moduleHooks().unloadMainWindow(); });
  onPressCommand(Command8, &frmSosu::Command8_Press);
}

// --- CSV出力(&U) -------------------------------------------------------------------------------------------

void frmSosu::Command12_Click() {
  g.gDrillDownBusy = 0;
  runGuarded([this] {
    prcExportSumTableCsv();
    if (mCsvWritten == 1) closeWaitAndTell("CSVファイルを日付時間のファイル名で出力しました。", forms::kInformation);
  });
}

void frmSosu::prcExportSumTableCsv() {
  mCsvWritten = 0;
  std::vector<std::string_view> lists;
  for (const core::PastDrawColumn& c : tableColumns()) lists.emplace_back(c.design.list);
  const TableCsvExport table{name(), lists, kSumLayoutCsvHeader, kSumTableCsvPrefix, CsvLastRow::Bare,
                             "CSV出力中にエラーしました。"};
  mCsvWritten = exportTableCsv(table) ? 1 : 0;
}

// --- シャッフル(&N) ----------------------------------------------------------------------------------------

void frmSosu::Command8_Press() {
  g.gDrillDownBusy = 0;
  setEnabled(false);
  prcShuffleSumPools();
  // "終了(&A)" during the passes has ended the program.
  if (!forms::programEnding()) setEnabled(true);
}

}  // namespace kz::sum_window
