// A slow disk for the program started by the tests (loaded with LD_PRELOAD): while the file
// named by KZ_SLOW_DISK exists, a flush (fsync, fdatasync) of a file in that file's folder
// takes as many seconds as it holds, as on a busy spinning disk, a USB stick or a network home.
// Folders and other files flush at the disk's own pace.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using Flush = int (*)(int);

// The seconds a flush of this file takes on the slow disk; 0 when it is not on it.
long slowSeconds(int fd) {
  const char* flag = std::getenv("KZ_SLOW_DISK");
  if (!flag) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const std::string flagPath = flag;
  const std::string folder = flagPath.substr(0, flagPath.rfind('/') + 1);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (n <= 0 || std::string(path, static_cast<std::size_t>(n)).rfind(folder, 0) != 0) return 0;
  const int flagFd = ::open(flag, O_RDONLY | O_CLOEXEC);
  if (flagFd < 0) return 0;
  char digits[16] = {};
  const ssize_t got = ::read(flagFd, digits, sizeof digits - 1);
  ::close(flagFd);
  return got > 0 ? std::strtol(digits, nullptr, 10) : 0;
}

// The whole time, whatever signals come meanwhile.
void waitSeconds(long seconds) {
  if (seconds <= 0) return;
  timespec until {};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += seconds;
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

int slowFlush(const char* name, int fd) {
  const int savedErrno = errno;
  waitSeconds(slowSeconds(fd));
  errno = savedErrno;
  static Flush real[2] = {};
  Flush& f = real[name[1] == 'd'];
  if (!f) f = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, name));
  return f ? f(fd) : -1;
}

}  // namespace

extern "C" int fsync(int fd) { return slowFlush("fsync", fd); }
extern "C" int fdatasync(int fd) { return slowFlush("fdatasync", fd); }
