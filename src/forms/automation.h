// The automation surface: find any loaded form and control by name and drive it as a user
// would, or read and write its properties as the program's own code would. The Qt front end
// (for real input), the scenario runner and the tests all go through this one surface.
//
// User actions fire the events a window system fires, in its order:
//   click        MouseDown, MouseUp, Click (Click for the left button only)
//   doubleClick  MouseDown, MouseUp, Click, DblClick
// A left press on a list row selects the row before MouseDown (its Click comes after
// MouseUp); a right press does not select, and a press beside the rows makes no Click. A press on a grid cell sets MouseRow/MouseCol (any
// button) and, for the left button on a non-fixed cell, makes it the current cell. A click on
// a check box toggles it, on an option button selects it (their Click comes from the value
// change); on a tab control it selects the page given as Pointer::col.
//
// A real window system delivers no input to a disabled or hidden control, nor to any control
// of a disabled, hidden, minimised or unloaded form; so every user action on such a target
// does nothing and reports Outcome::Ignored. A handler that disables its control or unloads
// its form stops the rest of the sequence the same way.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/types.h"

namespace kz::forms::automation {

enum class Outcome {
  Done,     // the action happened
  Ignored,  // the target takes no input now (disabled, hidden, form disabled or hidden)
  Failed,   // no such form, control or property, or a value the control cannot take
};

struct Result {
  Outcome outcome = Outcome::Done;
  std::string message;
  bool done() const { return outcome == Outcome::Done; }
  bool failed() const { return outcome == Outcome::Failed; }
};

// Where and how the pointer acts. x and y are twips relative to the control (-1: its middle).
// row: the list row or grid row under the pointer (-1: none, for a grid the one under x and y);
// col: the grid column, or the tab control's page.
struct Pointer {
  int button = kLeftButton;
  int shift = 0;
  float x = -1, y = -1;
  int row = -1, col = -1;
};

// The pointer as the window system reports it over the control: x and y filled in where they
// are -1, from the list row or grid cell when one is given (its middle, as the control shows
// it from TopIndex, TopRow and LeftCol), else the control's middle. A grid always reports a
// cell: without one given, the cell under x and y, and below the last row or right of the
// last column that row or column.
Pointer located(const Control& control, Pointer p);

// --- finding --------------------------------------------------------------------------------------
Form* findForm(std::string_view name);  // loaded forms only
// "Label1", "Check9(3)"; nullptr when the form is not loaded or has no such control.
Control* findControl(std::string_view form, std::string_view id);
Control* findControl(const Form& form, std::string_view id);

// --- mouse ------------------------------------------------------------------------------------------
Result mouseDown(Control& control, const Pointer& p = {});
Result mouseUp(Control& control, const Pointer& p = {});  // Click follows a left release after a press
Result mouseMove(Control& control, const Pointer& p = {});
Result click(Control& control, const Pointer& p = {});
Result rightClick(Control& control, Pointer p = {});
Result doubleClick(Control& control, const Pointer& p = {});
// On the form's own surface.
Result mouseDown(Form& form, const Pointer& p = {});
Result mouseUp(Form& form, const Pointer& p = {});
Result mouseMove(Form& form, const Pointer& p = {});
Result click(Form& form, const Pointer& p = {});
Result doubleClick(Form& form, const Pointer& p = {});
// Pointer input as a window system delivers it, press by press (the Qt front end). The second
// press of a double click fires DblClick only: the system sends no second MouseDown, and the
// release that follows (mouseUp) makes no second Click. A release on the form's surface fires
// MouseUp, then Click when `click` is true (the left button also went down on the surface).
Result doubleClickPress(Control& control, const Pointer& p = {});
Result doubleClickPress(Form& form, const Pointer& p = {});
Result formRelease(Form& form, const Pointer& p, bool click);
// A row of a list box or combo box list, a cell of a grid.
Result clickRow(Control& list, int row, int button = kLeftButton);
Result doubleClickRow(Control& list, int row);
Result clickCell(Control& grid, int row, int col, int button = kLeftButton);
Result doubleClickCell(Control& grid, int row, int col);
// A press on one grid cell and a release on another: MouseDown on the first cell (a left press
// makes it the current cell), MouseMove with the button held over each cell of the straight way
// to the last one, MouseUp there (MouseRow and MouseCol follow the pointer), and for the left
// button Click, as press and release were on the same control.
Result dragCells(Control& grid, int fromRow, int fromCol, int toRow, int toCol, int button = kLeftButton);
// The cells such a drag passes over after the first, the last one included: at each step the
// cell nearest to the straight line.
std::vector<std::pair<int, int>> dragWay(int fromRow, int fromCol, int toRow, int toCol);

// --- keyboard ---------------------------------------------------------------------------------------
// Types each character: KeyPress (whose handler may change or swallow it), then, in a text or
// combo box, the text changes (MaxLength and Locked obeyed, Change fires). The keyAscii of a
// non-ASCII character is its CP932 code as a negative 16-bit value, as the windows expect.
Result typeText(Control& control, std::string_view text);
// A paste from the clipboard: ONE edit, however long the text. Ctrl+V is KeyDown, then KeyPress
// with the paste key (kPasteKey, 22), which the handler may swallow (0) or turn into another key
// typed instead of the paste; Shift+Insert types no character, so it has no KeyPress. Then the
// text replaces the selection in one edit, cut to the room MaxLength leaves, line breaks kept,
// and Change fires once, so that the control's own rule judges the whole text; KeyUp last.
// A locked or full box keeps its text. The text is given as the windows hold text: line ends
// CR LF. The keys are the desktop's: Ctrl+V, Shift+Insert, Ctrl+Shift+Insert (which pastes the
// X selection) and F18 (a Sun keyboard's Paste).
enum class PasteKey { CtrlV, ShiftInsert, CtrlShiftInsert, F18 };
inline constexpr int kPasteKey = 22;
Result paste(Control& control, std::string_view text, PasteKey key = PasteKey::CtrlV);
// KeyDown, the key's own effect (arrows move a list's selection, Space/Enter press a button,
// Space toggles a check box, Delete/Backspace/arrows edit a text box, Up/Down spin, the
// navigation keys move a grid's current cell and scroll it into view), a KeyPress for keys
// that type a character, then KeyUp.
//
// Tab (keys::kTab) fires no key events: it moves the focus to the next stop of the form's tab
// order (forms/focus_order.h), Shift+Tab to the one before, and a one-line box reached so
// shows its text selected; Ctrl+Tab and Ctrl+Shift+Tab show the next or previous page of the
// tab control the focus is in. The arrow keys move the focus within an option group.
Result pressKey(Control& control, int keyCode, int shift = 0);
// A key pressed in the form's window: on the control that has the focus; with none, only Tab
// and Shift+Tab do anything (they go to the first or last stop).
Result pressKey(Form& form, int keyCode, int shift = 0);

// The keys a text or combo box acts on after their KeyDown besides the characters they type,
// as the desktop's own boxes do (Linux/X11): the caret keys with Shift and Ctrl, Ctrl+E (End),
// Delete and Ctrl+D, the word deletions Ctrl+Backspace and Ctrl+Delete, Ctrl+K (to the line's
// end; a one-line box copies what it takes), Ctrl+U (a one-line box's whole text, copied),
// copy (Ctrl+C, Ctrl+Insert, F16), cut (Ctrl+X, Shift+Delete, F20), Ctrl+A, undo (Ctrl+Z,
// F14) and redo (Ctrl+Shift+Z, Ctrl+Y). A front end presses these with pressKey; the paste keys
// (pasteKeyOf) go to paste() with the text.
bool isTextBoxKey(int keyCode, int shift);
std::optional<PasteKey> pasteKeyOf(int keyCode, int shift);
Result keyDown(Control& control, int keyCode, int shift = 0);
// The selection a user makes in a text or combo box with the pointer or the input method, by
// its ends (the caret is the end that moves); no event fires.
Result placeCaret(Control& box, int anchor, int caret);
// An edit a text or combo box's editor made without a key: the input method's pre-edit over a
// selection or its deletion of the text around the caret, a drag of the selection out of the
// box. One edit, as a paste is (MaxLength and Locked obeyed), and Change fires; no key events.
Result editText(Control& box, int start, int count, std::string_view insert);
// Edits between the two calls are one step of a multi-line box's undo history, as an input
// method's event is one edit in the desktop's box (what it replaces and what it commits).
void beginUndoGroup(Control& box);
void endUndoGroup(Control& box);

// The commands of a text or combo box's edit menu, which a right click, the Menu key or
// Shift+F10 opens, in the order the desktop's boxes show them (Qt's standard context menu).
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };
struct EditMenuItem {
  EditCommand command;
  bool enabled;
  bool separatorBefore;
};
// The menu for the box as it stands: a locked box offers Copy and Select All alone, as a
// read-only box of Qt's does. `clipboardHasText` is the front end's to tell.
std::vector<EditMenuItem> editMenu(const Control& box, bool clipboardHasText);
// One of its commands, as its keys do it (undo and redo as one edit each, Change firing);
// Paste puts `pasted` (the clipboard's text, line ends CR LF) in place of the selection as one
// edit, with no key events.
Result editCommand(Control& box, EditCommand command, std::string_view pasted = {});
Result keyUp(Control& control, int keyCode, int shift = 0);
// Alt+key on a form: clicks the control whose caption has that access key ("&A"), as a user's
// keyboard would (Click only, no mouse events).
Result accessKey(Form& form, std::string_view key);

