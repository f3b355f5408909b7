#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>

#include "platform/services.h"

namespace kz {
namespace {

// The lock file stays in the program folder; only the flock on it means "running".
constexpr const char* kLockFileName = "kazusora.lock";

class FileInstanceLock : public InstanceLock {
 public:
  ~FileInstanceLock() override { release(); }

  bool acquire(const std::string& programFolder) override {
    release();
    std::string path = programFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kLockFileName;
    // Close-on-exec, so that a browser or calculator started by us never keeps the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder where no lock file can be made says nothing about another instance.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    fd_ = fd;
    return true;
  }

  void release() override {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }

 private:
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
