// The weight file (Kkrt.dat and the ".kzw" files) on any bytes. Whatever is read holds 43
// weights from 0 to 3000 and reads back the same once written; a line without "#" is never
// read.
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "tool_windows/weight_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kz::fuzz::bytesOf(data, size);
  const kz::tool_windows::WeightFileContent read = kz::tool_windows::readWeightFile(bytes);
  if (read.outcome != kz::tool_windows::WeightFileRead::Read) return 0;
  const auto line = kz::files::decodeFirstLine(bytes);
  KZ_FUZZ_CHECK(line && line->find('#') != std::string::npos);
  for (int w : read.weights) KZ_FUZZ_CHECK(w >= 0 && w <= kz::tool_windows::kMaxWeight);
  const auto again = kz::tool_windows::readWeightFile(kz::tool_windows::weightFileText(read.weights));
  KZ_FUZZ_CHECK(again.outcome == kz::tool_windows::WeightFileRead::Read && again.weights == read.weights);
  return 0;
}
