#include "gui_qt/keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gui_qt/display.h"
#include "gui_qt/file_dialog.h"
#include "gui_qt/form_window.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

namespace {

bool up(const FormWindow* w) { return w && w->up(); }
// Shown, and taking no input: a window the program disabled.
bool disabled(const FormWindow* w) { return up(w) && !w->acceptsInput(); }

// The X window of one of the program's windows, created already; 0 when there is none.
xcb_window_t xWindowOf(QWindow* w) { return w && w->handle() ? static_cast<xcb_window_t>(w->winId()) : 0; }

// A box or dialog that the program opened blocks the window (Qt drops the keys it gets). A file
// dialog's own question is Qt's: it takes its keys as Qt gives them.
bool boxBlocking(QWindow* w) {
  QWindow* box = nullptr;
  return QGuiApplicationPrivate::instance()->isWindowBlocked(w, &box) && box &&
         !fileDialogsOwnBox(QWidget::find(box->winId()));
}

// A window of Qt's own widgets that takes its keys as Qt gives them: a file dialog (its own
// question too) or a pop-up (a menu, a combo box's list, the completer's list).
bool qtsOwn(QWindow* w) {
  if (w->type() == Qt::Popup) return true;
  return !boxBlocking(w) && fileDialogOf(QWidget::find(w->winId()));
}

// An X key event as read, to be sent again later.
std::array<char, 32> rawOf(const xcb_generic_event_t* event) {
  std::array<char, 32> raw{};
  std::memcpy(raw.data(), event, raw.size());
  return raw;
}

}  // namespace

void Keyboard::handOver(FormWindow& to) {
  to.activateWindow();
  if (!onX_) return;
  // Under a window manager the activation above is a request, answered later; the window going
  // away meanwhile would leave the X focus to the manager's fallback, and a key typed then
  // would reach no window of ours. A client that has the focus may give it to another of its
  // own windows itself (ICCCM), so the X focus moves now, before the window goes, and the
  // manager's answer only confirms it.
  xcb_connection_t* c = qtConnection();
  const xcb_window_t id = xWindowOf(to.windowHandle());
  if (!c || id == 0) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  xcb_flush(c);
}

Keyboard::Keyboard(QtFrontEnd& frontEnd) : frontEnd_(frontEnd) {
  onX_ = QGuiApplication::platformName() == QLatin1String("xcb");
  if (onX_) qApp->installNativeEventFilter(this);
}

Keyboard::~Keyboard() {
  if (!onX_ || !qApp) return;  // after the application, its connection has gone with the keeper
  qApp->removeNativeEventFilter(this);
  if (xcb_connection_t* c = qtConnection()) {
    if (keeper_ != 0) xcb_destroy_window(c, keeper_);
    if (marks_ != 0) xcb_destroy_window(c, marks_);
  }
}

FormWindow* Keyboard::holder() const { return up(holder_) ? holder_.data() : nullptr; }

FormWindow* Keyboard::keyWindow() const { return holder() ? holder() : left_.data(); }

void Keyboard::remember(FormWindow& window) {
  std::erase_if(order_, [&](const QPointer<FormWindow>& w) { return !w || w == &window; });
  order_.emplace_back(&window);
}

bool Keyboard::opensBehind(const FormWindow& window) const {
  // A window the user's own input opens (a command of the window on top) is the one he asked for.
  if (frontEnd_.takingUserInput()) return false;
  // Also when it stays on top itself (the main window with its on-top box stored behind the
  // notices window): the one on top that has the keys keeps them and stays in front.
  const FormWindow* h = holder();
  return h && h != &window && h->staysOnTop();
}

void Keyboard::activate(FormWindow& window, bool raise) {
  remember(window);
  if (FormWindow* over = shownOver(window)) {
    // The disabled window comes up with the window over it, which takes the keyboard.
    if (raise) window.raise();
    activate(*over, true);
    return;
  }
  if (raise) window.raise();
  if (opensBehind(window)) {
    // Without a window manager nothing else keeps it in front; a platform that activates
    // every window it shows (offscreen) gives the keyboard back.
    holder_->raise();
    holder_->activateWindow();
    return;
  }
  holder_ = &window;
  window.activateWindow();
}

