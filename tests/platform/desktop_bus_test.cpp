// The trial of a desktop bus before the toolkit starts: a bus that takes the connection and
// never answers (a stopped or hung daemon) is told from one that answers, from one that is not
// there, and from a transport the trial does not speak, within its time.
#include "platform/desktop_bus.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace kz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A bus stand-in on a local socket of its own: it listens and never accepts (a stopped daemon,
// whose queue takes the connection), or it answers the first words it reads, or it closes each
// connection at once.
class StandIn {
 public:
  enum class Kind { Silent, Answers, Closes };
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
    address_ = std::string(abstract ? "unix:abstract=" : "unix:path=") + path_ + ",guid=0123456789abcdef";
    if (kind_ != Kind::Silent) thread_ = std::thread([this] { serve(); });
  }
  ~StandIn() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    std::filesystem::remove_all(folder_);
  }
  const std::string& address() const { return address_; }

 private:
  // Each connection in turn, until the socket is shut down.
  void serve() {
    for (;;) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;
      if (kind_ == Kind::Answers) {
        char words[64];
        if (::recv(c, words, sizeof words, 0) > 0) {
          static constexpr char kAnswer[] = "REJECTED EXTERNAL\r\n";
          ::send(c, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        }
      }
      ::close(c);
    }
  }

  Kind kind_;
  std::string folder_, path_, address_;
  int fd_ = -1;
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

}  // namespace
}  // namespace kz