// --- values, as the user changes them ------------------------------------------------------------------
// check box "0"/"1", option "True", spin value, text (replaces the whole text, as a paste),
// list index, combo text (an item's text chooses it, other text is typed), tab index.
Result setValue(Control& control, std::string_view value);
// The spin arrows: steps > 0 up (towards Max), < 0 down.
Result spin(Control& updown, int steps);
// The user scrolled a list (first row shown) or a grid (first scrollable row shown).
Result scroll(Control& control, int first);
// The user scrolled a grid sideways (first scrollable column shown).
Result scrollAcross(Control& grid, int first);
// The user or the window system moved the keyboard focus (Tab key, a click the front end
// handled itself, a window activated). Taken also on a shown form the program has disabled,
// which keeps the focus a window system gives it; the control itself must take input.
Result focus(Control& control);

// --- windows --------------------------------------------------------------------------------------------
// The close box: QueryUnload with UnloadMode::UserClose, then Unload unless cancelled.
// Ignored while the close box is greyed or the form is disabled.
Result close(Form& form);
// Where the window stands on screen; taken also while the form is disabled.
Result moveForm(Form& form, int left, int top);
Result resizeForm(Form& form, int width, int height);  // Resize fires
Result setWindowState(Form& form, WindowState state);  // the minimise/maximise/restore buttons
Result clickMenu(Menu& item);                          // an item of the form's menu bar

