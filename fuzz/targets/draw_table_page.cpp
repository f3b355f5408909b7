// The draw-table page as the refresh reads it, from the answer's bytes on: the client's
// decoding and the choice of text, the page's verdict, and for an accepted page the history
// text the save writes. Input: a first line "EXPECTED" or "EXPECTED STOP" (decimal: the newest
// draw the clock expects, and the pump after which the user stops the refresh), the
// Content-Type value, "\n", the body.
// An accepted page is one the history reader takes at the next start, record for record.
#include <string>

#include "core/draw_history.h"
#include "core/web_access.h"
#include "data_window/draw_table_page.h"
#include "fuzz_support.h"
#include "platform/http_text.h"
#include "platform/text.h"

namespace {

// The leading decimal digits of a field, at most 6 of them (the draw numbers stay far below);
// -1 when there are none.
long leadingNumber(std::string_view field) {
  long n = -1;
  for (std::size_t i = 0; i < field.size() && i < 6 && field[i] >= '0' && field[i] <= '9'; ++i)
    n = (n < 0 ? 0 : n * 10) + (field[i] - '0');
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kz::data_window::PageVerdict;
  const auto [numbers, rest] = kz::fuzz::cutAt(kz::fuzz::bytesOf(data, size), '\n');
  const auto [contentType, body] = kz::fuzz::cutAt(rest, '\n');
  const auto [expectedField, stopField] = kz::fuzz::cutAt(numbers, ' ');
  const long expected = leadingNumber(expectedField);
  const long stopAfter = leadingNumber(stopField);

  kz::HttpResult answer;
  answer.answered = true;
  answer.body = std::string(body);
  answer.text = kz::http::bodyText(body, kz::http::charsetOf(contentType));
  const std::string page = kz::chooseFetchedText(answer);

  long pumps = 0;
  bool stop = false;
  const kz::WalkControl walk{[&] { stop = stop || ++pumps == stopAfter; }, [&] { return stop; }};
  int asked = 0;
  const auto reading = kz::data_window::readDrawTablePage(page, [&] { return ++asked, expected; }, walk);

  KZ_FUZZ_CHECK(asked <= 1);
  KZ_FUZZ_CHECK((reading.verdict == PageVerdict::Stopped) == stop);
  if (reading.verdict != PageVerdict::Accepted) {
    KZ_FUZZ_CHECK(!reading.complete && reading.table.empty());
    return 0;
  }

  const long rows = kz::data_window::countRows(kz::data_window::withPlainBreaks(page), {});
  KZ_FUZZ_CHECK(rows >= expected);
  KZ_FUZZ_CHECK(reading.complete == (rows == expected));
  KZ_FUZZ_CHECK(kz::text::len(reading.table) >= kz::data_window::kMinTableBodyLength);

  // What the save writes, and what the history reader makes of the file at the next start.
  const std::string history = kz::data_window::historyTextFromTable(reading.table);
  KZ_FUZZ_CHECK(kz::data_window::isAcceptableHistory(history));
  const auto written = kz::text::toCp932(history);
  KZ_FUZZ_CHECK(written.has_value());
  const auto reread = kz::drawHistoryFromBytes(*written);
  KZ_FUZZ_CHECK(reread.has_value());
  KZ_FUZZ_CHECK(*reread == history || *reread == history + "\r\n");
  constexpr std::size_t kRecordWithLineEnd = kz::kDrawRecordLength + 2;
  const std::size_t records = reread->size() / kRecordWithLineEnd;
  KZ_FUZZ_CHECK(records > 32767 || static_cast<std::size_t>(kz::countHistoryLines(*written)) == records);
  return 0;
}
