// The keyboard focus's way through a form: the order Tab visits the controls in, what it passes
// over, the option groups, the tab control's pages, and that Tab moves the focus without any
// key event or typed character.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo_forms.h"
#include "forms/focus_order.h"

namespace kz::forms::test {
namespace {

namespace ua = automation;

std::vector<std::string> ids(const std::vector<Control*>& controls) {
  std::vector<std::string> out;
  for (const Control* c : controls) out.push_back(c->id());
  return out;
}

std::string focusOf(const Form& f) { return f.activeControl() ? f.activeControl()->id() : "(none)"; }

// Presses the key where the form's focus is, as the window system delivers it.
std::string pressed(Form& f, int key, int shift = 0) {
  EXPECT_TRUE(ua::pressKey(f, key, shift).done());
  return focusOf(f);
}

// The demo form's stops as a user reads it: the top row (the lists at the right stand as high
// as the heading), the buttons, the box, the two frames' groups (each one stop at its chosen
// button), then the rows below, the tab control last.
const std::vector<std::string> kDemoStops = {"List1",     "List2", "Command1", "Command2", "Check1",  "Option1(0)",
                                             "Option2(0)", "Combo1", "Text1",    "UpDown1",  "Grid1", "SSTab1"};

// Covers as the windows lay them: a borderless picture box the size of an option pair in
// front of it (in the pair's frame), a picture box over half a button, one behind a button, a
// label over a button, and a frame laid over a whole frame when shown. Beside them, a group of
// option buttons in two columns, one of them disabled.
class frmCover : public Form {
 public:
  frmCover() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmCover",
        "覆い",
        0,
        0,
        7000,
        3000,
        {},
        {
            {T::Frame, "Frame1", -1, "", 120, 120, 1620, 375, ""},
            {T::OptionButton, "Option1", 0, "Frame1", 60, 90, 720, 255, "奇数", {{"Value", true}}},
            {T::OptionButton, "Option1", 1, "Frame1", 780, 90, 720, 255, "偶数"},
            {T::PictureBox, "Picture1", -1, "Frame1", 60, 90, 1440, 255, "", {{"BorderStyle", 0}}},
            {T::CommandButton, "Command1", -1, "", 1920, 120, 1200, 375, "次"},
            {T::CommandButton, "Command2", -1, "", 120, 600, 1200, 375, "半分"},
            {T::PictureBox, "Picture2", -1, "", 720, 600, 1200, 375, ""},
            {T::PictureBox, "Picture3", -1, "", 1920, 600, 1800, 975, ""},
            {T::CommandButton, "Command3", -1, "", 2040, 720, 1200, 375, "前"},
            {T::CommandButton, "Command4", -1, "", 120, 1200, 1200, 375, "下"},
            {T::Label, "Label1", -1, "", 60, 1140, 1400, 500, "上の文字"},
            {T::Frame, "Frame2", -1, "", 120, 1800, 3000, 700, "組"},
            {T::CheckBox, "Check1", -1, "Frame2", 120, 240, 1500, 255, "&Keep"},
            {T::TextBox, "Text1", -1, "Frame2", 1700, 240, 1000, 285, ""},
            {T::Frame, "Frame3", -1, "", 120, 1800, 3000, 700, "覆い", {{"Visible", false}}},
            {T::Frame, "Frame4", -1, "", 3900, 120, 3000, 1300, "二列"},
            {T::OptionButton, "Option2", 0, "Frame4", 120, 240, 1200, 255, "左1", {{"Value", true}}},
            {T::OptionButton, "Option2", 1, "Frame4", 1500, 240, 1300, 255, "右1"},
            {T::OptionButton, "Option2", 2, "Frame4", 120, 600, 1200, 255, "左2"},
            {T::OptionButton, "Option2", 3, "Frame4", 1500, 600, 1300, 255, "右2", {{"Enabled", false}}},
            {T::OptionButton, "Option2", 4, "Frame4", 120, 960, 1200, 255, "左3"},
        }};
    return d;
  }
  CtlArray<OptionButton> Option1{this, "Option1"};
  CtlArray<OptionButton> Option2{this, "Option2"};
  Ctl<PictureBox> Picture1{this, "Picture1"};
  Ctl<Frame> Frame2{this, "Frame2"};
  Ctl<Frame> Frame3{this, "Frame3"};
  Ctl<CheckBox> Check1{this, "Check1"};
  Ctl<TextBox> Text1{this, "Text1"};
  std::vector<std::string> log;

