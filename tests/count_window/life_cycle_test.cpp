// The count window's load, its way back and its error exit, the close, "戻る(&Q)", "終了(&Z)"
// and the remembered tab page.
#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "case_printer.h"
#include "count_window_fixture.h"
#include "platform/text.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads a property of a count-window control. A failed read gives "<unreadable>", which fails the
// comparison instead of leaving an empty optional.
std::string kosu(std::string_view control, std::string_view property) {
  return ua::read("frmKosu", control, property).value_or("<unreadable>");
}

// Opened from the sum window with a sum of 130, which is why Label16 reads "総数：130".
TEST_F(CountWindowTest, LoadShowsTheRangeTheStoredConditionsAndTheHeadRows) {
  openFromSumWindow(130);
  ASSERT_TRUE(count().isShown());
  EXPECT_EQ(g.gWorkflowStep, 3);
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  // The close box is greyed while the window is up, so a close can only come through the code's
  // own paths.
  EXPECT_FALSE(count().closeBoxEnabled());
  EXPECT_EQ(kosu("Label16", "caption"), "総数：130");
  EXPECT_EQ(kosu("Label50", "caption"), "100回データ ＞");
  EXPECT_EQ(kosu("Label31", "caption"), "月木データ");
  EXPECT_EQ(kosu("Label30", "caption"), "データ数：100");
  EXPECT_EQ(kosu("List4", "listcount"), "100");
  EXPECT_EQ(kosu("Label43", "caption"), " 2037");
  EXPECT_EQ(kosu("Label51", "caption"), " 2036");
  EXPECT_EQ(kosu("Label46", "caption"), " " + numbersText(realDraws().back()));
  EXPECT_EQ(kosu("Check7", "visible"), "False");
  EXPECT_EQ(kosu("Combo1", "listcount"), "12");
  EXPECT_EQ(kosu("Combo2", "listcount"), "10");
  EXPECT_EQ(kosu("Combo3", "listcount"), "30");
  EXPECT_EQ(kosu("Command17", "tooltip"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  EXPECT_EQ(read("frmMenu", "mnuUp", "visible"), "True");
  // The status line follows the widths its labels take.
  const int rangeEnd = count().Label50->left() + count().Label50->width();
  // For example, Label50 at left 100 and width 900 puts Label31 at 1050; Label30 then starts 200
  // after Label31 ends, and Label16 200 after Label30 ends.
  EXPECT_EQ(count().Label31->left(), rangeEnd + 50);
  EXPECT_EQ(count().Label30->left(), count().Label31->left() + count().Label31->width() + 200);
  EXPECT_EQ(count().Label16->left(), count().Label30->left() + count().Label30->width() + 200);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(CountWindowTest, LoadAfterTheDataCountWindowHidesTheSumAndClosesThatWindow) {
  // Range mode 2 with first draw 1938 shows as "第1938回以降 ＞".
  g.gDataRangeMode = 2;
  g.gDataRangeFromDraw = 1938;
  // With help in the browser the Command17 tooltip changes wording, compared with the load test
  // above.
  g.gHelpInBrowser = 1;
  openFromDataWindow();
  ASSERT_TRUE(count().isShown());
  EXPECT_EQ(kosu("Label16", "visible"), "False");
  EXPECT_EQ(count().List8->height(), 4800 + 500);
  EXPECT_EQ(kosu("Label50", "caption"), "第1938回以降 ＞");
  EXPECT_EQ(kosu("Command17", "tooltip"), "ヘルプＨＰをＩＥで開きます");
  // Opening from the data-count window unloads that window exactly once.
  EXPECT_FALSE(forms::isLoaded("frmData"));
  EXPECT_EQ(forms::instance<StandInDataWindow>().unloads, 1);
  // With the sum not restricted no split is ruled out.
  for (int i = 0; i <= 16; ++i) EXPECT_TRUE(count().Option3(i)->enabled()) << i;
}

// State 1 marks the window as already in use, so a second show must fill no list and leave the
// workflow step at 2.
TEST_F(CountWindowTest, LoadThatFindsTheWindowInUseDoesNothing) {
  g.gCountWindowState = 1;
  g.gWorkflowStep = 2;
  count().show();
  EXPECT_EQ(kosu("List4", "listcount"), "0");
  EXPECT_EQ(kosu("Combo1", "listcount"), "0");
  EXPECT_EQ(g.gWorkflowStep, 2);
}

// --- corrections of the stored values -------------------------------------------------------------

struct Correction {
  // Test name, also used as the gtest suffix.
  const char* name;
  // Writes out-of-range values into the globals before the load.
  std::function<void()> store;
  // Checks, after the load, both the corrected variable and the control that shows it.
  std::function<void()> check;
};

void PrintTo(const Correction& c, std::ostream* os) { *os << c.name; }

class LoadCorrections : public CountWindowTest, public ::testing::WithParamInterface<Correction> {};

// The values are stored before the window opens, because the load is what reads and corrects them.
TEST_P(LoadCorrections, OutOfRangeValuesAreReplacedInTheVariableAndShown) {
  GetParam().store();
  openFromSumWindow(130);
  ASSERT_TRUE(count().isShown());
  GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadCorrections,
    ::testing::Values(
        Correction{"FixedNumbers",
                   [] { g.gFixedNumbers[0] = 0, g.gFixedNumbers[4] = 44, g.gFixedNumbers[9] = 43; },
                   [] {
                     EXPECT_EQ(g.gFixedNumbers[0], 1);
                     EXPECT_EQ(g.gFixedNumbers[4], 1);
                     EXPECT_EQ(kosu("lblI(0)", "caption"), "01");
                     EXPECT_EQ(kosu("lblI(4)", "caption"), "01");
                     EXPECT_EQ(kosu("uPd(4)", "value"), "1");
                     EXPECT_EQ(kosu("lblI(9)", "caption"), "43");
                   }},
        Correction{"IntervalSumValues",
                   [] {
                     // Each bound is given out of order or out of range: a low of 42 against a
                     // high of 5, and a ones digit of 12.
                     g.gIntervalSumFixed = 4, g.gIntervalSumLow = 42, g.gIntervalSumHigh = 5;
                     g.gIntervalSumOddLow = 40, g.gIntervalSumOddHigh = 6, g.gIntervalSumEvenLow = 41;
                     g.gIntervalSumEvenHigh = 7, g.gIntervalSumOnesDigit = 12, g.gIntervalSumTensDigit = 5;
                   },
                   [] {
                     // Traced results: fixed 4 becomes 5, low and high become 5 and 6, odd 5 and
                     // 7, even 6 and 8, and both digits 2.
                     EXPECT_EQ(g.gIntervalSumFixed, 5);
                     EXPECT_EQ(g.gIntervalSumLow, 5);
                     EXPECT_EQ(g.gIntervalSumHigh, 6);
                     EXPECT_EQ(g.gIntervalSumOddLow, 5);
                     EXPECT_EQ(g.gIntervalSumOddHigh, 7);
                     EXPECT_EQ(g.gIntervalSumEvenLow, 6);
                     EXPECT_EQ(g.gIntervalSumEvenHigh, 8);
                     EXPECT_EQ(g.gIntervalSumOnesDigit, 2);  // not the lower bound
                     EXPECT_EQ(g.gIntervalSumTensDigit, 2);
                     EXPECT_EQ(kosu("Label15", "caption"), "5");
                     EXPECT_EQ(kosu("UpDown17", "value"), "8");
                     EXPECT_EQ(kosu("Label32", "caption"), "2");
                     EXPECT_EQ(kosu("UpDown3", "value"), "2");
                   }},
        Correction{"Codes",
                   [] { g.gCarryOverMode = 12, g.gAverageUpDownMode = 30, g.gAdjacencyMode = 10; },
                   [] {
                     EXPECT_EQ(g.gCarryOverMode, 0);
                     EXPECT_EQ(g.gAverageUpDownMode, 0);
                     EXPECT_EQ(g.gAdjacencyMode, 0);
                     EXPECT_EQ(kosu("Combo1", "text"), "伝承するかどうか決めない");
                     EXPECT_EQ(kosu("Combo3", "text"), "平均上下で決めない");
                     EXPECT_EQ(kosu("Combo2", "text"), "隣接するかどうか決めない");
                     EXPECT_EQ(kosu("lblPrb", "enabled"), "False");
                   }},
        Correction{"SmallGapTooSmallLargeGapTooSmall",
                   [] { g.gMinGap = 0, g.gMaxGap = 9; },
                   [] {
                     EXPECT_EQ(g.gMinGap, 1);
                     EXPECT_EQ(g.gMaxGap, 38);  // its upper bound
                     EXPECT_EQ(kosu("Label33", "caption"), "1");
                     EXPECT_EQ(kosu("Label34", "caption"), "38");
                   }},
        Correction{"SmallGapTooLargeLargeGapTooLarge",
                   [] { g.gMinGap = 9, g.gMaxGap = 39, g.gMinGapOn = 1; },
                   [] {
                     EXPECT_EQ(g.gMinGap, 1);
                     EXPECT_EQ(g.gMaxGap, 38);
                     EXPECT_EQ(g.gMinGapOn, 1);
                     EXPECT_EQ(kosu("Check1", "value"), "1");
                   }},
        Correction{"AdjacencyPercentAndAnalysisThreshold",
                   [] { g.gAdjacencyPercent = 101, g.gAnalysisThreshold = 0; },
                   [] {
                     EXPECT_EQ(g.gAdjacencyPercent, 50);
                     EXPECT_EQ(kosu("lblPrb", "caption"), "50");
                     EXPECT_EQ(g.gAnalysisThreshold, 10);
                     EXPECT_EQ(kosu("Label58", "caption"), "10");
                     EXPECT_EQ(kosu("UpDown21", "value"), "10");
                   }},
        Correction{"AnalysisThresholdAboveItsSpin", [] { g.gAnalysisThreshold = 1001; },
                   [] { EXPECT_EQ(g.gAnalysisThreshold, 10); }},
        Correction{"SampleCountOfAThousand", [] { g.gFeasibilitySampleCount = 1000; },
                   [] {
                     EXPECT_EQ(g.gFeasibilitySampleCount, 6000);
                     EXPECT_EQ(kosu("Label39", "caption"), "6000");
                   }},
        Correction{"SampleCountOutsideItsSpin", [] { g.gFeasibilitySampleCount = 20000; },
                   [] { EXPECT_EQ(g.gFeasibilitySampleCount, 6000); }},
        Correction{"SampleCountInRangeStays", [] { g.gFeasibilitySampleCount = 6100; },
                   [] {
                     EXPECT_EQ(g.gFeasibilitySampleCount, 6100);
                     EXPECT_EQ(kosu("Label39", "caption"), "6100");
                     EXPECT_EQ(kosu("UpDown20", "value"), "6100");
                   }},
        Correction{"TabBeyondThePages", [] { g.gCountWindowTab = 7; },
                   [] {
                     EXPECT_EQ(g.gCountWindowTab, 0);
                     EXPECT_EQ(kosu("SSTab1", "tab"), "0");
                   }},
        Correction{"StoredTicksSwitchThePoolOn",
                   [] {
                     g.gChooseFromOn = 0;
                     for (int n : {3, 9, 27}) g.gNumberChecked[n - 1] = 1;
                   },
                   [] {
                     EXPECT_EQ(g.gChooseFromOn, 1);
                     EXPECT_EQ(kosu("Check10", "value"), "1");
                     EXPECT_EQ(kosu("Check9(8)", "value"), "1");
                     EXPECT_EQ(kosu("lblSevenCheck", "caption"), "最低７つ以上の出目にチェックを入れて下さい。");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the copies kept across control writes -------------------------------------------------------------

struct OddEvenCase {
  // The sum the window is opened with; odd or even, it decides which splits are ruled out.
  int targetSum;
  bool ignoreSum;
  // Odd-even code stored before the load.
  int stored;
  // Code expected after the load, which is also the option expected selected.
  int shown;
};

// Prints sum, ignore flag and stored code, so a failing case can be told apart.
void PrintTo(const OddEvenCase& c, std::ostream* os) { printValues(os, c.targetSum, c.ignoreSum, c.stored); }

class ParityGreying : public CountWindowTest, public ::testing::WithParamInterface<OddEvenCase> {};

TEST_P(ParityGreying, ASplitTheSumCannotHaveIsOffAndFallsBackToNone) {
  const OddEvenCase& c = GetParam();
  // The global is a std::uint8_t, hence the cast.
  g.gOddEvenMode = static_cast<std::uint8_t>(c.stored);
  if (c.ignoreSum) {
    openFromDataWindow();
  } else {
    openFromSumWindow(c.targetSum);
  }
  EXPECT_EQ(g.gOddEvenMode, c.shown);
  EXPECT_TRUE(count().Option3(c.shown)->value());
  for (int i = 1; i <= 7; ++i) {
    // A split is ruled out when its oddness matches the sum's. With 157, split 1 is out and split
    // 2 stays. With 158, split 4 is out and split 3 stays. With the sum ignored, none is out.
    const bool ruledOut = !c.ignoreSum && (i % 2 == 1) == (c.targetSum % 2 == 1);
    EXPECT_EQ(count().Option3(i)->enabled(), !ruledOut) << "split " << i;
  }
}

// The code 20 is beyond the options and comes back as 16. The 150 case ignores the sum, so code 1
// stays.
INSTANTIATE_TEST_SUITE_P(Cases, ParityGreying,
                         ::testing::Values(OddEvenCase{157, false, 1, 0},   // odd sum: all odd is out
                                           OddEvenCase{158, false, 4, 0},   // even sum: three odd is out
                                           OddEvenCase{158, false, 3, 3},
                                           OddEvenCase{157, false, 2, 2},
                                           OddEvenCase{150, true, 1, 1},
                                           OddEvenCase{157, false, 20, 16}));

TEST_F(CountWindowTest, TheStoredIntervalSumCodeSurvivesTheSpinWrites) {
  // Every value differs from the design, so every spin write selects its code's option.
  g.gIntervalSumMode = 7;
  // After the load, code 7 must still be stored and its option selected.
  openFromSumWindow(130);
  EXPECT_EQ(g.gIntervalSumMode, 7);
  EXPECT_TRUE(count().Option4(7)->value());
  EXPECT_EQ(kosu("Label10", "caption"), "5");
}

TEST_F(CountWindowTest, AReloadAfterGoingBackKeepsTheFixedNumbersSwitchAndCount) {
  // Back from the count window the workflow is at step 3, where a fixed-number spin written
  // by the load selects its group's count.
  for (int i = 0; i < 10; ++i) g.gFixedNumbers[i] = static_cast<std::uint8_t>(20 + i);
  // Fixed numbers are switched off but the kept mode is 1, and step 3 is the state after going
  // back.
  g.gFixedNumbersOn = 0;
  g.gFixedNumbersMode = 1;
  g.gWorkflowStep = 3;
  openFromSumWindow(130);
  EXPECT_EQ(g.gFixedNumbersOn, 0);
  EXPECT_EQ(g.gFixedNumbersMode, 1);
  EXPECT_TRUE(count().Option1(0)->value());
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(count().Option2(k)->value()) << k;
  // lblI(6) shows the stored 26 (20 + 6) even though the switch is off.
  EXPECT_EQ(kosu("lblI(6)", "caption"), "26");

  // Switched on, the stored count comes back.
  g.gFixedNumbersOn = 1;
  // Marks the window not in use and allows the close, so unload goes through before the window
  // reopens.
  g.gCountWindowState = 0;
  g.gClosingCountWindow = 1;
  count().unload();
  openFromSumWindow(130);
  EXPECT_TRUE(count().Option1(1)->value());
  EXPECT_TRUE(count().Option2(1)->value());
  EXPECT_EQ(g.gFixedNumbersMode, 1);
}

// --- the way back, the error exit --------------------------------------------------------------------

// Presses "キャンセル(&A)" once the given column of the table holds more than `rows` rows.
void cancelWhenBuilt(forms::HeadlessFrontEnd& front, std::string column, int rows) {
  // The hook runs on every message pump. It captures the column and row count by value, and done
  // makes it act only once.
  front.setPumpHook([column, rows, done = false]() mutable {
    // Does nothing once the window has gone, for example after the way back.
    if (done || !forms::isLoaded("frmKosu")) return;
    if (std::stoi(kosu(column, "listcount")) <= rows) return;
    done = true;
    // Cancel is simulated by raising gStopProcessing directly, not by clicking a button.
    g.gStopProcessing = 1;
  });
}

// Ten rows into List4 the build is stopped. The window must go back to the sum window with box 48
// and clear the stop flag.
TEST_F(CountWindowTest, CancelWhileTheTableIsBuiltGoesBackToTheSumWindowWithItsMessage) {
  cancelWhenBuilt(front, "List4", 10);
  openFromSumWindow(130);
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "過去データを取得中にエラーまたは中止されました。"}));
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(forms::instance<StandInSumWindow>().isShown());
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCountWindowState, 0);
}

// Stopped while List10 fills, the window goes back without any message box.
TEST_F(CountWindowTest, CancelDuringTheRokuyoGoesBackWithoutAMessage) {
  cancelWhenBuilt(front, "List10", 5);
  openFromSumWindow(130);
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(forms::instance<StandInSumWindow>().isShown());
}

// With the sum ignored, the same cancel goes back to the data-count window instead.
TEST_F(CountWindowTest, CancelWithTheSumIgnoredGoesBackToTheDataCountWindow) {
  cancelWhenBuilt(front, "List4", 10);
  openFromDataWindow();
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "過去データを取得中にエラーまたは中止されました。"}));
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(forms::instance<StandInDataWindow>().isShown());
  EXPECT_EQ(g.gCountWindowState, 0);
}

