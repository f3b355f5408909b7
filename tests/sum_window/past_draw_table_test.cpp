// The sum window's past-draw table as a user meets it: the shared selection, the marks of the
// next-draw labels, the hover colours, the up-arrow step, the drill-downs into the details
// window (stood in for) and the sources and items of the search pop-up menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

using Request = StandInDetailsWindow::Request;

// These are the colours the tests read back: plain white, the mark, the hover colour, and two
// resting backgrounds of head labels.
constexpr forms::Color kWhite = 0xFFFFFF, kMarked = 0xFF8080, kHover = 0xFFC0FF;
constexpr forms::Color kYellow = 0xC0FFFF, kGreen = 0xC0FFC0;

class SumTable : public SumWindowTest {
 protected:
  // Every test starts from a freshly built table of 100 rows. An assertion failing in SetUp ends
  // the test before its body runs.
  void SetUp() override {
    SumWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(buildTable(100));
  }

  // Presses a mouse button on a control without releasing it, using the left button unless told
  // otherwise.
  ua::Result press(std::string_view control, int button = forms::kLeftButton) {
    ua::Pointer p;
    p.button = button;
    return ua::mouseDown("frmSosu", control, p);
  }
  ua::Result rightClick(std::string_view control) { return ua::rightClick("frmSosu", control); }
  ua::Result key(std::string_view control, int code) { return ua::pressKey("frmSosu", control, code); }
  ua::Result hover(std::string_view control) { return ua::mouseMove("frmSosu", control); }

  // A marked label has the mark colour with white text. Unmarked means a white back with the
  // window-text colour, and both colours are checked.
  bool marked(std::string_view id) {
    return label(id).backColor() == kMarked && label(id).foreColor() == 0xFFFFFF;
  }
  bool unmarked(std::string_view id) {
    return label(id).backColor() == kWhite && label(id).foreColor() == forms::colors::kWindowText;
  }
  // The items of the pop-up menu that are visible now, separator included.
  std::vector<std::string> menuItems() const {
    std::vector<std::string> out;
    // Items are read in menu order so the result can be compared with an expected list.
    for (const char* id : {"mnuUp", "mnuDown", "Sep1", "mnuJkn"})
      if (ua::read("frmMenu", id, "visible") == "True") out.push_back(id);
    return out;
  }
};

// These are the five labels of the next-draw row; none of them is marked when a column has no
// next-draw value.
constexpr const char* kNextValueLabels[] = {"Label136", "Label137", "Label139", "Label140", "Label141"};

TEST_F(SumTable, ARowClickedInOneListIsSelectedInAllElevenAndUnmarksTheNextDrawRow) {
  ASSERT_TRUE(press("Label139").done());
  ASSERT_TRUE(marked("Label139"));
  // allRows(5) is row 5 in each of the eleven lists.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List4", 5).done());
  EXPECT_EQ(selection(), allRows(5));
  EXPECT_TRUE(unmarked("Label139"));

  // A keyboard move is a Click too.
  ASSERT_TRUE(key("List9", forms::keys::kDown).done());
  // The down key in List9 moves every list to row 6.
  EXPECT_EQ(selection(), allRows(6));
}

TEST_F(SumTable, CaptionLabelsAndPlainHeadLabelsOnlyClearTheSelectionAndTheMark) {
  for (const char* id : {"Label103", "Label105", "Label106", "Label97", "Label96", "Label111", "Label107",
                         "Label130", "Label133", "Label6", "Label18", "Label117", "Label118", "Label125", "Label126",
                         "Label138", "Label142", "Label143", "Label144", "Label9", "Label21"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 3).done());
    // The mark is applied directly through its colours, so each click starts both marked and
    // selected.
    label("Label140").setBackColor(kMarked);
    label("Label140").setForeColor(0xFFFFFF);
    ASSERT_TRUE(click("frmSosu", id));
    EXPECT_EQ(selection(), allRows(-1));
    EXPECT_TRUE(unmarked("Label140"));
    // None of these labels starts a drill-down: the busy flag stays 0 and the details window gets
    // no request.
    EXPECT_EQ(g.gDrillDownBusy, 0);
    EXPECT_TRUE(details().requests.empty());
  }
}

