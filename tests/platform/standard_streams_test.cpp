// Standard streams that the start closed (`kazusora <&- >&- 2>&-`) are opened on /dev/null
// before anything else, so that no descriptor the program makes afterwards, the signals' pipe
// first, takes their numbers: standard error would be that pipe's write end, and every
// warning printed would read as an end request.
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/end_request.h"

namespace kz {
namespace {

// In a child process, with `closed` closed and the others as the test runs them: what is wrong
// after the start's first two steps, one line each; empty when nothing.
std::string checkedStart(const std::vector<int>& closed) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    std::string wrong;
    struct stat before[3] {};
    for (int fd = 0; fd <= 2; ++fd) ::fstat(fd, &before[fd]);
    for (const int fd : closed) ::close(fd);
    openMissingStandardStreams();
    const int signals = catchEndSignals();
    struct stat null {};
    ::stat("/dev/null", &null);
    for (int fd = 0; fd <= 2; ++fd) {
      const std::string name = "descriptor " + std::to_string(fd);
      struct stat now {};
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags < 0 || ::fstat(fd, &now) != 0) {
        wrong += name + " is not open\n";
      } else if (std::find(closed.begin(), closed.end(), fd) == closed.end()) {
        if (now.st_dev != before[fd].st_dev || now.st_ino != before[fd].st_ino) wrong += name + " was replaced\n";
      } else if (!S_ISCHR(now.st_mode) || now.st_rdev != null.st_rdev) {
        wrong += name + " is not /dev/null\n";
      } else if ((flags & O_ACCMODE) != (fd == 0 ? O_RDONLY : O_WRONLY)) {
        wrong += name + " is open the wrong way\n";
      } else if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0) {
        wrong += name + " is not inherited by started programs\n";
      }
    }
    if (signals <= 2) wrong += "the signals' pipe reads from descriptor " + std::to_string(signals) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(report[1], wrong.data(), wrong.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string wrong;
  char buf[256];
  for (ssize_t n; (n = ::read(report[0], buf, sizeof buf)) > 0;) wrong.append(buf, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    wrong += "the child failed\n";
  return wrong;
}

TEST(StandardStreams, ClosedOnesAreOpenedOnDevNullBeforeTheSignalsPipe) {
  const struct {
    const char* name;
    std::vector<int> closed;
  } cases[] = {
      {"all three", {0, 1, 2}}, {"output and error", {1, 2}}, {"error", {2}},
      {"input", {0}},           {"input and error", {0, 2}}, {"none", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(checkedStart(c.closed), "") << c.name;
}

}  // namespace
}  // namespace kz
