// "次へ(&P)" on the window: each page's checks and refusals as the user meets them, what the
// steps store, the feasibility run, the way to the main window and the command's error ending.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "case_printer.h"
#include "count_window/next_rules.h"
#include "count_window_fixture.h"
#include "platform/text.h"

namespace kz::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts from the count window the fixture opens. pressNext clicks Command1 as a user
// would, so the whole command runs with its message boxes, and the outcome is read from the shared
// state g and the windows.
class Next : public OpenCountWindow {
 protected:
  bool pressNext() { return click("frmKosu", "Command1"); }
  // Both halves are needed. A step of 5 with the window still up, or a hidden window left by a
  // cancel, does not count as handed over.
  bool handedOver() const { return g.gWorkflowStep == 5 && !count_window::countForm().isShown(); }
  // The refusal as the user meets it: one information box, the window unchanged.
  void expectRefused(const std::string& message) {
    // ElementsAre requires exactly one box, so a second message from a later check fails the test
    // as surely as a wrong text.
    EXPECT_THAT(boxes(), ElementsAre(Box{64, message}));
    EXPECT_FALSE(handedOver());
    EXPECT_TRUE(count().isShown());
    // A refusal must release the busy flag and leave the step at 3. With the flag still set, the
    // next press would be ignored, as NothingHappensWhileAnotherCommandRuns shows.
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_EQ(g.gWorkflowStep, 3);
  }
  // The pool check boxes on page 2 are indexed from zero, so number 7 sets Check9(6).
  void tick(const std::vector<int>& numbers) {
    ASSERT_TRUE(showPage(2));
    for (int n : numbers) ASSERT_TRUE(set("Check9(" + std::to_string(n - 1) + ")", "1"));
  }
  // Numbers decided in advance as the user sets them: switched on, the count chosen, spun.
  void fixNumbers(int howMany, const std::vector<int>& numbers) {
    ASSERT_TRUE(showPage(0));
    ASSERT_TRUE(click("frmKosu", "Option1(1)"));
    // Option2 is indexed from zero, so howMany 1 to 4 clicks Option2(0) to Option2(3).
    ASSERT_TRUE(click("frmKosu", "Option2(" + std::to_string(howMany - 1) + ")"));
    // first holds each group's starting index into the uPd spin array, and the k-th number goes to
    // first[howMany - 1] + k. For example, fixNumbers(3, {9, 20, 31}) sets uPd(3), uPd(4) and
    // uPd(5). howMany must stay within 1 to 4, the range of first.
    const int first[] = {0, 1, 3, 6};
    for (std::size_t k = 0; k < numbers.size(); ++k)
      count().uPd(first[howMany - 1] + static_cast<int>(k))->setValue(numbers[k]);
  }
};

// --- the sum, the pool, the numbers decided in advance -------------------------------------------------

struct RareSumCase {
  int targetSum;
  // Whether the press is expected to raise the question box instead of handing over.
  bool asked;
};

void PrintTo(const RareSumCase& c, std::ostream* os) { *os << c.targetSum; }

class RareSum : public Next, public ::testing::WithParamInterface<RareSumCase> {};

// The queued No ends the command at the question, so there is no hand-over. When the question is
// not asked, the queued answer goes unused and the press must pass without any box.
TEST_P(RareSum, ASumBelowFiftyOrAboveTwoHundredIsAskedAbout) {
  g.gTargetSum = static_cast<std::int16_t>(GetParam().targetSum);
  answer(MsgResult::No);
  ASSERT_TRUE(pressNext());
  if (GetParam().asked) {
    EXPECT_THAT(boxes(), ElementsAre(Box{35, "総数が極めて稀な値ですがよろしいですか？"}));
    EXPECT_FALSE(handedOver());
    EXPECT_EQ(g.gCommandBusy, 0);
  } else {
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_TRUE(handedOver());
  }
}

// The cases sit on both sides of each edge: 49 and 201 are asked, 50 and 200 are not. The accepted
// range is therefore 50 to 200 inclusive.
INSTANTIATE_TEST_SUITE_P(Cases, RareSum,
                         ::testing::Values(RareSumCase{49, true}, RareSumCase{50, false}, RareSumCase{200, false},
                                           RareSumCase{201, true}));

