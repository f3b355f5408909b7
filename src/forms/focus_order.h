// The keyboard focus's way through a form. Tab visits the controls as a user reads the window:
// rows from the top, each row from the left, and a frame's, a picture box's or a tab page's
// controls together at their container's place (a tab control first, then the shown page's
// controls). Controls share a row when their tops lie less than half the lower one's height
// apart. The order follows the controls wherever the program moves them; TabIndex plays no part.
//
// A stop is a control that can hold the focus (a button, check box, option button, text box,
// combo box, list box, grid, spin control or tab control) with TabStop on, that the user can
// reach now (shown on the page shown, enabled with its containers, not covered: see
// Control::covered), whatever the window's own state: a window the program has disabled keeps
// its stops, though no key reaches them meanwhile. A group of option buttons (one container,
// one page) is one stop: its chosen button, or its first when none is chosen. The arrow keys
// move within the group by place (optionByArrow).
//
// Where the user chose an option, the focus goes to the choice rather than to a control of an
// option not chosen (Form::selectsOption: a spin beside another button, whose first Up would
// choose that button's option): the focus a window opens with (firstFocus) and the one a cover
// takes away (focusAfterCover).
#pragma once
#include <vector>

#include "forms/control.h"
#include "forms/form.h"

namespace kz::forms {

// Whether a control of this type can hold the keyboard focus at all.
bool takesFocus(const Control& c);
// Whether the keyboard reaches the control now: a user could reach it and no control in front
// of it hides it (Control::covered).
bool takesKeys(const Control& c);
// Every control the form places (menus and file dialogs are not placed), in reading order;
// only the shown page of a tab control.
std::vector<Control*> readingOrder(const Form& form);
// The stops in reading order.
std::vector<Control*> tabStops(const Form& form);
// The focus a window opens with: its first stop, except that a stop whose change would choose
// an option not chosen now gives way to the button chosen in that option's group; when that
// button is no stop (none chosen, or disabled), the way goes on to the next stop. The first stop
// when every stop gives way; nullptr when the form has none.
Control* firstFocus(const Form& form);
// Where the focus goes when a control in front comes to cover the focused control: when a change
// of it would choose an option not chosen now (the click that laid the cover chose another), to
// the button chosen in that option's group; otherwise to the next stop after it, as the window
// system moves the focus off a widget that is hidden.
Control* focusAfterCover(const Form& form, const Control& covered);
// The stop Tab (`backwards`: Shift+Tab) moves to from `from`, wrapping at the ends; from
// nullptr (nothing has the focus), the first or the last stop. From a control that is not on
// the way (on a page no longer shown), the way goes on from its container. A control's own
// option group is passed over. nullptr when the form has no stop.
Control* nextTabStop(const Form& form, const Control* from, bool backwards);
// The option buttons that take input in c's group (same container and page, not covered), in
// reading order.
std::vector<Control*> optionGroup(const Control& c);
// The button of `from`'s group an arrow key (keys::kUp, kDown, kLeft, kRight) goes to, by place
// as Qt's radio buttons go: the nearest whose centre lies that way, one in line with `from`
// (overlapping it across the key's way) before any other; nullptr at the group's edge.
Control* optionByArrow(const Control& from, int key);
// The tab control whose page holds `c` (or `c` itself when it is one); nullptr when none.
TabControl* enclosingTabControl(Control& c);

}  // namespace kz::forms