TEST_F(SumTable, ThePointerPaintsOneDrillDownLabelAndAnyOtherControlTakesTheColourOff) {
  ASSERT_TRUE(hover("Label119").done());
  EXPECT_EQ(label("Label119").backColor(), kHover);
  ASSERT_TRUE(hover("Label127").done());
  EXPECT_EQ(label("Label127").backColor(), kHover);
  // Moving on restores the previous label's own resting colour, which is yellow for Label119, not
  // white.
  EXPECT_EQ(label("Label119").backColor(), kYellow);

  // The table, the panels, the commands, the window's surface: every mouse move resets.
  for (const char* id : {"List1", "Label96", "Frame5", "Option1(3)", "Command7", "Label2", "Check1", "Label118"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(hover("Label136").done());
    ASSERT_EQ(label("Label136").backColor(), kHover);
    ASSERT_TRUE(hover(id).done());
    EXPECT_EQ(label("Label136").backColor(), kWhite);
  }
  ASSERT_TRUE(hover("Label15").done());
  // A move over the window's own surface also resets, bringing Label15 back to green.
  ASSERT_TRUE(ua::mouseMove(sum()).done());
  EXPECT_EQ(label("Label15").backColor(), kGreen);
  // The three file and folder commands have no mouse-move handler.
  ASSERT_TRUE(hover("Label15").done());
  ASSERT_TRUE(hover("Command12").done());
  // Command12 leaves the hover colour on Label15.
  EXPECT_EQ(label("Label15").backColor(), kHover);

  // Plain labels never take the colour; a marked label keeps its mark under the pointer and after.
  ASSERT_TRUE(hover("Label118").done());
  EXPECT_EQ(label("Label118").backColor(), kYellow);
  ASSERT_TRUE(press("Label141").done());
  ASSERT_TRUE(hover("Label141").done());
  EXPECT_TRUE(marked("Label141"));
  ASSERT_TRUE(hover("List9").done());
  EXPECT_TRUE(marked("Label141"));
}

TEST_F(SumTable, APressOnANextDrawLabelMarksItShowsTheFirstRowsAndFocusesItsList) {
  ASSERT_TRUE(ua::clickRow("frmSosu", "List4", 80).done());
  // Row 80 scrolls the lists, so the reset of topIndex below can be seen.
  ASSERT_GT(list("List11").topIndex(), 0);
  // A right press also marks, clears the selection, scrolls each list to its top and focuses
  // List11, the list of Label139's column.
  ASSERT_TRUE(press("Label139", forms::kRightButton).done());
  EXPECT_TRUE(marked("Label139"));
  EXPECT_EQ(selection(), allRows(-1));
  for (const auto& c : sum_window::frmSosu::tableColumns()) EXPECT_EQ(list(c.design.list).topIndex(), 0) << c.design.list;
  ASSERT_NE(sum().activeControl(), nullptr);
  EXPECT_EQ(sum().activeControl()->id(), "List11");

  // Pressing another label moves the mark, and pressing the marked label again keeps it.
  ASSERT_TRUE(press("Label140").done());
  EXPECT_TRUE(unmarked("Label139"));
  EXPECT_TRUE(marked("Label140"));
  ASSERT_TRUE(press("Label140").done());
  EXPECT_TRUE(marked("Label140"));

  // Presses on the lists and releases take the mark off, a right release on 出目 does not.
  ua::Pointer right;
  right.button = forms::kRightButton;
  ASSERT_TRUE(ua::mouseUp("frmSosu", "List6", right).done());
  EXPECT_TRUE(marked("Label140"));
  ASSERT_TRUE(ua::mouseUp("frmSosu", "List10", right).done());
  EXPECT_TRUE(unmarked("Label140"));
  ASSERT_TRUE(press("Label140").done());
  ASSERT_TRUE(press("List6", forms::kRightButton).done());
  EXPECT_TRUE(unmarked("Label140"));
}

TEST_F(SumTable, TheUpArrowStepsFromTheFirstRowOntoTheNextDrawLabelOfItsColumn) {
  // Reached with the keyboard: the release arriving on row 0 counts one, the next marks.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List11", 2).done());
  // From row 2 the first up reaches row 1 and the second reaches row 0 and counts one, so only the
  // third steps onto Label139.
  ASSERT_TRUE(key("List11", forms::keys::kUp).done());
  ASSERT_TRUE(key("List11", forms::keys::kUp).done());
  EXPECT_EQ(selection(), allRows(0));
  EXPECT_TRUE(unmarked("Label139"));
  ASSERT_TRUE(key("List11", forms::keys::kUp).done());
  EXPECT_EQ(selection(), allRows(-1));
  EXPECT_TRUE(marked("Label139"));

  // Row 0 chosen with the mouse: the first up arrow marks; another key in between changes nothing.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List5", 0).done());
  // A key other than the arrows leaves the count alone, and the up arrow then marks Label140 for
  // List5.
  ASSERT_TRUE(key("List5", 16).done());
  ASSERT_TRUE(key("List5", forms::keys::kUp).done());
  EXPECT_TRUE(marked("Label140"));
  EXPECT_TRUE(unmarked("Label139"));

  // The count of a press on row 0 survives a press on row 1.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List7", 0).done());
  ASSERT_TRUE(ua::clickRow("frmSosu", "List7", 1).done());
  // Row 1 reached after a press on row 0 keeps that count, so the up arrow marks Label136 straight
  // away.
  ASSERT_TRUE(key("List7", forms::keys::kUp).done());
  EXPECT_TRUE(marked("Label136"));
}

TEST_F(SumTable, ColumnsWithoutANextDrawValueKeepTheirFirstRowOnTheUpArrow) {
  for (const char* id : {"List1", "List2", "List3", "List4", "List6", "List10"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(ua::clickRow("frmSosu", id, 0).done());
    // Two up arrows on row 0 neither leave the row nor mark any next-draw label.
    ASSERT_TRUE(key(id, forms::keys::kUp).done());
    ASSERT_TRUE(key(id, forms::keys::kUp).done());
    EXPECT_EQ(selection(), allRows(0));
    for (const char* next : kNextValueLabels) EXPECT_TRUE(unmarked(next)) << next;
  }
  // A press on row 0 of such a list also forgets a count begun in a column with a next-draw value.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List8", 0).done());
  // List8's press on row 0 counts one, and List1's press on row 0 resets it, so the up arrow from
  // List8's row 1 marks nothing.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 0).done());
  ASSERT_TRUE(ua::clickRow("frmSosu", "List8", 1).done());
  ASSERT_TRUE(key("List8", forms::keys::kUp).done());
  EXPECT_TRUE(unmarked("Label137"));
}

// One double-click case: the list and row, the kinds the details window should receive, and
// whether only the item's last character is sent.
struct ListDrillCase {
  const char* list;
  int row;
  int contextKind, valueKind;
  bool lastDigit;
};

TEST_F(SumTable, ADoubleClickedRowAsksTheDetailsWindowForItsValueAndKeepsOnlyItsOwnListSelected) {
  const ListDrillCase cases[] = {{"List7", 3, 9, 6, true},  {"List8", 4, 15, 5, true}, {"List1", 0, 5, 1, false},
                                 {"List4", 7, 4, 0, false}, {"List11", 2, 1, 0, false}, {"List5", 5, 11, 0, false},
                                 {"List2", 9, 17, 0, false}, {"List3", 1, 19, 0, false}};
  for (const ListDrillCase& c : cases) {
    SCOPED_TRACE(c.list);
    details().requests.clear();
    ASSERT_TRUE(ua::doubleClickRow("frmSosu", c.list, c.row).done());
    const std::string item = list(c.list).list(c.row);
    // With lastDigit an item such as "123" would be sent as "3"; otherwise the whole item is the
    // value.
    const std::string value = c.lastDigit ? text::right(item, 1) : item;
    // The last field is 0 here; the moon-age drill-down below sets it to 1 on a Yes.
    ASSERT_EQ(details().requests, (std::vector<Request>{{value, c.contextKind, c.valueKind, 0}}));
    std::vector<int> expected = allRows(-1);
    // The expected selection keeps the double-clicked row in its own list and -1 in the other ten.
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (std::string_view(sum_window::frmSosu::tableColumns()[i].design.list) == c.list) expected[i] = c.row;
    EXPECT_EQ(selection(), expected);
    EXPECT_EQ(g.gDetailsFromList, 0);
    EXPECT_EQ(g.gDrillDownBusy, 0);
    // Each opened details window is unloaded so the next case starts without one.
    forms::findLoadedForm("frmJkn")->unload();
  }
  // The next click on any list selects its row in all eleven again.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List6", 4).done());
  EXPECT_EQ(selection(), allRows(4));
}

TEST_F(SumTable, TheMoonAgeDrillDownAsksForTheExactMatchAndCancelOpensNothing) {
  const std::string age = list("List9").list(6);
  answer(MsgResult::Yes);
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List9", 6).done());
  forms::findLoadedForm("frmJkn")->unload();
  answer(MsgResult::No);
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List9", 6).done());
  // Yes asks for the exact match with 1 as the last field and No with 0, and the same question is
  // shown each time.
  EXPECT_EQ(details().requests, (std::vector<Request>{{age, 13, 4, 1}, {age, 13, 4, 0}}));
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "月齢を完全一致で絞り込みますか？"}, {35, "月齢を完全一致で絞り込みますか？"}}));

  forms::findLoadedForm("frmJkn")->unload();
  ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 6).done());
  // Cancel sends no request and opens no window, and the selection made before stays in all lists.
  answer(MsgResult::Cancel);
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List9", 6).done());
  EXPECT_EQ(details().requests.size(), 2u);
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(selection(), allRows(6));
  EXPECT_EQ(g.gDrillDownBusy, 0);
}

