// The program's side of the sound helper (platform/sound_process.h), against stand-in helpers
// that note what they were given, and the real helper against a PulseAudio server of the
// test's own.
#include "platform/sound_process.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "own_groups.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/sound_commands.h"
#include "temp_folder.h"

extern char** environ;

namespace kz {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// A stand-in helper: a shell script in the folder, its own folder in "$d".
std::string standInHelper(const TempFolder& dir, const std::string& body) {
  const std::string path = dir.file("helper");
  EXPECT_TRUE(files::writeBytesAtomic(path, "#!/bin/sh\nd=$(dirname \"$0\")\n" + body));
  ::chmod(path.c_str(), 0755);
  return path;
}

// The calls come from a thread as the program's sound thread makes them: the end signals
// blocked, SIGPIPE ignored (as the whole program ignores it), a descriptor of the program's open
// without close-on-exec. The helper gets the calls in order, then the end of its input, and
// nothing of that state: its only argument is this process's id, no signal is blocked or
// ignored, and no descriptor of this process is open in it.
TEST(SoundProcess, HandsEachCallToAHelperThatSharesNothingElse) {
  TempFolder dir;
  const std::string helper = standInHelper(dir, R"(for f in /proc/$$/fd/*; do readlink "$f"; done > "$d/fds"
grep -E '^Sig(Blk|Ign):' /proc/$$/status > "$d/signals"
printf %s "$1" > "$d/argument"
cat > "$d/commands.part" && mv "$d/commands.part" "$d/commands"
)");
  const int leaked = ::open(dir.file("lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(leaked, 0);
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  std::thread([&] {
    sigset_t block;
    sigemptyset(&block);
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGALRM}) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, nullptr);
    auto sound = makeSoundProcessDevice(helper);
    EXPECT_TRUE(sound->open("/music/cue.mp3"));
    EXPECT_TRUE(sound->playFromStart());
    EXPECT_TRUE(sound->stop());
    sound->close();
  }).join();
  ::sigaction(SIGPIPE, &before, nullptr);
  ::close(leaked);

