// What the window benchmarks share: the main window's hidden lists (the real main window would
// run the program's start-up when first reached) and the front end the windows draw with,
// headless or Qt, switched by starting the windows anew.
#pragma once
#include <QCoreApplication>
#include <memory>

#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "qt_application.h"

namespace kz::bench {

class MainLists : public kz::forms::Form {
 public:
  MainLists() : Form(design()) {}
  static const kz::forms::FormDesign& design() {
    using T = kz::forms::ControlType;
    static const kz::forms::FormDesign d{
        "frmMain", "Kazusora", 0, 0, 9000, 6000, {},
        {{T::ListBox, "List2", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}},
         {T::ListBox, "lst1All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lst2All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lst3All", -1, "", 0, 0, 1000, 1000, ""},
         {T::ListBox, "lstTempAll", -1, "", 0, 0, 1000, 1000, "", {{"Sorted", true}}}}};
    return d;
  }
};

enum Front { kHeadless = 0, kQt = 1 };

struct Fronts {
  kz::forms::HeadlessFrontEnd headless;
  std::unique_ptr<kz::gui::QtFrontEnd> qt;
  int current = -1;

  void use(int front) {
    if (front == current) return;
    qt.reset();
    kz::forms::resetForms();
    if (front == kQt) {
      ensureQtApplication();
      qt = std::make_unique<kz::gui::QtFrontEnd>();
    } else {
      kz::forms::setFrontEnd(&headless);
    }
    current = front;
  }
  // Everything shown so far on screen.
  void draw() {
    if (!qt) return;
    qt->flush();
    QCoreApplication::processEvents();
  }
  ~Fronts() {
    // At exit Qt's own statics may be gone already: the front end goes with the process.
    kz::forms::setFrontEnd(nullptr);
    (void)qt.release();
  }
};

inline Fronts& fronts() {
  static Fronts f;
  return f;
}

}  // namespace kz::bench
