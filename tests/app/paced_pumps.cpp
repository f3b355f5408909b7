// Pumps the test paces, for the program started by the tests (loaded with LD_PRELOAD), so that a
// load that pumps stands still where the test wants it, its window up, while the test's input
// reaches the X server. Three files, each named by a variable, steer it:
// - KZ_PACED_PUMPS, a FIFO: once it is there and the file KZ_PACED_AFTER exists, every pass over
//   the event queue that the main thread makes from inside a handler (a poll that must not
//   wait: what a pump's processEvents does) first waits for one byte from it. Each wait first
//   adds a byte to the file KZ_PACED_WAITS, so its size tells the test that the program waits
//   again. Once the test closes its end, the pumps run free for good.
// - KZ_PACED_STALL: while it exists, Qt's event reader takes no more events from the X
//   connection (its xcb_wait_for_event waits): what the server sends waits there, as for a
//   program that is stopped, while the main thread goes on (and reads the replies it waits for).
// - KZ_PACED_MAP_STALLS: while it exists, the next window the program maps removes it and
//   creates KZ_PACED_STALL: the reader stalls with the window just mapped, before the program
//   has read that it is (a box whose X focus is still to come).
// - KZ_PACED_SENDS: while it exists, a key event the program sends itself through the server
//   waits, the file KZ_PACED_SENDING there meanwhile: what the user types then reaches the
//   server before the program's key.
// - KZ_PACED_IDLE: "i" while the main thread waits for events in an event loop (the program has
//   done all it had to do; not a wait of xcb's for a reply), "b" while it works, each followed by the count of
//   such waits so far, so that the test tells a new wait from one it has seen.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int gGate = -1;      // the FIFO, once opened
bool gFree = false;  // the test closed it

bool exists(const char* path) {
  struct stat st {};
  return path && ::stat(path, &st) == 0;
}

bool onMainThread() { return ::gettid() == ::getpid(); }

void note(const char* path, char what) {
  if (!path) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::write(fd, &what, 1);
  ::close(fd);
}

// A pass that must not wait, on the main thread, once the gate is set up: the test's byte.
void waitForTheTest() {
  if (gFree) return;
  if (gGate < 0) {
    const char* fifo = std::getenv("KZ_PACED_PUMPS");
    if (!exists(std::getenv("KZ_PACED_AFTER")) || !exists(fifo)) return;
    gGate = ::open(fifo, O_RDONLY | O_CLOEXEC);
    if (gGate < 0) {
      gFree = true;
      return;
    }
  }
  note(std::getenv("KZ_PACED_WAITS"), 'w');
  char byte = 0;
  ssize_t got;
  while ((got = ::read(gGate, &byte, 1)) < 0 && errno == EINTR) {
  }
  if (got <= 0) {
    gFree = true;
    ::close(gGate);
  }
}

// Set in Qt's event reader when it has waited: what the server sent meanwhile is all there.
thread_local bool tDrain = false;

void whileStalled() {
  const char* stall = std::getenv("KZ_PACED_STALL");
  const timespec pause{0, 2'000'000};
  while (exists(stall)) {
    tDrain = true;
    ::nanosleep(&pause, nullptr);
  }
}

void noteIdle(bool idle) {
  static const int fd = [] {
    const char* path = std::getenv("KZ_PACED_IDLE");
    return path ? ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
  }();
  static unsigned long waits = 0;
  if (fd < 0) return;
  if (idle) ++waits;
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%c %020lu", idle ? 'i' : 'b', waits);
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, line, static_cast<std::size_t>(n), 0);
}

// Whether the poll is an event loop's (GLib's, or Qt's own dispatcher's), not one that waits for
// something else (xcb for a reply, a download).
bool anEventLoops(void* caller) {
  Dl_info info{};
  if (!::dladdr(caller, &info) || !info.dli_fname) return false;
  return std::strstr(info.dli_fname, "libglib") || std::strstr(info.dli_fname, "libQt6Core");
}

// Around the main thread's poll: the gate, or the note that it is idle.
template <typename Poll>
int paced(bool mustNotWait, void* caller, Poll poll) {
  if (!onMainThread()) return poll();
  const int savedErrno = errno;
  if (mustNotWait) waitForTheTest();
  const bool idle = !mustNotWait && anEventLoops(caller);
  if (idle) noteIdle(true);
  errno = savedErrno;
  const int result = poll();
  if (idle) {
    const int pollErrno = errno;
    noteIdle(false);
    errno = pollErrno;
  }
  return result;
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int poll(struct pollfd* fds, nfds_t n, int timeout) {
  static const auto f = real<int (*)(struct pollfd*, nfds_t, int)>("poll");
  return paced(timeout == 0, __builtin_return_address(0), [&] { return f(fds, n, timeout); });
}

extern "C" int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout, const sigset_t* mask) {
  static const auto f = real<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
  return paced(timeout && timeout->tv_sec == 0 && timeout->tv_nsec == 0, __builtin_return_address(0),
               [&] { return f(fds, n, timeout, mask); });
}

extern "C" xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
  static const auto f = real<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>("xcb_map_window");
  const xcb_void_cookie_t cookie = f(c, window);
  const char* trigger = std::getenv("KZ_PACED_MAP_STALLS");
  if (exists(trigger) && ::unlink(trigger) == 0) note(std::getenv("KZ_PACED_STALL"), 's');
  return cookie;
}

extern "C" xcb_void_cookie_t xcb_send_event(xcb_connection_t* c, uint8_t propagate, xcb_window_t destination,
                                            uint32_t mask, const char* event) {
  static const auto f =
      real<xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*)>("xcb_send_event");
  const auto type = static_cast<std::uint8_t>(event[0] & 0x7f);
  const char* gate = std::getenv("KZ_PACED_SENDS");
  if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && exists(gate)) {
    xcb_flush(c);  // what the program asked before is the server's already
    note(std::getenv("KZ_PACED_SENDING"), 'k');
    const timespec pause{0, 2'000'000};
    while (exists(gate)) ::nanosleep(&pause, nullptr);
  }
  return f(c, propagate, destination, mask, event);
}

// Qt's event reader: an event it has taken waits too, with those behind it. Once it goes on, it
// takes at once all that the server sent meanwhile, as a stopped program reads it when it
// goes on: its next events come from the connection, not only from what xcb had read.
extern "C" xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* c) {
  whileStalled();
  static const auto f = real<xcb_generic_event_t* (*)(xcb_connection_t*)>("xcb_wait_for_event");
  xcb_generic_event_t* event = f(c);
  const int savedErrno = errno;
  whileStalled();
  errno = savedErrno;
  return event;
}

extern "C" xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* c) {
  static const auto queued = real<xcb_generic_event_t* (*)(xcb_connection_t*)>("xcb_poll_for_queued_event");
  static const auto read = real<xcb_generic_event_t* (*)(xcb_connection_t*)>("xcb_poll_for_event");
  if (!tDrain) return queued(c);
  xcb_generic_event_t* event = read(c);
  tDrain = event != nullptr;
  return event;
}
