// The desktop services of the real program: helper programs are started with an argument
// vector (never through a shell), not waited for, and reaped by a small thread each so that
// no zombie is left behind. Where a helper program is missing, the call fails quietly.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop_bus.h"
#include "platform/services.h"
#include "platform/sound_thread.h"

namespace kz {
namespace {

bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool hasDisplay() { return hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY"); }

// The full path of a program found on PATH, or "" when there is none.
std::string findInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string_view rest = path;
  while (true) {
    const auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

// Starts the program with its output discarded. When `input` is given, it is written to the
// program's standard input (from the reaper thread, so a slow reader never blocks the caller).
bool spawnDetached(const std::vector<std::string>& argv, const std::string* input = nullptr) {
  if (argv.empty()) return false;
  const std::string program = findInPath(argv[0]);
  if (program.empty()) return false;

  int pipeFds[2] = {-1, -1};
  if (input && ::pipe2(pipeFds, O_CLOEXEC) != 0) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input) posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  else posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // An ignored SIGPIPE would be inherited; the program started gets the default back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  // The user's own desktop buses, where the start replaced one for the program's toolkit: a
  // browser or file manager must not start without them.
  std::vector<std::string> env = environmentForPrograms();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (input) ::close(pipeFds[0]);
  if (rc != 0) {
    if (input) ::close(pipeFds[1]);
    return false;
  }
  const int writeFd = input ? pipeFds[1] : -1;
  std::string data = input ? *input : std::string();
  std::thread([pid, writeFd, data = std::move(data)] {
    if (writeFd >= 0) {
      // A reader that quits early must not end the program with SIGPIPE (ignored by the
      // program; blocked here as well, for a process that does not ignore it): EPIPE instead.
      sigset_t pipeOnly;
      sigemptyset(&pipeOnly);
      sigaddset(&pipeOnly, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
      std::string_view rest = data;
      while (!rest.empty()) {
        const ssize_t n = ::write(writeFd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
      }
      ::close(writeFd);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// The first of the programs present, with its arguments.
bool spawnFirstFound(const std::vector<std::vector<std::string>>& choices,
                     const std::string* input = nullptr) {
  for (const auto& argv : choices)
    if (!findInPath(argv[0]).empty()) return spawnDetached(argv, input);
  return false;
}

bool setClipboard(const std::string& text, bool clear) {
  if (!hasDisplay()) return false;
  std::vector<std::vector<std::string>> choices;
  if (hasEnv("WAYLAND_DISPLAY"))
    choices.push_back(clear ? std::vector<std::string>{"wl-copy", "--clear"}
                            : std::vector<std::string>{"wl-copy"});
  if (hasEnv("DISPLAY")) {
    choices.push_back({"xclip", "-selection", "clipboard", "-in"});
    choices.push_back(clear ? std::vector<std::string>{"xsel", "--clipboard", "--clear"}
                            : std::vector<std::string>{"xsel", "--clipboard", "--input"});
  }
  return spawnFirstFound(choices, &text);
}

class SystemDesktop : public Desktop {
 public:
  bool clipboardClear() override { return setClipboard("", true); }
  bool clipboardSetText(std::string_view utf8) override {
    return setClipboard(std::string(utf8), false);
  }
  bool openUrl(std::string_view url) override {
    if (url.empty() || !hasDisplay()) return false;
    return spawnDetached({"xdg-open", std::string(url)});
  }
  bool openFolder(std::string_view path) override {
    if (path.empty() || !hasDisplay()) return false;
    return spawnDetached({"xdg-open", std::string(path)});
  }
  bool startCalculator() override {
    if (!hasDisplay()) return false;
    return spawnFirstFound(
        {{"gnome-calculator"}, {"kcalc"}, {"galculator"}, {"mate-calc"}, {"xcalc"}});
  }

  // Each only posts to the sound thread, whose device hands it to the sound helper
  // (platform/sound_process.h): the answer says the cue was asked for, not heard.
  bool soundOpen(std::string_view path) override {
    sound_.open(std::string(path));
    return true;
  }
  bool soundPlayFromStart() override {
    sound_.play();
    return true;
  }
  bool soundStop() override {
    sound_.stop();
    return true;
  }
  void soundClose() override { sound_.close(); }
  bool soundSettled(std::chrono::milliseconds bound) override { return sound_.settled(bound); }

  void beep() override {
    // Only a terminal can ring; without one the beep is silent.
    const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "\a", 1);
    ::close(fd);
  }

 private:
  SoundThread sound_{makeSystemSoundDevice()};
};

}  // namespace

std::shared_ptr<Desktop> makeSystemDesktop() { return std::make_shared<SystemDesktop>(); }

}  // namespace kz
