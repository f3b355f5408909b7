// Text boxes edit as Qt's own boxes do. Each sequence of real key and input-method events goes
// to the program's box under Qt and to an untouched QPlainTextEdit or QLineEdit of the same size,
// font and wrapping; after every step the two show the same text, selection and pre-edit, and
// the model keeps what its box shows (its CR LF pairs folded into one break).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QValidator>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/favourite_word.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_desktop.h"
#include "gui_qt/qt_front_end.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "platform/text.h"
#include "shown_form.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;

class frmEditing : public Form {
 public:
  frmEditing() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmEditing",
                              "編集",
                              0,
                              0,
                              9000,
                              6000,
                              {{"BorderStyle", 1}},
                              {// As the memo: both scroll bars, no wrapping.
                               {T::TextBox, "txtMemo", -1, "", 120, 120, 5000, 1500, "",
                                {{"MultiLine", true}, {"ScrollBars", 3}}},
                               // No horizontal scroll bar: long lines wrap.
                               {T::TextBox, "txtWrap", -1, "", 120, 1800, 3000, 1500, "",
                                {{"MultiLine", true}, {"ScrollBars", 2}}},
                               {T::TextBox, "txtLine", -1, "", 120, 3500, 3000, 300, ""},
                               // As the main window's favourite word: its Change cleans a paste.
                               {T::TextBox, "txtWord", -1, "", 3300, 3500, 3000, 300, ""}}};
    return d;
  }
  Ctl<TextBox> txtMemo{this, "txtMemo"};
  Ctl<TextBox> txtWrap{this, "txtWrap"};
  Ctl<TextBox> txtLine{this, "txtLine"};
  Ctl<TextBox> txtWord{this, "txtWord"};
  std::vector<std::string> log;

 protected:
  void bind() override {
    on(txtWord, Event::Change, [this] { cleanPastedWord(*txtWord); });
  }
};

// One step of a user: a key with its modifiers, characters typed on the keyboard, or an input
// method's event (pre-edit, commit, and a replacement counted from the caret).
struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};
struct Typed {
  const char* text;
};
struct Ime {
  const char* preedit;
  const char* commit = "";
  int replaceFrom = 0;
  int replaceLength = 0;
};
// What a drag of the selection out of the box does to its editor when the drop takes it.
struct DragOut {};
// One of Qt's standard keys, by the binding this platform gives it: a sequence with such steps
// runs once for each binding of its key with the most (in run r, binding r of a key that has
// more than r, else its last), so that every binding is sent. A key this platform binds to
// nothing is no step.
struct Std {
  QKeySequence::StandardKey key;
};
using Step = std::variant<Key, Typed, Ime, DragOut, Std>;

enum class Box { Memo, Wrap, Line };

struct Sequence {
  const char* what;
  Box box;
  const char* text;  // as the editors hold it: "\n" for a line break
  int anchor, caret;  // in the editors' positions
  std::vector<Step> steps;
};

void PrintTo(const Sequence& s, std::ostream* os) { *os << s.what; }

constexpr auto S = Qt::ShiftModifier;
constexpr auto C = Qt::ControlModifier;

std::string longLine() {
  std::string s;
  for (int i = 0; i < 12; ++i) s += "word" + std::to_string(i) + " のメモ ";
  return s;
}

const char* const kThree = "one two\nthree four\nfive";
// Every standard key that moves the caret, then one that selects, each by all its bindings
// here, and a letter typed where they leave it; the same for both kinds of box.
const std::vector<Step> kStandardMoves = {Std{QKeySequence::MoveToNextChar}, Std{QKeySequence::MoveToNextWord}, Std{QKeySequence::MoveToPreviousChar},
    Std{QKeySequence::MoveToPreviousWord}, Std{QKeySequence::MoveToNextLine}, Std{QKeySequence::MoveToEndOfLine},
    Std{QKeySequence::MoveToPreviousLine}, Std{QKeySequence::MoveToStartOfLine}, Std{QKeySequence::MoveToEndOfBlock},
    Std{QKeySequence::MoveToStartOfBlock}, Std{QKeySequence::MoveToNextPage}, Std{QKeySequence::MoveToPreviousPage},
    Std{QKeySequence::MoveToEndOfDocument}, Std{QKeySequence::MoveToStartOfDocument}, Typed{"X"}};
const std::vector<Step> kStandardSelections = {Std{QKeySequence::SelectNextChar}, Std{QKeySequence::SelectNextWord}, Std{QKeySequence::SelectNextLine},
    Std{QKeySequence::SelectEndOfLine}, Std{QKeySequence::SelectPreviousChar}, Std{QKeySequence::SelectPreviousWord},
    Std{QKeySequence::SelectPreviousLine}, Std{QKeySequence::SelectStartOfLine}, Std{QKeySequence::SelectEndOfBlock},
    Std{QKeySequence::SelectStartOfBlock}, Std{QKeySequence::SelectNextPage}, Std{QKeySequence::SelectPreviousPage},
    Std{QKeySequence::SelectEndOfDocument}, Std{QKeySequence::SelectStartOfDocument}, Std{QKeySequence::Deselect},
    Std{QKeySequence::SelectAll}, Std{QKeySequence::Deselect}, Typed{"X"}};
