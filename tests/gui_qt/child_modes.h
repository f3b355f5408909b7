// Ways the test program starts when a test runs it as a child of its own.
#pragma once

namespace kz::gui::test {

// Prints the design faces chosen in the child's environment, one a line (gothic, fixed,
// Mincho), then the family and pixel size the designs' font is drawn with, and ends.
inline constexpr const char* kPrintDesignFaces = "--print-design-faces";

}  // namespace kz::gui::test
