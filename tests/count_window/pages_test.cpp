// The controls of the five pages as the user works them: the option arrays and combo boxes
// whose index is a code, the fixed numbers, the on/off boxes, the spin buttons and their
// labels, the number boxes of the pool with its select-all box and the memo import, the
// coupled boxes of the feasibility check and the hidden sum box.
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "case_printer.h"
#include "count_window_fixture.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture opens the counting window. Each test reads controls by name through kosu and writes
// them through set, click and spin.
class Pages : public OpenCountWindow {
 protected:
  // Box Check9(i) stands for number i+1. A number counts as ticked only when the box's value text
  // is exactly "1", and the result is in ascending order.
  std::vector<int> tickedNumbers() const {
    std::vector<int> out;
    for (int i = 0; i < 43; ++i)
      if (kosu("Check9(" + std::to_string(i) + ")", "value") == "1") out.push_back(i + 1);
    return out;
  }
};

// --- codes by option and combo box -------------------------------------------------------------------------

struct ComboCase {
  int page;
  const char* combo;
  const char* typed;
  const char* shown;
  // The one-byte ModuleState field that the combo box writes.
  std::uint8_t ModuleState::*code;
  int expected;
};

// Rows are named by the combo box and the typed text.
void PrintTo(const ComboCase& c, std::ostream* os) { printValues(os, c.combo, c.typed); }

class ComboCodes : public Pages, public ::testing::WithParamInterface<ComboCase> {};

// The page is shown first so the combo box can take input. Afterwards both the text the box
// displays and the stored code are checked.
TEST_P(ComboCodes, AnItemsTextIsItsCodeAnythingElseFallsBackToItemZero) {
  const ComboCase& c = GetParam();
  ASSERT_TRUE(showPage(c.page));
  ASSERT_TRUE(set(c.combo, c.typed));
  EXPECT_EQ(kosu(c.combo, "text"), c.shown);
  EXPECT_EQ(g.*c.code, c.expected);
}

// Only the exact text of an item selects it. A prefix ("確"), an unknown item ("U7") or a trailing
// space all fall back to item zero's text and code 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboCodes,
    ::testing::Values(ComboCase{3, "Combo1", "確", "伝承するかどうか決めない", &ModuleState::gCarryOverMode, 0},
                      ComboCase{3, "Combo1", "確実に三つ伝承する", "確実に三つ伝承する", &ModuleState::gCarryOverMode, 9},
                      ComboCase{3, "Combo3", "Uが偶数", "Uが偶数", &ModuleState::gAverageUpDownMode, 19},
                      ComboCase{3, "Combo3", "U7", "平均上下で決めない", &ModuleState::gAverageUpDownMode, 0},
                      ComboCase{2, "Combo2", "確率で一つ隣接する", "確率で一つ隣接する", &ModuleState::gAdjacencyMode, 8},
                      ComboCase{2, "Combo2", "一つ以上隣接する ", "隣接するかどうか決めない", &ModuleState::gAdjacencyMode,
                                0}));

// The three percentage controls start disabled. Choosing a rolled item enables them, and code 7
// disables them again.
TEST_F(Pages, OnlyTheRolledAdjacencyCodesOfferTheirPercentage) {
  ASSERT_TRUE(showPage(2));
  for (const char* control : {"lblPrb", "UpDown1", "Label1"}) EXPECT_EQ(kosu(control, "enabled"), "False");
  ASSERT_TRUE(set("Combo2", "確率で一つも隣接しない"));
  for (const char* control : {"lblPrb", "UpDown1", "Label1"}) EXPECT_EQ(kosu(control, "enabled"), "True");
  ASSERT_TRUE(set("Combo2", "一つ以上隣接する"));
  EXPECT_EQ(g.gAdjacencyMode, 7);
  for (const char* control : {"lblPrb", "UpDown1", "Label1"}) EXPECT_EQ(kosu(control, "enabled"), "False");
  // Choosing an item from the list runs the same handler.
  count().Combo2->setListIndex(8);
  EXPECT_EQ(g.gAdjacencyMode, 8);
  EXPECT_EQ(kosu("lblPrb", "enabled"), "True");
}

