#include "platform/desktop_bus.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/end_request.h"

extern char** environ;

namespace kz {

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A value of an address, its %XX escapes undone.
std::string unescaped(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && i + 2 < v.size()) {
      const std::string hex(v.substr(i + 1, 2));
      char* end = nullptr;
      const long byte = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(byte);
        i += 2;
        continue;
      }
    }
    out += v[i];
  }
  return out;
}

// One entry of an address: "transport:key=value,key=value".
struct Entry {
  std::string transport;
  std::vector<std::pair<std::string, std::string>> keys;
  std::optional<std::string> key(std::string_view name) const {
    for (const auto& [k, v] : keys)
      if (k == name) return v;
    return std::nullopt;
  }
};

std::vector<Entry> entriesOf(std::string_view address) {
  std::vector<Entry> out;
  while (!address.empty()) {
    const std::size_t semi = address.find(';');
    const std::string_view text = address.substr(0, semi);
    address = semi == std::string_view::npos ? std::string_view{} : address.substr(semi + 1);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    Entry e;
    e.transport = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view pair = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      const std::size_t eq = pair.find('=');
      if (eq != std::string_view::npos) e.keys.emplace_back(std::string(pair.substr(0, eq)), unescaped(pair.substr(eq + 1)));
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Waits for `events` on `fd` until `until`; the end notice cuts the wait. Returns the events
// seen, 0 when the time ran out or an end was requested.
short waitFor(int fd, short events, Clock::time_point until, int endNotice) {
  pollfd fds[] = {{fd, events, 0}, {endNotice, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, endNotice >= 0 ? 2 : 1, msLeft(until));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (endNotice >= 0 && fds[1].revents != 0)) return 0;
    return fds[0].revents;
  }
}

enum class Connect { Made, Pending, Failed };

// A connection begun without waiting.
struct Socket {
  int fd = -1;
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
  Connect connect(int family, const sockaddr* to, socklen_t length) {
    fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Connect::Failed;
    if (::connect(fd, to, length) == 0) return Connect::Made;
    // A local socket whose queue is full (its daemon takes no connection) says EAGAIN, where a
    // client that waits would wait for good.
    if (errno == EINPROGRESS || errno == EAGAIN || errno == EINTR) return Connect::Pending;
    return Connect::Failed;
  }
};

// Asks the bus on a connected socket; any word back, or the connection closed, is an answer.
BusAnswer ask(int fd, Clock::time_point until, int endNotice) {
  static constexpr char kQuestion[] = "\0AUTH\r\n";
  if (send(fd, kQuestion, sizeof kQuestion - 1, MSG_NOSIGNAL) < 0)
    return errno == EAGAIN ? BusAnswer::Silent : BusAnswer::Answers;
  return waitFor(fd, POLLIN, until, endNotice) != 0 ? BusAnswer::Answers : BusAnswer::Silent;
}

// One entry tried; nullopt when it cannot be connected to, so that the next one is.
std::optional<BusAnswer> tryEntry(const Entry& e, Clock::time_point until, int endNotice) {
  Socket s;
  Connect c = Connect::Failed;
  if (e.transport == "unix") {
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    const auto path = e.key("path");
    const auto abstract = e.key("abstract");
    const std::string name = path ? *path : abstract ? *abstract : std::string();
    // unix: without either is a server's address (tmpdir=, dir=, runtime=): no client opens it.
    if (name.empty() || name.size() >= sizeof to.sun_path - 1) return std::nullopt;
    const std::size_t at = abstract && !path ? 1 : 0;
    std::memcpy(to.sun_path + at, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + name.size() + (at ? 0 : 1));
    c = s.connect(AF_UNIX, reinterpret_cast<const sockaddr*>(&to), length);
    if (c == Connect::Pending && errno == EAGAIN) return BusAnswer::Silent;
  } else if (e.transport == "tcp") {
    const auto host = e.key("host");
    const auto port = e.key("port");
    if (!port) return std::nullopt;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    const auto family = e.key("family");
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    addrinfo* found = nullptr;
    if (getaddrinfo(host ? host->c_str() : "localhost", port->c_str(), &hints, &found) != 0) return std::nullopt;
    for (const addrinfo* a = found; a && c == Connect::Failed; a = a->ai_next) {
      if (s.fd >= 0) close(s.fd), s.fd = -1;
      c = s.connect(a->ai_family, a->ai_addr, a->ai_addrlen);
    }
    freeaddrinfo(found);
  } else {
    return BusAnswer::NotTried;
  }
  if (c == Connect::Failed) return std::nullopt;
  if (c == Connect::Pending) {
    if (waitFor(s.fd, POLLOUT, until, endNotice) == 0) return BusAnswer::Silent;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return std::nullopt;
  }
  return ask(s.fd, until, endNotice);
}

BusAnswer trySocket(std::string_view address, Clock::time_point until, int endNotice) {
  for (const Entry& e : entriesOf(address))
    if (const auto answer = tryEntry(e, until, endNotice)) return *answer;
  return BusAnswer::Absent;
}

// --- the toolkit's questions, asked with its own client library --------------------------------

constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kA11yName = "org.a11y.Bus";
constexpr const char* kA11yPath = "/org/a11y/bus";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// What a question got: an answer (a reply, or an error, or the connection closed, which the
// toolkit also takes at once) or nothing within the time.
struct Reply {
  BusAnswer answer = BusAnswer::Silent;
  Message message;  // the method's return; none for an error
};

// A connection of its own to one bus, closed at the end of the trial.
class Client {
 public:
  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() {
    if (!c_) return;
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
  }

  // Connects and says Hello, as the toolkit's connecting does.
  BusAnswer hello(std::string_view address, Clock::time_point until) {
    // The client library's connect waits without a bound where the socket's queue is full; the
    // socket trial does not, and it tells a daemon that takes the connection and never speaks.
    const BusAnswer socket = trySocket(address, until, -1);
    if (socket != BusAnswer::Answers) return socket;
    DBusError error;
    dbus_error_init(&error);
    c_ = dbus_connection_open_private(std::string(address).c_str(), &error);
    dbus_error_free(&error);
    if (!c_) return BusAnswer::Absent;
    dbus_connection_set_exit_on_disconnect(c_, FALSE);
    return call(kBusName, kBusPath, kBusName, "Hello", {}, until).answer;
  }

  // A method call with string arguments, its reply waited for until `until`. The client
  // library's blocking call is not used: its time-out does not run while the authentication is
  // under way, so a bus that stops in the middle of it would hold the trial for good.
  Reply call(const char* destination, const char* path, const char* interface, const char* method,
             std::initializer_list<const char*> arguments, Clock::time_point until) {
    Reply out;
    Message question(dbus_message_new_method_call(destination, path, interface, method));
    if (!question) return out;
    // A service that is not running is not started by the trial (the toolkit asks whether it
    // is there first).
    dbus_message_set_auto_start(question.get(), FALSE);
    for (const char* a : arguments)
      if (!dbus_message_append_args(question.get(), DBUS_TYPE_STRING, &a, DBUS_TYPE_INVALID)) return out;
    // Without a time-out of the library's own, whose expiry would come back as an error reply:
    // the wait below has the bound.
    DBusPendingCall* pending = nullptr;
    if (!dbus_connection_send_with_reply(c_, question.get(), &pending, DBUS_TIMEOUT_INFINITE) || !pending) {
      out.answer = BusAnswer::Answers;  // closed already
      return out;
    }
    while (!dbus_pending_call_get_completed(pending)) {
      const int left = msLeft(until);
      if (left == 0) break;
      if (!dbus_connection_read_write_dispatch(c_, left)) break;  // closed: the call completes with an error
    }
    if (dbus_pending_call_get_completed(pending)) {
      out.answer = BusAnswer::Answers;
      Message reply(dbus_pending_call_steal_reply(pending));
      if (reply && dbus_message_get_type(reply.get()) == DBUS_MESSAGE_TYPE_METHOD_RETURN) out.message = std::move(reply);
    } else {
      dbus_pending_call_cancel(pending);
      out.answer = dbus_connection_get_is_connected(c_) ? BusAnswer::Silent : BusAnswer::Answers;
    }
    dbus_pending_call_unref(pending);
    return out;
  }

 private:
  DBusConnection* c_ = nullptr;
};

// The reply's first value, where it is of `type` (inside a variant too, as a property comes).
template <typename T>
std::optional<T> valueOf(const Message& reply, int type) {
  DBusMessageIter it;
  if (!reply || !dbus_message_iter_init(reply.get(), &it)) return std::nullopt;
  DBusMessageIter inner;
  if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
    dbus_message_iter_recurse(&it, &inner);
    it = inner;
  }
  if (dbus_message_iter_get_arg_type(&it) != type) return std::nullopt;
  if constexpr (std::is_same_v<T, bool>) {
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(&it, &value);
    return value != FALSE;
  } else {
    const char* value = nullptr;
    dbus_message_iter_get_basic(&it, &value);
    return std::string(value ? value : "");
  }
}

