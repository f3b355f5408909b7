// The Qt tests need one QApplication for the whole run; they draw offscreen, in the C locale.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui_qt/qt_front_end.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The C locale whatever the developer's: what the windows show must not come from the locale.
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("LANG", "C.UTF-8");
  qunsetenv("LANGUAGE");
  QApplication app(argc, argv);
  kz::gui::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