 protected:
  void bind() override {
    on(Option1, Event::Click, [this](int index) { log.push_back("Option1.Click(" + std::to_string(index) + ")"); });
    on(Option2, Event::Click, [this](int index) { log.push_back("Option2.Click(" + std::to_string(index) + ")"); });
    on(Check1, Event::Click, [this] { log.push_back("Check1.Click"); });
    on(Text1, Event::Change, [this] { log.push_back("Text1.Change"); });
  }
};

frmCover& shownCover() {
  frmCover& f = instance<frmCover>();
  f.show();
  return f;
}

TEST_F(FormsTest, AControlWhollyCoveredByOneInFrontOfItTakesNoStop) {
  frmCover& f = shownCover();
  // The pair under its picture is gone; a button half covered, one in front of a picture box
  // and one under a label keep theirs.
  EXPECT_EQ(ids(tabStops(f)), (std::vector<std::string>{"Command1", "Option2(0)", "Command2", "Command3", "Command4",
                                                         "Check1", "Text1"}));
  f.Picture1->setVisible(false);
  EXPECT_EQ(ids(tabStops(f)).front(), "Option1(0)");
  // A frame laid over the container hides what it holds, until the container comes in front.
  f.Frame3->setVisible(true);
  EXPECT_EQ(ids(tabStops(f)), (std::vector<std::string>{"Option1(0)", "Command1", "Option2(0)", "Command2",
                                                         "Command3", "Command4"}));
  f.Frame2->zOrder(0);
  EXPECT_EQ(ids(tabStops(f)).back(), "Text1");
}

