// Events: values set from code fire exactly like user changes, only on change; re-entrant
// handlers; option groups; user input order for mouse, keys and access keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo_forms.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = automation;

using Log = std::vector<std::string>;

// A single code write, run twice: firstTime is the log the first write must produce, and the
// repeated write must log nothing.
struct SetCase {
  const char* what;
  std::function<void(frmDemo&)> set;
  Log firstTime;  // the second identical set fires nothing
};

// Each case starts from fresh forms with the demo only loaded, not shown. Two list items and one
// combo item are added first so that list index 1 and combo index 0 exist. Setting list index -1
// on a list with nothing selected is no change, so that case logs nothing even the first time.
TEST_F(FormsTest, ValuesSetFromCodeFireTheirEventOnlyWhenTheyChange) {
  const SetCase cases[] = {
      {"check box", [](frmDemo& f) { f.Check1->setValue(1); }, {"Check1.Click:1"}},
      {"option button", [](frmDemo& f) { f.Option1(2)->setValue(true); }, {"Option1.Click(2)"}},
      {"text box", [](frmDemo& f) { f.Text1->setText("05,"); }, {"Text1.Change:05,"}},
      {"spin value", [](frmDemo& f) { f.UpDown1->setValue(7); }, {"UpDown1.Change:7"}},
      {"list index", [](frmDemo& f) { f.List1->setListIndex(1); }, {"List1.Click:1"}},
      {"list index none", [](frmDemo& f) { f.List1->setListIndex(-1); }, {}},
      {"combo index", [](frmDemo& f) { f.Combo1->setListIndex(0); }, {"Combo1.Click:伝承しない"}},
      {"combo text", [](frmDemo& f) { f.Combo1->setText("自由"); }, {"Combo1.Change:自由"}},
      {"tab page", [](frmDemo& f) { f.SSTab1->setTab(2); }, {"SSTab1.Click:0>2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = demo();
    f.load();
    f.List1->addItem("b");
    f.List1->addItem("a");
    f.Combo1->addItem("伝承しない");
    f.log.clear();
    c.set(f);
    EXPECT_EQ(f.log, c.firstTime);
    f.log.clear();
    c.set(f);
    EXPECT_THAT(f.log, IsEmpty());
  }
}

// The handler removes the first x and writes the text back. That write fires Change again, nested,
// and the inner call finds no x and logs after:ab. Only then does the outer call resume and log
// after:ab, so both Change lines come before both after lines.
TEST_F(FormsTest, AChangeHandlerThatRewritesItsOwnTextRunsAgainNestedBeforeTheWriteReturns) {
  frmDemo& f = shownDemo();
  f.onText1Change = [&] {
    const std::string t = f.Text1->text();
    if (t.find('x') != std::string::npos) f.Text1->setText(t.substr(0, t.find('x')) + t.substr(t.find('x') + 1));
    f.log.push_back("after:" + f.Text1->text());
  };
  f.Text1->setText("axb");
  EXPECT_THAT(f.log, ElementsAre("Text1.Change:axb", "Text1.Change:ab", "after:ab", "after:ab"));
  EXPECT_EQ(f.Text1->text(), "ab");
}

// Option1 lives in Frame1 and Option2 in Frame2, so setting one true only clears the others in the
// same frame.
TEST_F(FormsTest, OptionButtonsFormOneGroupPerContainer) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(f.Option1(0)->value());
  ASSERT_TRUE(f.Option2(0)->value());
  f.Option1(2)->setValue(true);
  EXPECT_FALSE(f.Option1(0)->value());
  EXPECT_TRUE(f.Option1(2)->value());
  EXPECT_TRUE(f.Option2(0)->value()) << "another frame is another group";
  // Clearing from code fires nothing and selects nothing else.
  f.log.clear();
  f.Option1(2)->setValue(false);
  EXPECT_THAT(f.log, IsEmpty());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Option1(i)->value());
  // The user selects by clicking: Click comes from the value change.
  ASSERT_TRUE(ua::click(*f.Option2(1)).done());
  EXPECT_FALSE(f.Option2(0)->value());
  EXPECT_THAT(f.log, ElementsAre("Option2.Click(1)"));
}

