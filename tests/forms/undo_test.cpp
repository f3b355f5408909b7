// Undo and redo in text boxes: the steps a multi-line and a one-line box keep, as Qt's
// QPlainTextEdit and QLineEdit keep them; each replay an edit of the model's (Change, MaxLength,
// Locked); program-set text starting the history anew; the history's bound; the edit menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::forms::test {
namespace {

namespace ua = automation;
using T = ControlType;

class frmUndo : public Form {
 public:
  frmUndo() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmUndo",
                              "元に戻す",
                              0,
                              0,
                              6000,
                              4000,
                              {},
                              {{T::TextBox, "txtMemo", -1, "", 120, 120, 5000, 1500, "", {{"MultiLine", true}, {"ScrollBars", 3}}},
                               {T::TextBox, "txtLine", -1, "", 120, 1800, 3000, 300, ""},
                               {T::ComboBox, "cboPick", -1, "", 120, 2200, 3000, 300, ""}}};
    return d;
  }
  Ctl<TextBox> txtMemo{this, "txtMemo"};
  Ctl<TextBox> txtLine{this, "txtLine"};
  Ctl<ComboBox> cboPick{this, "cboPick"};
  std::vector<std::string> log;
  std::function<void()> onLineChange;
  std::function<void()> onMemoChange;
  std::function<void()> onPickChange;

 protected:
  void bind() override {
    on(txtMemo, Event::Change, [this] {
      log.push_back("memo:" + txtMemo->text());
      if (onMemoChange) onMemoChange();
    });
    on(txtLine, Event::Change, [this] {
      log.push_back("line:" + txtLine->text());
      if (onLineChange) onLineChange();
    });
    on(cboPick, Event::Change, [this] {
      if (onPickChange) onPickChange();
    });
  }
};

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForms();
    setFrontEnd(&ui);
    was = services().desktop;
    services().desktop = desktop;
    form().show();
  }
  void TearDown() override {
    resetForms();
    services().desktop = was;
  }
  frmUndo& form() { return instance<frmUndo>(); }
  HeadlessFrontEnd ui;
  std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
  std::shared_ptr<Desktop> was;
};

// The box's text with "|" for each line break, and its selection in the editor's positions
// (a CR LF one position), as Qt's box would show them.
std::string shown(const TextEdit& e) {
  std::string t;
  for (std::size_t i = 0; i < e.text().size(); ++i) {
    if (e.text().compare(i, 2, "\r\n") == 0) {
      t += '|';
      ++i;
    } else {
      t += e.text()[i];
    }
  }
  return "[" + t + "] " + std::to_string(e.folded(e.anchor())) + "," + std::to_string(e.folded(e.caret()));
}
std::string shown(const TextBox& b) { return shown(b.edit()); }
// A combo box's also with its item: "#1".
std::string shown(const ComboBox& c) { return shown(c.edit()) + " #" + std::to_string(c.listIndex()); }

std::string withBreaks(std::string s) {
  std::string out;
  for (char ch : s) out += ch == '|' ? std::string("\r\n") : std::string(1, ch == '_' ? ' ' : ch);
  return out;
}

// One user action: "t:text" typed, "k:Key" pressed (C- for Ctrl), "p:text" pasted, "s:a,c" a
// selection placed, "S:text" text set by the program, "u" Ctrl+Z, "U" Ctrl+Shift+Z.
template <class Box>
void act(Box& b, const std::string& a) {
  const std::string arg = a.size() > 2 ? a.substr(2) : "";
  switch (a[0]) {
    case 't': ua::typeText(b, withBreaks(arg)); break;
    case 'p': ua::paste(b, withBreaks(arg)); break;
    case 'S': b.setText(withBreaks(arg)); break;
    case 'u': ua::pressKey(b, 'Z', kCtrlKey); break;
    case 'U': ua::pressKey(b, 'Z', kCtrlKey | kShiftKey); break;
    case 's': {
      const int anchor = std::stoi(arg), caret = std::stoi(arg.substr(arg.find(',') + 1));
      ua::placeCaret(b, b.edit().unfolded(anchor), b.edit().unfolded(caret));
      break;
    }
    default: {
      std::string key = arg;
      int shift = 0;
      if (key.rfind("C-", 0) == 0) shift = kCtrlKey, key = key.substr(2);
      const int code = key == "Left"  ? keys::kLeft
                       : key == "Right" ? keys::kRight
                       : key == "BS"    ? keys::kBack
                       : key == "Del"   ? keys::kDelete
                       : key == "Ret"   ? keys::kReturn
                       : key == "Home"  ? keys::kHome
                       : key == "End"   ? keys::kEnd
                                        : key[0];
      ua::pressKey(b, code, shift);
    }
  }
}

