#include "gui_qt/qt_front_end.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif
#include <utility>

#include "forms/form.h"
#include "gui_qt/control_view.h"
#include "gui_qt/convert.h"
#include "gui_qt/display.h"
#include "gui_qt/file_dialog.h"
#include "gui_qt/form_window.h"
#include "gui_qt/views.h"
#include "platform/end_request.h"

namespace kz::gui {

namespace {

// While a handler runs and pumps, mirrored lists and grids catch up at most this often, so
// that a loop filling a visible list shows progress without mirroring it at every row.
constexpr qint64 kFlushIntervalMs = 40;

// A clock read costs as much as a dozen pumps of a quick loop. While reads come closer
// together than this, the number of pumps between them doubles, up to kMaxClockStride; a
// slower gap brings it back to one, so a loop of slow turns reads the clock on every pump
// (after at most kMaxClockStride slow turns when a quick loop turns slow).
constexpr qint64 kQuickClockGapNs = 20'000;
constexpr int kMaxClockStride = 64;
constexpr qint64 kEventIntervalNs = QtFrontEnd::kEventIntervalMs * 1'000'000;

// How soon the session's end is tried again after a form's own unload held it up.
constexpr int kSessionEndRetryMs = 20;

// How soon the windows of unloaded forms are looked at again when a pass found the program
// inside a loop that is not the front end's to watch.
constexpr int kUnloadedRetryMs = 50;

// The button of a message box that the key answers: its access key, with Alt or alone.
QAbstractButton* boxButtonFor(QObject* watched, const QKeyEvent& key) {
  if (!watched->isWidgetType() || (key.modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier))) return nullptr;
  auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(watched)->window());
  // A file dialog's own question answers its access keys as Qt does.
  if (!box || fileDialogsOwnBox(box) || !box->isVisible() || key.key() < Qt::Key_A || key.key() > Qt::Key_Z) return nullptr;
  for (QAbstractButton* b : box->buttons()) {
    const QKeySequence access = QKeySequence::mnemonic(b->text());
    if (!access.isEmpty() && access[0].key() == key.key() && b->isVisible() && b->isEnabled()) return b;
  }
  return nullptr;
}

// The button of a message box that answers it as a user who declines: the one Escape
// presses, else its Cancel or No, else the only button of a notice; none when every button
// would go ahead. Qt's own questions (a file dialog's before it deletes or replaces a file)
// go ahead on anything but their No, so a box must never just be rejected.
QAbstractButton* safeButton(const QMessageBox& box) {
  if (QAbstractButton* escape = box.escapeButton()) return escape;
  const QList<QAbstractButton*> buttons = box.buttons();
  for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole})
    for (QAbstractButton* b : buttons)
      if (box.buttonRole(b) == role) return b;
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

// Ends a box's, menu's or dialog's loop with its safe answer: a box's safe button is
// pressed, a dialog is cancelled, a menu closes without a pick.
void dismiss(QWidget* w) {
  if (auto* box = qobject_cast<QMessageBox*>(w)) {
    if (QAbstractButton* safe = safeButton(*box); safe && safe->isEnabled()) {
      safe->click();
      return;
    }
  }
  // A file dialog read-only first: a new name typed in its file list and not yet confirmed
  // would be applied to the file as the list's editor closes with the dialog.
  if (auto* files = qobject_cast<QFileDialog*>(w)) files->setOption(QFileDialog::ReadOnly, true);
  if (auto* dialog = qobject_cast<QDialog*>(w))
    dialog->reject();
  else
    w->close();  // a pop-up menu
}

// Reports the exception being handled: a handler's, which must not cross Qt's frames.
void reportHandlerException() {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kazusora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kazusora: unexpected exception in an event handler\n");
  }
}

// The front end whose windows are on the display, for the message handler.
QtFrontEnd* gOnDisplay = nullptr;

}  // namespace

