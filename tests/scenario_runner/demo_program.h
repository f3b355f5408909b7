// A small stand-in program for the scenario runner's own tests: a main window "frmDemo" and a
// second window "frmDemoSub", written against the forms model the way the program's windows
// are, using the clock, the random generator, the program folder, HTTP and the state.
#pragma once

namespace kz::scenario::demo {

// Registers frmDemo and frmDemoSub with the forms runtime (idempotent).
void registerDemoWindows();

}  // namespace kz::scenario::demo
