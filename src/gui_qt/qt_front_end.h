// The Qt Widgets front end of the forms runtime: one generic renderer for every form, no
// per-window code. Each loaded form becomes a top-level window and each control a widget
// placed from its twips; property changes are mirrored as they are reported, list items and
// grid cells lazily (only for lists and grids on screen); user input goes back through the
// automation surface. Message boxes, pop-up menus and file dialogs are Qt's; the pump runs
// QCoreApplication::processEvents at a bounded pace (see pump()).
//
//   QApplication app(argc, argv);
//   kz::gui::setUpApplication();
//   kz::gui::QtFrontEnd frontEnd;          // installs itself with forms::setFrontEnd
//   return frontEnd.run(*forms::formNamed("frmMain"));
#pragma once
#include <QElapsedTimer>
#include <QtGlobal>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forms/frontend.h"
#include "gui_qt/held_input.h"
#include "gui_qt/keyboard.h"

class QWidget;
class QTimer;
class QAction;
class QMenu;

namespace kz::gui {

class FormWindow;
class ControlView;
class DisplayWatch;

// The application-wide look and behaviour, once a QApplication exists: Fusion style without
// Qt's pixmap cache, Qt's own texts in Japanese (its qtbase_ja translation, when installed), the
// CJK font, and no quitting when the last window closes (the runtime decides when the program
// ends).
void setUpApplication();

class QtFrontEnd final : public QObject, public forms::FrontEnd {
 public:
  // Installs itself as the runtime's front end; the destructor uninstalls it. With an
  // answerer (the scenario runner's scripted front end), message boxes, pop-up menus and file
  // dialogs are its to answer, and every pump runs its pump too; the windows are still
  // created and drawn.
  explicit QtFrontEnd(forms::FrontEnd* answerer = nullptr);
  ~QtFrontEnd() override;
  QtFrontEnd(const QtFrontEnd&) = delete;
  QtFrontEnd& operator=(const QtFrontEnd&) = delete;

  // Shows the first form and runs the event loop until the program ends or no form is loaded
  // any more; then ends the program (forms::endProgram) unless that already happened, and
  // deletes every window. When the display has gone meanwhile, it does not return: the process
  // ends with status 0 once the shutdown has run (see displayLost()). The program destroys its
  // QApplication before the front end, since Qt's teardown still talks to the display (the
  // clipboard handed to the desktop's clipboard manager, Xlib's connection closed): a loss
  // found there ends the process the same way, the shutdown having run.
  int run(forms::Form& first);

  // Runs model work for one piece of user input. An exception stops there (it must not cross
  // Qt's event handlers) and is reported on stderr. When the outermost call returns, the event
  // loop is left if the program has ended.
  void deliver(const std::function<void()>& fn);
  // The same for input that is not Qt's (the scenario runner's commands): what `fn` throws,
  // or the first handler of the Qt input it makes throws, goes on to the caller, after the end
  // of the input has been handled.
  void deliverThrowing(const std::function<void()>& fn);
  bool delivering() const { return depth_ > 0; }
  // The same for the program's own work (its start, its end): input delivered inside it is the
  // user's again.
  void deliverOwn(const std::function<void()>& fn);

  // The program is told to end from outside (a terminate signal, the desktop session
  // manager): the shutdown runs with the session-end reason (forms::endSession: no question),
  // also from inside a pump or while a message box, menu or dialog is up, which is then
  // closed with its safe answer (see closeBlockingRequests); from then on none is shown. A
  // form's own unload that is asking the user at that moment is let finish, and the end is
  // tried again shortly. Later requests add nothing.
  void endSession();
  // Ends the session (endSession) on each terminate signal the handlers of
  // platform/end_request.h write to signalFd (-1: none), and on the desktop session manager's
  // request to save. The program calls it once, before run().
  void followSessionEnd(int signalFd);
  // Watches the X display's connection for the server's hang-up (DisplayWatch), so that the
  // display's loss ends a wait that does not pass over Qt's queue (an HTTP request) as a
  // hang-up signal does; the model then goes on as after Qt's own warning (displayLost()), from
  // its next pump or message box, menu or dialog, without a window being pumped. The program
  // calls it once, before run().
  void followDisplay();

  // The display went away (the X server died, the connection broke), which Qt reports with a
  // warning and follows with exit(1) from inside whatever pass over its queue or Xlib call
  // noticed it. The front end takes that warning: the loop of ours it came from is left at
  // once, the model talks to the runtime's HeadlessFrontEnd (no box, no pick, every dialog
  // cancelled), whose pump hook tries the end, and the shutdown runs with the session-end
  // reason as for a hang-up signal. Outside every loop of ours (Qt's teardown after run(), a
  // call of Qt's outside the loops) the shutdown runs there and then, unless it has run. No
  // window is touched afterwards, and the process ends with status 0 without destroying
  // anything of Qt's (finishWithoutDisplay), as any other end does.
  bool displayLost() const { return displayLost_; }

