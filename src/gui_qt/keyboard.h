// The keyboard among the program's windows: which window has it after every change of windows,
// with a window manager and without one, and where a key goes that the window system sent to a
// window the user no longer works in.
//
// The rules:
// - A window the program shows, brings to the front or focuses takes the keyboard (activate),
//   unless the program does so on its own (not in answer to the user's input) while the window
//   that has the keyboard stays on top and this one does not: it then opens behind that window,
//   which keeps the keys (the main window and the menu holder shown during the start behind
//   the notices window). Opening behind holds for that one show only.
// - A window that hides or unloads with the keyboard hands it, before it goes, to the program's
//   window that last had or asked for it and is still shown (leaving), so that the X focus
//   never falls to the root window between the two.
// - A message box, menu's dialog or file dialog that closes with the keyboard hands it back to
//   the window that has it among the program's windows (dialogClosing): without a window
//   manager nothing else would.
// - A window whose on-top setting changes keeps its window and its keyboard: the window system
//   is asked to change the setting in place (FormWindow::applyFlags).
// - The window system's own activation (a click, a window manager, Alt+Tab) moves the keyboard.
// - Keys the X server sent to a window before the keyboard moved on (typed ahead across a close
//   or an open, while the server's focus still lagged behind the program's) go, in the order
//   typed, to the window that has the keyboard now: whether the window they were sent to is
//   hidden, another of the program's windows, or already destroyed (nativeEventFilter). On
//   platforms other than X, only keys sent to a window that went away are moved (eventFilter's
//   part, keyTarget).
#pragma once
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <vector>

class QObject;
class QWidget;

namespace kz::gui {

class FormWindow;
class QtFrontEnd;

class Keyboard final : public QAbstractNativeEventFilter {
 public:
  explicit Keyboard(QtFrontEnd& frontEnd);
  ~Keyboard() override;
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The window is raised (`raise`) and given the keyboard, unless it opens behind.
  void activate(FormWindow& window, bool raise);
  // Whether the window opens behind the one that has the keyboard, leaving it the keys.
  bool opensBehind(const FormWindow& window) const;
  // The window hides or unloads: the keyboard goes on first, when it was this window's.
  void leaving(FormWindow& window);
  // The window system activated the window (a click, the window manager).
  void activated(FormWindow& window);
  // A top-level window that is not a form's (a message box, a dialog) hides: the keyboard goes
  // back to the form window that has it.
  void dialogClosing(QWidget& dialog);

  // The window that has the keyboard, or was last given it; nullptr when none is up.
  FormWindow* holder() const;
  // Where a key that reached `window` goes instead (`spontaneous`: from the window system):
  // the window with the keyboard, when `window` can take no keys any more or, on X, when the
  // server sent it there before its focus followed the program's; nullptr to leave it there.
  FormWindow* keyTarget(const FormWindow& window, bool spontaneous) const;

  // Keys of X: see the rules above.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void remember(FormWindow& window);
  // Gives the window the keyboard as another window of the program's goes.
  void handOver(FormWindow& to);

  QtFrontEnd& frontEnd_;
  QPointer<FormWindow> holder_;
  // The windows in the order they last had or asked for the keyboard, the latest last.
  std::vector<QPointer<FormWindow>> order_;
  bool onX_ = false;
};

}  // namespace kz::gui