struct StepsCase {
  const char* what;
  bool multiLine;
  std::vector<std::string> actions;
  std::vector<std::string> undone, redone;  // after each Ctrl+Z till none is left, then Ctrl+Shift+Z
};

// What Qt's own boxes show after the same actions, undone step by step and redone (found with
// untouched QPlainTextEdit and QLineEdit widgets; tests/gui_qt/editing_test.cpp compares them
// live). A redo in the line editor leaves the caret where it stood as the next step's first
// character went in: one past it, past the end of the text when that step typed at its end
// (QLineEdit then reports a caret beyond its text); the model keeps it at the end.
const StepsCase kSteps[] = {
    // Multi-line: a run of typing runs on where it left off, while no other text went in.
    {"typing is one step", true, {"t:abc", "t:_def"}, {"[] 0,0"}, {"[abc def] 7,7"}},
    {"typing elsewhere is another", true, {"t:abc", "k:Left", "t:X"}, {"[abc] 2,2", "[] 0,0"},
     {"[abc] 3,3", "[abXc] 3,3"}},
    {"typing back where the run left off runs on", true, {"t:abc", "k:Left", "k:Right", "t:d"}, {"[] 0,0"},
     {"[abcd] 4,4"}},
    {"backspaces are one step between typing", true, {"t:abcd", "k:BS", "k:BS", "t:x"},
     {"[ab] 2,2", "[abcd] 4,4", "[] 0,0"}, {"[abcd] 4,4", "[ab] 2,2", "[abx] 3,3"}},
    {"delete and backspace that touch are one step", true, {"S:abcdef", "s:2,2", "k:Del", "k:Del", "k:BS"},
     {"[abcdef] 4,4"}, {"[aef] 1,1"}},
    {"a line break is a step of its own", true, {"t:ab", "k:Ret", "t:cd"}, {"[ab|] 3,3", "[ab] 2,2", "[] 0,0"},
     {"[ab] 2,2", "[ab|] 3,3", "[ab|cd] 5,5"}},
    {"a break on an empty line leaves a step that changes nothing", true, {"k:Ret", "k:Ret"},
     {"[|] 1,1", "[|] 1,1", "[] 0,0", "[] 0,0"}, {"[] 0,0", "[|] 1,1", "[|] 1,1", "[||] 2,2"}},
    {"but not on an empty line of the program's text", true, {"S:ab|", "s:3,3", "k:Ret", "k:Ret"},
     {"[ab||] 4,4", "[ab||] 4,4", "[ab|] 3,3"}, {"[ab||] 4,4", "[ab||] 4,4", "[ab|||] 5,5"}},
    {"a paste begins a step that typing runs on", true, {"t:ab", "p:XY", "t:cd"}, {"[ab] 2,2", "[] 0,0"},
     {"[ab] 2,2", "[abXYcd] 6,6"}},
    {"a selection typed over and the typing after it", true, {"S:abcd", "s:1,3", "t:X", "t:Y"}, {"[abcd] 3,3"},
     {"[aXYd] 3,3"}},
    {"typing after an undone backspace runs on", true, {"t:abc", "k:BS", "u", "t:d"}, {"[] 0,0"}, {"[abcd] 4,4"}},
    {"typing after an undone insert does not", true, {"t:abc", "k:Left", "t:X", "u", "k:End", "t:d"},
     {"[abc] 3,3", "[] 0,0"}, {"[abc] 3,3", "[abcd] 4,4"}},
    {"a line break taken out is a step of its own", true, {"S:ab|cd", "s:3,3", "k:BS", "k:BS"},
     {"[abcd] 2,2", "[ab|cd] 3,3"}, {"[abcd] 2,2", "[acd] 1,1"}},
    {"deletes on either side of a line break are steps apart", true, {"S:ab|cd", "s:1,1", "k:Del", "k:Del", "k:Del"},
     {"[acd] 2,2", "[a|cd] 2,2", "[ab|cd] 2,2"}, {"[a|cd] 1,1", "[acd] 1,1", "[ad] 1,1"}},
    {"a word deleted is a step of its own", true, {"t:ab", "k:C-BS", "t:x"}, {"[] 0,0", "[ab] 2,2", "[] 0,0"},
     {"[ab] 2,2", "[] 0,0", "[x] 1,1"}},
    // One-line: runs of one kind, ended by a caret moved or a paste.
    {"one line: typing is one step", false, {"t:abc", "t:_def"}, {"[] 0,0"}, {"[abc def] 7,7"}},
    {"one line: a caret moved ends the run", false, {"t:abc", "k:Left", "k:Right", "t:d"}, {"[abc] 3,3", "[] 0,0"},
     {"[abc] 3,3", "[abcd] 4,4"}},
    {"one line: backspaces between typing", false, {"t:abcd", "k:BS", "k:BS", "t:x"},
     {"[ab] 2,2", "[abcd] 4,4", "[] 0,0"}, {"[abcd] 4,4", "[ab] 2,2", "[abx] 3,3"}},
    {"one line: delete and backspace are two runs", false, {"S:abcdef", "s:2,2", "k:Del", "k:Del", "k:BS"},
     {"[abef] 2,2", "[abcdef] 2,2"}, {"[abef] 2,2", "[aef] 1,1"}},
    {"one line: a paste is a step of its own", false, {"t:ab", "p:XY", "t:cd"},
     {"[abXY] 4,4", "[ab] 2,2", "[] 0,0"}, {"[ab] 2,2", "[abXY] 4,4", "[abXYcd] 6,6"}},
    {"one line: a selection typed over comes back", false, {"S:abcd", "s:3,1", "t:XY"}, {"[abcd] 3,1"},
     {"[aXYd] 3,3"}},
    {"one line: a word deleted and the typing after it", false, {"t:ab", "k:C-BS", "t:x"},
     {"[ab] 2,0", "[] 0,0"}, {"[ab] 2,0", "[x] 1,1"}},
    {"one line: a cut and a paste", false, {"S:one_two", "s:0,3", "k:C-X", "k:End", "p:one"},
     {"[ two] 4,4", "[one two] 0,3"}, {"[ two] 4,4", "[ twoone] 7,7"}},
    {"one line: a redo leaves the caret past the next step's first character", false,
     {"t:abc", "k:Left", "k:Left", "t:X"}, {"[abc] 1,1", "[] 0,0"}, {"[abc] 2,2", "[aXbc] 2,2"}},
    {"one line: typing after an undone backspace runs on", false, {"t:abc", "k:BS", "u", "t:d"}, {"[] 0,0"},
     {"[abcd] 4,4"}},
    {"one line: a selection deleted and the deletes after it", false, {"S:abcdef", "s:2,4", "k:Del", "k:Del"},
     {"[abcdef] 2,4"}, {"[abf] 2,2"}},
};