void setUpApplication() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  // No pixmap cache. Fusion caches each face it draws (button, scroll bar, spin arrow, tab)
  // under a key string naming the widget's palette, and every window's widgets get palettes of
  // their own, so each window opened adds keys; Qt keeps a key string after its pixmap is
  // evicted or the cache cleared (only a lookup of that same string drops it), so they would
  // grow with every window for as long as the program runs. Uncached, a face is drawn afresh.
  QPixmapCache::setCacheLimit(0);
  // Qt's own texts (file dialogs, their questions) in Japanese as the program's are, whatever
  // the locale; without the translation they stay Qt's English.
  auto* qtTexts = new QTranslator(qApp);
  if (qtTexts->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtTexts);
  else
    delete qtTexts;
  // Qt's own numbers, dates and file types (the file dialogs' MIME comments) in Japanese too.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  QApplication::setFont(toQFont(forms::Font{}));  // the designs' font, for boxes, menus and dialogs
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QCoreApplication::setApplicationName(QStringLiteral("Kazusora"));
}

QtFrontEnd::QtFrontEnd(forms::FrontEnd* answerer)
    : unloadedTimer_(new QTimer(this)),
      flushTimer_(new QTimer(this)),
      answerer_(answerer),
      withoutDisplay_(std::make_unique<forms::HeadlessFrontEnd>()) {
  // Once the display has gone the model gets the headless answers (a box's default answer,
  // no menu pick, every dialog cancelled, no window drawn), and every pump tries the end,
  // which a loop waiting for a window needs in order to stop.
  withoutDisplay_->setPumpHook([this] { endWithoutDisplay(); });
  flushTimer_->setSingleShot(true);
  connect(flushTimer_, &QTimer::timeout, this, [this] { flush(); });
  unloadedTimer_->setSingleShot(true);
  connect(unloadedTimer_, &QTimer::timeout, this, [this] { deleteUnloadedWindows(); });
  sinceFlush_.start();
  pumpClock_.start();
  lastEventPass_ = -kEventIntervalNs;
  qApp->installEventFilter(this);
  forms::setFrontEnd(this);
  gOnDisplay = this;
  previousHandler_ = qInstallMessageHandler(&QtFrontEnd::onQtMessage);
}

QtFrontEnd::~QtFrontEnd() {
  if (gOnDisplay == this) {
    qInstallMessageHandler(previousHandler_);
    gOnDisplay = nullptr;
  }
  if (forms::frontEnd() == this || forms::frontEnd() == withoutDisplay_.get()) forms::setFrontEnd(nullptr);
  // A window deleted now would talk to a display that is gone, or outlive the application.
  if (displayLost_ || !qApp) return;
  qApp->removeEventFilter(this);
  for (auto& [form, window] : windows_) {
    window->detach();
    delete window;
  }
  windows_.clear();
  for (FormWindow* window : unloaded_) delete window;
  unloaded_.clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// --- running ----------------------------------------------------------------------------------------

int QtFrontEnd::run(forms::Form& first) {
  const bool shown = runQtLoop([&] { deliverOwn([&] { first.show(); }); });
  if (shown && !forms::programEnding() && !forms::loadedForms().empty()) {
    looping_ = true;
    runQtLoop([] { QApplication::exec(); });
    looping_ = false;
  }
  // The last window went some other way than the program's end.
  if (!forms::programEnding()) runQtLoop([this] { deliverOwn([] { forms::endProgram(); }); });
  if (displayLost_) finishWithoutDisplay();
  deleteUnloadedWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // It watches Qt's connection, which the application's teardown closes.
  displayWatch_.reset();
  return 0;
}

void QtFrontEnd::deliver(const std::function<void()>& fn) {
  if (depth_++ == 0) ++work_;
  try {
    fn();
  } catch (const DisplayLost&) {
    // A Qt call of the handler's own found the display gone: the handler stops there.
  } catch (...) {
    // Inside deliverThrowing (a scripted command delivered as real input) the first exception
    // goes to its caller; otherwise it is reported here.
    if (!thrown_ || *thrown_)
      reportHandlerException();
    else
      *thrown_ = std::current_exception();
  }
  --depth_;
  if (!takingUserInput()) keyboard_.workEnded();
  heldInput_.release();  // turns that waited while the handler pumped
  if (displayLost_) {
    endWithoutDisplay();
    // Not back into Qt's frames, which would look at the display: down to our loop below them.
    if (qtLoops_ > 0) throw DisplayLost{};
    return;
  }
  if (depth_ > 0) return;
  flush();
  checkEnd();
  // Not now: the input's own handler (a view's, a window's) is still on the stack.
  deleteUnloadedWindowsSoon();
}

void QtFrontEnd::deliverOwn(const std::function<void()>& fn) {
  const QScopedValueRollback<int> floor(ownFloor_, depth_ + 1);
  deliver(fn);
}

void QtFrontEnd::deliverThrowing(const std::function<void()>& fn) {
  std::exception_ptr thrown;
  std::exception_ptr* const outer = std::exchange(thrown_, &thrown);
  deliver(fn);
  thrown_ = outer;
  if (thrown) std::rethrow_exception(thrown);
}

void QtFrontEnd::checkEnd() {
  if (looping_ && depth_ == 0 && (forms::programEnding() || forms::loadedForms().empty())) QCoreApplication::exit(0);
}

void QtFrontEnd::programEnding() { checkEnd(); }

// --- the end from outside -------------------------------------------------------------------------------

void QtFrontEnd::followSessionEnd(int signalFd) {
  if (signalFd >= 0) {
    followingSignals_ = true;
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(signalFd), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, signalFd] {
      drainEndSignals(signalFd);
      endSession();
    });
  }