  ASSERT_TRUE(waitUntil([&] { return files::exists(dir.file("commands")); })) << "the helper's input did not end";
  EXPECT_EQ(files::readBytes(dir.file("commands")),
            sound_commands::open("/music/cue.mp3") + sound_commands::play() + sound_commands::stop() +
                sound_commands::close());
  EXPECT_EQ(files::readBytes(dir.file("argument")), std::to_string(::getpid()));
  const std::string fds = files::readBytes(dir.file("fds")).value_or("");
  EXPECT_EQ(fds.find(dir.file("lock")), std::string::npos) << fds;
  EXPECT_NE(fds.find("socket:"), std::string::npos) << fds;  // its input
  const std::string signals = files::readBytes(dir.file("signals")).value_or("");
  EXPECT_NE(signals.find("SigBlk:\t0000000000000000"), std::string::npos) << signals;
  const auto ignored = std::stoull(signals.substr(signals.find("SigIgn:") + 7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << signals;
}

// A helper that takes its input and never reads it (a sound library that does not answer): the
// calls never wait on it, far past what its socket holds; the ones it cannot take are dropped.
TEST(SoundProcess, NeverWaitsOnAHelperThatDoesNotRead) {
  TempFolder dir;
  const std::string helper = standInHelper(dir, "echo $$ > \"$d/pid.part\" && mv \"$d/pid.part\" \"$d/pid\"\nexec sleep 600\n");
  auto sound = makeSoundProcessDevice(helper);
  ASSERT_TRUE(sound->open("cue.mp3"));
  ASSERT_TRUE(waitUntil([&] { return files::exists(dir.file("pid")); }));
  const pid_t pid = std::atoi(files::readBytes(dir.file("pid")).value_or("0").c_str());
  int dropped = 0;
  for (int i = 0; i < 100000; ++i) dropped += sound->playFromStart() ? 0 : 1;
  sound->close();
  if (pid > 0) ::kill(pid, SIGKILL);
  EXPECT_GT(dropped, 0);
}

// A helper that has gone (it failed, or was killed): the calls fail, without ending this
// process by SIGPIPE (at its default here), and the next open starts another. A missing helper
// gives no sound.
TEST(SoundProcess, StartsAnotherHelperOnceOneHasGone) {
  TempFolder dir;
  const std::string helper = standInHelper(dir, "echo started >> \"$d/starts\"\n");
  struct sigaction fallback {}, before {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &fallback, &before);
  auto sound = makeSoundProcessDevice(helper);
  sound->open("cue.mp3");
  EXPECT_TRUE(waitUntil([&] { return !sound->playFromStart(); })) << "the calls still went to a helper that has gone";
  EXPECT_FALSE(sound->stop());
  EXPECT_TRUE(sound->open("cue.mp3") || files::readBytes(dir.file("starts")) == "started\nstarted\n");
  EXPECT_TRUE(waitUntil([&] { return files::readBytes(dir.file("starts")) == "started\nstarted\n"; }))
      << files::readBytes(dir.file("starts")).value_or("");
  sound->close();
  ::sigaction(SIGPIPE, &before, nullptr);

  auto none = makeSoundProcessDevice(dir.file("missing"));
  EXPECT_FALSE(none->open("cue.mp3"));
  EXPECT_FALSE(none->playFromStart());
  EXPECT_FALSE(none->stop());
  none->close();
}

#ifdef KZ_HAVE_SDL_MIXER

// This process's environment variable set or unset for the test's time.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool inPath(const std::string& program) {
  const std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (std::size_t from = 0; from <= dirs.size();) {
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    if (colon > from && ::access((dirs.substr(from, colon - from) + "/" + program).c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

// A program from PATH in a group of its own, its output into a file; -1 when it did not start.
pid_t startProgram(std::vector<std::string> argv, const std::string& output, char* const* envp = environ) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int failed = testing::spawnInOwnGroup(&pid, args[0], true, &actions, nullptr, args.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Where the user's PulseAudio client finds the server.
enum class Naming { RuntimeFolder, PulseServer, UserClientConf, ClientConfVariable };
struct Server {
  const char* name;
  Naming naming;
};
void PrintTo(const Server& s, std::ostream* os) { *os << s.name; }

class SoundHelperOnAPulseAudioServer : public ::testing::TestWithParam<Server> {
 protected:
  void TearDown() override {
    for (const pid_t pid : {recorder_, server_})
      if (pid > 0) testing::endGroup(pid, SIGTERM, 10s);
  }
  pid_t server_ = -1, recorder_ = -1;
};

// Whatever names the server (the socket in the runtime folder, PULSE_SERVER, the user's client
// configuration or one PULSE_CLIENTCONFIG names), the helper plays the shipped cue on it: its
// null sink's monitor records more than silence. The program side asks no questions of the
// machine first: the sound library finds the server as every other client of it does.
TEST_P(SoundHelperOnAPulseAudioServer, PlaysTheCue) {
  if (!inPath("pulseaudio") || !inPath("parec")) GTEST_SKIP() << "needs pulseaudio and parec";
  const std::string helper = executableFolder() + std::string(kSoundHelperName);
  ASSERT_TRUE(files::exists(helper)) << helper;
  TempFolder dir;
  const std::string run = dir.file("run"), home = dir.file("home"), elsewhere = dir.file("elsewhere");
  for (const std::string& folder : {run, home, elsewhere, dir.file("server-home")}) ::mkdir(folder.c_str(), 0700);
  const std::string socket = run + "/pulse/native";
  ASSERT_TRUE(files::writeBytesAtomic(dir.file("server.pa"),
                                      "load-module module-null-sink sink_name=kz_cue rate=44100\n"
                                      "load-module module-native-protocol-unix auth-anonymous=1\n"
                                      "set-default-sink kz_cue\n"));
  std::vector<std::string> serverEnv = {"PATH=" + std::string(std::getenv("PATH")), "HOME=" + dir.file("server-home"),
                                        "XDG_RUNTIME_DIR=" + run};
  std::vector<char*> serverEnvp;
  for (std::string& e : serverEnv) serverEnvp.push_back(e.data());
  serverEnvp.push_back(nullptr);
  server_ = startProgram({"pulseaudio", "-n", "-F", dir.file("server.pa"), "--daemonize=no", "--exit-idle-time=-1",
                          "--use-pid-file=no", "--log-target=stderr"},
                         dir.file("server.log"), serverEnvp.data());
  if (server_ <= 0 || !waitUntil([&] { return files::exists(socket) || testing::groupEnded(server_); }) ||
      !files::exists(socket))
    GTEST_SKIP() << "no PulseAudio server could be started: "
                 << files::readBytes(dir.file("server.log.err")).value_or("");
  recorder_ = startProgram({"parec", "--server=unix:" + socket, "--device=kz_cue.monitor", "--raw", "--format=s16le",
                            "--rate=44100", "--channels=2"},
                           dir.file("recorded.raw"));
  ASSERT_GT(recorder_, 0);
  // Recording: the monitor's silence flows before the cue is asked for.
  ASSERT_TRUE(waitUntil([&] { return files::readBytes(dir.file("recorded.raw")).value_or("").size() > 0 || testing::groupEnded(recorder_); }))
      << files::readBytes(dir.file("recorded.raw.err")).value_or("");

  // The helper's client: nothing names the server but what the case gives.
  const Naming naming = GetParam().naming;
  const std::string conf = "default-server = unix:" + socket + "\nautospawn = no\n";
  if (naming == Naming::UserClientConf) {
    std::filesystem::create_directories(home + "/.config/pulse");
    ASSERT_TRUE(files::writeBytesAtomic(home + "/.config/pulse/client.conf", conf));
  }
  if (naming == Naming::ClientConfVariable) {
    ASSERT_TRUE(files::writeBytesAtomic(dir.file("client.conf"), conf));
  }
  ScopedEnv sdlDriver("SDL_AUDIODRIVER", std::nullopt), display("DISPLAY", std::nullopt),
      wayland("WAYLAND_DISPLAY", std::nullopt), runtimePath("PULSE_RUNTIME_PATH", std::nullopt),
      configHome("XDG_CONFIG_HOME", std::nullopt), userHome("HOME", home),
      runtime("XDG_RUNTIME_DIR", naming == Naming::RuntimeFolder ? run : elsewhere),
      server("PULSE_SERVER", naming == Naming::PulseServer ? std::optional("unix:" + socket) : std::nullopt),
      clientConf("PULSE_CLIENTCONFIG",
                 naming == Naming::ClientConfVariable ? std::optional(dir.file("client.conf")) : std::nullopt);

  auto sound = makeSystemSoundDevice();
  ASSERT_TRUE(sound->open(std::string(KZ_TEST_DATA_DIR) + "/crrect_answer3.mp3"));
  ASSERT_TRUE(sound->playFromStart());
  const auto heard = [&] {
    const std::string raw = files::readBytes(dir.file("recorded.raw")).value_or("");
    for (std::size_t at = 0; at + 1 < raw.size(); at += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[at]) |
                                                    static_cast<std::uint8_t>(raw[at + 1]) << 8);
      if (sample > 1000 || sample < -1000) return true;
    }
    return false;
  };
  EXPECT_TRUE(waitUntil(heard)) << "only silence on the server's sink; its log: "
                                << files::readBytes(dir.file("server.log.err")).value_or("");
  sound->close();
}

INSTANTIATE_TEST_SUITE_P(Naming, SoundHelperOnAPulseAudioServer,
                         ::testing::Values(Server{"SocketInTheRuntimeFolder", Naming::RuntimeFolder},
                                           Server{"PulseServer", Naming::PulseServer},
                                           Server{"UserClientConf", Naming::UserClientConf},
                                           Server{"ClientConfVariable", Naming::ClientConfVariable}),
                         [](const ::testing::TestParamInfo<Server>& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace kz
