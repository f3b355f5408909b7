#include "fifo_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kz::testing {

FifoGuard::FifoGuard(std::string path, std::chrono::milliseconds limit) : path_(std::move(path)) {
  made_ = ::mkfifo(path_.c_str(), 0644) == 0;
  if (made_) watcher_ = std::thread([this, limit] { watch(limit); });
}

FifoGuard::~FifoGuard() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void FifoGuard::watch(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stop_.wait_for(lock, limit, [this] { return stopping_; })) return;
  // From now on every reader that waits is let go: a writer's open that does not wait succeeds
  // only while a reader has the FIFO open, and its close gives that reader the end of the file.
  while (!stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    released_ = true;
    ::close(fd);
  }
}

}  // namespace kz::testing
