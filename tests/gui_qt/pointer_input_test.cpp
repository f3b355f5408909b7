// The scripted pointer of the Qt front end: a gesture reaches its control through the widget Qt
// finds at the control's place, so a control lying over that place takes it and the gesture
// fails naming it; a mouse-transparent cover lets it through; a list row is scrolled into view
// first; the handlers read the pointer at the same twips as headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/form_window.h"
#include "gui_qt/pointer_input.h"
#include "gui_qt/qt_front_end.h"
#include "shown_form.h"

namespace kz::gui::test {
namespace {

using namespace kz::forms;
using T = ControlType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace ua = forms::automation;
using Kind = ua::Gesture::Kind;

class frmPointer : public Form {
 public:
  frmPointer() : Form(design()) {}
  static const FormDesign& design() {
    static const FormDesign d{
        "frmPointer",
        "ポインタ",
        0,
        0,
        7200,
        5400,
        {{"BorderStyle", 1}},
        {
            {T::CommandButton, "cmdUnder", -1, "", 120, 120, 1500, 375, "下"},
            {T::Label, "lblTwice", -1, "", 1800, 120, 1500, 375, "二度"},
            {T::ListBox, "lstRows", -1, "", 120, 720, 1500, 1800, ""},
            {T::Grid, "grdCells", -1, "", 1800, 720, 3600, 2400, "", {{"Rows", 6}, {"Cols", 4}, {"FixedRows", 1}}},
            {T::CommandButton, "cmdHidden", -1, "", 5520, 720, 1200, 375, "隠", {{"Visible", false}}},
            // Over the button, and a line through the middle of the grid's row 2.
            {T::Frame, "fraCover", -1, "", 600, 0, 1500, 600, "", {{"BorderStyle", 0}}},
            {T::Frame, "fraLine", -1, "", 1800, 1325, 3600, 15, "",
             {{"BorderStyle", 0}, {"BackColor", 0xFF00FF}, {"MouseTransparent", true}}},
            // A frame whose middle its button covers, leaving a border around it.
            {T::Frame, "fraPair", -1, "", 5520, 1200, 1500, 375, ""},
            {T::CommandButton, "cmdInPair", -1, "fraPair", 60, 90, 1380, 255, "中"},
        }};
    return d;
  }

  Ctl<CommandButton> cmdUnder{this, "cmdUnder"};
  Ctl<ListBox> lstRows{this, "lstRows"};
  Ctl<Grid> grdCells{this, "grdCells"};
  Ctl<Frame> fraCover{this, "fraCover"};
  Ctl<Frame> fraLine{this, "fraLine"};
  std::vector<std::string> log;
  EventArgs gridUp;

 protected:
  void bind() override {
    on(Event::Load, [this] {
      for (int i = 0; i < 40; ++i) lstRows->addItem(std::to_string(i));
      // Cell middles between pixels: x 1460 and y 605 twips are 97.33 and 40.33 pixels.
      grdCells->setColWidth(1, 1000);
      grdCells->setRowHeight(2, 250);
    });
    on(Event::MouseMove, [this] { log.push_back("Form.MouseMove"); });
    for (Event e : {Event::MouseDown, Event::MouseUp, Event::Click, Event::DblClick}) {
      on(cmdUnder, e, [this, e] { log.push_back(std::string("cmdUnder.") + name(e)); });
      on("lblTwice", e, [this, e] { log.push_back(std::string("lblTwice.") + name(e)); });
    }
    on("fraPair", Event::Click, [this] { log.push_back("fraPair.Click"); });
    on("cmdInPair", Event::Click, [this] { log.push_back("cmdInPair.Click"); });
    on(lstRows, Event::Click, [this] { log.push_back("lstRows.Click:" + std::to_string(lstRows->listIndex())); });
    on(grdCells, Event::MouseUp, [this](const EventArgs& e) {
      gridUp = e;
      log.push_back("grdCells.MouseUp@" + std::to_string(grdCells->mouseRow()) + "," +
                    std::to_string(grdCells->mouseCol()));
    });
  }

