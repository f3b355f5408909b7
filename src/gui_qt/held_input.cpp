#include "gui_qt/held_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileOpenEvent>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <vector>
#include <xcb/xcb.h>

#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/display.h"
#include "gui_qt/file_dialog.h"
#include "gui_qt/form_window.h"
#include "gui_qt/keyboard.h"

namespace kz::gui {

namespace {

// The user's input to a window, and what Qt makes of it (a double click, a context menu).
bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

// A held input's turn.
class Turn : public QEvent {
 public:
  explicit Turn(quint64 id) : QEvent(eventType()), id(id) {}
  static QEvent::Type eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  const quint64 id;
};

// Its form's Load, QueryUnload or Unload handler is running.
bool busy(const FormWindow* w) { return w && w->form() && (w->form()->inLoadEvent() || w->form()->unloading()); }

// The form window of a widget, or of the window-system window the input first comes to.
FormWindow* formWindowOf(QObject* object) {
  if (object->isWidgetType()) return dynamic_cast<FormWindow*>(static_cast<QWidget*>(object)->window());
  if (object->isWindowType()) return dynamic_cast<FormWindow*>(QWidget::find(static_cast<QWindow*>(object)->winId()));
  return nullptr;
}

// The window of a widget, or the window-system window itself, has gone (a box or menu of Qt's
// own, its answer given).
bool windowGone(QObject* object) {
  if (object->isWidgetType()) return !static_cast<QWidget*>(object)->window()->isVisible();
  return object->isWindowType() && !static_cast<QWindow*>(object)->isVisible();
}

// A pop-up (a menu, a combo box's list, a completer's list) that the widget lies in, or the
// window-system window of one.
bool inPopup(QObject* object) {
  if (object->isWidgetType()) return static_cast<QWidget*>(object)->window()->windowType() == Qt::Popup;
  return object->isWindowType() && static_cast<QWindow*>(object)->type() == Qt::Popup;
}

const QPointingDevice* deviceOf(const QPointerEvent* e) {
  return e->pointingDevice() ? e->pointingDevice() : QPointingDevice::primaryPointingDevice();
}

QPlatformInputContext* inputContext() {
  const QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
  return platform ? platform->inputContext() : nullptr;
}

// The message a handler's end sends through the X server comes back to the program as the
// window system's own input does; the window system's queue then hands it on, behind the input
// the server sent before it, as this event to the application.
const QString kEndMessageScheme = QStringLiteral("x-kazusora-held-input");

// Keep only the newest of a list that nothing else trims.
template <class T>
void keepNewest(std::vector<T>& list, std::size_t most) {
  if (list.size() > most) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(most));
}

// What the turn needs to make the input again. The window system brings a key, press, move or
// wheel to the window first; one that reached a widget without it (a scripted user's) is put
// in the window's coordinates. nullptr: nothing to keep.
std::unique_ptr<QEvent> toKeep(QObject* watched, FormWindow& window, QEvent* event) {
  const bool atWidget = watched->isWidgetType();
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod: return std::unique_ptr<QEvent>(event->clone());
    case QEvent::MouseButtonDblClick:
      // Qt makes it again from the press it came with. One sent straight to a widget stands
      // for the second press, which came without one of its own.
      if (!atWidget) return nullptr;
      [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      if (!atWidget) return std::unique_ptr<QEvent>(event->clone());
      const auto* m = static_cast<QMouseEvent*>(event);
      const QEvent::Type type =
          event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
      auto copy = std::make_unique<QMouseEvent>(type, static_cast<QWidget*>(watched)->mapTo(&window, m->position()),
                                                m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                                                deviceOf(m));
      copy->setTimestamp(m->timestamp());
      return copy;
    }
    case QEvent::Wheel: {
      if (!atWidget) return std::unique_ptr<QEvent>(event->clone());
      const auto* w = static_cast<QWheelEvent*>(event);
      auto copy = std::make_unique<QWheelEvent>(static_cast<QWidget*>(watched)->mapTo(&window, w->position()),
                                                w->globalPosition(), w->pixelDelta(), w->angleDelta(), w->buttons(),
                                                w->modifiers(), w->phase(), w->inverted(),
                                                Qt::MouseEventNotSynthesized, deviceOf(w));
      copy->setTimestamp(w->timestamp());
      return copy;
    }
    default: return nullptr;  // a context menu: Qt makes it again from the press or key it came from
  }
}

}  // namespace