TEST_F(UndoTest, UndoAndRedoGoByTheStepsQtsOwnBoxesKeep) {
  for (const StepsCase& c : kSteps) {
    SCOPED_TRACE(c.what);
    resetForms();
    form().show();
    TextBox& b = c.multiLine ? *form().txtMemo : *form().txtLine;
    ua::focus(b);
    for (const std::string& a : c.actions) act(b, a);
    std::vector<std::string> undone, redone;
    while (b.edit().history().canUndo() && undone.size() < 10) {
      ua::pressKey(b, 'Z', kCtrlKey);
      undone.push_back(shown(b));
    }
    while (b.edit().history().canRedo() && redone.size() < 10) {
      ua::pressKey(b, 'Z', kCtrlKey | kShiftKey);
      redone.push_back(shown(b));
    }
    EXPECT_EQ(undone, c.undone);
    EXPECT_EQ(redone, c.redone);
  }
}

TEST_F(UndoTest, EveryUndoAndRedoKeyTakesItsStep) {
  TextBox& memo = *form().txtMemo;
  ua::typeText(memo, "abc");
  ua::pressKey(memo, keys::kF1 + 13);  // F14
  EXPECT_EQ(memo.text(), "");
  ua::pressKey(memo, 'Y', kCtrlKey);
  EXPECT_EQ(memo.text(), "abc");
  ua::pressKey(memo, 'Z', kCtrlKey);
  ua::pressKey(memo, 'Z', kCtrlKey | kShiftKey);
  EXPECT_EQ(memo.text(), "abc");
  EXPECT_TRUE(ua::isTextBoxKey('Z', kCtrlKey));
  EXPECT_TRUE(ua::isTextBoxKey('Y', kCtrlKey));
}

