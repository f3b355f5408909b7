// The settings file reader on any bytes. A file it accepts, written back by the writer, reads
// back to the same numbers, and the written line is what the writer makes of it again.
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "fuzz_support.h"
#include "platform/text.h"

namespace {

std::vector<std::int64_t> numberFields() {
  std::vector<std::int64_t> values;
  for (const auto& f : kz::settingsFields())
    if (f.var->isNumber()) values.push_back(f.var->getNumber(kz::g, f.index));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kz::fuzz::bytesOf(data, size);
  kz::resetState();
  if (!kz::readSettingsBytes(bytes)) return 0;
  const std::vector<std::int64_t> numbers = numberFields();
  const std::string line = kz::settingsLine();
  const auto written = kz::text::toCp932(line);
  KZ_FUZZ_CHECK(written.has_value());

  kz::resetState();
  KZ_FUZZ_CHECK(kz::readSettingsBytes(*written));
  KZ_FUZZ_CHECK(numberFields() == numbers);
  KZ_FUZZ_CHECK(kz::settingsLine() == line);
  return 0;
}
