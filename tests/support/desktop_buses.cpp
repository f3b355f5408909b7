#include "desktop_buses.h"

#include "own_groups.h"

#include <dbus/dbus.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace kz::testing {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Long enough for a sanitizer build on a busy machine; each wait ends as soon as its thing comes.
constexpr auto kWaitLimit = 30s;

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// This process's environment with `changes` ("NAME=value" set, "NAME" left out) applied.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool changed = false;
    for (const std::string& c : changes) changed = changed || c.substr(0, c.find('=')) == name;
    if (!changed) out.push_back(entry);
  }
  for (const std::string& c : changes)
    if (c.find('=') != std::string::npos) out.push_back(c);
  return out;
}

// Starts the program, in a process group of its own, with its standard output into `out` (when
// not -1) and its errors dropped.
pid_t spawn(const std::string& program, std::vector<std::string> argv, std::vector<std::string> env, int out) {
  std::vector<char*> args, envp;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Every signal's default action, whatever this test process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int failed = spawnInOwnGroup(&pid, program.c_str(), true, &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// A child of `parent` running `name`, or -1.
pid_t childNamed(pid_t parent, const std::string& name) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return -1;
  pid_t found = -1;
  while (dirent* e = ::readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && line.substr(open + 1, close - open - 1) == name) found = std::atoi(e->d_name);
  }
  ::closedir(proc);
  return found;
}

// A method call on a bus that answers, its reply (nullptr on an error or none within a second).
DBusMessage* call(const std::string& bus, DBusMessage* question) {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* c = dbus_connection_open_private(bus.c_str(), &error);
  DBusMessage* reply = nullptr;
  if (c) {
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    if (dbus_bus_register(c, &error)) reply = dbus_connection_send_with_reply_and_block(c, question, 1000, &error);
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
  dbus_error_free(&error);
  dbus_message_unref(question);
  return reply;
}

// A question to the launcher. Never one that starts it: the session bus would start another
// launcher of its own (its service file), which would take the name before the test's.
DBusMessage* toService(const char* interface, const char* method) {
  DBusMessage* m = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", interface, method);
  dbus_message_set_auto_start(m, FALSE);
  return m;
}

}  // namespace

void OwnProcess::pause() const {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}
void OwnProcess::resume() const {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}
void OwnProcess::end() {
  if (pid_ <= 0) return;
  if (child_) {
    // With what it started (the launcher's own bus).
    endGroup(pid_, SIGTERM, kWaitLimit);
  } else {
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
  }
  pid_ = -1;
}

PrivateBus::PrivateBus(const std::string& folder, const std::string& name) {
  if (!onPath("dbus-daemon")) return;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  const pid_t pid = spawn("dbus-daemon",
                          {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                           "--address=unix:path=" + folder + "/" + name},
                          environmentWith({}), out[1]);
  ::close(out[1]);
  if (pid > 0) daemon_.adopt(pid, true);
  // Its address, once it listens.
  std::string line;
  const auto until = Clock::now() + kWaitLimit;
  pollfd ready{out[0], POLLIN, 0};
  char c = 0;
  while (pid > 0 && line.find('\n') == std::string::npos && Clock::now() < until) {
    if (::poll(&ready, 1, 100) > 0 && ::read(out[0], &c, 1) == 1) line += c;
    else if (ready.revents & POLLHUP) break;
  }
  ::close(out[0]);
  if (line.find('\n') != std::string::npos) address_ = line.substr(0, line.find('\n'));
}

AccessibilityLauncher::AccessibilityLauncher(const std::string& session, const std::string& display,
                                             const std::string& folder)
    : session_(session) {
  const std::string program = "/usr/libexec/at-spi-bus-launcher";
  if (session.empty() || ::access(program.c_str(), X_OK) != 0) return;
  std::vector<std::string> changes = {"DBUS_SESSION_BUS_ADDRESS=" + session, "XDG_RUNTIME_DIR=" + folder,
                                      "GSETTINGS_BACKEND=memory", "AT_SPI_BUS_ADDRESS"};
  changes.push_back(display.empty() ? "DISPLAY" : "DISPLAY=" + display);
  const pid_t pid = spawn(program, {program, "--launch-immediately"}, environmentWith(changes), -1);
  if (pid <= 0) return;
  launcher_.adopt(pid, true);
  // Its bus's address once it answers and the bus runs (and, with a display, is named there).
  const auto until = Clock::now() + kWaitLimit;
  while (Clock::now() < until) {
    if (DBusMessage* reply = call(session, toService("org.a11y.Bus", "GetAddress"))) {
      const char* address = nullptr;
      if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) && address) bus_ = address;
      dbus_message_unref(reply);
    }
    if (!bus_.empty()) break;
    std::this_thread::sleep_for(50ms);
  }
  const pid_t daemon = childNamed(pid, "dbus-daemon");
  if (daemon > 0)
    busDaemon_.adopt(daemon, false);
  else
    bus_.clear();
}

AccessibilityLauncher::~AccessibilityLauncher() {
  // The bus first: the launcher would end it, but not while it is stopped.
  busDaemon_.end();
  launcher_.end();
}

bool AccessibilityLauncher::setEnabled(bool on) {
  DBusMessage* question = toService("org.freedesktop.DBus.Properties", "Set");
  const char* interface = "org.a11y.Status";
  const char* property = "IsEnabled";
  dbus_message_append_args(question, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
  DBusMessageIter args, variant;
  dbus_message_iter_init_append(question, &args);
  const dbus_bool_t value = on ? TRUE : FALSE;
  dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "b", &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &value);
  dbus_message_iter_close_container(&args, &variant);
  DBusMessage* reply = call(session_, question);
  if (!reply) return false;
  const bool done = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
  dbus_message_unref(reply);
  return done;
}

}  // namespace kz::testing
