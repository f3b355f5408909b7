// The refresh of 出目データ.txt from the draw-table page, run by the data-count window's
// load when the history is missing, short or unreadable. The page is judged by
// draw_table_page.h; this is the shell around it: the please-wait window, the addresses
// asked in turn, the messages and the save.
//
// Outcome in gStopProcessing: 0 a page was accepted and saved (the file, gDrawHistoryText and
// gWorkingDrawText hold it); 1 the save failed, the user stopped or the program is ending, or
// an unexpected error; 2 no usable page. The file is only ever replaced by an accepted table;
// once one is saved, a later address that breaks off does not undo it.
#pragma once

namespace kz::data_window {

// The refresh. Hides the data-count window while it runs; shows it again on success and
// after an unexpected error (with 第N回 for gLatestDrawNumber), not on outcome 2 or a stop.
// Shows "データを更新しました。" only when an earlier refresh of this run succeeded.
void prcFetchDrawHistory();

// gWorkingDrawText, a table with "<BR>" rows, made the history text: gDrawHistoryText, and
// the whole file. An empty table: "更新するデータが見つかりませんでした。"; a failed write:
// "更新するデータを保存出来ませんでした。"; both close the please-wait window and set
// gStopProcessing to 1.
void prcSaveDrawTable();

}  // namespace kz::data_window
