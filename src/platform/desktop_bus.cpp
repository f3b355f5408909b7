#include "platform/desktop_bus.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/end_request.h"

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

struct Bus {
  const char* variable;
  std::string address;
  BusAnswer answer = BusAnswer::NotTried;
};

}  // namespace

BusAnswer tryBus(std::string_view address, int ms, int endNotice) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (const Entry& e : entriesOf(address))
    if (const auto answer = tryEntry(e, until, endNotice)) return *answer;
  return BusAnswer::Absent;
}

void keepSilentBusesAway() {
  std::vector<Bus> buses;
  if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
    if (*session) buses.push_back({"DBUS_SESSION_BUS_ADDRESS", session});
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    // Where the client library looks when the variable is not set.
    buses.push_back({"DBUS_SESSION_BUS_ADDRESS", std::string("unix:path=") + runtime + "/bus"});
  }
  if (const char* accessibility = std::getenv("AT_SPI_BUS_ADDRESS"); accessibility && *accessibility)
    buses.push_back({"AT_SPI_BUS_ADDRESS", accessibility});
  if (buses.empty()) return;

  const int endNotice = endRequestNotice();
  const auto tryOne = [endNotice](Bus& bus) { bus.answer = tryBus(bus.address, kBusAnswerMs, endNotice); };
  // At the same time, so that two silent buses cost the start the time once.
  std::vector<std::thread> others;
  for (std::size_t i = 1; i < buses.size(); ++i) {
    try {
      others.emplace_back([&tryOne, &bus = buses[i]] {
        // The signals are the UI thread's to take.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        tryOne(bus);
      });
    } catch (const std::system_error&) {
      tryOne(buses[i]);
    }
  }
  tryOne(buses[0]);
  for (std::thread& t : others) t.join();
  if (endRequested()) endAsRequested();

  for (const Bus& bus : buses) {
    if (bus.answer != BusAnswer::Silent) continue;
    setenv(bus.variable, std::string(kNoBusAddress).c_str(), 1);
    std::fprintf(stderr, "kazusora: the desktop bus (%s) does not answer; the program starts without it\n", bus.variable);
  }
}

}  // namespace kz