#if QT_CONFIG(sessionmanager)
  // The shutdown itself saves everything; once it has run the program is gone, so the
  // session manager's later "die" finds nothing to close.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    noteEndRequest(SIGTERM);
    endSession();
  });
#endif
}

void QtFrontEnd::endSession() {
  if (sessionEnding_) return;  // a second signal while the shutdown runs
  sessionEnding_ = true;
  tryEndSession();
}

bool QtFrontEnd::endPending() {
  if (displayHungUp()) return true;  // no box on a display that is gone
  if (!sessionEnding_ && followingSignals_ && endRequested()) endSession();
  return sessionEnding_;
}

void QtFrontEnd::tryEndSession() {
  bool ended = forms::programEnding();
  if (!ended)
    deliverOwn([this, &ended] {
      const QScopedValueRollback<bool> running(endRunning_, true);
      ended = endSessionHoldingWindows();
    });
  if (displayLost_) return;  // it did not answer: nothing of Qt's any more
  // A box up now belongs to work the shutdown has made moot, or to a close that holds the
  // session's end up (the quit question): either way its loop must end so that the stack
  // unwinds. Closing the windows instead would go through the model as a user's close.
  closeBlockingRequests();
  if (!ended && !forms::programEnding())
    QTimer::singleShot(kSessionEndRetryMs, this, [this] { tryEndSession(); });
}

void QtFrontEnd::closeBlockingRequests() {
  // Innermost first. A dialog may run a loop of its own inside ours (a file dialog's question
  // before it replaces or deletes a file, the menu of its file list); that loop holds ours up,
  // so it goes too, answered No. Windows of forms are never closed here: a close of theirs is
  // the user's, through the model.
  // A drag (an item of a file dialog's list) runs Qt's drag loop inside every other one, and
  // only a release or Escape ends it: cancelled, nothing dropped.
  QDrag::cancel();
  QWidget* last = nullptr;
  while (QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                        : QApplication::activeModalWidget()) {
    if (w == last || dynamic_cast<FormWindow*>(w)) break;  // one that stays up
    last = w;
    dismiss(w);
  }
  for (auto it = blocking_.rbegin(); it != blocking_.rend(); ++it)
    if (*it && (*it)->isVisible()) dismiss(it->data());
}

bool QtFrontEnd::endSessionHoldingWindows() {
  bool ended = false;
  {
    const QScopedValueRollback<bool> holding(windowsHeld_, true);
    try {
      ended = forms::endSession();
    } catch (...) {
      windowsHeld_ = false;
      applyHeldChanges();
      throw;
    }
  }
  // The user's files are written (or the end is held up by a form's own question). Only now
  // may the windows wait on the display, if it answers at all.
  if (!displayAnswers(kDisplayAnswerMs)) {
    if (!displayWatch_ || displayWatch_->gone() != DisplayWatch::Gone::Silent) std::fputs(kNoAnswerLine, stderr);
    heldChanges_.clear();
    loseDisplay();  // out of Qt's loops, when inside one
    return ended;
  }
  applyHeldChanges();
  return ended;
}