HeldInput::HeldInput(const Keyboard& keyboard) : keyboard_(keyboard) {
  onX_ = qtConnection() != nullptr;
  if (onX_) qApp->installNativeEventFilter(this);
}

HeldInput::~HeldInput() {
  if (!onX_ || !qApp) return;
  qApp->removeNativeEventFilter(this);
  if (xcb_connection_t* c = qtConnection(); c && endWindow_ != 0) xcb_destroy_window(c, endWindow_);
}

HeldInput::KeyId HeldInput::idOf(const QKeyEvent& k) {
  return {k.type(), k.nativeScanCode(), k.nativeModifiers(), k.timestamp()};
}

bool HeldInput::waits(const FormWindow* w) const {
  // A window that went while none of ours is up yet (its command hid it before the window it
  // opens has shown): what the keeper brought it waits for the next window.
  return busy(w) || std::ranges::any_of(closing_, [w](const Closing& c) { return c.window == w; }) ||
         (w && (opensALoad(w) || (!w->up() && !keyboard_.holder())));
}

bool HeldInput::holdsFor(const FormWindow* w) const {
  // Behind the window's own held input, and behind any whose turn is due: typed ahead, input
  // acts in the order it was typed, also where it went to another window (a key the window
  // system sent to the window that the held key's command then opens).
  return w && (waits(w) || std::ranges::any_of(held_, [&](const Held& h) { return h.window == w || !waits(h.window); }));
}

bool HeldInput::holdsKeyFor(const FormWindow* w) const {
  // Keys are one stream: a key typed after a held key acts after it, also where the window
  // system sent it to a window that takes its input at once (a please-wait window that came up
  // meanwhile). A click there still acts at once (its キャンセル).
  return w && (holdsFor(w) || std::ranges::any_of(held_, [](const Held& h) {
                 return h.event->type() == QEvent::KeyPress || h.event->type() == QEvent::KeyRelease;
               }));
}

bool HeldInput::opensALoad(const FormWindow* w) const {
  // The window whose command opened (or closes) a window that is still loading: a key typed
  // after that command's key belongs after it, where the keyboard goes once it is done (the
  // window that opened the other is often hidden by the same command). A window whose command
  // is not running, such as a please-wait window's キャンセル, takes its input at once.
  if (!w->form() || !w->form()->handlerRunning()) return false;
  return !closing_.empty() || std::ranges::any_of(forms::loadedForms(), [w](const forms::Form* f) {
           return f != w->form() && (f->inLoadEvent() || f->unloading());
         });
}

bool HeldInput::focusHolds() const {
  QWindow* focus = QGuiApplication::focusWindow();
  return focus && holdsFor(formWindowOf(focus));
}