TEST_F(CountWindowTest, AnUnexpectedFailureDuringTheLoadEndsTheProgram) {
  // Throws once, the first time the pump sees gCountWindowState at 2, the value it has while the
  // load runs.
  front.setPumpHook([failed = false]() mutable {
    if (failed || g.gCountWindowState != 2) return;
    failed = true;
    throw std::runtime_error("a failure inside the load");
  });
  openFromDataWindow();
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "「個数決定画面」を起動中にエラーしました、終了します。"}));
  // The failure ends the program: gProgramEnding is set and the data-count window is unloaded
  // once.
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(forms::programEnding());
  EXPECT_EQ(forms::instance<StandInDataWindow>().unloads, 1);
}

// --- the close --------------------------------------------------------------------------------------------

TEST_F(CountWindowTest, ACloseNobodyAllowedIsRefusedButStillStoresWhatTheControlsHold) {
  // Without gClosingCountWindow set, the unload is refused. The typed lists, the fixed number, and
  // the code picked on page 1 are stored anyway.
  openFromSumWindow(130);
  count().Text1->setText("05,12");
  count().Text2->setText("08,15");
  count().lblI(3)->setCaption("7");
  ASSERT_TRUE(ua::setValue("frmKosu", "SSTab1", "1").done());
  ASSERT_TRUE(click("frmKosu", "Option4(3)"));
  EXPECT_FALSE(count().unload());
  EXPECT_TRUE(loaded());
  // The in-use state is cleared even though the window stays loaded.
  EXPECT_EQ(g.gCountWindowState, 0);
  EXPECT_EQ(text::rtrim(g.gExcludedListText.str()), "05,12");
  EXPECT_EQ(text::rtrim(g.gIntervalSumListText.str()), "08,15");
  EXPECT_EQ(g.gFixedNumbers[3], 7);
  EXPECT_EQ(g.gIntervalSumMode, 3);
  EXPECT_EQ(ua::close("frmKosu").outcome, ua::Outcome::Ignored);  // the close box is greyed
}

