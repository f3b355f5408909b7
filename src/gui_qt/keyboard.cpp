#include "gui_qt/keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>

#include "gui_qt/form_window.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui {

namespace {

bool up(const FormWindow* w) { return w && w->up(); }

// The X window of one of the program's windows, created already; 0 when there is none.
xcb_window_t xWindowOf(QWindow* w) { return w && w->handle() ? static_cast<xcb_window_t>(w->winId()) : 0; }

}  // namespace

void Keyboard::handOver(FormWindow& to) {
  to.activateWindow();
  if (!onX_) return;
  // Under a window manager the activation above is a request, answered later; the window going
  // away meanwhile would leave the X focus to the manager's fallback, and a key typed then
  // would reach no window of ours. A client that has the focus may give it to another of its
  // own windows itself (ICCCM), so the X focus moves now, before the window goes, and the
  // manager's answer only confirms it.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  const xcb_window_t id = xWindowOf(to.windowHandle());
  if (!x11 || !x11->connection() || id == 0) return;
  xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
}

Keyboard::Keyboard(QtFrontEnd& frontEnd) : frontEnd_(frontEnd) {
  onX_ = QGuiApplication::platformName() == QLatin1String("xcb");
  if (onX_) qApp->installNativeEventFilter(this);
}

Keyboard::~Keyboard() {
  if (onX_ && qApp) qApp->removeNativeEventFilter(this);
}

FormWindow* Keyboard::holder() const { return up(holder_) ? holder_.data() : nullptr; }

void Keyboard::remember(FormWindow& window) {
  std::erase_if(order_, [&](const QPointer<FormWindow>& w) { return !w || w == &window; });
  order_.emplace_back(&window);
}

bool Keyboard::opensBehind(const FormWindow& window) const {
  // A window the user's own input opens (a command of the window on top) is the one he asked for.
  if (frontEnd_.takingUserInput()) return false;
  const FormWindow* h = holder();
  return h && h != &window && h->staysOnTop() && !window.staysOnTop();
}

void Keyboard::activate(FormWindow& window, bool raise) {
  remember(window);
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
  holder_ = &window;
  remember(window);
}

void Keyboard::leaving(FormWindow& window) {
  if (holder_ != &window && QApplication::activeWindow() != &window) return;
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    FormWindow* next = *it;
    if (!up(next) || next == &window) continue;
    holder_ = next;
    handOver(*next);
    return;
  }
  holder_ = nullptr;
}

void Keyboard::dialogClosing(QWidget& dialog) {
  // A box or dialog that blocked the windows had the keyboard (Qt has let go of it by the time
  // the window hides), unless another window has taken it since; a menu or tooltip never does.
  if (!dialog.isModal()) return;
  if (QWidget* active = QApplication::activeWindow(); active && active != &dialog) return;
  // A box or dialog still up under this one (a file dialog's question) takes it back itself.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog) return;
  if (FormWindow* to = holder()) handOver(*to);
}

FormWindow* Keyboard::keyTarget(const FormWindow& window, bool spontaneous) const {
  FormWindow* to = holder();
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
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // A key sent to a window destroyed before the key was read: Qt finds no window of its own
  // for it and drops it. It goes to the window with the keyboard instead, where the key filter
  // takes it as any other. (A release has the press's layout.)
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  const QWindowList windows = QGuiApplication::allWindows();
  if (std::ranges::any_of(windows, [&](QWindow* w) { return xWindowOf(w) == key->event; })) return false;
  const FormWindow* to = holder();
  const xcb_window_t target = to ? xWindowOf(to->windowHandle()) : 0;
  if (target == 0) return false;
  key->event = target;
  key->child = XCB_NONE;
  return false;
}

}  // namespace kz::gui
