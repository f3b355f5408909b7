#include "platform/end_request.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace kz {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t gRequested = 0;
volatile std::sig_atomic_t gFirstSignal = SIGTERM;
volatile std::sig_atomic_t gShutdownDone = 0;
int gWriteFd = -1;
int gReadFd = -1;

// The grace's clock. The handler may run on any thread, so what it reads is atomic.
using Nanos = long long;
static_assert(std::atomic<Nanos>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
constexpr Nanos kGraceNs = Nanos{kEndGraceSeconds} * 1'000'000'000;
// While a save runs on past the grace, the handler looks again this often at the least.
constexpr Nanos kRecheckNs = 20'000'000;
constexpr int kEnding = -1;  // gSaves once the process is being ended

// The notice's write end, written once at the first request (also from the handler).
std::atomic<int> gNoticeFd{-1};

std::atomic<Nanos> gRequestedAt{0};
std::atomic<int> gSaves{0};           // saves under way, or kEnding
std::atomic<Nanos> gSaveStartedAt{0};  // of the save under way
std::atomic<Nanos> gSavingSpent{0};    // by the saves finished since the request

Nanos monotonicNow() noexcept {
  timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Nanos{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void armGraceTimer(Nanos ns) noexcept {
  const Nanos us = std::max<Nanos>(ns / 1000, 1);  // a zero would disarm it
  itimerval t {};
  t.it_value.tv_sec = static_cast<time_t>(us / 1'000'000);
  t.it_value.tv_usec = static_cast<suseconds_t>(us % 1'000'000);
  setitimer(ITIMER_REAL, &t, nullptr);
}

// What is left of the grace: the time since the request less the time spent saving.
Nanos graceLeft(Nanos now) noexcept {
  const Nanos requestedAt = gRequestedAt.load();
  Nanos saving = gSavingSpent.load();
  if (gSaves.load() > 0) saving += now - std::max(gSaveStartedAt.load(), requestedAt);
  return kGraceNs - (now - requestedAt - saving);
}

// The last resort, once the grace is spent and no save is under way: the first signal's own
// default action, which ends the process. Otherwise it looks again when the grace can be over.
void onGraceOver(int) {
  const int savedErrno = errno;
  const Nanos left = graceLeft(monotonicNow());
  int idle = 0;
  if (left > 0 || !gSaves.compare_exchange_strong(idle, kEnding)) {
    armGraceTimer(std::max(left, kRecheckNs));
    errno = savedErrno;
    return;
  }
  if (gShutdownDone) _exit(0);
  endAsRequested();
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
  gRequestedAt = monotonicNow();
  gRequested = 1;
  gFirstSignal = signal;
  struct sigaction grace {};
  grace.sa_handler = onGraceOver;
  sigemptyset(&grace.sa_mask);
  // The handler may return (a save under way): what it interrupted goes on.
  grace.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &grace, nullptr);
  armGraceTimer(kGraceNs);
  if (const int fd = gNoticeFd.load(); fd >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
  }
}

int endRequestNotice() {
  static const int readFd = [] {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    gNoticeFd = fds[1];
    // A request noted before the pipe was there (a second byte, if the handler also wrote
    // one, changes nothing).
    if (gRequested) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = write(fds[1], &byte, 1);
    }
    return fds[0];
  }();
  return readFd;
}

bool endRequested() noexcept { return gRequested != 0; }

void noteShutdownDone() noexcept { gShutdownDone = 1; }

void endAsRequested() noexcept {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  const int sig = gFirstSignal;
  sigaction(sig, &dfl, nullptr);
  // The calling thread may block the signal (one that leaves the signals to the UI thread).
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

bool beginFileSave() noexcept {
  int saves = gSaves.load();
  for (;;) {
    if (saves == kEnding) return false;
    if (saves == 0) gSaveStartedAt = monotonicNow();
    if (gSaves.compare_exchange_weak(saves, saves + 1)) return true;
  }
}

void endFileSave() noexcept {
  // Counted before the save stops being under way, so that the handler never sees the time
  // in neither place and takes it for grace spent.
  if (gSaves.load() == 1 && gRequested)
    gSavingSpent += monotonicNow() - std::max(gSaveStartedAt.load(), gRequestedAt.load());
  --gSaves;
}

int catchEndSignals() {
  // A write to a pipe or socket whose reader is gone (standard error into a closed `| tee`, a
  // terminal gone at logout, the X connection) fails with EPIPE instead of ending the process
  // before its shutdown; the paths that exist for a failed write take over.
  std::signal(SIGPIPE, SIG_IGN);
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