const std::string kLong = longLine();
const std::string kLongText = kLong + "\n" + kLong;

const Sequence kSequences[] = {
    {"up keeps the line and its column", Box::Memo, "", 0, 0,
     {Typed{"line1"}, Key{Qt::Key_Return}, Typed{"line2"}, Key{Qt::Key_Up}, Typed{"U"}, Key{Qt::Key_Down},
      Typed{"D"}}},
    {"up and down keep the column over a short line", Box::Memo, "abcdefgh\nab\nabcdefgh", 6, 6,
     {Key{Qt::Key_Down}, Key{Qt::Key_Down}, Typed{"X"}, Key{Qt::Key_Up}, Key{Qt::Key_Up}, Typed{"Y"}}},
    {"home and end stay on the caret's line", Box::Memo, "first\nsecond\nthird", 9, 9,
     {Key{Qt::Key_Home}, Typed{"H"}, Key{Qt::Key_End}, Typed{"E"}, Key{Qt::Key_Home, C}, Typed{"S"},
      Key{Qt::Key_End, C}, Typed{"Z"}}},
    {"the arrows pass over a line break at once", Box::Memo, "ab\ncd", 2, 2,
     {Key{Qt::Key_Right}, Typed{"X"}, Key{Qt::Key_Left}, Key{Qt::Key_Left}, Typed{"Y"}}},
    {"the arrows pass over characters outside the BMP", Box::Memo, "a😀𠮷b", 6, 6,
     {Key{Qt::Key_Left}, Key{Qt::Key_Left}, Typed{"X"}, Key{Qt::Key_Left}, Key{Qt::Key_Left}, Typed{"Y"}}},
    {"backspace at a line's start joins the lines", Box::Memo, "ab\ncd\nef", 3, 3,
     {Key{Qt::Key_Backspace}, Key{Qt::Key_End}, Key{Qt::Key_Delete}, Typed{"X"}}},
    {"backspace and delete take a character outside the BMP whole", Box::Memo, "a😀b𠮷c", 3, 3,
     {Key{Qt::Key_Backspace}, Key{Qt::Key_Right}, Key{Qt::Key_Delete}, Typed{"Z"}}},
    {"delete takes a letter with its mark, backspace the mark alone", Box::Memo, "か\u3099きe\u0301", 0, 0,
     {Key{Qt::Key_Delete}, Key{Qt::Key_End}, Key{Qt::Key_Backspace}, Typed{"X"}}},
    {"shift with the arrows, home and end selects from where it began", Box::Memo, "hello world\nsecond line", 3, 3,
     {Key{Qt::Key_Right, S}, Key{Qt::Key_Right, S}, Key{Qt::Key_Left, S}, Key{Qt::Key_Left, S}, Key{Qt::Key_Left, S},
      Key{Qt::Key_Down, S}, Key{Qt::Key_End, S}, Key{Qt::Key_Home, S}, Typed{"Q"}}},
    {"a selection collapses to the side the arrow points to", Box::Memo, "abcdef", 1, 4,
     {Key{Qt::Key_Left}, Typed{"L"}, Key{Qt::Key_Right, S}, Key{Qt::Key_Right, S}, Key{Qt::Key_Right}, Typed{"R"}}},
    {"ctrl with the arrows moves and selects by word", Box::Memo, "one two  three\nfour メモ帳です", 0, 0,
     {Key{Qt::Key_Right, C}, Key{Qt::Key_Right, C}, Typed{"X"}, Key{Qt::Key_Right, C | S}, Key{Qt::Key_Right, C | S},
      Key{Qt::Key_Left, C}, Typed{"Y"}, Key{Qt::Key_End, C}, Key{Qt::Key_Left, C}, Key{Qt::Key_Left, C}, Typed{"Z"}}},
    {"ctrl with backspace and delete takes a word", Box::Memo, "alpha beta gamma", 8, 8,
     {Key{Qt::Key_Backspace, C}, Key{Qt::Key_Delete, C}, Typed{"X"}}},
    {"shift+delete cuts, ctrl+insert copies, shift+insert pastes", Box::Memo, "keep this\nline", 5, 14,
     {Key{Qt::Key_Delete, S}, Key{Qt::Key_Home, C}, Key{Qt::Key_Insert, S}, Key{Qt::Key_Right, S},
      Key{Qt::Key_Right, S}, Key{Qt::Key_Insert, C}, Key{Qt::Key_End, C}, Key{Qt::Key_Insert, S}}},
    {"ctrl+x cuts and ctrl+v pastes across lines", Box::Memo, "ab\ncd\nef", 1, 7,
     {Key{Qt::Key_X, C}, Typed{"-"}, Key{Qt::Key_V, C}, Key{Qt::Key_A, C}, Typed{"all"}}},
    {"a composition over a selection takes it out and, cancelled, leaves it out", Box::Memo, "abcdef", 2, 4,
     {Ime{""}, Ime{"k"}, Ime{"か"}, Ime{""}, Typed{"X"}}},
    {"a composition over a selection, committed, replaces it", Box::Memo, "abcdef", 4, 2,
     {Ime{""}, Ime{"か"}, Ime{"かん"}, Ime{"", "漢"}, Typed{"X"}}},
    {"a composition over line breaks, committed, replaces them", Box::Memo, "ab\ncd\nef", 1, 7,
     {Ime{"に"}, Ime{"", "二"}}},
    {"the input method's undo takes back its commit", Box::Memo, "さくら\nsakura", 10, 10,
     {Ime{"", "", -2, 2}, Key{Qt::Key_Up}, Ime{"", "桜", -3, 3}, Typed{"!"}}},
    {"a replacement before the caret with a commit", Box::Memo, "abcd", 3, 3, {Ime{"", "X", -2, 1}, Typed{"Y"}}},
    {"a drag of the selection out of the box takes it out", Box::Memo, "keep\ndrag this\nkeep", 2, 9,
     {DragOut{}, Typed{"X"}}},
    {"wrapped lines: home, end, up and down go by the line as shown", Box::Wrap, kLongText.c_str(), 40, 40,
     {Key{Qt::Key_End}, Typed{"E"}, Key{Qt::Key_Down}, Typed{"D"}, Key{Qt::Key_Home}, Typed{"H"}, Key{Qt::Key_Up},
      Key{Qt::Key_Up}, Typed{"U"}, Key{Qt::Key_End, S}, Key{Qt::Key_Backspace}}},
    {"page down and page up in a long text", Box::Memo,
     "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20", 0, 0,
     {Key{Qt::Key_PageDown}, Typed{"D"}, Key{Qt::Key_PageDown, S}, Key{Qt::Key_PageUp}, Typed{"U"}}},
    {"a one-line box: home, end, words and characters outside the BMP", Box::Line, "one 😀 two three", 5, 5,
     {Key{Qt::Key_Home}, Key{Qt::Key_Right, C}, Key{Qt::Key_Right, C | S}, Typed{"W"}, Key{Qt::Key_End},
      Key{Qt::Key_Left}, Key{Qt::Key_Backspace}, Key{Qt::Key_Left, C}, Key{Qt::Key_Left}, Key{Qt::Key_Left},
      Key{Qt::Key_Backspace}, Key{Qt::Key_Home, S}, Key{Qt::Key_End, S}, Key{Qt::Key_Delete, S}, Key{Qt::Key_Insert, S},
      Key{Qt::Key_Insert, S}}},
    {"a one-line box: a composition over a selection and the input method's undo", Box::Line, "sakura", 1, 3,
     {Ime{"x"}, Ime{""}, Key{Qt::Key_End}, Ime{"", "", -2, 2}, Ime{"ら"}, Ime{"", "ら"}}},
    // Every standard key that edits or moves, by each of its bindings here.
    {"the standard keys move the caret", Box::Memo, kThree, 9, 9,
     kStandardMoves},
    {"the standard keys select", Box::Memo, kThree, 9, 9,
     kStandardSelections},
    {"the end-of-line keys go to the end of the wrapped line shown", Box::Wrap, kLongText.c_str(), 40, 40,
     {Std{QKeySequence::MoveToEndOfLine}, Typed{"E"}, Key{Qt::Key_Home}, Std{QKeySequence::SelectEndOfLine},
      Std{QKeySequence::Copy}, Std{QKeySequence::MoveToEndOfLine}, Std{QKeySequence::Paste}}},
    {"delete takes the next character or the selection", Box::Memo, "ab😀\ncd", 1, 1,
     {Std{QKeySequence::Delete}, Std{QKeySequence::Delete}, Std{QKeySequence::Delete}, Key{Qt::Key_Right, S},
      Std{QKeySequence::Delete}, Std{QKeySequence::MoveToEndOfDocument}, Std{QKeySequence::Delete}, Typed{"X"}}},
    {"the word deletions: a selection alone, else to the word's edge", Box::Memo, "one two three\nfour", 10, 6,
     {Std{QKeySequence::DeleteStartOfWord}, Std{QKeySequence::DeleteEndOfWord}, Std{QKeySequence::DeleteStartOfWord},
      Key{Qt::Key_Right, S}, Std{QKeySequence::DeleteEndOfWord}, Key{Qt::Key_End, C}, Std{QKeySequence::DeleteEndOfWord},
      Key{Qt::Key_Backspace, S}, Typed{"X"}}},
    {"delete to the end of the line takes the rest of the caret's line, at its end nothing", Box::Memo, kThree, 9, 9,
     {Std{QKeySequence::DeleteEndOfLine}, Std{QKeySequence::DeleteEndOfLine}, Typed{"X"}, Key{Qt::Key_Up},
      Std{QKeySequence::DeleteEndOfLine}, Std{QKeySequence::MoveToEndOfDocument}, Std{QKeySequence::DeleteEndOfLine},
      Std{QKeySequence::Paste}}},
    {"delete to the end of the line over a selection takes from its anchor", Box::Memo, kThree, 14, 10,
     {Std{QKeySequence::DeleteEndOfLine}, Key{Qt::Key_Left, S}, Key{Qt::Key_Up, S}, Std{QKeySequence::DeleteEndOfLine},
      Key{Qt::Key_Down}, Key{Qt::Key_Left}, Key{Qt::Key_Right, S}, Key{Qt::Key_Right, S}, Key{Qt::Key_Up, S},
      Std{QKeySequence::DeleteEndOfLine}}},
    {"delete to the end of the line in a wrapped line takes the rest of its paragraph", Box::Wrap, kLongText.c_str(),
     40, 40, {Std{QKeySequence::DeleteEndOfLine}, Typed{"E"}}},
    {"delete the complete line leaves a multi-line box as it is", Box::Memo, kThree, 10, 12,
     {Std{QKeySequence::DeleteCompleteLine}, Typed{"X"}, Std{QKeySequence::DeleteCompleteLine}}},
    {"cut, copy and paste by every binding", Box::Memo, "keep this\nline", 5, 14,
     {Std{QKeySequence::Cut}, Std{QKeySequence::MoveToStartOfDocument}, Std{QKeySequence::Paste},
      Std{QKeySequence::SelectNextWord}, Std{QKeySequence::Copy}, Std{QKeySequence::MoveToEndOfDocument},
      Std{QKeySequence::Paste}, Std{QKeySequence::SelectAll}, Std{QKeySequence::Cut}, Std{QKeySequence::Paste}}},
    {"enter and shift+enter break the line", Box::Memo, "ab", 1, 1,
     {Std{QKeySequence::InsertParagraphSeparator}, Std{QKeySequence::InsertLineSeparator}, Typed{"X"},
      Key{Qt::Key_Up}, Typed{"Y"}}},
    {"a one-line box: the standard keys move the caret", Box::Line, "one two three", 5, 5,
     kStandardMoves},
    {"a one-line box: the standard keys select", Box::Line, "one two three", 5, 5,
     kStandardSelections},
    {"a one-line box: delete takes the next character or the selection", Box::Line, "ab😀cd", 1, 1,
     {Std{QKeySequence::Delete}, Std{QKeySequence::Delete}, Key{Qt::Key_Right, S}, Std{QKeySequence::Delete},
      Std{QKeySequence::MoveToEndOfLine}, Std{QKeySequence::Delete}, Key{Qt::Key_Backspace, S}, Typed{"X"}}},
    {"a one-line box: the word deletions extend a selection", Box::Line, "one two three four five", 14, 10,
     {Std{QKeySequence::DeleteStartOfWord}, Key{Qt::Key_Right, S}, Key{Qt::Key_Right, S},
      Std{QKeySequence::DeleteEndOfWord}, Key{Qt::Key_End}, Key{Qt::Key_Left, C}, Key{Qt::Key_Right, S},
      Std{QKeySequence::DeleteStartOfWord}, Std{QKeySequence::DeleteEndOfWord}}},
    {"a one-line box: the word deletions take the character after a selection they empty", Box::Line, "one two",
     4, 6, {Std{QKeySequence::DeleteStartOfWord}, Key{Qt::Key_End}, Key{Qt::Key_Left, C | S}, Key{Qt::Key_Left, S},
            Std{QKeySequence::DeleteEndOfWord}}},
    {"a one-line box: delete to the end of the line takes the rest to the clipboard", Box::Line, "one two three", 4, 4,
     {Std{QKeySequence::DeleteEndOfLine}, Std{QKeySequence::DeleteEndOfLine}, Key{Qt::Key_Home},
      Std{QKeySequence::Paste}, Key{Qt::Key_Left, S}, Key{Qt::Key_Left, S}, Std{QKeySequence::DeleteEndOfLine}}},
    {"a one-line box: delete the complete line takes the whole text to the clipboard", Box::Line, "one two", 2, 5,
     {Std{QKeySequence::DeleteCompleteLine}, Std{QKeySequence::DeleteCompleteLine}, Typed{"new"},
      Std{QKeySequence::Paste}, Std{QKeySequence::DeleteCompleteLine}, Std{QKeySequence::Paste}}},
    {"a one-line box: cut, copy and paste by every binding", Box::Line, "keep this line", 5, 9,
     {Std{QKeySequence::Cut}, Std{QKeySequence::MoveToStartOfLine}, Std{QKeySequence::Paste},
      Std{QKeySequence::SelectNextWord}, Std{QKeySequence::Copy}, Std{QKeySequence::MoveToEndOfLine},
      Std{QKeySequence::Paste}, Std{QKeySequence::SelectAll}, Std{QKeySequence::Cut}, Std{QKeySequence::Paste}}},
    {"a one-line box: enter and shift+enter break nothing", Box::Line, "ab", 1, 1,
     {Std{QKeySequence::InsertParagraphSeparator}, Std{QKeySequence::InsertLineSeparator}, Typed{"X"}}},
    // Undo and redo go by the steps Qt's boxes keep, each binding of theirs.
    {"undo and redo after typing, a line break and backspaces", Box::Memo, "", 0, 0,
     {Typed{"abc"}, Key{Qt::Key_Left}, Typed{"X"}, Key{Qt::Key_End}, Std{QKeySequence::InsertParagraphSeparator},
      Typed{"de"}, Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo},
      Typed{"Z"}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}}},
    // (Not a paste at a line's start: Qt's box then keeps a change of the line's format in the
    // step, whose undo leaves the caret elsewhere than the paste's place, after the line.)
    {"undo and redo after pastes and a cut", Box::Memo, "one two\nthree", 4, 7,
     {Std{QKeySequence::Cut}, Key{Qt::Key_Left}, Std{QKeySequence::Paste}, Typed{"-"},
      Std{QKeySequence::MoveToEndOfDocument}, Std{QKeySequence::Paste}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo},
      Std{QKeySequence::Redo}, Std{QKeySequence::Undo}}},
    {"undo and redo after deletions", Box::Memo, "alpha beta\ngamma delta", 6, 6,
     {Std{QKeySequence::Delete}, Std{QKeySequence::Delete}, Key{Qt::Key_Backspace}, Std{QKeySequence::DeleteEndOfWord},
      Key{Qt::Key_Down}, Std{QKeySequence::DeleteStartOfWord}, Std{QKeySequence::DeleteEndOfLine},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}}},
    {"undo and redo of a selection replaced", Box::Memo, "abcdef\nghi", 2, 8,
     {Typed{"XY"}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Undo},
      Std{QKeySequence::SelectAll}, Typed{"Q"}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}}},
    {"undo and redo after a composition", Box::Memo, "abcdef", 2, 4,
     {Typed{"xy"}, Ime{"か"}, Ime{"かん"}, Ime{"", "漢"}, Typed{"Z"}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Ime{"", "X", -1, 1},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}}},
    {"undo and redo of backspaces across a line break", Box::Memo, "ab\ncd\nef", 4, 4,
     {Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace}, Key{Qt::Key_Backspace},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}}},
    {"undo and redo of deletes across line breaks", Box::Memo, "ab\ncd\n\nef", 1, 1,
     {Key{Qt::Key_Delete}, Key{Qt::Key_Delete}, Key{Qt::Key_Delete}, Key{Qt::Key_Delete}, Key{Qt::Key_Delete},
      Key{Qt::Key_Delete}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Redo}, Typed{"x"}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo}}},
    {"undo and redo of line breaks on empty lines", Box::Memo, "", 0, 0,
     {Std{QKeySequence::InsertParagraphSeparator}, Std{QKeySequence::InsertParagraphSeparator}, Typed{"a"},
      Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}}},
    {"a one-line box: undo and redo after typing and deletions", Box::Line, "", 0, 0,
     {Typed{"abc def"}, Key{Qt::Key_Left}, Key{Qt::Key_Left}, Typed{"X"}, Key{Qt::Key_Backspace},
      Key{Qt::Key_Backspace}, Std{QKeySequence::Delete}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Std{QKeySequence::Undo},
      Typed{"Z"}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}}},
    {"a one-line box: undo and redo after pastes, a cut and a word deleted", Box::Line, "one two three", 4, 7,
     {Std{QKeySequence::Cut}, Std{QKeySequence::MoveToStartOfLine}, Std{QKeySequence::Paste},
      Std{QKeySequence::DeleteEndOfWord}, Typed{"x"}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}, Std{QKeySequence::Redo}}},
    {"a one-line box: undo and redo of a selection replaced and a composition", Box::Line, "sakura", 1, 4,
     {Key{Qt::Key_Right, S}, Typed{"X"}, Ime{"か"}, Ime{"", "漢"}, Std{QKeySequence::Undo}, Std{QKeySequence::Redo}, Key{Qt::Key_Left, S},
      Key{Qt::Key_Left, S}, Ime{"", "桜"}, Std{QKeySequence::Undo}, Std{QKeySequence::Undo},
      Std{QKeySequence::Redo}}},
};

