#include "gui_qt/display.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>  // xcb_poll_for_reply

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/desktop_bus.h"
#include "platform/end_request.h"

namespace kz::gui {

namespace {

// The value of a Qt command-line option ("-platform xcb", "--platform xcb"), or "".
std::string argument(int argc, char** argv, const char* option) {
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg, option) == 0) return argv[i + 1];
  }
  return {};
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

enum class Platform { X, Other, Unsure };

// The platform Qt will open: its -platform argument, else QT_QPA_PLATFORM (the first of a list,
// without its options), else X unless the session is a Wayland one, where Qt may choose either.
Platform platformOf(int argc, char** argv, std::string& name) {
  name = argument(argc, argv, "-platform");
  if (name.empty()) name = environment("QT_QPA_PLATFORM");
  if (!name.empty()) {
    name = name.substr(0, name.find(';'));
    name = name.substr(0, name.find(':'));
    return name == "xcb" ? Platform::X : Platform::Other;
  }
  if (!environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland")
    return Platform::Unsure;
  return Platform::X;
}

// The X display Qt's xcb platform opens: its -display argument, else DISPLAY.
std::string xDisplayName(int argc, char** argv) {
  const std::string given = argument(argc, argv, "-display");
  return given.empty() ? environment("DISPLAY") : given;
}

std::string noDisplayLine(const std::string& display) {
  return display.empty() ? "kazusora: no display: DISPLAY is not set\n"
                         : "kazusora: cannot open display " + display + "\n";
}

// What Qt's fatal error while the application is made is replaced by.
std::string gFailureLine;
QtMessageHandler gPreviousHandler = nullptr;

// Qt's other messages while the application is made, held back: when the display cannot be
// opened, Qt warns twice before its fatal error ("could not connect to display", "Could not
// load the Qt platform plugin"), and the user is to read one plain line instead.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> gHeld;

void pass(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (gPreviousHandler)
    gPreviousHandler(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void onStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    gHeld.push_back({type, context.category ? QByteArray(context.category) : QByteArray(), message});
    return;
  }
  // Qt would abort() on return. Nothing of the user's has been written yet.
  std::fputs(gFailureLine.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// The messages held back, once the application is made, as Qt would have given them.
void passHeld() {
  for (const HeldMessage& m : std::exchange(gHeld, {})) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? nullptr : m.category.constData());
    pass(m.type, context, m.text);
  }
}

// How long the X server may leave the start without an answer (a server or an ssh tunnel that
// takes the connection and stalls) before the start gives up on the display.
constexpr int kStartAnswerMs = 10'000;
// How often the server is asked, through the trial connection, while Qt connects.
constexpr int kStartQuestionGapMs = 1'000;

void blockSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

// Whether the reply to the request `sequence` has come (an error is an answer too); read
// without blocking.
bool replied(xcb_connection_t* c, unsigned int sequence) {
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  const bool came = xcb_poll_for_reply(c, sequence, &reply, &error) != 0;
  std::free(reply);
  std::free(error);
  return came;
}

int remainingMs(std::chrono::steady_clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Watches the start on the X display from a thread of its own, since xcb_connect and Qt's own
// connecting wait on the server without a bound: a server that leaves them without an answer
// for kStartAnswerMs ends the start with the plain line and status 1, and an end signal ends
// it at once, as its default action would (nothing of the user's has been written yet). Until
// the trial connection is made the time runs from the start; once it is (`connected`), the
// server is asked through it every kStartQuestionGapMs while Qt connects, so that a slow
// display that answers (a remote one) is waited for, and one that stalls is not.
class StartWatch {
 public:
  explicit StartWatch(std::string failureLine) : failureLine_(std::move(failureLine)) {
    if (pipe2(control_, O_CLOEXEC) != 0) return;
    const int endNotice = endRequestNotice();
    try {
      thread_ = std::thread([this, endNotice] { watch(endNotice); });
    } catch (const std::system_error&) {
      // No watch: the start goes on unbounded, as before.
    }
  }
  ~StartWatch() {
    tell('s');
    if (thread_.joinable()) thread_.join();
    for (const int fd : control_)
      if (fd >= 0) close(fd);
  }
  StartWatch(const StartWatch&) = delete;
  StartWatch& operator=(const StartWatch&) = delete;

  // The trial connection is made; from now on the server is asked through it.
  void connected(xcb_connection_t* trial) {
    trial_ = trial;
    tell('c');
  }

 private:
  void tell(char what) {
    if (control_[1] < 0) return;
    [[maybe_unused]] const ssize_t n = write(control_[1], &what, 1);
  }

  // What woke the wait: the end of `until`, a request to end, or a word from the UI thread.
  enum class Woken { Time, End, Connected, Stop, Input };
  Woken wait(int endNotice, int input, std::chrono::steady_clock::time_point until) {
    pollfd fds[] = {{control_[0], POLLIN, 0}, {endNotice, POLLIN, 0}, {input, POLLIN, 0}};
    for (;;) {
      const int ready = poll(fds, 3, remainingMs(until));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return Woken::Time;
      if (fds[1].revents != 0) return Woken::End;
      if (fds[0].revents != 0) {
        char what = 's';
        if (read(control_[0], &what, 1) != 1) return Woken::Stop;
        return what == 'c' ? Woken::Connected : Woken::Stop;
      }
      return Woken::Input;
    }
  }

  [[noreturn]] void giveUp() {
    std::fputs(failureLine_.c_str(), stderr);
    std::_Exit(1);
  }

  void watch(int endNotice) {
    // The signals are the handlers' to take, on the UI thread.
    blockSignals();
    using Clock = std::chrono::steady_clock;
    // The trial connection.
    switch (wait(endNotice, -1, Clock::now() + std::chrono::milliseconds(kStartAnswerMs))) {
      case Woken::Time: giveUp();
      case Woken::End: endAsRequested();
      case Woken::Stop: return;
      case Woken::Connected:
      case Woken::Input: break;
    }
    // Qt's connection, while the server answers the trial's questions.
    xcb_connection_t* const trial = trial_;
    const int socket = xcb_get_file_descriptor(trial);
    for (;;) {
      const unsigned int question = xcb_get_input_focus(trial).sequence;
      xcb_flush(trial);
      const auto until = Clock::now() + std::chrono::milliseconds(kStartAnswerMs);
      for (;;) {
        // Reads what has come (the trial selects no events), so that the reply is there.
        std::free(xcb_poll_for_event(trial));
        const bool answered = replied(trial, question);
        // A server gone: Qt's connection fails too, and says so through its fatal error.
        if (xcb_connection_has_error(trial) != 0) return;
        if (answered) break;
        switch (wait(endNotice, socket, until)) {
          case Woken::Time: giveUp();
          case Woken::End: endAsRequested();
          case Woken::Stop:
          case Woken::Connected: return;
          case Woken::Input: break;
        }
      }
      switch (wait(endNotice, -1, Clock::now() + std::chrono::milliseconds(kStartQuestionGapMs))) {
        case Woken::End: endAsRequested();
        case Woken::Stop:
        case Woken::Connected: return;
        case Woken::Time:
        case Woken::Input: break;
      }
    }
  }

  std::string failureLine_;
  int control_[2] = {-1, -1};
  std::atomic<xcb_connection_t*> trial_{nullptr};
  std::thread thread_;
};

// The accessibility bus the display names: its root window's AT_SPI_BUS, which the desktop's
// accessibility launcher sets once its bus runs, and which Qt's bridge on xcb connects to
// whatever the desktop's accessibility setting; "" when there is none. Read as Qt reads it.
std::string accessibilityBusNamedBy(xcb_connection_t* c, int screenNumber) {
  static constexpr char kName[] = "AT_SPI_BUS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
  const xcb_atom_t property = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(atom);
  if (property == XCB_ATOM_NONE) return {};
  xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screen.rem > 0; ++i) xcb_screen_next(&screen);
  if (screen.rem == 0) return {};
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, screen.data->root, property, XCB_ATOM_STRING, 0, 128), nullptr);
  std::string address;
  if (reply)
    address.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(std::max(xcb_get_property_value_length(reply), 0)));
  std::free(reply);
  return address;
}

}  // namespace

