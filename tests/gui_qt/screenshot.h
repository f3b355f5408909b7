// Saving a window drawn by the Qt front end as KZ_SCREENSHOT_DIR/NAME.png.
#pragma once
#include <QCoreApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <string>

#include "forms/form.h"
#include "gui_qt/qt_front_end.h"

#ifndef KZ_SCREENSHOT_DIR
#define KZ_SCREENSHOT_DIR "screenshots"
#endif

namespace kz::testing {

// False when the form is not drawn or the file cannot be written.
inline bool saveScreenshot(gui::QtFrontEnd& frontEnd, const forms::Form& form, const std::string& name) {
  frontEnd.flush();
  QCoreApplication::processEvents();
  QWidget* w = frontEnd.window(form);
  if (!w) return false;
  const QPixmap shot = w->grab();
  return !shot.isNull() && shot.save(QString::fromStdString(std::string(KZ_SCREENSHOT_DIR) + "/" + name + ".png"));
}

}  // namespace kz::testing
