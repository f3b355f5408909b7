#include "core/csv_export.h"

#include "core/small_files.h"
#include "core/state.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/services.h"

namespace kz {

namespace {

constexpr std::string_view kCrLf = "\r\n";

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

}  // namespace kz
