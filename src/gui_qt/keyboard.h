// The keyboard among the program's windows: which window has it after every change of windows,
// with a window manager and without one, and where a key goes that the window system sent to a
// window the user no longer works in.
//
// The rules:
// - A window the program shows, brings to the front or focuses takes the keyboard (activate),
//   unless the program does so on its own (not in answer to the user's input) while the window
//   that has the keyboard stays on top: it then opens behind that window, which keeps the keys
//   (the main window, even when kept on top itself, and the menu holder shown during the start
//   behind the notices window). Opening behind holds for that one show only.
// - The window system's activation of a window that is no longer shown (asked for as it
//   showed, carried out after the program hid it again) leaves the keyboard where it was.
// - A window that hides or unloads with the keyboard hands it, before it goes, to the program's
//   window that last had or asked for it and is still shown (leaving), so that the X focus
//   never falls to the root window between the two. On X, a window the user's own command hides
//   keeps the keys instead, on a window of the program's own, for the window the command opens:
//   whatever was typed after the command's key belongs there. Once the command's work has
//   ended with no window taking the keyboard, it goes on as above (workEnded).
// - A message box, menu's dialog or file dialog that closes with the keyboard hands it back to
//   the window that has it among the program's windows (dialogClosing): without a window
//   manager nothing else would.
// - A window whose on-top setting changes keeps its window and its keyboard: the window system
//   is asked to change the setting in place (FormWindow::applyFlags).
// - The window system's own activation (a click, a window manager, Alt+Tab) moves the keyboard.
// - A window the program shows over a window it disables (the windows imitate a modal window
//   by disabling the one under it: the sum window under its distribution or search window) stays
//   above that window, as a dialog above its parent: the window manager is told it belongs to
//   it (WM_TRANSIENT_FOR). The disabled window's activation, by the program or by the window
//   system (a task bar, Alt+Tab), goes to the window over it, as Qt sends the activation of a
//   window a modal box blocks to the box. The window over it is the one shown in the same piece
//   of work just before the disable, or the first one shown while it is disabled.
// - A file dialog's own question is Qt's: it takes its keys as Qt gives them to it, and none
//   is kept or handed to it by these rules.
// - Keys the X server sent to a window before the keyboard moved on (typed ahead across a close
//   or an open, while the server's focus still lagged behind the program's) go, in the order
//   typed, to the window that has the keyboard now: whether the window they were sent to is
//   hidden, another of the program's windows, or already destroyed (nativeEventFilter). On
//   platforms other than X, only keys sent to a window that went away are moved (eventFilter's
//   part, keyTarget).
#pragma once
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;
class QWidget;
class QWindow;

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
  // The user's piece of work has ended: a keyboard kept for the window it would open goes to
  // the window that last had it, when none has taken it.
  void workEnded();
  // The window system activated the window (a click, the window manager).
  void activated(FormWindow& window);
  // A top-level window that is not a form's (a message box, a dialog) hides: the keyboard goes
  // back to the form window that has it.
  void dialogClosing(QWidget& dialog);
  // Such a window shows: a box or dialog that blocks the other windows takes the keys already
  // read for them (typed ahead of it).
  void dialogShowing(QWidget& dialog);
  // Such a window has the keyboard now: a box takes the keys typed for it before it had it.
  void dialogActivated(QWidget& dialog);

  // The window was shown (after its show, before it takes the keyboard).
  void shown(FormWindow& window);
  // The window's form was disabled or enabled again.
  void enabledChanged(FormWindow& window);
  // The window shown over the disabled window, topmost of a chain; nullptr when none is up.
  FormWindow* shownOver(const FormWindow& window) const;

  // The window that has the keyboard, or was last given it; nullptr when none is up.
  FormWindow* holder() const;
  // The window keys go to now: the holder, or while the keeper has the X focus, the window that
  // went (its input then waits for the next window); nullptr when there is none.
  FormWindow* keyWindow() const;
  // Where a key that reached `window` goes instead (`spontaneous`: from the window system):
  // the window with the keyboard, when `window` can take no keys any more or, on X, when the
  // server sent it there before its focus followed the program's; nullptr to leave it there.
  FormWindow* keyTarget(const FormWindow& window, bool spontaneous) const;

  // Keys of X: see the rules above.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void remember(FormWindow& window);
  // The shown window that last had or asked for the keyboard, but `except` (and, asked so, but a
  // minimised one).
  FormWindow* latestUp(const FormWindow* except, bool notMinimised = false) const;
  // A window shown over a disabled one: the window system keeps it above it.
  struct Cover {
    QPointer<FormWindow> under, over;
    unsigned before = 0;  // the over window's WM_TRANSIENT_FOR before (Qt's own for a tool window)
    bool known = false;   // `before` has been read
  };
  void cover(FormWindow& under, FormWindow& over);
  void uncover(const std::function<bool(const Cover&)>& which);
  // Writes the over window's WM_TRANSIENT_FOR on X: the window under it, or its value before.
  void belongTo(Cover& c, bool to);
  // Gives the window the keyboard as another window of the program's goes.
  void handOver(FormWindow& to);
  // X: the keys kept for a box (nativeEventFilter) made again at the window, or dropped.
  void sendKeptKeys(QWindow* to);
  // X: the mark sent behind keys made again has come back (sendKeptKeys).
  void resentBack();
  // X: the focus to a window of our own while none of ours is up, its keys for `window`; false
  // when there is no such window (not on X).
  bool keepKeys(FormWindow& window);

  QtFrontEnd& frontEnd_;
  QPointer<FormWindow> holder_;
  // The windows in the order they last had or asked for the keyboard, the latest last.
  std::vector<QPointer<FormWindow>> order_;
  std::vector<Cover> covers_;
  // The window the program last showed, and in which piece of work (QtFrontEnd::work).
  QPointer<FormWindow> lastShown_;
  quint64 lastShownWork_ = 0;
  bool onX_ = false;
  std::uint32_t keeper_ = 0;  // X: the window that keeps the focus while none of ours is up
  QPointer<FormWindow> left_;  // the window that went, for the keeper's keys
  bool keptForWork_ = false;   // the keeper has the keys until the user's work ends
  std::vector<std::array<char, 32>> forBox_;  // X key events typed for a box before it had the focus
  std::uint32_t marks_ = 0;  // X: a window of our own that the marks behind keys made again go to
  int resent_ = 0;           // marks not yet back
  std::vector<std::array<char, 32>> typedSince_;  // X key events read while keys made again were out
};

}  // namespace kz::gui