 private:
  static const char* name(Event e) {
    switch (e) {
      case Event::MouseDown: return "MouseDown";
      case Event::MouseUp: return "MouseUp";
      case Event::Click: return "Click";
      default: return "DblClick";
    }
  }
};

class PointerInput : public ShownFormTest<frmPointer> {
 protected:
  ua::Result deliver(Kind kind, const char* control, int row = -1, int col = -1) {
    ua::Gesture g;
    g.kind = kind;
    g.form = "frmPointer";
    g.control = control;
    g.pointer.row = row;
    g.pointer.col = col;
    if (kind == Kind::Move) g.pointer.button = 0;
    return deliverGesture(*frontEnd, g);
  }

};

TEST_F(PointerInput, AClickOnACoveredControlFailsNamingTheCoverUntilTheCoverLetsItThrough) {
  const ua::Result covered = deliver(Kind::Click, "cmdUnder");
  EXPECT_EQ(covered.outcome, ua::Outcome::Failed);
  EXPECT_EQ(covered.message, "frmPointer cmdUnder is covered by fraCover");
  EXPECT_THAT(form().log, IsEmpty());

  form().fraCover->setMouseTransparent(true);
  EXPECT_TRUE(deliver(Kind::Click, "cmdUnder").done());
  EXPECT_THAT(form().log, ElementsAre("cmdUnder.MouseDown", "cmdUnder.MouseUp", "cmdUnder.Click"));
  // Who takes the pointer at the button's middle, as the runner's report names it.
  const FormWindow* window = frontEnd->formWindow(form());
  const QWidget* button = frontEnd->widget(*form().cmdUnder);
  std::string name;
  EXPECT_EQ(controlAt(*window, button->mapTo(window, button->rect().center()), &name), form().cmdUnder.get());
  EXPECT_EQ(name, "cmdUnder");
}

TEST_F(PointerInput, ACellUnderATransparentLineGetsThePressAtTheTwipsHeadlessReports) {
  frmPointer& f = form();
  ua::Pointer p;
  p.row = 2;
  p.col = 1;
  const ua::Pointer want = ua::located(*f.grdCells, p);
  ASSERT_TRUE(deliver(Kind::ClickCell, "grdCells", 2, 1).done());
  EXPECT_THAT(f.log, ElementsAre("grdCells.MouseUp@2,1"));
  EXPECT_EQ(f.gridUp.x, want.x);
  EXPECT_EQ(f.gridUp.y, want.y);
  EXPECT_EQ(f.grdCells->row(), 2);

  f.fraLine->setMouseTransparent(false);  // the line across row 2 takes the press now
  const ua::Result covered = deliver(Kind::ClickCell, "grdCells", 2, 1);
  EXPECT_EQ(covered.message, "frmPointer grdCells cell(2,1) is covered by fraLine");
}

TEST_F(PointerInput, TheGridReportsItsCornerAndItsBlankAreaAsCellsOfItsOwn) {
  frmPointer& f = form();
  f.grdCells->setColWidth(3, 300);  // the columns end short of the grid's right edge
  frontEnd->flush();
  // Over a body cell, then straight to the corner: the corner is cell (0,0).
  ASSERT_TRUE(deliver(Kind::Move, "grdCells", 2, 1).done());
  ASSERT_TRUE(deliver(Kind::ClickCell, "grdCells", 0, 0).done());
  // Below the rows, right of the columns and right of the head row's cells: the last row or
  // column, as headless.
  const auto clickAt = [&](float x, float y) {
    ua::Gesture g;
    g.form = "frmPointer";
    g.control = "grdCells";
    g.pointer.x = x;
    g.pointer.y = y;
    ua::Pointer p;
    p.x = x;
    p.y = y;
    const ua::Pointer headless = ua::located(*f.grdCells, p);
    EXPECT_TRUE(deliverGesture(*frontEnd, g).done());
    return "grdCells.MouseUp@" + std::to_string(headless.row) + "," + std::to_string(headless.col);
  };
  const std::string below = clickAt(1000, 2000), right = clickAt(3450, 600), headRight = clickAt(3450, 100);
  EXPECT_EQ(below, "grdCells.MouseUp@5,1");
  EXPECT_EQ(right, "grdCells.MouseUp@2,3");
  EXPECT_EQ(headRight, "grdCells.MouseUp@0,3");
  EXPECT_THAT(f.log, ElementsAre("grdCells.MouseUp@0,0", below, right, headRight));
}

TEST_F(PointerInput, AContainerIsReachedWhereNoneOfItsControlsCoversIt) {
  // The frame's middle lies on its button: the pointer goes to the frame's border beside it.
  ASSERT_TRUE(deliver(Kind::Click, "fraPair").done());
  EXPECT_THAT(form().log, ElementsAre("fraPair.Click"));
}

TEST_F(PointerInput, AListRowOutOfViewIsScrolledIntoViewBeforeTheClick) {
  frmPointer& f = form();
  ASSERT_TRUE(deliver(Kind::ClickRow, "lstRows", 30).done());
  EXPECT_EQ(f.lstRows->listIndex(), 30);
  EXPECT_GT(f.lstRows->topIndex(), 20);  // scrolled as a user scrolls, through the model
  EXPECT_THAT(f.log, ElementsAre("lstRows.Click:30"));
}

TEST_F(PointerInput, ADoubleClickIsTwoPressesAndReleasesAsTheWindowSystemSendsThem) {
  ASSERT_TRUE(deliver(Kind::DoubleClick, "lblTwice").done());
  // The second press makes DblClick; the release that ends it makes a MouseUp but no Click.
  EXPECT_THAT(form().log, ElementsAre("lblTwice.MouseDown", "lblTwice.MouseUp", "lblTwice.Click", "lblTwice.DblClick",
                                      "lblTwice.MouseUp"));
}

TEST_F(PointerInput, WhatAUserCannotReachIsIgnoredOrNotOnScreen) {
  frmPointer& f = form();
  EXPECT_EQ(deliver(Kind::Click, "cmdHidden").outcome, ua::Outcome::Ignored);
  f.grdCells->setColWidth(2, 5);  // a third of a pixel: Qt draws no column
  frontEnd->flush();
  const ua::Result narrow = deliver(Kind::ClickCell, "grdCells", 1, 2);
  EXPECT_EQ(narrow.message, "frmPointer grdCells cell(1,2) is not on screen");
  EXPECT_EQ(deliver(Kind::Click, "fraLine").message, "frmPointer.fraLine: takes no pointer input");
  EXPECT_THAT(f.log, IsEmpty());
}

TEST_F(PointerInput, TheFormsSurfaceIsReachedWhereNoControlCoversIt) {
  // The form's middle lies on the grid: the pointer goes to a bare spot of the surface.
  ASSERT_TRUE(deliver(Kind::Move, "").done());
  EXPECT_THAT(form().log, ElementsAre("Form.MouseMove"));
}

}  // namespace
}  // namespace kz::gui::test
