#include "forms/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "forms/focus_order.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "forms/runtime_state.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz::forms {

// The runtime's doors for user input: what a window system does to controls that code cannot.
struct InputAccess {
  static void fire(Control& c, Event e, EventArgs& a) { c.fire(e, a); }
  static void fireForm(Form& f, Event e, EventArgs& a) { f.fireForm(e, a); }
  static void touch(Form& f) { f.touch(); }
  static void focus(Control& c) {
    if (c.live() && c.form()->active_ != &c) c.form()->setActive(&c);
  }
  static void setMouseCell(Grid& g, int row, int col) {
    g.mouseRow_ = row;
    g.mouseCol_ = col;
  }
  static void keyMove(Grid& g, int keyCode, int shift) { g.keyMove(keyCode, shift); }
  // A left press selects the row under the pointer; its Click comes after the release.
  static void pressRow(ListControl& l, int row) {
    if (row == l.listIndex_) return;
    l.listIndex_ = row;
    l.notify(Prop::ListIndex);
    if (l.type() == ControlType::ComboBox) {
      auto& combo = static_cast<ComboBox&>(l);
      combo.edit_.assign(l.list(row), 0, 0);
      combo.notify(Prop::Text);
    }
  }
  // A user's selection, by its ends.
  static void selectFrom(Control& c, int anchor, int caret) {
    TextEdit& e = c.type() == ControlType::TextBox ? static_cast<TextBox&>(c).edit_ : static_cast<ComboBox&>(c).edit_;
    if (e.anchor() == anchor && e.caret() == caret) return;
    e.selectFrom(anchor, caret);
    c.notify(Prop::Selection);
  }
  // Replaces `count` units from `start` of an editable control's text with `insert`, caret
  // after it; the history keeps it as `kind`.
  static void replace(Control& c, int start, int count, std::string_view insert, EditKind kind) {
    if (c.type() == ControlType::TextBox)
      static_cast<TextBox&>(c).userReplace(start, count, insert, kind);
    else
      static_cast<ComboBox&>(c).userReplace(start, count, insert, kind);
  }
  // An undo or a redo of the control's history.
  static void replay(Control& c, bool redo) {
    if (c.type() == ControlType::TextBox)
      static_cast<TextBox&>(c).userReplay(redo);
    else
      static_cast<ComboBox&>(c).userReplay(redo);
  }
  static TextHistory& history(Control& c) {
    return c.type() == ControlType::TextBox ? static_cast<TextBox&>(c).edit_.history()
                                            : static_cast<ComboBox&>(c).edit_.history();
  }
};

