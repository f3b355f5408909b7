/*
 * Turns the four sound commands into NUL-ended records and runs them on the receiving side.
 * Reader::take cuts reads of any size into whole records, carrying a partial one in pending_
 * between calls. serve polls fd and passes each whole record to run, which posts it to the
 * SoundThread; when input ends it posts a close and waits a bounded time.
 */
#include "platform/sound_commands.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kz::sound_commands {

namespace {

// The path follows the prefix as it is, so a path with spaces needs no quoting.
constexpr std::string_view kOpen = "open ";

std::string record(std::string_view text) {
  std::string r(text);
  r.push_back('\0');
  return r;
}

void run(std::string_view r, SoundThread& sound) {
  if (r.starts_with(kOpen)) sound.open(std::string(r.substr(kOpen.size())));
  else if (r == "play") sound.play();
  else if (r == "stop") sound.stop();
  else if (r == "close") sound.close();
}

}  // namespace

std::string open(std::string_view path) { return record(std::string(kOpen) + std::string(path)); }
std::string play() { return record("play"); }
std::string stop() { return record("stop"); }
std::string close() { return record("close"); }

std::vector<std::string> Reader::take(std::string_view bytes) {
  std::vector<std::string> records;
  for (const char c : bytes) {
    if (c == '\0') {
      // A record that overflowed ends here without being kept. An empty record, two NULs in a row,
      // is passed on, and run ignores it.
      if (!dropping_) records.push_back(std::move(pending_));
      pending_.clear();
      dropping_ = false;
    } else if (!dropping_) {
      pending_.push_back(c);
      // The oversized part is freed at once, and everything up to the next NUL is skipped.
      if (pending_.size() > kLongest) {
        pending_.clear();
        dropping_ = true;
      }
    }
  }
  return records;
}

void serve(int fd, int endFd, SoundThread& sound, std::chrono::milliseconds closeBound) {
  Reader reader;
  char buffer[4096];
  for (;;) {
    pollfd watched[2] = {{fd, POLLIN, 0}, {endFd, POLLIN, 0}};
    const int ready = ::poll(watched, endFd >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    // Any event on endFd, a hang-up too, ends serving before fd is read again.
    if (ready < 0 || (endFd >= 0 && watched[1].revents != 0)) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    for (const std::string& r : reader.take({buffer, static_cast<std::size_t>(n)})) run(r, sound);
  }
  sound.close();
  sound.settled(closeBound);
}

}  // namespace kz::sound_commands
