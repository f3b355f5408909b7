// The Qt tests need one QApplication for the whole run; they draw offscreen, in the C locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstring>

#include "gui_qt/convert.h"
#include "gui_qt/design_font.h"
#include "gui_qt/qt_front_end.h"
#include "platform/desktop_bus.h"
#include "child_modes.h"
#include "x11_keys.h"

namespace {

// The faces chosen in the environment this process was started with, for a test that starts
// it under another locale (fontconfig reads the locale once, as it starts): one line each.
int printDesignFaces(int argc, char** argv) {
  QApplication app(argc, argv);
  kz::gui::setUpApplication();
  const kz::gui::DesignFaces& faces = kz::gui::designFaces();
  const QFontInfo drawn(kz::gui::toQFont(kz::forms::Font{}));
  QTextStream(stdout) << faces.gothic << '\n'
                      << faces.fixed << '\n'
                      << faces.mincho << '\n'
                      << drawn.family() << '\n'
                      << drawn.pixelSize() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::strcmp(argv[1], kz::gui::test::kPrintDesignFaces) == 0) return printDesignFaces(argc, argv);
  // The C locale whatever the developer's: what the windows show must not come from the locale.
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("LANG", "C.UTF-8");
  qunsetenv("LANGUAGE");
  // Qt's own settings (a file dialog's view, columns and history) in a folder of this run's, so
  // that neither another test's dialog nor the developer's changes what a test sees.
  const QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  // No session bus: neither the developer's desktop's nor one that libdbus starts from a fork
  // (autolaunch, on a display without an address), which a sanitizer build can leave hanging.
  qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(kz::kNoBusAddress.data(), kz::kNoBusAddress.size()));
  QApplication app(argc, argv);
  // Qt's own boxes that a test compares the program's with take the keys as where it runs.
  kz::gui::test::useX11KeyBindings();
  kz::gui::setUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
