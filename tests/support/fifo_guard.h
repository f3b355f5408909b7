// A FIFO where one of the program's files is expected, watched: a reader that waits in open(2)
// for a writer that never comes is let go after a time limit by opening the FIFO's other end,
// and the guard tells that it had to. Code that must never wait there then fails its test
// instead of hanging it.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kz::testing {

class FifoGuard {
 public:
  // Makes the FIFO (mode 0644 less the umask); made() tells whether that worked.
  explicit FifoGuard(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(3));
  ~FifoGuard();
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;
  bool made() const { return made_; }
  // True once a reader waiting on the FIFO had to be let go.
  bool hadToRelease() const { return released_; }

 private:
  void watch(std::chrono::milliseconds limit);

  std::string path_;
  bool made_ = false;
  std::atomic<bool> released_{false};
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace kz::testing
