#include "qt_drawing.h"

#include <QApplication>

#include "gui_qt/pointer_input.h"
#include "gui_qt/qt_front_end.h"

namespace kz::scenario {

namespace {

// The offscreen platform says so each time a window is raised or sized; the scenarios' own
// output stays readable without it.
QtMessageHandler g_qtMessages = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (g_qtMessages) g_qtMessages(type, context, message);
}

}  // namespace

QtDrawing::QtDrawing(const char* programName) : argv_{const_cast<char*>(programName), nullptr} {}

QtDrawing::~QtDrawing() = default;

DrawingFrontEnd QtDrawing::frontEnd() {
  DrawingFrontEnd d;
  d.open = [this] {
    if (app_) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name: the runner's arguments are not Qt's.
    app_ = std::make_unique<QApplication>(argc_, argv_);
    g_qtMessages = qInstallMessageHandler(quietOffscreen);
    gui::setUpApplication();
  };
  d.make = [](forms::FrontEnd& scripted) -> std::unique_ptr<forms::FrontEnd> {
    return std::make_unique<gui::QtFrontEnd>(&scripted);
  };
  d.deliver = [](forms::FrontEnd& drawing, const std::function<void()>& command) {
    static_cast<gui::QtFrontEnd&>(drawing).deliverThrowing(command);
  };
  // A pointer gesture is the user's mouse input at its place in the window: whatever lies there
  // takes it, and a control covering the place fails the command.
  d.gesture = [](forms::FrontEnd& drawing, const forms::automation::Gesture& gesture) {
    return gui::deliverGesture(static_cast<gui::QtFrontEnd&>(drawing), gesture);
  };
  // A key goes where the window's focus is, through the windows' own key handling.
  d.key = [](forms::FrontEnd& drawing, const forms::Form& form, int keyCode, int shift) {
    return gui::deliverKey(static_cast<gui::QtFrontEnd&>(drawing), form, keyCode, shift);
  };
  d.focused = [](forms::FrontEnd& drawing, const forms::Form& form) {
    return gui::focusedControl(static_cast<gui::QtFrontEnd&>(drawing), form);
  };
  d.seen = [](forms::FrontEnd& drawing, const forms::Control& c, std::string* over) {
    return gui::seenOnScreen(static_cast<gui::QtFrontEnd&>(drawing), c, over);
  };
  d.settle = [](forms::FrontEnd& drawing) {
    static_cast<gui::QtFrontEnd&>(drawing).flush();
    // The windows of forms unloaded meanwhile go in this pass, as they would once the loop
    // turns; what was deleted later (an old menu bar) goes now too.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  return d;
}

}  // namespace kz::scenario