std::unique_ptr<QApplication> openApplication(int& argc, char** argv) {
  std::string platform;
  const Platform kind = platformOf(argc, argv, platform);
  const std::string display = xDisplayName(argc, argv);
  // The trial connection stays open until Qt has its own: a server whose last client leaves
  // resets itself (a bare X server, one started by xinit), and Qt's connection would meet it
  // in the middle of the reset.
  xcb_connection_t* trial = nullptr;
  std::optional<StartWatch> watch;
  std::string accessibilityBus;
  if (kind == Platform::X) {
    watch.emplace(noDisplayLine(display));
    // Tried first, so that the common case says only what is wrong, without Qt's warnings.
    int screen = 0;
    trial = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    if (xcb_connection_has_error(trial) != 0) {
      xcb_disconnect(trial);
      std::fputs(noDisplayLine(display).c_str(), stderr);
      return nullptr;
    }
    watch->connected(trial);
    accessibilityBus = accessibilityBusNamedBy(trial, screen);
  }
  // Qt would wait on a desktop bus that takes the connection and never answers.
  keepSilentBusesAway(accessibilityBus);
  // The display may still go in the moment between, or the platform be another one.
  gFailureLine = kind == Platform::Other ? "kazusora: cannot open the display (Qt platform \"" + platform + "\")\n"
                                         : noDisplayLine(display);
  gPreviousHandler = qInstallMessageHandler(&onStartMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  watch.reset();  // before the trial connection goes
  qInstallMessageHandler(gPreviousHandler);
  if (trial) xcb_disconnect(trial);
  passHeld();
  return app;
}

// --- the server's answer and hang-up --------------------------------------------------------------------

xcb_connection_t* qtConnection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::uint32_t makeOwnWindow(xcb_connection_t* c, bool keys) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return 0;
  const xcb_window_t id = xcb_generate_id(c);
  const std::uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, keys ? XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK : 0, keys ? values : nullptr);
  if (keys) xcb_map_window(c, id);
  return id;
}

