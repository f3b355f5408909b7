// Input to a window whose form's Load is still running waits, as typed-ahead input waits for a
// program that is busy: a load may show its window before it has finished, while the command
// that opened it still runs and would refuse a command started meanwhile. So does input to a
// window whose QueryUnload or Unload runs (a close that saves and pumps), which would find the
// closing window's commands refused, or the window gone. Held input acts as if typed just after
// the handler, one input after another, whatever the speed of the machine:
// - What was typed while the handler ran is held, also when the program reads it only after the
//   handler has returned: on X the window holds its input until the X server has answered a
//   message sent at the handler's end, so everything the server sent before that is held.
// - Each held input is then made again, in the order it came, through Qt's window-system entry,
//   so that it goes where the same input made then would go: a key to the widget that has the
//   focus then (after a Tab or an access key held before it), a press to what lies under the
//   pointer then, nothing to a window a modal box now blocks, keys to the menu that is open
//   over it; a key to a window that has closed meanwhile goes where the keyboard went
//   (Keyboard).
// - A held key reaches the input method at its turn, not as it came: while its window holds
//   its input the window's text boxes take no input method, and at its turn the key goes to
//   the input method first, as the window system hands a fresh key to it. So a click held
//   before it has put the focus where the composition goes. A key the input method gives back
//   acts at once; the input method's text waits for the keys it gave back before it.
// - The next held input's turn comes only once the program is back in its event loop or waits
//   for the user (a box, a menu, a dialog); never inside a pump of a handler, which is the
//   program at work: so a command that a turn starts does not take the inputs typed after it.
// - Input that comes while a window still holds input waits behind it; a window whose handler
//   still runs keeps all of its own.
// - Qt's own widgets (the file dialogs and all in them, the lists of combo boxes, menus, the
//   completer) take their input as Qt gives it to them: nothing of theirs is held or made again,
//   also what reaches a pop-up's window after it has gone (the key that closed it among them).
#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QtGlobal>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QWidget;
class QWindow;

namespace kz::gui {

class FormWindow;
class Keyboard;

class HeldInput final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit HeldInput(const Keyboard& keyboard);
  ~HeldInput() override;
  // Makes the key again at the window, as the window system makes it: what a key sent to
  // another window comes to when it belongs to this one.
  static void remakeKey(const QKeyEvent& key, QWindow& window);
  // First thing in the application's event filter: true when the input is taken to wait.
  bool holds(QObject* watched, QEvent* event);
  // The window's Load, QueryUnload or Unload has returned.
  void handlerEnded(FormWindow* window);
  // Posts the turns now due: a handler has returned, or a loop that waits for the user begins.
  void release();
  // For the duration of a Qt loop: what arrives there is the user's fresh input, also while it
  // runs inside a held input's turn. A pump (a handler's pass over the queue) takes no turn.
  struct Loop {
    QScopedValueRollback<bool> replaying, pump;
  };
  [[nodiscard]] Loop loop(bool pump) { return {QScopedValueRollback<bool>(replaying_, false), QScopedValueRollback<bool>(inPump_, pump)}; }

  // X: keys as they come (before the input method sees them), and the handlers' end messages.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  // A held input's turn.
  void customEvent(QEvent* event) override;

 private:
  // A key as the window system brought it: its X key code, state and time, which the input
  // method keeps in the keys it gives back.
  struct KeyId {
    int type;
    quint32 code, state;
    quint64 time;
    bool operator==(const KeyId&) const = default;
  };
  struct Held {
    quint64 id;
    QPointer<FormWindow> window;
    // Keys, presses, moves and wheels in the window's own coordinates, as its window system
    // event brought them; input method events as they came.
    std::unique_ptr<QEvent> event;
    bool posted = false;  // its turn is queued
    bool toInputMethod = false;  // a key the input method has not seen yet
  };
  // A window whose handler has returned, holding its input until the X server answers.
  struct Closing {
    QPointer<FormWindow> window;
    quint32 message;
  };
  static KeyId idOf(const QKeyEvent& key);
  // Its input waits for a handler: its own, or one its command started.
  bool waits(const FormWindow* w) const;
  bool holdsFor(const FormWindow* w) const;
  // A key for the window waits: as holdsFor, or behind a key held before it.
  bool holdsKeyFor(const FormWindow* w) const;
  // Its command still runs, and a load or close it started runs too.
  bool opensALoad(const FormWindow* w) const;
  void replay(const Held& held);
  void replayKey(const Held& held, FormWindow& to);
  // Whether the focus object's window holds its input: its text boxes then take no input method.
  bool focusHolds() const;
  // Qt's note of whether the focus object takes the input method, asked again.
  void askInputMethod() const;
  void sendEndMessage(FormWindow& window);
  void endMessageCame(quint32 message);
  // An input method's text: the keys it gave back before it act first.
  bool keysBackFirst(QObject* watched, QEvent* event);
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
  bool inPump_ = false;     // the innermost Qt loop is a handler's pump
  bool focusMoved_ = false;
  QPointer<QWidget> focusBefore_;  // where a press straight to a widget found the focus
  bool restoring_ = false;
  bool onX_ = false;
  std::vector<Closing> closing_;
  quint32 nextMessage_ = 0;
  std::uint32_t endWindow_ = 0;  // X: the window of our own the end messages go to
  std::vector<KeyId> keptFromInputMethod_;  // came while the focus window held its input
  std::vector<KeyId> withInputMethod_;      // given to the input method at their turns
};

}  // namespace kz::gui
