// The whole program above the front end: every window registered with the forms runtime.
// main() and the scenario runner both start Kazusora through here, so they run the same program.
#pragma once

namespace kz::program {

// Makes every window class known to the forms runtime by name (idempotent).
void registerAllWindows();

}  // namespace kz::program