// The option index is stored as the code itself: Option3(11) gives 11. Option4 lives on page 1, so
// that page is shown before clicking it.
TEST_F(Pages, OptionIndexesAreTheOddEvenAndIntervalSumCodes) {
  ASSERT_TRUE(click("frmKosu", "Option3(11)"));
  EXPECT_EQ(g.gOddEvenMode, 11);
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(click("frmKosu", "Option4(9)"));
  EXPECT_EQ(g.gIntervalSumMode, 9);
}

// --- the numbers decided in advance ---------------------------------------------------------------------

TEST_F(Pages, ALabelClickChoosesItsCountAndSwitchesTheNumbersOn) {
  // The numbers start switched off (Option1(0)).
  ASSERT_TRUE(count().Option1(0)->value());
  // Clicking lblI(4) selects count Option2(2), switches the numbers on with Option1(1), and sets
  // both variables.
  ASSERT_TRUE(click("frmKosu", "lblI(4)"));
  EXPECT_TRUE(count().Option2(2)->value());
  EXPECT_TRUE(count().Option1(1)->value());
  EXPECT_EQ(g.gFixedNumbersMode, 2);
  EXPECT_EQ(g.gFixedNumbersOn, 1);
  // The group is shown as stored, without leading zeros; a spin shows two digits.
  EXPECT_EQ(kosu("lblI(3)", "caption"), "4");
  EXPECT_EQ(kosu("lblI(4)", "caption"), "5");
  EXPECT_EQ(kosu("lblI(5)", "caption"), "6");
  ASSERT_TRUE(spin("uPd(4)", 1));
  EXPECT_EQ(kosu("lblI(4)", "caption"), "06");
  EXPECT_EQ(g.gFixedNumbers[4], 6);
  EXPECT_EQ(kosu("lblI(3)", "caption"), "4");
}

// Switching the numbers off clears the count buttons but keeps gFixedNumbersMode. Switching them
// back on shows Option2(3) again.
TEST_F(Pages, SwitchingTheNumbersOffClearsTheCountButKeepsIt) {
  ASSERT_TRUE(click("frmKosu", "Option1(1)"));
  ASSERT_TRUE(click("frmKosu", "Option2(3)"));
  ASSERT_EQ(g.gFixedNumbersMode, 3);
  ASSERT_TRUE(click("frmKosu", "Option1(0)"));
  EXPECT_EQ(g.gFixedNumbersOn, 0);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(count().Option2(k)->value()) << k;
  EXPECT_EQ(g.gFixedNumbersMode, 3);
  ASSERT_TRUE(click("frmKosu", "Option1(1)"));
  EXPECT_TRUE(count().Option2(3)->value());
  EXPECT_EQ(g.gFixedNumbersOn, 1);
}

// In step 2, a spin still writes its label and value but does not switch the numbers on.
TEST_F(Pages, ASpinOutsideStepThreeOrALabelClickDuringACommandChangesNothing) {
  g.gWorkflowStep = 2;
  ASSERT_TRUE(spin("uPd(7)", 1));
  EXPECT_EQ(kosu("lblI(7)", "caption"), "08");
  EXPECT_EQ(g.gFixedNumbers[7], 8);
  EXPECT_TRUE(count().Option1(0)->value());
  // In step 3, but with a command running, a label click selects no count.
  g.gWorkflowStep = 3;
  g.gCommandBusy = 1;
  ASSERT_TRUE(click("frmKosu", "lblI(7)"));
  EXPECT_FALSE(count().Option2(3)->value());
  // The busy flag is cleared again once the check is done.
  g.gCommandBusy = 0;
}

// --- on/off boxes, spins and their labels -------------------------------------------------------------------

struct SwitchCase {
  int page;
  const char* box;
  std::uint8_t ModuleState::*variable;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.box; }

class OnOffBoxes : public Pages, public ::testing::WithParamInterface<SwitchCase> {};

