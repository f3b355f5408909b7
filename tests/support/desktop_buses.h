// The desktop's buses for tests, each of the test's own and ended with it: a session bus (a real
// dbus-daemon on a socket in the test's folder) and the desktop's accessibility launcher
// (at-spi-bus-launcher) on it, as every usual desktop runs them. Where the programs are not
// installed, started() is false and the test skips.
#pragma once
#include <sys/types.h>

#include <string>

namespace kz::testing {

// A process the test started: stopped and resumed (SIGSTOP, SIGCONT) as a hung one, and ended
// with the test, with what it started (its process group) when it is the test's child.
class OwnProcess {
 public:
  OwnProcess() = default;
  ~OwnProcess() { end(); }
  OwnProcess(const OwnProcess&) = delete;
  OwnProcess& operator=(const OwnProcess&) = delete;
  void adopt(pid_t pid, bool child) { pid_ = pid, child_ = child; }
  pid_t pid() const { return pid_; }
  void pause() const;
  void resume() const;
  void end();

 private:
  pid_t pid_ = -1;
  bool child_ = true;  // else another's child: ended, not waited for
};

// A session bus: dbus-daemon --session on `folder`/`name`.
class PrivateBus {
 public:
  PrivateBus(const std::string& folder, const std::string& name = "bus");
  bool started() const { return !address_.empty(); }
  // As the daemon gives it (with its guid).
  const std::string& address() const { return address_; }
  const OwnProcess& daemon() const { return daemon_; }

 private:
  OwnProcess daemon_;
  std::string address_;
};

// at-spi-bus-launcher --launch-immediately on the session bus, its settings in memory (never
// the user's): it owns org.a11y.Bus, runs the accessibility bus and, given a display, names
// that bus on it (the root window's AT_SPI_BUS).
class AccessibilityLauncher {
 public:
  AccessibilityLauncher(const std::string& session, const std::string& display, const std::string& folder);
  ~AccessibilityLauncher();
  // True once it answers and its bus runs.
  bool started() const { return !bus_.empty(); }
  // Accessibility switched on or off, as a screen reader's settings do (its IsEnabled).
  bool setEnabled(bool on);
  // The accessibility bus, as its GetAddress gives it.
  const std::string& busAddress() const { return bus_; }
  const OwnProcess& launcher() const { return launcher_; }
  // The accessibility bus's own dbus-daemon.
  const OwnProcess& busDaemon() const { return busDaemon_; }

 private:
  std::string session_;
  OwnProcess launcher_;
  OwnProcess busDaemon_;
  std::string bus_;
};

}  // namespace kz::testing