void HeldInput::askInputMethod() const {
  if (inputContext()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool HeldInput::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
  if (type == XCB_CLIENT_MESSAGE) {
    const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (endWindow_ == 0 || m->window != endWindow_) return false;
    // Queued behind the input the window system has already taken from the server (Qt's own
    // entry for this event delivers it at once).
    QWindowSystemInterfacePrivate::windowSystemEventQueue.append(new QWindowSystemInterfacePrivate::FileOpenEvent(
        QUrl(kEndMessageScheme + u':' + QString::number(m->data.data32[0]))));
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
    return true;
  }
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  // The window system hands the key to the input method before any event filter sees it. While
  // the focus window holds its input, its boxes take none, so the key comes on to be held; it
  // goes to the input method at its turn.
  if (!inputContext() || !focusHolds()) return false;
  askInputMethod();
  const auto* k = reinterpret_cast<xcb_key_press_event_t*>(event);
  keptFromInputMethod_.push_back({type == XCB_KEY_PRESS ? QEvent::KeyPress : QEvent::KeyRelease, k->detail, k->state, k->time});
  keepNewest(keptFromInputMethod_, 64);
  return false;
}

void HeldInput::handlerEnded(FormWindow* window) {
  if (window && onX_) sendEndMessage(*window);
  release();
}

void HeldInput::sendEndMessage(FormWindow& window) {
  xcb_connection_t* c = qtConnection();
  if (!c) return;
  // A window of our own that is never shown: nothing but these messages comes to it.
  if (endWindow_ == 0) endWindow_ = makeOwnWindow(c, false);
  if (endWindow_ == 0) return;
  std::erase_if(closing_, [&](const Closing& c) { return !c.window || c.window == &window; });
  closing_.push_back({&window, ++nextMessage_});
  sendOwnMessage(c, endWindow_, nextMessage_);
  xcb_flush(c);
}

void HeldInput::endMessageCame(quint32 message) {
  std::erase_if(closing_, [&](const Closing& c) { return !c.window || c.message == message; });
  release();
  if (!focusHolds()) askInputMethod();
}

bool HeldInput::keysBackFirst(QObject* watched, QEvent* event) {
  if (withInputMethod_.empty() || QWindowSystemInterface::windowSystemEventsQueued() == 0) return false;
  // The input method answers its keys in order, but gives a key back through the window
  // system's queue while its text comes at once: the key typed before the text acts first.
  const QPointer<QObject> receiver(watched);
  QWindowSystemInterface::flushWindowSystemEvents();
  if (!receiver) return true;
  QObject* focus = QGuiApplication::focusObject();
  if (!focus || focus == receiver) return false;
  QCoreApplication::sendEvent(focus, event);  // where a key moved the focus, as the text would go now
  return true;
}

bool HeldInput::holds(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    return hidesFocusMove(watched, static_cast<QFocusEvent*>(event));
  if (event->type() == QEvent::FileOpen && watched == qApp) {
    const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
    if (url.scheme() != kEndMessageScheme) return false;
    endMessageCame(url.path().toUInt());
    return true;
  }
  if (event->type() == QEvent::InputMethod && keysBackFirst(watched, event)) return true;
  if (replaying_) return false;
  if (event->type() == QEvent::InputMethodQuery) {
    // While its window holds its input a box takes no input method: the keys come on to be
    // held, and reach the input method at their turn.
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    if (query->queries() != Qt::ImEnabled || watched != QGuiApplication::focusObject() || !focusHolds()) return false;
    query->setValue(Qt::ImEnabled, false);
    return true;
  }
  if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && !withInputMethod_.empty()) {
    // A key the input method gives back after its turn acts where it is sent.
    const auto it = std::ranges::find(withInputMethod_, idOf(*static_cast<QKeyEvent*>(event)));
    if (it != withInputMethod_.end()) {
      withInputMethod_.erase(withInputMethod_.begin(), it + 1);
      return false;
    }
  }
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken by the focus: no shortcut acts now, and the key comes on to be held. Its
    // shortcut is looked for at its turn.
    if (!holdsKeyFor(formWindowOf(watched))) return false;
    event->accept();
    return true;
  }
  // Only what the window system brought: a parent's copy of an input a widget ignored is not.
  if (!event->spontaneous() || !isUserInput(event->type())) return false;
  FormWindow* w = formWindowOf(watched);
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (event->type() == QEvent::KeyPress && !w && windowGone(watched)) {
    // Sent to a pop-up that has gone (a menu, a combo box's list, the completer's list): Qt's,
    // as is any key while a file dialog is up; a plain Qt program gives it to the hidden pop-up,
    // which took the key that closed it as Qt offered it as a shortcut. Sent to one of the
    // program's boxes answered since, it was typed after the answer for the window under it,
    // while the window system still sent keys to the box: it waits for the work the answer goes
    // on with, which often opens another window, and then acts where the keyboard is, as a key
    // typed after the answer would; with no work at hand it is made again there at once. Its
    // release is left there: the press is what acts.
    const auto& k = *static_cast<QKeyEvent*>(event);
    if (inPopup(watched) || fileDialogOf(QApplication::activeModalWidget())) return false;
    w = keyboard_.keyWindow();
    if (!w) return false;
    if (!std::ranges::any_of(forms::loadedForms(), [](const forms::Form* f) { return f->handlerRunning(); })) {
      if (QWindow* window = w->windowHandle()) remakeKey(k, *window);
      event->accept();
      return true;
    }
  } else if (!(key ? holdsKeyFor(w) : holdsFor(w))) {
    return false;
  }
  if (std::unique_ptr<QEvent> kept = toKeep(watched, *w, event)) {
    bool toInputMethod = false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      const auto it = std::ranges::find(keptFromInputMethod_, idOf(*static_cast<QKeyEvent*>(event)));
      toInputMethod = it != keptFromInputMethod_.end();
      if (toInputMethod) keptFromInputMethod_.erase(it);
    }
    held_.push_back({nextId_++, w, std::move(kept), false, toInputMethod});
  }
  event->accept();  // taken: Qt offers it to no parent
  if (focusMoved_) takeBackFocus();
  // Held behind input whose turn is due (its window's work over): its turn is posted with them.
  release();
  return true;
}