// --- by name (scenario scripts) -------------------------------------------------------------------------
Result click(std::string_view form, std::string_view control, const Pointer& p = {});
Result rightClick(std::string_view form, std::string_view control, Pointer p = {});
Result doubleClick(std::string_view form, std::string_view control, const Pointer& p = {});
Result mouseDown(std::string_view form, std::string_view control, const Pointer& p = {});
Result mouseUp(std::string_view form, std::string_view control, const Pointer& p = {});
Result mouseMove(std::string_view form, std::string_view control, const Pointer& p = {});
Result typeText(std::string_view form, std::string_view control, std::string_view text);
Result paste(std::string_view form, std::string_view control, std::string_view text);
Result pressKey(std::string_view form, std::string_view control, int keyCode, int shift = 0);
Result setValue(std::string_view form, std::string_view control, std::string_view value);
Result clickCell(std::string_view form, std::string_view grid, int row, int col, int button = kLeftButton);
Result doubleClickCell(std::string_view form, std::string_view grid, int row, int col);
Result dragCells(std::string_view form, std::string_view grid, int fromRow, int fromCol, int toRow, int toCol,
                 int button = kLeftButton);
Result clickRow(std::string_view form, std::string_view list, int row, int button = kLeftButton);
Result doubleClickRow(std::string_view form, std::string_view list, int row);
Result accessKey(std::string_view form, std::string_view key);
Result close(std::string_view form);

// --- pointer gestures by name (scenario scripts) ----------------------------------------------------------
// One pointer gesture of a script: what the user does and where. perform() runs it through the
// calls above; the Qt front end instead checks it with gestureTarget() and delivers it as mouse
// input at its place on screen.
struct Gesture {
  enum class Kind {
    Click,            // click, double click or move: on a control, or with `control` "" on
    DoubleClick,      // the form's own surface; a move may name a list row or grid cell
    Move,             // (pointer.row, pointer.col)
    Press,            // press or release on a control
    Release,
    ClickRow,         // on the list row pointer.row
    DoubleClickRow,
    ClickCell,        // on the grid cell pointer.row, pointer.col
    DoubleClickCell,
    DragCells,        // from the grid cell pointer.row, pointer.col to toRow, toCol
  };
  Kind kind = Kind::Click;
  std::string form;
  std::string control;  // "": the form's own surface
  Pointer pointer;      // the button (0 for a move), shift, and the row and column
  int toRow = -1, toCol = -1;
};
// What the gesture acts on, without acting: Failed with the message perform() would give (no
// such form or control, not a list or grid, a control that takes no pointer input), Ignored
// when the target takes no input now; else Done, with *form and *control (nullptr for the
// form's surface) set.
Result gestureTarget(const Gesture& gesture, Form** form, Control** control);
Result perform(const Gesture& gesture);
// "frmDmh msfg1 cell(5,5)", "frmSosu List1 row 3", "frmMain": where the gesture acts, for reports.
std::string gesturePlace(const Gesture& gesture);

// --- reading and writing properties -------------------------------------------------------------------------
// PROPERTY is a name with optional integer arguments: "caption", "list(3)", "cell(2,5)",
// "cellcolor(2,5)", "tooltip", "listcount", "value", "backcolor", "enabled", "visible",
// "shown" (visible in every container and page). Colours read "&HC0FFFF", booleans
// "True"/"False". An empty control reads the form's own properties ("caption", "visible",
// "enabled", "windowstate", ...). Reading never loads a form: an unloaded form is an error.
std::optional<std::string> read(std::string_view form, std::string_view control, std::string_view property,
                                std::string* error = nullptr);
// Writes as the program's own code would: the form loads if it is not loaded, events fire.
Result write(std::string_view form, std::string_view control, std::string_view property, std::string_view value);
// Empties a list or combo box and adds the items, as code would.
Result setItems(std::string_view form, std::string_view control, const std::vector<std::string>& items);
// "list(3)" -> "list", {3}; false when malformed.
bool parseProperty(std::string_view text, std::string* name, std::vector<int>* args);

}  // namespace kz::forms::automation