// The row is selected before MouseDown fires, so even MouseDown reports the new index 1. A right
// press on row 2 leaves the index at 1 and produces no Click. A click with no row given lands
// below the rows, so nothing is selected and no Click follows.
TEST_F(FormsTest, MouseEventsComeInWindowOrderAndOnlyALeftPressSelectsAListRow) {
  frmDemo& f = shownDemo();
  for (const char* item : {"a", "b", "c"}) f.List2->addItem(item);
  ASSERT_TRUE(ua::clickRow(*f.List2, 1).done());
  EXPECT_THAT(f.log, ElementsAre("List2.MouseDown(1):1", "List2.MouseUp(1):1", "List2.Click:1"));

  f.log.clear();
  ASSERT_TRUE(ua::clickRow(*f.List2, 2, kRightButton).done());
  EXPECT_THAT(f.log, ElementsAre("List2.MouseDown(2):1", "List2.MouseUp(2):1"));

  f.log.clear();
  ASSERT_TRUE(ua::doubleClickRow(*f.List2, 0).done());
  EXPECT_THAT(f.log,
              ElementsAre("List2.MouseDown(1):0", "List2.MouseUp(1):0", "List2.Click:0", "List2.DblClick:0"));

  f.log.clear();
  ASSERT_TRUE(ua::click(*f.List2).done());  // below the rows: no selection, no Click
  EXPECT_THAT(f.log, ElementsAre("List2.MouseDown(1):0", "List2.MouseUp(1):0"));
}

// Disabling the list inside MouseDown makes the whole click Ignored, and neither MouseUp nor Click
// is logged.
TEST_F(FormsTest, AMouseDownHandlerThatDisablesItsControlStopsTheRestOfTheClick) {
  frmDemo& f = shownDemo();
  f.List2->addItem("a");
  f.onList2MouseDown = [&] { f.List2->setEnabled(false); };
  const auto r = ua::clickRow(*f.List2, 0);
  EXPECT_EQ(r.outcome, ua::Outcome::Ignored);
  EXPECT_THAT(f.log, ElementsAre("List2.MouseDown(1):0"));
}