struct TidyCase {
  // Text typed into both list boxes.
  const char* typed;
  // Text expected in both stored lists after the close.
  const char* stored;
};

// Prints only the typed text.
void PrintTo(const TidyCase& c, std::ostream* os) { printValues(os, c.typed); }

class CloseTidiesTheLists : public CountWindowTest, public ::testing::WithParamInterface<TidyCase> {};

TEST_P(CloseTidiesTheLists, BlanksGoAndAMalformedStartEmptiesTheBox) {
  openFromSumWindow(130);
  count().Text1->setText(GetParam().typed);
  count().Text2->setText(GetParam().typed);
  // Allows the close, and the flag is expected back at 0 afterwards.
  g.gClosingCountWindow = 1;
  ASSERT_TRUE(count().unload());
  EXPECT_EQ(text::rtrim(g.gExcludedListText.str()), GetParam().stored);
  EXPECT_EQ(text::rtrim(g.gIntervalSumListText.str()), GetParam().stored);
  EXPECT_EQ(g.gClosingCountWindow, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseTidiesTheLists,
                         // Short texts as the running check lets them stand; the others over 29
                         // characters, which it never judges.
                         ::testing::Values(TidyCase{"01,02,1", "01,02,1"}, TidyCase{"01,", "01,"},
                                           TidyCase{"01,0", "01,0"},
                                           TidyCase{"1,2,3,04,05,06,07,08,09,10,11,12", ""},
                                           TidyCase{"01,,2,04,05,06,07,08,09,10,11,12", ""},
                                           TidyCase{"0 5,1　2,03,04,05,06,07,08,09,10,11",
                                                    "05,12,03,04,05,06,07,08,09,10,11"}));

// The exclusion was on but no list was typed, so the close turns it off.
TEST_F(CountWindowTest, AnEmptyExclusionListSwitchesTheExclusionOffAtTheClose) {
  g.gExcludeOn = 1;
  openFromSumWindow(130);
  ASSERT_EQ(kosu("Check4", "value"), "1");
  g.gClosingCountWindow = 1;
  ASSERT_TRUE(count().unload());
  EXPECT_EQ(g.gExcludeOn, 0);
}

// --- 戻る(&Q) and 終了(&Z) -------------------------------------------------------------------------------

TEST_F(CountWindowTest, BackReturnsToTheSumWindowAndLeavesTheMainWindowWaiting) {
  // Command3 is the way back. The main window's sum, Label3 and predict button are filled
  // beforehand so that their reset can be seen.
  openFromSumWindow(130);
  g.gExcludeOn = 1;
  count().Check4->setValue(1);
  main().Command2->setEnabled(true);
  main().lblSosu->setCaption("130");
  main().Label3->setCaption("17");
  ASSERT_TRUE(click("frmKosu", "Command3"));
  EXPECT_FALSE(loaded());
  EXPECT_TRUE(forms::instance<StandInSumWindow>().isShown());
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_EQ(g.gWorkflowStep, 3);
  EXPECT_EQ(g.gExcludeOn, 0);  // an empty list switched the exclusion off
  // The main window drops back to waiting: Label3 shows "?", the sum is blank, and both commands
  // are disabled.
  EXPECT_EQ(read("frmMain", "Label3", "caption"), "?");
  EXPECT_EQ(read("frmMain", "lblSosu", "caption"), "");
  EXPECT_EQ(read("frmMain", "Command2", "enabled"), "False");
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "False");
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gClosingCountWindow, 0);
}

