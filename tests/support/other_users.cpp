/*
 * Runs a test body in a forked child and turns the child's end into an exit code. asOrdinaryUser
 * wraps inChild and, when root, drops the supplementary groups, then the group id, then the user
 * id to nobody before the body runs.
 */
#include "other_users.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace kz::testing {

int inChild(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int code = body();
    std::fflush(nullptr);  // what the child printed, a failed expectation among it
    ::_exit(code);
  }
  int status = 0;
  // A failed fork, a failed wait or a child ended by a signal all give -1.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int asOrdinaryUser(const std::function<int()>& body) {
  return inChild([&] {
    // The groups and group id go first, because once the user is nobody it may no longer change
    // them.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                             ::setresuid(kNobody, kNobody, kNobody) != 0))
      return kCannotBecomeOrdinaryUser;
    return body();
  });
}

bool giveToNobody(const std::string& path) { return ::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) == 0; }

}  // namespace kz::testing
