// The X server's death at a chosen point of the program's end, for the tests (loaded with
// LD_PRELOAD): KZ_DISPLAY_END names the point and KZ_DISPLAY_END_PID the server's process, which
// is killed there; the call goes on once the server is dead, so that the program meets a display
// that has just gone at exactly that point, every time. With KZ_DISPLAY_END_STALLS=1 the server
// is stopped there instead (SIGSTOP): a display that stalls rather than goes.
//   settings   the shutdown has put the settings file (AppData.dat) in place
//   teardown   Qt closes its connection (XCloseDisplay), after the shutdown, as the process ends
//   answered   the server has answered the program's question after the settings were saved
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Dead once its process is a zombie (the test reaps it) or gone.
bool alive(pid_t pid) {
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char stat[512] = {};
  const ssize_t n = ::read(fd, stat, sizeof stat - 1);
  ::close(fd);
  const char* end = n > 0 ? std::strrchr(stat, ')') : nullptr;
  return end && end[1] == ' ' && end[2] != 'Z' && end[2] != 'X';
}

void endTheDisplayAt(const char* point) {
  const char* at = std::getenv("KZ_DISPLAY_END");
  const char* server = std::getenv("KZ_DISPLAY_END_PID");
  if (!at || !server || std::strcmp(at, point) != 0) return;
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  const int savedErrno = errno;
  const pid_t pid = static_cast<pid_t>(std::atoi(server));
  const char* stalls = std::getenv("KZ_DISPLAY_END_STALLS");
  if (pid <= 0) {
    // Never to a process group.
  } else if (stalls && std::strcmp(stalls, "1") == 0) {
    ::kill(pid, SIGSTOP);
  } else if (::kill(pid, SIGKILL) == 0) {
    for (int i = 0; i < 5000 && alive(pid); ++i) ::usleep(1000);
  }
  errno = savedErrno;
}

std::atomic<bool> gSettingsSaved{false};

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static const auto next = real<int (*)(const char*, const char*)>("rename");
  const int result = next ? next(from, to) : -1;
  const std::string target = to ? to : "";
  if (result == 0 && target.size() >= 12 && target.compare(target.size() - 12, 12, "/AppData.dat") == 0) {
    gSettingsSaved = true;
    endTheDisplayAt("settings");
  }
  return result;
}

// The program asks the server whether it still answers, without blocking; once the settings are
// saved, the first answer it reads ends the display ("answered"): it stalls or goes just after
// the program found it alive.
extern "C" int xcb_poll_for_reply(void* c, unsigned int request, void** reply, void** error) {
  static const auto next = real<int (*)(void*, unsigned int, void**, void**)>("xcb_poll_for_reply");
  const int result = next ? next(c, request, reply, error) : 0;
  if (result != 0 && gSettingsSaved) endTheDisplayAt("answered");
  return result;
}

// Xlib's Display, opaquely.
extern "C" int XCloseDisplay(void* display) {
  endTheDisplayAt("teardown");
  static const auto next = real<int (*)(void*)>("XCloseDisplay");
  return next ? next(display) : 0;
}
