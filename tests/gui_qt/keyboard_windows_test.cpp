// Which of the program's windows has the keyboard while the program shows and hides others,
// offscreen: the keys a user types into the window in front act there, in the order typed,
// whatever the program opens behind it meanwhile (the start shows the main window and the menu
// holder for a moment behind the notices window), and a key the window system sent to a window
// that went away before it was taken reaches the window that has the keyboard then. Keys typed
// as a window closes act where the keyboard goes (input held during a load: held_input_test.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <functional>
#include <memory>
#include <string>

#include "forms/automation.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"

namespace kz::gui::test {

using namespace kz::forms;
using T = ControlType;

// A window in front of the others, as the notices window is: topmost from its load.
class frmFront : public Form {
 public:
  frmFront() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmFront",
                              "お知らせ",
                              600,
                              600,
                              6000,
                              3000,
                              {{"BorderStyle", 1}},
                              {{T::TextBox, "Text1", -1, "", 120, 120, 5400, 600, ""},
                               {T::CheckBox, "Check1", -1, "", 120, 960, 3000, 300, "確認しました(&A)"},
                               {T::CommandButton, "Command1", -1, "", 3600, 960, 1800, 420, "開く(&O)"}}};
    return d;
  }
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<CheckBox> Check1{this, "Check1"};
  Ctl<CommandButton> Command1{this, "Command1"};

 protected:
  void bind() override;
};

// Windows the program opens while the one in front has the keyboard.
template <int N>
class frmOther : public Form {
 public:
  frmOther() : Form(design()) {}
  static const FormDesign& design() {
    static const std::string name = "frmOther" + std::to_string(N);
    static const FormDesign d{name, name, 1200, 1200, 4800, 2400, {{"BorderStyle", 1}},
                              {{T::TextBox, "Text1", -1, "", 120, 120, 4200, 600, ""}}};
    return d;
  }
  Ctl<TextBox> Text1{this, "Text1"};
};
using frmBehind = frmOther<1>;
using frmNext = frmOther<2>;

void frmFront::bind() {
  on(Event::Load, [this] { setTopmost(true); });
  on(Command1, Event::Click, [] { instance<frmBehind>().show(); });
}

class KeyboardWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetForms();
    frontEnd = std::make_unique<QtFrontEnd>();
  }
  void TearDown() override {
    frontEnd.reset();
    resetForms();
  }
  void settle() {
    frontEnd->flush();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // Shows the form and waits until it is on screen.
  QWidget* showOnScreen(Form& form) {
    form.show();
    frontEnd->flush();
    QWidget* w = frontEnd->window(form);
    EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w)) << form.name();
    settle();
    return w;
  }
  // The keys as the window system delivers them: to the window it names, whichever widget
  // has the focus there.
  static void typeInto(QWidget* window, const QString& text) {
    for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
  }
  std::unique_ptr<QtFrontEnd> frontEnd;
};

// What the program does while the window in front has the keyboard, and where the keyboard
// is afterwards.
struct WhileInFront {
  const char* name;
  bool otherStaysOnTop;    // the window opened stays on top too
  bool hiddenAgain;        // the program hides it after a pump (the menu holder at the start)
  bool frontUnloads;       // then the window in front closes
  bool keyboardWithFront;  // where the keys go: the window in front, else the other
};
void PrintTo(const WhileInFront& c, std::ostream* os) { *os << c.name; }

class KeyboardWhileInFront : public KeyboardWindowsTest, public ::testing::WithParamInterface<WhileInFront> {};

