#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/services.h"

namespace kz {
namespace {

// The lock file stays in the program folder; only the flock on it means "running".
constexpr const char* kLockFileName = "kazusora.lock";

// Close-on-exec throughout, so that a browser or calculator started by us never keeps the lock.
//
// flock takes an exclusive lock on a descriptor opened for reading only, so a lock file the
// user may not write (restored from a read-only backup) still serves. Where no lock file can be
// opened at all (a folder that cannot hold a new one, a file the user may not read), the lock is
// taken on the program folder itself, which every instance that can use the folder can open.
class FileInstanceLock : public InstanceLock {
 public:
  ~FileInstanceLock() override { release(); }

  Result acquire(const std::string& programFolder) override {
    release();
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string file = folder + kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (const Result r = lock(fd); r != Result::NoLock) return r;
    return lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }

  void release() override {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }

 private:
  // Takes over `fd` when its lock is taken. NoLock when there is no descriptor or the file
  // system cannot lock it (some network file systems refuse a read-only one).
  Result lock(int fd) {
    if (fd < 0) return Result::NoLock;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Result::Taken;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::OtherInstance : Result::NoLock;
  }

  int fd_ = -1;
};

}  // namespace

std::shared_ptr<InstanceLock> makeFileInstanceLock() {
  return std::make_shared<FileInstanceLock>();
}

std::string executableFolder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  std::string path(buf, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace kz
