// kz-scenario: runs scenario scripts against the whole program, headless.
#include "program/program.h"
#include "runner.h"

#ifndef KZ_SCENARIO_DATA_DIR
#define KZ_SCENARIO_DATA_DIR "data"
#endif

int main(int argc, char** argv) {
  return kz::scenario::runMain(argc, argv, {&kz::program::registerAllWindows, "frmMain"}, KZ_SCENARIO_DATA_DIR);
}