bool HeldInput::hidesFocusMove(QObject* watched, const QFocusEvent* event) {
  if (restoring_) return true;
  if (replaying_ || event->reason() != Qt::MouseFocusReason || !holdsFor(formWindowOf(watched))) return false;
  if (!focusMoved_) {
    focusMoved_ = true;
    focusBefore_ = event->type() == QEvent::FocusOut ? static_cast<QWidget*>(watched) : nullptr;
  }
  return true;
}

void HeldInput::takeBackFocus() {
  focusMoved_ = false;
  const QScopedValueRollback<bool> restoring(restoring_, true);
  if (QWidget* before = focusBefore_.data())
    before->setFocus(Qt::OtherFocusReason);
  else if (QWidget* now = QApplication::focusWidget())
    now->clearFocus();
  focusBefore_ = nullptr;
}

void HeldInput::release() {
  if (inPump_) return;  // the handler that pumps comes back to a loop first
  // Each window's inputs in order: a window whose handler still runs keeps all of its own.
  std::vector<const FormWindow*> loading;
  for (Held& h : held_) {
    const FormWindow* w = h.window;
    if (std::ranges::find(loading, w) != loading.end()) continue;
    if (waits(w)) {
      loading.push_back(w);
      continue;
    }
    if (h.posted) continue;
    h.posted = true;
    QCoreApplication::postEvent(this, new Turn(h.id));
  }
}

void HeldInput::customEvent(QEvent* event) {
  if (event->type() != Turn::eventType()) return QObject::customEvent(event);
  const quint64 id = static_cast<Turn*>(event)->id;
  auto it = std::ranges::find(held_, id, &Held::id);
  if (it == held_.end()) return release();  // taken at an earlier turn
  if (inPump_) {
    it->posted = false;  // a handler at work: the turn comes once it is back in a loop
    return;
  }
  // The first input due goes first: one held again in its place may come before this one.
  if (const auto first = std::ranges::find_if(held_, [&](const Held& h) { return !waits(h.window); });
      first != held_.end() && first->id < it->id) {
    it->posted = false;
    it = first;
  }
  const Held held = std::move(*it);
  held_.erase(it);
  replay(held);
  release();  // what came meanwhile for a window that still held input waits behind
  if (!focusHolds()) askInputMethod();
}

void HeldInput::remakeKey(const QKeyEvent& k, QWindow& window) {
  QWindowSystemInterfacePrivate::KeyEvent made(&window, k.timestamp(), k.type(), k.key(), k.modifiers(),
                                               k.nativeScanCode(), k.nativeVirtualKey(), k.nativeModifiers(), k.text(),
                                               k.isAutoRepeat(), k.count(),
                                               k.device() ? k.device() : QInputDevice::primaryKeyboard());
  QGuiApplicationPrivate::processWindowSystemEvent(&made);
}

