// What the program tells its sound helper (kazusora-sound, platform/sound_process.h) over the
// helper's standard input: one record a command, each ended by a NUL byte, the only byte a path
// never holds ("open PATH", "play", "stop", "close"). The helper runs them on its own sound
// thread, so that it always reads on and notices the program's end, even while the sound
// library does not answer.
#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound_thread.h"

namespace kz::sound_commands {

std::string open(std::string_view path);
std::string play();
std::string stop();
std::string close();

// Cuts what the helper reads, in pieces of any size, into whole records (without their NUL). A
// record longer than any path is no command of ours and is dropped.
class Reader {
 public:
  static constexpr std::size_t kLongest = 64 * 1024;
  std::vector<std::string> take(std::string_view bytes);

 private:
  std::string pending_;
  bool dropping_ = false;
};

// Reads records from `fd` until its end (the program closed the cue, or ended) or until `endFd`
// turns readable (-1: none), posting each to the sound thread; an unknown record is passed over.
// Then it posts a close and waits up to `closeBound` for it: a sound library that does not
// answer is left behind, the helper's end is its caller's.
void serve(int fd, int endFd, SoundThread& sound, std::chrono::milliseconds closeBound);

}  // namespace kz::sound_commands
