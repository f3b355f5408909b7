// kazusora-sound: the program's sound cue in a process of its own (platform/sound_process.h).
// It runs the commands the program writes to its standard input on SDL_mixer and ends at the
// end of that input, or with the program.
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/sound_commands.h"
#include "platform/sound_sdl.h"
#include "platform/sound_thread.h"

namespace {
// How long the end gives the cue's close; where sound works it takes milliseconds.
constexpr std::chrono::milliseconds kCloseWait{1000};
}  // namespace

int main(int argc, char** argv) {
  // SIGTERM (the program's end, the session's) is read as a command to end, so that the cue is
  // closed first as at the end of the input; blocked before any thread starts, which inherits
  // the mask.
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &term, nullptr);
  const int ended = ::signalfd(-1, &term, SFD_CLOEXEC);
  if (ended < 0) ::sigprocmask(SIG_UNBLOCK, &term, nullptr);
  // Told when the program ends, however it ends and whatever the sound library is doing then.
  ::prctl(PR_SET_PDEATHSIG, ended >= 0 ? SIGTERM : SIGKILL);
  // Started by no program, or the program has already gone (before it could be followed).
  if (argc < 2 || std::to_string(::getppid()) != argv[1]) return 0;
  kz::SoundThread sound(kz::makeSdlSoundDevice());
  kz::sound_commands::serve(STDIN_FILENO, ended, sound, kCloseWait);
  // Without the destructors: they would pull the library away from under a sound thread that
  // does not answer.
  std::_Exit(0);
}
