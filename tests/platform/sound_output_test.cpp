/*
 * Builds fake machines out of empty files under a temporary folder and checks that
 * soundOutputLikely reports each one as the case expects. Each Machine lists its files relative to
 * that folder, a chosen driver, a named server and the expected answer. The test creates the
 * files, points every SoundPlaces field into the folder and compares. Files are written empty, so
 * only whether a path exists can matter.
 */
#include "platform/sound_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "temp_folder.h"

namespace kz {
namespace {

// A machine as files under a folder of the test's own, and what it says of a sound output.
struct Machine {
  // Also becomes the test's name through the instantiation's lambda, so it must be unique and made
  // only of letters, digits and underscores.
  const char* name;
  std::vector<std::string> files;  // relative to the folder: dev/..., run/..., home/..., etc/...
  // Copied into chosenDriver and soundServer; an empty string gives neither.
  std::string driver, server;
  bool likely;
};
// Makes gtest print a failing case by its name rather than by the struct's raw bytes.
void PrintTo(const Machine& m, std::ostream* os) { *os << m.name; }

class SoundOutput : public ::testing::TestWithParam<Machine> {};

TEST_P(SoundOutput, IsLikelyOnlyWhereSomethingCanPlay) {
  const Machine& m = GetParam();
  testing::TempFolder root;
  // Made even for cases with no files, so "NothingAtAll" sees empty folders rather than missing
  // ones.
  for (const char* folder : {"dev", "run", "home", "etc"}) std::filesystem::create_directories(root.file(folder));
  for (const std::string& f : m.files) {
    std::filesystem::create_directories(std::filesystem::path(root.file(f)).parent_path());
    ASSERT_TRUE(files::writeText(root.file(f), ""));
  }
  SoundPlaces places;
  places.chosenDriver = m.driver;
  places.soundServer = m.server;
  places.runtimeFolder = root.file("run");
  places.homeFolder = root.file("home");
  // Points inside home, so "home/.config/alsa/asoundrc" lands in the config folder.
  places.configFolder = root.file("home/.config");
  places.deviceFolder = root.file("dev");
  places.systemConfig = root.file("etc/asound.conf");
  EXPECT_EQ(soundOutputLikely(places), m.likely);
}

// The capture and playback cases differ only in the pcm node's last letter, c or p.
INSTANTIATE_TEST_SUITE_P(
    Machines, SoundOutput,
    ::testing::Values(
        // A server or a container without sound: nothing at all, or only a capture device.
        Machine{"NothingAtAll", {}, "", "", false},
        Machine{"OnlyACaptureDevice", {"dev/snd/controlC0", "dev/snd/pcmC0D0c", "dev/snd/timer"}, "", "", false},
        Machine{"ARuntimeFolderWithoutAServer", {"run/bus", "run/pulse/pid"}, "", "", false},
        Machine{"APlaybackDevice", {"dev/snd/controlC0", "dev/snd/pcmC0D0p"}, "", "", true},
        Machine{"AnOssDevice", {"dev/dsp"}, "", "", true},
        Machine{"APulseAudioServer", {"run/pulse/native"}, "", "", true},
        Machine{"APipeWireServer", {"run/pipewire-0"}, "", "", true},
        Machine{"AServerNamed", {}, "", "tcp:127.0.0.1:4713", true},
        Machine{"ADriverChosen", {}, "dummy", "", true},
        Machine{"TheUsersAlsaConfiguration", {"home/.asoundrc"}, "", "", true},
        Machine{"TheUsersAlsaConfigurationInItsConfigFolder", {"home/.config/alsa/asoundrc"}, "", "", true},
        Machine{"TheSystemsAlsaConfiguration", {"etc/asound.conf"}, "", "", true}),
    [](const ::testing::TestParamInfo<Machine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz
