// The tool buttons under the table: the probability settings, the memo, the appearance table
// (reached by name, so they do nothing until those windows exist), the CSV export of the table
// as it is listed, the data folder and help. Each is a short command under gCommandBusy.
#include <string_view>
#include <utility>
#include <vector>

#include "core/csv_export.h"
#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "forms/runtime.h"

namespace kz::count_window {

using forms::Event;

namespace {

constexpr std::string_view kProbabilityWindow = "frmEst";
constexpr std::string_view kAppearanceTableWindow = "frmDmh";

void showProbabilitySettings() { prcOpenToolWindow(kProbabilityWindow); }

}  // namespace

void frmKosu::bindToolButtons() {
  const std::pair<const char*, void (*)()> simple[] = {{"Command11", showProbabilitySettings},
                                                      {"Command15", prcOpenDataFolder}};
  for (const auto& command : simple) on(command.first, Event::Click, [run = command.second] { runGuarded(run); });
  on(Command12, Event::Click, [] { prcMemoButton(DrillDown::Kept); });
  on(Command17, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Kept); });
  // A stopped load of the appearance table: its close, which the unload runs, gives the guard back.
  on(Command13, Event::Click, [] {
    if (g.gCommandBusy == 1) return;
    g.gCommandBusy = 1;
    prcShowFormAndWait(kAppearanceTableWindow);
    if (g.gStopProcessing != 1) {
      g.gCommandBusy = 0;
      return;
    }
    const bool closes = forms::isLoaded(kAppearanceTableWindow);
    forms::unloadIfLoaded(kAppearanceTableWindow);
    g.gStopProcessing = 0;
    if (!closes) g.gCommandBusy = 0;
  });
  on(Command14, Event::Click, &frmKosu::Command14_Click);
}

// --- CSV出力(&W) -------------------------------------------------------------------------------------------

void frmKosu::Command14_Click() {
  runGuarded([this] {
    setEnabled(false);
    prcExportCountTableCsv();
    if (mCsvWritten == 1) closeWaitAndTell("CSVファイルを日付時間のファイル名で出力しました。", forms::kInformation);
    setEnabled(true);
  });
}

void frmKosu::prcExportCountTableCsv() {
  forms::doEvents();
  mCsvWritten = 0;
  std::vector<std::string_view> lists;
  for (const core::PastDrawColumn& c : tableColumns()) lists.emplace_back(c.design.list);
  const TableCsvExport table{name(), lists, kIntervalLayoutCsvHeader, kCountTableCsvPrefix, CsvLastRow::CrLf,
                             "CSV出力に失敗しました。"};
  mCsvWritten = exportTableCsv(table) ? 1 : 0;
}

}  // namespace kz::count_window
