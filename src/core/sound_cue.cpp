/*
 * Drives the desktop service's sound for the cue file in `gAppFolder`: open it once, restart it on
 * each play, stop and release it at close. Every call does nothing when `services().desktop` is
 * null.
 */
#include "core/sound_cue.h"

#include <string>

#include "core/state.h"
#include "platform/services.h"

namespace kz {

void soundCueOpen() {
  if (auto& desktop = services().desktop) desktop->soundOpen(g.gAppFolder + std::string(kSoundCueFileName));
}

void soundCuePlay() {
  if (auto& desktop = services().desktop) {
    desktop->soundStop();
    desktop->soundPlayFromStart();
  }
}

void soundCueClose() {
  if (auto& desktop = services().desktop) {
    desktop->soundStop();
    desktop->soundClose();
  }
}

}  // namespace kz