// Qt's standard keys that neither edit nor move in Qt's boxes: the application's commands, and
// the keys that move the focus between windows.
const std::set<QKeySequence::StandardKey> kNotCompared = {
    QKeySequence::HelpContents, QKeySequence::WhatsThis, QKeySequence::Open,       QKeySequence::Close,
    QKeySequence::Save,         QKeySequence::New,       QKeySequence::Back,       QKeySequence::Forward,
    QKeySequence::Refresh,      QKeySequence::ZoomIn,    QKeySequence::ZoomOut,    QKeySequence::Print,
    QKeySequence::AddTab,       QKeySequence::NextChild, QKeySequence::PreviousChild, QKeySequence::Find,
    QKeySequence::FindNext,     QKeySequence::FindPrevious, QKeySequence::Replace, QKeySequence::Bold,
    QKeySequence::Italic,       QKeySequence::Underline, QKeySequence::SaveAs,     QKeySequence::Preferences,
    QKeySequence::Quit,         QKeySequence::FullScreen, QKeySequence::Cancel,
};

// The two editors under test: the program's and the reference.
struct Editors {
  QWidget* program = nullptr;
  QWidget* reference = nullptr;
};

QString shownAs(const std::string& modelText) {
  QString t = QString::fromStdString(modelText);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

struct Shown {
  QString text;
  int anchor = 0, caret = 0;
  QString preedit;
};

Shown shownBy(QWidget* w) {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    const QTextCursor c = plain->textCursor();
    return {plain->toPlainText(), c.anchor(), c.position(), c.block().layout()->preeditAreaText()};
  }
  auto* line = qobject_cast<QLineEdit*>(w);
  const int caret = line->cursorPosition();
  int anchor = caret;
  if (line->hasSelectedText())
    anchor = caret == line->selectionStart() ? line->selectionStart() + line->selectionLength() : line->selectionStart();
  return {line->text(), anchor, caret, {}};  // a line editor does not tell its pre-edit
}

