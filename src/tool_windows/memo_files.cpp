/*
 * Converts the memo's two files between their CP932 bytes and what the window holds. The text file
 * decodes as it is. The marks file gives one mark per character, set only where that character is
 * '1'. memoMarksText writes the marks back as one '1' or '0' each.
 */
#include "tool_windows/memo_files.h"

#include "platform/text.h"

namespace kz::tool_windows {

std::optional<std::string> memoTextFromFile(std::string_view bytes) { return text::fromCp932(bytes); }

std::optional<MemoMarks> memoMarksFromFile(std::string_view bytes) {
  const std::optional<std::string> decoded = text::fromCp932(bytes);
  if (!decoded) return std::nullopt;
  // Characters, not bytes: a double-byte character takes one place.
  const std::u16string units = text::toU16(*decoded);
  MemoMarks marks{};
  // A short file leaves the remaining marks false, and characters past the last mark are ignored.
  for (std::size_t i = 0; i < marks.size() && i < units.size(); ++i) marks[i] = units[i] == u'1';
  return marks;
}

std::string memoMarksText(const MemoMarks& marks) {
  std::string t;
  for (bool m : marks) t += m ? '1' : '0';
  return t;
}

}  // namespace kz::tool_windows