// An undo is an edit: Change fires once with the text, and a locked box takes none. MaxLength
// bounds what the user adds, not what the box held: an undo or a redo puts it back whatever
// the room.
TEST_F(UndoTest, AnUndoIsAnEditOfTheBoxs) {
  frmUndo& f = form();
  TextBox& line = *f.txtLine;
  ua::typeText(line, "abcde");
  ua::pressKey(line, 'A', kCtrlKey);
  ua::typeText(line, "x");
  f.log.clear();
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_THAT(f.log, ::testing::ElementsAre("line:abcde"));
  ua::pressKey(line, 'Z', kCtrlKey | kShiftKey);
  EXPECT_EQ(line.text(), "x");

  line.setLocked(true);
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "x");
  line.setLocked(false);

  line.setMaxLength(3);  // less than the text an undo brings back
  desktop->calls.clear();
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "abcde");
  EXPECT_THAT(desktop->calls, ::testing::Not(::testing::Contains("beep")));
}

// A box whose text is longer than its MaxLength (a memo opened longer on purpose): whatever the
// user takes out, as a whole or a character, comes back, and a redo takes it out again.
TEST_F(UndoTest, AnUndoPutsBackATextLongerThanMaxLength) {
  TextBox& memo = *form().txtMemo;
  memo.setMaxLength(10);
  const std::string held = withBreaks("0123456789|abcdefghij");
  memo.setText(held);
  ua::focus(memo);
  ua::pressKey(memo, 'A', kCtrlKey);
  ua::typeText(memo, "x");
  ASSERT_EQ(memo.text(), "x");
  ua::pressKey(memo, 'Z', kCtrlKey);
  EXPECT_EQ(memo.text(), held);
  ua::pressKey(memo, 'Z', kCtrlKey | kShiftKey);
  EXPECT_EQ(memo.text(), "x");
  ua::pressKey(memo, 'Z', kCtrlKey);
  ua::placeCaret(memo, 0, 0);
  ua::pressKey(memo, keys::kDelete);
  ASSERT_EQ(memo.text(), held.substr(1));
  ua::pressKey(memo, 'Z', kCtrlKey);
  EXPECT_EQ(memo.text(), held);
}

// Text the box's own Change sets in answer to the user's edit belongs to that edit's step: one
// undo brings back what the box held before the edit, Change firing as for any edit; a redo
// brings the answer back. Text set at any other time starts the history anew.
TEST_F(UndoTest, TheProgramsAnswerToAnEditJoinsItsStep) {
  frmUndo& f = form();
  TextBox& line = *f.txtLine;
  f.onLineChange = [&] {  // as the word box takes out "#" and line breaks
    std::string t = line.text();
    std::erase_if(t, [](char ch) { return ch == '#' || ch == '\r' || ch == '\n'; });
    line.setText(t);
  };
  line.setText("デフォルト");
  ua::focus(line);
  ua::pressKey(line, 'A', kCtrlKey);
  ua::paste(line, "x\r\n#y");
  ASSERT_EQ(line.text(), "xy");
  f.log.clear();
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "デフォルト");
  EXPECT_THAT(f.log, ::testing::ElementsAre("line:デフォルト"));
  EXPECT_FALSE(line.edit().history().canUndo());
  ua::pressKey(line, 'Z', kCtrlKey | kShiftKey);
  EXPECT_EQ(line.text(), "xy");

  // Typing after the answer is a step of its own.
  ua::placeCaret(line, 2, 2);
  ua::typeText(line, "z#");
  EXPECT_EQ(line.text(), "xyz");
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "xy");
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "デフォルト");

  // An answer that empties the box (as a list check does after its message).
  f.onLineChange = [&] {
    if (line.text().find_first_not_of("0123456789,") != std::string::npos) line.setText("");
  };
  line.setText("01,02,03");
  ua::pressKey(line, 'A', kCtrlKey);
  ua::typeText(line, "a");
  ASSERT_EQ(line.text(), "");
  ua::pressKey(line, 'Z', kCtrlKey);
  EXPECT_EQ(line.text(), "01,02,03");

  // The same text set by another window, or by the program outside the box's handlers: the
  // history starts anew.
  f.onLineChange = nullptr;
  ua::typeText(line, "4");
  line.setText("reset");
  EXPECT_FALSE(line.edit().history().canUndo());
}

