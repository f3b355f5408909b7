// The shared past-draw table with the count window's differences switched on, on a small table
// of three columns (the sum window's own table is tested in tests/sum_window): the selection
// guarded by gCommandBusy, lists without a drill-down leaving the one-shot flag alone, other
// keys resetting the up-arrow count, the presence test before a head label's pop-up, and a
// details window closed again when its grid is too short.
#include "core/past_draw_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/window_access.h"
#include "module_fixture.h"

namespace kz {
namespace {

using core::ListRelease;
using core::TextPart;
namespace ua = forms::automation;

// Rules for a count-like column with a drill-down and a companion, head labels matched on their
// last character. The pop-up test expects nextSource 124 to end up in gPopupSource.
core::PastDrawColumnRules countRules() {
  core::PastDrawColumnRules r;
  r.drillDown = true;
  r.companion = true;
  r.listValue = TextPart::Whole;
  r.labelValue = r.labelMatch = r.popupMatch = TextPart::LastChar;
  r.contextKind = 10;
  r.valueKind = 6;
  r.listSource = 104;
  r.nextSource = 124;
  r.newestSource = 128;
  r.previousSource = 129;
  r.up = core::SearchUp::Always;
  return r;
}

// With detailsMinRows at 3, a details grid of fewer rows is closed again, as the last test checks.
core::PastDrawColumnRules newSumRules() {
  core::PastDrawColumnRules r;
  r.drillDown = true;
  r.contextKind = 20;
  r.listSource = 127;
  r.detailsMinRows = 3;
  return r;
}

// No drill-down, so a click on this list leaves gDetailsFromList as it was.
core::PastDrawColumnRules numbersRules() {
  core::PastDrawColumnRules r;
  r.release = ListRelease::NoPopup;
  return r;
}

// Columns sit side by side: the first starts at 0 and is 735 wide, the second starts at 735 and is
// 1575 wide (ending at 2310), and the third starts at 2310.
const core::PastDrawColumn kColumns[] = {
    {{"Label23", " 回数", "List4", 0, 735, "Label38", "", "Label43", "Label51"}, countRules()},
    {{"Label26", " 過去の出目", "List1", 735, 1575, "Label70", " 次回", "Label46", "Label54"}, numbersRules()},
    {{"Label6", " 新規", "List12", 2310, 555, "Label7", " 次回", "Label8", "Label9"}, newSumRules()},
};

class CountLikeWindow : public forms::Form {
 public:
  CountLikeWindow() : Form(design()), table(kColumns, options()) {}
  // Built once in a static local. addPastDrawTable adds the table's controls from the same column
  // list that the table is built with.
  static const forms::FormDesign& design() {
    static const forms::FormDesign d = [] {
      std::vector<forms::ControlDesign> controls;
      core::addPastDrawTable(controls, kColumns, {120, 360, 600, 840, 195, 1080, 3000});
      return forms::FormDesign{"frmTable", "表", 0, 0, 6000, 5000, {}, std::move(controls)};
    }();
    return d;
  }
  core::PastDrawTableOptions options() {
    core::PastDrawTableOptions o;
    o.form = "frmTable";
    // These options switch on the count window's behaviours that the tests below check one by one.
    o.selectionGuardedByCommandBusy = true;
    o.everyListConsumesDetailsFlag = false;
    o.topRowPressResetsCount = false;
    o.otherKeysResetCount = true;
    o.presenceTestBeforePopup = true;
    // Counts calls made after a details window is closed again; the last test reads it.
    o.afterDetailsClosed = [this] { ++takenBack; };
    return o;
  }
  core::PastDrawTable table;
  int takenBack = 0;