// Answering Yes lets the command carry on through its remaining checks to the hand-over.
TEST_F(Next, YesToTheRareSumGoesOnAndTheQuestionCanBeSwitchedOff) {
  g.gTargetSum = 201;
  answer(MsgResult::Yes);
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
}

// With Check8 on page 4 cleared, a sum of 49 passes without the question box.
TEST_F(Next, NoRareSumQuestionWhenSwitchedOff) {
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(set("Check8", "0"));
  g.gTargetSum = 49;
  ASSERT_TRUE(pressNext());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(handedOver());
}

// Six ticked numbers are refused. One more tick on the same page makes seven and lets the press
// through.
TEST_F(Next, ThePoolNeedsSevenNumbers) {
  tick({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(pressNext());
  expectRefused("「決められた数値の中から選ぶ」の選択する数字は７個以上でなければなりません。");
  front.clearLogs();
  tick({7});
  count().Check5->setValue(0);  // 01 to 07 never add up to 130: the check would stop
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
}

// The fixed numbers 10 and 12 are 2 apart, below a smallest gap of 3, so the press is refused. The
// main window's labels and shapes have already been written by then, and the refusal leaves them:
// Label1 and Label2 show the numbers, Shape11 holds &HFF and Shape12 holds &HFFFFFF.
TEST_F(Next, FixedNumbersAreMarkedOnTheMainWindowAndAGapRefusalLeavesTheMarks) {
  fixNumbers(2, {10, 12});
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check1", "1"));
  ASSERT_TRUE(spin("UpDown18", 2));  // smallest gap 3
  ASSERT_TRUE(pressNext());
  expectRefused("「出目の間隔の最小最大値」の「最小値を設定する」と「数値の個別設定」との条件が一致しません。");
  EXPECT_EQ(read("frmMain", "Label1", "caption"), "10");
  EXPECT_EQ(read("frmMain", "Label2", "caption"), "12");
  EXPECT_EQ(read("frmMain", "Shape11", "fillcolor"), "&HFF");
  EXPECT_EQ(read("frmMain", "Shape12", "fillcolor"), "&HFFFFFF");
}

// A single fixed 43 is refused against a sum of 57. With gIgnoreSum set, the same press passes, so
// this check runs only while the sum is restricted.
TEST_F(Next, FixedNumbersAgainstTheSumUnlessItIsNotRestricted) {
  fixNumbers(1, {43});
  g.gTargetSum = 57;
  ASSERT_TRUE(pressNext());
  expectRefused("「1つ決定」の数値「43」が大きすぎます数値を変えるか総数を変えて下さい。");
  front.clearLogs();
  g.gIgnoreSum = 1;
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
}

// The equal-numbers refusal does not depend on gIgnoreSum.
TEST_F(Next, EqualFixedNumbersAreRefusedAlsoWithTheSumNotRestricted) {
  g.gIgnoreSum = 1;
  fixNumbers(2, {5, 5});
  ASSERT_TRUE(pressNext());
  expectRefused("「２つ決定」に同じ数値が設定されています。");
}

// Without fixed numbers, the press resets the rim shape to white and leaves the label captions as
// they were.
TEST_F(Next, WithoutFixedNumbersTheMainWindowsRimsTurnWhiteAndItsLabelsStay) {
  main().Label1->setCaption("07");
  main().Shape10->setFillColor(0xFF);
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(read("frmMain", "Shape10", "fillcolor"), "&HFFFFFF");
  EXPECT_EQ(read("frmMain", "Label1", "caption"), "07");
}

// --- the interval sum and its list ----------------------------------------------------------------------------

TEST_F(Next, ARangeWhoseRightEndIsNotAboveItsLeftIsRefusedButStored) {
  // Equal ends are refused, so the right end must be strictly greater. The pair is stored in
  // gIntervalSumLow and gIntervalSumHigh even when refused. Once the right end is 21, mode 2 goes
  // into both the current and the saved mode.
  count().UpDown14->setValue(20);
  count().UpDown15->setValue(20);
  ASSERT_TRUE(pressNext());
  expectRefused("「範囲指定」の○○～○○の右側の数値を左側よりも大きい値に設定して下さい。");
  EXPECT_EQ(g.gIntervalSumLow, 20);
  EXPECT_EQ(g.gIntervalSumHigh, 20);
  front.clearLogs();
  count().UpDown15->setValue(21);
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(g.gIntervalSumMode, 2);
  EXPECT_EQ(g.gSavedIntervalSumMode, 2);
}

// Two different range pairs, UpDown11/12 and UpDown16/17, lead to the same refusal text.
TEST_F(Next, OddAndEvenRangesShareTheirMessage) {
  count().UpDown11->setValue(25);
  count().UpDown12->setValue(25);
  ASSERT_TRUE(pressNext());
  expectRefused("「出目の間隔合計」で「範囲指定」○○～○○の右側の数値を左側よりも大きい値に設定して下さい。");
  front.clearLogs();
  count().UpDown16->setValue(30);
  count().UpDown17->setValue(28);
  ASSERT_TRUE(pressNext());
  expectRefused("「出目の間隔合計」で「範囲指定」○○～○○の右側の数値を左側よりも大きい値に設定して下さい。");
}

struct IntervalListCase {
  const char* text;
  std::optional<std::string> refusal;
  int count;
  // The sorted list expected in gIntervalSumListText on a pass. Refusal cases leave it null and
  // never read it.
  const char* stored = nullptr;  // when it passes: the list sorted
};

void PrintTo(const IntervalListCase& c, std::ostream* os) { printValues(os, c.text); }

class IntervalList : public Next, public ::testing::WithParamInterface<IntervalListCase> {};

// The count starts at 9 to show whether the command writes it. An empty list keeps 9, every other
// refusal writes 0, and a pass writes the number of entries.
TEST_P(IntervalList, TheListIsCheckedCountedAndStored) {
  g.gIntervalSumListCount = 9;
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(click("frmKosu", "Option4(9)"));
  ASSERT_TRUE(set("Text2", GetParam().text));
  ASSERT_TRUE(pressNext());
  if (GetParam().refusal) {
    expectRefused(*GetParam().refusal);
  } else {
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(text::rtrim(g.gIntervalSumListText.str()), GetParam().stored);
    EXPECT_EQ(g.gIntervalSumMode, 9);
  }
  EXPECT_EQ(g.gIntervalSumListCount, GetParam().count);
  // The sort scratch list on frmMain is expected empty on every path, whether refused or passed.
  EXPECT_EQ(read("frmMain", "List2", "listcount"), "0");  // the sort scratch list is left empty
}

// The per-kind message table. The cases below take their expected refusals from it instead of
// spelling each one out.
const count_window::ListMessages& intervalMessages() { return count_window::listMessages(count_window::ListKind::IntervalSums); }

// Texts over 29 characters slip past the typing check, so the press is where they meet each
// refusal in turn: a three-digit entry, "00", a leading comma, a trailing comma, a lone digit, an
// empty entry between commas, the bound, and a repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalList,
    ::testing::Values(IntervalListCase{"38,12,05", std::nullopt, 3, "05,12,38"},
                      IntervalListCase{"", intervalMessages().empty, 9},  // the count stays
                      IntervalListCase{"   ", intervalMessages().empty, 9},  // emptied as typed
                      // What the running check lets stand: texts still being typed, and texts
                      // over 29 characters, which it never judges.
                      IntervalListCase{"05,06,07,08,09,10,11,12,13,14,123", intervalMessages().moreThanTwoDigits, 0},
                      IntervalListCase{"05,06,07,08,09,10,11,12,13,00,14", intervalMessages().doubleZero, 0},
                      IntervalListCase{",05,06,07,08,09,10,11,12,13,14,15", intervalMessages().startsWithComma, 0},
                      IntervalListCase{"05,", intervalMessages().endsWithComma, 0},
                      IntervalListCase{"4", intervalMessages().addZero, 0},
                      IntervalListCase{"05,12,4", intervalMessages().addZero, 0},
                      IntervalListCase{"05,06,07,08,09,10,11,12,13,14,,99", intervalMessages().betweenCommas, 0},
                      IntervalListCase{"05,06,07,08,09,10,11,12,13,14,99", intervalMessages().bound, 0},
                      IntervalListCase{"05,06,07,08,09,10,11,12,13,14,14",
                                       "「出目の間隔合計」の「固定複数」に２桁の同じ数字が２つ以上あります。", 0}));

// With no interval option selected, the command stores mode 9, the list, and refuses the empty
// list as not entered.
TEST_F(Next, NoIntervalOptionSelectedMeansTheList) {
  count().Option4(0)->setValue(false);
  ASSERT_TRUE(pressNext());
  expectRefused("「出目の間隔合計」で「固定複数」の数値が入力されていません。");
  EXPECT_EQ(g.gIntervalSumMode, 9);
}

// --- the previous draw, the gaps, the exclusion -----------------------------------------------------------

struct PreviousCase {
  const char* days;
  const char* newestDay;
  const char* previousDay;
  std::string expected;
};

void PrintTo(const PreviousCase& c, std::ostream* os) { printValues(os, c.days, c.newestDay, c.previousDay); }

class PreviousDrawRead : public Next, public ::testing::WithParamInterface<PreviousCase> {};

// Label45 and Label46 carry the newest draw's day and numbers, and Label53 and Label54 carry the
// previous draw's. The cases expect the newest numbers when its day appears in Label31, the
// previous numbers when only the previous day does, and the history's third record when neither
// does.
TEST_P(PreviousDrawRead, TheCarryOverReadsTheDrawBeforeThePredictedOne) {
  count().Label31->setCaption(GetParam().days);
  count().Label45->setCaption(std::string(" ") + GetParam().newestDay);
  count().Label46->setCaption(" 01,02,03,04,05,06");
  count().Label53->setCaption(std::string(" ") + GetParam().previousDay);
  count().Label54->setCaption(" 07,08,09,10,11,12");
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(text::rtrim(g.gPreviousDrawText.str()), GetParam().expected);
}

// The history's third record: characters 44 to 60.
std::string thirdDraw() { return numbersText(realDraws()[realDraws().size() - 3]); }

INSTANTIATE_TEST_SUITE_P(Cases, PreviousDrawRead,
                         ::testing::Values(PreviousCase{"月木データ", "木", "月", "01,02,03,04,05,06"},
                                           PreviousCase{"月データ", "木", "月", "07,08,09,10,11,12"},
                                           PreviousCase{"月データ", "木", "木", thirdDraw()}));

// Check1 stays off and Check2 is on. Both gap values are stored all the same, and only the On
// flags differ.
TEST_F(Next, GapsAreReadFromThePageWhetherOrNotSwitchedOn) {
  count().UpDown18->setValue(5);
  count().UpDown19->setValue(30);
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check2", "1"));
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(g.gMinGapOn, 0);
  EXPECT_EQ(g.gMinGap, 5);
  EXPECT_EQ(g.gMaxGapOn, 1);
  EXPECT_EQ(g.gMaxGap, 30);
}

// Check4 on with an empty Text1 gives no message. The box is unticked, and the exclusion is stored
// as off with a count of 0.
TEST_F(Next, AnExclusionWithoutAListIsSwitchedOffQuietly) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check4", "1"));
  ASSERT_TRUE(pressNext());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(kosu("Check4", "value"), "0");
  EXPECT_EQ(g.gExcludeOn, 0);
  EXPECT_EQ(g.gExcludedCount, 0);
}

