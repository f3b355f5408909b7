// The hand-over: what the main window's summary shows after "次へ(&P)", the copies its
// switches restore from, and the main window's commands and workflow step.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "count_window_fixture.h"
#include "platform/text.h"

namespace kz::testing {
namespace {

// Fixture for the hand-over tests: it adds to OpenCountWindow the press that sends the count
// window's choices to the main window, and a reader for the main window's summary labels.
class HandOver : public OpenCountWindow {
 protected:
  // Clears the front end's logs first, so that later checks see only what this press produced.
  // Being gtest ASSERTs in a void helper, a failed click or a workflow step other than 5 returns
  // only from this helper, and the calling test goes on to its own checks.
  void handOver() {
    front.clearLogs();
    ASSERT_TRUE(click("frmKosu", "Command1"));
    ASSERT_EQ(g.gWorkflowStep, 5) << "no hand-over";
  }
  // Reads the caption of one of frmMain's summary labels, for example lblSosu for the sum.
  std::string summary(const char* label) const { return read("frmMain", label, "caption"); }
};

// --- each field ----------------------------------------------------------------------------------------------

struct FieldCase {
  const char* name;
  // Runs before the hand-over to put the count window in the state under test; an empty lambda
  // keeps the window as it was loaded.
  std::function<void()> set;  // what the user chose in the count window
  // Name of the frmMain label whose caption must equal shown after the hand-over.
  const char* label;
  const char* shown;
  const char* box;  // "" when the field's switch is not looked at
  // Whether the switch in box is expected visible, enabled and ticked (true), or hidden and
  // disabled (false); unused when box is empty.
  bool inForce;
  std::function<std::string()> kept;  // the summary text the main window keeps; nullptr: none
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class Fields : public HandOver, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Fields, TheSummaryShowsTheFieldAndKeepsItsText) {
  const FieldCase& c = GetParam();
  // The choice is applied before the hand-over, because the hand-over reads the count window's
  // controls.
  c.set();
  handOver();
  EXPECT_EQ(summary(c.label), c.shown);
  // An empty box string means this field has no switch to check, so visible, enabled and value are
  // all skipped.
  if (*c.box) {
    EXPECT_EQ(read("frmMain", c.box, "visible"), c.inForce ? "True" : "False");
    EXPECT_EQ(read("frmMain", c.box, "enabled"), c.inForce ? "True" : "False");
    // The value is checked only for a switch in force; a switch that is off is checked only for
    // being hidden and disabled.
    if (c.inForce) {
      EXPECT_EQ(read("frmMain", c.box, "value"), "1");
    }
  }
  // The kept copy must match the same text the label shows, so label and copy cannot drift apart.
  if (c.kept) {
    EXPECT_EQ(c.kept(), c.shown);
  }
}

// The kept summary fields are read through str() and right-trimmed before comparing, so trailing
// padding does not count; the plain std::string copies are compared as they are.
std::string kept(const std::string& s) { return text::rtrim(s); }
count_window::frmKosu& kosu() { return count_window::countForm(); }

// Each case becomes its own test, named after its name field by the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fields,
    ::testing::Values(
        FieldCase{"DataCount", [] {}, "lblDatasu", "100回データ", "", true, nullptr},
        FieldCase{"DaySet", [] {}, "lblYoubi", "月木データ", "", true, nullptr},
        FieldCase{"Sum", [] {}, "lblSosu", "130", "Check1", true, nullptr},
        FieldCase{"OddEvenOff", [] {}, "lblKigu", "奇と偶を決めない", "chkKigu", false,
                  [] { return kept(g.gSummaryOddEvenText.str()); }},
        FieldCase{"OddEven", [] { ua::click("frmKosu", "Option3(10)"); }, "lblKigu",
                  "奇２偶４又は奇３偶３", "chkKigu", true, [] { return kept(g.gSummaryOddEvenText.str()); }},
        FieldCase{"FixedNumbersOff", [] {}, "lblKobetu", "数値は決めておかない", "chkSkobetu", false,
                  [] { return kept(g.gSummaryFixedNumbersText.str()); }},
        FieldCase{"FixedNumbersAsTheLabelsShowThem",
                  [] {
                    // Option1(1) and Option2(1) pick the settings under which two fixed numbers
                    // are shown. uPd(1)=7 and uPd(2)=12 then appear zero-padded and
                    // comma-separated, as "07,12".
                    ua::click("frmKosu", "Option1(1)");
                    ua::click("frmKosu", "Option2(1)");
                    kosu().uPd(1)->setValue(7);
                    kosu().uPd(2)->setValue(12);
                  },
                  "lblKobetu", "07,12", "chkSkobetu", true, [] { return kept(g.gSummaryFixedNumbersText.str()); }},
        FieldCase{"IntervalSumRange",
                  [] {
                    // A low of 5 and a high of 42 show as "範囲指定 5 ～ 42".
                    kosu().UpDown14->setValue(5);
                    kosu().UpDown15->setValue(42);
                  },
                  "lblKankakugoukei", "範囲指定 5 ～ 42", "chkKankaku", true, [] { return g.gSummaryIntervalSumText; }},
        FieldCase{"IntervalSumTensDigit", [] { kosu().UpDown3->setValue(4); }, "lblKankakugoukei",
                  "十の位の数値　4", "chkKankaku", true, [] { return g.gSummaryIntervalSumText; }},
        FieldCase{"IntervalSumOff", [] {}, "lblKankakugoukei", "間隔合計を決めない", "chkKankaku", false,
                  [] { return g.gSummaryIntervalSumText; }},
        FieldCase{"SmallestGap",
                  [] {
                    // Check1 switches the smallest gap on; the spin then sets it to 2, which is
                    // what lblSaisyo shows.
                    kosu().Check1->setValue(1);
                    kosu().UpDown18->setValue(2);
                  },
                  "lblSaisyo", "2", "chkKankakuSyo", true, [] { return kept(g.gSummaryMinGapText.str()); }},
        FieldCase{"LargestGapOff", [] {}, "lblSaidai", "チェックなし", "chkKankakuDai", false,
                  [] { return kept(g.gSummaryMaxGapText.str()); }},
        FieldCase{"CarryOver", [] { kosu().Combo1->setText("少なくとも二つ伝承する"); }, "lblDensyou",
                  "少なくとも二つ伝承する", "chkDensyo", true, [] { return kept(g.gSummaryCarryOverText.str()); }},
        FieldCase{"AdjacencyByChance",
                  [] {
                    // The chance-based adjacency entry takes its percent from UpDown1, so 30 shows
                    // as "30％の確率で一つも隣接しない".
                    kosu().Combo2->setText("確率で一つも隣接しない");
                    kosu().UpDown1->setValue(30);
                  },
                  "lblRinsetu", "30％の確率で一つも隣接しない", "chkRinsetu", true,
                  [] { return kept(g.gSummaryAdjacencyText.str()); }},
        FieldCase{"Excluded",
                  [] {
                    // Check4 switches the exclusion on, so the typed list "05,17" is carried over
                    // as it stands.
                    kosu().Check4->setValue(1);
                    kosu().Text1->setText("05,17");
                  },
                  "lblJgi", "05,17", "chkJogai", true, [] { return g.gSummaryExcludedText; }},
        FieldCase{"PastDrawsOff", [] { kosu().Check3->setValue(0); }, "lblSame", "無効", "chkKakodeme",
                  false, nullptr},
        FieldCase{"ChooseFrom",
                  [] {
                    // Check9 is indexed from zero, so number n is ticked through Check9(n - 1).
                    for (int n : {1, 2, 3, 5, 8, 13, 21}) kosu().Check9(n - 1)->setValue(1);
                    kosu().Check5->setValue(0);  // no six of them add up to 130: the check would stop
                  },
                  "lblSeven", "チェックが有効", "chkKmr", true, [] { return g.gSummaryChooseFromText; }},
        FieldCase{"Average", [] { kosu().Combo3->setText("U2～U4"); }, "lblAveUd", "U2～U4", "chkAve",
                  true, [] { return kept(g.gSummaryAverageText.str()); }},
        FieldCase{"RandomSource", [] { g.gRandomSource = 7; }, "lblRansu", "πとフィボナッチをランダム", "",
                  true, nullptr},
        FieldCase{"Shuffle", [] { g.gShuffleMethod = 1; }, "lblShuffle", "シャッフル2", "", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the main window's state after the hand-over as a whole, not one summary field.
TEST_F(HandOver, TheMainWindowIsReadyToPredict) {
  // 77 is a value no other setting here uses, so finding it in both Label27 and UpDown2 shows that
  // the hand-over copied gRandomDegree.
  g.gRandomDegree = 77;
  handOver();
  EXPECT_TRUE(main().isShown());
  EXPECT_FALSE(count().isShown());
  EXPECT_EQ(read("frmMain", "Command2", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command2", "caption"), "予想(&B)");
  EXPECT_EQ(read("frmMain", "Command2", "backcolor"), "&HFFFF");
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command10", "enabled"), "False");
  EXPECT_EQ(read("frmMain", "Command7", "visible"), "False");
  EXPECT_EQ(read("frmMain", "lblDatasu", "tooltip"), "データ数:100");
  EXPECT_EQ(read("frmMain", "Label27", "caption"), "77");
  EXPECT_EQ(read("frmMain", "UpDown2", "value"), "77");
  // Focus ends on Command5.
  EXPECT_EQ(main().activeControl(), main().control("Command5"));
}

// The numbers are ticked out of order, with 21 first. The tooltip and its kept copy still list
// them ascending, each as two digits.
TEST_F(HandOver, TheChooseFromTooltipListsTheTickedNumbers) {
  for (int n : {21, 1, 2, 3, 5, 8, 13}) count().Check9(n - 1)->setValue(1);
  count().Check5->setValue(0);  // no six of them add up to 130: the check would stop
  handOver();
  EXPECT_EQ(read("frmMain", "lblSeven", "tooltip"), "01,02,03,05,08,13,21");
  EXPECT_EQ(g.gSummaryChooseFromTip, "01,02,03,05,08,13,21");
}

// --- the copies the switches restore from --------------------------------------------------------------------

TEST_F(HandOver, TheCodesAreCopiedBeforeAnySwitchIsTouched) {
  // Option3(3) picks odd-even code 3, which must reach gSavedOddEvenMode and the live
  // gOddEvenMode.
  ASSERT_TRUE(click("frmKosu", "Option3(3)"));
  count().Combo1->setText("確実に一つ伝承する");
  count().Combo2->setText("二つ隣接する");
  count().Combo3->setText("U3D3");
  count().UpDown2->setValue(4);  // the ones digit, code 7
  handOver();
  EXPECT_EQ(g.gSavedOddEvenMode, 3);
  EXPECT_EQ(g.gSavedCarryOverMode, 7);
  EXPECT_EQ(g.gSavedAdjacencyMode, 3);
  EXPECT_EQ(g.gSavedAverageUpDownMode, 4);
  // The ones-digit choice set through UpDown2 arrives as interval-sum code 7.
  EXPECT_EQ(g.gHandoverIntervalSumMode, 7);
  // The interval-sum switch, clear before, ends ticked, and the code is the page's, not the
  // switch's 1.
  EXPECT_EQ(read("frmMain", "chkKankaku", "value"), "1");
  EXPECT_EQ(g.gIntervalSumMode, 7);
  EXPECT_EQ(g.gOddEvenMode, 3);
  // The caption follows the page's code 7, the ones digit, with the spin's value 4.
  EXPECT_EQ(read("frmMain", "lblKankakugoukei", "caption"), "一の位の数値　4");
}

TEST_F(HandOver, TheDaySetOfTheTableDecidesTheWeekdayData) {
  // Reset to 0, so that the 2 below can only come from the hand-over reading Label31.
  g.gWeekdayData = 0;
  count().Label31->setCaption("木データ");
  handOver();
  EXPECT_EQ(g.gWeekdayData, 2);
  EXPECT_EQ(summary("lblYoubi"), "木データ");
}

// --- the sum -----------------------------------------------------------------------------------------------------

TEST_F(HandOver, TheKeptSumIsStoredBeforeTheSwitchIsTicked) {
  // An older sum is kept and the switch was cleared by the user: ticking it must not bring
  // the older sum back.
  g.gSavedTargetSum = 100;
  // The main window's sum switch is cleared, and the sum is not ignored.
  main().Check1->setValue(0);
  g.gIgnoreSum = 0;
  handOver();
  // The carried sum of 130 replaces the older 100 in both the live and the kept variable before
  // the switch is ticked.
  EXPECT_EQ(g.gTargetSum, 130);
  EXPECT_EQ(g.gSavedTargetSum, 130);
  EXPECT_EQ(summary("lblSosu"), "130");
  EXPECT_EQ(read("frmMain", "Check1", "value"), "1");
}

// With the sum ignored, the switch is cleared and hidden, while the kept 120 stays for a later way
// back.
TEST_F(HandOver, WithTheSumIgnoredAfterATickedSwitchTheWayBackStaysOpen) {
  main().Check1->setVisible(true);
  main().Check1->setValue(1);
  g.gSavedTargetSum = 120;
  g.gIgnoreSum = 1;
  handOver();
  EXPECT_EQ(summary("lblSosu"), "なし");
  EXPECT_EQ(read("frmMain", "Check1", "value"), "0");
  EXPECT_EQ(read("frmMain", "Check1", "visible"), "False");
  EXPECT_EQ(read("frmMain", "Check1", "enabled"), "False");
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "True");
  EXPECT_EQ(g.gSavedTargetSum, 120);
}

// --- the favourite word -------------------------------------------------------------------------------------------

TEST_F(HandOver, AWordOfBlanksIsOffAndItsSwitchIsCleared) {
  // The earlier kept word "いぬ" must survive, so a blank word does not overwrite it.
  g.gSummaryWordText = "いぬ";
  main().chkRandKotoba->setVisible(true);
  main().chkRandKotoba->setValue(1);
  g.gUseFavouriteWord = 1;
  // A word of nothing but blanks counts as no word at all.
  g.gFavouriteWord = "   ";
  handOver();
  EXPECT_EQ(summary("lblFav"), "チェックなし");
  EXPECT_EQ(read("frmMain", "chkRandKotoba", "value"), "0");
  EXPECT_EQ(read("frmMain", "chkRandKotoba", "backcolor"), "&HFFFFFF");
  // gUseFavouriteWord drops to 0 because the switch is cleared, not because it is written
  // directly.
  EXPECT_EQ(g.gUseFavouriteWord, 0);  // through the switch's own handler
  EXPECT_EQ(text::rtrim(g.gSummaryWordText.str()), "いぬ");
}

// A real word is shown in lblFav, ticks its switch and becomes the kept copy.
TEST_F(HandOver, AWordInForceIsShownAndKept) {
  g.gUseFavouriteWord = 1;
  g.gFavouriteWord = "さくら";
  handOver();
  EXPECT_EQ(summary("lblFav"), "さくら");
  EXPECT_EQ(read("frmMain", "chkRandKotoba", "value"), "1");
  EXPECT_EQ(text::rtrim(g.gSummaryWordText.str()), "さくら");
}

}  // namespace
}  // namespace kz::testing
