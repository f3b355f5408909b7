#include "gui_qt/held_input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <qpa/qwindowsysteminterface_p.h>
#include <vector>

#include "forms/form.h"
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

const QPointingDevice* deviceOf(const QPointerEvent* e) {
  return e->pointingDevice() ? e->pointingDevice() : QPointingDevice::primaryPointingDevice();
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

HeldInput::HeldInput(const Keyboard& keyboard) : keyboard_(keyboard) {}

HeldInput::~HeldInput() = default;

bool HeldInput::holdsFor(const FormWindow* w) const {
  return w && (busy(w) || std::ranges::any_of(held_, [w](const Held& h) { return h.window == w; }));
}

bool HeldInput::holds(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    return hidesFocusMove(watched, static_cast<QFocusEvent*>(event));
  if (replaying_) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken by the focus: no shortcut acts now, and the key comes on to be held. Its
    // shortcut is looked for at its turn.
    if (!holdsFor(formWindowOf(watched))) return false;
    event->accept();
    return true;
  }
  // Only what the window system brought: a parent's copy of an input a widget ignored is not.
  if (!event->spontaneous() || !isUserInput(event->type())) return false;
  FormWindow* w = formWindowOf(watched);
  if (!holdsFor(w)) return false;
  if (std::unique_ptr<QEvent> kept = toKeep(watched, *w, event)) held_.push_back({nextId_++, w, std::move(kept)});
  event->accept();  // taken: Qt offers it to no parent
  if (focusMoved_) takeBackFocus();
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
  // Each window's inputs in order: a window whose Load or unload still runs keeps all of its own.
  std::vector<const FormWindow*> loading;
  for (Held& h : held_) {
    const FormWindow* w = h.window;
    if (std::ranges::find(loading, w) != loading.end()) continue;
    if (busy(w)) {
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
  const auto it = std::ranges::find(held_, id, &Held::id);
  if (it == held_.end()) return;
  const Held held = std::move(*it);
  held_.erase(it);
  replay(held);
  release();  // what came meanwhile for a window that still held input waits behind
}

void HeldInput::remakeKey(const QKeyEvent& k, QWindow& window) {
  QWindowSystemInterfacePrivate::KeyEvent made(&window, k.timestamp(), k.type(), k.key(), k.modifiers(),
                                               k.nativeScanCode(), k.nativeVirtualKey(), k.nativeModifiers(), k.text(),
                                               k.isAutoRepeat(), k.count(),
                                               k.device() ? k.device() : QInputDevice::primaryKeyboard());
  QGuiApplicationPrivate::processWindowSystemEvent(&made);
}

void HeldInput::replay(const Held& held) {
  FormWindow* w = held.window;
  QEvent* e = held.event.get();
  const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
  if (key && !(w && w->up())) {
    // Typed ahead across the window's close: the key acts where the keyboard went.
    if (FormWindow* to = keyboard_.holder(); to && to->windowHandle()) remakeKey(*static_cast<QKeyEvent*>(e), *to->windowHandle());
    return;
  }
  QWindow* window = w ? w->windowHandle() : nullptr;
  if (!window) return;  // the window is gone, and what it would have done with it
  const QScopedValueRollback<bool> replaying(replaying_, true);
  // The input is made again as the window system makes it, delivered at once (what Qt's
  // synchronous delivery does): Qt's modal block, popups, shortcuts and the widget under the
  // pointer apply as they stand now, and Qt makes a double click again from the original times.
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: remakeKey(*static_cast<QKeyEvent*>(e), *window); return;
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