bool QtFrontEnd::held(HeldKind kind, const forms::Form* form, forms::Control* control, forms::Prop prop) {
  if (!windowsHeld_) return false;
  const HeldChange change{kind, form, control, prop};
  if (heldChanges_.empty() || !(heldChanges_.back() == change)) heldChanges_.push_back(change);
  return true;
}

void QtFrontEnd::applyHeldChanges() {
  const std::vector<HeldChange> changes = std::move(heldChanges_);
  heldChanges_.clear();
  for (const HeldChange& c : changes) {
    // Only windows of forms still loaded; an unloaded form's window waits to be deleted.
    FormWindow* w = formWindow(*c.form);
    if (!w) continue;
    switch (c.kind) {
      case HeldKind::Form: formChanged(*w->form(), c.prop); break;
      case HeldKind::Control: {
        const auto& controls = w->form()->controls();
        if (std::find(controls.begin(), controls.end(), c.control) != controls.end()) controlChanged(*c.control, c.prop);
        break;
      }
      case HeldKind::Front: bringToFront(*w->form()); break;
    }
  }
}

// --- the display's loss -----------------------------------------------------------------------------------

void QtFrontEnd::onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  QtFrontEnd* const frontEnd = gOnDisplay;
  // Said by each of Qt's event loops that DisplayLost leaves: not news.
  if (frontEnd && frontEnd->displayLost_ && message.startsWith(QLatin1String("Qt has caught an exception"))) return;
  const QtMessageHandler previous = frontEnd ? frontEnd->previousHandler_ : nullptr;
  if (previous)
    previous(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  // Qt's xcb platform says so just before its exit(1): "The X11 connection broke (error %d).
  // Did the X11 server die?" from a pass over the queue, "The X11 connection broke: %s (code
  // %d)" from Xlib's I/O error handler.
  // On the UI thread, the front end's; also in the application's teardown, when Qt closes its
  // connection after the application instance has gone.
  if (frontEnd && type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")) &&
      QThread::currentThread() == frontEnd->thread())
    frontEnd->loseDisplay();
}

void QtFrontEnd::loseDisplay() {
  markDisplayLost();
  // Out of Qt's frames before its exit, down to the loop of ours they run in: the model goes
  // on there without the display, its end writes the files, and run() ends the process.
  if (qtLoops_ > 0) throw DisplayLost{};
  // No loop of ours below (Qt's own teardown after run(), a pass over the queue or an Xlib
  // call outside our loops): Qt's exit(1) follows as soon as this returns, so the end is
  // finished here.
  finishWithoutDisplay();
}

void QtFrontEnd::finishWithoutDisplay() {
  // No handler of the model is left half-way below: run() calls this from the top, the
  // teardown after the end, and a session's end asks the display only once its shutdown has
  // written the files. So the shutdown runs here unless it has.
  endWithoutDisplay();
  if (!forms::programEnding()) {
    try {
      forms::endProgram();
    } catch (...) {
      reportHandlerException();
    }
  }
  // Every file the shutdown wrote is closed; what Qt would do on its way out talks to a
  // display that is not there.
  std::fflush(nullptr);
  std::_Exit(0);
}

void QtFrontEnd::markDisplayLost() {
  if (displayLost_) return;
  displayLost_ = true;
  // As a lost terminal's hang-up: the last resort is armed, waits that do not pump give up.
  noteEndRequest(SIGHUP);
  if (forms::frontEnd() == this) forms::setFrontEnd(withoutDisplay_.get());
}

void QtFrontEnd::followDisplay() {
  if (!displayWatch_) displayWatch_ = std::make_unique<DisplayWatch>();
}

bool QtFrontEnd::displayHungUp() {
  // Qt has not looked yet (no pass over its queue since): the model's caller gets the headless
  // answer and goes on, and the end follows as after Qt's warning.
  if (!displayLost_ && displayWatch_ && displayWatch_->gone() != DisplayWatch::Gone::No) {
    // A silent one has been said by the watch as it closed the connection.
    if (displayWatch_->gone() == DisplayWatch::Gone::HungUp)
      std::fprintf(stderr, "kazusora: the X11 connection broke: the server of display %s hung up\n",
                   displayWatch_->displayName().c_str());
    markDisplayLost();
  }
  return displayLost_;
}