// How a box's own Change answers an edit, as the windows' boxes answer it.
enum class Rule {
  None,
  NoBreaks,  // line breaks taken out (the word box; the search box, which keeps the caret)
  NoHash,    // "#" taken out
  Digits,    // anything but digits and commas empties the box (a list box after its message)
  Item,      // a combo box: anything but an item's text falls back to item 0
};

void answer(Rule rule, TextBox& b) {
  std::string t = b.text();
  if (rule == Rule::Digits) {
    if (t.find_first_not_of("0123456789,") != std::string::npos) b.setText("");
    return;
  }
  if (rule != Rule::NoBreaks && rule != Rule::NoHash) return;
  const int caret = b.selStart();
  int before = 0;  // characters taken out before the caret (the tests' text is ASCII)
  for (int i = 0; i < caret; ++i)
    if (rule == Rule::NoBreaks ? t[i] == '\r' || t[i] == '\n' : t[i] == '#') ++before;
  std::erase_if(t, [rule](char ch) { return rule == Rule::NoBreaks ? ch == '\r' || ch == '\n' : ch == '#'; });
  if (t == b.text()) return;
  b.setText(t);
  b.setSelStart(caret - before);
}

void answer(Rule rule, ComboBox& c) {
  if (rule != Rule::Item) return;
  for (int i = 0; i < c.listCount(); ++i)
    if (c.list(i) == c.text()) return;
  c.setText(c.list(0));
}

Rule ruleNamed(std::string_view name) {
  static const std::pair<std::string_view, Rule> kNames[] = {{"none", Rule::None},     {"breaks", Rule::NoBreaks},
                                                             {"hash", Rule::NoHash},   {"digits", Rule::Digits},
                                                             {"item", Rule::Item}};
  for (const auto& [n, r] : kNames)
    if (n == name) return r;
  ADD_FAILURE() << "no rule " << name;
  return Rule::None;
}

enum class Box { Line, Memo, Combo };

struct RefusedCase {
  const char* what;
  Box box;
  std::vector<std::string> actions;  // as act() takes them, and "r:rule" the Change's rule from then on
  std::string now;                   // the box after them
  bool undoOffered;                  // the edit menu's Undo then
  std::vector<std::string> undone, redone;
};

