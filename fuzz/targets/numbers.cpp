// The lenient and strict number reads and the conversions after them, on any text.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "platform/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view s = kz::fuzz::bytesOf(data, size);
  const double lenient = kz::num::val(s);
  const auto strict = kz::num::strict(s);
  KZ_FUZZ_CHECK(kz::num::isNumeric(s) == strict.has_value());

  for (double v : {lenient, strict.value_or(0.0)}) {
    kz::num::toByte(v);
    kz::num::toInt16(v);
    kz::num::toInt32(v);
    kz::num::roundHalfEven(v);
    kz::num::roundHalfEven(v, 2);
    kz::num::str(v);
    kz::num::str(v, 7);
    // A whole number written out reads back as itself, leniently and strictly.
    if (const auto whole = kz::num::toInt64(v)) {
      const std::string text = kz::num::str(*whole);
      KZ_FUZZ_CHECK(kz::num::strict(text) == static_cast<double>(*whole));
      KZ_FUZZ_CHECK(kz::num::val(text) == static_cast<double>(*whole));
    }
  }
  kz::num::zeroPadText(s, 2);
  kz::num::zeroPadText(s, 3);
  return 0;
}
