// Small demo forms for the forms runtime tests: every handler logs what ran, and tests hook
// extra behaviour into the handlers through the std::function fields.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime.h"

namespace kz::forms::test {

using T = ControlType;

// The demo form is built from a static design. Each control is named in the design and attached to
// a member below by that same name, and every handler appends one line to log before it calls its
// optional test hook.
class frmDemo : public Form {
 public:
  frmDemo() : Form(design()) {}
  // The design is a function-local static, so it is built once on the first call and every
  // instance shares it. Each control row gives the type, the name, the array index (-1 when the
  // control is not in an array), the container, the position and size, the caption and optional
  // properties. A container written as "SSTab1:1" places the control on page 1 of the tab, and "&"
  // in a caption marks the access key.
  static const FormDesign& design() {
    static const FormDesign d{
        "frmDemo",
        "デモ",
        0,
        0,
        9000,
        6000,
        {{"StartUpPosition", 2}},
        {
            {T::Label, "Label1", -1, "", 120, 120, 1200, 255, "見出し(&L)"},
            {T::CommandButton, "Command1", -1, "", 120, 480, 1200, 375, "実行(&R)",
             {{"Style", 1}, {"BackColor", 0xC0FFFF}, {"ToolTipText", "実行します"}}},
            {T::CommandButton, "Command2", -1, "", 1440, 480, 1200, 375, "&Stop"},
            {T::CheckBox, "Check1", -1, "", 120, 960, 1500, 255, "&Check"},
            {T::Frame, "Frame1", -1, "", 120, 1320, 2000, 1200, "組1"},
            {T::OptionButton, "Option1", 0, "Frame1", 120, 240, 1500, 255, "A", {{"Value", true}}},
            {T::OptionButton, "Option1", 1, "Frame1", 120, 480, 1500, 255, "B"},
            {T::OptionButton, "Option1", 2, "Frame1", 120, 720, 1500, 255, "C"},
            {T::Frame, "Frame2", -1, "", 2200, 1320, 2000, 1200, "組2"},
            {T::OptionButton, "Option2", 0, "Frame2", 120, 240, 1500, 255, "X", {{"Value", true}}},
            {T::OptionButton, "Option2", 1, "Frame2", 120, 480, 1500, 255, "Y"},
            {T::TextBox, "Text1", -1, "", 120, 2640, 2000, 285, "", {{"MaxLength", 5}}},
            {T::ListBox, "List1", -1, "", 4400, 120, 1500, 1800, "", {{"Sorted", true}}},
            {T::ListBox, "List2", -1, "", 6000, 120, 1500, 1800, ""},
            {T::ComboBox, "Combo1", -1, "", 4400, 2040, 1500, 300, ""},
            {T::UpDown, "UpDown1", -1, "", 2200, 2640, 255, 375, "",
             {{"Min", 1}, {"Max", 10}, {"Value", 5}}},
            {T::TabControl, "SSTab1", -1, "", 120, 3120, 4000, 2000, "設定&1|設定&2|設定&3"},
            {T::CheckBox, "Check2", -1, "SSTab1:1", 120, 480, 1500, 255, "頁2の箱"},
            {T::Grid, "Grid1", -1, "", 4400, 2640, 4000, 2400, "", {{"Rows", 5}, {"Cols", 4}}},
            {T::Shape, "Shape1", -1, "", 0, 0, 9000, 6000, "", {{"BorderColor", 0xC000}, {"BorderWidth", 3}}},
            {T::Menu, "mnuPopup", -1, "", 0, 0, 0, 0, "詳細メニュー", {{"Visible", false}}},
            {T::Menu, "mnuA", -1, "mnuPopup", 0, 0, 0, 0, "項目&A"},
            {T::Menu, "mnuB", -1, "mnuPopup", 0, 0, 0, 0, "項目&B"},
            {T::FileDialog, "CommonDialog1", -1, "", 0, 0, 0, 0, "", {{"Filter", "重み (*.kzw)|*.kzw"}}},
        }};
    return d;
  }

