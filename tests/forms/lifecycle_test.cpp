// Form life cycle: Load inside Show, unload from inside a handler, design values after a
// reload, implicit loading by reference, QueryUnload, and the one way the program ends.
#include <new>
#include <stdexcept>
#include <string>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = automation;

TEST_F(FormsTest, ShowRunsLoadBeforeItReturnsAndShowingAgainOnlyShows) {
  frmDemo& f = demo();
  bool visibleDuringLoad = true;
  f.onLoad = [&] { visibleDuringLoad = f.isShown(); };
  EXPECT_FALSE(f.loaded());
  f.show();
  EXPECT_TRUE(f.isShown());
  EXPECT_FALSE(visibleDuringLoad);
  EXPECT_THAT(f.log, ElementsAre("Form.Load", "Form.Resize"));
  f.hide();
  f.show();
  f.show();
  EXPECT_EQ(f.loads, 1);
  EXPECT_TRUE(isLoaded("frmDemo"));
  EXPECT_EQ(findLoadedForm("frmDemo"), &f);
  EXPECT_EQ(ui.formsLoadedCount(), 1u);
}

TEST_F(FormsTest, AFormUnloadedInsideItsOwnHandlerStaysUsableUntilTheHandlerReturns) {
  frmDemo& f = shownDemo();
  std::string captionAfter;
  f.onCommand1 = [&] {
    CommandButton* self = f.Command1.peek();
    EXPECT_TRUE(f.unload());
    // The handler's own control object is still there (detached): reads work, writes do
    // nothing, and the form does not come back.
    self->setCaption("changed");
    captionAfter = self->caption();
    f.Label1->setCaption("ignored");
    EXPECT_FALSE(f.loadForReference());
    EXPECT_FALSE(f.loaded());
  };
  ASSERT_TRUE(ua::click(*f.Command1).done());
  EXPECT_EQ(captionAfter, "実行(&R)");
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(f.loads, 1);
  EXPECT_THAT(f.log, ElementsAre("Command1.Click", "Form.QueryUnload:1", "Form.Unload"));
  // Once the handler has returned, a reference loads the form again, fresh.
  EXPECT_EQ(f.Label1->caption(), "見出し(&L)");
  EXPECT_EQ(f.loads, 2);
  EXPECT_FALSE(f.isShown());
}

TEST_F(FormsTest, ControlsComeBackWithTheirDesignValuesWhileFormFieldsKeepTheirs) {
  frmDemo& f = shownDemo();
  f.Label1->setCaption("変更");
  f.Check1->setValue(1);
  f.Option1(1)->setValue(true);
  f.List2->addItem("x");
  f.Command1->setBackColor(0xFF);
  f.setCaption("別の題");
  f.log.push_back("kept");
  ASSERT_TRUE(f.unload());
  f.show();
  EXPECT_EQ(f.Label1->caption(), "見出し(&L)");
  EXPECT_EQ(f.Check1->value(), 0);
  EXPECT_TRUE(f.Option1(0)->value());
  EXPECT_FALSE(f.Option1(1)->value());
  EXPECT_EQ(f.List2->listCount(), 0);
  EXPECT_EQ(f.Command1->backColor(), 0xC0FFFFu);
  EXPECT_EQ(f.caption(), "デモ");
  EXPECT_EQ(f.loads, 2);
  EXPECT_EQ(f.log.front(), "Check1.Click:1");  // the log field survived the unload
}

TEST_F(FormsTest, ReferringToAControlLoadsItsFormHiddenButNothingLoadsOnceTheProgramIsEnding) {
  frmOther& o = other();
  EXPECT_EQ(o.List1.peek(), nullptr);
  EXPECT_EQ(o.Label1->caption(), "初期値");
  EXPECT_TRUE(o.loaded());
  EXPECT_FALSE(o.isShown());
  EXPECT_EQ(o.loads, 1);

  endProgram();
  EXPECT_FALSE(o.loaded());
  o.Label1->setCaption("後");
  o.List1->addItem("後");
  EXPECT_EQ(o.List1->listCount(), 0);
  EXPECT_EQ(o.Label1->caption(), "");
  o.show();
  EXPECT_FALSE(o.loaded());
  EXPECT_EQ(o.loads, 1);
}

