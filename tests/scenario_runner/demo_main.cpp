// kz-scenario-demo: the scenario runner with the demo program in place of Kazusora's windows,
// for the runner's own scenario tests.
#include "demo_program.h"
#include "runner.h"

int main(int argc, char** argv) {
  return kz::scenario::runMain(argc, argv, {&kz::scenario::demo::registerDemoWindows, "frmDemo"},
                               KZ_SCENARIO_DATA_DIR);
}