// A control coming in front of the focused one (shown, moved or restacked over it) moves the
// focus on as the window system moves it off a hidden control: to the next stop after it.
TEST_F(FormsTest, AFocusThatAControlInFrontComesToCoverGoesOnToTheNextStop) {
  struct Case {
    const char* how;
    const char* focused;
    std::function<void(frmCover&)> cover;
    const char* next;
  };
  const std::vector<Case> cases = {
      {"a picture box shown over an option pair", "Option1(1)", [](frmCover& f) { f.Picture1->setVisible(true); },
       "Command1"},
      {"a picture box moved over a button", "Command2", [](frmCover& f) { f.control("Picture2")->setLeft(120); },
       "Command3"},
      {"a picture box brought in front of a button", "Command3", [](frmCover& f) { f.control("Picture3")->zOrder(0); },
       "Command4"},
      {"a frame shown over the focus's frame", "Text1", [](frmCover& f) { f.Frame3->setVisible(true); }, "Option1(0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    resetForms();
    setFrontEnd(&ui);
    frmCover& f = shownCover();
    f.Picture1->setVisible(false);
    ASSERT_TRUE(ua::focus(*f.control(c.focused)).done());
    c.cover(f);
    EXPECT_EQ(focusOf(f), c.next);
    EXPECT_EQ(f.waitingFocus(), nullptr);
  }
  // Laid over a control that is not focused, a cover leaves the focus where it is.
  resetForms();
  setFrontEnd(&ui);
  frmCover& f = shownCover();
  ASSERT_TRUE(ua::focus(*f.control("Command2")).done());
  f.Picture1->setVisible(false);
  f.Picture1->setVisible(true);
  EXPECT_EQ(focusOf(f), "Command2");
}

// A window opens with the focus on its first stop, an option group's chosen button, as the
// window system gives a window's first control the focus; the window's own code may give it
// first. A window shown again keeps the focus it had.
TEST_F(FormsTest, AWindowOpensWithTheFocusOnItsFirstStopUnlessItsCodeGaveItOne) {
  struct Case {
    const char* how;
    std::function<void(frmDemo&)> load;
    const char* focus;
  };
  const auto groupFirst = [](frmDemo& f) {
    for (Control* c : {f.control("List1"), f.control("List2"), f.control("Command1"), f.control("Command2")})
      c->setTabStop(false);
    f.Check1->setEnabled(false);
  };
  const std::vector<Case> cases = {
      {"as designed", [](frmDemo&) {}, "List1"},
      {"an option group first", [&](frmDemo& f) { groupFirst(f); }, "Option1(0)"},
      {"its second button chosen",
       [&](frmDemo& f) {
         groupFirst(f);
         f.Option1(1)->setValue(true);
       },
       "Option1(1)"},
      {"code's SetFocus in the load", [](frmDemo& f) { f.Command2->setFocus(); }, "Command2"},
      {"opened disabled, behind another window", [](frmDemo& f) { f.setEnabled(false); }, "List1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = demo();
    f.onLoad = [&f, &c] { c.load(f); };
    f.show();
    EXPECT_EQ(focusOf(f), c.focus);
  }
  resetForms();
  setFrontEnd(&ui);
  frmDemo& f = shownDemo();
  EXPECT_EQ(pressed(f, keys::kTab), "List2");
  f.hide();
  f.show();
  EXPECT_EQ(focusOf(f), "List2");
}

// A spin that chooses an option of a group below it, as the windows' spins choose the option of
// their row: the spin, a button beside it, the group, and a picture box that may come over the
// spin.
class frmChoice : public Form {
 public:
  frmChoice() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmChoice",
                              "選択",
                              0,
                              0,
                              5000,
                              3000,
                              {},
                              {
                                  {T::UpDown, "UpDown1", -1, "", 120, 120, 240, 315, "", {{"Value", 5}}},
                                  {T::PictureBox, "Picture1", -1, "", 120, 120, 240, 315, "", {{"Visible", false}}},
                                  {T::CommandButton, "Command1", -1, "", 1200, 120, 1200, 375, "次"},
                                  {T::Frame, "Frame1", -1, "", 120, 720, 3000, 1200, "範囲"},
                                  {T::OptionButton, "Option1", 0, "Frame1", 120, 240, 1500, 255, "全部"},
                                  {T::OptionButton, "Option1", 1, "Frame1", 120, 600, 1500, 255, "指定"},
                              }};
    return d;
  }
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<PictureBox> Picture1{this, "Picture1"};
  Ctl<Frame> Frame1{this, "Frame1"};
  CtlArray<OptionButton> Option1{this, "Option1"};
  std::function<void()> onLoad;
  std::function<void()> onChoice;  // after a button of the group is chosen

 protected:
  void bind() override {
    on(Event::Load, [this] {
      if (onLoad) onLoad();
    });
    on(UpDown1, Event::Change, [this] { Option1(1)->setValue(true); });
    on(Option1, Event::Click, [this] {
      if (onChoice) onChoice();
    });
    selectsOption("UpDown1", "Option1(1)");
  }
};

