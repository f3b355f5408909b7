// The trial of the desktop's buses before the toolkit starts: a bus that takes the connection
// and never answers (a stopped or hung daemon), or that stops answering once a client is in, is
// told from one that answers, from one that is not there, and from a transport the trial does
// not speak, within its time; the toolkit's questions about accessibility are asked as it asks
// them, and what stays silent is kept out of its way, but not out of the programs it starts.
#include "platform/desktop_bus.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop_buses.h"
#include "platform/files.h"
#include "platform/services.h"
#include "temp_folder.h"

namespace kz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A bus stand-in on a local socket of its own: it listens and never accepts (a stopped daemon,
// whose queue takes the connection), or it answers the first words it reads, or it closes each
// connection at once, or it goes through the authentication as a daemon does and then never
// answers a message (a daemon that stops, or hangs, once a client is in).
class StandIn {
 public:
  enum class Kind { Silent, Answers, Closes, Authenticates };
  explicit StandIn(Kind kind, bool abstract = false) : kind_(kind) {
    char pattern[] = "/tmp/kz-bus-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    path_ = folder_ + "/bus";
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    std::memcpy(at.sun_path + offset, path_.c_str(), path_.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path_.size() + (abstract ? 0 : 1));
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&at), length), 0);
    EXPECT_EQ(::listen(fd_, 8), 0);
    address_ = std::string(abstract ? "unix:abstract=" : "unix:path=") + path_ + ",guid=0123456789abcdef0123456789abcdef";
    EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
    if (kind_ != Kind::Silent) thread_ = std::thread([this] { serve(); });
  }
  // Its socket's folder, as a runtime folder whose "bus" it is.
  const std::string& folder() const { return folder_; }
  ~StandIn() {
    [[maybe_unused]] const ssize_t n = ::write(stop_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (const int fd : {fd_, stop_[0], stop_[1]}) ::close(fd);
    std::filesystem::remove_all(folder_);
  }
  const std::string& address() const { return address_; }

 private:
  // Every connection at once, until the stand-in goes.
  void serve() {
    struct Client {
      int fd;
      std::string words;
      bool in = false;  // authenticated: nothing is answered any more
    };
    std::vector<Client> clients;
    for (;;) {
      std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
      for (const Client& c : clients) fds.push_back({c.fd, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents != 0) break;
      const std::size_t polled = clients.size();
      if (fds[1].revents != 0) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0 && kind_ == Kind::Closes) ::close(c);
        else if (c >= 0) clients.push_back({c, {}, false});
      }
      for (std::size_t i = polled; i-- > 0;) {
        if (fds[2 + i].revents == 0) continue;
        Client& c = clients[i];
        char words[256];
        const ssize_t n = ::recv(c.fd, words, sizeof words, 0);
        bool done = n <= 0;
        if (!done && !c.in) {
          c.words.append(words, static_cast<std::size_t>(n));
          for (std::size_t end; !done && !c.in && (end = c.words.find("\r\n")) != std::string::npos;) {
            std::string line = c.words.substr(0, end);
            c.words.erase(0, end + 2);
            if (!line.empty() && line[0] == '\0') line.erase(0, 1);
            std::string answer;
            if (kind_ == Kind::Answers || line == "AUTH") answer = "REJECTED EXTERNAL\r\n", done = kind_ == Kind::Answers;
            else if (line.starts_with("AUTH ")) answer = "OK 0123456789abcdef0123456789abcdef\r\n";
            else if (line == "NEGOTIATE_UNIX_FD") answer = "AGREE_UNIX_FD\r\n";
            else if (line == "BEGIN") c.in = true;
            else answer = "ERROR\r\n";
            ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
          }
        }
        if (done) {
          ::close(c.fd);
          clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        }
      }
    }
    for (const Client& c : clients) ::close(c.fd);
  }

  Kind kind_;
  std::string folder_, path_, address_;
  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

const char* nameOf(BusAnswer a) {
  switch (a) {
    case BusAnswer::Answers: return "Answers";
    case BusAnswer::Silent: return "Silent";
    case BusAnswer::Absent: return "Absent";
    case BusAnswer::NotTried: return "NotTried";
  }
  return "?";
}