// The values 1, 0, 1 check that ticking, unticking and re-ticking each reach the variable, and
// value[0] − '0' turns "1" or "0" into 1 or 0.
TEST_P(OnOffBoxes, ATickSwitchesItsVariable) {
  const SwitchCase& c = GetParam();
  ASSERT_TRUE(showPage(c.page));
  for (const char* value : {"1", "0", "1"}) {
    ASSERT_TRUE(set(c.box, value));
    EXPECT_EQ(g.*c.variable, value[0] - '0') << c.box;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OnOffBoxes,
                         ::testing::Values(SwitchCase{1, "Check1", &ModuleState::gMinGapOn},
                                           SwitchCase{1, "Check2", &ModuleState::gMaxGapOn},
                                           SwitchCase{2, "Check3", &ModuleState::gSkipPastDraws},
                                           SwitchCase{1, "Check4", &ModuleState::gExcludeOn},
                                           SwitchCase{4, "Check8", &ModuleState::gRareSumWarning},
                                           SwitchCase{2, "Check10", &ModuleState::gChooseFromOn}));

TEST_F(Pages, SpinsWriteTheirLabelAndVariableAndIntervalSpinsChooseTheirCode) {
  ASSERT_TRUE(showPage(1));
  // Option4(0) is chosen first so that the later code changes can be seen.
  ASSERT_TRUE(click("frmKosu", "Option4(0)"));
  // Two steps take the smallest gap to 3, but the gap's own box stays unticked.
  ASSERT_TRUE(spin("UpDown18", 2));
  EXPECT_EQ(kosu("Label33", "caption"), "3");
  EXPECT_EQ(g.gMinGap, 3);
  EXPECT_EQ(kosu("Check1", "value"), "0");  // the value alone does not switch the gap on
  EXPECT_EQ(g.gIntervalSumMode, 0);
  // One step down takes the upper interval sum to 38. This spin also selects Option4(2), so its
  // code becomes 2.
  ASSERT_TRUE(spin("UpDown15", -1));
  EXPECT_EQ(kosu("Label19", "caption"), "38");
  EXPECT_EQ(g.gIntervalSumHigh, 38);
  EXPECT_TRUE(count().Option4(2)->value());
  EXPECT_EQ(g.gIntervalSumMode, 2);
  ASSERT_TRUE(spin("UpDown3", 1));
  EXPECT_EQ(g.gIntervalSumMode, 8);
  ASSERT_TRUE(showPage(4));
  // One step shows 6100. A hundred more steps stop at 10000 rather than going past it.
  ASSERT_TRUE(spin("UpDown20", 1));
  EXPECT_EQ(kosu("Label39", "caption"), "6100");
  EXPECT_EQ(g.gFeasibilitySampleCount, 6100);
  ASSERT_TRUE(spin("UpDown20", 100));
  EXPECT_EQ(kosu("Label39", "caption"), "10000");  // held at the end of its range
  ASSERT_TRUE(spin("UpDown21", 4));
  EXPECT_EQ(kosu("Label58", "caption"), "34");  // from the default 30
  EXPECT_EQ(g.gAnalysisThreshold, 34);
}

// A click on a row's label selects that row's option or ticks its box. A second click on Label33
// leaves Check1 ticked, so a label click never unticks.
TEST_F(Pages, ALabelClickSelectsOrTicksItsRowAndNeverClears) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(click("frmKosu", "Label18"));  // "～" of the range
  EXPECT_TRUE(count().Option4(2)->value());
  EXPECT_EQ(g.gIntervalSumMode, 2);
  ASSERT_TRUE(click("frmKosu", "Label35"));
  EXPECT_EQ(kosu("Check1", "value"), "1");
  ASSERT_TRUE(click("frmKosu", "Label33"));
  EXPECT_EQ(kosu("Check1", "value"), "1");
  ASSERT_TRUE(click("frmKosu", "Label32"));
  EXPECT_EQ(g.gIntervalSumMode, 8);
  ASSERT_TRUE(click("frmKosu", "Label36"));
  EXPECT_EQ(g.gMaxGapOn, 1);
}

// List8 is given an item and a selection, and Combo1 a three-character selection. A mouse release
// on Check8 must clear both.
TEST_F(Pages, AMouseReleaseTidiesTheComboSelectionsAndTheSampleList) {
  count().List8->addItem("01,02,03,04,05,06");
  count().List8->setListIndex(0);
  count().Combo1->setSelStart(0);
  count().Combo1->setSelLength(3);
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(ua::mouseUp("frmKosu", "Check8").done());
  EXPECT_EQ(count().Combo1->selLength(), 0);
  EXPECT_EQ(kosu("List8", "listindex"), "-1");
}

// --- the pool of numbers -----------------------------------------------------------------------------------------