// With the sum ignored, the way back opens the data-count window. That window's load closes this
// one.
TEST_F(CountWindowTest, BackWithTheSumIgnoredOpensTheDataCountWindowWhoseLoadClosesThisOne) {
  auto& data = forms::instance<StandInDataWindow>();
  openFromDataWindow();
  ASSERT_FALSE(forms::isLoaded("frmData"));
  // The sum window is loaded too, so the test can check that the data-count load unloads it as
  // well.
  forms::instance<StandInSumWindow>().load();  // left over from an earlier way through the sum window
  // The data-count window's load unloads the sum and count windows itself.
  data.duringLoad = [] {
    // Each pair holds a form name and a pointer to the ModuleState flag that allows that form's
    // close. The flag is set before the unload, so neither unload is refused.
    for (auto [name, flag] : {std::pair{"frmSosu", &ModuleState::gClosingSumWindow},
                              std::pair{"frmKosu", &ModuleState::gClosingCountWindow}}) {
      if (forms::Form* f = forms::findLoadedForm(name)) {
        g.*flag = 1;
        f->unload();
      }
    }
  };
  ASSERT_TRUE(click("frmKosu", "Command3"));
  EXPECT_FALSE(loaded());
  EXPECT_FALSE(forms::isLoaded("frmSosu"));
  EXPECT_TRUE(data.isShown());
  EXPECT_EQ(g.gCountWindowState, 0);
  EXPECT_EQ(g.gClosingCountWindow, 0);  // no allow-close left behind for a later close
  EXPECT_EQ(g.gClosingSumWindow, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
}

// While another command is marked busy, Command3 changes nothing and the window stays shown.
TEST_F(CountWindowTest, BackWhileAnotherCommandRunsDoesNothing) {
  openFromSumWindow(130);
  g.gCommandBusy = 1;
  ASSERT_TRUE(click("frmKosu", "Command3"));
  EXPECT_TRUE(count().isShown());
  // Cleared again so that the busy flag ends with this test's check.
  g.gCommandBusy = 0;
}

TEST_F(CountWindowTest, QuitAnsweredNoLeavesEverythingAsItWas) {
  openFromSumWindow(130);
  // Queues No as the answer to the next message box, the quit confirmation.
  answer(MsgResult::No);
  ASSERT_TRUE(click("frmKosu", "Command4"));
  EXPECT_THAT(boxes(), ElementsAre(Box{35, "Kazusoraを終了します、よろしいですか？"}));
  EXPECT_TRUE(count().isShown());
  EXPECT_TRUE(forms::isLoaded("frmMain"));
  EXPECT_FALSE(forms::programEnding());
  EXPECT_EQ(g.gCountWindowState, 1);
}

// Yes stores the lists from the controls and writes them to AppData.dat.
TEST_F(CountWindowTest, QuitAnsweredYesStoresTheListsAndSavesThem) {
  openFromSumWindow(130);
  count().Text1->setText("05,12");
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmKosu", "Command4"));
  EXPECT_TRUE(forms::programEnding());
  EXPECT_EQ(text::rtrim(g.gExcludedListText.str()), "05,12");
  // "05,12" appears between '#' and '@', the file's last field.
  EXPECT_NE(fileText("AppData.dat").find("#05,12@"), std::string::npos);  // the last field
}

// --- the tab page --------------------------------------------------------------------------------------------

TEST_F(CountWindowTest, TheChosenPageIsRememberedAndShownAtTheNextLoad) {
  openFromSumWindow(130);
  // Moving to page 2 stores 2 in gCountWindowTab right away.
  ASSERT_TRUE(ua::setValue("frmKosu", "SSTab1", "2").done());
  EXPECT_EQ(g.gCountWindowTab, 2);
  g.gClosingCountWindow = 1;
  count().unload();
  // Overwritten with 4 before reopening, so the page shown must come from the variable and not
  // from the page last seen.
  g.gCountWindowTab = 4;
  openFromSumWindow(130);
  EXPECT_EQ(kosu("SSTab1", "tab"), "4");
}

}  // namespace
}  // namespace kz::testing
