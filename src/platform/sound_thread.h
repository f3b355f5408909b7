// The sound cue's own thread. A sound system can take seconds or hang for good (a sound server
// that takes the connection and never answers, a busy machine parsing the sound configuration),
// so nothing of the sound runs on the caller's thread: each call posts a command to a small
// queue and returns, and one thread runs the commands in order on the device. A command that
// a later one makes moot is dropped while it waits, so a hung device never piles up work.
#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace kz {

// The sound library's side, run on the sound thread only; false where it gives no sound.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual bool open(const std::string& path) = 0;  // closes what was open first
  virtual bool playFromStart() = 0;                // stops, then plays from the start
  virtual bool stop() = 0;
  virtual void close() = 0;
};

// The real program's device: the cue on SDL_mixer; without it, one that never sounds.
std::unique_ptr<SoundDevice> makeSystemSoundDevice();

class SoundThread {
 public:
  explicit SoundThread(std::unique_ptr<SoundDevice> device);
  // Posts a close and lets the thread go without waiting for it: one stuck inside the sound
  // library is never joined.
  ~SoundThread();
  SoundThread(const SoundThread&) = delete;
  SoundThread& operator=(const SoundThread&) = delete;

  void open(std::string path);
  void play();
  void stop();
  void close();

  // Waits up to `bound` until every command posted so far has run; false when the thread is
  // still at one (a sound system that does not answer). True at once when nothing was posted.
  bool settled(std::chrono::milliseconds bound);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kz