void Keyboard::activated(FormWindow& window) {
  if (!window.form()) return;
  if (!window.up()) {
    if (keptForWork_ && !holder()) return;  // the keeper keeps the keys for the window to come
    // The window system activated a window that has gone meanwhile (under a window manager Qt
    // asks for a window's activation once it is mapped, which may be after the program hid it
    // again): Qt then takes it for the active window and sends it the keys. The keyboard stays
    // with the window that has it, and the window system is told so.
    if (FormWindow* to = holder() ? holder() : latestUp(&window)) {
      holder_ = to;
      handOver(*to);
    }
    return;
  }
  if (FormWindow* over = shownOver(window)) {
    // Brought up by the window system (a task bar, Alt+Tab): the keys belong to the window over
    // it, which the window manager keeps above it; without one it is raised here.
    remember(window);
    over->raise();
    holder_ = over;
    remember(*over);
    handOver(*over);
    return;
  }
  holder_ = &window;
  remember(window);
}

FormWindow* Keyboard::latestUp(const FormWindow* except, bool notMinimised) const {
  for (auto it = order_.rbegin(); it != order_.rend(); ++it)
    if (up(*it) && *it != except && !(notMinimised && (*it)->isMinimized())) return *it;
  return nullptr;
}

void Keyboard::leaving(FormWindow& window) {
  uncover([&](const Cover& c) { return c.over == &window || c.under == &window; });
  if (holder_ != &window && QApplication::activeWindow() != &window) return;
  // The user's command hides the window he works in, mostly as it opens another (条件設定 hides
  // the main window before the data-count window loads): keys typed until that one is up are
  // typed for it, not for another window still shown (the memo). They wait on the keeper; the
  // end of the work hands the keyboard on if no window has taken it by then (workEnded).
  if (frontEnd_.takingUserInput() && keepKeys(window)) {
    holder_ = nullptr;
    keptForWork_ = true;
    return;
  }
  holder_ = latestUp(&window);
  if (holder_)
    handOver(*holder_);
  else
    keepKeys(window);
}

void Keyboard::workEnded() {
  if (!std::exchange(keptForWork_, false) || holder()) return;
  // Not to a minimised window, which the X focus cannot reach: the keeper would keep it.
  holder_ = latestUp(nullptr, true);
  if (holder_) handOver(*holder_);
}

bool Keyboard::keepKeys(FormWindow& window) {
  // No other window of ours is up: a command hides its window before the window it opens has
  // shown (the main window during the data-count window's load). Keys typed in between would
  // fall to the root window and be lost; the X focus goes to a window of our own instead, and
  // its keys are taken as sent to the window that went, which holds them, or hands them on to
  // the window that has the keyboard by then (nativeEventFilter).
  xcb_connection_t* c = onX_ ? qtConnection() : nullptr;
  if (!c) return false;
  if (keeper_ == 0) keeper_ = makeOwnWindow(c, true);
  if (keeper_ == 0) return false;
  left_ = &window;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, keeper_, XCB_CURRENT_TIME);
  xcb_flush(c);
  return true;
}

void Keyboard::dialogClosing(QWidget& dialog) {
  // A box or dialog that blocked the windows had the keyboard (Qt has let go of it by the time
  // the window hides), unless another window has taken it since; a menu or tooltip never does.
  if (!dialog.isModal()) return;
  const QWidget* active = QApplication::activeWindow();
  // A box or dialog still up under this one (a file dialog's question) takes it back itself.
  const QWidget* modal = QApplication::activeModalWidget();
  if ((!active || active == &dialog) && (!modal || modal == &dialog))
    if (FormWindow* to = holder()) handOver(*to);
  // Keys kept for a box answered before it had the X focus (by a click): where keys go now.
  if (FormWindow* to = keyWindow()) sendKeptKeys(to->windowHandle());
}

void Keyboard::dialogActivated(QWidget& dialog) {
  if (dialog.isModal()) sendKeptKeys(dialog.windowHandle());
}

