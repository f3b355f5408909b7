// Input made while a window's load still runs waits, and once the load has ended each input acts
// as the same input made then would, offscreen: a key goes to the widget that has the focus then
// (after a Tab or an access key made before it), a press to what lies under the pointer then,
// input to a window a message box now blocks is dropped as Qt drops it, and keys to a window under
// an open menu go to the menu. Each case is made once at the idle window and once while the load
// runs, and both must end as stated. Held input acts once the command that opened the window has
// returned, not in its pumps.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/pointer_input.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui::test {

using namespace kz::forms;
using T = ControlType;

// A window whose load shows it and goes on working, pumping, while the command that opened it
// still runs and refuses another command meanwhile, as the program's commands do.
class frmHeld : public Form {
 public:
  frmHeld() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmHeld",
                              "データ数決定画面",
                              900,
                              900,
                              6600,
                              3600,
                              {{"BorderStyle", 1}},
                              {{T::TextBox, "Text1", -1, "", 1440, 120, 3000, 420, ""},
                               {T::Label, "Label2", -1, "", 120, 660, 1200, 300, "備考(&H)"},
                               {T::TextBox, "Text2", -1, "", 1440, 600, 3000, 420, ""},
                               {T::Label, "Label3", -1, "", 120, 1200, 1200, 300, "数字(&N)"},
                               {T::TextBox, "Text3", -1, "", 1440, 1140, 3000, 420, ""},
                               {T::CommandButton, "Command1", -1, "", 3600, 2160, 1800, 420, "次へ(&U)"},
                               {T::CheckBox, "Check1", -1, "", 120, 2160, 3000, 300, "総数に拘らない(&R)"}}};
    return d;
  }
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<TextBox> Text2{this, "Text2"};
  Ctl<TextBox> Text3{this, "Text3"};
  Ctl<CommandButton> Command1{this, "Command1"};
  Ctl<CheckBox> Check1{this, "Check1"};
  std::function<void()> whileLoading;  // the user, once the window is up
  bool busy = false;
  int nextRuns = 0;

 protected:
  void bind() override {
    on(Event::Load, [this] {
      busy = true;
      show();
      if (whileLoading) whileLoading();
      QCoreApplication::processEvents();
      busy = false;
    });
    // Digits only, as the count boxes refuse anything else.
    on(Text3, Event::KeyPress, [](EventArgs& e) {
      if (e.keyAscii == 8 || (e.keyAscii >= '0' && e.keyAscii <= '9')) return;
      msgBox("半角数字以外は使用できません。", 48);
      e.keyAscii = 0;
    });
    on(Command1, Event::Click, [this] {
      if (!busy) ++nextRuns;
    });
  }
};

// What the input left behind.
struct Outcome {
  std::string text1, text2, text3;
  std::string focus;  // the control with Qt's focus
  int boxes = 0;      // message boxes shown
  int nextRuns = 0;
  bool menuLeftOpen = false;  // a menu was still open once the input had all been made
  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{Text1 \"" << o.text1 << "\", Text2 \"" << o.text2 << "\", Text3 \"" << o.text3 << "\", focus "
      << o.focus << ", boxes " << o.boxes << ", next runs " << o.nextRuns << (o.menuLeftOpen ? ", menu left open" : "")
      << "}";
}

using Step = std::function<void(QtFrontEnd&, frmHeld&)>;

// Keys as the window system delivers them: to the window, whichever widget has the focus there.
Step typed(const char* text) {
  return [text](QtFrontEnd& fe, frmHeld& form) {
    for (const char* c = text; *c; ++c) QTest::keyClick(fe.window(form)->windowHandle(), *c);
  };
}
Step key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return [k, mods](QtFrontEnd& fe, frmHeld& form) { QTest::keyClick(fe.window(form)->windowHandle(), k, mods); };
}
// A click at the middle of the control's place, to the window as the window system delivers it.
Step clickAt(const char* control, Qt::MouseButton button = Qt::LeftButton) {
  return [control, button](QtFrontEnd& fe, frmHeld& form) {
    const QWidget* w = fe.widget(*form.control(control));
    QTest::mouseClick(fe.window(form)->windowHandle(), button, {}, w->geometry().center());
  };
}

