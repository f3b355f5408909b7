// Files far larger than any real one that take no room on the disk (a hole after their first
// bytes), and a limit on the memory a process may still take, so that a reader that would take
// such a file in whole fails at once, in a child process, instead of filling the machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kz::testing {

inline constexpr std::int64_t kHugeFileSize = std::int64_t{3} << 30;  // 3 GiB

// Writes `head`, then makes the file `size` bytes long with a hole (zero bytes) after it.
void writeSparseFile(const std::string& path, std::string_view head, std::int64_t size = kHugeFileSize);

// For a death test's child: lets the process take at most `headroom` more bytes of data memory
// (RLIMIT_DATA over what it has mapped now, so that a sanitizer's reserved shadow stays), runs
// the check and exits with 0 when it holds, 1 when not (the check says why on standard error).
[[noreturn]] void exitWithinMemory(const std::function<bool()>& check, std::size_t headroom = std::size_t{512} << 20);

}  // namespace kz::testing
