/*
 * Sends clipboard writes and the beep to Qt when a Qt application of the right kind is running,
 * and otherwise to the wrapped system desktop; each call checks the running instance again.
 */
#include "gui_qt/qt_desktop.h"

#include <QApplication>
#include <QClipboard>

#include "gui_qt/convert.h"

namespace kz::gui {

QtDesktop::QtDesktop(std::shared_ptr<Desktop> system) : system_(std::move(system)) {}

bool QtDesktop::clipboardClear() {
  // Without a GUI application instance (only a core one, or none), Qt's clipboard cannot be used,
  // so the system desktop does the work.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return system_->clipboardClear();
  QGuiApplication::clipboard()->clear();
  return true;
}

bool QtDesktop::clipboardSetText(std::string_view text) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return system_->clipboardSetText(text);
  QGuiApplication::clipboard()->setText(qs(text));
  return true;
}

void QtDesktop::beep() {
  // The beep needs a widgets application, a stricter check than the clipboard's GUI one.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::beep();
  else
    system_->beep();
}

}  // namespace kz::gui
