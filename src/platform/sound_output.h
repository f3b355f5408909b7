// Whether the machine has anywhere to play the sound cue. Without a sound device the sound
// library would still start its whole machinery (its ALSA back end parses the sound
// configuration and starts a thread that looks for cards, only to fail), which costs a loaded
// machine seconds of work at every start for a cue that cannot sound; so the cue is not opened
// at all then.
#pragma once
#include <string>

namespace kz {

// Where a sound output shows itself on this machine.
struct SoundPlaces {
  std::string chosenDriver;  // SDL_AUDIODRIVER: the user's own choice, taken as it is
  std::string soundServer;   // PULSE_SERVER or PIPEWIRE_REMOTE: a server named outright
  std::string runtimeFolder; // the user's runtime folder, where a sound server's socket lies
  std::string homeFolder;    // for the user's own ALSA configuration
  std::string configFolder;  // XDG_CONFIG_HOME, else HOME/.config
  std::string deviceFolder = "/dev";  // the kernel's sound devices (snd/pcmC*D*p, dsp)
  std::string systemConfig = "/etc/asound.conf";

  // This process's environment and this machine's folders.
  static SoundPlaces ofThisMachine();
};

// A driver chosen for the sound library, a sound server named or listening, a playback device
// of the kernel's, or an ALSA configuration of the user's or the system's own (which may lead
// to a device of its own: a file, a network or Bluetooth sink).
bool soundOutputLikely(const SoundPlaces& places);

}  // namespace kz
