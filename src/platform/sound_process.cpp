#include "platform/sound_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/desktop_bus.h"
#include "platform/services.h"
#include "platform/sound_commands.h"

namespace kz {
namespace {

class SoundProcess final : public SoundDevice {
 public:
  explicit SoundProcess(std::string helper) : helper_(std::move(helper)) {}
  ~SoundProcess() override { close(); }

  bool open(const std::string& path) override {
    if (fd_ < 0 && !start()) return false;
    return send(sound_commands::open(path));
  }
  bool playFromStart() override { return send(sound_commands::play()); }
  bool stop() override { return send(sound_commands::stop()); }
  void close() override {
    if (fd_ < 0) return;
    send(sound_commands::close());
    // The helper reads to the end of the socket and then ends by itself.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  bool start() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    // Its standard input the socket, and nothing else of this process's: a descriptor left open
    // by mistake (the instance lock, a user's file) must not live on in the helper.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    // Not the program's output either: a reader of it (a terminal's pipe, a logout's
    // script) waits for every writer to close it, and the helper's end is not the program's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Every signal at its default and none blocked: the program ignores SIGPIPE and its sound
    // thread blocks the end signals, and a helper would inherit both.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    // The helper checks that this process still runs once it is set to die with it.
    std::string parent = std::to_string(::getpid());
    std::vector<char*> args = {helper_.data(), parent.data(), nullptr};
    // The user's own desktop buses and the rest of this process's environment: the sound
    // library finds its server there (PULSE_SERVER, XDG_RUNTIME_DIR, HOME, the display).
    std::vector<std::string> env = environmentForPrograms();
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, helper_.c_str(), &actions, &attributes, args.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (rc != 0) {
      ::close(pair[0]);
      return false;  // no helper: no sound
    }
    fd_ = pair[0];
    // Reaped when it ends, never waited for. Without a thread it is left a zombie until the
    // program ends, which costs nothing else.
    try {
      std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (const std::system_error&) {
    }
    return true;
  }

  bool send(const std::string& record) {
    if (fd_ < 0) return false;
    ssize_t n;
    // Never waits, and a helper that has gone reports EPIPE here rather than end the process.
    do n = ::send(fd_, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(record.size())) return true;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;  // it does not read: dropped
    // Gone, or a record cut short (the helper stopped reading halfway): this helper is given up,
    // the next open starts another.
    ::close(fd_);
    fd_ = -1;
    return false;
  }

  std::string helper_;
  int fd_ = -1;  // the socket to the running helper
};

}  // namespace

std::unique_ptr<SoundDevice> makeSoundProcessDevice(std::string helper) {
  return std::make_unique<SoundProcess>(std::move(helper));
}

std::unique_ptr<SoundDevice> makeSystemSoundDevice() {
  return makeSoundProcessDevice(executableFolder() + std::string(kSoundHelperName));
}

}  // namespace kz
