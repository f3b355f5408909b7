// kz-scenario-demo: the scenario runner with the demo program in place of Kazusora's windows,
// for the runner's own scenario tests, headless or (--qt) through the Qt front end.
#include "demo_program.h"
#include "runner.h"
#ifdef KZ_SCENARIO_QT
#include "qt_drawing.h"
#endif

int main(int argc, char** argv) {
  kz::scenario::DrawingFrontEnd drawing;
#ifdef KZ_SCENARIO_QT
  kz::scenario::QtDrawing qt(argv[0]);
  drawing = qt.frontEnd();
#endif
  return kz::scenario::runMain(argc, argv, {&kz::scenario::demo::registerDemoWindows, "frmDemo"},
                               KZ_SCENARIO_DATA_DIR, drawing);
}