Shown shownByModel(const TextBox& box) {
  const TextEdit& e = box.edit();
  return {shownAs(box.text()), e.folded(e.anchor()), e.folded(e.caret()), {}};
}

QList<QKeySequence> bindingsOf(QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); }

// The runs a sequence takes to send every binding of its standard keys.
int runsOf(const Sequence& seq) {
  qsizetype runs = 1;
  for (const Step& step : seq.steps)
    if (const Std* k = std::get_if<Std>(&step)) runs = std::max(runs, bindingsOf(k->key).size());
  return static_cast<int>(runs);
}

// The key a step sends in a run; nullopt for a standard key with no binding here.
std::optional<Key> keyOf(const Step& step, int run) {
  if (const Key* k = std::get_if<Key>(&step)) return *k;
  const Std* k = std::get_if<Std>(&step);
  if (!k) return std::nullopt;
  const QList<QKeySequence> bindings = bindingsOf(k->key);
  if (bindings.isEmpty()) return std::nullopt;
  const QKeyCombination combination = bindings[std::min<qsizetype>(run, bindings.size() - 1)][0];
  return Key{combination.key(), combination.keyboardModifiers()};
}

void send(QWidget* w, const Step& step, int run) {
  if (std::holds_alternative<Key>(step) || std::holds_alternative<Std>(step)) {
    if (const std::optional<Key> k = keyOf(step, run)) QTest::keyClick(w, k->key, k->mods);
  } else if (const Typed* t = std::get_if<Typed>(&step)) {
    QTest::keyClicks(w, QString::fromUtf8(t->text));
  } else if (const Ime* im = std::get_if<Ime>(&step)) {
    QList<QInputMethodEvent::Attribute> attributes;
    const QString preedit = QString::fromUtf8(im->preedit);
    // As an input method sends them: the pre-edit underlined, the caret after it.
    if (!preedit.isEmpty()) {
      QTextCharFormat underlined;
      underlined.setFontUnderline(true);
      attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()),
                                                 underlined);
    }
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1);
    QInputMethodEvent e(preedit, attributes);
    e.setCommitString(QString::fromUtf8(im->commit), im->replaceFrom, im->replaceLength);
    QApplication::sendEvent(w, &e);
  } else {
    // The editor's own end of a drag whose drop took the text as a move.
    auto* plain = qobject_cast<QPlainTextEdit*>(w);
    ASSERT_TRUE(plain);
    QTextCursor c = plain->textCursor();
    c.removeSelectedText();
  }
}