TEST_F(FormsTest, QueryUnloadCanCancelAndTellsTheUserCloseFromACloseByCode) {
  frmDemo& f = shownDemo();
  f.onQueryUnload = [](EventArgs& e) { e.cancel = 1; };
  EXPECT_FALSE(f.unload());
  ASSERT_TRUE(ua::close(f).done());
  EXPECT_TRUE(f.isShown());
  EXPECT_THAT(f.log, ElementsAre("Form.QueryUnload:1", "Form.QueryUnload:0"));

  f.onQueryUnload = nullptr;
  f.setCloseBoxEnabled(false);
  EXPECT_EQ(ua::close(f).outcome, ua::Outcome::Ignored);
  f.setCloseBoxEnabled(true);
  f.log.clear();
  ASSERT_TRUE(ua::close(f).done());
  EXPECT_FALSE(f.loaded());
  EXPECT_THAT(f.log, ElementsAre("Form.QueryUnload:0", "Form.Unload"));
}

TEST_F(FormsTest, TheProgramEndsFromDeepInsideNestedHandlersAndLaterCodeIsHarmless) {
  frmDemo& f = shownDemo();
  other().show();
  int saves = 0;
  atProgramEnd([&] { ++saves; });
  // Command1 pumps; during the pump the user presses Command2, whose handler ends the program.
  f.onCommand1 = [&] {
    doEvents();
    f.Label1->setCaption("後の処理");
    EXPECT_EQ(msgBox("表示されない", kInformation), MsgResult::Ok);
    EXPECT_EQ(msgBox("表示されない", kYesNoCancel), MsgResult::Cancel);
    EXPECT_EQ(other().Label1->caption(), "");
    f.log.push_back("after");
  };
  ui.setPumpHook([&] {
    ua::click(*f.Command2);
    endProgram();
    endProgram();
  });
  ASSERT_TRUE(ua::click(*f.Command1).done());
  EXPECT_TRUE(programEnding());
  EXPECT_TRUE(ui.endingSeen());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(loadedForms().empty());
  EXPECT_THAT(ui.messageBoxes(), IsEmpty());
  EXPECT_THAT(f.log, ElementsAre("Command1.Click", "Command2.Click", "after"));
  EXPECT_EQ(f.loads, 1);
}

TEST_F(FormsTest, TheSessionEndingAsksEveryFormFirst) {
  frmDemo& f = shownDemo();
  other().show();
  f.onQueryUnload = [](EventArgs& e) { e.cancel = 1; };
  EXPECT_FALSE(endSession());
  EXPECT_EQ(loadedForms().size(), 2u);
  f.onQueryUnload = nullptr;
  f.log.clear();
  EXPECT_TRUE(endSession());
  EXPECT_TRUE(loadedForms().empty());
  EXPECT_THAT(f.log, ElementsAre("Form.QueryUnload:2", "Form.Unload"));
}

// The session's end may come while a form's own close is asking the user: the other forms
// are not asked meanwhile (their close handlers would run for a close that may not come), and
// once that close is over the end goes through.
TEST_F(FormsTest, TheSessionEndingWaitsForAnUnloadThatIsRunning) {
  frmDemo& f = shownDemo();
  other().show();
  std::optional<bool> endedDuring;
  f.onQueryUnload = [&](EventArgs& e) {
    endedDuring = endSession();
    e.cancel = 1;  // the user said no
  };
  EXPECT_FALSE(f.unload(UnloadMode::UserClose));
  EXPECT_EQ(endedDuring, false);
  EXPECT_EQ(loadedForms().size(), 2u);
  EXPECT_THAT(f.log, ElementsAre("Form.QueryUnload:0"));
  f.onQueryUnload = nullptr;
  EXPECT_TRUE(endSession());
  EXPECT_TRUE(loadedForms().empty());
}