  // Mirrors every pending list and grid now. The front end does this on its own when control
  // returns to the event loop, and at most every few tens of milliseconds inside a pump.
  void flush();

  // For tests and benchmarks: the window of a loaded form, the widget of a control.
  QWidget* window(const forms::Form& form) const;
  QWidget* widget(const forms::Control& control) const;
  FormWindow* formWindow(const forms::Form& form) const;

  // Where the pointer last went down, in screen coordinates (a drag starts from there).
  QPoint lastPress() const { return lastPress_; }

  // The keyboard among the program's windows (keyboard.h).
  Keyboard& keyboard() { return keyboard_; }
  // Whether the work running now answers the user's input, not the program's own (its start,
  // its end): a window that opens then is the one the user asked for.
  bool takingUserInput() const { return depth_ > ownFloor_; }
  // Counts the pieces of work delivered (an input, the start): two changes with the same count
  // while delivering belong to one piece of work.
  quint64 work() const { return depth_ > 0 ? work_ : 0; }

  // From the views: content waits to be mirrored; a view goes away.
  void contentPending(ControlView* view);
  void forget(ControlView* view);

  // --- forms::FrontEnd ---
  void formLoaded(forms::Form& form) override;
  void formLoadEnded(forms::Form& form) override;
  void formUnloading(forms::Form& form) override;
  void formUnloadEnded(forms::Form& form) override;
  void formChanged(forms::Form& form, forms::Prop prop) override;
  void controlChanged(forms::Control& control, forms::Prop prop) override;
  void bringToFront(forms::Form& form) override;
  void startDrag(forms::Form& form) override;
  forms::MsgResult messageBox(std::string_view text, int style, std::string_view title) override;
  forms::Menu* popupMenu(forms::Form& form, forms::Menu& menu, int flags) override;
  // A menu of the front end's own (a text box's edit menu) run as the model's pop-up menus
  // run: windows unloaded meanwhile wait until it has closed. nullptr: nothing chosen.
  QAction* execMenu(QMenu& menu, QPoint at);
  std::optional<std::string> fileDialog(forms::FileDialog& dialog, forms::FileDialogKind kind) override;
  // Long loops pump on every turn, millions of times in a prediction run, while one pass over
  // Qt's queue costs microseconds even with nothing in it. So the queue is processed only
  // when kEventIntervalMs have passed since the last pass, or when something visible changed
  // since then (a window shown before a blocking wait must be drawn); any other pump returns
  // at once. The clock is read on every pump of a slow loop, on every few of a quick one.
  void pump() override;
  void programEnding() override;
  int screenHeight() const override;
  std::optional<forms::WindowRect> windowRect(const forms::Form& form) const override;
  // With the fonts the labels are drawn with (text_measure.cpp).
  forms::TextSize measureText(std::string_view text, const forms::Font& font, int wrapWidth) override;
  // What it draws, measured as it draws it (whole_check.cpp).
  std::vector<forms::CutText> cutTexts(forms::Form& form) override;
  // The grid's viewport as drawn.
  forms::GridRoom gridRoom(const forms::Grid& grid) override;
  std::optional<forms::TextSelection> caretKey(forms::Control& box, int keyCode, int shift) override;

  // The longest a queued input waits for a pump that processes it (plus the loop's turn).
  static constexpr qint64 kEventIntervalMs = 4;

 protected:
  // Alt+key access keys, and no input to the windows of disabled forms.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleFlush();
  // The model changed something on screen: the next pump lets it show.
  void noteVisibleChange(const FormWindow* window);
  void flushDue();
  void checkEnd();
  void tryEndSession();
  // Without a display: the shutdown, unless it is running already or a form's own unload
  // holds it up (tried again at the next pump, input's end or loop's end).
  void endWithoutDisplay();
  // Runs one of Qt's loops: a pass over its queue (`pump`, a handler at work), a box's, menu's or
  // dialog's own loop, the event loop. False when the display went away inside it; the end has
  // then been tried and nothing of Qt's may be touched again.
  bool runQtLoop(const std::function<void()>& loop, bool pump = false);
  // Qt's message handler while a front end is up: passes every message on, and takes the
  // warning that the display is gone (loseDisplay).
  static void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
  void loseDisplay();
  // The one way out once the display is gone: the shutdown unless it has run, then the
  // process ends with status 0, nothing of Qt's destroyed.
  [[noreturn]] void finishWithoutDisplay();
  // The display is gone: the model talks to the headless front end from now on, and the end
  // is requested as a hang-up.
  void markDisplayLost();
  // True once the display is gone, also when only the watch has seen it so far (marked lost
  // then, without leaving the caller).
  bool displayHungUp();
  struct DisplayLost {};  // leaves Qt's frames down to the innermost runQtLoop
  // Told to end, though perhaps not yet handled (the signal's byte still in the pipe): then
  // handled now, before anything blocking is shown.
  bool endPending();
  // The loops of the message boxes, menus and dialogs that are up end, also those a dialog
  // runs inside itself (a file dialog's overwrite or delete question, its file list's menus),
  // each with its safe answer: a question is answered No or Cancel, a notice OK, a dialog is
  // cancelled, a menu closes without a pick. Nothing a user did not answer is done.
  void closeBlockingRequests();
  // Deletes the windows of unloaded forms once nothing of theirs can be on the stack: no
  // input being delivered, no loop running inside the event loop (a box's, a menu's, a
  // dialog's, or one a dialog runs itself). Until then they wait hidden; a pass that finds
  // the program busy comes back later.
  void deleteUnloadedWindows();
  void deleteUnloadedWindowsSoon(int delayMs = 0);
  bool atRest() const;
  // The window a message box or dialog belongs to: the active form window, if any.
  QWidget* dialogParent() const;
  FormWindow* formWindowOf(QObject* object) const;

