// A sound system that hangs, for the program started by the tests (loaded with LD_PRELOAD): the
// mixer's call named by KZ_HUNG_SOUND ("open" or "close") never returns, as with a sound daemon
// that stopped answering; every other call is the mixer's own. Each call notes in the file
// KZ_SOUND_LOG that it began ("open", "close") and that it returned ("opened", "closed"), so
// that the test knows where the program is.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void note(const char* line) {
  const char* log = std::getenv("KZ_SOUND_LOG");
  if (!log) return;
  const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, line, std::strlen(line));
  ::close(fd);
}

void hangIf(const char* which) {
  const char* hung = std::getenv("KZ_HUNG_SOUND");
  if (!hung || std::strcmp(hung, which) != 0) return;
  for (;;) ::pause();
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int Mix_OpenAudio(int frequency, std::uint16_t format, int channels, int chunksize) {
  note("open\n");
  hangIf("open");
  static const auto real = next<int (*)(int, std::uint16_t, int, int)>("Mix_OpenAudio");
  const int result = real ? real(frequency, format, channels, chunksize) : -1;
  note(result == 0 ? "opened\n" : "failed\n");
  return result;
}

extern "C" void Mix_CloseAudio() {
  note("close\n");
  hangIf("close");
  static const auto real = next<void (*)()>("Mix_CloseAudio");
  if (real) real();
  note("closed\n");
}