bool QtFrontEnd::runQtLoop(const std::function<void()>& loop, bool pump) {
  if (!displayLost_) {
    const QScopedValueRollback<int> level(qtLoops_, qtLoops_ + 1);
    const auto fresh = heldInput_.loop(pump);  // what comes in this loop is the user's, not a turn's
    if (!pump) heldInput_.release();           // a loop that waits for the user takes the turns due
    try {
      loop();
    } catch (const DisplayLost&) {
    }
  }
  if (!displayLost_) return true;
  endWithoutDisplay();
  return false;
}

void QtFrontEnd::endWithoutDisplay() {
  if (endRunning_ || forms::programEnding()) return;
  const QScopedValueRollback<bool> running(endRunning_, true);
  try {
    forms::endSession();
  } catch (...) {
    reportHandlerException();
  }
}

forms::GridRoom QtFrontEnd::gridRoom(const forms::Grid& grid) {
  const FormWindow* w = grid.form() ? formWindow(*grid.form()) : nullptr;
  const auto* view = w ? dynamic_cast<const GridView*>(w->view(&grid)) : nullptr;
  // A grid not on screen is estimated. One whose cells wait to be mirrored keeps its room
  // unless its shape changed (the current cell moved by the previous key, most often).
  if (!view || !view->widget()->isVisible()) return FrontEnd::gridRoom(grid);
  return view->room();
}

std::optional<forms::TextSelection> QtFrontEnd::caretKey(forms::Control& box, int keyCode, int shift) {
  FormWindow* w = box.form() ? formWindow(*box.form()) : nullptr;
  auto* view = w ? dynamic_cast<TextView*>(w->view(&box)) : nullptr;
  return view ? view->caretKey(keyCode, shift) : std::nullopt;
}

int QtFrontEnd::screenHeight() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return static_cast<int>(Scale::ofScreen().twips(screen ? screen->geometry().height() : 768));
}

std::optional<forms::WindowRect> QtFrontEnd::windowRect(const forms::Form& form) const {
  const FormWindow* w = formWindow(form);
  if (!w || !w->isVisible()) return std::nullopt;
  return w->onScreen();
}

// --- content mirroring ------------------------------------------------------------------------------------

void QtFrontEnd::contentPending(ControlView* view) {
  pending_.insert(view);
  scheduleFlush();
}

void QtFrontEnd::forget(ControlView* view) { pending_.erase(view); }

void QtFrontEnd::scheduleFlush() {
  // Inside a handler the end of the input or the pump mirrors; at rest, the event loop does.
  if (depth_ == 0 && !flushTimer_->isActive()) flushTimer_->start(0);
}

void QtFrontEnd::flush() {
  if (windowsHeld_) return;  // the views wait for the end of the hold
  sinceFlush_.restart();
  if (pending_.empty()) return;
  const auto views = std::move(pending_);
  pending_.clear();
  // A view that has to wait (hidden, redraw off) comes back when shown or switched on.
  for (ControlView* v : views) v->syncPending();
}

void QtFrontEnd::flushDue() {
  if (!pending_.empty() && sinceFlush_.elapsed() >= kFlushIntervalMs) flush();
}

void QtFrontEnd::pump() {
  if (answerer_) answerer_->pump();
  if (windowsHeld_) return;  // no pass over Qt's queue: it would paint
  if (--pumpsToClockRead_ > 0) return;
  const qint64 now = pumpClock_.nsecsElapsed();
  clockStride_ = now - lastClockRead_ < kQuickClockGapNs ? std::min(clockStride_ * 2, kMaxClockStride) : 1;
  pumpsToClockRead_ = clockStride_;
  lastClockRead_ = now;
  if (!visibleChange_ && now - lastEventPass_ < kEventIntervalNs) return;
  visibleChange_ = false;
  lastEventPass_ = now;
  if (displayHungUp()) {
    endWithoutDisplay();  // as when the pass below finds it gone
    return;
  }
  flushDue();
  runQtLoop([] { QCoreApplication::processEvents(QEventLoop::AllEvents); }, true);
}

void QtFrontEnd::noteVisibleChange(const FormWindow* window) {
  if (!window || !window->isVisible()) return;
  visibleChange_ = true;
  pumpsToClockRead_ = 0;
}