// The window opens on the button the user chose rather than on a control whose first key
// would choose another option; a control whose option is chosen, or that cannot give way to a
// chosen button, keeps its place.
TEST_F(FormsTest, AWindowOpensOnTheChosenButtonNotOnAControlThatChoosesAnother) {
  struct Case {
    const char* how;
    std::function<void(frmChoice&)> load;
    const char* focus;
  };
  const std::vector<Case> cases = {
      {"its option chosen", [](frmChoice& f) { f.Option1(1)->setValue(true); }, "UpDown1"},
      {"another chosen", [](frmChoice& f) { f.Option1(0)->setValue(true); }, "Option1(0)"},
      {"the chosen button out of reach",
       [](frmChoice& f) {
         f.Option1(0)->setValue(true);
         f.Frame1->setEnabled(false);
       },
       "Command1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    resetForms();
    setFrontEnd(&ui);
    frmChoice& f = instance<frmChoice>();
    f.onLoad = [&f, &c] { c.load(f); };
    f.show();
    EXPECT_EQ(focusOf(f), c.focus);
    EXPECT_EQ(f.UpDown1->value(), 5);
  }
  // The relation is the form's, not its controls': it holds again after an unload.
  frmChoice& f = instance<frmChoice>();
  f.onLoad = [&f] { f.Option1(0)->setValue(true); };
  ASSERT_TRUE(f.unload());
  f.show();
  EXPECT_EQ(focusOf(f), "Option1(0)");
}

// A cover that comes with a choice of another option takes the focus to the chosen button; one
// that leaves the option chosen moves it on to the next stop, as before.
TEST_F(FormsTest, ACoveredFocusGoesToTheButtonChosenInPlaceOfItsOption) {
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "the cover comes with the other option" : "the cover alone");
    resetForms();
    setFrontEnd(&ui);
    frmChoice& f = instance<frmChoice>();
    f.onLoad = [&f] { f.Option1(1)->setValue(true); };
    f.show();
    ASSERT_EQ(focusOf(f), "UpDown1");
    // As the sum window greys a mode's controls: the first button's choice covers the spin.
    f.onChoice = [&f] { f.Picture1->setVisible(f.Option1(0)->value()); };
    if (choose)
      f.Option1(0)->setValue(true);
    else
      f.Picture1->setVisible(true);
    EXPECT_TRUE(f.UpDown1->covered());
    EXPECT_EQ(focusOf(f), choose ? "Option1(0)" : "Command1");
  }
}

// A relation naming what the design lacks is the window's fault, found at its load.
TEST_F(FormsTest, AChosenOptionThatIsNoButtonOfTheDesignFailsTheLoad) {
  class frmTypo : public frmChoice {
   protected:
    void bind() override {
      frmChoice::bind();
      selectsOption("UpDown1", "Option9(1)");
    }
  };
  EXPECT_THROW(instance<frmTypo>().load(), std::logic_error);
  EXPECT_FALSE(instance<frmTypo>().loaded());
}

TEST_F(FormsTest, NoKeyReachesACoveredControl) {
  frmCover& f = shownCover();
  f.Option1(0)->setFocus();  // code may put the focus there; the keyboard takes it no further
  EXPECT_EQ(ua::pressKey(f, keys::kDown).outcome, ua::Outcome::Ignored);
  EXPECT_EQ(ua::pressKey(*f.Option1(0), keys::kRight).outcome, ua::Outcome::Ignored);
  EXPECT_EQ(ua::pressKey(*f.Option1(1), keys::kSpace).outcome, ua::Outcome::Ignored);
  EXPECT_TRUE(f.Option1(0)->value());
  EXPECT_EQ(pressed(f, keys::kTab), "Command1") << "Tab goes on from where the covered control stands";
  f.Frame3->setVisible(true);
  EXPECT_EQ(ua::accessKey(f, "K").outcome, ua::Outcome::Ignored);
  EXPECT_EQ(ua::typeText(*f.Text1, "x").outcome, ua::Outcome::Ignored);
  EXPECT_EQ(f.Check1->value(), 0);
  EXPECT_EQ(f.Text1->text(), "");
  EXPECT_TRUE(f.log.empty()) << f.log.front();
}

