// Saving a window drawn by the Qt front end as KZ_SCREENSHOT_DIR/NAME.png, and the check that
// it shows every text whole.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <initializer_list>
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

// A text the design itself does not let show whole: the control, the row or cell ("" for the
// control's own caption or text; "under X" when the design lays X over it), and why.
struct AllowedCut {
  std::string control;
  std::string where;
  const char* reason;
};

// Every text of the shown form drawn whole (cutTexts empty) but for the allowed ones.
inline ::testing::AssertionResult drawnWhole(gui::QtFrontEnd& frontEnd, forms::Form& form,
                                             std::initializer_list<AllowedCut> allowed = {}) {
  QCoreApplication::processEvents();
  std::string cuts;
  for (const forms::CutText& c : frontEnd.cutTexts(form)) {
    bool known = false;
    for (const AllowedCut& a : allowed) known = known || (a.control == c.control && a.where == c.where);
    if (!known) cuts += "\n  " + c.control + (c.where.empty() ? "" : " " + c.where) + ": \"" + c.text + "\"";
  }
  if (cuts.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << form.name() << " cuts:" << cuts;
}

}  // namespace kz::testing