// A close handler that throws (the memory running out in a save) is a close that did not
// happen: the exception goes to the caller and the form is loaded and usable as before, so a
// later close goes through; once the program is ending (endProgram, then the throw) the form
// is taken down all the same. Never an unload left running, which would refuse every later
// close and hold the session's end up for good.
TEST_F(FormsTest, ACloseHandlerThatThrowsLeavesNoUnloadRunning) {
  const struct {
    const char* name;
    bool inQueryUnload;  // else in Unload
    bool ending;         // the handler ends the program before it throws
  } cases[] = {
      {"QueryUnload", true, false},
      {"Unload", false, false},
      {"QueryUnload after endProgram", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetForms();
    setFrontEnd(&ui);
    frmDemo& f = shownDemo();
    const auto fail = [&c] {
      if (c.ending) endProgram();
      throw std::bad_alloc();
    };
    if (c.inQueryUnload)
      f.onQueryUnload = [fail](EventArgs&) { fail(); };
    else
      f.onUnload = fail;
    EXPECT_THROW(f.unload(), std::bad_alloc);
    f.onQueryUnload = nullptr;
    f.onUnload = nullptr;
    if (c.ending) {
      EXPECT_FALSE(f.loaded());
      EXPECT_TRUE(loadedForms().empty());
      continue;
    }
    EXPECT_TRUE(f.isShown());
    EXPECT_FALSE(f.unloading());
    ASSERT_TRUE(ua::click(*f.Command1).done());
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(f.loaded());
  }
}

// Nor does a close handler that throws hold the session's end up: its form counts as not
// refusing, every form is unloaded, and the exception comes to the caller afterwards.
TEST_F(FormsTest, TheSessionEndsThroughACloseHandlerThatThrows) {
  frmDemo& f = shownDemo();
  other().show();
  f.onQueryUnload = [](EventArgs&) { throw std::bad_alloc(); };
  EXPECT_THROW(endSession(), std::bad_alloc);
  EXPECT_TRUE(loadedForms().empty());
  EXPECT_THAT(f.log, ElementsAre("Form.QueryUnload:2", "Form.Unload"));
}

TEST_F(FormsTest, FormsAreFoundByName) {
  registerForm<frmOther>();
  EXPECT_EQ(formNamed("frmOther"), &other());
  EXPECT_EQ(formNamed("frmNone"), nullptr);
  EXPECT_FALSE(isLoaded("frmOther"));
  other().load();
  demo().load();
  EXPECT_THAT(loadedForms(), ElementsAre(&other(), &demo()));
  EXPECT_EQ(ua::findControl("frmDemo", "Option1(2)"), demo().Option1(2));
  EXPECT_EQ(ua::findControl("frmDemo", "Option1(9)"), nullptr);
  EXPECT_EQ(ua::findControl("frmDemo", "Option1("), nullptr);
  EXPECT_EQ(demo().Option1(9)->live(), false) << "a missing element is an inert control";
  EXPECT_EQ(demo().Option1.count(), 3);
  EXPECT_EQ(demo().Option1.ubound(), 2);
}

// A test's stand-in for a window that an earlier test of the same program registered for real.
class StandInOther : public frmOther {};

TEST_F(FormsTest, TheResetForgetsTheClassesRegisteredByName) {
  registerForm<frmOther>();
  resetForms();
  EXPECT_EQ(formNamed("frmOther"), nullptr);
  registerForm<StandInOther>();
  EXPECT_EQ(formNamed("frmOther"), &instance<StandInOther>());
}

class frmBadContainer : public Form {
 public:
  frmBadContainer() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmBadContainer", "", 0, 0, 100, 100, {},
                              {{T::Label, "Label1", -1, "Frame9", 0, 0, 10, 10, ""}}};
    return d;
  }
};

class frmBadType : public Form {
 public:
  frmBadType() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmBadType", "", 0, 0, 100, 100, {}, {{T::Label, "Label1", -1, "", 0, 0, 10, 10, ""}}};
    return d;
  }
  Ctl<TextBox> Label1{this, "Label1"};
};

TEST_F(FormsTest, DesignMistakesAreReportedAtLoad) {
  EXPECT_THROW(instance<frmBadContainer>().load(), std::logic_error);
  EXPECT_FALSE(instance<frmBadContainer>().loaded());
  EXPECT_THROW(instance<frmBadType>().load(), std::logic_error);
  EXPECT_FALSE(isLoaded("frmBadType"));
}

}  // namespace
}  // namespace kz::forms::test
