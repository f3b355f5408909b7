// Requests from outside to end the program: the terminate signals (SIGTERM at logout and
// shutdown, SIGHUP when the terminal goes, SIGINT from Ctrl+C) and the desktop session
// manager's request. A signal handler may do almost nothing, so it only notes the request and
// writes one byte to a pipe; the front end watches the pipe and takes the program through its
// shutdown on the UI thread.
#pragma once

namespace kz {

// How long the shutdown may spend after the first request, writing the user's files aside,
// before the process is ended anyway.
inline constexpr unsigned kEndGraceSeconds = 5;

// Installs the handlers of the three signals (once) and returns the read end of the pipe they
// write to (non-blocking, closed in started programs); -1 when no pipe can be made, and the
// signals then keep their default action. SIGPIPE is ignored either way: a broken pipe or
// connection is reported by the write, never by the end of the process.
int catchEndSignals();

// Reads what the handlers wrote, so that the pipe is quiet again.
void drainEndSignals(int fd);

// Notes a request; safe inside a signal handler. The first one also arms the last resort: a
// shutdown stuck somewhere (a window system that no longer answers, a loop that does not stop)
// must not keep the process alive, so once it has spent kEndGraceSeconds the process ends as
// that signal would have ended it. Time spent writing the user's files does not count: a slow
// disk (a USB stick, a network home) must not cost them.
void noteEndRequest(int signal) noexcept;

// Mark the writing of one of the user's files (files::writeBytesAtomic), during which the last
// resort waits. beginFileSave is false once the process is being ended: the save must then
// not start, so that nothing is left half-written.
bool beginFileSave() noexcept;
void endFileSave() noexcept;

// A file descriptor that turns readable at the first request and stays so (never read), for a
// thread that must act when the UI thread does not take the request up; made at the first call,
// -1 when it cannot be made.
int endRequestNotice();

// The shutdown has run and written every file; what is left is the process's own exit (Qt's
// teardown, the destructors). A last resort that comes now ends the process with status 0, as
// the end went through the shutdown: only a slow exit (a busy machine) is cut short.
void noteShutdownDone() noexcept;

// Ends the process at once as the first request's signal would have ended it (by that signal),
// from any thread: the last resort, and a start that has not yet written anything.
[[noreturn]] void endAsRequested() noexcept;

// True once a request was noted. Waits that do not pump (an HTTP request) give up on it, so
// that the shutdown gets to run and save.
bool endRequested() noexcept;

}  // namespace kz
