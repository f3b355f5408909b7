// The Qt tests need one QApplication for the whole run; they draw offscreen.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui_qt/qt_front_end.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kz::gui::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
