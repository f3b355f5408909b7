// The Qt tests need one QApplication for the whole run; they draw offscreen, in the C locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "gui_qt/qt_front_end.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The C locale whatever the developer's: what the windows show must not come from the locale.
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("LANG", "C.UTF-8");
  qunsetenv("LANGUAGE");
  // Qt's own settings (a file dialog's view, columns and history) in a folder of this run's, so
  // that neither another test's dialog nor the developer's changes what a test sees.
  const QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  kz::gui::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
