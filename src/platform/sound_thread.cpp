#include "platform/sound_thread.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kz {

namespace {

enum class Kind { Open, Play, Stop, Close };

struct Command {
  Kind kind;
  std::string path;  // of an open
};

}  // namespace

struct SoundThread::State {
  explicit State(std::unique_ptr<SoundDevice> d) : device(std::move(d)) {}

  std::mutex mutex;
  std::condition_variable changed;  // a command posted, one done, or the end
  std::deque<Command> queue;
  bool started = false;
  bool busy = false;
  bool quit = false;
  std::unique_ptr<SoundDevice> device;  // the thread's alone once it runs

  void run() {
    for (;;) {
      Command command;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return quit || !queue.empty(); });
        if (queue.empty()) return;
        command = std::move(queue.front());
        queue.pop_front();
        busy = true;
      }
      try {
        switch (command.kind) {
          case Kind::Open: device->open(command.path); break;
          case Kind::Play: device->playFromStart(); break;
          case Kind::Stop: device->stop(); break;
          case Kind::Close: device->close(); break;
        }
      } catch (...) {
        // A cue that fails (the memory running out while it reads) is simply not heard.
      }
      {
        std::lock_guard lock(mutex);
        busy = false;
      }
      changed.notify_all();
    }
  }

  // Under the lock.
  void start(const std::shared_ptr<State>& self) {
    // The end signals and the last resort's alarm are the UI thread's: none interrupts the
    // sound library, and so neither do the threads it starts from here, which inherit the mask.
    sigset_t block, previous;
    sigemptyset(&block);
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGALRM}) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &previous);
    try {
      // Never joined: a thread stuck inside the sound library must not hold the end.
      std::thread([self] { self->run(); }).detach();
      started = true;
    } catch (const std::system_error&) {
      queue.clear();  // no thread, no sound; the next command tries again
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
};

SoundThread::SoundThread(std::unique_ptr<SoundDevice> device)
    : state_(std::make_shared<State>(std::move(device))) {}

SoundThread::~SoundThread() {
  {
    std::lock_guard lock(state_->mutex);
    state_->queue.clear();
    if (state_->started) state_->queue.push_back({Kind::Close, {}});
    state_->quit = true;
  }
  state_->changed.notify_all();
}

namespace {

void post(const std::shared_ptr<SoundThread::State>& state, Command command) {
  {
    std::lock_guard lock(state->mutex);
    auto& queue = state->queue;
    if (command.kind == Kind::Open || command.kind == Kind::Close) {
      // An open starts with a close: nothing waiting before either still matters.
      queue.clear();
    } else {
      // A play stops and starts again from the start; a stop or a play waiting is moot.
      std::erase_if(queue, [](const Command& c) { return c.kind == Kind::Play || c.kind == Kind::Stop; });
    }
    queue.push_back(std::move(command));
    if (!state->started) state->start(state);
  }
  state->changed.notify_all();
}

}  // namespace

void SoundThread::open(std::string path) { post(state_, {Kind::Open, std::move(path)}); }
void SoundThread::play() { post(state_, {Kind::Play, {}}); }
void SoundThread::stop() { post(state_, {Kind::Stop, {}}); }
void SoundThread::close() { post(state_, {Kind::Close, {}}); }

bool SoundThread::settled(std::chrono::milliseconds bound) {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, bound, [this] { return state_->queue.empty() && !state_->busy; });
}

}  // namespace kz