// --- forms and controls ------------------------------------------------------------------------------------

void QtFrontEnd::formLoaded(forms::Form& form) {
  auto* window = new FormWindow(*this, form);
  windows_[&form] = window;
  window->build();
}

void QtFrontEnd::formLoadEnded(forms::Form& form) { heldInput_.handlerEnded(formWindow(form)); }

void QtFrontEnd::formUnloadEnded(forms::Form& form) { heldInput_.handlerEnded(formWindow(form)); }

void QtFrontEnd::formUnloading(forms::Form& form) {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  FormWindow* window = it->second;
  noteVisibleChange(window);
  windows_.erase(it);
  if (windowsHeld_)
    window->release();  // hidden when deleted
  else
    window->detach();
  // The unload may run inside one of the window's own event handlers, or in a loop nested in
  // one (a pump, a box, a dialog's question): the window waits, hidden.
  unloaded_.push_back(window);
  deleteUnloadedWindowsSoon();
}

bool QtFrontEnd::atRest() const {
  // Under run() the event loop itself is one level; a deeper one is nested in something.
  return depth_ == 0 && blocking_.empty() && QThread::currentThread()->loopLevel() <= (looping_ ? 1 : 0);
}

void QtFrontEnd::deleteUnloadedWindowsSoon(int delayMs) {
  if (unloaded_.empty()) return;
  if (delayMs > 0) {
    if (!unloadedTimer_->isActive()) unloadedTimer_->start(delayMs);
    return;
  }
  // Posted, so that the next pass over the queue (the scenario runner's turn of the loop too)
  // gets to it.
  QMetaObject::invokeMethod(this, [this] { deleteUnloadedWindows(); }, Qt::QueuedConnection);
}

void QtFrontEnd::deleteUnloadedWindows() {
  if (unloaded_.empty()) return;
  if (!atRest()) {
    deleteUnloadedWindowsSoon(kUnloadedRetryMs);
    return;
  }
  const std::vector<FormWindow*> windows = std::move(unloaded_);
  unloaded_.clear();
  for (FormWindow* window : windows) delete window;
}

void QtFrontEnd::formChanged(forms::Form& form, forms::Prop prop) {
  if (held(HeldKind::Form, &form, nullptr, prop)) return;
  FormWindow* w = formWindow(form);
  if (!w) return;
  noteVisibleChange(w);  // a window that hides leaves the screen at the next pump too
  w->formChanged(prop);
  noteVisibleChange(w);
}

void QtFrontEnd::controlChanged(forms::Control& control, forms::Prop prop) {
  if (!control.form()) return;
  if (held(HeldKind::Control, control.form(), &control, prop)) return;
  FormWindow* w = formWindow(*control.form());
  if (!w) return;
  w->controlChanged(control, prop);
  // List items and grid cells are mirrored on their own interval.
  if (prop != forms::Prop::Items && prop != forms::Prop::Cells) noteVisibleChange(w);
}

void QtFrontEnd::bringToFront(forms::Form& form) {
  if (held(HeldKind::Front, &form, nullptr, forms::Prop{})) return;
  if (FormWindow* w = formWindow(form)) {
    w->bringToFront();
    noteVisibleChange(w);
  }
}

void QtFrontEnd::startDrag(forms::Form& form) {
  if (windowsHeld_) return;  // a move begun by the shutdown is moot
  if (FormWindow* w = formWindow(form)) w->startDrag();
}