// What the trial found, each part written by the thread that asks it. A bus is marked silent
// before it is asked and given its answer after, so that a thread left behind (kStragglerMs)
// has marked the one it waits on.
struct Findings {
  std::atomic<BusAnswer> session{BusAnswer::NotTried};
  std::atomic<bool> serviceSilent{false};  // org.a11y.Bus took a question and said nothing
  std::atomic<BusAnswer> busTheServiceNames{BusAnswer::NotTried};  // asked when accessibility is on
  std::atomic<BusAnswer> accessibilityBus{BusAnswer::NotTried};    // AT_SPI_BUS_ADDRESS's, else the display's
};

BusAnswer hello(std::atomic<BusAnswer>& answer, Client& client, const std::string& address, Clock::time_point until) {
  answer = BusAnswer::Silent;
  answer = client.hello(address, until);
  return answer;
}

// The session bus's chain of questions, as the toolkit's accessibility bridge asks them.
void askTheSessionBus(const std::string& address, bool accessibilityBusGiven, Clock::time_point until, Findings& f) {
  Client session;
  // Given its address, the bridge asks the session bus nothing.
  if (hello(f.session, session, address, until) != BusAnswer::Answers || accessibilityBusGiven) return;
  const Reply there = session.call(kBusName, kBusPath, kBusName, "NameHasOwner", {kA11yName}, until);
  if (there.answer == BusAnswer::Silent) {
    f.session = BusAnswer::Silent;
    return;
  }
  if (!valueOf<bool>(there.message, DBUS_TYPE_BOOLEAN).value_or(false)) return;
  // On when the variable says so (the status is not read then), else when either property is
  // true, read in that order until one is.
  bool on = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
  for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
    if (on) break;
    const Reply status = session.call(kA11yName, kA11yPath, kPropertiesInterface, "Get", {"org.a11y.Status", property}, until);
    if (status.answer == BusAnswer::Silent) {
      f.serviceSilent = true;
      return;
    }
    on = valueOf<bool>(status.message, DBUS_TYPE_BOOLEAN).value_or(false);
  }
  if (!on) return;
  const Reply named = session.call(kA11yName, kA11yPath, kA11yName, "GetAddress", {}, until);
  if (named.answer == BusAnswer::Silent) {
    f.serviceSilent = true;
    return;
  }
  const std::string bus = valueOf<std::string>(named.message, DBUS_TYPE_STRING).value_or("");
  Client accessibility;
  if (!bus.empty()) hello(f.busTheServiceNames, accessibility, bus, until);
}