// Each case blocks the user in a different way: a disabled or hidden control, a disabled frame
// that holds the control, a disabled or hidden form, a tab page not shown, or a locked box. Each
// case resets the forms, so one block never carries into the next.
TEST_F(FormsTest, UserActionsOnControlsAUserCannotReachDoNothing) {
  struct Case {
    const char* what;
    std::function<void(frmDemo&)> block;
    std::function<ua::Result(frmDemo&)> act;
  };
  const Case cases[] = {
      {"disabled button", [](frmDemo& f) { f.Command1->setEnabled(false); },
       [](frmDemo& f) { return ua::click(*f.Command1); }},
      {"hidden button", [](frmDemo& f) { f.Command1->setVisible(false); },
       [](frmDemo& f) { return ua::click(*f.Command1); }},
      {"disabled frame", [](frmDemo& f) { f.control("Frame1")->setEnabled(false); },
       [](frmDemo& f) { return ua::click(*f.Option1(1)); }},
      {"disabled form", [](frmDemo& f) { f.setEnabled(false); }, [](frmDemo& f) { return ua::click(*f.Command1); }},
      {"hidden form", [](frmDemo& f) { f.hide(); }, [](frmDemo& f) { return ua::typeText(*f.Text1, "1"); }},
      {"control on a page not shown", [](frmDemo&) {}, [](frmDemo& f) { return ua::click(*f.Check2); }},
      {"locked text box", [](frmDemo& f) { f.Text1->setLocked(true); },
       [](frmDemo& f) { return ua::setValue(*f.Text1, "12"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    c.block(f);
    f.log.clear();
    EXPECT_EQ(c.act(f).outcome, ua::Outcome::Ignored);
    EXPECT_THAT(f.log, IsEmpty());
  }
  // The page's control takes input once its page is shown.
  frmDemo& f = demo();
  f.SSTab1->setTab(1);
  EXPECT_TRUE(ua::click(*f.Check2).done());
  EXPECT_EQ(f.Check2->value(), 1);
}

// The keys come from the captions' "&" marks and match either case. "2" is the second tab
// caption's key, so it switches the tab from 0 to 1 and logs SSTab1.Click:0>1. The forms are not
// reset between cases.
TEST_F(FormsTest, AccessKeysClickTheControlWithoutMouseEvents) {
  struct Case {
    const char* key;
    Log expected;
  };
  const Case cases[] = {
      {"r", {"Command1.Click"}},
      {"S", {"Command2.Click"}},
      {"c", {"Check1.Click:1"}},
      {"2", {"SSTab1.Click:0>1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    frmDemo& f = shownDemo();
    EXPECT_TRUE(ua::accessKey(f, c.key).done());
    EXPECT_EQ(f.log, c.expected);
  }
  frmDemo& f = shownDemo();
  // "q" matches no caption, and a disabled button ignores its own key. Neither logs anything.
  EXPECT_EQ(ua::accessKey(f, "q").outcome, ua::Outcome::Ignored);
  f.Command1->setEnabled(false);
  EXPECT_EQ(ua::accessKey(f, "r").outcome, ua::Outcome::Ignored);
  EXPECT_THAT(f.log, IsEmpty());
  // "&&" is a literal ampersand, not an access key.
  EXPECT_EQ(accessKeyOf("A&&B"), 0u);
  EXPECT_EQ(accessKeyOf("A&&B(&x)"), static_cast<char32_t>('X'));
}

// KeyPress fires before the text changes. Setting keyAscii to 0 drops the key, and no Change
// follows. The log shows the original codes 97 and 49 even though '1' is typed as '9', and the
// caret ends after the two characters.
TEST_F(FormsTest, AKeyPressHandlerCanChangeOrSwallowTheKeyBeforeTheTextChanges) {
  frmDemo& f = shownDemo();
  f.onKeyPress = [](EventArgs& e) {
    if (e.keyAscii == 'a') e.keyAscii = 0;    // swallowed
    if (e.keyAscii == '1') e.keyAscii = '9';  // typed as another key
  };
  ASSERT_TRUE(ua::typeText(*f.Text1, "a1b").done());
  EXPECT_EQ(f.Text1->text(), "9b");
  EXPECT_THAT(f.log, ElementsAre("Text1.KeyPress:97", "Text1.KeyPress:49", "Text1.Change:9", "Text1.KeyPress:98",
                                 "Text1.Change:9b"));
  EXPECT_EQ(f.Text1->selStart(), 2);
}

// MaxLength is 5, so the sixth key is refused and the recording desktop logs a single beep. A
// double-byte character reaches KeyPress as 0x8254 read as a signed 16-bit value, which is
// negative.
TEST_F(FormsTest, TypingObeysMaxLengthAndSendsDoubleByteCharactersAsNegativeCodes) {
  frmDemo& f = shownDemo();
  const auto desktop = std::make_shared<RecordingDesktop>();
  services().desktop = desktop;
  ASSERT_TRUE(ua::typeText(*f.Text1, "123456").done());
  services().desktop = nullptr;
  EXPECT_EQ(f.Text1->text(), "12345") << "MaxLength 5 refuses the sixth key";
  EXPECT_EQ(desktop->calls, std::vector<std::string>{"beep"}) << "with a beep";
  f.Text1->setText("");
  f.log.clear();
  ASSERT_TRUE(ua::typeText(*f.Text1, "５").done());
  ASSERT_FALSE(f.log.empty());
  EXPECT_EQ(f.log[0], "Text1.KeyPress:" + std::to_string(static_cast<std::int16_t>(0x8254)));
  EXPECT_EQ(f.Text1->text(), "５");
  // Backspace through a key press deletes before the caret.
  ASSERT_TRUE(ua::pressKey(*f.Text1, keys::kBack).done());
  EXPECT_EQ(f.Text1->text(), "");
}

// With nothing selected, the first Down selects row 0. Each move fires Click with the new index.
TEST_F(FormsTest, ArrowKeysMoveAListSelectionWithItsClick) {
  frmDemo& f = shownDemo();
  for (const char* item : {"a", "b", "c"}) f.List1->addItem(item);
  ASSERT_TRUE(ua::pressKey(*f.List1, keys::kDown).done());
  ASSERT_TRUE(ua::pressKey(*f.List1, keys::kDown).done());
  ASSERT_TRUE(ua::pressKey(*f.List1, keys::kUp).done());
  EXPECT_THAT(f.log, ElementsAre("List1.Click:0", "List1.Click:1", "List1.Click:0"));
}

// Every press reports its cell, but only a left press on a non-fixed cell moves the current cell.
// The right press on 4,1 and the left press on header cell 0,2 both leave row 2 and column 3
// current.
TEST_F(FormsTest, GridPressesReportTheCellAndOnlyTheLeftButtonMovesTheCurrentCell) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::clickCell(*f.Grid1, 2, 3).done());
  ASSERT_TRUE(ua::clickCell(*f.Grid1, 4, 1, kRightButton).done());
  ASSERT_TRUE(ua::clickCell(*f.Grid1, 0, 2).done());  // a fixed header cell
  EXPECT_THAT(f.log, ElementsAre("Grid1.MouseUp:1@2,3 row 2", "Grid1.MouseUp:2@4,1 row 2", "Grid1.MouseUp:1@0,2 row 2"));
  EXPECT_EQ(f.Grid1->col(), 3);
}

// Traced with 960-twip columns and 240-twip rows: x 1000 falls in column 1 and y 300 in row 1. A y
// of 2000 lies past the five rows (1200), so the last row, 4, is reported and becomes current. An
// x of 3950 lies past 3840, so the last column, 3, is reported. Point (100, 100) is the fixed
// corner 0,0. Once row 2 is the top row, y 300 falls in row 2 because the head row keeps its
// place.
TEST_F(FormsTest, APointerWithoutACellReportsTheCellUnderItAndTheLastRowOrColumnBesideTheCells) {
  frmDemo& f = shownDemo();
  // Four columns of 960 twips and five rows of 240 in a 4000 x 2400 grid: blank area below
  // the rows and right of the columns.
  const auto clickAt = [&f](float x, float y) {
    ua::Pointer p;
    p.x = x;
    p.y = y;
    return ua::click(*f.Grid1, p).done();
  };
  ASSERT_TRUE(clickAt(1000, 300));
  ASSERT_TRUE(clickAt(1000, 2000));  // below the rows: the last row, which the press makes current
  ASSERT_TRUE(clickAt(3950, 300));   // right of the columns
  ASSERT_TRUE(clickAt(100, 100));    // the corner
  f.Grid1->setTopRow(2);             // row 1 scrolled away, the head row stays
  ASSERT_TRUE(clickAt(1000, 300));
  EXPECT_THAT(f.log, ElementsAre("Grid1.MouseUp:1@1,1 row 1", "Grid1.MouseUp:1@4,1 row 4", "Grid1.MouseUp:1@1,3 row 1",
                                 "Grid1.MouseUp:1@0,0 row 1", "Grid1.MouseUp:1@2,1 row 2"));
}

// Spinning by 2 from 3 gives 5. Text that is not in the combo's list fires Change instead of
// Click. The seven-digit text is cut to MaxLength and fires a single Change. Setting an option to
// False, or setting any value on a label, fails.
TEST_F(FormsTest, UserValuesGoThroughTheSameEvents) {
  frmDemo& f = shownDemo();
  f.Combo1->addItem("一つ");
  f.Combo1->addItem("二つ");
  EXPECT_TRUE(ua::setValue(*f.Check1, "1").done());
  EXPECT_TRUE(ua::setValue(*f.UpDown1, "3").done());
  EXPECT_TRUE(ua::spin(*f.UpDown1, 2).done());
  EXPECT_TRUE(ua::setValue(*f.Combo1, "二つ").done());
  EXPECT_TRUE(ua::setValue(*f.Combo1, "確").done());
  EXPECT_TRUE(ua::setValue(*f.SSTab1, "2").done());
  EXPECT_TRUE(ua::setValue(*f.Text1, "1234567").done());
  EXPECT_THAT(f.log, ElementsAre("Check1.Click:1", "UpDown1.Change:3", "UpDown1.Change:5", "Combo1.Click:二つ",
                                 "Combo1.Change:確", "SSTab1.Click:0>2", "Text1.Change:12345"));
  EXPECT_EQ(ua::setValue(*f.Option1(0), "False").outcome, ua::Outcome::Failed);
  EXPECT_EQ(ua::setValue(*f.Label1, "x").outcome, ua::Outcome::Failed);
}

// The property name is read without regard to case. A transparent frame refuses pointer input for
// itself and for the option it holds, each with its own message, but the keyboard path still sets
// the option. Once transparency is cleared, clicks work again.
TEST_F(FormsTest, AMouseTransparentControlAndWhatItHoldsTakeNoPointerInput) {
  frmDemo& f = shownDemo();
  Control& frame = *f.control("Frame1");
  ASSERT_TRUE(frame.setProperty("MouseTransparent", true));
  EXPECT_EQ(frame.property("mousetransparent"), "True");
  for (Control* c : {&frame, static_cast<Control*>(f.Option1(1))}) {
    const ua::Result r = ua::click(*c);
    EXPECT_EQ(r.outcome, ua::Outcome::Failed);
    EXPECT_EQ(r.message, "frmDemo." + c->id() + ": takes no pointer input");
  }
  EXPECT_THAT(f.log, IsEmpty());
  EXPECT_TRUE(ua::setValue(*f.Option1(1), "True").done());  // the keyboard still reaches it
  frame.setMouseTransparent(false);
  EXPECT_TRUE(ua::click(*f.Option1(2)).done());
  EXPECT_THAT(f.log, ElementsAre("Option1.Click(1)", "Option1.Click(2)"));
}

// What the Qt front end checks before it aims a scripted pointer must be what the automation
// surface would answer for the same gesture, so that a script fails alike under both.
TEST_F(FormsTest, AGesturesTargetIsJudgedAsPerformingItWould) {
  using K = ua::Gesture::Kind;
  struct Case {
    const char* what;
    ua::Gesture gesture;
    std::function<void(frmDemo&)> before;
  };
  // Builds a gesture on frmDemo. Row and column default to -1, meaning no cell is given.
  const auto g = [](K kind, const char* control, int row = -1, int col = -1) {
    ua::Gesture x;
    x.kind = kind;
    x.form = "frmDemo";
    x.control = control;
    x.pointer.row = row;
    x.pointer.col = col;
    return x;
  };
  // frmOther is never loaded in this test, so this gesture names a form that is not loaded.
  ua::Gesture elsewhere = g(K::Click, "Command1");
  elsewhere.form = "frmOther";
  const Case cases[] = {
      {"a form not loaded", elsewhere, nullptr},
      {"no such control", g(K::Click, "Command9"), nullptr},
      {"a row of a button", g(K::ClickRow, "Command1", 0), nullptr},
      {"a cell of a list", g(K::ClickCell, "List1", 0, 0), nullptr},
      {"a drag on a list", g(K::DragCells, "List1", 0, 0), nullptr},
      {"a shape", g(K::Click, "Shape1"), nullptr},
      {"a press on the form's surface", g(K::Press, ""), nullptr},
      {"a disabled button", g(K::DoubleClick, "Command1"), [](frmDemo& f) { f.Command1->setEnabled(false); }},
      {"a row of a hidden list", g(K::ClickRow, "List2", 0), [](frmDemo& f) { f.List2->setVisible(false); }},
      {"the surface of a disabled form", g(K::Move, ""), [](frmDemo& f) { f.setEnabled(false); }},
      {"a grid cell", g(K::ClickCell, "Grid1", 1, 1), nullptr},
      {"the form's surface", g(K::Click, ""), nullptr},
  };
  // Each case runs on fresh forms. The judgement and the real performance must agree on outcome.
  // When the gesture is judged done, the control found must be the named control, or null for the
  // form's surface. When it fails, both must give the same message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    if (c.before) c.before(f);
    Form* form = nullptr;
    Control* control = nullptr;
    const ua::Result judged = ua::gestureTarget(c.gesture, &form, &control);
    const ua::Result done = ua::perform(c.gesture);
    EXPECT_EQ(judged.outcome, done.outcome);
    if (judged.done()) {
      EXPECT_EQ(control, c.gesture.control.empty() ? nullptr : f.control(c.gesture.control));
    } else {
      EXPECT_EQ(judged.message, done.message);
    }
  }
}

}  // namespace
}  // namespace kz::forms::test
