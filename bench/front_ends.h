// The front end a benchmark's windows draw with: the headless one or the Qt one (offscreen
// unless QT_QPA_PLATFORM says otherwise). Switching starts the windows anew.
#pragma once
#include <QCoreApplication>
#include <memory>

#include "forms/frontend.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "qt_application.h"

namespace kz::bench {

enum Front { kHeadless = 0, kQt = 1 };

struct FrontEnds {
  forms::HeadlessFrontEnd headless;
  std::unique_ptr<gui::QtFrontEnd> qt;
  int current = -1;

  // True when the front end changed (the forms were reset).
  bool use(int front) {
    if (front == current) return false;
    qt.reset();
    forms::resetForms();
    if (front == kQt) {
      ensureQtApplication();
      qt = std::make_unique<gui::QtFrontEnd>();
    } else {
      forms::setFrontEnd(&headless);
    }
    current = front;
    return true;
  }
  // Everything shown so far on screen.
  void draw() {
    if (!qt) return;
    qt->flush();
    QCoreApplication::processEvents();
  }
  ~FrontEnds() {
    // At exit Qt's own statics may be gone already: the front end goes with the process.
    forms::setFrontEnd(nullptr);
    (void)qt.release();
  }
};

// The one set a benchmark process switches between.
inline FrontEnds& fronts() {
  static FrontEnds f;
  return f;
}

}  // namespace kz::bench
