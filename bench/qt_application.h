// The one QApplication of a benchmark program that draws with the Qt front end: offscreen
// unless QT_QPA_PLATFORM names another platform (xcb, to time an X server).
#pragma once
#include <QApplication>

#include "gui_qt/qt_front_end.h"

namespace kz::bench {

inline void ensureQtApplication() {
  static int argc = 1;
  static char name[] = "kz-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);
    kz::gui::setUpApplication();
    return a;
  }();
  (void)app;
}

}  // namespace kz::bench