// A variable the trial replaced, and what the user had there.
struct Replaced {
  std::string variable;
  std::optional<std::string> userValue;
};
std::vector<Replaced> gReplaced;

void replace(const char* variable, const char* line) {
  const char* was = std::getenv(variable);
  std::optional<std::string> userValue = was ? std::optional<std::string>(was) : std::nullopt;
  const auto known = std::find_if(gReplaced.begin(), gReplaced.end(), [&](const Replaced& r) { return r.variable == variable; });
  if (known != gReplaced.end())
    known->userValue = std::move(userValue);
  else
    gReplaced.push_back({variable, std::move(userValue)});
  setenv(variable, std::string(kNoBusAddress).c_str(), 1);
  std::fputs(line, stderr);
}

// How much longer than the trial's time a question may run before it counts as silent and its
// thread is left behind: the client library's connect (after the socket trial said the daemon
// takes connections) is its one wait without a bound.
constexpr auto kStragglerMs = std::chrono::milliseconds(200);

}  // namespace

BusAnswer tryBus(std::string_view address, int ms, int endNotice) {
  return trySocket(address, Clock::now() + std::chrono::milliseconds(ms), endNotice);
}

BusAnswer helloBus(std::string_view address, int ms) {
  return Client().hello(address, Clock::now() + std::chrono::milliseconds(ms));
}