void HeldInput::replayKey(const Held& held, FormWindow& to) {
  QWindow* window = to.windowHandle();
  if (!window) return;
  const auto& k = *static_cast<const QKeyEvent*>(held.event.get());
  const QScopedValueRollback<bool> replaying(replaying_, true);
  // As the window system hands a fresh key to the input method first, where the key reaches
  // its window: the input method types into the focus object, where the turns before it have
  // put the focus.
  QPlatformInputContext* im = held.toInputMethod ? inputContext() : nullptr;
  if (im && window == QGuiApplication::focusWindow() && !QGuiApplicationPrivate::instance()->isWindowBlocked(window)) {
    askInputMethod();  // the box answers for itself during the turn
    QKeyEvent copy(k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(), k.nativeModifiers(),
                   k.text(), k.isAutoRepeat(), k.count());
    copy.setTimestamp(k.timestamp());
    if (im->filterEvent(&copy)) {
      withInputMethod_.push_back(idOf(k));
      keepNewest(withInputMethod_, 16);
      return;
    }
  }
  remakeKey(k, *window);
}

void HeldInput::replay(const Held& held) {
  FormWindow* w = held.window;
  QEvent* e = held.event.get();
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    if (w && w->up()) return replayKey(held, *w);
    // Typed ahead across the window's close: the key acts where the keyboard went, and waits
    // there when that window holds its input.
    FormWindow* to = keyboard_.holder();
    if (!to || !to->windowHandle()) return;
    if (!holdsFor(to)) return replayKey(held, *to);
    // Held there in its place among the inputs, by the order they came: before a key typed
    // after it that the window system sent there at once.
    const auto at = std::ranges::find_if(held_, [&](const Held& h) { return h.id > held.id; });
    held_.insert(at, {held.id, to, std::unique_ptr<QEvent>(e->clone()), false, held.toInputMethod});
    return;
  }
  QWindow* window = w ? w->windowHandle() : nullptr;
  if (!window) return;  // the window is gone, and what it would have done with it
  const QScopedValueRollback<bool> replaying(replaying_, true);
  // The input is made again as the window system makes it, delivered at once (what Qt's
  // synchronous delivery does): Qt's modal block, popups, shortcuts and the widget under the
  // pointer apply as they stand now, and Qt makes a double click again from the original times.
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      if (!w->isVisible()) return;  // no pointer reaches a window that is not shown
      const auto* m = static_cast<QMouseEvent*>(e);
      QWindowSystemInterfacePrivate::MouseEvent made(window, m->timestamp(), m->position(), m->globalPosition(),
                                                     m->buttons(), m->modifiers(), m->button(), m->type(),
                                                     Qt::MouseEventNotSynthesized, false, deviceOf(m));
      QGuiApplicationPrivate::processWindowSystemEvent(&made);
      return;
    }
    case QEvent::Wheel: {
      if (!w->isVisible()) return;
      const auto* wh = static_cast<QWheelEvent*>(e);
      QWindowSystemInterfacePrivate::WheelEvent made(window, wh->timestamp(), wh->position(), wh->globalPosition(),
                                                     wh->pixelDelta(), wh->angleDelta(), 0, Qt::Vertical,
                                                     wh->modifiers(), wh->phase(), Qt::MouseEventNotSynthesized,
                                                     wh->inverted(), deviceOf(wh));
      QGuiApplicationPrivate::processWindowSystemEvent(&made);
      return;
    }
    case QEvent::InputMethod: {
      // Where a key to the window would go now; nowhere while a modal window blocks it.
      if (!w->isVisible() || QGuiApplicationPrivate::instance()->isWindowBlocked(window)) return;
      QObject* to = QWidget::keyboardGrabber();
      if (QWidget* popup = to ? nullptr : QApplication::activePopupWidget())
        to = popup->focusWidget() ? popup->focusWidget() : popup;
      if (!to) to = window->focusObject();
      if (to) QCoreApplication::sendEvent(to, e);
      return;
    }
    default: return;
  }
}

}  // namespace kz::gui
