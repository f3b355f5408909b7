/*
 * Turns a window's list-box table into CSV text and writes it as a new dated file. exportTableCsv
 * reads each row across the lists, csvText joins the fields and lines, and writeCsvExport picks a
 * free name and writes the file. A quit request seen between pumps ends the export early without
 * writing a file.
 */
#include "core/csv_export.h"

#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/services.h"

namespace kz {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Joins the fields with commas and adds no line end; csvText places each CR LF.
template <class Fields>
void appendLine(std::string& out, const Fields& fields) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    out += field;
    first = false;
  }
}

bool quitting() { return g.gQuitRequested == 1 || forms::programEnding(); }

std::string newExportPath(std::string_view prefix) {
  return dataFolderPath() + "/" + csvFileName(prefix, services().clock->now());
}

}  // namespace

std::string csvText(std::span<const std::string_view> header, std::span<const std::vector<std::string>> rows,
                    CsvLastRow lastRow) {
  std::string text;
  appendLine(text, header);
  text += kCrLf;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // CR LF goes before every row but the first. With one row "r", Bare gives "h\r\nr" and CrLf
    // gives "h\r\nr\r\n".
    if (i > 0) text += kCrLf;
    appendLine(text, rows[i]);
  }
  if (!rows.empty() && lastRow == CsvLastRow::CrLf) text += kCrLf;
  return text;
}

std::string csvFileName(std::string_view prefix, DateTime t) { return datedFileStem(prefix, t) + ".csv"; }

CsvResult writeCsvExport(std::string_view prefix, std::string_view text) {
  const bool headless = dynamic_cast<forms::HeadlessFrontEnd*>(forms::frontEnd()) != nullptr;
  CsvResult result;
  result.path = newExportPath(prefix);
  // Each turn pumps and then builds the name from a fresh clock reading. In headless mode the
  // early return keeps the default outcome, Failed.
  for (long turn = 1; files::exists(result.path); ++turn) {
    if (headless && turn > kHeadlessWaitTurns) return result;
    forms::doEvents();
    if (quitting()) {
      result.outcome = CsvOutcome::Quit;
      return result;
    }
    result.path = newExportPath(prefix);
  }
  result.outcome = files::writeText(result.path, text) ? CsvOutcome::Written : CsvOutcome::Failed;
  return result;
}

bool exportTableCsv(const TableCsvExport& table) {
  forms::doEvents();
  std::vector<forms::ListBox*> lists;
  for (std::string_view id : table.lists) lists.push_back(&core::windowList(table.form, id));
  // The other lists are read at the same indices, so each must hold at least as many items as the
  // first.
  const int rowCount = lists.empty() ? 0 : lists.front()->listCount();
  std::vector<std::vector<std::string>> rows;
  rows.reserve(static_cast<std::size_t>(rowCount));
  for (int i = 0; i < rowCount; ++i) {
    forms::doEvents();
    std::vector<std::string>& row = rows.emplace_back();
    for (const forms::ListBox* list : lists) row.push_back(list->list(i));
    if (quitting()) return false;
  }

  const CsvResult result = writeCsvExport(table.prefix, csvText(table.header, rows, table.lastRow));
  // A Quit outcome returns false without showing any message.
  if (result.outcome == CsvOutcome::Failed) closeWaitAndTell(table.failureMessage, forms::kWarning);
  return result.outcome == CsvOutcome::Written;
}

}  // namespace kz
