#include "platform/sound_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kz {
namespace {

using namespace std::chrono_literals;

// What the device was asked, in order; an open of a path starting "hang" waits until released,
// as a sound system that does not answer.
struct Record {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> calls;
  bool released = false;
  bool inHang = false;
  bool destroyed = false;

  void add(std::string call) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
  }
  std::vector<std::string> snapshot() {
    std::lock_guard lock(mutex);
    return calls;
  }
  void release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  }
  bool waitForHang() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 30s, [this] { return inHang; });
  }
  bool isDestroyed() {
    std::lock_guard lock(mutex);
    return destroyed;
  }
  bool waitForDestroyed() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 30s, [this] { return destroyed; });
  }
};

class RecordingDevice final : public SoundDevice {
 public:
  explicit RecordingDevice(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  ~RecordingDevice() override {
    {
      std::lock_guard lock(record_->mutex);
      record_->destroyed = true;
    }
    record_->changed.notify_all();
  }
  bool open(const std::string& path) override {
    record_->add("open " + path);
    if (path.starts_with("hang")) {
      std::unique_lock lock(record_->mutex);
      record_->inHang = true;
      record_->changed.notify_all();
      record_->changed.wait(lock, [this] { return record_->released; });
    }
    return true;
  }
  bool playFromStart() override {
    record_->add("play");
    return true;
  }
  bool stop() override {
    record_->add("stop");
    return true;
  }
  void close() override { record_->add("close"); }

 private:
  std::shared_ptr<Record> record_;
};

using Calls = std::vector<std::string>;

// With a device that answers, every call runs in the order made: a play stops and starts again
// from the start, each time it is asked once the one before has run.
TEST(SoundThread, RunsTheCallsInOrderWhenTheDeviceAnswers) {
  auto record = std::make_shared<Record>();
  SoundThread sound(std::make_unique<RecordingDevice>(record));
  EXPECT_TRUE(sound.settled(0ms));  // nothing asked yet
  sound.open("cue.mp3");
  sound.play();
  ASSERT_TRUE(sound.settled(30s));
  sound.play();
  ASSERT_TRUE(sound.settled(30s));
  sound.stop();
  ASSERT_TRUE(sound.settled(30s));
  sound.close();
  ASSERT_TRUE(sound.settled(30s));
  EXPECT_EQ(record->snapshot(), (Calls{"open cue.mp3", "play", "play", "stop", "close"}));
}

// The device hangs in its open: every later call returns at once, the calls a later one makes
// moot are dropped while they wait (so a hung device piles nothing up), `settled` gives up at its
// bound, and once the device answers again the last of them runs.
TEST(SoundThread, CallsReturnAtOnceWhileTheDeviceHangs) {
  auto record = std::make_shared<Record>();
  SoundThread sound(std::make_unique<RecordingDevice>(record));
  sound.open("hang.mp3");
  ASSERT_TRUE(record->waitForHang());
  // Each of these would wait for good if it waited on the device.
  for (int i = 0; i < 100; ++i) {
    sound.stop();
    sound.play();
  }
  EXPECT_FALSE(sound.settled(50ms));
  sound.close();
  sound.open("cue.mp3");
  sound.stop();
  sound.play();
  EXPECT_FALSE(sound.settled(0ms));
  record->release();
  ASSERT_TRUE(sound.settled(30s));
  EXPECT_EQ(record->snapshot(), (Calls{"open hang.mp3", "open cue.mp3", "play"}));
}

// The sound's owner goes (the program's end) while the device hangs: it neither waits nor
// joins; the thread closes the device once it answers and then frees it.
TEST(SoundThread, ItsEndWaitsOnNoHungDevice) {
  auto record = std::make_shared<Record>();
  {
    SoundThread sound(std::make_unique<RecordingDevice>(record));
    sound.open("hang.mp3");
    sound.play();
    ASSERT_TRUE(record->waitForHang());
  }
  EXPECT_FALSE(record->isDestroyed());
  record->release();
  ASSERT_TRUE(record->waitForDestroyed());
  EXPECT_EQ(record->snapshot(), (Calls{"open hang.mp3", "close"}));
}

}  // namespace
}  // namespace kz