std::string stepName(const Step& step, int run) {
  if (const Std* k = std::get_if<Std>(&step)) {
    const std::optional<Key> key = keyOf(step, run);
    return std::string(QMetaEnum::fromType<QKeySequence::StandardKey>().valueToKey(k->key)) + " (" +
           (key ? QKeySequence(key->mods | key->key).toString().toStdString() : "no binding") + ")";
  }
  if (const Key* k = std::get_if<Key>(&step))
    return QKeySequence(static_cast<int>(k->mods) | k->key).toString().toStdString();
  if (const Typed* t = std::get_if<Typed>(&step)) return std::string("typed \"") + t->text + "\"";
  if (const Ime* im = std::get_if<Ime>(&step))
    return std::string("pre-edit \"") + im->preedit + "\" commit \"" + im->commit + "\" replacing (" +
           std::to_string(im->replaceFrom) + ", " + std::to_string(im->replaceLength) + ")";
  return "drag out";
}

class EditingTest : public ShownFormTest<frmEditing>, public ::testing::WithParamInterface<Sequence> {
 protected:
  TextBox& box(Box b) {
    frmEditing& f = form();
    return b == Box::Memo ? *f.txtMemo : b == Box::Wrap ? *f.txtWrap : *f.txtLine;
  }

  // An untouched editor of Qt's, as the program's is set up: size, font, frame, wrapping.
  QWidget* referenceFor(QWidget* program) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(program)) {
      auto* r = new QPlainTextEdit;
      r->setFont(p->font());
      r->document()->setDocumentMargin(p->document()->documentMargin());
      r->setLineWrapMode(p->lineWrapMode());
      r->setHorizontalScrollBarPolicy(p->horizontalScrollBarPolicy());
      r->setVerticalScrollBarPolicy(p->verticalScrollBarPolicy());
      r->setFrameShape(p->frameShape());
      r->setTabChangesFocus(true);
      reference_.reset(r);
    } else {
      auto* r = new QLineEdit;
      r->setFont(program->font());
      reference_.reset(r);
    }
    reference_->resize(program->size());
    reference_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(reference_.get()));
    // Its window's activation over, whose focus events would take a selection made before them.
    QCoreApplication::processEvents();
    return reference_.get();
  }

  // One run of the sequence from its start, its standard keys by the bindings of that run.
  void runSequence(const Sequence& seq, int run);

  std::unique_ptr<QWidget> reference_;
};