struct HeldCase {
  const char* name;
  const char* focusFirst;                // the control the program gives the focus before the input
  std::vector<Step> input;
  std::function<void(frmHeld&)> loadGoesOn;  // what the load does after the input (before it, idle)
  Outcome expected;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldInputTest : public ::testing::TestWithParam<HeldCase> {
 protected:
  void SetUp() override {
    resetForms();
    frontEnd = std::make_unique<QtFrontEnd>();
  }
  void TearDown() override {
    watch.reset();
    frontEnd.reset();
    resetForms();
  }
  void settle() {
    for (int i = 0; i < 3; ++i) {
      frontEnd->flush();
      QCoreApplication::processEvents();
    }
  }
  // The user's part: makes the input still to be made. A message box or menu that opens runs
  // its own loop inside an input; the user then goes on typing while it is up, and answers a
  // box once he has typed everything (a menu stays as his keys leave it).
  static QWidget* boxOrMenu() {
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::activeModalWidget();
  }
  void makeInput() {
    // Qt may turn the loop inside a key or click: the watch must not take the input up again
    // from there while this box or menu (or the bare window) already has it made.
    const QScopedValueRollback<bool> busy(making, true);
    const QScopedValueRollback<QWidget*> over(madeOver, boxOrMenu());
    while (next < input.size()) input[next++](*frontEnd, *form);
  }
  void watchBoxesAndMenus() {
    QTimer::singleShot(10, watch.get(), [this] {
      watchBoxesAndMenus();  // first: the answer below may run a loop of its own
      QWidget* up = boxOrMenu();
      if (!up || (making && up == madeOver)) return;
      QCoreApplication::sendPostedEvents();  // the turns of held input already due
      makeInput();
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++outcome.boxes;
        box->buttons().front()->click();
      } else if (QWidget* open = QApplication::activePopupWidget()) {
        outcome.menuLeftOpen = true;
        open->close();
      }
    });
  }
  Outcome result() {
    Outcome o = outcome;
    o.text1 = form->Text1->text();
    o.text2 = form->Text2->text();
    o.text3 = form->Text3->text();
    const Control* f = focusedControl(*frontEnd, *form);
    o.focus = f ? f->name() : "none";
    o.nextRuns = form->nextRuns;
    return o;
  }
  void begin(const HeldCase& c) {
    form = &instance<frmHeld>();
    input = c.input;
    watchBoxesAndMenus();
  }
  void giveFocus(const HeldCase& c) {
    if (c.focusFirst) form->control(c.focusFirst)->setFocus();
    frontEnd->flush();
    QCoreApplication::processEvents();
  }
  std::unique_ptr<QtFrontEnd> frontEnd;
  std::unique_ptr<QObject> watch = std::make_unique<QObject>();  // the boxes' and menus' watch ends with the test
  frmHeld* form = nullptr;
  std::vector<Step> input;
  size_t next = 0;
  bool making = false;
  QWidget* madeOver = nullptr;  // the box or menu the input being made goes to
  Outcome outcome;
};

TEST_P(HeldInputTest, AtTheIdleWindow) {
  const HeldCase& c = GetParam();
  begin(c);
  form->show();
  QWidget* w = frontEnd->window(*form);
  ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
  settle();
  giveFocus(c);
  if (c.loadGoesOn) c.loadGoesOn(*form);
  settle();
  makeInput();
  settle();
  EXPECT_EQ(result(), c.expected);
}

TEST_P(HeldInputTest, WhileTheLoadRuns) {
  const HeldCase& c = GetParam();
  begin(c);
  Outcome whileLoading;
  form->whileLoading = [&] {
    frontEnd->flush();
    QWidget* w = frontEnd->window(*form);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    giveFocus(c);
    makeInput();
    if (c.loadGoesOn) c.loadGoesOn(*form);
    QCoreApplication::processEvents();
    whileLoading = result();
  };
  form->show();
  settle();
  // Nothing acted while the load ran.
  EXPECT_EQ(whileLoading.text1 + whileLoading.text2 + whileLoading.text3, "");
  EXPECT_EQ(whileLoading.boxes, 0);
  EXPECT_EQ(result(), c.expected);
}