void keepSilentBusesAway(std::string_view busTheDisplayNames) {
  std::string session;
  if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    session = given;
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    // Where the client library looks when the variable is not set.
    session = std::string("unix:path=") + runtime + "/bus";
  }
  const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
  const bool accessibilityBusGiven = given && *given;
  const std::string accessibility = accessibilityBusGiven ? std::string(given) : std::string(busTheDisplayNames);
  if (session.empty() && accessibility.empty()) return;

  // Each chain on a thread of its own, so that two silent buses cost the start the time once,
  // and this thread waits for them and for an end request. What they find is shared with a
  // thread left behind (see kStragglerMs).
  const auto until = Clock::now() + std::chrono::milliseconds(kBusAnswerMs);
  struct Shared {
    Findings findings;
    int done[2] = {-1, -1};
    ~Shared() {
      for (const int fd : done)
        if (fd >= 0) close(fd);
    }
  };
  const auto shared = std::make_shared<Shared>();
  Findings& f = shared->findings;
  const bool canWait = pipe2(shared->done, O_CLOEXEC) == 0;
  std::vector<std::function<void(Findings&)>> chains;
  if (!session.empty())
    chains.emplace_back([=](Findings& found) { askTheSessionBus(session, accessibilityBusGiven, until, found); });
  if (!accessibility.empty())
    chains.emplace_back([=](Findings& found) {
      Client client;
      hello(found.accessibilityBus, client, accessibility, until);
    });
  std::size_t running = 0;
  for (auto& chain : chains) {
    if (canWait) {
      try {
        std::thread([shared, chain] {
          // The signals are the UI thread's to take.
          sigset_t all;
          sigfillset(&all);
          pthread_sigmask(SIG_BLOCK, &all, nullptr);
          chain(shared->findings);
          const char byte = 0;
          [[maybe_unused]] const ssize_t n = write(shared->done[1], &byte, 1);
        }).detach();
        ++running;
        continue;
      } catch (const std::system_error&) {
      }
    }
    chain(f);  // no thread: asked here, bounded all the same
  }
  const int endNotice = endRequestNotice();
  while (running > 0) {
    const short woken = waitFor(shared->done[0], POLLIN, until + kStragglerMs, endNotice);
    if (endRequested()) endAsRequested();
    if (woken == 0) break;  // a thread left behind: what it waits on stays marked silent
    char bytes[8];
    const ssize_t n = read(shared->done[0], bytes, std::min(sizeof bytes, running));
    if (n > 0) running -= static_cast<std::size_t>(n);
  }
  if (endRequested()) endAsRequested();

  if (f.session == BusAnswer::Silent)
    replace("DBUS_SESSION_BUS_ADDRESS",
            "kazusora: the desktop bus (DBUS_SESSION_BUS_ADDRESS) does not answer; the program starts without it\n");
  if (accessibilityBusGiven) {
    if (f.accessibilityBus == BusAnswer::Silent)
      replace("AT_SPI_BUS_ADDRESS",
              "kazusora: the desktop bus (AT_SPI_BUS_ADDRESS) does not answer; the program starts without it\n");
    return;
  }
  // Without a session bus the bridge asks nothing more: neither the service nor the display.
  if (f.session != BusAnswer::Answers) return;
  if (f.serviceSilent)
    replace("AT_SPI_BUS_ADDRESS",
            "kazusora: the desktop's accessibility service (org.a11y.Bus) does not answer; the program starts without it\n");
  else if (f.busTheServiceNames == BusAnswer::Silent)
    replace("AT_SPI_BUS_ADDRESS",
            "kazusora: the desktop bus (the accessibility bus org.a11y.Bus names) does not answer; the program "
            "starts without it\n");
  else if (f.accessibilityBus == BusAnswer::Silent)
    replace("AT_SPI_BUS_ADDRESS",
            "kazusora: the desktop bus (the accessibility bus the display names) does not answer; the program "
            "starts without it\n");
}

std::vector<std::string> environmentForPrograms() {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    const auto replaced = std::find_if(gReplaced.begin(), gReplaced.end(), [&](const Replaced& r) { return r.variable == name; });
    // Given back while it still holds the replacement; a value set since stands.
    if (replaced == gReplaced.end() || entry.substr(name.size() + 1) != kNoBusAddress) {
      out.emplace_back(entry);
      continue;
    }
    if (replaced->userValue) out.push_back(replaced->variable + "=" + *replaced->userValue);
  }
  return out;
}

}  // namespace kz