TEST_F(SumTable, ADetailsWindowThatAsksToBeClosedIsUnloadedAtOnce) {
  // With askToClose set, the details window is unloaded right after the request and
  // gDetailsCloseRequest ends at 0.
  details().askToClose = true;
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List5", 2).done());
  EXPECT_EQ(details().requests.size(), 1u);
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(g.gDetailsCloseRequest, 0);
  EXPECT_EQ(g.gDrillDownBusy, 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SumTable, AHeadLabelAsksForItsCaptionsValueWhenSomeListedRowHasIt) {
  struct Case {
    const char* label;
    int contextKind, valueKind;
    bool lastDigit;
  };
  const Case cases[] = {{"Label115", 9, 6, true},  {"Label124", 15, 5, true}, {"Label136", 9, 6, true},
                        {"Label119", 5, 1, false}, {"Label128", 4, 0, false}, {"Label121", 1, 0, false},
                        {"Label132", 11, 0, false}, {"Label12", 17, 0, false}, {"Label27", 19, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    details().requests.clear();
    ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 2).done());
    ASSERT_TRUE(ua::doubleClick("frmSosu", c.label).done());
    // The value is the caption without its leading space, cut to the last character for the
    // lastDigit labels.
    const std::string caption = text::trim(label(c.label).caption());
    ASSERT_EQ(details().requests,
              (std::vector<Request>{{c.lastDigit ? text::right(caption, 1) : caption, c.contextKind, c.valueKind, 0}}));
    // Unlike a list's double-click, a head label's drill-down clears the selection in all lists.
    EXPECT_EQ(selection(), allRows(-1));
    EXPECT_EQ(g.gDrillDownBusy, 0);
    forms::findLoadedForm("frmJkn")->unload();
  }
  answer(MsgResult::Yes);
  ASSERT_TRUE(ua::doubleClick("frmSosu", "Label134").done());
  // Label134 gets the moon-age treatment: a Yes gives the exact-match request after a single
  // question box.
  EXPECT_EQ(details().requests.back(), (Request{text::trim(label("Label134").caption()), 13, 4, 1}));
  EXPECT_TRUE(boxes().size() == 1);
}

