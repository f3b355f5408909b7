// The date parses on any text. Input: one byte choosing the pattern, then the text. A date
// read with a pattern, written with it and read again is the same date.
#include <array>
#include <string>

#include "fuzz_support.h"
#include "platform/datetime.h"

namespace {

constexpr std::array<std::string_view, 12> kPatterns = {
    "yyyy/mm/dd", "yy/mm/dd", "mm/dd",    "hh:nn",           "hh:nn:ss", "yyyy/mm/dd hh:nn",
    "yy_mm_dd",   "hh_nn_ss", "m/d",      "yyyy/m/d h:n:s", "yy/mm/dd hh:nn", "yyyy/mm/dd hh:nn:ss"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view pattern = kPatterns[data[0] % kPatterns.size()];
  const std::string_view text = kz::fuzz::bytesOf(data + 1, size - 1);

  if (const auto t = kz::dt::parse(text, pattern, 2024)) {
    KZ_FUZZ_CHECK(kz::dt::parse(kz::dt::format(*t, pattern), pattern, 2024) == t);
  }
  if (const auto t = kz::dt::parseDate(text)) {
    KZ_FUZZ_CHECK(kz::dt::parseDate(kz::dt::format(*t, "yyyy/mm/dd hh:nn:ss")) == t);
  }
  kz::dt::parseHttpDate(text);
  return 0;
}
