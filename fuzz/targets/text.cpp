// The text layer under every reader, on any bytes: CP932 decoding and encoding, the charsets
// the HTTP client meets, and the UTF-16 unit functions the page readers use. Input: a text,
// then "\0" and a second text used as needle and separator.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

void checkCp932(std::string_view bytes) {
  const auto decoded = kz::text::fromCp932(bytes);
  const auto lines = kz::files::decodeLines(bytes);
  KZ_FUZZ_CHECK(decoded.has_value() == lines.has_value());
  if (!decoded) return;
  // Whatever decodes encodes again, to bytes that decode to the same text.
  KZ_FUZZ_CHECK(kz::text::fitsCp932(*decoded));
  const auto encoded = kz::text::toCp932(*decoded);
  KZ_FUZZ_CHECK(encoded.has_value());
  KZ_FUZZ_CHECK(kz::text::fromCp932(*encoded) == decoded);
  KZ_FUZZ_CHECK(kz::text::withinCp932(*decoded) == *decoded);
  KZ_FUZZ_CHECK(kz::text::asCp932Keeps(*decoded) == *decoded);
  // The first line alone decodes to the first of the lines.
  KZ_FUZZ_CHECK(kz::files::decodeFirstLine(bytes) == (lines->empty() ? std::string() : lines->front()));
}

void checkUnits(std::string_view raw, std::string_view rawNeedle) {
  using namespace kz::text;
  // Any text, kept as a file in CP932 keeps it, converts.
  KZ_FUZZ_CHECK(fitsCp932(withinCp932(raw)));
  // What a file gives back, kept again, stays as it is (a box rewriting to it settles at once).
  const std::string kept = asCp932Keeps(raw);
  KZ_FUZZ_CHECK(asCp932Keeps(kept) == kept);
  const std::u16string units = toU16(raw);
  const std::string s = fromU16(units);
  KZ_FUZZ_CHECK(len(s) == units.size());
  KZ_FUZZ_CHECK(toU16(s) == units);
  const std::string needle = fromU16(toU16(rawNeedle));

  const std::size_t half = len(s) / 2;
  KZ_FUZZ_CHECK(toU16(left(s, half) + mid(s, half + 1)) == units);
  KZ_FUZZ_CHECK(toU16(right(s, len(s) - half)) == toU16(mid(s, half + 1)));

  for (bool ignoreCase : {false, true}) {
    const std::size_t at = inStr(s, needle, 1, ignoreCase);
    KZ_FUZZ_CHECK(at <= len(s) + 1);
    if (at > 0) {
      const std::string found = mid(s, at, len(needle));
      KZ_FUZZ_CHECK(ignoreCase ? equalsIgnoreCase(found, needle) : found == needle);
    }
    replaceAll(s, needle, "<BR>", ignoreCase);
  }
  const std::size_t last = inStrRev(s, needle);
  KZ_FUZZ_CHECK(last <= len(s) + 1);
  if (!needle.empty()) KZ_FUZZ_CHECK(join(split(s, needle), needle) == s);

  KZ_FUZZ_CHECK(trim(s) == ltrim(rtrim(s)));
  KZ_FUZZ_CHECK(equalsIgnoreCase(s, toUpper(s)) && equalsIgnoreCase(s, toLower(s)));
  const int forward = compareText(s, needle);
  const int backward = compareText(needle, s);
  KZ_FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
  KZ_FUZZ_CHECK(len(fixedText(s, 10)) == 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = kz::fuzz::bytesOf(data, size);
  checkCp932(input);
  // The charsets of the servers' pages (another name opens a converter, which the notices
  // target exercises with the names it finds).
  for (std::string_view charset : {"", "Shift_JIS", "\"windows-31j\"", "UTF-8"}) kz::text::decode(input, charset);
  const auto [first, second] = kz::fuzz::cutAt(input, '\0');
  checkUnits(first, second);
  return 0;
}
