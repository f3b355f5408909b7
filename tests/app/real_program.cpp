/*
 * Helpers for the whole-program tests: polling waits, child environments, running X client tools
 * for their output, counting glyphs in rows of inked pixel columns, and the PrivateDisplay members
 * that query the X server through xcb. environmentWith builds the strings and pointersOf turns
 * them, like argv, into the null-terminated arrays that testing::spawnInOwnGroup takes. The xcb
 * members open a connection to name_ per call, ask, and disconnect, so between calls the only
 * state they touch is wmPid_.
 */
#include "real_program.h"

namespace kz::app_test {

// The condition is tested before the bound, so one already true returns true even with a zero
// limit; otherwise it is polled every 5 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool steadyFor(const std::function<bool()>& condition, std::chrono::milliseconds steady,
               std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  auto since = Clock::now();
  // Keeps counting only while the condition holds: with steady 200 ms, a false check at 150 ms
  // restarts the count, so true needs 200 ms of checks, taken every 20 ms, without a break.
  while (Clock::now() - since < steady) {
    if (Clock::now() > until) return false;
    if (!condition()) since = Clock::now();
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& drop,
                                         const std::vector<std::string>& extra) {
  constexpr std::string_view kSessionBus = "DBUS_SESSION_BUS_ADDRESS=";
  std::vector<std::string> env;
  // Drops match by prefix: "KAZUSORA_" removes every such variable, and "DISPLAY=" with its '='
  // removes DISPLAY alone, not a longer name that starts the same.
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (!var.starts_with(kSessionBus) &&
        std::none_of(drop.begin(), drop.end(), [&var](const std::string& d) { return var.starts_with(d); }))
      env.push_back(var);
  }
  // `extra` goes after the filtered copy, so a name both dropped and given appears once, with the
  // new value.
  env.insert(env.end(), extra.begin(), extra.end());
  // The session bus the test gives, else none: never the desktop's of whoever runs the tests, and
  // never libdbus's own, which it starts (autolaunch) for a client on an X display without an
  // address, from a fork of that client: of a sanitizer build, a fork that can hang on the
  // allocator's lock and outlive the test.
  if (std::none_of(extra.begin(), extra.end(), [&](const std::string& var) { return var.starts_with(kSessionBus); }))
    env.push_back(std::string(kSessionBus) + std::string(kNoBusAddress));
  return env;
}