// The entries land in gExcludedNumbers in sorted order, and unused slots hold two blanks.
TEST_F(Next, AnExclusionListIsCheckedAndStoredEntryByEntry) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check4", "1"));
  ASSERT_TRUE(set("Text1", "12,05"));
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(kosu("Text1", "text"), "05,12");  // sorted
  EXPECT_EQ(g.gExcludeOn, 1);
  EXPECT_EQ(g.gExcludedCount, 2);
  EXPECT_EQ(g.gExcludedNumbers[0], "05");
  EXPECT_EQ(g.gExcludedNumbers[1], "12");
  EXPECT_EQ(g.gExcludedNumbers[2], "  ");
  EXPECT_EQ(text::rtrim(g.gExcludedListText.str()), "05,12");
}

// With Check4 off, Text1 is copied into gExcludedListText unchecked, and the count goes from 4 to
// 0.
TEST_F(Next, AnExclusionSwitchedOffStoresTheBoxAsItStands) {
  g.gExcludedCount = 4;
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Text1", "01,02,03,04,05,06,07,08,09,1,x"));  // over 29 characters: never judged
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(text::rtrim(g.gExcludedListText.str()), "01,02,03,04,05,06,07,08,09,1,x");
  EXPECT_EQ(g.gExcludedCount, 0);
}