TEST_P(EditingTest, TheBoxShowsAndKeepsWhatQtsOwnBoxShows) {
  const Sequence& seq = GetParam();
  for (int run = 0; run < runsOf(seq) && !HasFailure(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    runSequence(seq, run);
  }
}

void EditingTest::runSequence(const Sequence& seq, int run) {
  TextBox& b = box(seq.box);
  QWidget* program = frontEnd->widget(b);
  ASSERT_TRUE(program);
  QWidget* reference = referenceFor(program);
  const QString start = QString::fromUtf8(seq.text);
  // The same text and selection in both, the model's with CR LF.
  program->setFocus();
  QString crlf = start;
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  b.setText(crlf.toStdString());
  // The selection as a user makes it in each editor (the program's is written back).
  for (QWidget* w : {program, reference}) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      if (w == reference) p->setPlainText(start);
      QTextCursor c = p->textCursor();
      c.setPosition(seq.anchor);
      c.setPosition(seq.caret, QTextCursor::KeepAnchor);
      p->setTextCursor(c);
    } else {
      auto* l = qobject_cast<QLineEdit*>(w);
      if (w == reference) l->setText(start);
      l->setSelection(seq.anchor, seq.caret - seq.anchor);
    }
  }
  const auto same = [&](const std::string& after) {
    const Shown want = shownBy(reference), got = shownBy(program), kept = shownByModel(b);
    EXPECT_EQ(got.text, want.text) << after;
    EXPECT_EQ(got.anchor, want.anchor) << after;
    EXPECT_EQ(got.caret, want.caret) << after;
    EXPECT_EQ(got.preedit, want.preedit) << after;
    EXPECT_EQ(kept.text, got.text) << after << ": the text the program keeps";
    EXPECT_EQ(kept.anchor, got.anchor) << after << ": the anchor the program keeps";
    EXPECT_EQ(kept.caret, got.caret) << after << ": the caret the program keeps";
  };
  // As a user meets them: laid out, with the scroll bars their text needs.
  frontEnd->flush();
  QCoreApplication::processEvents();
  same("at the start");
  // Each editor has a clipboard of its own: the desktop's, holding what that editor last put
  // there, so that what one copies never stands in for what the other failed to copy.
  // The program's clipboard is the desktop's, as in the program itself.
  struct Restore {
    std::shared_ptr<Desktop> was = services().desktop;
    ~Restore() { services().desktop = was; }
  } restore;
  services().desktop = std::make_shared<QtDesktop>(std::make_shared<RecordingDesktop>());
  QClipboard* const clipboard = QGuiApplication::clipboard();
  QString programClipboard, referenceClipboard;
  const auto sendWith = [&](QWidget* w, QString& own, const Step& step) {
    clipboard->setText(own);
    send(w, step, run);
    own = clipboard->text();
  };
  for (const Step& step : seq.steps) {
    const std::string name = stepName(step, run);
    sendWith(reference, referenceClipboard, step);
    sendWith(program, programClipboard, step);
    frontEnd->flush();
    QCoreApplication::processEvents();
    same("after " + name);
    EXPECT_EQ(programClipboard, referenceClipboard) << "the clipboard after " << name;
    // Every line break the program keeps is a CR LF pair.
    const std::string& t = b.text();
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\r') {
        EXPECT_TRUE(i + 1 < t.size() && t[i + 1] == '\n') << "a CR alone after " << name;
      }
      if (t[i] == '\n') {
        EXPECT_TRUE(i > 0 && t[i - 1] == '\r') << "an LF alone after " << name;
      }
    }
    if (HasFailure()) break;
  }
}

