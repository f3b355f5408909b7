#include "own_groups.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

namespace kz::testing {

namespace {

// The guard reads "+ID" as a group starts and "-ID" as it is ended; at the end of its input (this
// process has ended, however) it ends every group still listed: SIGCONT and SIGTERM first, so that
// an X server removes its lock and socket, SIGKILL a little later. Its own group keeps the
// terminal's Ctrl+C and timeout(1)'s signal, both sent to this process's group, away from it, and
// it runs detached (a shell that starts it in the background and exits), out of this process's
// tree, which CTest's time-out kills whole.
constexpr const char* kDetached = R"(exec 3<&0; sh -c "$1" guard <&3 3<&- >/dev/null 2>&1 & exit 0)";
constexpr const char* kGuard = R"(open=" "
while read -r change; do
  case $change in
    +*) open="$open${change#+} " ;;
    -*) id=${change#-}; case $open in *" $id "*) open="${open%% $id *} ${open#* $id }" ;; esac ;;
  esac
done
[ "$open" = " " ] && exit 0
for id in $open; do kill -s CONT -- "-$id"; kill -s TERM -- "-$id"; done 2>/dev/null
sleep 2
for id in $open; do kill -s KILL -- "-$id"; done 2>/dev/null
)";

std::mutex gGuardLock;
int gGuard = -1;  // the guard's input; -1 before the first group, or when it could not start

int spawnLeader(pid_t* pid, const char* program, bool searchPath, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* given, char* const argv[], char* const envp[]) {
  posix_spawnattr_t attributes;
  if (given)
    attributes = *given;
  else
    posix_spawnattr_init(&attributes);
  short flags = 0;
  posix_spawnattr_getflags(&attributes, &flags);
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
  posix_spawnattr_setpgroup(&attributes, 0);
  const int failed = searchPath ? ::posix_spawnp(pid, program, actions, &attributes, argv, envp)
                                : ::posix_spawn(pid, program, actions, &attributes, argv, envp);
  if (!given) posix_spawnattr_destroy(&attributes);
  return failed;
}

// Under gGuardLock.
void startGuard() {
  int input[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Every signal's default action, whatever this process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char sh[] = "/bin/sh", dashC[] = "-c", name[] = "sh";
  std::string detached = kDetached, guard = kGuard;
  char* argv[] = {sh, dashC, detached.data(), name, guard.data(), nullptr};
  char path[] = "PATH=/usr/bin:/bin";
  char* envp[] = {path, nullptr};
  pid_t pid = -1;
  const int failed = spawnLeader(&pid, sh, false, &actions, &attributes, argv, envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  // The starting shell, which ends at once; the guard is nobody's child to wait for.
  int status = -1;
  while (!failed && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::close(input[1]);
    return;
  }
  gGuard = input[1];
}

void tellGuard(char change, pid_t leader) {
  const std::string line = change + std::to_string(leader) + "\n";
  const std::lock_guard<std::mutex> hold(gGuardLock);
  if (change == '+' && gGuard < 0) startGuard();
  if (gGuard >= 0) [[maybe_unused]] const ssize_t n = ::write(gGuard, line.data(), line.size());
}

// Whether the leader has ended, without reaping it: while it is not reaped, no other process can
// have its id, so a signal to the group reaches this test's processes alone.
bool leaderEnded(pid_t leader) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == leader;
}

int reap(pid_t leader) {
  siginfo_t info{};
  // Only a group whose leader is still ours: one already reaped is no longer this test's to end.
  if (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) == 0) ::kill(-leader, SIGKILL);
  int status = 0;
  while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
  }
  tellGuard('-', leader);
  return status;
}

}  // namespace

int spawnInOwnGroup(pid_t* pid, const char* program, bool searchPath, const posix_spawn_file_actions_t* actions,
                    const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  const int failed = spawnLeader(pid, program, searchPath, actions, attributes, argv, envp);
  if (!failed) tellGuard('+', *pid);
  return failed;
}

bool groupEnded(pid_t leader, int* status) {
  if (leader <= 0 || !leaderEnded(leader)) return false;
  const int ended = reap(leader);
  if (status) *status = ended;
  return true;
}

int endGroup(pid_t leader, int first, std::chrono::milliseconds grace) {
  if (leader <= 0) return -1;
  if (first != SIGKILL) {
    ::kill(leader, SIGCONT);
    ::kill(leader, first);
    const auto until = std::chrono::steady_clock::now() + grace;
    while (!leaderEnded(leader) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return reap(leader);
}

int awaitGroup(pid_t leader) {
  if (leader <= 0) return -1;
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  return reap(leader);
}

}  // namespace kz::testing