  std::unordered_map<const forms::Form*, FormWindow*> windows_;
  // Windows of unloaded forms, hidden, waiting for deleteUnloadedWindows(). Never
  // deleteLater: Qt runs deferred deletes in whatever loop turns next, also inside a handler
  // of the window that is still running (a nested loop, a pump, a nested scripted gesture).
  std::vector<FormWindow*> unloaded_;
  QTimer* unloadedTimer_;
  std::unordered_set<ControlView*> pending_;
  QTimer* flushTimer_;
  QElapsedTimer sinceFlush_;
  // The pump's pace: its own monotonic clock, in nanoseconds since the front end started.
  QElapsedTimer pumpClock_;
  qint64 lastClockRead_ = 0;
  qint64 lastEventPass_ = 0;
  int clockStride_ = 1;       // pumps between clock reads
  int pumpsToClockRead_ = 0;  // counts down to the next read; 0 after a visible change
  bool visibleChange_ = false;
  QPoint lastPress_;
  Keyboard keyboard_{*this};
  HeldInput heldInput_{keyboard_};  // input to a window whose form's Load or unload still runs
  forms::FrontEnd* answerer_;
  std::exception_ptr* thrown_ = nullptr;  // inside deliverThrowing: where its exception goes
  int depth_ = 0;
  quint64 work_ = 0;
  int ownFloor_ = 0;  // deliveries deeper than this take the user's input (deliverOwn)
  bool looping_ = false;
  // What is up in a nested loop of its own, innermost last. Each is made on the heap: the
  // window it belongs to may be unloaded while it is up.
  std::vector<QPointer<QWidget>> blocking_;
  // Runs a box's, menu's or dialog's own loop with it listed in blocking_ meanwhile; nullopt
  // when the display went away inside it (the caller then answers as headless and touches
  // the widget no more).
  template <class Exec>
  std::optional<std::invoke_result_t<Exec>> blockingExec(QWidget* w, Exec exec) {
    blocking_.emplace_back(w);
    std::optional<std::invoke_result_t<Exec>> result;
    const bool shown = runQtLoop([&] { result = exec(); });
    blocking_.pop_back();
    if (!shown) return std::nullopt;
    deleteUnloadedWindowsSoon();
    return result;
  }
  // While the session's end runs the model's shutdown, the windows are left as they are: a
  // hide, a restacking or a change of flags may wait on the display server (Qt asks it where
  // the pointer is), and a server that no longer answers must not keep the shutdown from
  // writing the user's files. What the model changed meanwhile is noted and applied after,
  // once the display has answered (a window of a form still loaded); a display that does not
  // answer then is given up as a lost one, and the program ends without touching it again.
  enum class HeldKind { Form, Control, Front };
  struct HeldChange {
    HeldKind kind;
    const forms::Form* form;
    forms::Control* control;
    forms::Prop prop;
    bool operator==(const HeldChange&) const = default;
  };
  // True (and the change noted) while the windows are held.
  bool held(HeldKind kind, const forms::Form* form, forms::Control* control, forms::Prop prop);
  void applyHeldChanges();
  // The model's shutdown for the session's end, with the windows held; then the display is
  // asked once, and given up (loseDisplay) when it does not answer in kDisplayAnswerMs.
  bool endSessionHoldingWindows();
  bool windowsHeld_ = false;
  std::vector<HeldChange> heldChanges_;
  bool followingSignals_ = false;
  bool sessionEnding_ = false;
  bool endRunning_ = false;  // forms::endSession is on the stack
  bool displayLost_ = false;
  int qtLoops_ = 0;          // runQtLoop calls on the stack
  std::unique_ptr<forms::HeadlessFrontEnd> withoutDisplay_;  // the model's after the loss
  std::unique_ptr<DisplayWatch> displayWatch_;
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace kz::gui
