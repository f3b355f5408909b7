// The front-end interface as the headless front end serves it: message boxes, pop-up menus,
// file dialogs, the pump; and reading and writing properties by name.
#include <string>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = automation;

// Three answers are queued for five boxes. The information box takes the queued Yes, but Yes is
// not a button it has, so it returns Ok and its log entry is answered but not fitting. The warning
// box and the last question find the queue empty, so they are unanswered and get their defaults:
// Ok and Cancel. The first entry shows the title a box gets when none is given.
TEST_F(FormsTest, MessageBoxesTakeQueuedAnswersAndAreAllLogged) {
  ui.queueAnswer(MsgResult::Yes);
  ui.queueAnswer(MsgResult::No);
  ui.queueAnswer(MsgResult::Yes);
  EXPECT_EQ(msgBox("続けますか？", kYesNoCancel), MsgResult::Yes);
  EXPECT_EQ(msgBox("続けますか？", kYesNoCancel), MsgResult::No);
  EXPECT_EQ(msgBox("知らせ", kInformation), MsgResult::Ok) << "Yes is no answer to an OK box";
  EXPECT_EQ(msgBox("誤り", kWarning), MsgResult::Ok);
  EXPECT_EQ(msgBox("もう一度？", kYesNoCancel), MsgResult::Cancel);
  const auto& log = ui.messageBoxes();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].title, "Kazusora");
  EXPECT_EQ(log[2].text, "知らせ");
  EXPECT_TRUE(log[2].answered);
  EXPECT_FALSE(log[2].fits);
  EXPECT_EQ(log[3].style, kWarning);
  EXPECT_FALSE(log[3].answered);
  EXPECT_FALSE(log[4].answered);
  EXPECT_EQ(ui.pendingAnswers(), 0u);
}

// With no front end set, each box returns its style's default: Cancel for Yes/No/Cancel and Ok for
// information. The pump, show, pop-up and Open dialog do nothing, and the Open dialog reports
// false. The test's ui object is no longer called, so its pump count stays at zero.
TEST_F(FormsTest, WithoutAFrontEndBoxesGetTheirDefaultAnswerAndThePumpDoesNothing) {
  setFrontEnd(nullptr);
  EXPECT_EQ(msgBox("x", kYesNoCancel), MsgResult::Cancel);
  EXPECT_EQ(msgBox("x", kInformation), MsgResult::Ok);
  doEvents();
  demo().show();
  demo().popupMenu(demo().mnuPopup);
  EXPECT_FALSE(demo().CommonDialog1->showOpen());
  EXPECT_EQ(ui.pumpCount(), 0u);
}

// The pick is queued before the click. popupMenu therefore runs mnuB's handler inside its own
// call, which puts mnuB.Click between "before" and "after". The menu belongs to frmDemo, so its
// handler logs to f.log. The pop-up record names frmOther, the form that popped it up.
TEST_F(FormsTest, APopupMenuRunsTheChosenItemBeforeItReturns) {
  frmDemo& f = shownDemo();
  ui.queueMenuPick("mnuB");
  f.onCommand1 = [&] {
    f.log.push_back("before");
    other().load();
    other().popupMenu(f.mnuPopup);  // a menu of another form, as the windows share one
    f.log.push_back("after");
  };
  ASSERT_TRUE(ua::click(*f.Command1).done());
  EXPECT_THAT(f.log, ElementsAre("Command1.Click", "before", "mnuB.Click", "after"));
  ASSERT_EQ(ui.popups().size(), 1u);
  EXPECT_EQ(ui.popups()[0].form, "frmOther");
  EXPECT_THAT(ui.popups()[0].items, ElementsAre("mnuA", "mnuB"));
  EXPECT_EQ(ui.popups()[0].picked, "mnuB");
}

// Four pop-ups, one pick. The first is picked by caption. Once mnuA is hidden it leaves the item
// list, so asking for it picks nothing. Once mnuB is disabled its caption request is still logged
// but picks nothing. The last pop-up has an empty request.
TEST_F(FormsTest, APopupPicksByCaptionAndNeverAHiddenOrDisabledItem) {
  frmDemo& f = shownDemo();
  ui.queueMenuPick("項目A");
  f.popupMenu(f.mnuPopup);
  f.mnuA->setVisible(false);
  ui.queueMenuPick("mnuA");
  f.popupMenu(f.mnuPopup);
  f.control("mnuB")->setEnabled(false);
  ui.queueMenuPick("項目&B");
  f.popupMenu(f.mnuPopup);
  f.popupMenu(f.mnuPopup);  // nothing queued: nothing picked
  EXPECT_THAT(f.log, ElementsAre("mnuA.Click"));
  ASSERT_EQ(ui.popups().size(), 4u);
  EXPECT_THAT(ui.popups()[1].items, ElementsAre("mnuB"));
  EXPECT_EQ(ui.popups()[1].picked, "");
  EXPECT_EQ(ui.popups()[2].request, "項目&B");
  EXPECT_EQ(ui.popups()[3].request, "");
}

