/*
 * Judges one fetched draw-table page as pure text work. readDrawTablePage checks for the check
 * record, turns "<BR />" into "<BR>", counts rows, compares them with the expected count, cuts the
 * table out, widens one-digit numbers, and last confirms the history text built from it would be
 * accepted. The walk may end the reading after the count or after the cut.
 */
#include "data_window/draw_table_page.h"

#include "core/draw_history.h"
#include "platform/endpoints.h"
#include "platform/text.h"

namespace kz::data_window {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBreak = "<BR>";
constexpr std::string_view kSpacedBreak = "<BR />";
constexpr std::string_view kTableStart = "<P>";
constexpr std::string_view kTableEnd = "</P>";

// A walk without a stop callback never stops.
bool stopped(const WalkControl& walk) { return walk.stopped && walk.stopped(); }

// Every verdict except Accepted carries no table and complete false.
PageReading only(PageVerdict verdict) { return {verdict, false, {}}; }

}  // namespace

bool usesOwnAddress(std::string_view userUrl) {
  return userUrl != "http://" && userUrl.find('.') != std::string_view::npos && text::len(userUrl) > 11;
}

std::vector<std::string> drawTableAddresses(std::string_view userUrl) {
  if (usesOwnAddress(userUrl)) return {std::string(userUrl)};
  return {endpoints::dataServer() + std::string(kDataServerTablePath),
          endpoints::mirror1() + std::string(kMirrorTablePath),
          endpoints::mirror2() + std::string(kMirrorTablePath)};
}

std::string withPlainBreaks(std::string_view page) { return text::replaceAll(page, kSpacedBreak, kBreak, true); }

long countRows(std::string_view page, const WalkControl& walk) {
  // Folded once, so that the count stays one pass over a page of thousands of rows.
  std::u16string folded = text::toU16(page);
  for (auto& unit : folded) unit = text::foldUnit(unit);
  // The pattern is lowered the same way, so "<BR>", "<br>" and "<Br>" all match the folded page.
  const std::u16string row = text::toU16(text::toLower(kBreak));
  long rows = 0;
  for (auto at = folded.find(row); at != std::u16string::npos; at = folded.find(row, at + row.size())) {
    // Stop is checked before each break is counted, so a stopped count comes out short.
    if (stopped(walk)) break;
    ++rows;
    if (walk.pump) walk.pump();
  }
  return rows;
}

std::string withTwoDigitNumbers(std::string_view body) {
  std::string out(body);
  for (char digit = '1'; digit <= '9'; ++digit) {
    // For example ",5,12," becomes ",05,12,", since only a lone digit between commas matches.
    out = text::replaceAll(out, std::string{',', digit, ','}, std::string{',', '0', digit, ','});
  }
  return out;
}

std::string historyTextFromTable(std::string_view table) {
  std::string out = text::replaceAll(table, kBreak, kCrLf, true);
  out = text::replaceAll(out, kSpacedBreak, kCrLf, true);
  while (out.ends_with("\r\n\r\n")) out.resize(out.size() - kCrLf.size());
  return out;
}

bool isAcceptableHistory(std::string_view history) {
  // One final CR LF is dropped so the last piece is a record; a second one leaves an empty line,
  // which fails.
  if (history.ends_with(kCrLf)) history.remove_suffix(kCrLf.size());
  for (;;) {
    const auto end = history.find(kCrLf);
    if (!isDrawRecord(history.substr(0, end))) return false;  // an empty line fails too
    if (end == std::string_view::npos) return true;
    history.remove_prefix(end + kCrLf.size());
  }
}

PageReading readDrawTablePage(std::string_view fetched, const std::function<long()>& expectedRows,
                              const WalkControl& walk) {
  if (fetched.find(DrawTableCheckRecord) == std::string_view::npos) return only(PageVerdict::NotADrawTable);
  const std::string page = withPlainBreaks(fetched);
  const long rows = countRows(page, walk);
  // A count cut short says nothing about the page: it must not pass for a short one.
  if (stopped(walk)) return only(PageVerdict::Stopped);
  // Asked only once the count finished unstopped, so a stop never triggers the expected-draw
  // lookup.
  const long expected = expectedRows();
  if (rows < expected) return only(PageVerdict::TooFewRows);

  const auto start = page.find(kTableStart);
  const auto end = page.find(kTableEnd);
  if (start == std::string::npos || end == std::string::npos) return only(PageVerdict::NoTable);
  if (end < start) return only(PageVerdict::ReversedTable);
  const std::size_t from = start + kTableStart.size();
  std::string table = page.substr(from, end - from);
  if (stopped(walk)) return only(PageVerdict::Stopped);
  // The length is measured before the numbers are widened.
  if (text::len(table) < kMinTableBodyLength) return only(PageVerdict::ShortTable);

  table = withTwoDigitNumbers(table);
  // Only a table the reader will accept at the next start may replace the history.
  if (!isAcceptableHistory(historyTextFromTable(table))) return only(PageVerdict::BadRecords);
  // More rows than expected is still accepted, but only an exact match marks the page complete.
  return {PageVerdict::Accepted, rows == expected, std::move(table)};
}

}  // namespace kz::data_window
