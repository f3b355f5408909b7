// The program's sound cue runs in a helper process of its own, kazusora-sound, built beside the
// program. The sound library does not stay out of the way of the process it runs in: it starts
// threads of its own (a device watcher at nice 19 where a sound server runs or its ALSA back end
// starts without a card), and a process ends only once its last thread has, the last one tearing
// its memory down at its own priority; a sound server that stops answering holds its caller for
// good. In a process of its own none of that touches the program: the program only hands each
// call to the helper over a socket without waiting, the helper plays the cue wherever the sound
// library finds somewhere to play it, and it ends when the program closes the cue or ends (the
// socket's end), or dies with it.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/sound_thread.h"

namespace kz {

inline constexpr std::string_view kSoundHelperName = "kazusora-sound";

// The device that hands each call to the helper program at `helper`, started at an open when
// none runs (its only argument this process's id) and told to end at a close. Nothing waits on
// the helper: a call it cannot take at once (a helper that does not read) is dropped. False
// where the helper is missing or has gone; the answer says the call was handed over, not heard.
std::unique_ptr<SoundDevice> makeSoundProcessDevice(std::string helper);

}  // namespace kz