// The arrows go by place, as Qt's radio buttons do: to the nearest button that way in line
// with the one left (overlapping it across the way), else the nearest that way; past a
// disabled one; nothing at the edge.
TEST_F(FormsTest, TheArrowKeysGoToTheButtonThatWayByPlace) {
  struct Case {
    int from;
    int key;
    int to;  // -1: the focus stays
  };
  const Case cases[] = {
      {0, keys::kDown, 2},  {0, keys::kRight, 1}, {0, keys::kUp, -1},    {0, keys::kLeft, -1},
      {1, keys::kLeft, 0},  {1, keys::kDown, 2},  {1, keys::kRight, -1}, {2, keys::kRight, 1},
      {2, keys::kUp, 0},    {2, keys::kDown, 4},  {4, keys::kUp, 2},     {4, keys::kRight, 1},
      {4, keys::kDown, -1},
  };
  frmCover& f = shownCover();
  for (const Case& c : cases) {
    f.Option2(c.from)->setValue(true);
    ASSERT_TRUE(ua::pressKey(*f.Option2(c.from), c.key).done());
    const std::string want = "Option2(" + std::to_string(c.to < 0 ? c.from : c.to) + ")";
    EXPECT_EQ(focusOf(f), want) << "from " << c.from << " key " << c.key;
    EXPECT_TRUE(f.Option2(c.to < 0 ? c.from : c.to)->value()) << "from " << c.from << " key " << c.key;
  }
}

TEST_F(FormsTest, TabVisitsEveryStopOnceInReadingOrderAndShiftTabGoesBack) {
  frmDemo& f = shownDemo();
  EXPECT_EQ(ids(tabStops(f)), kDemoStops);
  EXPECT_EQ(focusOf(f), kDemoStops.front());  // the window opened with it
  for (std::size_t i = 1; i <= kDemoStops.size(); ++i)
    EXPECT_EQ(pressed(f, keys::kTab), kDemoStops[i % kDemoStops.size()]) << "Tab number " << i;
  for (std::size_t i = kDemoStops.size(); i-- > 0;)
    EXPECT_EQ(pressed(f, keys::kTab, kShiftKey), kDemoStops[i]) << "Shift+Tab back to " << kDemoStops[i];
  EXPECT_TRUE(f.log.empty()) << "Tab fired " << f.log.front();
}

TEST_F(FormsTest, TheWayPassesOverWhatTheUserCannotReachAndFollowsTheShownPage) {
  frmDemo& f = shownDemo();
  f.Command2->setEnabled(false);
  f.List2->setVisible(false);
  f.Check1->setTabStop(false);
  f.SSTab1->setTab(1);  // its page's box now follows it
  f.Option1(0)->setValue(false);
  f.Option1(2)->setValue(true);  // the group's stop is its chosen button
  EXPECT_EQ(ids(tabStops(f)), (std::vector<std::string>{"List1", "Command1", "Option1(2)", "Option2(0)", "Combo1",
                                                         "Text1", "UpDown1", "Grid1", "SSTab1", "Check2"}));
  // A control off the way (its page went) goes on from its container.
  f.SSTab1->setTab(0);
  EXPECT_EQ(nextTabStop(f, f.Check2.peek(), false)->id(), "List1");
  EXPECT_EQ(nextTabStop(f, f.Check2.peek(), true)->id(), "SSTab1");
}

TEST_F(FormsTest, ControlsShareARowWhenTheirTopsLieWithinHalfTheLowerOnesHeight) {
  frmDemo& f = shownDemo();
  // Text1 is 285 high at 2640: a button 139 below it shares its row and comes first, being
  // further left; one 143 below (half of 285, rounded up) starts a row of its own.
  f.Command1->move(0, 2640 + 139, 100, 375);
  f.Command2->move(0, 2640 + 143, 100, 375);
  const std::vector<std::string> stops = ids(tabStops(f));
  const auto at = [&](const std::string& id) { return std::find(stops.begin(), stops.end(), id) - stops.begin(); };
  EXPECT_LT(at("Command1"), at("Text1"));
  EXPECT_GT(at("Command2"), at("Grid1"));
}