TEST_F(Pages, ThePoolSwitchesItselfOnAndWarnsBelowSeven) {
  // Ticking the first number also ticks Check10 and sets gChooseFromOn. The warning stays until
  // seven numbers are ticked and comes back at six.
  ASSERT_TRUE(showPage(2));
  const std::string warning = "最低７つ以上の出目にチェックを入れて下さい。";
  ASSERT_TRUE(set("Check9(0)", "1"));
  EXPECT_EQ(kosu("Check10", "value"), "1");
  EXPECT_EQ(g.gChooseFromOn, 1);
  EXPECT_EQ(kosu("lblSevenCheck", "caption"), warning);
  for (int i = 1; i < 7; ++i) ASSERT_TRUE(set("Check9(" + std::to_string(i) + ")", "1"));
  EXPECT_EQ(kosu("lblSevenCheck", "caption"), "");
  ASSERT_TRUE(set("Check9(6)", "0"));
  EXPECT_EQ(kosu("lblSevenCheck", "caption"), warning);
  // Switched off by hand, the next change of a number switches it on again.
  ASSERT_TRUE(set("Check10", "0"));
  EXPECT_EQ(g.gChooseFromOn, 0);
  ASSERT_TRUE(set("Check9(42)", "1"));
  EXPECT_EQ(g.gChooseFromOn, 1);
  // When every number is unticked, the warning is cleared instead of shown, and Check10,
  // gChooseFromOn and gNumberChecked[0] all go back to 0.
  for (int i : {0, 1, 2, 3, 4, 5, 42}) ASSERT_TRUE(set("Check9(" + std::to_string(i) + ")", "0"));
  EXPECT_EQ(kosu("lblSevenCheck", "caption"), "");
  EXPECT_EQ(kosu("Check10", "value"), "0");
  EXPECT_EQ(g.gChooseFromOn, 0);
  EXPECT_EQ(g.gNumberChecked[0], 0);
}

// Ticking Check11 ticks all 43 boxes and clears the warning.
TEST_F(Pages, SelectAllTicksOrClearsAllFortyThree) {
  ASSERT_TRUE(showPage(2));
  ASSERT_TRUE(set("Check11", "1"));
  EXPECT_EQ(tickedNumbers().size(), 43u);
  EXPECT_EQ(kosu("lblSevenCheck", "caption"), "");
  EXPECT_EQ(g.gChooseFromOn, 1);
  // Unticking one number leaves Check11 ticked. Unticking Check11 then clears every box and
  // switches the pool off.
  ASSERT_TRUE(set("Check9(5)", "0"));
  EXPECT_EQ(kosu("Check11", "value"), "1");  // not kept in step with the boxes
  ASSERT_TRUE(set("Check11", "0"));
  EXPECT_THAT(tickedNumbers(), IsEmpty());
  EXPECT_EQ(kosu("Check10", "value"), "0");
  EXPECT_EQ(g.gChooseFromOn, 0);
}

// One memo import row. memoOpen chooses between marking an open memo and only storing the marks.
struct MemoCase {
  const char* name;
  bool memoOpen;
  std::vector<int> marks;
  std::vector<int> ticked;  // before the import
  // Answers queued for the message boxes, used in the order they are shown.
  std::vector<MsgResult> answers;
  // The boxes the import is expected to show.
  std::vector<Box> boxes;
  // The numbers expected to be ticked after the import.
  std::vector<int> after;
};

void PrintTo(const MemoCase& c, std::ostream* os) { *os << c.name; }

class MemoImport : public Pages, public ::testing::WithParamInterface<MemoCase> {};

TEST_P(MemoImport, TicksTheNumbersTheMemoMarks) {
  const MemoCase& c = GetParam();
  // With the memo closed, only savedMarks is set, so the import must show the memo and use those
  // marks.
  if (c.memoOpen) {
    memo().show();
    memo().mark(c.marks);
  } else {
    memo().savedMarks = c.marks;
  }
  ASSERT_TRUE(showPage(2));
  for (int n : c.ticked) ASSERT_TRUE(set("Check9(" + std::to_string(n - 1) + ")", "1"));
  // Logs are cleared after the manual ticks, so boxes() holds only what the click shows.
  front.clearLogs();
  for (MsgResult a : c.answers) answer(a);
  ASSERT_TRUE(click("frmKosu", "Command16"));
  EXPECT_EQ(boxes(), c.boxes);
  EXPECT_EQ(tickedNumbers(), c.after);
  // The memo ends up shown, and the busy flag returns to 0, in every row.
  EXPECT_TRUE(memo().isShown());
  EXPECT_EQ(g.gCommandBusy, 0);
  // gChooseFromOn is checked only when something ends up ticked.
  if (!c.after.empty()) {
    EXPECT_EQ(g.gChooseFromOn, 1);
  }
}

