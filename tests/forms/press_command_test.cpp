// One mouse click, one command: a command bound with onPressCommand runs on the left press and
// not again on the Click of that press; the keyboard, access keys and code run it on Click; a
// press that never makes its Click leaves nothing behind that would swallow a later one.
#include <string>
#include <vector>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = automation;

class frmPress : public Form {
 public:
  frmPress() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmPress",
                              "抽選",
                              0,
                              0,
                              6000,
                              3000,
                              {},
                              {
                                  {T::CommandButton, "Command8", -1, "", 120, 120, 1800, 375, "総数を抽選(&T)"},
                                  {T::CommandButton, "cmdLot", 0, "", 120, 600, 1800, 375, "奇数偶数"},
                                  {T::CommandButton, "cmdLot", 1, "", 120, 1080, 1800, 375, "一の位"},
                                  {T::Label, "Label1", -1, "", 2400, 120, 1800, 255, "結果"},
                              }};
    return d;
  }
  Ctl<CommandButton> Command8{this, "Command8"};
  CtlArray<CommandButton> cmdLot{this, "cmdLot"};
  Ctl<Label> Label1{this, "Label1"};

  std::vector<std::string> runs;  // "how:button"
  std::function<void()> during;   // what else happens while the command runs

 protected:
  void bind() override {
    onPressCommand(Command8, [this](EventArgs& a) {
      runs.push_back("draw:" + std::to_string(a.button));
      if (during) during();
    });
    onPressCommand(cmdLot, [this](int index) { runs.push_back("lot" + std::to_string(index)); });
  }
};

class PressCommandTest : public FormsTest {
 protected:
  frmPress& shown() {
    instance<frmPress>().show();
    return instance<frmPress>();
  }
};

TEST_F(PressCommandTest, AMouseClickRunsTheCommandOnceOnThePress) {
  frmPress& f = shown();
  ua::Result mouse = ua::mouseDown(*f.Command8);
  EXPECT_THAT(f.runs, ElementsAre("draw:1")) << "the press runs it";
  ua::mouseUp(*f.Command8);
  EXPECT_THAT(f.runs, ElementsAre("draw:1")) << "the Click of that press does not";
  ASSERT_TRUE(mouse.done());
  ua::click(*f.Command8);
  EXPECT_THAT(f.runs, ElementsAre("draw:1", "draw:1"));
}

TEST_F(PressCommandTest, KeyboardAccessKeyAndCodeRunItOnTheClick) {
  frmPress& f = shown();
  ua::pressKey(*f.Command8, keys::kSpace);
  ua::pressKey(*f.Command8, keys::kReturn);
  ua::accessKey(f, "t");
  f.Command8->press();
  EXPECT_THAT(f.runs, ElementsAre("draw:0", "draw:0", "draw:0", "draw:0"));
  // Mixed with mouse clicks, every action still runs it exactly once.
  f.runs.clear();
  ua::click(*f.Command8);
  ua::accessKey(f, "T");
  ua::click(*f.Command8);
  ua::pressKey(*f.Command8, keys::kSpace);
  EXPECT_THAT(f.runs, ElementsAre("draw:1", "draw:0", "draw:1", "draw:0"));
}

TEST_F(PressCommandTest, APressReleasedElsewhereLeavesNoMarkBehind) {
  frmPress& f = shown();
  ua::mouseDown(*f.Command8);
  ua::mouseUp(*f.Label1);  // the pointer left the button: no Click anywhere
  ua::accessKey(f, "T");
  EXPECT_THAT(f.runs, ElementsAre("draw:1", "draw:0"));
}

TEST_F(PressCommandTest, AMessageBoxDuringThePressDoesNotSwallowALaterClick) {
  frmPress& f = shown();
  f.during = [] { msgBox("抽選しました。", kInformation); };
  // Headless, the release still reaches the button after the box: its Click is the press's.
  ua::click(*f.Command8);
  EXPECT_THAT(f.runs, ElementsAre("draw:1"));
  // On screen the box takes the release: the press never makes its Click.
  ua::mouseDown(*f.Command8);
  ua::pressKey(*f.Command8, keys::kSpace);
  EXPECT_THAT(f.runs, ElementsAre("draw:1", "draw:1", "draw:0"));
  EXPECT_EQ(ui.messageBoxes().size(), 3u);
}

TEST_F(PressCommandTest, AReleaseWhileTheCommandStillRunsMakesNoSecondRun) {
  frmPress& f = shown();
  f.during = [&] { doEvents(); };
  ui.setPumpHook([&] { ua::mouseUp(*f.Command8); });  // the release arrives in the command's pump
  ua::mouseDown(*f.Command8);
  ui.setPumpHook(nullptr);
  ua::mouseUp(*f.Command8);
  EXPECT_THAT(f.runs, ElementsAre("draw:1"));
  ua::pressKey(*f.Command8, keys::kSpace);
  EXPECT_THAT(f.runs, ElementsAre("draw:1", "draw:0"));
}

TEST_F(PressCommandTest, AnyButtonActsOnceAndLeavesNoMark) {
  frmPress& f = shown();
  ua::rightClick(*f.Command8);
  ua::Pointer middle;
  middle.button = kMiddleButton;
  ua::click(*f.Command8, middle);
  EXPECT_THAT(f.runs, ElementsAre("draw:2", "draw:4"));
  ua::pressKey(*f.Command8, keys::kSpace);
  EXPECT_THAT(f.runs, ElementsAre("draw:2", "draw:4", "draw:0"));
}

TEST_F(PressCommandTest, EachElementOfAnArrayIsItsOwnCommand) {
  frmPress& f = shown();
  ua::click(*f.cmdLot(1));
  ua::pressKey(*f.cmdLot(0), keys::kSpace);
  ua::mouseDown(*f.cmdLot(0));
  ua::mouseUp(*f.cmdLot(1));
  ua::click(*f.cmdLot(1));
  EXPECT_THAT(f.runs, ElementsAre("lot1", "lot0", "lot0", "lot1"));
}

}  // namespace
}  // namespace kz::forms::test
