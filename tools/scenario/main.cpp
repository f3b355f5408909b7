// kz-scenario: runs scenario scripts against the whole program, headless or (--qt) through
// the Qt front end.
#include "program/program.h"
#include "runner.h"
#ifdef KZ_SCENARIO_QT
#include "qt_drawing.h"
#endif

#ifndef KZ_SCENARIO_DATA_DIR
#define KZ_SCENARIO_DATA_DIR "data"
#endif

int main(int argc, char** argv) {
  kz::scenario::DrawingFrontEnd drawing;
#ifdef KZ_SCENARIO_QT
  kz::scenario::QtDrawing qt(argv[0]);
  drawing = qt.frontEnd();
#endif
  return kz::scenario::runMain(argc, argv, {&kz::program::registerAllWindows, "frmMain"}, KZ_SCENARIO_DATA_DIR,
                               drawing);
}
