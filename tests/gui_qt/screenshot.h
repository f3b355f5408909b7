// Saving a window drawn by the Qt front end as KZ_SCREENSHOT_DIR/NAME.png, and the check that
// it shows every text whole.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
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

// What the window shows now: its backing store, as the screen gets it, once the pending
// repaints are done. A grab() would draw the window afresh and so hide what a partial repaint
// left.
inline QImage onScreen(QWidget* window) {
  QCoreApplication::processEvents();
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of `area` that differ between two pictures of it.
inline int pixelsChanged(const QImage& before, const QImage& after, const QRect& area) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
  return changed;
}

// The bounding rectangle of the pixels that differ between two pictures of one size.
inline QRect changedArea(const QImage& before, const QImage& after) {
  QRect out;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) out |= QRect(x, y, 1, 1);
  return out;
}

// Tab pressed as a user presses it, on the widget that has the shown form's focus, until the
// model's focus is on `control`; false when it never comes there.
inline bool tabTo(gui::QtFrontEnd& frontEnd, const forms::Form& form, const forms::Control& control) {
  frontEnd.flush();
  QWidget* window = frontEnd.window(form);
  if (!window || !QTest::qWaitForWindowExposed(window)) return false;
  QApplication::setActiveWindow(window);
  for (int i = 0; i < 200 && form.activeControl() != &control; ++i) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(to, Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
  return form.activeControl() == &control;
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
