// The sound cue on SDL_mixer, as the sound helper runs it; SDL's dummy driver stands in for a
// sound card.
#ifdef KZ_HAVE_SDL_MIXER
#include "platform/sound_sdl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "huge_files.h"
#include "platform/files.h"
#include "platform/read_bounds.h"
#include "temp_folder.h"

namespace kz {
namespace {

class DummyDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (old_) ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
  }
  const std::string cue_ = std::string(KZ_TEST_DATA_DIR) + "/crrect_answer3.mp3";

 private:
  std::optional<std::string> old_;
};

using SdlSoundCue = DummyDriver;

TEST_F(SdlSoundCue, PlaysTheShippedCueUntilClosed) {
  auto sound = makeSdlSoundDevice();
  ASSERT_TRUE(sound->open(cue_));
  EXPECT_TRUE(sound->playFromStart());
  EXPECT_TRUE(sound->playFromStart());  // again from the start
  EXPECT_TRUE(sound->stop());
  sound->close();
  EXPECT_FALSE(sound->playFromStart());
  testing::TempFolder dir;
  EXPECT_FALSE(sound->open(dir.file("crrect_answer3.mp3")));  // no file, no sound
  EXPECT_FALSE(sound->playFromStart());
}

// The cue is held in memory while it is open, so it is read only up to its bound: the shipped
// cue padded to the bound still plays; followed by 3 GB of a hole it gives no sound, in a
// process that may take only a little more memory.
TEST_F(SdlSoundCue, IsReadOnlyUpToItsBound) {
  testing::TempFolder dir;
  const auto cue = files::readBytes(cue_);
  ASSERT_TRUE(cue);
  const std::string padded = dir.file("padded.mp3"), huge = dir.file("huge.mp3");
  testing::writeSparseFile(padded, *cue, static_cast<std::int64_t>(read_bounds::kSoundCue));
  testing::writeSparseFile(huge, *cue);
  auto sound = makeSdlSoundDevice();
  EXPECT_TRUE(sound->open(padded));
  sound->close();
  EXPECT_EXIT(testing::exitWithinMemory([&] {
                auto fresh = makeSdlSoundDevice();
                return !fresh->open(huge) && !fresh->playFromStart();
              }),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kz
#endif
