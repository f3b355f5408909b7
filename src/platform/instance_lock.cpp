#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/files.h"
#include "platform/services.h"

namespace kz {
namespace {

// The lock file stays in the program folder; only the flock on it means "running".
constexpr const char* kLockFileName = "kazusora.lock";

// Close-on-exec throughout, so that a browser or calculator started by us never keeps the lock.
//
// Every copy takes each lock it can among the program folder itself and the lock file, and
// leaves when another copy holds either. The folder lock meets every copy that can read the
// folder, whatever became of the lock file (deleted by a tidy-up, a sync or a restore) and
// whoever made it (another user's, which this one cannot open). The lock file meets a user who
// may not read the folder but can open the file; flock takes an exclusive lock on a descriptor
// opened for reading only, so a lock file the user may not write still serves. flock belongs to
// the inode, so a folder reached through a symbolic link meets the same lock.
//
// The lock file is opened without waiting and without following a link: only a regular file
// of that very name serves. A FIFO there (which would hold the start in open(2) while the
// folder lock is held), a device, a folder or a link serves as no lock file, so the folder
// lock alone decides; where that cannot be had either, the answer is NoLock.
class FileInstanceLock : public InstanceLock {
 public:
  ~FileInstanceLock() override { release(); }

  Result acquire(const std::string& programFolder) override {
    release();
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The folder first: a copy that meets another there leaves without making a lock file.
    Result result = lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (result != Result::OtherInstance) {
      const std::string file = folder + kLockFileName;
      int fd = files::openRegularFile(file, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
      if (fd < 0) fd = files::openRegularFile(file, O_RDONLY | O_NOFOLLOW);
      if (const Result r = lock(fd); r != Result::NoLock) result = r;
    }
    // A refused copy keeps nothing, so that it never stands in the way of a later one.
    if (result == Result::OtherInstance) release();
    return result;
  }

  void release() override {
    for (const int fd : held_) {
      ::flock(fd, LOCK_UN);
      ::close(fd);
    }
    held_.clear();
  }

 private:
  // Keeps `fd` when its lock is taken. NoLock when there is no descriptor or the file system
  // cannot lock it (some network file systems refuse a read-only file or a folder).
  Result lock(int fd) {
    if (fd < 0) return Result::NoLock;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      held_.push_back(fd);
      return Result::Taken;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::OtherInstance : Result::NoLock;
  }

  std::vector<int> held_;  // the folder's and the lock file's descriptors, those locked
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
