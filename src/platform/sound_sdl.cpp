#include "platform/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "platform/read_bounds.h"

#ifdef KZ_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace kz {
namespace {

#ifdef KZ_HAVE_ALSA
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine without a sound device has no sound cue; the sound library's own complaints
// about the missing card would only fill the user's terminal.
void quietAlsa() {
#ifdef KZ_HAVE_ALSA
  snd_lib_error_set_handler(&ignoreAlsaError);
#endif
}

class SdlSound final : public SoundDevice {
 public:
  ~SdlSound() override { close(); }

  bool open(const std::string& path) override {
    close();
    // Without the file there is simply no sound; the audio device is not even opened. The file
    // is read by the program's own reader, which never waits on a FIFO of that name. The cue is
    // held in memory while it is open: a larger file than its bound gives no sound either.
    static_assert(read_bounds::kSoundCue <= static_cast<std::size_t>(INT_MAX), "SDL takes the size as an int");
    auto bytes = files::readBytes(path, read_bounds::kSoundCue);
    if (!bytes) return false;
    bytes_ = std::move(*bytes);
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioInit_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      close();
      return false;
    }
    mixerOpen_ = true;
    // The music reads from these bytes while it plays; they are kept until it is freed.
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
    if (!music_) {
      close();
      return false;
    }
    return true;
  }
  bool playFromStart() override {
    if (!music_) return false;
    Mix_HaltMusic();
    return Mix_PlayMusic(music_, 0) == 0;
  }
  bool stop() override {
    if (!music_) return false;
    Mix_HaltMusic();
    return true;
  }
  void close() override {
    if (music_) {
      Mix_HaltMusic();
      Mix_FreeMusic(music_);
      music_ = nullptr;
    }
    if (mixerOpen_) Mix_CloseAudio();
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen_ = audioInit_ = false;
    bytes_.clear();
  }

 private:
  std::string bytes_;
  Mix_Music* music_ = nullptr;
  bool audioInit_ = false;
  bool mixerOpen_ = false;
};

}  // namespace

std::unique_ptr<SoundDevice> makeSdlSoundDevice() { return std::make_unique<SdlSound>(); }

}  // namespace kz