void sendOwnMessage(xcb_connection_t* c, std::uint32_t window, std::uint32_t value) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = window;
  m.type = XCB_ATOM_NONE;
  m.data.data32[0] = value;
  xcb_send_event(c, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
}

bool displayAnswers(int ms) {
  xcb_connection_t* const c = qtConnection();
  if (!c) return true;
  if (xcb_connection_has_error(c)) return false;
  const unsigned int sequence = xcb_get_input_focus(c).sequence;
  if (xcb_flush(c) <= 0) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (replied(c, sequence)) return true;
    if (xcb_connection_has_error(c)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < until);
  xcb_discard_reply(c, sequence);
  return false;
}

namespace {

// True when the server answers one request within `ms`. Asked on a thread of its own, which
// may block for good: xcb's writer may itself be waiting on the server (a full buffer). When
// it does not answer, the connection is closed for reading (shutdown(2): the descriptor stays
// xcb's), which brings every call waiting on it back with a connection error, the question's
// too. Reading alone: a write after a close for writing would raise SIGPIPE, and a
// closed reading side wakes a waiting writer too, since xcb reads while it waits to write.
bool answersOrIsClosed(xcb_connection_t* connection, int socket, int ms) {
  int done[2];
  if (pipe2(done, O_CLOEXEC) != 0) return true;
  bool answered = true;
  try {
    std::thread question([connection, answeredFd = done[1]] {
      blockSignals();
      std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = write(answeredFd, &byte, 1);
    });
    pollfd fd{done[0], POLLIN, 0};
    int ready = 0;
    do ready = poll(&fd, 1, ms);
    while (ready < 0 && errno == EINTR);
    answered = ready > 0;
    if (!answered) shutdown(socket, SHUT_RD);
    question.join();
  } catch (const std::system_error&) {
    // No thread for the question: nothing is closed on a guess.
  }
  close(done[0]);
  close(done[1]);
  return answered;
}

}  // namespace

DisplayWatch::DisplayWatch() {
  xcb_connection_t* const connection = qtConnection();
  if (!connection || pipe2(stopFds_, O_CLOEXEC) != 0) return;
  displayName_ = environment("DISPLAY");
  const int socket = xcb_get_file_descriptor(connection);
  thread_ = std::thread([this, connection, socket, stop = stopFds_[0], endNotice = endRequestNotice()] {
    // The signals are the UI thread's to take.
    blockSignals();
    // POLLRDHUP alone: the socket's ordinary input (events, replies) does not wake the poll;
    // the server's end of the connection, or an error on it, does.
    pollfd fds[] = {{socket, POLLRDHUP, 0}, {stop, POLLIN, 0}, {endNotice, POLLIN, 0}};
    for (;;) {
      if (poll(fds, 3, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0 || (fds[0].revents & POLLNVAL) != 0) return;
      if (fds[0].revents != 0) {
        gone_ = Gone::HungUp;
        noteEndRequest(SIGHUP);
        return;
      }
      if (fds[2].revents != 0) {
        fds[2].fd = -1;  // asked once
        if (!answersOrIsClosed(connection, socket, kDisplayAnswerMs)) {
          gone_ = Gone::Silent;
          std::fputs(kNoAnswerLine, stderr);
          return;
        }
      }
    }
  });
}

DisplayWatch::~DisplayWatch() {
  if (thread_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(stopFds_[1], &byte, 1);
    thread_.join();
  }
  for (int fd : stopFds_)
    if (fd >= 0) close(fd);
}

}  // namespace kz::gui