Outcome ending(std::string text1, std::string text2, std::string text3, std::string focus) {
  Outcome o;
  o.text1 = std::move(text1);
  o.text2 = std::move(text2);
  o.text3 = std::move(text3);
  o.focus = std::move(focus);
  return o;
}
Outcome withBoxes(Outcome o, int boxes) {
  o.boxes = boxes;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldInputTest,
    ::testing::Values(
        // The keys after a Tab go to the next stop, those before it to the box clicked into.
        HeldCase{"ClickThenKeysAroundATab",
                 nullptr,
                 {clickAt("Text2"), typed("12"), key(Qt::Key_Tab), typed("3")},
                 {},
                 ending("", "12", "3", "Text3")},
        // An access key moves the focus for the keys after it.
        HeldCase{"KeysAroundAnAccessKey",
                 nullptr,
                 {typed("A"), key(Qt::Key_H, Qt::AltModifier), typed("B")},
                 {},
                 ending("A", "B", "", "Text2")},
        // The refused letter's box blocks the window: what comes after it is dropped, and the
        // button's access key does not run it behind the box.
        HeldCase{"KeysAfterOneThatOpensAMessageBox",
                 "Text3",
                 {typed("1a"), typed("2"), key(Qt::Key_U, Qt::AltModifier)},
                 {},
                 withBoxes(ending("", "", "1", "Text3"), 1)},
        // A right click opens the box's edit menu: the keys go to the menu, Escape closes it,
        // and the key after it types into the box.
        HeldCase{"KeysAfterARightClickGoToItsMenu",
                 nullptr,
                 {clickAt("Text2", Qt::RightButton), typed("12"), key(Qt::Key_Escape), typed("x")},
                 {},
                 ending("", "x", "", "Text2")},
        // The press goes to what lies under the pointer at its turn: the button is gone.
        HeldCase{"AClickWhereTheLoadThenHidesTheButton",
                 nullptr,
                 {clickAt("Command1")},
                 [](frmHeld& f) { f.Command1->setVisible(false); },
                 ending("", "", "", "Text1")}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// Keys and a click made while the load still runs wait, and act in the order made once it has
// ended, with what the user does after it behind them.
using HeldInputInOrder = HeldInputTest;

TEST_F(HeldInputInOrder, InputToAWindowWhoseLoadStillRunsActsOnceItHasEnded) {
  frmHeld& held = instance<frmHeld>();
  const auto typeInto = [](QWidget* window, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window->windowHandle(), *c);
  };
  std::string textWhileLoading = "?";
  int checkWhileLoading = -1, runsWhileLoading = -1;
  held.whileLoading = [&] {
    frontEnd->flush();
    QWidget* w = frontEnd->window(held);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    typeInto(w, "ab");
    QTest::mouseClick(frontEnd->widget(*held.Check1), Qt::LeftButton);
    QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QCoreApplication::processEvents();
    textWhileLoading = held.Text1->text();
    checkWhileLoading = held.Check1->value();
    runsWhileLoading = held.nextRuns;
  };
  held.show();
  typeInto(frontEnd->window(held), "c");  // after the load, before the pump
  settle();
  EXPECT_EQ(textWhileLoading, "");
  EXPECT_EQ(checkWhileLoading, 0);
  EXPECT_EQ(runsWhileLoading, 0);
  // The access key moved the focus to the button: "c" typed into no text.
  EXPECT_EQ(held.Text1->text(), "ab");
  EXPECT_EQ(held.Check1->value(), 1);
  EXPECT_EQ(held.nextRuns, 1);
}

// The command that opened the window goes on pumping once its load has returned, as a command
// waits for the window it opened: held input acts only once that command has returned, not in
// its pumps, where the command would find it (the command guard, a half-done state).
TEST_F(HeldInputInOrder, HeldInputWaitsForTheCommandThatOpenedTheWindow) {
  frmHeld& held = instance<frmHeld>();
  held.whileLoading = [&] {
    frontEnd->flush();
    QWidget* w = frontEnd->window(held);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QCoreApplication::processEvents();
  };
  int runsInItsPumps = -1;
  frontEnd->deliver([&] {
    held.show();
    for (int pass = 0; pass < 5; ++pass) {
      QTest::qSleep(5);  // past the pump's interval: each pump is a pass over the queue
      doEvents();
    }
    runsInItsPumps = held.nextRuns;
  });
  settle();
  EXPECT_EQ(runsInItsPumps, 0);
  EXPECT_EQ(held.nextRuns, 1);
}

}  // namespace kz::gui::test