  // Each Ctl or CtlArray member looks up its control by the name given here, so that name must
  // match a design row. CtlArray collects the rows that share a name, like the three Option1 rows
  // with indexes 0 to 2.
  Ctl<Label> Label1{this, "Label1"};
  Ctl<CommandButton> Command1{this, "Command1"};
  Ctl<CommandButton> Command2{this, "Command2"};
  Ctl<CheckBox> Check1{this, "Check1"};
  Ctl<CheckBox> Check2{this, "Check2"};
  CtlArray<OptionButton> Option1{this, "Option1"};
  CtlArray<OptionButton> Option2{this, "Option2"};
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<ListBox> List1{this, "List1"};
  Ctl<ListBox> List2{this, "List2"};
  Ctl<ComboBox> Combo1{this, "Combo1"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<TabControl> SSTab1{this, "SSTab1"};
  Ctl<Grid> Grid1{this, "Grid1"};
  Ctl<Menu> mnuPopup{this, "mnuPopup"};
  Ctl<Menu> mnuA{this, "mnuA"};
  Ctl<FileDialog> CommonDialog1{this, "CommonDialog1"};

  // Form fields: they outlive every unload.
  std::vector<std::string> log;
  // Counts the Load events, so tests can tell a fresh load from a form that was already loaded.
  int loads = 0;
  // Optional hooks that tests set. Each one runs inside its handler after the log line has been
  // written, so a hook that fires further events logs them after the event that triggered it.
  std::function<void()> onCommand1;
  std::function<void()> onText1Change;
  std::function<void(EventArgs&)> onKeyPress;
  std::function<void(EventArgs&)> onQueryUnload;
  std::function<void()> onUnload;
  std::function<void()> onLoad;
  std::function<void()> onList2MouseDown;

 protected:
  // Handlers bound to a control array receive the clicked member's index. mnuB is bound by its
  // name string rather than through a member, which exercises the name lookup.
  void bind() override {
    on(Event::Load, &frmDemo::Form_Load);
    on(Event::QueryUnload, &frmDemo::Form_QueryUnload);
    on(Event::Unload, [this] {
      log.push_back("Form.Unload");
      if (onUnload) onUnload();
    });
    on(Event::Resize, [this] { log.push_back("Form.Resize"); });
    on(Command1, Event::Click, &frmDemo::Command1_Click);
    on(Command2, Event::Click, [this] { log.push_back("Command2.Click"); });
    on(Check1, Event::Click, [this] { log.push_back("Check1.Click:" + std::to_string(Check1->value())); });
    on(Option1, Event::Click, [this](int index) { log.push_back("Option1.Click(" + std::to_string(index) + ")"); });
    on(Option2, Event::Click, [this](int index) { log.push_back("Option2.Click(" + std::to_string(index) + ")"); });
    on(Text1, Event::Change, [this] {
      log.push_back("Text1.Change:" + Text1->text());
      if (onText1Change) onText1Change();
    });
    on(Text1, Event::KeyPress, [this](EventArgs& e) {
      log.push_back("Text1.KeyPress:" + std::to_string(e.keyAscii));
      if (onKeyPress) onKeyPress(e);
    });
    on(List1, Event::Click, [this] { log.push_back("List1.Click:" + std::to_string(List1->listIndex())); });
    // One lambda is registered for each of the four mouse events and captures which event it
    // serves, so logList2 can tell them apart.
    for (Event e : {Event::MouseDown, Event::MouseUp, Event::Click, Event::DblClick})
      on(List2, e, [this, e](const EventArgs& a) { logList2(e, a); });
    on(Combo1, Event::Click, [this] { log.push_back("Combo1.Click:" + Combo1->text()); });
    on(Combo1, Event::Change, [this] { log.push_back("Combo1.Change:" + Combo1->text()); });
    on(UpDown1, Event::Change, [this] { log.push_back("UpDown1.Change:" + std::to_string(UpDown1->value())); });
    on(SSTab1, Event::Click, [this](const EventArgs& e) {
      log.push_back("SSTab1.Click:" + std::to_string(e.previousTab) + ">" + std::to_string(SSTab1->tab()));
    });
    on(Grid1, Event::MouseUp, [this](const EventArgs& e) {
      log.push_back("Grid1.MouseUp:" + std::to_string(e.button) + "@" + std::to_string(Grid1->mouseRow()) + "," +
                    std::to_string(Grid1->mouseCol()) + " row " + std::to_string(Grid1->row()));
    });
    on(mnuA, Event::Click, [this] { log.push_back("mnuA.Click"); });
    on("mnuB", Event::Click, [this] { log.push_back("mnuB.Click"); });
  }

 private:
  // Counts the load before running the hook, so onLoad already sees the new count.
  void Form_Load() {
    ++loads;
    log.push_back("Form.Load");
    if (onLoad) onLoad();
  }
  // The unload mode is logged as its integer. A hook can change the EventArgs, which is how a test
  // can cancel the unload.
  void Form_QueryUnload(EventArgs& e) {
    log.push_back("Form.QueryUnload:" + std::to_string(static_cast<int>(e.unloadMode)));
    if (onQueryUnload) onQueryUnload(e);
  }
  void Command1_Click() {
    log.push_back("Command1.Click");
    if (onCommand1) onCommand1();
  }
  // Builds lines such as "List2.MouseDown(1):0". kNames is read at index static_cast<int>(e), so
  // its order must follow the numbering of Event. The mouse button is shown only for MouseDown and
  // MouseUp. The list index is read when the event fires, which shows whether the row was selected
  // before that handler ran.
  void logList2(Event e, const EventArgs& a) {
    static const char* kNames[] = {"Click", "DblClick", "Change", "MouseDown", "MouseUp"};
    std::string line = "List2.";
    line += kNames[static_cast<int>(e)];
    if (e == Event::MouseDown || e == Event::MouseUp) {
      line += '(';
      line += std::to_string(a.button);
      line += ')';
    }
    line += ':';
    line += std::to_string(List2->listIndex());
    log.push_back(line);
    // Only MouseDown reaches the hook, so a test can disable the list before the rest of the click
    // arrives.
    if (e == Event::MouseDown && onList2MouseDown) onList2MouseDown();
  }
};

// A second form that the demo form's handlers reach into.
class frmOther : public Form {
 public:
  // A second borderless form with no control box. Demo handlers and tests can reach into it, and
  // its loads field shows whether it has been loaded.
  frmOther() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{"frmOther",
                              "別窓",
                              0,
                              0,
                              3000,
                              2000,
                              {{"BorderStyle", 0}, {"ControlBox", false}},
                              {{T::Label, "Label1", -1, "", 0, 0, 1000, 255, "初期値"},
                               {T::ListBox, "List1", -1, "", 0, 300, 1000, 1000, ""}}};
    return d;
  }
  Ctl<Label> Label1{this, "Label1"};
  Ctl<ListBox> List1{this, "List1"};
  int loads = 0;

 protected:
  void bind() override {
    on(Event::Load, [this] { ++loads; });
  }
};

// Every test starts with no forms and a fresh headless front end.
class FormsTest : public ::testing::Test {
 protected:
  // Forms are reset both before and after each test, so no loaded form or log from one test leaks
  // into the next. The headless front end is installed for every test.
  void SetUp() override {
    resetForms();
    setFrontEnd(&ui);
  }
  void TearDown() override { resetForms(); }
  // instance returns the form object, which is not necessarily loaded or shown. Use shownDemo when
  // the test needs a visible form.
  frmDemo& demo() { return instance<frmDemo>(); }
  frmOther& other() { return instance<frmOther>(); }
  // The demo form, shown, with its log emptied.
  frmDemo& shownDemo() {
    // Showing the form loads it first and fires its startup events. The log is cleared afterwards,
    // so a test sees only the events it causes itself.
    demo().show();
    demo().log.clear();
    return demo();
  }
  HeadlessFrontEnd ui;
};

}  // namespace kz::forms::test
