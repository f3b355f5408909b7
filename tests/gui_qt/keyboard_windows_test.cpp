// Which of the program's windows has the keyboard while the program shows and hides others,
// offscreen: the keys a user types into the window in front act there, in the order typed,
// whatever the program opens behind it meanwhile (the start shows the main window and the menu
// holder for a moment behind the notices window), and a key the window system sent to a window
// that went away before it was taken reaches the window that has the keyboard then. Input to a
// window whose load shows it and goes on pumping acts once the load is over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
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
                      WhileInFront{"OpensAWindowThatStaysOnTopToo", true, false, false, false},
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
  other.load();
  other.setTopmost(true);
  QWidget* otherWindow = showOnScreen(other);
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

// A window whose load shows it and then goes on working, pumping (the data-count window
// shows itself after its history refresh and computes the sums), while the command that opened
// it is still running and refuses another command meanwhile, as the program's commands do.
class frmLoading : public Form {
 public:
  frmLoading() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmLoading",
                              "データ数決定画面",
                              900,
                              900,
                              6000,
                              3000,
                              {{"BorderStyle", 1}},
                              {{T::TextBox, "Text1", -1, "", 120, 120, 5400, 600, ""},
                               {T::CheckBox, "Check1", -1, "", 120, 960, 3000, 300, "総数に拘らない(&R)"},
                               {T::CommandButton, "Command1", -1, "", 3600, 960, 1800, 420, "次へ(&U)"}}};
    return d;
  }
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<CheckBox> Check1{this, "Check1"};
  Ctl<CommandButton> Command1{this, "Command1"};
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
    on(Command1, Event::Click, [this] {
      if (!busy) ++nextRuns;
    });
  }
};

// Keys and a click made while the load still runs wait, and act in the order made once it has
// ended, with what the user does after it behind them.
TEST_F(KeyboardWindowsTest, InputToAWindowWhoseLoadStillRunsActsOnceItHasEnded) {
  frmLoading& form = instance<frmLoading>();
  std::string textWhileLoading = "?";
  int checkWhileLoading = -1, runsWhileLoading = -1;
  form.whileLoading = [&] {
    frontEnd->flush();
    QWidget* w = frontEnd->window(form);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    typeInto(w, "ab");
    QTest::mouseClick(frontEnd->widget(*form.Check1), Qt::LeftButton);
    QTest::keyClick(w->windowHandle(), Qt::Key_U, Qt::AltModifier);
    QCoreApplication::processEvents();
    textWhileLoading = form.Text1->text();
    checkWhileLoading = form.Check1->value();
    runsWhileLoading = form.nextRuns;
  };
  form.show();
  typeInto(frontEnd->window(form), "c");  // after the load, before the pump
  settle();
  EXPECT_EQ(textWhileLoading, "");
  EXPECT_EQ(checkWhileLoading, 0);
  EXPECT_EQ(runsWhileLoading, 0);
  // The access key moved the focus to the button: "c" typed into no text.
  EXPECT_EQ(form.Text1->text(), "ab");
  EXPECT_EQ(form.Check1->value(), 1);
  EXPECT_EQ(form.nextRuns, 1);
}

}  // namespace kz::gui::test