// 43 passes and 44 is refused. Between the presses, the step is set back to 3 and the window
// reshown, so the command can run again.
TEST_F(Next, TheExclusionListHasItsOwnBound) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check4", "1"));
  ASSERT_TRUE(set("Text1", "05,43"));
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  g.gWorkflowStep = 3;
  count().show();
  front.clearLogs();
  count().Text1->setText("05,06,07,08,09,10,11,12,13,14,44");
  ASSERT_TRUE(pressNext());
  expectRefused("「除外する出目」に２桁の数字が４３より大きい値はありません。");
  EXPECT_EQ(g.gExcludedCount, 0);
}

// 12 is both ticked in the pool and listed for exclusion.
TEST_F(Next, TheSameNumberExcludedAndInThePoolIsRefused) {
  tick({1, 2, 3, 4, 5, 6, 12});
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check4", "1"));
  ASSERT_TRUE(set("Text1", "12,30"));
  ASSERT_TRUE(pressNext());
  expectRefused("「除外する出目」と「決められた数値の中から選ぶ」の両方に同じ値があります。");
  EXPECT_EQ(g.gExcludedCount, 0);
}

// Once Option1(0) switches the fixed numbers off, the same exclusion of 05 passes.
TEST_F(Next, AFixedNumberMustNotBeExcluded) {
  fixNumbers(4, {1, 5, 20, 30});
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check4", "1"));
  ASSERT_TRUE(set("Text1", "05"));
  ASSERT_TRUE(pressNext());
  expectRefused("「数値の個別設定」と「除外する出目」の両方で同じ数字「05」があります。");
  // Not decided in advance, nothing is compared.
  front.clearLogs();
  ASSERT_TRUE(showPage(0));
  ASSERT_TRUE(click("frmKosu", "Option1(0)"));
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
}

