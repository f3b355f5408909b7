/*
 * These helpers serve tests on inputs too large to hold in memory. writeSparseFile writes only
 * `head` and extends the file to `size` with ftruncate, aborting if any step fails.
 * exitWithinMemory caps the data segment at the VmData now in use plus `headroom`, runs `check`,
 * and exits with 0 when it holds, 1 when it does not, and 2 when the cap cannot be set.
 */
#include "huge_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kz::testing {
namespace {

// The data memory the process has mapped now (VmData), in bytes; 0 when unknown.
std::size_t dataMemory() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmData:")) return static_cast<std::size_t>(std::stoull(line.substr(7))) * 1024;
  return 0;
}

}  // namespace

void writeSparseFile(const std::string& path, std::string_view head, std::int64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool ok = fd >= 0 && ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                  ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    std::fprintf(stderr, "cannot make the sparse file %s\n", path.c_str());
    std::abort();
  }
}

void exitWithinMemory(const std::function<bool()>& check, std::size_t headroom) {
  const std::size_t now = dataMemory();
  if (now == 0) {
    std::fprintf(stderr, "no VmData in /proc/self/status\n");
    std::exit(2);
  }
  const rlimit limit{now + headroom, now + headroom};
  if (::setrlimit(RLIMIT_DATA, &limit) != 0) {
    std::perror("setrlimit");
    std::exit(2);
  }
  std::exit(check() ? 0 : 1);
}

}  // namespace kz::testing
