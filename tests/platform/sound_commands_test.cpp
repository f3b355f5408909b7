#include "platform/sound_commands.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kz {
namespace {

using namespace std::chrono_literals;
using Records = std::vector<std::string>;

// What the helper reads comes in pieces of any size (a pipe's or socket's reads): the records
// are the same whatever the cut, a path with spaces and non-ASCII bytes included.
TEST(SoundCommands, ReadTheSameRecordsWhateverTheCut) {
  const std::string path = "/home/ユーザー/かずそら/crrect answer3.mp3";
  const std::string stream =
      sound_commands::open(path) + sound_commands::play() + sound_commands::stop() + sound_commands::close();
  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, stream.size()}) {
    sound_commands::Reader reader;
    Records got;
    for (std::size_t at = 0; at < stream.size(); at += piece)
      for (std::string& r : reader.take(std::string_view(stream).substr(at, piece))) got.push_back(std::move(r));
    EXPECT_EQ(got, (Records{"open " + path, "play", "stop", "close"})) << "pieces of " << piece;
  }
}

// A record longer than any path is dropped whole, however it comes, and the next one is read.
TEST(SoundCommands, DropARecordLongerThanAnyPath) {
  sound_commands::Reader reader;
  const std::string tooLong(sound_commands::Reader::kLongest + 1, 'x');
  EXPECT_EQ(reader.take(tooLong), Records{});
  EXPECT_EQ(reader.take(tooLong + '\0' + "play" + '\0'), Records{"play"});
}

// What the sound thread's device was asked; it tells when it has a call.
struct Calls {
  std::mutex mutex;
  std::condition_variable changed;
  Records calls;
  void add(std::string call) {
    {
      std::lock_guard lock(mutex);
      calls.push_back(std::move(call));
    }
    changed.notify_all();
  }
  bool waitFor(std::size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 30s, [&] { return calls.size() >= count; });
  }
};

class Recording final : public SoundDevice {
 public:
  explicit Recording(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  bool open(const std::string& path) override {
    calls_->add("open " + path);
    return true;
  }
  bool playFromStart() override {
    calls_->add("play");
    return true;
  }
  bool stop() override {
    calls_->add("stop");
    return true;
  }
  void close() override { calls_->add("close"); }

 private:
  std::shared_ptr<Calls> calls_;
};

// The helper serves until its input ends (the program closed the cue, or ended without a
// word): the cue is then closed, also when the program never asked, and records of no command
// of ours are passed over.
TEST(SoundCommands, ServeUntilTheInputEndsAndThenClose) {
  auto calls = std::make_shared<Calls>();
  SoundThread sound(std::make_unique<Recording>(calls));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread server([&] { sound_commands::serve(fds[0], -1, sound, 30s); });
  const auto write = [&](const std::string& bytes) {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  write(sound_commands::open("cue.mp3"));
  ASSERT_TRUE(calls->waitFor(1));
  write(std::string("volume 11") + '\0' + sound_commands::play());
  ASSERT_TRUE(calls->waitFor(2));
  ::close(fds[1]);
  server.join();  // returns once the close has run
  ::close(fds[0]);
  std::lock_guard lock(calls->mutex);
  EXPECT_EQ(calls->calls, (Records{"open cue.mp3", "play", "close"}));
}

}  // namespace
}  // namespace kz