void Keyboard::sendKeptKeys(QWindow* to) {
  xcb_connection_t* c = forBox_.empty() ? nullptr : qtConnection();
  const xcb_window_t id = xWindowOf(to);
  // Sent to ourselves through the server, behind what it has sent already: each reaches the
  // window that has the X focus when it comes, as a key typed then.
  for (std::array<char, 32>& raw : forBox_) {
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(raw.data());
    key->event = id;
    key->child = XCB_NONE;
    if (c && id != 0) xcb_send_event(c, false, id, XCB_EVENT_MASK_NO_EVENT, raw.data());
  }
  forBox_.clear();
  if (!c || id == 0) return;
  // A key typed now may reach the server before these requests do, and come to us first
  // (a busy server, or a box whose X focus came just before its answer was sent again): a mark
  // behind them tells when they are back, and keys read until then wait behind them. The mark
  // goes to a window of our own that outlives the one the keys went to, so it always comes back.
  if (marks_ == 0) marks_ = makeOwnWindow(c, false);
  if (marks_ != 0) {
    sendOwnMessage(c, marks_, 0);
    ++resent_;
  }
  xcb_flush(c);
}

void Keyboard::resentBack() {
  if (resent_ == 0 || --resent_ > 0) return;
  // Typed after the keys made again: behind them, and behind any of them kept again for a box.
  forBox_.insert(forBox_.end(), typedSince_.begin(), typedSince_.end());
  typedSince_.clear();
  if (forBox_.empty()) return;
  // Still for a box that has not the X focus yet: it takes them once it has it (dialogActivated).
  QWindow* focus = QGuiApplication::focusWindow();
  if (focus && boxBlocking(focus)) return;
  const FormWindow* to = keyWindow();
  sendKeptKeys(focus ? focus : to ? to->windowHandle() : nullptr);
}

void Keyboard::dialogShowing(QWidget& dialog) {
  // Keys read for the program's windows but not handled yet, typed before the box (its answer
  // typed right after the key that asked): Qt would drop them at the windows the box blocks, so
  // they go to the box. Keys read after this find the windows blocked (nativeEventFilter).
  QWindow* box = dialog.windowHandle();
  if (!dialog.isModal() || !box || fileDialogsOwnBox(&dialog)) return;
  using Queue = QWindowSystemInterfacePrivate;
  std::vector<Queue::WindowSystemEvent*> queued;
  while (Queue::WindowSystemEvent* e = Queue::windowSystemEventQueue.takeFirstOrReturnNull()) queued.push_back(e);
  for (Queue::WindowSystemEvent* e : queued) {
    if (e->type == Queue::Key) {
      auto* key = static_cast<Queue::KeyEvent*>(e);
      if (key->window && key->window != box && dynamic_cast<FormWindow*>(QWidget::find(key->window->winId())))
        key->window = box;
    }
    Queue::windowSystemEventQueue.append(e);
  }
}

FormWindow* Keyboard::shownOver(const FormWindow& window) const {
  // A chain (a window over the disabled sum window, itself disabled under its own) ends at the
  // top; the steps are bounded, since covers never form a loop (shown() refuses one).
  const FormWindow* at = &window;
  FormWindow* top = nullptr;
  for (std::size_t step = 0; step <= covers_.size(); ++step) {
    const auto it = std::ranges::find_if(covers_, [&](const Cover& c) { return c.under == at && up(c.over); });
    if (it == covers_.end()) break;
    at = top = it->over;
  }
  return top;
}

void Keyboard::shown(FormWindow& window) {
  // Shown again: Qt wrote its WM_TRANSIENT_FOR anew as it mapped it, or (flags changed) made
  // its X window anew, which the window over it must name.
  for (Cover& c : covers_)
    if (c.over == &window || c.under == &window) belongTo(c, true);
  lastShown_ = &window;
  lastShownWork_ = frontEnd_.work();
  if (!window.acceptsInput()) return;
  // The first window shown while one is disabled goes over it, the one disabled last first;
  // never over a window that lies over this one.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    FormWindow* under = *it;
    if (under == &window || !disabled(under) || shownOver(*under)) continue;
    bool loop = false;
    for (const FormWindow* at = under; at && !loop; at = shownOver(*at)) loop = at == &window;
    for (const Cover& c : covers_) loop = loop || (c.under == &window && c.over == under);
    if (loop) continue;
    cover(*under, window);
    return;
  }
}