// The single queued path answers the Save dialog. The Open dialog that follows finds the queue
// empty, so it returns false and reports cancel. fileName keeps the path from the Save dialog. The
// Open dialog's filter is recorded as well.
TEST_F(FormsTest, FileDialogsTakeQueuedPathsAndReportCancel) {
  FileDialog& d = *demo().CommonDialog1;
  ui.queueFileDialog("/tmp/重み.kzw");
  EXPECT_TRUE(d.showSave());
  EXPECT_EQ(d.fileName(), "/tmp/重み.kzw");
  EXPECT_FALSE(d.showOpen());
  EXPECT_TRUE(d.cancelled());
  EXPECT_EQ(d.fileName(), "/tmp/重み.kzw");
  ASSERT_EQ(ui.fileDialogs().size(), 2u);
  EXPECT_EQ(ui.fileDialogs()[0].kind, FileDialogKind::Save);
  EXPECT_EQ(ui.fileDialogs()[1].filter, "重み (*.kzw)|*.kzw");
}

// The hook stands in for user input and runs once per doEvents. After endProgram, doEvents neither
// calls the hook nor counts a pump, so the count stays at 2.
TEST_F(FormsTest, ThePumpRunsPendingInputAndStopsOnceTheProgramIsEnding) {
  frmDemo& f = shownDemo();
  ui.setPumpHook([&] { ua::click(*f.Command2); });
  doEvents();
  doEvents();
  EXPECT_EQ(ui.pumpCount(), 2u);
  EXPECT_THAT(f.log, ElementsAre("Command2.Click", "Command2.Click"));
  endProgram();
  doEvents();
  EXPECT_EQ(ui.pumpCount(), 2u);
}

// Reads come back as text: colours as &H hex, booleans as True/False, numbers in decimal, and
// indexed properties with their arguments in parentheses. An empty control name addresses the form
// itself. Check2 reads True for visible but False for shown.
TEST_F(FormsTest, PropertiesReadAsTextByName) {
  frmDemo& f = shownDemo();
  f.List2->addItem("一");
  f.Grid1->setTextMatrix(1, 2, "07");
  f.Grid1->setCellBackColorAt(1, 2, 0xFF);
  struct Case {
    const char* control;
    const char* property;
    const char* expected;
  };
  const Case cases[] = {
      {"Command1", "backcolor", "&HC0FFFF"},
      {"Command1", "tooltip", "実行します"},
      {"Command1", "caption", "実行(&R)"},
      {"Command1", "enabled", "True"},
      {"Option1(0)", "value", "True"},
      {"Check1", "value", "0"},
      {"UpDown1", "value", "5"},
      {"List2", "listcount", "1"},
      {"List2", "list(0)", "一"},
      {"List2", "listindex", "-1"},
      {"Grid1", "cell(1,2)", "07"},
      {"Grid1", "cellcolor(1,2)", "&HFF"},
      {"Shape1", "bordercolor", "&HC000"},
      {"Check2", "visible", "True"},
      {"Check2", "shown", "False"},
      {"", "caption", "デモ"},
      {"", "visible", "True"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "." + c.property);
    std::string error;
    // A failed read becomes "<error>", so a mismatch shows the read's error message in the failure
    // output.
    EXPECT_EQ(ua::read("frmDemo", c.control, c.property, &error).value_or("<" + error + ">"), c.expected);
  }
  std::string error;
  // A read of a form that is not loaded fails with a message and does not load the form. Unknown
  // properties and controls also fail.
  EXPECT_FALSE(ua::read("frmOther", "Label1", "caption", &error));
  EXPECT_EQ(error, "frmOther is not loaded");
  EXPECT_FALSE(other().loaded()) << "reading never loads";
  EXPECT_FALSE(ua::read("frmDemo", "Command1", "nonsense", &error));
  EXPECT_FALSE(ua::read("frmDemo", "Command9", "caption", &error));
}

// frmOther is registered first so its name resolves. Writes go through the same setters as code
// does, so Check1's Value of 1 fires its Click. setItems keeps the given order, which puts "a" at
// index 1. A value that does not parse, a property the write refuses and an unknown form each
// fail.
TEST_F(FormsTest, PropertiesWrittenByNameActAsCodeDoes) {
  registerForm<frmOther>();
  ASSERT_TRUE(ua::write("frmOther", "Label1", "Caption", "書いた").done());
  EXPECT_TRUE(other().loaded()) << "as a control reference in code, the write loads the form";
  EXPECT_EQ(other().Label1->caption(), "書いた");
  frmDemo& f = shownDemo();
  ASSERT_TRUE(ua::write("frmDemo", "Check1", "Value", "1").done());
  ASSERT_TRUE(ua::write("frmDemo", "Command1", "BackColor", "&HFF").done());
  ASSERT_TRUE(ua::write("frmDemo", "Grid1", "Cell(2,3)", "x").done());
  ASSERT_TRUE(ua::write("frmDemo", "", "Caption", "新").done());
  ASSERT_TRUE(ua::setItems("frmOther", "List1", {"b", "a"}).done());
  EXPECT_THAT(f.log, ElementsAre("Check1.Click:1"));
  EXPECT_EQ(f.Command1->backColor(), 0xFFu);
  EXPECT_EQ(f.Grid1->textMatrix(2, 3), "x");
  EXPECT_EQ(f.caption(), "新");
  EXPECT_EQ(other().List1->list(1), "a");
  EXPECT_TRUE(ua::write("frmDemo", "Check1", "Value", "abc").failed());
  EXPECT_TRUE(ua::write("frmDemo", "Check1", "ListCount", "1").failed());
  EXPECT_TRUE(ua::write("frmNone", "Check1", "Value", "1").failed());
}