TEST_F(SumTable, AHeadLabelWhoseValueNoListedRowHasSaysSoAndOpensNothing) {
  // The caption " 無" is set by hand so that no row matches, and the busy flag is back at 0 after
  // the box.
  label("Label121").setCaption(" 無");
  ASSERT_TRUE(ua::doubleClick("frmSosu", "Label121").done());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "リストに一致するデータがありません。"}}));
  EXPECT_TRUE(details().requests.empty());
  EXPECT_EQ(g.gDrillDownBusy, 0);
}

TEST_F(SumTable, ATableOfOneRowHasNoDrillDown) {
  for (const auto& c : sum_window::frmSosu::tableColumns()) {
    // Rows are removed from the end until each list holds one.
    forms::ListBox& l = list(c.design.list);
    while (l.listCount() > 1) l.removeItem(l.listCount() - 1);
  }
  // With a single row, neither the list nor the head label asks for details or shows a box, and
  // the selection ends cleared.
  ASSERT_TRUE(ua::clickRow("frmSosu", "List5", 0).done());
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List5", 0).done());
  ASSERT_TRUE(ua::doubleClick("frmSosu", "Label131").done());
  EXPECT_TRUE(details().requests.empty());
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(selection(), allRows(-1));
}

TEST_F(SumTable, ADrillDownWhileAnotherRunsDoesNothing) {
  // A drill-down already under way blocks both kinds, and the blocked calls leave the busy flag
  // set.
  g.gDrillDownBusy = 1;
  ASSERT_TRUE(ua::doubleClickRow("frmSosu", "List1", 3).done());
  ASSERT_TRUE(ua::doubleClick("frmSosu", "Label119").done());
  EXPECT_TRUE(details().requests.empty());
  EXPECT_EQ(g.gDrillDownBusy, 1);
}