// Every standard key that has a binding here is compared in both kinds of box, or is one of
// those that neither edit nor move.
TEST(EditingKeys, EveryStandardKeyThatEditsOrMovesIsComparedInBothKindsOfBox) {
  std::set<QKeySequence::StandardKey> multiLine, oneLine;
  for (const Sequence& seq : kSequences)
    for (const Step& step : seq.steps)
      if (const Std* k = std::get_if<Std>(&step)) (seq.box == Box::Line ? oneLine : multiLine).insert(k->key);
  const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
  for (int i = 0; i < keys.keyCount(); ++i) {
    const auto key = static_cast<QKeySequence::StandardKey>(keys.value(i));
    if (bindingsOf(key).isEmpty() || kNotCompared.count(key)) continue;
    EXPECT_TRUE(multiLine.count(key)) << keys.key(i) << " in a multi-line box";
    EXPECT_TRUE(oneLine.count(key)) << keys.key(i) << " in a one-line box";
  }
}

// --- the edit menu ---

// A menu's entries as a user reads them: each caption (with its access key and shortcut text),
// "(off)" when disabled, "-" for a separator.
std::vector<std::string> entriesOf(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* a : menu.actions())
    out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
  return out;
}

class EditMenuTest : public ShownFormTest<frmEditing> {
 protected:
  // The menu the program's box opens for the Menu key, read while it is up; the entry whose
  // caption starts with `pick` is chosen (none: the menu is closed).
  std::vector<std::string> programMenu(QWidget* w, const QString& pick = {}) {
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = entriesOf(*menu);
      for (QAction* a : menu->actions())
        if (!pick.isEmpty() && a->text().startsWith(pick)) {
          menu->setActiveAction(a);
          QTest::keyClick(menu, Qt::Key_Return);
          return;
        }
      menu->close();
    });
    QTest::keyClick(w, Qt::Key_Menu);
    return shown;
  }
  static std::vector<std::string> qtsMenu(QWidget* w) {
    std::unique_ptr<QMenu> menu;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) menu.reset(plain->createStandardContextMenu());
    else menu.reset(qobject_cast<QLineEdit*>(w)->createStandardContextMenu());
    return entriesOf(*menu);
  }
};