TEST_P(KeyboardWhileInFront, TheKeysGoWhereTheUserSeesThem) {
  const WhileInFront& c = GetParam();
  frmFront& front = instance<frmFront>();
  QWidget* frontWindow = showOnScreen(front);
  ASSERT_EQ(QApplication::activeWindow(), frontWindow);
  frmBehind& other = instance<frmBehind>();
  other.load();
  if (c.otherStaysOnTop) other.setTopmost(true);
  QWidget* otherWindow = showOnScreen(other);
  if (c.hiddenAgain) {
    other.hide();
    settle();
  }
  if (c.frontUnloads) {
    front.unload();
    settle();
  }
  QWidget* expected = c.keyboardWithFront ? frontWindow : otherWindow;
  EXPECT_EQ(QApplication::activeWindow(), expected);
  typeInto(expected, "ab");
  settle();
  if (c.keyboardWithFront) {
    EXPECT_EQ(front.Text1->text(), "ab");
  } else {
    EXPECT_EQ(other.Text1->text(), "ab");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardWhileInFront,
    ::testing::Values(WhileInFront{"OpensBehindIt", false, false, false, true},
                      WhileInFront{"OpensBehindItAndHidesAgain", false, true, false, true},
                      // The notices window keeps the keys from the main window kept on top.
                      WhileInFront{"OpensAWindowThatStaysOnTopToo", true, false, false, true},
                      WhileInFront{"OpensBehindItThenTheFrontCloses", false, false, true, false}),
    [](const ::testing::TestParamInfo<WhileInFront>& info) { return std::string(info.param.name); });

// Without a window in front, a window the program opens takes the keyboard, as before.
TEST_F(KeyboardWindowsTest, AWindowOpenedTakesTheKeyboardWhenNoneStaysInFront) {
  showOnScreen(instance<frmNext>());
  QWidget* behind = showOnScreen(instance<frmBehind>());
  EXPECT_EQ(QApplication::activeWindow(), behind);
}

// A window the user opens from the window in front is the one he asked for: it takes the
// keyboard, though it opens behind.
TEST_F(KeyboardWindowsTest, AWindowTheUserOpensFromTheWindowInFrontTakesTheKeyboard) {
  frmFront& front = instance<frmFront>();
  QWidget* frontWindow = showOnScreen(front);
  QTest::keyClick(frontWindow->windowHandle(), Qt::Key_O, Qt::AltModifier);
  settle();
  EXPECT_EQ(QApplication::activeWindow(), frontEnd->window(instance<frmBehind>()));
}

// A window that had the keyboard hides while the user types: the keys the window system had
// sent it already act in the window that has the keyboard now, in the order typed, and so
// does an access key.
TEST_F(KeyboardWindowsTest, KeysSentToAWindowThatWentAwayActWhereTheKeyboardIs) {
  frmFront& front = instance<frmFront>();
  QWidget* frontWindow = showOnScreen(front);
  frmBehind& other = instance<frmBehind>();
  // Opened by the user: it takes the keyboard from the window in front.
  frontEnd->deliver([&] { other.show(); });
  settle();
  QWidget* otherWindow = frontEnd->window(other);
  ASSERT_TRUE(otherWindow && QTest::qWaitForWindowExposed(otherWindow));
  ASSERT_EQ(QApplication::activeWindow(), otherWindow);
  other.hide();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), frontWindow);
  typeInto(otherWindow, "xy");
  QTest::keyClick(otherWindow->windowHandle(), Qt::Key_A, Qt::AltModifier);
  settle();
  typeInto(frontWindow, "z");
  settle();
  EXPECT_EQ(other.Text1->text(), "");
  // The access key ticked the box and took the focus there: "z" typed into no text.
  EXPECT_EQ(front.Text1->text(), "xy");
  EXPECT_EQ(front.Check1->value(), 1);
}