TEST_F(SumTable, ARightClickSetsThePopUpSourceAndTheItemsOfTheMenu) {
  struct Case {
    const char* list;
    int row;  // selected before the right-click, -1 none
    int source;
    std::vector<std::string> items;  // none when no menu is shown
  };
  // This is the index of the last row, where the menu drops mnuDown.
  const int last = list("List1").listCount() - 1;
  const std::vector<std::string> all = {"mnuUp", "mnuDown", "Sep1", "mnuJkn"};
  const std::vector<Case> cases = {
      {"List1", 0, 1, {"mnuDown", "Sep1", "mnuJkn"}}, {"List7", 0, 7, all},
      {"List4", 3, 4, all},                           {"List8", last, 8, {"mnuUp", "Sep1", "mnuJkn"}},
      {"List2", last, 17, {"mnuUp", "Sep1", "mnuJkn"}},        {"List11", 1, 11, all},
      {"List5", 1, 5, all},                           {"List9", 1, 9, all},
      {"List3", -1, 18, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // The source is reset so each case shows what its own right-click sets; List2 and List3 use 17
    // and 18, not their own numbers.
    g.gPopupSource = 0;
    if (c.row >= 0)
      ASSERT_TRUE(ua::clickRow("frmSosu", c.list, c.row).done());
    else
      sum().prcClearHistorySelection();
    // The popup count taken before the right-click shows whether it opened exactly one menu.
    const std::size_t shown = front.popups().size();
    ASSERT_TRUE(rightClick(c.list).done());
    EXPECT_EQ(g.gPopupSource, c.source);
    // With no row selected the source is still set but no menu opens. Row 0 hides mnuUp and the
    // last row hides mnuDown.
    if (c.items.empty()) {
      EXPECT_EQ(front.popups().size(), shown);
    } else {
      ASSERT_EQ(front.popups().size(), shown + 1);
      EXPECT_EQ(menuItems(), c.items);
      EXPECT_EQ(front.popups().back().form, "frmSosu");
    }
  }
}

TEST_F(SumTable, AHeadLabelsPopUpOffersSearchingDownFromTheNextDrawRowAndOtherwiseOnlyTheDetails) {
  ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 2).done());
  // A right-click on a next-draw label also marks it, and its menu offers only the downward search
  // and the details.
  ASSERT_TRUE(rightClick("Label137").done());
  EXPECT_TRUE(marked("Label137"));
  EXPECT_EQ(g.gPopupSource, 16);
  EXPECT_EQ(menuItems(), (std::vector<std::string>{"mnuDown", "Sep1", "mnuJkn"}));

  const std::pair<const char*, int> newestAndPrevious[] = {{"Label115", 19}, {"Label123", 20}, {"Label119", 23},
                                                           {"Label129", 28}, {"Label134", 31}, {"Label27", 36}};
  for (const auto& [id, source] : newestAndPrevious) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 2).done());
    ASSERT_TRUE(rightClick(id).done());
    EXPECT_EQ(g.gPopupSource, source);
    // Newest and previous labels offer only the details and clear the selection.
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"mnuJkn"}));
    EXPECT_EQ(selection(), allRows(-1));
  }
  // A left release clears the selection too, without a menu.
  const std::size_t shown = front.popups().size();
  ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 2).done());
  ASSERT_TRUE(click("frmSosu", "Label120"));
  EXPECT_EQ(selection(), allRows(-1));
  EXPECT_EQ(front.popups().size(), shown);
}

TEST_F(SumTable, AClickOnTheWindowsSurfaceClearsTheSelection) {
  ASSERT_TRUE(ua::clickRow("frmSosu", "List1", 2).done());
  ASSERT_TRUE(press("Label141").done());
  ASSERT_TRUE(ua::click(sum()).done());
  EXPECT_EQ(selection(), allRows(-1));
  EXPECT_TRUE(unmarked("Label141"));
}

}  // namespace
}  // namespace kz::testing