TEST_F(FormsTest, TheArrowKeysMoveWithinAnOptionGroupAndChooseAsTheyGo) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::pressKey(*f.Option1(0), keys::kDown).done());
  EXPECT_EQ(focusOf(f), "Option1(1)");
  EXPECT_TRUE(f.Option1(1)->value());
  ASSERT_TRUE(ua::pressKey(*f.Option1(1), keys::kRight).done());  // one column: nothing beside
  EXPECT_EQ(focusOf(f), "Option1(1)");
  ASSERT_TRUE(ua::pressKey(*f.Option1(1), keys::kDown).done());
  ASSERT_TRUE(ua::pressKey(*f.Option1(2), keys::kDown).done());  // the group's end: nothing
  EXPECT_EQ(focusOf(f), "Option1(2)");
  ASSERT_TRUE(ua::pressKey(*f.Option1(2), keys::kUp).done());
  EXPECT_EQ(focusOf(f), "Option1(1)");
  EXPECT_EQ(f.log, (std::vector<std::string>{"Option1.Click(1)", "Option1.Click(2)", "Option1.Click(1)"}));
  EXPECT_TRUE(f.Option2(0)->value()) << "another frame's group moved";
  // The group is one stop: Tab leaves it for the next group, at that group's chosen button.
  EXPECT_EQ(pressed(f, keys::kTab), "Option2(0)");
  EXPECT_EQ(pressed(f, keys::kTab, kShiftKey), "Option1(1)");
}

TEST_F(FormsTest, CtrlTabShowsTheNextPageOfTheTabControlTheFocusIsIn) {
  frmDemo& f = shownDemo();
  f.SSTab1->setTabEnabled(2, false);
  ASSERT_TRUE(ua::focus(*f.SSTab1).done());
  EXPECT_EQ(pressed(f, keys::kTab, kCtrlKey), "SSTab1");
  EXPECT_EQ(f.SSTab1->tab(), 1);
  EXPECT_EQ(pressed(f, keys::kTab), "Check2");  // the page's controls follow the tab control
  EXPECT_EQ(pressed(f, keys::kTab, kCtrlKey), "SSTab1") << "the box went with its page";
  EXPECT_EQ(f.SSTab1->tab(), 0) << "the disabled page is passed over, the way wraps";
  EXPECT_EQ(pressed(f, keys::kTab, kCtrlKey | kShiftKey), "SSTab1");
  EXPECT_EQ(f.SSTab1->tab(), 1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"SSTab1.Click:0>1", "SSTab1.Click:1>0", "SSTab1.Click:0>1"}));
  // Outside a tab control Ctrl+Tab does nothing.
  ASSERT_TRUE(ua::focus(*f.Command1).done());
  EXPECT_EQ(pressed(f, keys::kTab, kCtrlKey), "Command1");
  EXPECT_EQ(f.SSTab1->tab(), 1);
}

TEST_F(FormsTest, TabIntoAOneLineBoxSelectsItsTextAndTypesNothingAnywhere) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::typeText(*f.Text1, "abc").done());
  ASSERT_TRUE(ua::pressKey(*f.Text1, keys::kTab).done());
  EXPECT_EQ(focusOf(f), "UpDown1");
  EXPECT_EQ(pressed(f, keys::kTab, kShiftKey), "Text1");
  EXPECT_EQ(f.Text1->selStart(), 0);
  EXPECT_EQ(f.Text1->selLength(), 3);
  // A selection the user left is kept.
  f.Text1->setSelStart(1);
  f.Text1->setSelLength(1);
  ASSERT_TRUE(ua::pressKey(*f.Text1, keys::kTab).done());
  EXPECT_EQ(pressed(f, keys::kTab, kShiftKey), "Text1");
  EXPECT_EQ(f.Text1->selStart(), 1);
  EXPECT_EQ(f.Text1->selLength(), 1);
  EXPECT_EQ(f.Text1->text(), "abc");
  EXPECT_EQ(f.log, (std::vector<std::string>{"Text1.KeyPress:97", "Text1.Change:a", "Text1.KeyPress:98",
                                             "Text1.Change:ab", "Text1.KeyPress:99", "Text1.Change:abc"}));
}