namespace automation {

namespace {

Result ok() { return {}; }
Result ignored(std::string why) { return {Outcome::Ignored, std::move(why)}; }
Result failed(std::string why) { return {Outcome::Failed, std::move(why)}; }

std::string where(const Control& c) {
  return (c.form() ? c.form()->name() + "." : std::string()) + c.id();
}

Result inert(const Control& c) {
  if (!c.live()) return ignored(c.id() + ": its form is not loaded");
  if (!c.form()->interactive()) return ignored(where(c) + ": the form is hidden or disabled");
  if (c.interactive() && c.covered()) return ignored(where(c) + ": covered by another control");
  return ignored(where(c) + ": disabled or hidden");
}

bool pointerTarget(const Control& c) {
  switch (c.type()) {
    case ControlType::Shape:
    case ControlType::Menu:
    case ControlType::FileDialog: return false;
    default: break;
  }
  for (const Control* k = &c; k; k = k->container())
    if (k->mouseTransparent()) return false;
  return true;
}

bool isList(const Control& c) { return c.type() == ControlType::ListBox || c.type() == ControlType::ComboBox; }

bool editable(const Control& c) {
  if (c.type() == ControlType::TextBox) return !static_cast<const TextBox&>(c).locked();
  if (c.type() == ControlType::ComboBox) {
    const auto& combo = static_cast<const ComboBox&>(c);
    return combo.style() != 2 && !combo.locked();
  }
  return false;
}

const TextEdit& editOf(const Control& c) {
  return c.type() == ControlType::TextBox ? static_cast<const TextBox&>(c).edit()
                                          : static_cast<const ComboBox&>(c).edit();
}

int maxLengthOf(const Control& c) {
  return c.type() == ControlType::TextBox ? static_cast<const TextBox&>(c).maxLength()
                                          : static_cast<const ComboBox&>(c).maxLength();
}

}  // namespace

Pointer located(const Control& c, Pointer p) {
  constexpr int kRowTwips = 180;
  if (p.x < 0) p.x = static_cast<float>(c.width()) / 2;
  if (p.y < 0) {
    p.y = static_cast<float>(c.height()) / 2;
    if (p.row >= 0 && (c.type() == ControlType::ListBox || c.type() == ControlType::ComboBox))
      p.y = static_cast<float>((p.row - static_cast<const ListControl&>(c).topIndex()) * kRowTwips + kRowTwips / 2);
    if (p.row >= 0 && p.col >= 0 && c.type() == ControlType::Grid) {
      const auto& g = static_cast<const Grid&>(c);
      // Fixed rows and columns stay in place; the others are shown from TopRow and LeftCol on.
      const auto offset = [](int at, int fixed, int first, auto size) {
        int d = 0;
        for (int k = 0; k < std::min(at, fixed); ++k) d += size(k);
        for (int k = std::max(first, fixed); k < at; ++k) d += size(k);
        return d;
      };
      const int x = offset(p.col, g.fixedCols(), g.leftCol(), [&g](int k) { return g.colWidth(k); });
      const int y = offset(p.row, g.fixedRows(), g.topRow(), [&g](int k) { return g.rowHeight(k); });
      p.x = static_cast<float>(x + g.colWidth(p.col) / 2);
      p.y = static_cast<float>(y + g.rowHeight(p.row) / 2);
    }
  }
  if (c.type() == ControlType::Grid && (p.row < 0 || p.col < 0)) {
    // A grid always reports the cell under the pointer; below the last row or right of the last
    // column, where no cell is, that row or column.
    const auto& g = static_cast<const Grid&>(c);
    const auto under = [](float at, int count, int fixed, int first, auto size) {
      int edge = 0;
      for (int k = 0; k < count; ++k) {
        if (k >= fixed && k < first) continue;  // scrolled out of view
        edge += size(k);
        if (at < static_cast<float>(edge)) return k;
      }
      return count - 1;
    };
    p.row = under(p.y, g.rows(), g.fixedRows(), g.topRow(), [&g](int k) { return g.rowHeight(k); });
    p.col = under(p.x, g.cols(), g.fixedCols(), g.leftCol(), [&g](int k) { return g.colWidth(k); });
  }
  return p;
}

namespace {

EventArgs mouseArgs(const Pointer& p) {
  EventArgs a;
  a.button = p.button;
  a.shift = p.shift;
  a.x = p.x;
  a.y = p.y;
  return a;
}

// The control a press went down on, so that its release makes a Click, and the press's number
// (EventArgs::press), which the Click carries.
struct Press {
  std::string form, control;
  int button = 0;
  std::uint64_t number = 0;
  std::uint64_t generation = 0;  // a press never outlives a reset of the runtime
};
std::optional<Press> g_press;
std::uint64_t g_pressCount = 0;

bool pressHeld() {
  if (g_press && g_press->generation != detail::instanceGeneration()) g_press.reset();
  return g_press.has_value();
}

// The number of the press that went down on `c` with `button`, 0 when none did. Any release
// ends the press.
std::uint64_t pressedHere(const Control& c, int button) {
  const bool here = pressHeld() && c.live() && g_press->form == c.form()->name() && g_press->control == c.id() &&
                    g_press->button == button;
  const std::uint64_t number = here ? g_press->number : 0;
  g_press.reset();
  return number;
}

void noteMouseCell(Control& c, const Pointer& p) {
  if (c.type() == ControlType::Grid && p.row >= 0 && p.col >= 0)
    InputAccess::setMouseCell(static_cast<Grid&>(c), p.row, p.col);
}

// --- typing ---

// Splits UTF-8 text into characters.
std::vector<std::string> characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    n = std::min(n, s.size() - i);
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The key code KeyPress receives: ASCII as is; other characters as their CP932 code, a
// negative 16-bit value for double-byte ones; -1 for characters CP932 lacks.
int keyAsciiOf(const std::string& ch) {
  if (ch.size() == 1) return static_cast<unsigned char>(ch[0]);
  const auto bytes = text::toCp932(ch);
  if (!bytes || bytes->empty() || bytes->size() > 2) return -1;
  if (bytes->size() == 1) return static_cast<unsigned char>((*bytes)[0]);
  const int code = (static_cast<unsigned char>((*bytes)[0]) << 8) | static_cast<unsigned char>((*bytes)[1]);
  return static_cast<std::int16_t>(code);
}

// The character a key code stands for after a KeyPress handler changed it; "" when none.
std::string characterOf(int keyAscii) {
  if (keyAscii > 0 && keyAscii < 0x80) return std::string(1, static_cast<char>(keyAscii));
  std::string bytes;
  if (keyAscii >= 0x80 && keyAscii <= 0xFF) bytes += static_cast<char>(keyAscii);
  if (keyAscii < 0) {
    const int code = keyAscii & 0xFFFF;
    bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
  }
  if (bytes.empty()) return {};
  return text::fromCp932(bytes).value_or(std::string());
}

void beep() {
  if (const auto& desktop = services().desktop) desktop->beep();
}

// What a kept key does to an editable text: insert, Backspace, Enter in a multi-line box. A
// key that would take the text past MaxLength is refused with a beep.
void applyTyped(Control& c, int keyAscii, const std::string& ch) {
  if (!editable(c)) return;
  const TextEdit& e = editOf(c);
  if (keyAscii == keys::kBack) {
    if (e.selLength() > 0)
      InputAccess::replace(c, e.selStart(), e.selLength(), "", EditKind::Other);
    else if (const int from = e.previousCharacter(e.selStart()); from < e.selStart())
      InputAccess::replace(c, from, e.selStart() - from, "", EditKind::Backspace);
    return;
  }
  std::string insert = ch;
  if (keyAscii == keys::kReturn) {
    if (c.type() != ControlType::TextBox || !static_cast<const TextBox&>(c).multiLine()) return;
    insert = "\r\n";
  } else if (keyAscii > 0 && keyAscii < 32) {
    return;  // other control keys type nothing
  }
  if (insert.empty()) return;
  const int max = maxLengthOf(c);
  if (max > 0 && e.length() - e.selLength() + static_cast<int>(text::len(insert)) > max) return beep();
  InputAccess::replace(c, e.selStart(), e.selLength(), insert,
                       keyAscii == keys::kReturn ? EditKind::LineBreak : EditKind::Typed);
}

// `text` in place of `count` units from `start`, in one edit: cut to the room MaxLength leaves
// (a box already full takes nothing), line breaks and all; what does not fit is refused with
// a beep.
void insertAsPaste(Control& c, int start, int count, std::string_view text, EditKind kind) {
  const int max = maxLengthOf(c);
  if (max <= 0) return InputAccess::replace(c, start, count, text, kind);
  const int room = max - (editOf(c).length() - count);
  if (room < static_cast<int>(text.size()) && static_cast<int>(text::len(text)) > room) {
    beep();
    if (room <= 0) return;
    return InputAccess::replace(c, start, count, text::left(text, static_cast<std::size_t>(room)), kind);
  }
  InputAccess::replace(c, start, count, text, kind);
}

// One typed key: KeyPress, then its effect unless swallowed. False when the control went away.
bool typeKey(Control& c, int keyAscii, const std::string& ch) {
  EventArgs a;
  a.keyAscii = keyAscii;
  InputAccess::fire(c, Event::KeyPress, a);
  if (!c.interactive()) return false;
  if (a.keyAscii == 0) return true;
  applyTyped(c, a.keyAscii, a.keyAscii == keyAscii ? ch : characterOf(a.keyAscii));
  return c.interactive();
}

// Focus as a click into the control gives it; a text box gets its caret at the end.
void focusForTyping(Control& c) {
  if (c.form()->activeControl() == &c) return;
  InputAccess::focus(c);
  if (c.type() == ControlType::TextBox) {
    auto& t = static_cast<TextBox&>(c);
    t.setSelStart(t.edit().length());
  } else if (c.type() == ControlType::ComboBox) {
    auto& t = static_cast<ComboBox&>(c);
    t.setSelStart(t.edit().length());
  }
}

CommandButton* buttonWith(Form& form, bool (CommandButton::*flag)() const) {
  for (Control* c : form.controls())
    if (c->type() == ControlType::CommandButton && (static_cast<CommandButton*>(c)->*flag)() && c->interactive())
      return static_cast<CommandButton*>(c);
  return nullptr;
}

bool isCaretKey(int key) {
  switch (key) {
    case keys::kLeft:
    case keys::kRight:
    case keys::kUp:
    case keys::kDown:
    case keys::kHome:
    case keys::kEnd:
    case keys::kPageUp:
    case keys::kPageDown: return true;
    default: return false;
  }
}

bool multiLine(const Control& c) {
  return c.type() == ControlType::TextBox && static_cast<const TextBox&>(c).multiLine();
}

// The model's own caret moves, for a box no front end draws: by characters, words and the
// text's own lines (no wrapping), the column counted in characters.
TextSelection caretMove(const Control& c, const TextEdit& e, int key, int shift) {
  const bool extend = (shift & kShiftKey) != 0, ctrl = (shift & kCtrlKey) != 0;
  const int caret = e.caret();
  const bool collapse = !extend && !ctrl && e.selLength() > 0;
  const auto lineUp = [&](int pos) {
    const int start = e.lineStart(pos);
    if (start == 0) return pos;
    const int above = e.lineStart(e.previousStop(start));
    return std::min(above + (pos - start), e.previousStop(start));
  };
  const auto lineDown = [&](int pos) {
    const int end = e.lineEnd(pos);
    if (end >= e.length()) return pos;
    const int below = e.nextStop(end);
    return std::min(below + (pos - e.lineStart(pos)), e.lineEnd(below));
  };
  int to = caret;
  switch (key) {
    case keys::kLeft: to = collapse ? e.selStart() : ctrl ? e.previousWord(caret) : e.previousStop(caret); break;
    case keys::kRight:
      to = collapse ? e.selStart() + e.selLength() : ctrl ? e.nextWord(caret) : e.nextStop(caret);
      break;
    case keys::kHome: to = ctrl || !multiLine(c) ? 0 : e.lineStart(caret); break;
    case keys::kEnd: to = ctrl || !multiLine(c) ? e.length() : e.lineEnd(caret); break;
    default: {  // up and down by lines, a page as many lines as the box holds
      if (!multiLine(c) || ctrl) return {e.anchor(), caret};
      const bool page = key == keys::kPageUp || key == keys::kPageDown;
      const int lines = page ? std::max(1, (c.height() - 60) / 180) : 1;
      for (int i = 0; i < lines; ++i) to = key == keys::kUp || key == keys::kPageUp ? lineUp(to) : lineDown(to);
      if (to < e.length() && e.previousStop(e.nextStop(to)) != to) to = e.previousStop(to);  // a whole character
      break;
    }
  }
  return {extend ? e.anchor() : to, to};
}

// Where a caret key takes the selection: as the front end's editor moves it, else by the
// model's own rules.
TextSelection caretTarget(Control& c, int key, int shift) {
  if (FrontEnd* fe = frontEnd())
    if (const std::optional<TextSelection> moved = fe->caretKey(c, key, shift)) return *moved;
  return caretMove(c, editOf(c), key, shift);
}

void copySelection(const TextEdit& e) {
  if (e.selLength() == 0) return;
  // Other programs end their lines with LF; a paste here brings CR LF back.
  if (const auto& desktop = services().desktop) desktop->clipboardSetText(text::replaceAll(e.selText(), "\r\n", "\n"));
}

// What a key does to a text or combo box besides the characters it types, the caret keys and
// the paste keys: the standard keys of the desktop's own boxes (Qt's on Linux/X11), one row a
// binding.
enum class TextKeyAction {
  Copy,
  Cut,
  SelectAll,
  DeleteNext,        // the selection, else what Right passes over
  DeleteWordBefore,  // the selection, else back to the word's start
  DeleteWordAfter,   // the selection, else on to the next word's start
  DeleteToLineEnd,   // to the end of the caret's line
  DeleteLine,        // a one-line box's whole text
  ToLineEnd,         // as End
  Undo,
  Redo,
};
struct TextKey {
  int keyCode;
  int shift;
  TextKeyAction action;
};
constexpr TextKey kTextKeys[] = {
    {'C', kCtrlKey, TextKeyAction::Copy},
    {keys::kInsert, kCtrlKey, TextKeyAction::Copy},
    {keys::kF1 + 15, 0, TextKeyAction::Copy},  // F16, a Sun keyboard's Copy
    {'X', kCtrlKey, TextKeyAction::Cut},
    {keys::kDelete, kShiftKey, TextKeyAction::Cut},
    {keys::kF1 + 19, 0, TextKeyAction::Cut},  // F20, Cut
    {'A', kCtrlKey, TextKeyAction::SelectAll},
    {keys::kDelete, 0, TextKeyAction::DeleteNext},
    {'D', kCtrlKey, TextKeyAction::DeleteNext},
    {keys::kBack, kCtrlKey, TextKeyAction::DeleteWordBefore},
    {keys::kDelete, kCtrlKey, TextKeyAction::DeleteWordAfter},
    {'K', kCtrlKey, TextKeyAction::DeleteToLineEnd},
    {'U', kCtrlKey, TextKeyAction::DeleteLine},
    {'E', kCtrlKey, TextKeyAction::ToLineEnd},
    {'Z', kCtrlKey, TextKeyAction::Undo},
    {keys::kF1 + 13, 0, TextKeyAction::Undo},  // F14, a Sun keyboard's Undo
    {'Z', kCtrlKey | kShiftKey, TextKeyAction::Redo},
    {'Y', kCtrlKey, TextKeyAction::Redo},
};

struct PasteBinding {
  PasteKey key;
  int keyCode;
  int shift;
};
constexpr PasteBinding kPasteKeys[] = {
    {PasteKey::CtrlV, 'V', kCtrlKey},
    {PasteKey::ShiftInsert, keys::kInsert, kShiftKey},
    {PasteKey::CtrlShiftInsert, keys::kInsert, kCtrlKey | kShiftKey},
    {PasteKey::F18, keys::kF1 + 17, 0},
};

const PasteBinding& bindingOf(PasteKey key) {
  for (const PasteBinding& b : kPasteKeys)
    if (b.key == key) return b;
  return kPasteKeys[0];
}

const TextKey* textKeyOf(int keyCode, int shift) {
  for (const TextKey& k : kTextKeys)
    if (k.keyCode == keyCode && k.shift == shift) return &k;
  return nullptr;
}

// Takes out from..to (either way round); an empty range leaves the caret at `to`.
void removeRange(Control& c, int from, int to, EditKind kind = EditKind::Other) {
  if (from == to) return InputAccess::selectFrom(c, to, to);
  InputAccess::replace(c, std::min(from, to), std::abs(to - from), "", kind);
}

// An undo or a redo: the history's next step as one edit, as a paste is (Change fires); a
// locked box takes none. MaxLength bounds what the user adds, not a text the box held: an undo
// or a redo always puts it back (a memo opened longer than MaxLength keeps what it held).
void replayStep(Control& c, bool redo) {
  if (!editable(c)) return;
  InputAccess::replay(c, redo);
}

// A command of the box's edit menu, or the key that does the same.
void runEditCommand(Control& c, EditCommand command, std::string_view pasted = {}) {
  const TextEdit& e = editOf(c);
  if (command == EditCommand::Copy) return copySelection(e);
  if (command == EditCommand::SelectAll) return InputAccess::selectFrom(c, 0, e.length());
  if (!editable(c)) return;
  switch (command) {
    case EditCommand::Undo: return replayStep(c, false);
    case EditCommand::Redo: return replayStep(c, true);
    case EditCommand::Cut:
    case EditCommand::Delete:
      if (e.selLength() == 0) return;
      if (command == EditCommand::Cut) copySelection(e);
      return InputAccess::replace(c, e.selStart(), e.selLength(), "", EditKind::Other);
    case EditCommand::Paste:
      if (!pasted.empty()) insertAsPaste(c, e.selStart(), e.selLength(), pasted, EditKind::Paste);
      return;
    default: return;
  }
}

// Delete takes the selection, else what Right passes over. The word keys: a multi-line box
// takes a selection alone, else what the caret key would select; a one-line box extends its
// selection by the caret key and takes what it then selects, as Qt's line editor does, and
// when that is nothing, Ctrl+Delete the character after the caret, Ctrl+Backspace nothing.
void deleteBy(Control& c, int caretKey, bool word) {
  const TextEdit& e = editOf(c);
  if ((multiLine(c) || !word) && e.selLength() > 0)
    return InputAccess::replace(c, e.selStart(), e.selLength(), "", EditKind::Other);
  TextSelection over = caretTarget(c, caretKey, kShiftKey | (word ? kCtrlKey : 0));
  if (!c.live()) return;
  if (word && caretKey == keys::kRight && !multiLine(c) && over.anchor == over.caret) {
    InputAccess::selectFrom(c, over.caret, over.caret);
    over = caretTarget(c, keys::kRight, kShiftKey);
    if (!c.live()) return;
  }
  if (!word) return removeRange(c, over.anchor, over.caret, EditKind::Delete);
  // The line editor selects the word and takes the selection, which its undo brings back.
  if (!multiLine(c)) InputAccess::selectFrom(c, over.anchor, over.caret);
  removeRange(c, over.anchor, over.caret);
}

// What a key does in a text or combo box after its KeyDown, the characters it types aside:
// the caret keys and the rows of kTextKeys.
void textKeyEffect(Control& c, int key, int shift) {
  const TextEdit& e = editOf(c);
  if (shift & kAltKey) return;
  if (isCaretKey(key)) {
    const TextSelection to = caretTarget(c, key, shift);
    if (c.live()) InputAccess::selectFrom(c, to.anchor, to.caret);
    return;
  }
  const TextKey* k = textKeyOf(key, shift);
  if (!k) return;
  switch (k->action) {
    case TextKeyAction::Copy: return runEditCommand(c, EditCommand::Copy);
    case TextKeyAction::SelectAll: return runEditCommand(c, EditCommand::SelectAll);
    case TextKeyAction::ToLineEnd: return textKeyEffect(c, keys::kEnd, 0);
    default: break;
  }
  if (!editable(c)) return;
  switch (k->action) {
    case TextKeyAction::Cut: return runEditCommand(c, EditCommand::Cut);
    case TextKeyAction::Undo: return runEditCommand(c, EditCommand::Undo);
    case TextKeyAction::Redo: return runEditCommand(c, EditCommand::Redo);
    case TextKeyAction::DeleteNext: return deleteBy(c, keys::kRight, false);
    case TextKeyAction::DeleteWordBefore: return deleteBy(c, keys::kLeft, true);
    case TextKeyAction::DeleteWordAfter: return deleteBy(c, keys::kRight, true);
    case TextKeyAction::DeleteToLineEnd:
      // A multi-line box takes from the anchor to the end of the caret's line (a wrapped line's
      // end is no end); a one-line box the rest of its text after the caret, which also goes
      // to the clipboard, as the desktop's line editor has it.
      if (multiLine(c)) return removeRange(c, e.anchor(), e.lineEnd(e.caret()));
      [[fallthrough]];
    case TextKeyAction::DeleteLine: {
      if (multiLine(c)) return;  // the desktop's multi-line box has no such key
      const int from = k->action == TextKeyAction::DeleteLine ? 0 : e.caret();
      InputAccess::selectFrom(c, from, e.length());
      copySelection(e);
      return removeRange(c, from, e.length());
    }
    default: return;
  }
}

// The focus arriving by Tab: a one-line box shows its whole text selected, as the desktop's
// boxes do, unless the user left a selection in it.
void focusByTab(Control& c) {
  InputAccess::focus(c);
  const bool box = c.type() == ControlType::TextBox ||
                   (c.type() == ControlType::ComboBox && static_cast<ComboBox&>(c).style() != 2);
  if (box && !multiLine(c) && editOf(c).selLength() == 0) InputAccess::selectFrom(c, 0, editOf(c).length());
}

// Ctrl+Tab (with Shift: backwards) shows the next page, wrapping, of the tab control the focus
// is in; the focus goes to the tab control when its control went with the old page.
void switchPage(Control& from, bool backwards) {
  TabControl* tabs = enclosingTabControl(from);
  if (!tabs || !takesKeys(*tabs) || tabs->tabs() < 2) return;
  const int n = tabs->tabs();
  for (int k = 1; k < n; ++k) {
    const int page = ((tabs->tab() + (backwards ? -k : k)) % n + n) % n;
    if (!tabs->tabVisible(page) || !tabs->tabEnabled(page)) continue;
    tabs->setTab(page);
    if (!from.interactive() && tabs->interactive()) InputAccess::focus(*tabs);
    return;
  }
}

// Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab, with the focus on `from` (nullptr: none).
void tabKey(Form& form, Control* from, int shift) {
  const bool backwards = (shift & kShiftKey) != 0;
  if (shift & kCtrlKey) {
    if (from) switchPage(*from, backwards);
  } else if (Control* next = nextTabStop(form, from, backwards)) {
    focusByTab(*next);
  }
}

// An arrow key on an option button moves the focus to the group's button that way by place,
// and chooses it when the one it left was chosen; at the group's edge it does nothing.
void moveInOptionGroup(OptionButton& b, int key) {
  Control* to = optionByArrow(b, key);
  if (!to) return;
  auto& target = static_cast<OptionButton&>(*to);
  const bool chosen = b.value();
  InputAccess::focus(target);
  if (chosen && target.interactive()) target.setValue(true);
}

// The effect of a key after KeyDown, by control type.
void keyEffect(Control& c, int key, int shift) {
  switch (c.type()) {
    case ControlType::ListBox:
    case ControlType::ComboBox: {
      auto& l = static_cast<ListControl&>(c);
      const int last = l.listCount() - 1, rows = std::max(1, (c.height() - 60) / 180);
      int target = l.listIndex();
      if (key == keys::kUp) target = std::max(target - 1, 0);
      else if (key == keys::kDown) target = std::min(target + 1, last);
      else if (key == keys::kHome && c.type() == ControlType::ListBox) target = 0;
      else if (key == keys::kEnd && c.type() == ControlType::ListBox) target = last;
      else if (key == keys::kPageUp) target = std::max(target - rows, 0);
      else if (key == keys::kPageDown) target = std::min(target + rows, last);
      if (last >= 0 && target != l.listIndex()) {
        l.setListIndex(target);
        return;
      }
      break;
    }
    case ControlType::CommandButton:
      if (key == keys::kSpace || key == keys::kReturn) static_cast<CommandButton&>(c).press();
      return;
    case ControlType::CheckBox:
      if (key == keys::kSpace) {
        auto& box = static_cast<CheckBox&>(c);
        box.setValue(box.value() == 1 ? 0 : 1);
      }
      return;
    case ControlType::OptionButton:
      if (key == keys::kSpace) static_cast<OptionButton&>(c).setValue(true);
      else moveInOptionGroup(static_cast<OptionButton&>(c), key);
      return;
    case ControlType::UpDown:
      if (key == keys::kUp || key == keys::kRight) static_cast<UpDown&>(c).spin(1);
      if (key == keys::kDown || key == keys::kLeft) static_cast<UpDown&>(c).spin(-1);
      return;
    case ControlType::TabControl: {
      auto& t = static_cast<TabControl&>(c);
      if (key == keys::kLeft && t.tab() > 0) t.setTab(t.tab() - 1);
      if (key == keys::kRight) t.setTab(t.tab() + 1);
      return;
    }
    case ControlType::Grid: InputAccess::keyMove(static_cast<Grid&>(c), key, shift); return;
    default: break;
  }
  if (c.type() == ControlType::TextBox || c.type() == ControlType::ComboBox) textKeyEffect(c, key, shift);
}

// The character a key types (KeyPress follows KeyDown for these), 0 for none.
int typedBy(int key, int shift) {
  if (shift & (kCtrlKey | kAltKey)) return 0;  // Ctrl+C copies, Ctrl+Backspace takes a word
  if (key == keys::kBack || key == keys::kReturn || key == keys::kEscape || key == keys::kSpace) return key;
  if (key >= '0' && key <= '9') return key;
  if (key >= 96 && key <= 105) return '0' + (key - 96);  // keypad digits
  if (key >= 'A' && key <= 'Z') return (shift & kShiftKey) ? key : key - 'A' + 'a';
  return 0;
}

std::optional<int> toInt(std::string_view s) {
  auto v = PropValue(s).toInt();
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

}  // namespace

// --- the keys of text boxes ---------------------------------------------------------------------

bool isTextBoxKey(int keyCode, int shift) {
  if (shift & kAltKey) return false;
  return isCaretKey(keyCode) || textKeyOf(keyCode, shift) != nullptr;
}

std::optional<PasteKey> pasteKeyOf(int keyCode, int shift) {
  for (const PasteBinding& b : kPasteKeys)
    if (b.keyCode == keyCode && b.shift == shift) return b.key;
  return std::nullopt;
}

// --- the edit menu ---------------------------------------------------------------------------------

std::vector<EditMenuItem> editMenu(const Control& c, bool clipboardHasText) {
  if (c.type() != ControlType::TextBox && c.type() != ControlType::ComboBox) return {};
  const TextEdit& e = editOf(c);
  const bool selected = e.selLength() > 0, empty = e.length() == 0;
  std::vector<EditMenuItem> items;
  if (editable(c)) {
    const TextHistory& h = e.history();
    items = {{EditCommand::Undo, h.canUndo(), false},
             {EditCommand::Redo, h.canRedo(), false},
             {EditCommand::Cut, selected, true},
             {EditCommand::Copy, selected, false},
             {EditCommand::Paste, clipboardHasText, false},
             {EditCommand::Delete, selected, false}};
  } else {
    items = {{EditCommand::Copy, selected, false}};
  }
  // The line editor offers Select All while anything is left unselected, the multi-line one
  // while it holds text.
  const bool all = e.selStart() == 0 && e.selLength() == e.length();
  items.push_back({EditCommand::SelectAll, !empty && (multiLine(c) || !all), true});
  return items;
}

Result editCommand(Control& c, EditCommand command, std::string_view pasted) {
  if (c.type() != ControlType::TextBox && c.type() != ControlType::ComboBox) return failed(where(c) + ": takes no edit");
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  runEditCommand(c, command, pasted);
  return ok();
}

void beginUndoGroup(Control& c) {
  if (c.type() == ControlType::TextBox || c.type() == ControlType::ComboBox) InputAccess::history(c).beginGroup();
}

void endUndoGroup(Control& c) {
  if (c.type() == ControlType::TextBox || c.type() == ControlType::ComboBox) InputAccess::history(c).endGroup();
}

// --- finding ---------------------------------------------------------------------------------------

Form* findForm(std::string_view name) { return findLoadedForm(name); }

Control* findControl(std::string_view form, std::string_view id) {
  Form* f = findLoadedForm(form);
  return f ? f->control(id) : nullptr;
}

Control* findControl(const Form& form, std::string_view id) { return form.control(id); }

// --- mouse -------------------------------------------------------------------------------------------

Result mouseDown(Control& c, const Pointer& pointer) {
  if (!pointerTarget(c)) return failed(where(c) + ": takes no pointer input");
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  const Pointer p = located(c, pointer);
  noteMouseCell(c, p);
  if (p.button == kLeftButton) {
    if ((c.type() == ControlType::ListBox || c.type() == ControlType::ComboBox) && p.row >= 0 &&
        p.row < static_cast<ListControl&>(c).listCount())
      InputAccess::pressRow(static_cast<ListControl&>(c), p.row);
    if (c.type() == ControlType::Grid) {
      auto& g = static_cast<Grid&>(c);
      if (p.row >= g.fixedRows() && p.col >= g.fixedCols()) g.setRow(p.row), g.setCol(p.col);
    }
  }
  if (takesFocus(c)) InputAccess::focus(c);
  if (!c.interactive()) return inert(c);
  EventArgs a = mouseArgs(p);
  a.press = ++g_pressCount;
  InputAccess::fire(c, Event::MouseDown, a);
  g_press = Press{c.form() ? c.form()->name() : std::string(), c.id(), p.button, a.press,
                  detail::instanceGeneration()};
  return ok();
}

Result mouseUp(Control& c, const Pointer& pointer) {
  if (!pointerTarget(c)) return failed(where(c) + ": takes no pointer input");
  if (!c.interactive()) {
    g_press.reset();
    return inert(c);
  }
  detail::DispatchScope scope;
  const Pointer p = located(c, pointer);
  noteMouseCell(c, p);
  EventArgs a = mouseArgs(p);
  InputAccess::fire(c, Event::MouseUp, a);
  const std::uint64_t press = pressedHere(c, p.button);
  if (press == 0 || p.button != kLeftButton) return ok();
  if (!c.interactive()) return inert(c);
  switch (c.type()) {
    case ControlType::CheckBox: {
      auto& box = static_cast<CheckBox&>(c);
      box.setValue(box.value() == 1 ? 0 : 1);
      break;
    }
    case ControlType::OptionButton: static_cast<OptionButton&>(c).setValue(true); break;
    case ControlType::TabControl: static_cast<TabControl&>(c).setTab(p.col); break;
    case ControlType::UpDown: break;  // the arrows act through spin()
    case ControlType::ListBox:
    case ControlType::ComboBox:
      // A list clicks when a row was pressed, not on its empty area or a combo's text field.
      if (p.row < 0 || p.row >= static_cast<ListControl&>(c).listCount()) break;
      [[fallthrough]];
    default: {
      EventArgs click;
      click.press = press;
      InputAccess::fire(c, Event::Click, click);
    }
  }
  return ok();
}

Result mouseMove(Control& c, const Pointer& pointer) {
  if (!pointerTarget(c)) return failed(where(c) + ": takes no pointer input");
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  Pointer p = located(c, pointer);
  if (p.button == kLeftButton && !pressHeld()) p.button = 0;  // no button held unless pressed
  noteMouseCell(c, p);
  EventArgs a = mouseArgs(p);
  InputAccess::fire(c, Event::MouseMove, a);
  return ok();
}

Result click(Control& c, const Pointer& p) {
  detail::DispatchScope scope;
  Result r = mouseDown(c, p);
  if (!r.done()) return r;
  return mouseUp(c, p);
}

Result rightClick(Control& c, Pointer p) {
  p.button = kRightButton;
  return click(c, p);
}

Result doubleClick(Control& c, const Pointer& pointer) {
  detail::DispatchScope scope;
  Result r = click(c, pointer);
  if (!r.done()) return r;
  if (!c.interactive()) return inert(c);
  EventArgs a = mouseArgs(located(c, pointer));
  InputAccess::fire(c, Event::DblClick, a);
  return ok();
}

namespace {

Result formMouse(Form& f, Event e, const Pointer& pointer) {
  if (!f.interactive()) return ignored(f.name() + ": hidden, disabled or not loaded");
  detail::DispatchScope scope;
  Pointer p = pointer;
  if (p.x < 0) p.x = static_cast<float>(f.width()) / 2;
  if (p.y < 0) p.y = static_cast<float>(f.height()) / 2;
  EventArgs a = mouseArgs(p);
  InputAccess::fireForm(f, e, a);
  return ok();
}

}  // namespace

Result mouseDown(Form& f, const Pointer& p) { return formMouse(f, Event::MouseDown, p); }
Result mouseUp(Form& f, const Pointer& p) { return formMouse(f, Event::MouseUp, p); }
Result mouseMove(Form& f, const Pointer& p) { return formMouse(f, Event::MouseMove, p); }

Result click(Form& f, const Pointer& p) {
  detail::DispatchScope scope;
  Result r = mouseDown(f, p);
  if (!r.done()) return r;
  r = mouseUp(f, p);
  if (!r.done() || p.button != kLeftButton) return r;
  return formMouse(f, Event::Click, p);
}

Result doubleClick(Form& f, const Pointer& p) {
  detail::DispatchScope scope;
  Result r = click(f, p);
  if (!r.done()) return r;
  return formMouse(f, Event::DblClick, p);
}

Result doubleClickPress(Control& c, const Pointer& pointer) {
  if (!pointerTarget(c)) return failed(where(c) + ": takes no pointer input");
  g_press.reset();
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  const Pointer p = located(c, pointer);
  noteMouseCell(c, p);
  EventArgs a = mouseArgs(p);
  InputAccess::fire(c, Event::DblClick, a);
  return ok();
}

Result doubleClickPress(Form& f, const Pointer& p) { return formMouse(f, Event::DblClick, p); }

Result formRelease(Form& f, const Pointer& p, bool click) {
  detail::DispatchScope scope;
  Result r = formMouse(f, Event::MouseUp, p);
  if (!r.done() || !click || p.button != kLeftButton) return r;
  return formMouse(f, Event::Click, p);
}

Result clickRow(Control& list, int row, int button) {
  if (!isList(list)) return failed(where(list) + ": not a list");
  Pointer p;
  p.button = button;
  p.row = row;
  return click(list, p);
}

Result doubleClickRow(Control& list, int row) {
  if (!isList(list)) return failed(where(list) + ": not a list");
  Pointer p;
  p.row = row;
  return doubleClick(list, p);
}

Result clickCell(Control& grid, int row, int col, int button) {
  if (grid.type() != ControlType::Grid) return failed(where(grid) + ": not a grid");
  Pointer p;
  p.button = button;
  p.row = row;
  p.col = col;
  return click(grid, p);
}

Result doubleClickCell(Control& grid, int row, int col) {
  if (grid.type() != ControlType::Grid) return failed(where(grid) + ": not a grid");
  Pointer p;
  p.row = row;
  p.col = col;
  return doubleClick(grid, p);
}

std::vector<std::pair<int, int>> dragWay(int fromRow, int fromCol, int toRow, int toCol) {
  std::vector<std::pair<int, int>> way;
  const int steps = std::max(std::abs(toRow - fromRow), std::abs(toCol - fromCol));
  for (int k = 1; k <= steps; ++k)
    way.emplace_back(fromRow + static_cast<int>(std::lround(static_cast<double>(k) * (toRow - fromRow) / steps)),
                     fromCol + static_cast<int>(std::lround(static_cast<double>(k) * (toCol - fromCol) / steps)));
  return way;
}

Result dragCells(Control& grid, int fromRow, int fromCol, int toRow, int toCol, int button) {
  if (grid.type() != ControlType::Grid) return failed(where(grid) + ": not a grid");
  detail::DispatchScope scope;
  Pointer p;
  p.button = button;
  p.row = fromRow;
  p.col = fromCol;
  Result r = mouseDown(grid, p);
  if (!r.done()) return r;
  for (const auto& [row, col] : dragWay(fromRow, fromCol, toRow, toCol)) {
    p.row = row;
    p.col = col;
    r = mouseMove(grid, p);
    if (!r.done()) {
      g_press.reset();  // the control stopped taking input: the release goes nowhere
      return r;
    }
  }
  p.row = toRow;
  p.col = toCol;
  return mouseUp(grid, p);
}

// --- keyboard ------------------------------------------------------------------------------------------

Result typeText(Control& c, std::string_view typed) {
  if (!takesKeys(c)) return inert(c);
  detail::DispatchScope scope;
  focusForTyping(c);
  for (const std::string& ch : characters(typed)) {
    if (!takesKeys(c)) return inert(c);
    if (!typeKey(c, keyAsciiOf(ch), ch)) break;
  }
  return ok();
}

namespace {
// KeyDown or KeyUp of a key on the control; the arguments as its handlers left them (a KeyDown
// handler may take the key: keyCode 0).
EventArgs fireKey(Control& c, Event event, int keyCode, int shift) {
  EventArgs a;
  a.keyCode = keyCode;
  a.shift = shift;
  InputAccess::fire(c, event, a);
  return a;
}

// The key's KeyUp that ends a key press, unless its handlers took the control out of reach.
void releaseKey(Control& c, int keyCode, int shift) {
  if (c.interactive()) fireKey(c, Event::KeyUp, keyCode, shift);
}
}  // namespace

Result paste(Control& c, std::string_view pasted, PasteKey key) {
  if (c.type() != ControlType::TextBox && c.type() != ControlType::ComboBox)
    return failed(where(c) + ": takes no paste");
  if (!takesKeys(c)) return inert(c);
  detail::DispatchScope scope;
  focusForTyping(c);
  const PasteBinding& binding = bindingOf(key);
  const int keyCode = binding.keyCode, shift = binding.shift;
  const EventArgs down = fireKey(c, Event::KeyDown, keyCode, shift);
  if (!c.interactive()) return ok();
  if (down.keyCode != 0) {  // a KeyDown handler may have taken the key
    bool pastes = true;
    if (key == PasteKey::CtrlV) {
      EventArgs a;
      a.keyAscii = kPasteKey;
      InputAccess::fire(c, Event::KeyPress, a);
      if (!c.interactive()) return ok();
      if (a.keyAscii != kPasteKey) {
        pastes = false;
        if (a.keyAscii != 0) applyTyped(c, a.keyAscii, characterOf(a.keyAscii));
      }
    }
    if (pastes && editable(c) && !pasted.empty()) {
      const TextEdit& e = editOf(c);
      insertAsPaste(c, e.selStart(), e.selLength(), pasted, EditKind::Paste);
    }
  }
  releaseKey(c, keyCode, shift);
  return ok();
}

namespace {
// KeyDown or KeyUp alone, as a window system reports a key going down or up.
Result keyEdge(Control& c, Event event, int keyCode, int shift) {
  if (!takesKeys(c)) return inert(c);
  detail::DispatchScope scope;
  fireKey(c, event, keyCode, shift);
  return ok();
}
}  // namespace

Result pressKey(Form& form, int keyCode, int shift) {
  if (!form.interactive()) return ignored(form.name() + ": hidden, disabled or not loaded");
  Control* active = form.activeControl();
  if (active && takesKeys(*active)) return pressKey(*active, keyCode, shift);
  if (keyCode != keys::kTab || (shift & kAltKey)) return ignored(form.name() + ": no control that takes keys has the focus");
  detail::DispatchScope scope;
  // A focus that waits for its control to take input again goes on from that control's place.
  tabKey(form, active ? active : form.waitingFocus(), shift);
  return ok();
}

Result keyDown(Control& c, int keyCode, int shift) { return keyEdge(c, Event::KeyDown, keyCode, shift); }

Result keyUp(Control& c, int keyCode, int shift) { return keyEdge(c, Event::KeyUp, keyCode, shift); }

Result placeCaret(Control& c, int anchor, int caret) {
  if (c.type() != ControlType::TextBox && c.type() != ControlType::ComboBox) return failed(where(c) + ": has no caret");
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  InputAccess::selectFrom(c, anchor, caret);
  return ok();
}

Result editText(Control& c, int start, int count, std::string_view insert) {
  if (c.type() != ControlType::TextBox && c.type() != ControlType::ComboBox) return failed(where(c) + ": takes no text");
  if (!takesKeys(c)) return inert(c);
  detail::DispatchScope scope;
  if (!editable(c)) return ignored(where(c) + ": locked");
  insertAsPaste(c, start, count, insert, EditKind::Other);
  return ok();
}

Result pressKey(Control& c, int keyCode, int shift) {
  if (!takesKeys(c)) return inert(c);
  detail::DispatchScope scope;
  if (takesFocus(c)) InputAccess::focus(c);
  // Tab belongs to the form, not to the control: it fires no key events, and a multi-line box
  // types no tab character either.
  if (keyCode == keys::kTab && !(shift & kAltKey)) {
    tabKey(*c.form(), &c, shift);
    return ok();
  }
  const int key = fireKey(c, Event::KeyDown, keyCode, shift).keyCode;  // a handler may take it (0)
  if (!c.interactive()) return ok();
  if (key != 0) keyEffect(c, key, shift);
  if (key != 0 && c.interactive()) {
    if (const int ch = typedBy(key, shift); ch != 0) {
      if (!typeKey(c, ch, std::string(1, static_cast<char>(ch)))) return ok();
      // Enter and Escape also press the form's default and cancel buttons.
      Form& form = *c.form();
      if (ch == keys::kReturn && c.type() != ControlType::CommandButton &&
          !(c.type() == ControlType::TextBox && static_cast<TextBox&>(c).multiLine()))
        if (CommandButton* b = buttonWith(form, &CommandButton::isDefault)) b->press();
      if (ch == keys::kEscape)
        if (CommandButton* b = buttonWith(form, &CommandButton::isCancel)) b->press();
    }
  }
  releaseKey(c, keyCode, shift);
  return ok();
}

Result accessKey(Form& form, std::string_view key) {
  if (!form.interactive()) return ignored(form.name() + ": hidden, disabled or not loaded");
  if (key.empty()) return failed("no access key given");
  std::u16string k = text::toU16(key);
  char32_t wanted = k.empty() ? 0 : k[0];
  if (wanted >= 'a' && wanted <= 'z') wanted -= 'a' - 'A';
  detail::DispatchScope scope;
  const std::vector<Control*> controls = form.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    Control& c = *controls[i];
    if (!takesKeys(c)) continue;
    if (c.type() == ControlType::TabControl) {
      auto& t = static_cast<TabControl&>(c);
      for (int page = 0; page < t.tabs(); ++page)
        if (t.tabAccessKey(page) == wanted && t.tabVisible(page) && t.tabEnabled(page)) {
          // As a click on the page's tab: the tab control takes the focus, and the focus never
          // goes with the old page.
          InputAccess::focus(t);
          t.setTab(page);
          return ok();
        }
      continue;
    }
    if (c.accessKey() != wanted) continue;
    switch (c.type()) {
      case ControlType::CommandButton:
        InputAccess::focus(c);
        static_cast<CommandButton&>(c).press();
        return ok();
      case ControlType::CheckBox: {
        InputAccess::focus(c);
        auto& box = static_cast<CheckBox&>(c);
        box.setValue(box.value() == 1 ? 0 : 1);
        return ok();
      }
      case ControlType::OptionButton:
        InputAccess::focus(c);
        static_cast<OptionButton&>(c).setValue(true);
        return ok();
      case ControlType::Label:
      case ControlType::Frame:
        // A label's key moves the focus to the stop after it, as Tab would.
        if (Control* next = nextTabStop(form, &c, false)) focusByTab(*next);
        return ok();
      default: break;
    }
  }
  return ignored(form.name() + ": no control answers that access key");
}

// --- values --------------------------------------------------------------------------------------------

Result setValue(Control& c, std::string_view value) {
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  if (takesFocus(c)) InputAccess::focus(c);
  const std::optional<int> number = toInt(value);
  switch (c.type()) {
    case ControlType::CheckBox:
      if (!number || *number < 0 || *number > 2) return failed(where(c) + ": a check box takes 0, 1 or 2");
      static_cast<CheckBox&>(c).setValue(*number);
      return ok();
    case ControlType::OptionButton:
      if (!number) return failed(where(c) + ": an option button takes True");
      if (*number == 0) return failed(where(c) + ": an option button is cleared by choosing another");
      static_cast<OptionButton&>(c).setValue(true);
      return ok();
    case ControlType::UpDown:
      if (!number) return failed(where(c) + ": a spin button takes a number");
      static_cast<UpDown&>(c).setValue(*number);
      return ok();
    case ControlType::TabControl:
      if (!number || *number < 0 || *number >= static_cast<TabControl&>(c).tabs())
        return failed(where(c) + ": no such page");
      static_cast<TabControl&>(c).setTab(*number);
      return ok();
    case ControlType::ListBox:
      if (!number || *number < -1 || *number >= static_cast<ListBox&>(c).listCount())
        return failed(where(c) + ": no such row");
      static_cast<ListBox&>(c).setListIndex(*number);
      return ok();
    case ControlType::ComboBox: {
      auto& combo = static_cast<ComboBox&>(c);
      for (int i = 0; i < combo.listCount(); ++i)
        if (combo.list(i) == value) {
          combo.setListIndex(i);
          return ok();
        }
      if (!editable(c)) return failed(where(c) + ": not an item of the list");
      InputAccess::replace(c, 0, editOf(c).length(), value, EditKind::Paste);
      return ok();
    }
    case ControlType::TextBox: {
      if (!editable(c)) return ignored(where(c) + ": locked");
      insertAsPaste(c, 0, editOf(c).length(), value, EditKind::Paste);  // as a paste over the whole text
      return ok();
    }
    default: return failed(where(c) + ": has no value a user sets");
  }
}

Result spin(Control& updown, int steps) {
  if (updown.type() != ControlType::UpDown) return failed(where(updown) + ": not a spin button");
  if (!updown.interactive()) return inert(updown);
  detail::DispatchScope scope;
  static_cast<UpDown&>(updown).spin(steps);
  return ok();
}

Result scroll(Control& c, int first) {
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  if (c.type() == ControlType::ListBox || c.type() == ControlType::ComboBox)
    static_cast<ListControl&>(c).setTopIndex(first);
  else if (c.type() == ControlType::Grid)
    static_cast<Grid&>(c).setTopRow(first);
  else
    return failed(where(c) + ": does not scroll");
  return ok();
}

Result scrollAcross(Control& c, int first) {
  if (c.type() != ControlType::Grid) return failed(where(c) + ": does not scroll sideways");
  if (!c.interactive()) return inert(c);
  detail::DispatchScope scope;
  static_cast<Grid&>(c).setLeftCol(first);
  return ok();
}

Result focus(Control& c) {
  if (!takesFocus(c)) return failed(where(c) + ": takes no focus");
  // The window system gives the focus also on a window the program has disabled (the main
  // window opening behind the notices window gives it to its first control).
  if (!c.live() || !c.form()->isShown() || !Form::takesFocusNow(c)) return inert(c);
  detail::DispatchScope scope;
  InputAccess::focus(c);
  return ok();
}

// --- windows ---------------------------------------------------------------------------------------------

Result close(Form& form) {
  // A minimised window still closes (from the task bar); a disabled one does not.
  if (!form.isShown() || !form.enabled()) return ignored(form.name() + ": hidden, disabled or not loaded");
  if (!form.closeBoxEnabled() || !form.controlBox()) return ignored(form.name() + ": the close box is greyed");
  detail::DispatchScope scope;
  form.unload(UnloadMode::UserClose);
  return ok();
}

Result moveForm(Form& form, int left, int top) {
  // The window manager places a window whether or not the form takes input: a form shown
  // while disabled (behind the notices window) still learns where it stands.
  if (!form.isShown() || form.windowState() == WindowState::Minimized)
    return ignored(form.name() + ": hidden, minimised or not loaded");
  detail::DispatchScope scope;
  form.move(left, top);
  return ok();
}

Result resizeForm(Form& form, int width, int height) {
  if (!form.interactive()) return ignored(form.name() + ": hidden, disabled or not loaded");
  detail::DispatchScope scope;
  form.move(form.left(), form.top(), width, height);
  return ok();
}

Result setWindowState(Form& form, WindowState state) {
  if (!form.isShown() || !form.enabled()) return ignored(form.name() + ": hidden, disabled or not loaded");
  detail::DispatchScope scope;
  form.setWindowState(state);
  return ok();
}

Result clickMenu(Menu& item) {
  if (!item.interactive()) return inert(item);
  detail::DispatchScope scope;
  item.choose();
  return ok();
}

// --- by name ---------------------------------------------------------------------------------------------

namespace {

template <class Fn>
Result onControl(std::string_view form, std::string_view id, Fn&& fn) {
  Form* f = findLoadedForm(form);
  if (!f) return failed(std::string(form) + " is not loaded");
  Control* c = f->control(id);
  if (!c) return failed(std::string(form) + " has no control " + std::string(id));
  return fn(*c);
}

}  // namespace

Result click(std::string_view form, std::string_view control, const Pointer& p) {
  return onControl(form, control, [&](Control& c) { return click(c, p); });
}
Result rightClick(std::string_view form, std::string_view control, Pointer p) {
  return onControl(form, control, [&](Control& c) { return rightClick(c, p); });
}
Result doubleClick(std::string_view form, std::string_view control, const Pointer& p) {
  return onControl(form, control, [&](Control& c) { return doubleClick(c, p); });
}
Result mouseDown(std::string_view form, std::string_view control, const Pointer& p) {
  return onControl(form, control, [&](Control& c) { return mouseDown(c, p); });
}
Result mouseUp(std::string_view form, std::string_view control, const Pointer& p) {
  return onControl(form, control, [&](Control& c) { return mouseUp(c, p); });
}
Result mouseMove(std::string_view form, std::string_view control, const Pointer& p) {
  return onControl(form, control, [&](Control& c) { return mouseMove(c, p); });
}
Result typeText(std::string_view form, std::string_view control, std::string_view text) {
  return onControl(form, control, [&](Control& c) { return typeText(c, text); });
}
Result paste(std::string_view form, std::string_view control, std::string_view text) {
  return onControl(form, control, [&](Control& c) { return paste(c, text); });
}
Result pressKey(std::string_view form, std::string_view control, int keyCode, int shift) {
  return onControl(form, control, [&](Control& c) { return pressKey(c, keyCode, shift); });
}
Result setValue(std::string_view form, std::string_view control, std::string_view value) {
  return onControl(form, control, [&](Control& c) { return setValue(c, value); });
}
Result clickCell(std::string_view form, std::string_view grid, int row, int col, int button) {
  return onControl(form, grid, [&](Control& c) { return clickCell(c, row, col, button); });
}
Result doubleClickCell(std::string_view form, std::string_view grid, int row, int col) {
  return onControl(form, grid, [&](Control& c) { return doubleClickCell(c, row, col); });
}
Result dragCells(std::string_view form, std::string_view grid, int fromRow, int fromCol, int toRow, int toCol,
                 int button) {
  return onControl(form, grid, [&](Control& c) { return dragCells(c, fromRow, fromCol, toRow, toCol, button); });
}
Result clickRow(std::string_view form, std::string_view list, int row, int button) {
  return onControl(form, list, [&](Control& c) { return clickRow(c, row, button); });
}
Result doubleClickRow(std::string_view form, std::string_view list, int row) {
  return onControl(form, list, [&](Control& c) { return doubleClickRow(c, row); });
}
Result accessKey(std::string_view form, std::string_view key) {
  Form* f = findLoadedForm(form);
  if (!f) return failed(std::string(form) + " is not loaded");
  return accessKey(*f, key);
}
Result close(std::string_view form) {
  Form* f = findLoadedForm(form);
  if (!f) return failed(std::string(form) + " is not loaded");
  return close(*f);
}

// --- gestures ----------------------------------------------------------------------------------------------

namespace {

// A click, double click or move with no control acts on the form's own surface.
bool onFormSurface(const Gesture& g) {
  using K = Gesture::Kind;
  return g.control.empty() && (g.kind == K::Click || g.kind == K::DoubleClick || g.kind == K::Move);
}

}  // namespace

Result gestureTarget(const Gesture& g, Form** form, Control** control) {
  using K = Gesture::Kind;
  *form = findLoadedForm(g.form);
  *control = nullptr;
  if (!*form) return failed(g.form + " is not loaded");
  if (onFormSurface(g)) return (*form)->interactive() ? ok() : ignored(g.form + ": hidden, disabled or not loaded");
  Control* c = (*form)->control(g.control);
  if (!c) return failed(g.form + " has no control " + g.control);
  *control = c;
  switch (g.kind) {
    case K::ClickRow:
    case K::DoubleClickRow:
      if (!isList(*c)) return failed(where(*c) + ": not a list");
      break;
    case K::ClickCell:
    case K::DoubleClickCell:
    case K::DragCells:
      if (c->type() != ControlType::Grid) return failed(where(*c) + ": not a grid");
      break;
    default: break;
  }
  if (!pointerTarget(*c)) return failed(where(*c) + ": takes no pointer input");
  if (!c->interactive()) return inert(*c);
  return ok();
}

Result perform(const Gesture& g) {
  using K = Gesture::Kind;
  const Pointer& p = g.pointer;
  if (onFormSurface(g)) {
    Form* f = findLoadedForm(g.form);
    if (!f) return failed(g.form + " is not loaded");
    return g.kind == K::Click ? click(*f, p) : g.kind == K::DoubleClick ? doubleClick(*f, p) : mouseMove(*f, p);
  }
  return onControl(g.form, g.control, [&](Control& c) {
    switch (g.kind) {
      case K::Click: return click(c, p);
      case K::DoubleClick: return doubleClick(c, p);
      case K::Move: return mouseMove(c, p);
      case K::Press: return mouseDown(c, p);
      case K::Release: return mouseUp(c, p);
      case K::ClickRow: return clickRow(c, p.row, p.button);
      case K::DoubleClickRow: return doubleClickRow(c, p.row);
      case K::ClickCell: return clickCell(c, p.row, p.col, p.button);
      case K::DoubleClickCell: return doubleClickCell(c, p.row, p.col);
      case K::DragCells: return dragCells(c, p.row, p.col, g.toRow, g.toCol, p.button);
    }
    return failed("an unknown gesture");
  });
}

std::string gesturePlace(const Gesture& g) {
  std::string s = g.form;
  if (!g.control.empty()) s += " " + g.control;
  const Pointer& p = g.pointer;
  if (p.row >= 0 && p.col >= 0)
    s += " cell(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
  else if (p.row >= 0)
    s += " row " + std::to_string(p.row);
  return s;
}

// --- properties ---------------------------------------------------------------------------------------------

bool parseProperty(std::string_view text, std::string* name, std::vector<int>* args) {
  args->clear();
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) {
    *name = std::string(text);
    return !text.empty();
  }
  if (open == 0 || text.back() != ')') return false;
  *name = std::string(text.substr(0, open));
  std::string_view rest = text.substr(open + 1, text.size() - open - 2);
  while (true) {
    const std::size_t comma = rest.find(',');
    const auto v = toInt(rest.substr(0, comma));
    if (!v) return false;
    args->push_back(*v);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return true;
}

std::optional<std::string> read(std::string_view form, std::string_view control, std::string_view property,
                                std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Form* f = findLoadedForm(form);
  if (!f) return fail(std::string(form) + " is not loaded");
  std::string name;
  std::vector<int> args;
  if (!parseProperty(property, &name, &args)) return fail("malformed property " + std::string(property));
  if (control.empty()) {
    if (!args.empty()) return fail("forms have no indexed properties");
    if (auto v = f->property(name)) return v;
    return fail(std::string(form) + " has no property " + name);
  }
  Control* c = f->control(control);
  if (!c) return fail(std::string(form) + " has no control " + std::string(control));
  if (auto v = c->property(name, args)) return v;
  return fail(where(*c) + " has no property " + std::string(property));
}

Result write(std::string_view form, std::string_view control, std::string_view property, std::string_view value) {
  Form* f = formNamed(form);
  if (!f) return failed("no form " + std::string(form));
  std::string name;
  std::vector<int> args;
  if (!parseProperty(property, &name, &args)) return failed("malformed property " + std::string(property));
  detail::DispatchScope scope;
  InputAccess::touch(*f);  // as a control reference in code would
  if (!f->loaded()) return ignored(std::string(form) + " cannot be loaded now");
  const PropValue v{std::string(value)};
  if (control.empty()) {
    if (!args.empty() || !f->setProperty(name, v)) return failed(std::string(form) + ": cannot set " + name);
    return ok();
  }
  Control* c = f->control(control);
  if (!c) return failed(std::string(form) + " has no control " + std::string(control));
  if (!c->setProperty(name, args, v)) return failed(where(*c) + ": cannot set " + std::string(property));
  return ok();
}

Result setItems(std::string_view form, std::string_view control, const std::vector<std::string>& items) {
  Form* f = formNamed(form);
  if (!f) return failed("no form " + std::string(form));
  detail::DispatchScope scope;
  InputAccess::touch(*f);
  if (!f->loaded()) return ignored(std::string(form) + " cannot be loaded now");
  Control* c = f->control(control);
  if (!c) return failed(std::string(form) + " has no control " + std::string(control));
  if (c->type() != ControlType::ListBox && c->type() != ControlType::ComboBox)
    return failed(where(*c) + ": not a list");
  auto& list = static_cast<ListControl&>(*c);
  list.clear();
  for (const auto& item : items) list.addItem(item);
  return ok();
}

}  // namespace automation
}  // namespace kz::forms
