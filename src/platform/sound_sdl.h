// The sound cue on SDL_mixer. It runs in the sound helper's process alone (kazusora-sound,
// platform/sound_process.h), never in the program's: the library's threads (a device watcher at
// nice 19 among them) and its teardown stay out of the program's end.
#pragma once
#include <memory>

#include "platform/sound_thread.h"

namespace kz {

std::unique_ptr<SoundDevice> makeSdlSoundDevice();

}  // namespace kz
