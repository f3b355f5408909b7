// The memo window's two files on any bytes: MemoData.dat's text, once read, is saved and read
// again to the same text; Memo2Data.dat's marks, once read, are written as 43 characters that
// read back to the same marks.
#include <string>

#include "fuzz_support.h"
#include "platform/text.h"
#include "tool_windows/memo_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kz::fuzz::bytesOf(data, size);
  if (const auto text = kz::tool_windows::memoTextFromFile(bytes)) {
    const auto saved = kz::text::toCp932(*text);
    KZ_FUZZ_CHECK(saved.has_value());
    const auto reread = kz::tool_windows::memoTextFromFile(*saved);
    KZ_FUZZ_CHECK(reread && *reread == *text);
  }
  if (const auto marks = kz::tool_windows::memoMarksFromFile(bytes)) {
    const std::string written = kz::tool_windows::memoMarksText(*marks);
    KZ_FUZZ_CHECK(written.size() == 43);
    const auto back = kz::tool_windows::memoMarksFromFile(written);
    KZ_FUZZ_CHECK(back && *back == *marks);
  }
  return 0;
}