TEST(DesktopBus, TellsASilentBusFromOneThatAnswersOrIsNotThere) {
  StandIn silent(StandIn::Kind::Silent), answers(StandIn::Kind::Answers), closes(StandIn::Kind::Closes);
  StandIn silentAbstract(StandIn::Kind::Silent, true), answersAbstract(StandIn::Kind::Answers, true);
  const std::string missing = "unix:path=/nonexistent/kz-no-bus";
  struct Case {
    std::string address;
    BusAnswer expected;
  } const cases[] = {
      {silent.address(), BusAnswer::Silent},
      {answers.address(), BusAnswer::Answers},
      {closes.address(), BusAnswer::Answers},
      {silentAbstract.address(), BusAnswer::Silent},
      {answersAbstract.address(), BusAnswer::Answers},
      {missing, BusAnswer::Absent},
      {std::string(kNoBusAddress), BusAnswer::Absent},
      {"", BusAnswer::Absent},
      {"unix:tmpdir=/tmp", BusAnswer::Absent},  // a server's address: no client opens it
      // The entries in turn, as the client library takes them: the first that connects.
      {missing + ";" + silent.address(), BusAnswer::Silent},
      {missing + ";" + answers.address() + ";" + silent.address(), BusAnswer::Answers},
      {"autolaunch:", BusAnswer::NotTried},
      {"unixexec:path=/bin/true", BusAnswer::NotTried},
  };
  for (const Case& c : cases) {
    const auto started = Clock::now();
    const BusAnswer got = tryBus(c.address, 300);
    EXPECT_STREQ(nameOf(got), nameOf(c.expected)) << c.address;
    EXPECT_LT(Clock::now() - started, 5s) << c.address;
  }
}

TEST(DesktopBus, ASilentTcpBusIsGivenUpAfterItsTime) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(fd, 8), 0);
  socklen_t size = sizeof at;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size), 0);
  const auto started = Clock::now();
  EXPECT_EQ(tryBus("tcp:host=127.0.0.1,port=" + std::to_string(ntohs(at.sin_port)) + ",family=ipv4", 300),
            BusAnswer::Silent);
  EXPECT_GE(Clock::now() - started, 250ms);
  ::close(fd);
}

