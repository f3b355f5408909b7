// Input to a window whose form's Load is still running waits, as typed-ahead input waits for a
// program that is busy: a load may show its window before it has finished, while the command
// that opened it still runs and would refuse a command started meanwhile. So does input to a
// window whose QueryUnload or Unload runs (a close that saves and pumps), which would find the
// closing window's commands refused, or the window gone. Once the handler has returned, each
// held input is posted in the order it came, and at its turn it is made again
// through Qt's window-system entry, so that it goes where the same input made then would go: a
// key to the widget that has the focus then (after a Tab or an access key held before it), a
// press to what lies under the pointer then, nothing to a window a modal box now blocks, keys to
// the menu that is open over it; a key to a window that has closed meanwhile goes where the
// keyboard went (Keyboard). A command a turn starts may pump and take the inputs after it as
// typed. Input that comes while a window still has held input waits behind it; a window whose
// Load still runs keeps all of its own.
#pragma once
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QtGlobal>
#include <deque>
#include <memory>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;
class QWindow;

namespace kz::gui {

class FormWindow;
class Keyboard;

class HeldInput final : public QObject {
 public:
  explicit HeldInput(const Keyboard& keyboard);
  ~HeldInput() override;
  // Makes the key again at the window, as the window system makes it: what a key sent to
  // another window comes to when it belongs to this one.
  static void remakeKey(const QKeyEvent& key, QWindow& window);
  // First thing in the application's event filter: true when the input is taken to wait.
  bool holds(QObject* watched, QEvent* event);
  // A Load has returned: the turns of the windows no longer loading are posted.
  void release();
  // For the duration of a Qt loop (a pump, a box's or menu's own loop): what arrives there is
  // the user's fresh input, also while it runs inside a held input's turn.
  [[nodiscard]] QScopedValueRollback<bool> freshInput() { return QScopedValueRollback<bool>(replaying_, false); }

 protected:
  // A held input's turn.
  void customEvent(QEvent* event) override;

 private:
  struct Held {
    quint64 id;
    QPointer<FormWindow> window;
    // Keys, presses, moves and wheels in the window's own coordinates, as its window system
    // event brought them; input method events as they came.
    std::unique_ptr<QEvent> event;
    bool posted = false;  // its turn is queued
  };
  bool holdsFor(const FormWindow* w) const;
  void replay(const Held& held);
  // A press sent straight to a widget (a scripted user's, not the window system's) moves Qt's
  // focus before any event filter sees the press. While its window holds input, that move is
  // kept from the views and taken back as the press is held, so that the keys held before it
  // find the focus where it was; the press moves it at its turn.
  bool hidesFocusMove(QObject* watched, const QFocusEvent* event);
  void takeBackFocus();

  const Keyboard& keyboard_;
  std::deque<Held> held_;
  quint64 nextId_ = 0;
  bool replaying_ = false;  // a turn's input is being made again: not held a second time
  bool focusMoved_ = false;
  QPointer<QWidget> focusBefore_;  // where a press straight to a widget found the focus
  bool restoring_ = false;
};

}  // namespace kz::gui
