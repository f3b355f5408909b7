// The CSV exports of the sum window's table, the count window's table and the details grid:
// one writer for all of them. The text is the header line, CR LF, then one line per row, its
// fields joined by "," exactly as given (nothing is quoted or escaped; the tables hold no
// comma inside a field, and the details grid turns its own into "."). It is written in CP932
// as a new file in the data folder, named by a prefix and the moment of the export; a name
// that already exists is never reused: the export waits, pumping, for the clock's next second.
//
//   const auto text = csvText(kSumLayoutCsvHeader, rows, CsvLastRow::Bare);
//   const CsvResult r = writeCsvExport(kSumTableCsvPrefix, text);
//   if (r.outcome == CsvOutcome::Failed) ...  // the caller's own failure message
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"

namespace kz {

inline constexpr std::string_view kSumTableCsvPrefix = "CSVデータ_A_";
inline constexpr std::string_view kCountTableCsvPrefix = "CSVデータ_B_";
inline constexpr std::string_view kDetailsSumLayoutCsvPrefix = "CSVデータ_JA_";
inline constexpr std::string_view kDetailsIntervalLayoutCsvPrefix = "CSVデータ_JB_";

// The first line of an export: the columns of a past-draw table with the six numbers as six
// fields. The sum window's table and a details grid in the sum layout use the first; the
// count window's table and a details grid in the interval layout the second.
inline constexpr std::array<std::string_view, 16> kSumLayoutCsvHeader = {
    "回数", "日付", "曜日", "出目1", "出目2", "出目3", "出目4", "出目5",
    "出目6", "総数", "奇数偶数割合", "干支", "六曜", "月齢", "平均上下", "新規"};
inline constexpr std::array<std::string_view, 16> kIntervalLayoutCsvHeader = {
    "回数", "日付データ", "曜日", "出目1", "出目2", "出目3", "出目4", "出目5",
    "出目6", "奇数偶数割合", "間隔合計", "干支", "六曜", "月齢", "平均上下", "新規"};

// What follows the last row: nothing (the sum window's table) or one CR LF (the count window's
// table, the details grid). The header line always ends in CR LF, so an export without rows
// is the header line and one CR LF either way.
enum class CsvLastRow { Bare, CrLf };

std::string csvText(std::span<const std::string_view> header, std::span<const std::vector<std::string>> rows,
                    CsvLastRow lastRow);

// prefix & "yy_mm_dd" & "_hh_nn_ss" & ".csv".
std::string csvFileName(std::string_view prefix, DateTime t);

enum class CsvOutcome {
  Written,
  Quit,    // the program is ending: no file was written
  Failed,  // no data folder, a refused write, a character CP932 cannot hold: no file was written
};
struct CsvResult {
  CsvOutcome outcome = CsvOutcome::Failed;
  std::string path;  // the file written, or the one the export meant to write
};

// Writes the text as a new file in the data folder (which it does not create), named from
// one reading of the clock. While a file of that name exists it pumps and reads the clock
// again, so a second export within one second waits for the next second; a quit request
// (gQuitRequested, or the forms runtime ending) during that wait ends the export without a
// file. Under the headless front end a clock that never moves gives up after
// kHeadlessWaitTurns turns, as Failed. The file is replaced in one step, so no partly
// written file is ever left.
CsvResult writeCsvExport(std::string_view prefix, std::string_view text);

// A window's past-draw table as it shows it: its lists' rows, field by field in list order,
// under the header, written by writeCsvExport. The first list's item count is the row count.
struct TableCsvExport {
  std::string_view form;
  std::span<const std::string_view> lists;
  std::span<const std::string_view> header;
  std::string_view prefix;
  CsvLastRow lastRow = CsvLastRow::Bare;
  std::string_view failureMessage;  // the warning of a failed export
};

// Reads the rows, pumping before each one, and writes the file. A quit request while the rows
// are read, or while the export waits for a free name, ends it without a file or a message. A
// failure closes the please-wait window and shows the failure message as a warning (unless the
// program is ending). True when the file was written.
bool exportTableCsv(const TableCsvExport& table);

}  // namespace kz