// An answer that leaves a step changing nothing (the edit refused whole, or a step undone or
// redone answered back) leaves no step: each Ctrl+Z after it changes the box. In a one-line
// box typing then runs on over the refused edit, even one after the caret moved, as in Qt's
// line editor whose validator refuses an edit (found with an untouched QLineEdit and a
// validator); a paste stays apart from the typing after it. In a multi-line box text went in
// and out: the run before has ended, as the program's edit ends it in Qt's text document.
const RefusedCase kRefused[] = {
    {"one line: a line break pasted and taken out", Box::Line, {"r:breaks", "S:W", "k:End", "t:AB", "p:|"},
     "[WAB] 3,3", true, {"[W] 1,1"}, {"[WAB] 3,3"}},
    {"one line: typing after the refused paste is a step apart", Box::Line, {"r:breaks", "t:AB", "p:|", "t:C"},
     "[ABC] 3,3", true, {"[AB] 2,2", "[] 0,0"}, {"[AB] 2,2", "[ABC] 3,3"}},
    {"one line: typing runs on over a refused key, after a caret move too", Box::Line,
     {"r:hash", "t:AB", "k:Left", "k:Right", "t:#", "t:C"}, "[ABC] 3,3", true, {"[] 0,0"}, {"[ABC] 3,3"}},
    {"one line: a refused paste into an empty box leaves nothing to undo", Box::Line, {"r:breaks", "p:|"},
     "[] 0,0", false, {}, {}},
    {"one line: a list emptied again after its message", Box::Line,
     {"r:digits", "S:01,02,03", "k:C-A", "t:x", "t:y"}, "[] 0,0", true, {"[01,02,03] 0,8"}, {"[] 0,0"}},
    {"one line: a redo answered back leaves no step", Box::Line, {"t:ab", "p:|", "u", "r:breaks", "U"},
     "[ab] 2,2", true, {"[] 0,0"}, {"[ab] 2,2"}},
    {"multi-line: typing after a refused Enter is a step apart", Box::Memo, {"r:breaks", "t:26/", "k:Ret", "t:12"},
     "[26/12] 5,5", true, {"[26/] 3,3", "[] 0,0"}, {"[26/] 3,3", "[26/12] 5,5"}},
    {"multi-line: Enter refused on an empty line takes its empty-line step along", Box::Memo,
     {"r:breaks", "k:Ret", "k:Ret", "t:a"}, "[a] 1,1", true, {"[] 0,0"}, {"[a] 1,1"}},
    {"multi-line: Enter refused as the last key, and after a refused one", Box::Memo,
     {"r:breaks", "t:26/", "k:Ret", "k:Ret", "t:12", "k:Ret"}, "[26/12] 5,5", true, {"[26/] 3,3", "[] 0,0"},
     {"[26/] 3,3", "[26/12] 5,5"}},
    {"combo box: a second stray key falls back again", Box::Combo, {"r:item", "S:B", "t:x", "t:y"},
     "[A] 0,0 #0", true, {"[B] 0,0 #1"}, {"[A] 1,1 #0"}},
    {"combo box: an undo answered back to where it stood leaves no step on either side", Box::Combo,
     {"S:A", "t:x", "k:C-A", "t:A", "r:item", "u"}, "[A] 0,0 #0", false, {}, {}},
};

TEST_F(UndoTest, AnEditTheBoxsAnswerTakesBackWholeLeavesNoStep) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.what);
    resetForms();
    frmUndo& f = form();
    f.show();
    Rule rule = Rule::None;
    f.onLineChange = [&] { answer(rule, *f.txtLine); };
    f.onMemoChange = [&] { answer(rule, *f.txtMemo); };
    f.onPickChange = [&] { answer(rule, *f.cboPick); };
    for (const char* item : {"A", "B", "C"}) f.cboPick->addItem(item);
    Control& box = c.box == Box::Line ? static_cast<Control&>(*f.txtLine)
                   : c.box == Box::Memo ? static_cast<Control&>(*f.txtMemo)
                                        : static_cast<Control&>(*f.cboPick);
    const auto state = [&] { return c.box == Box::Combo ? shown(*f.cboPick) : shown(static_cast<TextBox&>(box)); };
    ua::focus(box);
    for (const std::string& a : c.actions) {
      if (a[0] == 'r')
        rule = ruleNamed(a.substr(2));
      else if (c.box == Box::Combo)
        act(*f.cboPick, a);
      else
        act(static_cast<TextBox&>(box), a);
    }
    EXPECT_EQ(state(), c.now);
    EXPECT_EQ(ua::editMenu(box, false).front().enabled, c.undoOffered);
    std::vector<std::string> undone, redone;
    while (ua::editMenu(box, false).front().enabled && undone.size() < 10) {
      ua::editCommand(box, ua::EditCommand::Undo);
      undone.push_back(state());
    }
    while (ua::editMenu(box, false)[1].enabled && redone.size() < 10) {
      ua::pressKey(box, 'Z', kCtrlKey | kShiftKey);
      redone.push_back(state());
    }
    EXPECT_EQ(undone, c.undone);
    EXPECT_EQ(redone, c.redone);
  }
}

// A multi-line box: an answer that sets the whole of a long text is kept as what changed.
TEST_F(UndoTest, AnAnswerInAMemoKeepsOnlyWhatChanged) {
  frmUndo& f = form();
  TextBox& memo = *f.txtMemo;
  const std::string half(100000, 'm');
  memo.setText(half + "\r\n" + half);
  f.onMemoChange = [&] {
    std::string t = memo.text();
    if (const std::size_t at = t.find('@'); at != std::string::npos) memo.setText(t.replace(at, 1, "(at)"));
  };
  ua::focus(memo);
  ua::placeCaret(memo, 100000, 100000);
  ua::typeText(memo, "@");
  ASSERT_EQ(memo.text(), half + "(at)\r\n" + half);
  EXPECT_LT(memo.edit().history().bytes(), 100u);
  ua::pressKey(memo, 'Z', kCtrlKey);
  EXPECT_EQ(memo.text(), half + "\r\n" + half);
  ua::pressKey(memo, 'Z', kCtrlKey | kShiftKey);
  EXPECT_EQ(memo.text(), half + "(at)\r\n" + half);
}

