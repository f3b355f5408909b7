// Qt's standard keys as Qt binds them on Linux/X11, where the program runs, in a test that
// draws offscreen.
#pragma once

namespace kz::gui::test {

// The offscreen platform's theme binds Qt's standard keys as on Windows (no Ctrl+K, Ctrl+U,
// Ctrl+D or Ctrl+E; Alt+Backspace undoes). After this call the application's theme is that
// theme with X11's bindings, so that Qt's own boxes in a test take the keys they take under
// the program. Call it once, just after the application is made.
void useX11KeyBindings();

}  // namespace kz::gui::test