struct GapAdjacencyCase {
  int smallestGap;
  const char* adjacency;
  bool refused;
};

void PrintTo(const GapAdjacencyCase& c, std::ostream* os) { printValues(os, c.smallestGap, c.adjacency); }

class SmallestGapAgainstAdjacency : public Next, public ::testing::WithParamInterface<GapAdjacencyCase> {};

// Check1 must be on for the smallest gap to take part in the comparison.
TEST_P(SmallestGapAgainstAdjacency, AGapOfTwoOrMoreLeavesNoNeighbours) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(set("Check1", "1"));
  count().UpDown18->setValue(GetParam().smallestGap);
  ASSERT_TRUE(showPage(2));
  ASSERT_TRUE(set("Combo2", GetParam().adjacency));
  ASSERT_TRUE(pressNext());
  if (GetParam().refused) {
    expectRefused("「出目の間隔の最小最大値」の「最小値を設定する」の値が１以上なので「隣接率」と同時に設定すると矛盾しています。");
  } else {
    EXPECT_TRUE(handedOver());
  }
}

// A gap of 2 conflicts only with the two choices that call for neighbours. A gap of 1 conflicts
// with neither.
INSTANTIATE_TEST_SUITE_P(Cases, SmallestGapAgainstAdjacency,
                         ::testing::Values(GapAdjacencyCase{2, "一つ以上隣接する", true},
                                           GapAdjacencyCase{2, "確率で一つ隣接する", true},
                                           GapAdjacencyCase{2, "一つも隣接しない", false},
                                           GapAdjacencyCase{2, "隣接するかどうか決めない", false},
                                           GapAdjacencyCase{1, "一つ以上隣接する", false}));

// The expected values show that the caption of lblI(3) wins over the spin value for slot 3 (8
// rather than 9). Slot 5 gets 31, and slot 0 keeps its earlier 1. Check6 on page 4 sets
// gFeasibilityAddToList.
TEST_F(Next, TheCountOptionAndItsLabelsGiveTheFixedNumbers) {
  fixNumbers(3, {9, 20, 31});
  count().lblI(3)->setCaption("8");
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(set("Check6", "1"));
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(g.gFixedNumbersMode, 2);
  EXPECT_EQ(g.gFixedNumbers[3], 8);
  EXPECT_EQ(g.gFixedNumbers[5], 31);
  EXPECT_EQ(g.gFixedNumbers[0], 1);  // the other groups keep theirs
  EXPECT_EQ(g.gFeasibilityAddToList, 1);
}