TEST_F(UndoTest, TextTheProgramSetsStartsTheHistoryAnew) {
  TextBox& memo = *form().txtMemo;
  ua::typeText(memo, "typed");
  ASSERT_TRUE(memo.edit().history().canUndo());
  memo.setText("loaded");
  EXPECT_FALSE(memo.edit().history().canUndo());
  ua::pressKey(memo, 'Z', kCtrlKey);
  EXPECT_EQ(memo.text(), "loaded");
  ua::typeText(memo, "x");
  memo.setSelText("y");
  EXPECT_FALSE(memo.edit().history().canUndo());
}

// At most kMaxSteps steps and kMaxBytes of text, the oldest dropped; the newest kept whatever
// its size.
TEST(TextHistory, KeepsItsBoundDroppingTheOldest) {
  TextEdit e;
  const int n = static_cast<int>(TextHistory::kMaxSteps) + 50;
  for (int i = 0; i < n; ++i) {
    e.edit(e.length(), 0, "x", EditKind::Paste, true);  // each paste a step
  }
  EXPECT_EQ(e.history().steps(), TextHistory::kMaxSteps);
  int undone = 0;
  while (e.replay(false)) ++undone;
  EXPECT_EQ(undone, static_cast<int>(TextHistory::kMaxSteps));
  EXPECT_EQ(e.length(), 50);

  const std::string big(TextHistory::kMaxBytes + 10, 'b');
  e.edit(0, e.length(), big, EditKind::Paste, true);
  e.edit(0, 0, "c", EditKind::Paste, true);
  EXPECT_EQ(e.history().steps(), 1u);  // the big one dropped once another came
  e.edit(0, e.length(), "small", EditKind::Paste, true);
  EXPECT_EQ(e.history().steps(), 1u);  // it holds the big text it replaced: kept alone
  EXPECT_TRUE(e.replay(false));
  EXPECT_EQ(e.length(), static_cast<int>(big.size()) + 1);
}

// The edit menu: Qt's entries for the box's state, a locked box's Copy and Select All alone;
// each entry as its key does it.
TEST_F(UndoTest, TheEditMenuOffersWhatTheBoxCanDo) {
  using C = ua::EditCommand;
  TextBox& line = *form().txtLine;
  const auto menu = [&](bool clipboard) {
    std::vector<std::string> out;
    for (const ua::EditMenuItem& i : ua::editMenu(line, clipboard)) {
      static const char* const names[] = {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "SelectAll"};
      out.push_back(std::string(i.separatorBefore ? "-" : "") + names[static_cast<int>(i.command)] +
                    (i.enabled ? "" : " off"));
    }
    return out;
  };
  using ::testing::ElementsAre;
  EXPECT_THAT(menu(false), ElementsAre("Undo off", "Redo off", "-Cut off", "Copy off", "Paste off", "Delete off",
                                       "-SelectAll off"));
  ua::typeText(line, "abc");
  ua::placeCaret(line, 0, 2);
  EXPECT_THAT(menu(true), ElementsAre("Undo", "Redo off", "-Cut", "Copy", "Paste", "Delete", "-SelectAll"));
  ua::editCommand(line, C::Delete);
  EXPECT_EQ(line.text(), "c");
  ua::editCommand(line, C::Undo);
  EXPECT_EQ(line.text(), "abc");
  ua::editCommand(line, C::SelectAll);
  EXPECT_THAT(menu(true), ElementsAre("Undo", "Redo", "-Cut", "Copy", "Paste", "Delete", "-SelectAll off"));
  ua::editCommand(line, C::Paste, "xy");
  EXPECT_EQ(line.text(), "xy");
  line.setLocked(true);
  EXPECT_THAT(menu(true), ElementsAre("Copy off", "-SelectAll"));
  ua::editCommand(line, C::Undo);
  EXPECT_EQ(line.text(), "xy");
}

}  // namespace
}  // namespace kz::forms::test
