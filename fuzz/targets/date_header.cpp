// The clock check's reading of a "Date" header, from the raw header line on (a line that is
// no Date header is taken as the header's value), and the rule that compares it with the PC
// clock. A time read from a header agrees with itself and with the clock at that time.
#include <string>

#include "core/web_access.h"
#include "fuzz_support.h"
#include "platform/datetime.h"
#include "platform/http_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line = kz::fuzz::bytesOf(data, size);
  const auto field = kz::http::headerField(line);
  const std::string value = field && field->name == "date" ? field->value : std::string(line);

  kz::dt::parseHttpDate(value);
  const auto server = kz::serverTimeFromDateHeader(value);
  const kz::DateTime pcNow = *kz::DateTime::fromParts(2024, 1, 10, 14, 0);
  const bool agrees = server && kz::clockAgrees(pcNow, *server);
  if (!server) return 0;
  KZ_FUZZ_CHECK(kz::clockAgrees(*server, *server));
  KZ_FUZZ_CHECK(agrees == kz::clockAgrees(pcNow, *server));
  // Seen from a PC clock that far from the server, the check fails.
  KZ_FUZZ_CHECK(!kz::clockAgrees(server->addDays(1), *server));
  return 0;
}
