// "選択条件で絞り込み": the past-draw table narrowed to the listed draws that fall into a
// selected row of the analysis frame, all eleven columns row for row, then recounted, the
// number pool built from it and the trail written on the status line.
//
// The kept rows are held whole, by their indices and items, not in the sort scratch list and
// fixed-width texts: the table may list more than 9,999 draws and draw numbers from 10,000 on.
// The scratch list is empty on every way out all the same, as every user of it leaves it.
#include <exception>
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/table_values.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using shared_windows::closeWaitWindow;

namespace {

bool flagSet() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

constexpr std::string_view kDone[] = {
    "選択した出目を含む「出目の回数と平均」で絞り込みが完了しました。",
    "選択した「間隔合計」で絞り込みが完了しました。",
    "選択した「奇数偶数割合」で絞り込みが完了しました。",
};

}  // namespace

void frmKosu::Command8_Click() {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::doEvents();
  if (List4->list(1).empty()) {
    closeWaitAndTell("絞り込むリストが１行もしくはそれ未満です。", forms::kInformation);
    g.gCommandBusy = 0;
    return;
  }
  prcShowFormAndWait("frmWait");
  try {
    narrowToSelection();
  } catch (const std::exception&) {
    narrowingFailed();
  }
}

void frmKosu::narrowToSelection() {
  scratchList().clear();
  hideWindow();

  const int view = std::min<int>(g.gAnalysisView, kOddEvenView);
  std::vector<int> selected;
  for (int k = 0; k < analysisView(view).rows; ++k)
    if (selectedAnalysisRow(k)) selected.push_back(k);
  const KeptRows kept = rowsInAnalysisRows(view, selected, columnItems(analysisView(view).column), stateWalk());
  if (kept.stopped || flagSet()) {
    placeTrail(false);
    return endNarrowing();
  }
  if (kept.rows.empty()) {
    closeWaitAndTell("何も選択されていない、もしくはデータが見つかりません。", forms::kInformation);
    setEnabled(true);
    return endNarrowing();
  }

  // The kept rows' items, row by row.
  const std::span<const core::PastDrawColumn> columns = tableColumns();
  std::vector<std::vector<std::string>> table;
  for (const core::PastDrawColumn& c : columns) table.push_back(columnItems(c.design.list));
  std::vector<std::vector<std::string>> copies;
  copies.reserve(kept.rows.size());
  for (std::size_t row : kept.rows) {
    forms::doEvents();
    std::vector<std::string>& copy = copies.emplace_back();
    for (const std::vector<std::string>& column : table) copy.push_back(column[row]);
    if (flagSet()) break;
  }
  if (flagSet()) {
    placeTrail(false);
    return endNarrowing();
  }

  // The table rewritten row by row; a stop keeps the rows written so far.
  for (const core::PastDrawColumn& c : columns) core::windowList(kCountWindowName, c.design.list).clear();
  std::size_t written = 0;
  while (written < kept.rows.size()) {
    forms::doEvents();
    for (std::size_t c = 0; c < columns.size(); ++c)
      core::windowList(kCountWindowName, columns[c].design.list).addItem(text::rtrim(copies[written][c]));
    ++written;
    if (flagSet()) break;
  }
  if (written < kept.rows.size()) {
    Label42->setCaption("選択した絞り込み条件(途中まで)");
    Label30->setCaption("データ数：" + std::to_string(written));
    placeTrail(false);
    return endNarrowing();
  }

  Label73->setCaption("＞");
  Label42->setCaption("選択した絞り込み条件");
  Label30->setCaption("データ数：" + std::to_string(written));
  placeTrail(true);
  prcCountAnalysisView();
  prcBuildNumberPoolFromCounts();
  prcShowAnalysisView();
  prcCountAnalysisView();
  closeWaitAndTell(kDone[view], forms::kInformation);
  endNarrowing();
}

// The trail after the weekday set: "＞" and the note (or the note alone, after a stop), then the
// row count and the sum.
void frmKosu::placeTrail(bool afterMark) {
  if (afterMark) {
    Label73->setLeft(Label31->left() + Label31->width() + 50);
    Label42->setLeft(Label73->left() + Label73->width() + 50);
  } else {
    Label42->setLeft(Label31->left() + Label31->width() + 50);
  }
  Label30->setLeft(Label42->left() + Label42->width() + 150);
  Label16->setLeft(Label30->left() + Label30->width() + 200);
}

// Every way out but the failure: the please-wait window gone, this window back, the scratch
// list empty, the flags clear.
void frmKosu::endNarrowing() {
  closeWaitWindow();
  if (loaded()) {
    setVisible(true);
    g.gCountWindowState = 1;
  }
  scratchList().clear();
  g.gStopProcessing = 0;
  g.gCommandBusy = 0;
}

// Back to the sum window whatever the sum setting, as the message says.
void frmKosu::narrowingFailed() {
  scratchList().clear();
  closeWaitWindow();
  tell("選択条件で絞り込みに失敗しました、「総数決定画面」に戻ります。", forms::kWarning);
  g.gClosingCountWindow = 1;
  if (loaded()) unload();
  prcShowFormAndWait(kSumWindow);
  g.gSumWindowState = 1;
  g.gCommandBusy = 0;
}

}  // namespace kz::count_window