// An end request during the trial cuts the wait short.
TEST(DesktopBus, AnEndRequestCutsTheWait) {
  StandIn silent(StandIn::Kind::Silent);
  int notice[2];
  ASSERT_EQ(::pipe(notice), 0);
  ASSERT_EQ(::write(notice[1], "x", 1), 1);
  const auto started = Clock::now();
  EXPECT_EQ(tryBus(silent.address(), 60'000, notice[0]), BusAnswer::Silent);
  EXPECT_LT(Clock::now() - started, 30s);
  ::close(notice[0]);
  ::close(notice[1]);
}

// Before the toolkit: a silent session bus and a silent accessibility bus are both taken out
// of its way, in the time of one trial; one that answers is left as it is.
TEST(DesktopBus, OnlyTheSilentBusesAreTakenAway) {
  StandIn silent(StandIn::Kind::Silent), silent2(StandIn::Kind::Silent), answers(StandIn::Kind::Answers);
  struct Case {
    std::string session, accessibility;
    bool sessionKept, accessibilityKept;
  } const cases[] = {
      {silent.address(), silent2.address(), false, false},
      {answers.address(), silent.address(), true, false},
      {silent.address(), answers.address(), false, true},
  };
  // In this process, not a child's: a fork beside the stand-in's thread may leave the child's
  // allocator locked. The two variables are put back as they were.
  const auto saved = [](const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto restore = [](const char* variable, const std::optional<std::string>& v) {
    if (v)
      ::setenv(variable, v->c_str(), 1);
    else
      ::unsetenv(variable);
  };
  const auto session = saved("DBUS_SESSION_BUS_ADDRESS"), accessibility = saved("AT_SPI_BUS_ADDRESS");
  const auto kept = [](const char* variable, std::string_view was) {
    const char* now = std::getenv(variable);
    return now && was == now;
  };
  const auto away = [&kept](const char* variable) { return kept(variable, kNoBusAddress); };
  for (const Case& c : cases) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", c.session.c_str(), 1);
    ::setenv("AT_SPI_BUS_ADDRESS", c.accessibility.c_str(), 1);
    const auto started = Clock::now();
    keepSilentBusesAway();
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(kBusAnswerMs) + 800ms) << c.session << " / " << c.accessibility;
    EXPECT_TRUE((c.sessionKept ? kept("DBUS_SESSION_BUS_ADDRESS", c.session) : away("DBUS_SESSION_BUS_ADDRESS")) &&
                (c.accessibilityKept ? kept("AT_SPI_BUS_ADDRESS", c.accessibility) : away("AT_SPI_BUS_ADDRESS")))
        << "the wrong buses taken away: " << c.session << " / " << c.accessibility;
  }
  restore("DBUS_SESSION_BUS_ADDRESS", session);
  restore("AT_SPI_BUS_ADDRESS", accessibility);
}

// --- the toolkit's questions -------------------------------------------------------------------

// The desktop's accessibility service (org.a11y.Bus) as a stand-in on the session bus: it says
// whether accessibility is on and which bus is its own, or it takes the name and never reads a
// question (a launcher stopped or hung).
class ServiceStandIn {
 public:
  ServiceStandIn(const std::string& session, bool answers, bool on, std::string bus) : on_(on), bus_(std::move(bus)) {
    DBusError error;
    dbus_error_init(&error);
    c_ = dbus_connection_open_private(session.c_str(), &error);
    if (c_) {
      dbus_connection_set_exit_on_disconnect(c_, FALSE);
      // The name may still be an earlier stand-in's, whose going the daemon has yet to see.
      const bool in = dbus_bus_register(c_, &error);
      for (int tries = 0; in && !owner_ && tries < 200; ++tries) {
        owner_ = dbus_bus_request_name(c_, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
                 DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
        if (!owner_) std::this_thread::sleep_for(10ms);
      }
    }
    dbus_error_free(&error);
    if (owner_ && answers) {
      dbus_connection_add_filter(c_, &onMessage, this, nullptr);
      thread_ = std::thread([this] {
        while (!stop_ && dbus_connection_read_write_dispatch(c_, 20)) {
        }
      });
    }
  }
  ~ServiceStandIn() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (!c_) return;
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
  }
  bool ready() const { return owner_; }

 private:
  static DBusHandlerResult onMessage(DBusConnection* c, DBusMessage* m, void* data) {
    const auto* self = static_cast<const ServiceStandIn*>(data);
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(m, "org.freedesktop.DBus.Properties", "Get")) {
      const char* interface = nullptr;
      const char* property = nullptr;
      dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
      reply = dbus_message_new_method_return(m);
      const dbus_bool_t value = self->on_ && property && std::string_view(property) == "IsEnabled";
      DBusMessageIter args, variant;
      dbus_message_iter_init_append(reply, &args);
      dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "b", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &value);
      dbus_message_iter_close_container(&args, &variant);
    } else if (dbus_message_is_method_call(m, "org.a11y.Bus", "GetAddress")) {
      reply = dbus_message_new_method_return(m);
      const char* bus = self->bus_.c_str();
      dbus_message_append_args(reply, DBUS_TYPE_STRING, &bus, DBUS_TYPE_INVALID);
    } else {
      return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    dbus_connection_send(c, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
  }

  bool on_;
  std::string bus_;
  DBusConnection* c_ = nullptr;
  bool owner_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The variables for one case, put back as they were afterwards ("NAME=value" set, "NAME" unset).
class CaseEnvironment {
 public:
  explicit CaseEnvironment(const std::vector<std::string>& values) {
    for (const std::string& v : values) {
      const std::size_t eq = v.find('=');
      const std::string name = v.substr(0, eq);
      const char* was = std::getenv(name.c_str());
      saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
      if (eq == std::string::npos)
        ::unsetenv(name.c_str());
      else
        ::setenv(name.c_str(), v.c_str() + eq + 1, 1);
    }
  }
  ~CaseEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::optional<std::string> variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

// Each of the toolkit's questions that does not come back within the trial's time keeps away
// what it would have waited on, and only that: the session bus when it does not answer Hello;
// the accessibility bridge (AT_SPI_BUS_ADDRESS set to an address nobody can open) when the
// service does not say its status or address, or the accessibility bus that it, the display or
// AT_SPI_BUS_ADDRESS names does not answer Hello; nothing when all answer, nor what the toolkit
// would not ask (the display's bus without a session bus, the service when AT_SPI_BUS_ADDRESS
// is given).
TEST(DesktopBus, WhatDoesNotAnswerIsKeptAwayAndNothingElse) {
  testing::TempFolder folder;
  testing::PrivateBus session(folder.path(), "session"), accessibility(folder.path(), "a11y");
  if (!session.started() || !accessibility.started()) GTEST_SKIP() << "needs dbus-daemon";
  StandIn stalls(StandIn::Kind::Authenticates), stalls2(StandIn::Kind::Authenticates);
  // What the toolkit will meet: a bus that answers (a real daemon), one that stops answering
  // once a client has authenticated, or none.
  enum class Bus { None, Answers, Stalls };
  enum class Service { None, Silent, Off, On };
  const auto address = [&](Bus b, const StandIn& stalled) {
    return b == Bus::Answers ? accessibility.address() : b == Bus::Stalls ? stalled.address() : std::string();
  };
  struct Desktop {
    const char* name;
    Bus session;
    Service service;
    Bus serviceNames;  // the bus the service names, when on
    Bus given;         // AT_SPI_BUS_ADDRESS
    Bus displayNames;  // the bus the X display names
    // What the toolkit gets: the session bus kept or not; AT_SPI_BUS_ADDRESS as it was or the
    // address nobody can open; and the line said ("" when none).
    bool sessionKept;
    bool accessibilityKept;
    const char* line;
  } const desktops[] = {
      {"session bus stalls after the authentication", Bus::Stalls, Service::None, {}, {}, {}, false, true,
       "the desktop bus (DBUS_SESSION_BUS_ADDRESS)"},
      {"no accessibility service", Bus::Answers, Service::None, {}, {}, {}, true, true, ""},
      {"service silent", Bus::Answers, Service::Silent, {}, {}, {}, true, false,
       "the desktop's accessibility service (org.a11y.Bus)"},
      {"service off", Bus::Answers, Service::Off, {}, {}, {}, true, true, ""},
      {"service on, its bus answers", Bus::Answers, Service::On, Bus::Answers, {}, {}, true, true, ""},
      {"service on, its bus stalls", Bus::Answers, Service::On, Bus::Stalls, {}, {}, true, false,
       "the desktop bus (the accessibility bus org.a11y.Bus names)"},
      {"display's bus answers", Bus::Answers, Service::Off, {}, {}, Bus::Answers, true, true, ""},
      {"display's bus stalls", Bus::Answers, Service::Off, {}, {}, Bus::Stalls, true, false,
       "the desktop bus (the accessibility bus the display names)"},
      {"given bus stalls", Bus::Answers, Service::Silent, {}, Bus::Stalls, {}, true, false,
       "the desktop bus (AT_SPI_BUS_ADDRESS)"},
      {"given bus answers, before a silent service", Bus::Answers, Service::Silent, {}, Bus::Answers, {}, true, true, ""},
      {"session bus and display's bus stall", Bus::Stalls, Service::None, {}, {}, Bus::Stalls, false, true,
       "the desktop bus (DBUS_SESSION_BUS_ADDRESS)"},
  };
  for (const Desktop& d : desktops) {
    SCOPED_TRACE(d.name);
    const std::string sessionAddress = d.session == Bus::Stalls ? stalls.address() : session.address();
    std::optional<ServiceStandIn> service;
    if (d.service != Service::None) {
      service.emplace(session.address(), d.service != Service::Silent, d.service == Service::On,
                      address(d.serviceNames, stalls2));
      ASSERT_TRUE(service->ready());
    }
    const std::string given = address(d.given, stalls2);
    CaseEnvironment env({"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress,
                         given.empty() ? "AT_SPI_BUS_ADDRESS" : "AT_SPI_BUS_ADDRESS=" + given,
                         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"});

    ::testing::internal::CaptureStderr();
    const auto started = Clock::now();
    keepSilentBusesAway(address(d.displayNames, stalls2));
    const auto took = Clock::now() - started;
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_LT(took, std::chrono::milliseconds(kBusAnswerMs) + 800ms);
    EXPECT_EQ(variable("DBUS_SESSION_BUS_ADDRESS"), d.sessionKept ? sessionAddress : std::string(kNoBusAddress));
    const auto keptAccessibility = given.empty() ? std::nullopt : std::optional<std::string>(given);
    EXPECT_EQ(variable("AT_SPI_BUS_ADDRESS"),
              d.accessibilityKept ? keptAccessibility : std::optional<std::string>(kNoBusAddress));
    EXPECT_EQ(said, *d.line ? std::string("kazusora: ") + d.line + " does not answer; the program starts without it\n"
                            : std::string());
  }
}

// A bus that authenticates a client and then never answers, which the socket trial alone took
// for a live one: Hello tells it, within the time; a live daemon answers Hello.
TEST(DesktopBus, HelloTellsABusThatStallsAfterTheAuthentication) {
  testing::TempFolder folder;
  testing::PrivateBus daemon(folder.path());
  if (!daemon.started()) GTEST_SKIP() << "needs dbus-daemon";
  StandIn stalls(StandIn::Kind::Authenticates), silent(StandIn::Kind::Silent);
  struct Case {
    std::string address;
    BusAnswer expected;
  } const cases[] = {
      {stalls.address(), BusAnswer::Silent},
      {silent.address(), BusAnswer::Silent},
      {daemon.address(), BusAnswer::Answers},
      {"unix:path=/nonexistent/kz-no-bus", BusAnswer::Absent},
  };
  EXPECT_EQ(tryBus(stalls.address(), 300), BusAnswer::Answers);
  for (const Case& c : cases) {
    const auto started = Clock::now();
    EXPECT_STREQ(nameOf(helloBus(c.address, 300)), nameOf(c.expected)) << c.address;
    EXPECT_LT(Clock::now() - started, 5s) << c.address;
  }
}

// The programs the program starts (a browser, a file manager through xdg-open) get the buses
// the user gave it, not the address the trial put in their place for the toolkit: the value
// the user had, or no variable where the user had none.
TEST(DesktopBus, ProgramsItStartsGetTheUsersAddresses) {
  testing::TempFolder folder;
  testing::PrivateBus session(folder.path());
  if (!session.started()) GTEST_SKIP() << "needs dbus-daemon";
  StandIn stalls(StandIn::Kind::Authenticates), stalls2(StandIn::Kind::Authenticates);
  ServiceStandIn silentService(session.address(), false, false, "");
  ASSERT_TRUE(silentService.ready());
  // A stand-in for xdg-open that writes down the two variables it got.
  const std::string fake = folder.file("xdg-open"), seen = folder.file("seen");
  std::ofstream(fake) << "#!/bin/sh\n{ echo \"${DBUS_SESSION_BUS_ADDRESS-unset}\"; echo \"${AT_SPI_BUS_ADDRESS-unset}\"; } > \""
                      << seen << ".tmp\"\nmv \"" << seen << ".tmp\" \"" << seen << "\"\n";
  ::chmod(fake.c_str(), 0755);
  struct Case {
    std::vector<std::string> env;
    std::string expected;  // the two lines the program saw
  } const cases[] = {
      {{"DBUS_SESSION_BUS_ADDRESS=" + stalls.address(), "AT_SPI_BUS_ADDRESS=" + stalls2.address()},
       stalls.address() + "\n" + stalls2.address() + "\n"},
      // The runtime folder's bus, where the variable is not set.
      {{"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + stalls.folder(), "AT_SPI_BUS_ADDRESS"}, "unset\nunset\n"},
      {{"DBUS_SESSION_BUS_ADDRESS=" + session.address(), "AT_SPI_BUS_ADDRESS"}, session.address() + "\nunset\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = c.env;
    for (const char* more : {"PATH", "DISPLAY=:99", "WAYLAND_DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}) env.push_back(more);
    env[env.size() - 4] = "PATH=" + folder.path() + ":/usr/bin:/bin";
    CaseEnvironment scoped(env);
    ::testing::internal::CaptureStderr();
    keepSilentBusesAway();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said, "") << "nothing was kept away: " << c.expected;
    std::filesystem::remove(seen);
    ASSERT_TRUE(makeSystemDesktop()->openFolder(folder.path()));
    std::optional<std::string> got;
    for (int i = 0; i < 500 && !(got = files::readBytes(seen)); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace kz
