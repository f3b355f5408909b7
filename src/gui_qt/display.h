// The X display as the program meets it from outside Qt's event loop: whether there is one to
// start on, and whether its server has hung up while the program waits on something else.
//
//   auto app = kz::gui::openApplication(argc, argv);   // nullptr: no display, message printed
//   if (!app) return 1;
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class QApplication;
struct xcb_connection_t;

namespace kz::gui {

// Qt's connection to the X server; null on another platform or before the application.
xcb_connection_t* qtConnection();
// A 1×1 input-only window of the program's own, off the screen, for what the X server sends
// the program itself: not mapped and taking no input (`keys` false), or mapped, left alone by
// a window manager and taking the keys sent to it while it has the focus (`keys` true). 0 when
// the screen cannot be read.
std::uint32_t makeOwnWindow(xcb_connection_t* c, bool keys);
// A client message carrying `value` to such a window, queued behind what the program asked of
// the server before: it comes back behind what the server sent before it (not flushed).
void sendOwnMessage(xcb_connection_t* c, std::uint32_t window, std::uint32_t value);

// Makes the QApplication. Qt ends a start whose platform cannot be opened with abort() (a core
// dump, and a text that blames the installation); a start without its X display (an ssh session
// without X forwarding, DISPLAY unset or naming no server, or a server gone during the
// connection) instead prints one plain line naming the display on stderr and gets nullptr, so
// that the caller ends with status 1 before anything of the user's is written. The display is
// tried before Qt is asked wherever Qt will take the X display (xcb); Qt's own fatal error while
// the application is made ends the process the same way (std::_Exit(1)) for the rest. Then,
// still before Qt, the desktop's buses are tried (keepSilentBusesAway, platform/desktop_bus.h),
// with the accessibility bus that the X display names.
std::unique_ptr<QApplication> openApplication(int& argc, char** argv);

// How long the X server has to answer once the program is to end, before it is taken for one
// that no longer answers (stopped, hung, a stalled remote display). A live one answers in well
// under a millisecond.
inline constexpr int kDisplayAnswerMs = 500;
// What the program says when it gives such a display up.
inline constexpr const char* kNoAnswerLine = "kazusora: the display does not answer; the program ends without it\n";

// False when the program's X server is asked and does not answer within `ms` (stopped, hung,
// a stalled remote display): one request that has a reply, read without blocking (Qt's reader
// thread may take the reply in; xcb hands it over). A live server answers in well under a
// millisecond. Without an X connection (another platform) there is nothing to wait on: true.
bool displayAnswers(int ms);

// Watches the X connection's socket, on a thread of its own, for the server's hang-up (it
// crashed, a remote display dropped, a logout without a session manager) and notes it at once
// as a hang-up (noteEndRequest(SIGHUP)), so that a wait that does not pass over Qt's queue (an
// HTTP request) gives up as it does on a signal. The socket is only polled, never read: it is
// xcb's.
//
// At the end request it also asks the server once (kDisplayAnswerMs): the UI thread may be
// waiting on a server that no longer answers (a caret's blink repaints, and the repaint waits
// for the server), where it would never take the request up. Then the watch closes the
// connection for reading, so that every call of xcb's waiting on it returns with a connection
// error and Qt reports the display's loss on the UI thread, whose shutdown then writes the
// user's files without it. Nothing is watched on other platforms. The thread stops with the
// object, which must go before the QApplication.
class DisplayWatch {
 public:
  enum class Gone { No, HungUp, Silent };

  DisplayWatch();
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // Whether, and how, the display has been lost to the watch's eyes; any thread.
  Gone gone() const noexcept { return gone_.load(); }
  // The display watched, as DISPLAY names it.
  const std::string& displayName() const { return displayName_; }

 private:
  std::string displayName_;
  std::atomic<Gone> gone_{Gone::No};
  int stopFds_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace kz::gui