const Box kNoMarks{64, "「メモ」に数値のチェックが一つもありません。"};
const Box kClearTicks{35, "チェックがすでに入っていますが、すべてチェックを外しますか？"};

// Yes clears the existing ticks before ticking the marks. No and Cancel both keep the ticks and
// add the marks to them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemoImport,
    ::testing::Values(MemoCase{"NoMarks", true, {}, {5}, {}, {kNoMarks}, {5}},
                      MemoCase{"ClosedMemoOpensWithItsSavedMarks", false, {2, 40}, {}, {}, {}, {2, 40}},
                      MemoCase{"MarksAndNoTicks", true, {1, 7, 43}, {}, {}, {}, {1, 7, 43}},
                      MemoCase{"YesReplacesTheTicks", true, {1, 7}, {3, 7}, {MsgResult::Yes}, {kClearTicks}, {1, 7}},
                      MemoCase{"NoKeepsThemToo", true, {1, 7}, {3}, {MsgResult::No}, {kClearTicks}, {1, 3, 7}},
                      MemoCase{"CancelKeepsThemToo", true, {1, 7}, {3}, {MsgResult::Cancel}, {kClearTicks},
                               {1, 3, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

// While a command is busy the button shows nothing. Afterwards, cmdD(4) with back colour 0xC0FFC1
// is not taken as a mark, so the import reports that there are no marks.
TEST_F(Pages, TheMemoImportWaitsForAnotherCommandAndOnlyItsExactColourMarks) {
  memo().show();
  memo().cmdD(4)->setBackColor(0xC0FFC1);
  ASSERT_TRUE(showPage(2));
  g.gCommandBusy = 1;
  ASSERT_TRUE(click("frmKosu", "Command16"));
  EXPECT_THAT(boxes(), IsEmpty());
  g.gCommandBusy = 0;
  ASSERT_TRUE(click("frmKosu", "Command16"));
  EXPECT_EQ(boxes(), std::vector<Box>{kNoMarks});
}

// --- the feasibility check's boxes and the hidden sum box -------------------------------------------------------

TEST_F(Pages, ListingTheSamplesIsNeverOnWhileTheCheckIsOff) {
  // Unticking Check5 sets gSkipFeasibilityCheck to 1 and also unticks Check6. Ticking Check6 ticks
  // Check5 again.
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(set("Check6", "1"));
  EXPECT_EQ(g.gFeasibilityAddToList, 1);
  ASSERT_TRUE(set("Check5", "0"));
  EXPECT_EQ(g.gSkipFeasibilityCheck, 1);
  EXPECT_EQ(kosu("Check6", "value"), "0");
  EXPECT_EQ(g.gFeasibilityAddToList, 0);
  ASSERT_TRUE(set("Check6", "1"));
  EXPECT_EQ(kosu("Check5", "value"), "1");
  EXPECT_EQ(g.gSkipFeasibilityCheck, 0);
  ASSERT_TRUE(set("Check6", "0"));
  EXPECT_EQ(kosu("Check5", "value"), "1");  // unticking the list leaves the check on
}

// Check7 is set directly rather than through set. Its value drives gIgnoreSum, whether Label16 is
// visible and the wording of Command3's tooltip.
TEST_F(Pages, TheHiddenSumBoxLiftsTheSum) {
  count().Check7->setValue(1);  // only the main window's way back ticks it
  EXPECT_EQ(g.gIgnoreSum, 1);
  EXPECT_EQ(kosu("Label16", "visible"), "False");
  EXPECT_EQ(kosu("Command3", "tooltip"), "「データ数決定画面」に戻ります");
  count().Check7->setValue(0);
  EXPECT_EQ(g.gIgnoreSum, 0);
  EXPECT_EQ(kosu("Label16", "visible"), "True");
  EXPECT_EQ(kosu("Command3", "tooltip"), "「総数決定画面」に戻ります");
}

}  // namespace
}  // namespace kz::testing