// The pointers point into the strings' own buffers, so they hold only while `texts` lives
// unchanged; the trailing null ends the array as exec expects.
std::vector<char*> pointersOf(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

bool inPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  // `<=` visits the field after a trailing colon, and empty fields are skipped: "/bin:" checks
  // "/bin" only.
  for (std::size_t from = 0; from <= dirs.size();) {
    // find gives npos when no colon is left; min turns that into the end of the text.
    const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
    const std::string dir = dirs.substr(from, colon - from);
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

// Runs a program from PATH on the X display and returns what it printed; nullopt when it
// could not run or failed.
std::optional<std::string> outputOf(std::vector<std::string> argv, const std::string& display) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env = environmentWith({"DISPLAY="}, {"DISPLAY=" + display});
  pid_t pid = -1;
  const int failed = testing::spawnInOwnGroup(&pid, argv[0].c_str(), true, &actions, nullptr, pointersOf(argv).data(),
                                              pointersOf(env).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buf[512];
  // All output is read before the wait, so a child with more than the pipe holds is not left
  // blocked on a full pipe.
  for (ssize_t n; !failed && (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  if (failed) return std::nullopt;
  const int status = testing::awaitGroup(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// i runs one past the end so the last run is closed too: {1,0,1,1,1} clears the lone column 0
// (length 1) and keeps columns 2 to 4 (length 3).
std::vector<bool> glyphColumns(std::vector<bool> inked) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= inked.size(); ++i) {
    if (i < inked.size() && inked[i]) continue;
    if (i - start < 3)
      std::fill(inked.begin() + static_cast<std::ptrdiff_t>(start), inked.begin() + static_cast<std::ptrdiff_t>(i),
                false);
    start = i + 1;
  }
  return inked;
}

// Counts rises from blank to inked after thin runs are removed: {1,1,1,0,1,1,1,0,1} gives 2.
int glyphsIn(const std::vector<bool>& inked) {
  int glyphs = 0;
  bool in = false;
  for (const bool column : glyphColumns(inked)) {
    if (column && !in) ++glyphs;
    in = column;
  }
  return glyphs;
}

namespace {

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The window that a window property names, when it names one.
std::optional<xcb_window_t> windowIn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
  std::optional<xcb_window_t> named;
  if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
    named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return named;
}

}  // namespace

bool PrivateDisplay::startWindowManager(const std::string& folder) {
  // Needs a running server and no window manager already started by this object.
  if (pid_ <= 0 || wmPid_ > 0) return false;
  // Its configuration and cache in the test's folder, not the user's.
  std::vector<std::string> env = environmentWith({"DISPLAY=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME="},
                                                 {"DISPLAY=" + name_, "XDG_CONFIG_HOME=" + folder + "config",
                                                  "XDG_CACHE_HOME=" + folder + "cache"});
  std::vector<std::string> argv = {"openbox", "--sm-disable"};
  const std::string log = folder + "openbox.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions apply in order: stdout is the log before stderr is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int failed = testing::spawnInOwnGroup(&wmPid_, "openbox", true, &actions, nullptr, pointersOf(argv).data(),
                                              pointersOf(env).data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    wmPid_ = -1;
    return false;
  }
  // It has taken the display once the root names its check window and that window names
  // itself (the EWMH handshake): before that, windows mapped are not yet managed.
  xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
  bool taken = false;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = atomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    taken = waitUntil(
        [&] {
          // An ended window manager also stops the wait, but with wmPid_ reset, so `taken` comes
          // out false instead of the wait running to kWaitLimit.
          if (testing::groupEnded(wmPid_)) {
            wmPid_ = -1;
            return true;
          }
          const auto named = windowIn(c, root, check);
          return named && windowIn(c, *named, check) == named;
        },
        kWaitLimit) &&
        wmPid_ > 0;
  }
  xcb_disconnect(c);
  // On a timeout this ends the still-running window manager; after its early end it returns at
  // once.
  if (!taken) stopWindowManager();
  return taken;
}

void PrivateDisplay::stopWindowManager() {
  if (wmPid_ <= 0) return;
  testing::endGroup(wmPid_, SIGTERM, kEndLimit);
  // Reset so that stop is repeatable and a new window manager may be started.
  wmPid_ = -1;
}

bool PrivateDisplay::keptAbove(const std::string& window) const {
  xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
  bool above = false;
  if (!xcb_connection_has_error(c)) {
    const xcb_atom_t state = atomNamed(c, "_NET_WM_STATE"), wanted = atomNamed(c, "_NET_WM_STATE_ABOVE");
    // Windows are named by decimal ids as xdotool prints them; text that is no number gives 0.
    const auto id = static_cast<xcb_window_t>(std::strtoul(window.c_str(), nullptr, 10));
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The value length is in bytes, four per atom.
      const int count = xcb_get_property_value_length(reply) / 4;
      above = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    std::free(reply);
  }
  xcb_disconnect(c);
  return above;
}

std::vector<std::string> PrivateDisplay::stackingOrder() const {
  xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
  std::vector<std::string> ids;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atomNamed(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (reply && reply->type == XCB_ATOM_WINDOW) {
      const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
      for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) ids.push_back(std::to_string(windows[i]));
    }
    std::free(reply);
  }
  xcb_disconnect(c);
  return ids;
}

bool PrivateDisplay::askToClose(const std::string& window) const {
  // With a window manager the request goes through wmctrl; true means wmctrl exited with status 0.
  if (wmPid_ > 0) return outputOf({"wmctrl", "-i", "-c", window}, name_).has_value();
  xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
  bool sent = false;
  if (!xcb_connection_has_error(c)) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(std::strtoul(window.c_str(), nullptr, 10));
    message.type = atomNamed(c, "WM_PROTOCOLS");
    message.data.data32[0] = atomNamed(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask and no propagation the X server delivers the event to the client
    // that created the window.
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A round trip: the server has passed the message on before the connection closes.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // True when the connection survived the send and the round trip.
    sent = !xcb_connection_has_error(c);
  }
  xcb_disconnect(c);
  return sent;
}

}  // namespace kz::app_test
