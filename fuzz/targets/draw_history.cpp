// The draw-history reader and line count on any bytes, and the sums on what the reader gives.
// A file the reader accepts holds records only; written back it is the same bytes (with the
// one CR LF the reader adds when the last line had none), and every record has its sum.
#include <string>

#include "core/draw_history.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kz::fuzz::bytesOf(data, size);
  kz::resetState();
  const std::int16_t lines = kz::countHistoryLines(bytes);
  KZ_FUZZ_CHECK(lines >= 0);
  const auto history = kz::drawHistoryFromBytes(bytes);
  if (!history) {
    // The sums procedure takes whatever text it is given (the manual update builds its own).
    if (auto text = kz::text::fromCp932(bytes)) {
      kz::g.gDrawHistoryText = *text;
      kz::prcComputeDrawSums();
    }
    return 0;
  }

  constexpr std::size_t kRecordWithLineEnd = kz::kDrawRecordLength + 2;
  KZ_FUZZ_CHECK(history->size() % kRecordWithLineEnd == 0);
  const std::size_t records = history->size() / kRecordWithLineEnd;
  for (std::size_t at = 0; at < history->size(); at += kRecordWithLineEnd) {
    KZ_FUZZ_CHECK(kz::isDrawRecord(std::string_view(*history).substr(at, kz::kDrawRecordLength)));
    KZ_FUZZ_CHECK(history->compare(at + kz::kDrawRecordLength, 2, "\r\n") == 0);
  }
  KZ_FUZZ_CHECK(records > 32767 || static_cast<std::size_t>(lines) == records);

  const auto written = kz::text::toCp932(*history);
  KZ_FUZZ_CHECK(written.has_value());
  KZ_FUZZ_CHECK(*written == bytes || *written == std::string(bytes) + "\r\n");

  kz::g.gDrawHistoryText = *history;
  kz::prcComputeDrawSums();
  if (records > 0) {
    KZ_FUZZ_CHECK(kz::g.gStopProcessing == 0);
    std::size_t sums = 0;
    for (std::size_t at = kz::g.gDrawSumsText.find("\r\n"); at != std::string::npos;
         at = kz::g.gDrawSumsText.find("\r\n", at + 2))
      ++sums;
    KZ_FUZZ_CHECK(sums == records);
  }
  return 0;
}
