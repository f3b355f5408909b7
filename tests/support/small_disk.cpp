/*
 * Mounts a size-limited tmpfs over a folder, keeping the reason when the mount is refused. It
 * detaches the mount on destruction and fills it by writing 4 KiB blocks.
 */
#include "small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kz::testing {

SmallDisk::SmallDisk(std::string folder, const std::string& size) : folder_(std::move(folder)) {
  const std::string options = "size=" + size + ",mode=0755";
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!mounted_) why_ = std::string("no file system may be mounted here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::fill() const {
  const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string block(4096, 'f');
  // Stops at the first write that returns 0 or fails, as writes do once the tmpfs is full.
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  return true;
}

}  // namespace kz::testing
