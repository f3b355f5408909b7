// TimeOut.txt and user1.txt on any bytes. The time-out always lies in its range; a repaired
// file holds what reads back as the same time-out without a further repair; an address is
// either "none" or trimmed.
#include <string>

#include "core/web_access.h"
#include "fuzz_support.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kz::fuzz::bytesOf(data, size);

  const kz::TimeOutSetting timeOut = kz::timeOutFromFile(bytes);
  KZ_FUZZ_CHECK(timeOut.ms >= kz::kMinHttpTimeoutMs && timeOut.ms <= kz::kMaxHttpTimeoutMs);
  if (timeOut.repair) {
    KZ_FUZZ_CHECK(timeOut.ms == kz::kDefaultHttpTimeoutMs || timeOut.ms == kz::kMaxHttpTimeoutMs);
    const kz::TimeOutSetting again = kz::timeOutFromFile(timeOut.ms == kz::kMaxHttpTimeoutMs ? "500000" : "20000");
    KZ_FUZZ_CHECK(again.ms == timeOut.ms && !again.repair);
  }

  const std::string url = kz::userUrlFromFile(bytes);
  KZ_FUZZ_CHECK(url == kz::kNoUserUrl || kz::text::trim(url) == url);
  return 0;
}