// --- the feasibility run and the way out -------------------------------------------------------------------

TEST_F(Next, WithoutTheCheckNoPleaseWaitWindowIsShown) {
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(set("Check5", "0"));
  bool waited = false;
  // The hook notes whether frmWait was loaded at any pump during the press.
  front.setPumpHook([&] { waited = waited || forms::isLoaded("frmWait"); });
  ASSERT_TRUE(pressNext());
  EXPECT_FALSE(waited);
  EXPECT_EQ(g.gSkipFeasibilityCheck, 1);
  EXPECT_TRUE(handedOver());
}

TEST_F(Next, TheCheckRunsBehindThePleaseWaitWindow) {
  // The press must load exactly one form, the please-wait window, and it must be gone by the
  // hand-over.
  const std::uint64_t loadsBefore = front.formsLoadedCount();
  ASSERT_TRUE(pressNext());
  EXPECT_EQ(front.formsLoadedCount() - loadsBefore, 1u);  // the please-wait window
  EXPECT_TRUE(handedOver());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(count().mFeasible, 0);
  EXPECT_EQ(g.gSkipFeasibilityCheck, 0);
}

TEST_F(Next, ACancelDuringTheCheckBringsTheWindowBack) {
  // Setting the stop flag as soon as the wait window is up acts as a cancel. The command clears
  // the flag, releases busy and shows the window again with state 1, without a message.
  front.setPumpHook([] {
    if (forms::isLoaded("frmWait")) g.gStopProcessing = 1;
  });
  ASSERT_TRUE(pressNext());
  front.setPumpHook(nullptr);
  EXPECT_FALSE(handedOver());
  EXPECT_TRUE(count().isShown());
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Next, TheMainWindowComesToTheFrontOnTopOrAmongTheOthers) {
  ASSERT_TRUE(showPage(4));
  ASSERT_TRUE(set("Check5", "0"));  // no please-wait window, which is topmost too
  // The main window gets one Topmost change when on top and two otherwise. Either way, a
  // bring-to-front request for frmMain is made.
  for (std::uint8_t onTop : {0, 1}) {
    SCOPED_TRACE(int{onTop});
    g.gMainAlwaysOnTop = onTop;
    main().setTopmost(false);
    g.gWorkflowStep = 3;
    count().show();
    front.clearLogs();
    ASSERT_TRUE(pressNext());
    EXPECT_TRUE(handedOver());
    EXPECT_EQ(main().topmost(), onTop == 1);
    EXPECT_EQ(front.changeCount(forms::Prop::Topmost), onTop == 1 ? 1u : 2u);
    EXPECT_THAT(front.windowRequests(), Contains("front:frmMain"));
  }
}

// The page showing at the press is kept in gCountWindowTab. The window stays loaded though hidden,
// and the check on AppData.dat only proves that the file now exists.
TEST_F(Next, LeavingRemembersThePageAndSavesTheSettings) {
  ASSERT_TRUE(showPage(3));
  ASSERT_TRUE(set("Combo1", "少なくとも二つ伝承する"));
  ASSERT_TRUE(pressNext());
  EXPECT_TRUE(handedOver());
  EXPECT_EQ(g.gCountWindowTab, 3);
  EXPECT_EQ(g.gCountWindowState, 0);
  EXPECT_TRUE(count().loaded());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_NE(fileText("AppData.dat"), "<missing>");
}

TEST_F(Next, AValueLabelWithoutANumberEndsInTheCommandsErrorMessage) {
  // An empty Label33 sends the command to its error ending: one box with code 48, the window left
  // up, and busy released.
  count().Label33->setCaption("");
  ASSERT_TRUE(pressNext());
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "「次へ」ボタンを処理中にエラーしました。"}));
  EXPECT_TRUE(count().isShown());
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_FALSE(handedOver());
}

TEST_F(Next, NothingHappensWhileAnotherCommandRuns) {
  // With busy preset, the press does nothing and the flag stays as set, so the test clears it
  // itself.
  g.gCommandBusy = 1;
  ASSERT_TRUE(pressNext());
  EXPECT_FALSE(handedOver());
  EXPECT_EQ(g.gCommandBusy, 1);
  g.gCommandBusy = 0;
}

}  // namespace
}  // namespace kz::testing
