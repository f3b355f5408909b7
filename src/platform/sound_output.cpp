/*
 * Guesses whether any audio output exists from environment variables and paths. ofThisMachine
 * fills the places, with fallbacks for the runtime and config folders, and soundOutputLikely
 * checks them in turn, answering true at the first sign.
 */
#include "platform/sound_output.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace kz {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty both give "", which the checks treat as absent.
  return value ? value : "";
}

// A playback device of ALSA's ("pcmC0D0p"; a capture device ends in "c").
bool playbackDeviceIn(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // A missing or unreadable folder sets error and gives false; the error_code form of increment
  // never throws.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with("p")) return true;
  }
  return false;
}

}  // namespace

SoundPlaces SoundPlaces::ofThisMachine() {
  SoundPlaces p;
  p.chosenDriver = environment("SDL_AUDIODRIVER");
  p.soundServer = environment("PULSE_SERVER");
  if (p.soundServer.empty()) p.soundServer = environment("PIPEWIRE_REMOTE");
  p.runtimeFolder = environment("XDG_RUNTIME_DIR");
  // For example, uid 1000 gives /run/user/1000.
  if (p.runtimeFolder.empty()) p.runtimeFolder = "/run/user/" + std::to_string(::getuid());
  p.homeFolder = environment("HOME");
  p.configFolder = environment("XDG_CONFIG_HOME");
  if (p.configFolder.empty() && !p.homeFolder.empty()) p.configFolder = p.homeFolder + "/.config";
  return p;
}

bool soundOutputLikely(const SoundPlaces& p) {
  if (!p.chosenDriver.empty() || !p.soundServer.empty()) return true;
  // Without a runtime folder, its socket checks are skipped rather than tried as paths relative to
  // the working folder.
  const std::string run = p.runtimeFolder.empty() ? "" : p.runtimeFolder + "/";
  if (!run.empty() && (files::exists(run + "pulse/native") || files::exists(run + "pipewire-0"))) return true;
  if (playbackDeviceIn(p.deviceFolder + "/snd") || files::exists(p.deviceFolder + "/dsp")) return true;
  if (!p.homeFolder.empty() && files::exists(p.homeFolder + "/.asoundrc")) return true;
  if (!p.configFolder.empty() && files::exists(p.configFolder + "/alsa/asoundrc")) return true;
  return files::exists(p.systemConfig);
}

}  // namespace kz