// The same captions, separators and enabled states as Qt's own menu, for the same box in the
// same state: empty, with text, a selection, an edit to undo, one to redo, all selected, a
// clipboard with text, locked.
TEST_F(EditMenuTest, TheBoxsMenuIsQtsOwnForTheSameState) {
  for (TextBox* b : {&*form().txtMemo, &*form().txtLine}) {
    QWidget* program = frontEnd->widget(*b);
    ASSERT_TRUE(program);
    std::unique_ptr<QWidget> reference;
    if (b->multiLine()) reference = std::make_unique<QPlainTextEdit>();
    else reference = std::make_unique<QLineEdit>();
    reference->show();
    program->setFocus();
    QGuiApplication::clipboard()->clear();
    const auto both = [&](const std::function<void(QWidget*)>& step) {
      step(reference.get());
      step(program);
      frontEnd->flush();
      QCoreApplication::processEvents();
    };
    const auto same = [&](const char* state) {
      EXPECT_EQ(programMenu(program), qtsMenu(reference.get())) << (b->multiLine() ? "memo, " : "line, ") << state;
    };
    same("empty");
    both([](QWidget* w) { QTest::keyClicks(w, "abc def"); });
    same("typed");
    both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier); });
    same("a selection");
    both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
    same("undone");
    both([](QWidget* w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); });
    same("all selected");
    QGuiApplication::clipboard()->setText("clip");
    same("a clipboard with text");
    b->setLocked(true);
    frontEnd->flush();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(reference.get())) plain->setReadOnly(true);
    else qobject_cast<QLineEdit*>(reference.get())->setReadOnly(true);
    same("locked");
  }
}

// Each entry acts through the model: Undo takes the model's step, Paste is an edit the box's
// own Change judges (the word box takes out "#" and the line break), Delete and Select All.
TEST_F(EditMenuTest, AnEntryActsThroughTheModel) {
  TextBox& word = *form().txtWord;
  QWidget* program = frontEnd->widget(word);
  program->setFocus();
  QGuiApplication::clipboard()->setText("さく#ら\n");
  const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
  const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
  const QString all = QCoreApplication::translate("QLineEdit", "Select All");
  const QString remove = QCoreApplication::translate("QLineEdit", "Delete");
  QTest::keyClicks(program, "ab");
  programMenu(program, all);
  EXPECT_EQ(word.selLength(), 2);
  programMenu(program, paste);
  EXPECT_EQ(word.text(), "さくら");
  QTest::keyClicks(program, "x");
  programMenu(program, undo);
  EXPECT_EQ(word.text(), "さくら");
  programMenu(program, all);
  programMenu(program, remove);
  EXPECT_EQ(word.text(), "");
  frontEnd->flush();
  EXPECT_EQ(qobject_cast<QLineEdit*>(program)->text(), "");
}

// Refuses a text with a "#" in it, as the word box takes one out.
struct NoHash : QValidator {
  State validate(QString& s, int&) const override { return s.contains('#') ? Invalid : Acceptable; }
};

// An edit the box's own Change takes back whole leaves no step, as Qt's line editor keeps none
// for one its validator refuses: the menu is Qt's after a refused paste into the empty box and
// after typing, and one Ctrl+Z undoes the typing.
TEST_F(EditMenuTest, AnEditTheBoxRefusesWholeLeavesQtsMenu) {
  TextBox& word = *form().txtWord;
  QWidget* program = frontEnd->widget(word);
  QLineEdit reference;
  NoHash validator;
  reference.setValidator(&validator);
  reference.show();
  program->setFocus();
  QGuiApplication::clipboard()->setText("#");
  const auto both = [&](const std::function<void(QWidget*)>& step) {
    step(&reference);
    step(program);
    frontEnd->flush();
    QCoreApplication::processEvents();
  };
  const auto same = [&](const char* state) {
    EXPECT_EQ(word.text(), reference.text().toStdString()) << state;
    EXPECT_EQ(programMenu(program), qtsMenu(&reference)) << state;
  };
  const auto paste = [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); };
  both(paste);
  same("a refused paste into the empty box");
  both([](QWidget* w) { QTest::keyClicks(w, "ab"); });
  both(paste);
  same("typed, then a refused paste");
  both([](QWidget* w) { QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier); });
  same("one undo");
}

INSTANTIATE_TEST_SUITE_P(Sequences, EditingTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) {
                           std::string name;
                           bool upper = true;
                           for (const char* p = info.param.what; *p; ++p) {
                             const char ch = *p;
                             if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
                               name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
                               upper = false;
                             } else {
                               upper = true;
                             }
                           }
                           return name;
                         });

}  // namespace
}  // namespace kz::gui::test
