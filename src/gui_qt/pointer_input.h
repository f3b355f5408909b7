// A scripted user's pointer: a gesture of the automation surface (automation::Gesture) delivered
// as mouse input to its form's window, at the place of its control, list row, grid cell or tab,
// so that whatever lies under the pointer there takes it, as it would from a user. The scenario
// runner's --qt delivers its clicks, rows, cells, hovers and drags this way.
//
// The place: the pointer the automation surface would report (automation::located: the x/y
// given, else the middle of the control, row or cell), kept exact in fractional pixels so that
// a handler reading the pointer gets the same twips as headless; a list row or grid cell is
// first scrolled into view as a user would scroll, and when that point falls outside the row,
// cell or tab as Qt draws it, the middle of what Qt draws is taken instead. Qt's own hit test
// at that point (stacking, hidden widgets, WA_TransparentForMouseEvents) decides who takes it.
#pragma once
#include <QPoint>
#include <string>

#include "forms/automation.h"

namespace kz::gui {

class QtFrontEnd;
class FormWindow;

// Delivers the gesture: press, release, the double click's second press, moves, each sent to
// the widget under the pointer (a release and the moves of a drag to the widget that took the
// press), spontaneous as a window system's. Returns what automation::gestureTarget says when it
// is not Done (Ignored: nothing is sent), Failed when the place is covered by another control
// ("frmDmh msfg1 cell(5,5) is covered by lineX") or not on screen, else Done.
forms::automation::Result deliverGesture(QtFrontEnd& frontEnd, const forms::automation::Gesture& gesture);

// A key pressed and released on the form's window, as the window system delivers it: to the
// widget that has the window's focus (the window itself when none has), through the
// application's event filters, spontaneous. keyCode and shift as the automation surface's
// (Tab with Shift arrives as Qt's Backtab). Ignored when the form takes no input; Failed when
// its window is not on screen or no Qt key answers the code.
forms::automation::Result deliverKey(QtFrontEnd& frontEnd, const forms::Form& form, int keyCode, int shift);

// The control whose widget has Qt's focus in the form's window (the one keys go to), nullptr
// when none has.
const forms::Control* focusedControl(QtFrontEnd& frontEnd, const forms::Form& form);

// Whether a user sees the control on its window: its widget is shown and Qt's hit test finds
// the control at the widget's middle or at one of its corners (a pixel in), not another control
// drawn over it. When it is not seen, *over names what Qt finds at its middle ("Picture1", "the
// form's surface"; "nothing" when its widget is not shown).
bool seenOnScreen(QtFrontEnd& frontEnd, const forms::Control& c, std::string* over = nullptr);

// Who takes a pointer at `at` (the window's coordinates): the control whose widget Qt finds
// there, or nullptr for the form's own surface. Its name for a report goes to *name ("lineX",
// "the form's surface", "the menu bar"; "" when `at` is outside the window).
const forms::Control* controlAt(const FormWindow& window, QPoint at, std::string* name = nullptr);

}  // namespace kz::gui