TEST_F(FormsTest, ALabelsAccessKeyGoesToTheStopAfterIt) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::accessKey(f, "L").done());
  EXPECT_EQ(focusOf(f), "List1");
}

TEST_F(FormsTest, ASpinControlTakesAStopAndItsArrowKeys) {
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::focus(*f.Text1).done());
  EXPECT_EQ(pressed(f, keys::kTab), "UpDown1");
  EXPECT_EQ(pressed(f, keys::kUp), "UpDown1");
  EXPECT_EQ(f.UpDown1->value(), 6);
}

// A control that stops taking input while it has the focus: the focus is nowhere meanwhile
// (so that no other control takes the keys meant for it) and comes back once it takes input
// again, each way it can stop.
TEST_F(FormsTest, TheFocusWaitsForTheControlThatStoppedTakingInputAndComesBack) {
  struct Case {
    const char* how;
    const char* control;
    std::function<void(frmDemo&, bool)> takes;  // false: it stops taking input, true: again
  };
  const std::vector<Case> cases = {
      {"disabled", "Command1", [](frmDemo& f, bool on) { f.Command1->setEnabled(on); }},
      {"hidden", "Text1", [](frmDemo& f, bool on) { f.Text1->setVisible(on); }},
      {"its frame disabled", "Option1(0)", [](frmDemo& f, bool on) { f.control("Frame1")->setEnabled(on); }},
      {"its page no longer shown", "Check2", [](frmDemo& f, bool on) { f.SSTab1->setTab(on ? 1 : 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    c.takes(f, true);
    Control& control = *f.control(c.control);
    ASSERT_TRUE(ua::focus(control).done());
    c.takes(f, false);
    EXPECT_EQ(focusOf(f), "(none)");
    EXPECT_EQ(f.waitingFocus(), &control);
    EXPECT_EQ(ua::pressKey(f, keys::kSpace).outcome, ua::Outcome::Ignored) << "a key reached a control";
    c.takes(f, true);
    EXPECT_EQ(focusOf(f), c.control);
    EXPECT_EQ(f.waitingFocus(), nullptr);
  }
  // The user moves the focus while it waits (Tab goes on from the waiting control's place, a
  // click): it stays where the user put it.
  resetForms();
  setFrontEnd(&ui);
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::focus(*f.Command1).done());
  f.Command1->setEnabled(false);
  EXPECT_EQ(pressed(f, keys::kTab), "Command2");
  f.Command1->setEnabled(true);
  EXPECT_EQ(focusOf(f), "Command2");
  f.Command2->setEnabled(false);
  ASSERT_TRUE(ua::click(*f.Check1).done());
  f.Command2->setEnabled(true);
  EXPECT_EQ(focusOf(f), "Check1");
}

// A page's access key is a click on its tab: the page shows and the tab control has the
// focus, also when the control that had it went with the old page.
TEST_F(FormsTest, APagesAccessKeyShowsItWithTheFocusOnTheTabControl) {
  frmDemo& f = shownDemo();
  f.SSTab1->setTab(1);
  ASSERT_TRUE(ua::focus(*f.Check2).done());
  ASSERT_TRUE(ua::accessKey(f, "3").done());
  EXPECT_EQ(f.SSTab1->tab(), 2);
  EXPECT_EQ(focusOf(f), "SSTab1");
  ASSERT_TRUE(ua::focus(*f.Command1).done());
  ASSERT_TRUE(ua::accessKey(f, "1").done());
  EXPECT_EQ(f.SSTab1->tab(), 0);
  EXPECT_EQ(focusOf(f), "SSTab1");
}

}  // namespace
}  // namespace kz::forms::test