// The second setCaption with the same text reports no change, and setting Check1 to 0 while it is
// already 0 reports none either. So only one Caption change reaches the front end.
TEST_F(FormsTest, PropertyChangesReachTheFrontEndOnlyWhenSomethingChanged) {
  frmDemo& f = shownDemo();
  const auto captions = ui.changeCount(Prop::Caption);
  f.Label1->setCaption("新");
  f.Label1->setCaption("新");
  f.Check1->setValue(0);
  EXPECT_EQ(ui.changeCount(Prop::Caption), captions + 1);
  EXPECT_EQ(ui.changeCount(Prop::Value), 0u);
}

}  // namespace
}  // namespace kz::forms::test

namespace kz::forms::test {
namespace {

namespace ua = automation;

// A borderless please-wait window as the windows write one: its button flags the running
// work, its surface and labels let the user drag it.
class frmWaitLike : public Form {
 public:
  frmWaitLike() : Form(design()) {}
  static const FormDesign& design() {
    // Borderless (BorderStyle 0), centred by StartUpPosition 2 and kept out of the taskbar.
    // Command1's caption carries the &A access key.
    static const FormDesign d{"frmWaitLike",
                              "",
                              0,
                              0,
                              7692,
                              2028,
                              {{"BorderStyle", 0}, {"StartUpPosition", 2}, {"ShowInTaskbar", false}},
                              {{T::Label, "Label1", -1, "", 1680, 120, 4215, 495, "しばらくお待ち下さい…",
                                {{"ForeColor", 0xFF0000}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 21.6}}},
                               {T::Label, "Label3", -1, "", 240, 1680, 3375, 255, ""},
                               {T::CommandButton, "Command1", -1, "", 5760, 1440, 1815, 495, "キャンセル(&A)",
                                {{"Style", 1}}}}};
    return d;
  }
  Ctl<Label> Label1{this, "Label1"};
  Ctl<Label> Label3{this, "Label3"};
  Ctl<CommandButton> Command1{this, "Command1"};
  // These are set to 1 by Command1's click: quit when its caption has been changed to the 終了 text,
  // otherwise stop.
  int stop = 0, quit = 0;

 protected:
  void bind() override {
    // The window makes itself topmost during Load, before show returns.
    on(Event::Load, [this] { setTopmost(true); });
    // Mouse down on the form surface or on Label1 starts a drag. Label3 has no handler, so it
    // never drags.
    on(Event::MouseDown, &frmWaitLike::drag);
    on(Label1, Event::MouseDown, &frmWaitLike::drag);
    on(Command1, Event::Click, [this] {
      (Command1->caption() == "終了(&A)" ? quit : stop) = 1;
      Command1->setEnabled(false);
    });
  }

 private:
  void drag() {
    // A drag starts only while neither flag is set.
    if (stop != 1 && quit != 1) startDrag();
  }
};

TEST_F(FormsTest, APleaseWaitWindowWrittenAgainstTheModelBehavesAsAWindowWould) {
  frmWaitLike& w = instance<frmWaitLike>();
  w.show();
  EXPECT_TRUE(w.topmost());
  EXPECT_EQ(w.borderStyle(), 0);
  EXPECT_EQ(w.Label1->font().size, 21.6);
  EXPECT_EQ(w.Label1->foreColor(), 0xFF0000u);
  w.Command1->setCaption("終了(&A)");
  w.Command1->setBackColor(255);
  ASSERT_TRUE(ua::mouseDown(*w.Label1).done());
  ASSERT_TRUE(ua::mouseDown(w).done());
  ASSERT_TRUE(ua::mouseDown(*w.Label3).done());  // no drag from this label
  // The "a" access key clicks Command1. Its caption was changed above, so this sets quit, not
  // stop. The two earlier drags are the only window requests.
  ASSERT_TRUE(ua::accessKey(w, "a").done());
  EXPECT_EQ(ua::click(*w.Command1).outcome, ua::Outcome::Ignored) << "disabled after its first click";
  ASSERT_TRUE(ua::mouseDown(*w.Label1).done());  // the work is ending: no drag
  EXPECT_EQ(w.quit, 1);
  EXPECT_EQ(w.stop, 0);
  EXPECT_THAT(ui.windowRequests(), ::testing::ElementsAre("drag:frmWaitLike", "drag:frmWaitLike"));
  // The BackColor of 255 set above reads back as &HFF.
  EXPECT_EQ(ua::read("frmWaitLike", "Command1", "backcolor"), "&HFF");
}

}  // namespace
}  // namespace kz::forms::test