// Counts the times a window hides.
class HideCounter : public QObject {
 public:
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

// The on-top setting changed on the window that has the keyboard (the main window's and the
// memo's boxes), both ways: the window stays as it is, never hidden for a moment (without a
// window manager the keyboard would fall to no window), and the keys still act there.
TEST_F(KeyboardWindowsTest, AnOnTopChangeKeepsTheWindowAndItsKeyboard) {
  frmFront& front = instance<frmFront>();
  QWidget* frontWindow = showOnScreen(front);
  HideCounter counter;
  frontWindow->installEventFilter(&counter);
  for (const bool onTop : {false, true}) {
    front.setTopmost(onTop);
    settle();
    EXPECT_EQ(frontWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    EXPECT_EQ(frontWindow->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
  }
  EXPECT_EQ(counter.hides, 0);
  EXPECT_TRUE(frontWindow->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), frontWindow);
  typeInto(frontWindow, "ab");
  settle();
  EXPECT_EQ(front.Text1->text(), "ab");
}

// A window opened behind the one in front is shown without taking the keyboard that once: the
// setting is gone from it afterwards, so that a later show (its on-top box, a hide and show)
// lets the window manager give it the keyboard.
TEST_F(KeyboardWindowsTest, AWindowOpensBehindForThatShowOnly) {
  showOnScreen(instance<frmFront>());
  QWidget* behind = showOnScreen(instance<frmBehind>());
  ASSERT_NE(QApplication::activeWindow(), behind);
  EXPECT_FALSE(behind->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(behind->windowHandle()->property("_q_showWithoutActivating").toBool());
}

// The window system activates a window the program has hidden again (under a window manager Qt
// asks for a window's activation once it is mapped, which may come after the start hid the
// main window again): the keyboard stays with the window that has it, and the keys Qt now sends
// the hidden window act there.
TEST_F(KeyboardWindowsTest, TheActivationOfAWindowHiddenAgainLeavesTheKeyboardWhereItWas) {
  frmFront& front = instance<frmFront>();
  QWidget* frontWindow = showOnScreen(front);
  frmBehind& other = instance<frmBehind>();
  QWidget* otherWindow = showOnScreen(other);
  other.hide();
  settle();
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      otherWindow->windowHandle(), Qt::ActiveWindowFocusReason);
  settle();
  typeInto(otherWindow, "ab");
  QTest::keyClick(otherWindow->windowHandle(), Qt::Key_A, Qt::AltModifier);
  settle();
  EXPECT_EQ(front.Text1->text(), "ab");
  EXPECT_EQ(front.Check1->value(), 1);
  EXPECT_EQ(other.Text1->text(), "");
  EXPECT_EQ(QApplication::activeWindow(), frontWindow);
}

// A window the program shows over a window it disables (the sum window under its distribution
// window): the disabled window's activation, by the program or by the window system (a task
// bar, Alt+Tab), goes to the window over it, whether the program disabled it just after showing
// that window or just before; once enabled again it takes its activation itself.
struct OverADisabledWindow {
  const char* name;
  bool disableFirst;
};
void PrintTo(const OverADisabledWindow& c, std::ostream* os) { *os << c.name; }
class KeyboardOverADisabledWindow : public KeyboardWindowsTest,
                                    public ::testing::WithParamInterface<OverADisabledWindow> {};

TEST_P(KeyboardOverADisabledWindow, TheDisabledWindowsActivationGoesToTheWindowOverIt) {
  frmNext& under = instance<frmNext>();
  QWidget* underWindow = showOnScreen(under);
  frmBehind& over = instance<frmBehind>();
  frontEnd->deliver([&] {
    if (GetParam().disableFirst) under.setEnabled(false);
    over.show();
    under.setEnabled(false);
  });
  settle();
  QWidget* overWindow = frontEnd->window(over);
  ASSERT_TRUE(overWindow && QTest::qWaitForWindowExposed(overWindow));
  ASSERT_EQ(QApplication::activeWindow(), overWindow);
  // The window system's activation.
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
      underWindow->windowHandle(), Qt::ActiveWindowFocusReason);
  settle();
  EXPECT_EQ(QApplication::activeWindow(), overWindow);
  typeInto(overWindow, "ab");
  settle();
  EXPECT_EQ(over.Text1->text(), "ab");
  // The program's.
  under.show();
  settle();
  EXPECT_EQ(QApplication::activeWindow(), overWindow);
  under.setEnabled(true);
  under.show();
  settle();
  EXPECT_EQ(QApplication::activeWindow(), underWindow);
  typeInto(underWindow, "c");
  settle();
  EXPECT_EQ(under.Text1->text(), "c");
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardOverADisabledWindow,
                         ::testing::Values(OverADisabledWindow{"DisabledJustAfter", false},
                                           OverADisabledWindow{"DisabledJustBefore", true}),
                         [](const ::testing::TestParamInfo<OverADisabledWindow>& info) {
                           return std::string(info.param.name);
                         });

// A window whose close saves and pumps on the way (the memo with its save box ticked).
class frmClosing : public Form {
 public:
  frmClosing() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmClosing", "メモ", 1500, 1500, 4800, 2400, {{"BorderStyle", 1}},
                              {{T::TextBox, "Text1", -1, "", 120, 120, 4200, 600, ""}}};
    return d;
  }
  Ctl<TextBox> Text1{this, "Text1"};
  std::function<void()> whileClosing;  // the user, as the close runs
  bool refuse = false;                 // the close is refused
  std::string textAtUnload = "?";

 protected:
  void bind() override {
    on(Event::QueryUnload, [this](EventArgs& e) {
      if (whileClosing) whileClosing();
      QCoreApplication::processEvents();
      e.cancel = refuse ? 1 : 0;
    });
    on(Event::Unload, [this] { textAtUnload = Text1->text(); });
  }
};

// Keys typed just after the key that closes a window, while its close still runs, act where
// the keyboard goes once it has closed, in the order typed; none reaches the closing window
// while its close runs. A window whose close is refused takes them itself, once it is over.
TEST_F(KeyboardWindowsTest, KeysTypedAsAWindowClosesActWhereTheKeyboardGoes) {
  frmNext& next = instance<frmNext>();
  showOnScreen(next);
  frmClosing& closing = instance<frmClosing>();
  QWidget* closingWindow = showOnScreen(closing);
  ASSERT_EQ(QApplication::activeWindow(), closingWindow);
  std::string textWhileClosing = "?";
  closing.whileClosing = [&] {
    typeInto(closingWindow, "xy");
    QCoreApplication::processEvents();
    textWhileClosing = closing.Text1->text();
  };
  closing.refuse = true;
  closing.unload();
  settle();
  EXPECT_EQ(textWhileClosing, "");
  EXPECT_EQ(closing.Text1->text(), "xy");
  closing.whileClosing = [&] { typeInto(closingWindow, "z"); };
  closing.refuse = false;
  closing.unload();
  settle();
  EXPECT_EQ(closing.textAtUnload, "xy");
  EXPECT_EQ(next.Text1->text(), "z");
}

}  // namespace kz::gui::test
