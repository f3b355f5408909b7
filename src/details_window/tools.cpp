// The details window's tool buttons: the statistics window, the CSV export, the appearance
// table, the memo window, the help page and the data folder. Each runs under the shared guard.
#include <vector>

#include "core/csv_export.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "forms/runtime.h"

namespace kz::details_window {

void frmJkn::bindTools() {
  using forms::Event;
  on(Command4, Event::Click, &frmJkn::Command4_Click);
  on(Command7, Event::Click, &frmJkn::Command7_Click);
  on(Command9, Event::Click, &frmJkn::Command9_Click);
  on(Command3, Event::Click, [] { prcMemoButton(DrillDown::Kept); });
  on(Command8, Event::Click, [] { runGuarded(prcOpenDataFolder); });
  on(Command6, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
}

// "統計(&E)": the statistics window for the draws shown; none without a draw in row 1.
void frmJkn::Command4_Click() {
  runGuarded([this] {
    forms::Grid& grid = *MSFlexGrid2;
    grid.setRow(1);
    grid.setCol(0);
    if (grid.text().empty()) {
      closeWaitAndTell("データがない、もしくは過去にない総数を追加したデータです。", forms::kInformation);
      return;
    }
    prcClearMarks();
    prcShowFormAndWait("frmTk");
  });
}

// "出目表(&L)": the appearance table of the draws shown. A build cancelled from the please-wait
// window closes it again; its close then clears the guard.
void frmJkn::Command9_Click() {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  prcShowFormAndWait("frmDmh");
  if (g.gStopProcessing == 1) {
    forms::unloadIfLoaded("frmDmh");
    g.gStopProcessing = 0;
    if (!forms::isLoaded("frmDmh")) g.gCommandBusy = 0;
    return;
  }
  g.gCommandBusy = 0;
}

// "CSV出力(&H)": the grid as shown, as a new file in the data folder.
void frmJkn::Command7_Click() {
  runGuarded([this] {
    prcClearMarks();
    setEnabled(false);
    prcWriteDetailsGridCsv();
    if (mCsvWritten == 1) closeWaitAndTell("CSVファイルを日付時間のファイル名で出力しました。", forms::kInformation);
    setEnabled(true);
  });
}

void frmJkn::prcWriteDetailsGridCsv() {
  mCsvWritten = 0;
  forms::Grid& grid = *MSFlexGrid2;
  if (grid.rows() < 4) {
    closeWaitAndTell("データ数が1つ以下です。", forms::kInformation);
    return;
  }
  grid.setRedraw(false);
  std::vector<std::vector<std::string>> cells;
  for (int r = 0; r < grid.rows(); ++r) {
    if (!pumpStillOpen()) return;
    std::vector<std::string> row;
    for (int c = 0; c < grid.cols(); ++c) row.push_back(grid.textMatrix(r, c));
    cells.push_back(std::move(row));
    if (g.gQuitRequested == 1) break;
  }
  grid.setRedraw(true);
  if (g.gQuitRequested == 1) return;
  const bool sum = sumLayout(g.gDetailsContextKind);
  const CsvResult r = writeCsvExport(sum ? kDetailsSumLayoutCsvPrefix : kDetailsIntervalLayoutCsvPrefix,
                                     detailsCsvText(sum ? Layout::Sum : Layout::Interval, cells));
  if (r.outcome == CsvOutcome::Written) {
    mCsvWritten = 1;
  } else if (r.outcome == CsvOutcome::Failed && loaded()) {
    closeWaitAndTell("CSV3出力中にエラーしました。", forms::kWarning);
  }
}

}  // namespace kz::details_window
