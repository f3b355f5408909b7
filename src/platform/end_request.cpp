#include "platform/end_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kz {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gFirstSignal = SIGTERM;
int gWriteFd = -1;
int gReadFd = -1;

// The last resort: the first signal's own default action, which ends the process.
void onGraceOver(int) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  const int sig = gFirstSignal;
  sigaction(sig, &dfl, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void onEndSignal(int sig) {
  const int savedErrno = errno;
  noteEndRequest(sig);
  if (gWriteFd >= 0) {
    const char byte = static_cast<char>(sig);
    // A full pipe already holds a request the front end has yet to read.
    [[maybe_unused]] const ssize_t n = write(gWriteFd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void noteEndRequest(int signal) noexcept {
  if (gRequested) return;
  gRequested = 1;
  gFirstSignal = signal;
  struct sigaction grace {};
  grace.sa_handler = onGraceOver;
  sigemptyset(&grace.sa_mask);
  sigaction(SIGALRM, &grace, nullptr);
  alarm(kEndGraceSeconds);
}

bool endRequested() noexcept { return gRequested != 0; }

int catchEndSignals() {
  if (gReadFd >= 0) return gReadFd;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  gReadFd = fds[0];
  gWriteFd = fds[1];
  struct sigaction action {};
  action.sa_handler = onEndSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
  // Interrupted system calls go on: the request is handled at the next pump, not by them.
  action.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) sigaction(sig, &action, nullptr);
  return gReadFd;
}

void drainEndSignals(int fd) {
  char buffer[64];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace kz