FormWindow* QtFrontEnd::formWindow(const forms::Form& form) const {
  const auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

QWidget* QtFrontEnd::window(const forms::Form& form) const { return formWindow(form); }

QWidget* QtFrontEnd::widget(const forms::Control& control) const {
  if (!control.form()) return nullptr;
  const FormWindow* w = formWindow(*control.form());
  const ControlView* v = w ? w->view(&control) : nullptr;
  return v ? v->widget() : nullptr;
}

// --- the keyboard among the windows ------------------------------------------------------------------------

FormWindow* QtFrontEnd::formWindowOf(QObject* object) const {
  if (!object || !object->isWidgetType()) return nullptr;
  return dynamic_cast<FormWindow*>(static_cast<QWidget*>(object)->window());
}

QWidget* QtFrontEnd::dialogParent() const {
  QWidget* active = QApplication::activeWindow();
  return dynamic_cast<FormWindow*>(active) ? active : nullptr;
}

// --- blocking requests ------------------------------------------------------------------------------------

forms::MsgResult QtFrontEnd::messageBox(std::string_view text, int style, std::string_view title) {
  using forms::MsgResult;
  flush();  // the user sees the windows as they are now
  if (endPending()) return forms::defaultAnswer(style);
  if (answerer_) return answerer_->messageBox(text, style, title);
  auto* box = new QMessageBox(dialogParent());
  const QPointer<QMessageBox> alive(box);
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  box->setWindowTitle(qs(title));
  box->setTextFormat(Qt::PlainText);
  box->setText(toLf(text));
  switch (style & 0x70) {
    case 16: box->setIcon(QMessageBox::Critical); break;
    case 32: box->setIcon(QMessageBox::Question); break;
    case 48: box->setIcon(QMessageBox::Warning); break;
    case 64: box->setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Choice {
    const char* caption;
    QMessageBox::ButtonRole role;
    MsgResult answer;
  };
  static const Choice kOk{"OK", QMessageBox::AcceptRole, MsgResult::Ok};
  static const Choice kCancel{"キャンセル", QMessageBox::RejectRole, MsgResult::Cancel};
  static const Choice kYes{"はい(&Y)", QMessageBox::YesRole, MsgResult::Yes};
  static const Choice kNo{"いいえ(&N)", QMessageBox::NoRole, MsgResult::No};
  std::vector<Choice> choices;
  switch (style & 7) {
    case 1: choices = {kOk, kCancel}; break;
    case 3: choices = {kYes, kNo, kCancel}; break;
    case 4: choices = {kYes, kNo}; break;
    default: choices = {kOk}; break;
  }
  std::vector<std::pair<QAbstractButton*, MsgResult>> buttons;
  for (const Choice& c : choices) {
    QPushButton* b = box->addButton(QString::fromUtf8(c.caption), c.role);
    buttons.emplace_back(b, c.answer);
    if (c.answer == MsgResult::Cancel || (choices.size() == 1)) box->setEscapeButton(b);
  }
  box->setDefaultButton(static_cast<QPushButton*>(buttons.front().first));  // the first button
  if (!blockingExec(box, [box] { return box->exec(); })) return forms::defaultAnswer(style);
  MsgResult result = forms::defaultAnswer(style);
  if (!alive) return result;
  for (const auto& [button, answer] : buttons)
    if (box->clickedButton() == button) result = answer;
  delete box;
  return result;
}

forms::Menu* QtFrontEnd::popupMenu(forms::Form& form, forms::Menu& menu, int flags) {
  flush();
  if (endPending()) return nullptr;
  if (answerer_) return answerer_->popupMenu(form, menu, flags);
  auto* popup = new QMenu(dialogParent());
  const QPointer<QMenu> alive(popup);
  std::unordered_map<QAction*, forms::Menu*> actions;
  fillMenu(*popup, menu, actions);
  forms::Menu* picked = nullptr;
  if (!actions.empty()) {
    const auto chosen = blockingExec(popup, [popup] { return popup->exec(QCursor::pos()); });
    if (!chosen) return nullptr;
    if (const auto it = actions.find(*chosen); alive && it != actions.end()) picked = it->second;
  }
  delete alive.data();
  return picked;
}

QAction* QtFrontEnd::execMenu(QMenu& menu, QPoint at) {
  if (endPending()) return nullptr;
  const auto chosen = blockingExec(&menu, [&] { return menu.exec(at); });
  return chosen ? *chosen : nullptr;
}

std::optional<std::string> QtFrontEnd::fileDialog(forms::FileDialog& dialog, forms::FileDialogKind kind) {
  flush();
  if (endPending()) return std::nullopt;
  if (answerer_) return answerer_->fileDialog(dialog, kind);
  const bool save = kind == forms::FileDialogKind::Save;
  const QStringList filters = qtFilters(qs(dialog.filter()));
  const QString selected = filters.value(dialog.filterIndex() - 1);
  QString start = qs(dialog.initDir());
  if (!dialog.fileName().empty()) start = QDir(start).filePath(qs(dialog.fileName()));
  QString title = qs(dialog.dialogTitle());
  if (title.isEmpty()) title = QString::fromUtf8(save ? "名前を付けて保存" : "開く");
  QFileDialog* picker = makeFileDialog(dialogParent(), title, start, filters, selected, save);
  const QPointer<QFileDialog> alive(picker);
  const auto code = blockingExec(picker, [picker] { return picker->exec(); });
  if (!code) return std::nullopt;
  const bool accepted = *code == QDialog::Accepted;
  QString path = accepted && alive ? picker->selectedFiles().value(0) : QString();
  delete alive.data();
  if (path.isEmpty()) return std::nullopt;
  if (save && !dialog.defaultExt().empty() && QFileInfo(path).suffix().isEmpty())
    path += u'.' + qs(dialog.defaultExt());
  return utf8(path);
}

// --- input that belongs to the window as a whole ------------------------------------------------------------

bool QtFrontEnd::eventFilter(QObject* watched, QEvent* event) {
  if (heldInput_.holds(watched, event)) return true;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Alt+key is an access key of the form: keep Qt's own mnemonics from taking it.
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier) && formWindowOf(watched)) {
        event->accept();
        return true;
      }
      if (boxButtonFor(watched, *k)) {
        event->accept();  // answered as the key comes (below), not by Qt's shortcut
        return true;
      }
      return false;
    }
    case QEvent::WindowActivate: {
      // The user or the window system moved the keyboard.
      FormWindow* w = formWindowOf(watched);
      if (w && w == watched) keyboard_.activated(*w);
      if (!w && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        keyboard_.dialogActivated(*static_cast<QWidget*>(watched));
      return false;
    }
    case QEvent::Show: {
      // A box or dialog of Qt's own coming up takes the keys typed ahead of it.
      auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
      if (widget && widget->isWindow() && !dynamic_cast<FormWindow*>(widget)) keyboard_.dialogShowing(*widget);
      return false;
    }
    case QEvent::Hide: {
      // A box or dialog of Qt's own going with the keyboard gives it back.
      auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
      if (widget && widget->isWindow() && !dynamic_cast<FormWindow*>(widget)) keyboard_.dialogClosing(*widget);
      return false;
    }
    case QEvent::KeyRelease:
    case QEvent::KeyPress: {
      FormWindow* w = formWindowOf(watched);
      if (!w) {
        if (event->type() != QEvent::KeyPress) return false;
        QAbstractButton* answer = boxButtonFor(watched, *static_cast<QKeyEvent*>(event));
        if (!answer) return false;
        // A box's access key answers it at once, as a window's access key acts. Qt's own shows
        // the button pressed a moment first, while the box takes the keys typed after it.
        answer->click();
        return true;
      }
      if (FormWindow* to = keyboard_.keyTarget(*w, event->spontaneous())) {
        // Sent where the keyboard was before it moved on: it acts where the keyboard is now,
        // as the keys typed after it, made again there as a new key (held there when that
        // window holds its input).
        if (QWindow* window = to->windowHandle()) HeldInput::remakeKey(*static_cast<QKeyEvent*>(event), *window);
        return true;
      }
      if (!w->up()) return true;  // gone, and no window of the program's is up to take it
      if (!w->acceptsInput()) return true;
      if (event->type() == QEvent::KeyRelease) return false;
      auto* k = static_cast<QKeyEvent*>(event);
      const int key = k->key();
      const bool letter = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
      if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & Qt::ControlModifier) && letter) {
        w->accessKey(QString(QChar(key)));
        return true;
      }
      // Tab moves the focus by the model's order, whichever widget has it (a multi-line editor
      // would type it, a table would move its cell). Qt reports Shift+Tab as Backtab.
      if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(k->modifiers() & Qt::AltModifier)) {
        w->tabKey(shiftOf(k->modifiers()) | (key == Qt::Key_Backtab ? forms::kShiftKey : 0));
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress:
      lastPress_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      [[fallthrough]];
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod: {
      // A disabled form takes no input (the windows disable a form to imitate modality).
      // Releases pass, so that a press made before the form was disabled ends its look.
      const FormWindow* w = formWindowOf(watched);
      return w && !w->acceptsInput();
    }
    default: return false;
  }
}

}  // namespace kz::gui