 protected:
  void bind() override {
    // The table registers its handlers on the form's controls through Form::on.
    table.bind([this](std::string_view c, forms::Event e, forms::Handler h) { on(c, e, std::move(h)); });
  }
};

class CountLikeTable : public testing::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    forms::registerForm<CountLikeWindow>();
    forms::registerForm<testing::StandInDetailsWindow>();
    forms::registerForm<testing::StandInMenuWindow>();
    window().show();
    // Four rows per list. The second list's last two rows are empty, and the third holds the codes
    // that newSumRules drills into.
    const std::vector<std::string> rows[] = {{"2037", "2036", "2035", "2034"},
                                             {"07,12,20,23,27,29", "07,10,17,26,35,42", "", ""},
                                             {"N", "常", "常", "常"}};
    for (std::size_t c = 0; c < 3; ++c) setItems(list(kColumns[c].design.list), rows[c]);
    // " 2038" ends in 8, and no List4 value (2037 to 2034) does, so the right-click test finds no
    // match.
    core::windowLabel("frmTable", "Label38").setCaption(" 2038");
  }
  CountLikeWindow& window() { return forms::instance<CountLikeWindow>(); }
  forms::ListBox& list(std::string_view id) { return core::windowList("frmTable", id); }
  std::vector<int> selection() { return {list("List4").listIndex(), list("List1").listIndex(), list("List12").listIndex()}; }
  // A head label counts as marked when its back colour is 0xFF8080.
  bool marked(std::string_view id) { return core::windowLabel("frmTable", id).backColor() == 0xFF8080; }
  testing::StandInDetailsWindow& details() { return forms::instance<testing::StandInDetailsWindow>(); }
};

TEST_F(CountLikeTable, AClickWhileACommandRunsSelectsTheClickedListOnly) {
  g.gCommandBusy = 1;
  ASSERT_TRUE(ua::clickRow("frmTable", "List4", 2).done());
  // While a command is busy only the clicked list is selected. When idle, the click selects the
  // same row in all three lists.
  EXPECT_EQ(selection(), (std::vector<int>{2, -1, -1}));
  g.gCommandBusy = 0;
  ASSERT_TRUE(ua::clickRow("frmTable", "List12", 1).done());
  EXPECT_EQ(selection(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(CountLikeTable, OnlyListsWithADrillDownConsumeTheOneShotFlag) {
  g.gDetailsFromList = 1;
  ASSERT_TRUE(ua::clickRow("frmTable", "List1", 1).done());
  EXPECT_EQ(selection(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(g.gDetailsFromList, 1);
  ASSERT_TRUE(ua::clickRow("frmTable", "List4", 3).done());
  EXPECT_EQ(selection(), (std::vector<int>{3, 1, 1}));
  EXPECT_EQ(g.gDetailsFromList, 0);
}

TEST_F(CountLikeTable, AnotherKeyOnTheFirstRowStartsTheUpArrowCountAgain) {
  // Key 16 is any key other than Up. On row 0 it resets the Up count, so the first Up after it
  // does not mark Label38 and the second does.
  ASSERT_TRUE(ua::clickRow("frmTable", "List4", 0).done());
  ASSERT_TRUE(ua::pressKey("frmTable", "List4", 16).done());
  ASSERT_TRUE(ua::pressKey("frmTable", "List4", forms::keys::kUp).done());
  EXPECT_FALSE(marked("Label38"));
  ASSERT_TRUE(ua::pressKey("frmTable", "List4", forms::keys::kUp).done());
  EXPECT_TRUE(marked("Label38"));
}

TEST_F(CountLikeTable, AHeadLabelOffersItsMenuOnlyWhenSomeListedRowHasItsValue) {
  ASSERT_TRUE(ua::rightClick("frmTable", "Label38").done());  // 2038: no number ends in 8
  EXPECT_EQ(front.messageBoxes().size(), 1u);
  EXPECT_EQ(front.messageBoxes().back().text, "目的のデータが見つかりません。");
  EXPECT_TRUE(front.popups().empty());
  EXPECT_TRUE(marked("Label38"));  // the press marked it all the same

  // " 2045" ends in 5, as 2035 does, so the pop-up is offered.
  core::windowLabel("frmTable", "Label38").setCaption(" 2045");
  ASSERT_TRUE(ua::rightClick("frmTable", "Label38").done());
  ASSERT_EQ(front.popups().size(), 1u);
  EXPECT_EQ(g.gPopupSource, 124);
}

TEST_F(CountLikeTable, ADetailsGridOfTooFewRowsIsClosedAgainAndTheWindowTakenBack) {
  details().gridRows = 2;
  // A grid of 2 rows is below the column's minimum of 3, so frmJkn is closed again and
  // afterDetailsClosed runs once.
  ASSERT_TRUE(ua::doubleClickRow("frmTable", "List12", 0).done());
  EXPECT_EQ(details().requests.size(), 1u);
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(window().takenBack, 1);
  EXPECT_EQ(g.gDetailsCloseRequest, 0);

  details().gridRows = 3;
  ASSERT_TRUE(ua::doubleClickRow("frmTable", "List12", 1).done());
  EXPECT_TRUE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(window().takenBack, 1);
}

}  // namespace
}  // namespace kz