void Keyboard::enabledChanged(FormWindow& window) {
  if (window.acceptsInput()) {
    uncover([&](const Cover& c) { return c.under == &window; });
    return;
  }
  if (!up(&window) || shownOver(window)) return;
  // Disabled in the same piece of work that showed another window just before: that one is over it.
  FormWindow* over = lastShown_;
  if (up(over) && over != &window && over->acceptsInput() && lastShownWork_ != 0 &&
      lastShownWork_ == frontEnd_.work())
    cover(window, *over);
}

void Keyboard::cover(FormWindow& under, FormWindow& over) {
  covers_.push_back({&under, &over});
  belongTo(covers_.back(), true);
}

void Keyboard::uncover(const std::function<bool(const Cover&)>& which) {
  std::erase_if(covers_, [&](Cover& c) {
    if (c.under && c.over && !which(c)) return false;
    belongTo(c, false);
    return true;
  });
}

void Keyboard::belongTo(Cover& c, bool to) {
  xcb_connection_t* x = onX_ ? qtConnection() : nullptr;
  const xcb_window_t id = c.over ? xWindowOf(c.over->windowHandle()) : 0;
  if (!x || id == 0) return;
  if (!to) {
    if (c.before != 0)
      xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &c.before);
    else
      xcb_delete_property(x, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(x);
    return;
  }
  const xcb_window_t parent = c.under ? xWindowOf(c.under->windowHandle()) : 0;
  if (parent == 0) return;
  if (!c.known) {
    // What Qt wrote (a tool window belongs to the program's group leader), put back at the end.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
      c.before = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    c.known = true;
  }
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
  xcb_flush(x);
}

FormWindow* Keyboard::keyTarget(const FormWindow& window, bool spontaneous) const {
  FormWindow* to = holder() ? holder() : latestUp(&window);
  if (!to || to == &window) return nullptr;
  // On X a key goes to the window the server's focus is on, which lags behind the program's
  // after a window opens or closes: a key sent to another of its windows was typed after the
  // change. Elsewhere keys go where the platform says, but never to a window that went away.
  if (up(&window) && !(onX_ && spontaneous)) return nullptr;
  return to;
}

bool Keyboard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
  if (type == XCB_CLIENT_MESSAGE) {
    if (marks_ == 0 || reinterpret_cast<xcb_client_message_event_t*>(event)->window != marks_) return false;
    resentBack();
    return true;
  }
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // Keys made again are still on their way back (those come sent, not typed): one typed since
  // waits behind them.
  if (resent_ > 0 && !(event->response_type & 0x80)) {
    typedSince_.push_back(rawOf(event));
    return true;
  }
  // A key sent to a window destroyed before the key was read: Qt finds no window of its own
  // for it and drops it. It goes to the window with the keyboard instead, where the key filter
  // takes it as any other. (A release has the press's layout.)
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  const QWindowList windows = QGuiApplication::allWindows();
  if (const auto at = std::ranges::find_if(windows, [&](QWindow* w) { return xWindowOf(w) == key->event; });
      at != windows.end()) {
    // Qt gives a key to the window that has the X focus, and drops it there when a box blocks
    // that window. Typed before the box had the X focus (its answer typed right after the key
    // that asked, a window manager slow to focus it), the key is kept, and made again for the
    // box once it has the focus (dialogActivated), in the order typed. A key the server sent to
    // a file dialog or a pop-up itself was typed there: Qt's, also while a busy program has not
    // yet taken that window's activation. (The program's own boxes keep the keys typed across
    // their answer in order this way.)
    QWindow* target = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : *at;
    if (!boxBlocking(target) || qtsOwn(*at)) return false;
    forBox_.push_back(rawOf(event));
    return true;
  }
  // Keys that came to the keeper, or to a box gone meanwhile, while no window was up: to the
  // window that went.
  const FormWindow* to = keyWindow();
  const xcb_window_t target = to ? xWindowOf(to->windowHandle()) : 0;
  if (target == 0) return false;
  key->event = target;
  key->child = XCB_NONE;
  return false;
}

}  // namespace kz::gui
