// The main window after the start-up: summary switches, the word editor and the random
// source, the manual shuffle, copy, the quick memo pane, the workflow start and the way back
// to the count window.
#include <gmock/gmock.h>

#include "core/settings_file.h"
#include "main_window/frm_fav.h"
#include "main_window_fixture.h"
#include "shared_windows/frm_wait.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A started program whose count window has handed its conditions over: a few of what the
// hand-over does, enough for the switches and the commands to be reachable.
class HandedOver : public MainWindowTest {
 protected:
  // Each test starts with the program running and the main window shown. The start-up's logs are
  // cleared, so the boxes and requests a test checks come from its own steps only. The workflow
  // step is set to 5, the value that the refusing and busy tests expect to find unchanged
  // afterwards.
  void SetUp() override {
    MainWindowTest::SetUp();
    start();
    ASSERT_TRUE(main().isShown());
    front.clearLogs();
    g.gWorkflowStep = 5;
  }
  // Shows the switch, stores the saved value the hand-over would store and ticks it.
  void handOver(const char* box) {
    // The control is used without a null check, so box must name one of the main window's
    // controls. The tests expect the switch's on state straight after this call, with no click, so
    // setting Value alone has to run the switch's on path.
    forms::Control* c = main().control(box);
    c->setVisible(true);
    c->setEnabled(true);
    c->setProperty("Value", 1);
  }
  // Sets exactly six number labels, indexes 0 to 5, so numbers must hold at least six entries.
  void showNumbers(std::vector<std::string> numbers) {
    for (int i = 0; i < 6; ++i) main().numberLabel(i).setCaption(numbers[static_cast<std::size_t>(i)]);
  }
};

// --- summary switches ----------------------------------------------------------------------------------

struct SwitchCase {
  // The check box that is clicked. The label whose caption shows the condition, and the shape
  // whose back colour marks the switch on or off, sit beside it.
  const char* box;
  const char* label;
  const char* shape;
  std::function<void()> store;  // the saved value and summary text the hand-over stores
  // Reads the mode the switch drives. It reads 0 once the switch is off and onValue once it is on
  // again.
  std::function<int()> variable;
  // For chkKigu this is 9, taken from the gSavedOddEvenMode that store sets. The cases whose store
  // leaves no saved mode expect 1.
  int onValue;
  const char* onText;
  const char* offText;
};

// Lets gtest print a case by its box alone, since a std::function member cannot be printed.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.box; }

class SummarySwitch : public HandedOver, public ::testing::WithParamInterface<SwitchCase> {};

// Traced for chkKigu: store saves mode 9, handOver ticks the box, so gOddEvenMode reads 9 and the
// label shows "奇２、３、４". The first click gives 0 and "奇と偶を決めない" with the off colours. The second
// click gives 9 again.
TEST_P(SummarySwitch, OffSetsTheOffValueAndOnRestoresTheHandedOverOne) {
  const SwitchCase& c = GetParam();
  c.store();
  handOver(c.box);
  EXPECT_EQ(c.variable(), c.onValue);
  EXPECT_EQ(read("frmMain", c.label, "caption"), c.onText);
  EXPECT_EQ(read("frmMain", c.shape, "backcolor"), "&HC0FFFF");

  ASSERT_TRUE(click("frmMain", c.box));
  EXPECT_EQ(c.variable(), 0);
  EXPECT_EQ(read("frmMain", c.label, "caption"), c.offText);
  EXPECT_EQ(read("frmMain", c.shape, "backcolor"), "&HFFFFFF");
  // Off also turns the box's own back colour to the off colour, as well as the shape's.
  EXPECT_EQ(read("frmMain", c.box, "backcolor"), "&HFFFFFF");

  ASSERT_TRUE(click("frmMain", c.box));
  EXPECT_EQ(c.variable(), c.onValue);
  EXPECT_EQ(read("frmMain", c.label, "caption"), c.onText);
  // After turning back on, the box's back colour is checked rather than the shape's.
  EXPECT_EQ(read("frmMain", c.box, "backcolor"), "&HC0FFFF");
}

// The name generator makes each case's name its box, e.g. chkKigu, so a failure names the switch
// it belongs to.
INSTANTIATE_TEST_SUITE_P(
    Cases, SummarySwitch,
    ::testing::Values(
        SwitchCase{"chkKigu", "lblKigu", "Shape16",
                   [] { g.gSavedOddEvenMode = 9, g.gSummaryOddEvenText = "奇２、３、４"; },
                   [] { return int{g.gOddEvenMode}; }, 9, "奇２、３、４", "奇と偶を決めない"},
        SwitchCase{"chkKankaku", "lblKankakugoukei", "Shape19",
                   [] { g.gSavedIntervalSumMode = 2, g.gSummaryIntervalSumText = "10～20 "; },
                   [] { return int{g.gIntervalSumMode}; }, 2, "10～20 ", "数値は決めておかない"},
        SwitchCase{"chkRinsetu", "lblRinsetu", "Shape25",
                   [] { g.gSavedAdjacencyMode = 3, g.gSummaryAdjacencyText = "二つ隣接する"; },
                   [] { return int{g.gAdjacencyMode}; }, 3, "二つ隣接する", "隣接するかどうか決めない"},
        SwitchCase{"chkJogai", "lblJgi", "Shape23", [] { g.gSummaryExcludedText = "05,17"; },
                   [] { return int{g.gExcludeOn}; }, 1, "05,17", "チェックなし"},
        SwitchCase{"chkKakodeme", "lblSame", "Shape24", [] {}, [] { return int{g.gSkipPastDraws}; }, 1, "有効",
                   "無効"},
        SwitchCase{"chkKankakuSyo", "lblSaisyo", "Shape20", [] { g.gSummaryMinGapText = "3"; },
                   [] { return int{g.gMinGapOn}; }, 1, "3", "チェックなし"}),
    [](const auto& info) { return std::string(info.param.box); });

// The switch's tooltip text is carried onto lblSeven while it is on. Turning it off empties the
// tooltip and clears gChooseFromOn.
TEST_F(HandedOver, ChooseFromSwitchCarriesItsTooltip) {
  g.gSummaryChooseFromText = "01,05,07";
  g.gSummaryChooseFromTip = "3個の数値から選ぶ";
  handOver("chkKmr");
  EXPECT_EQ(read("frmMain", "lblSeven", "tooltip"), "3個の数値から選ぶ");
  click("frmMain", "chkKmr");
  EXPECT_EQ(read("frmMain", "lblSeven", "tooltip"), "");
  EXPECT_EQ(g.gChooseFromOn, 0);
}

// Positions 1 and 2 of gFixedNumbers go to the first two balls, and their shapes take the fixed
// fill. The balls start as 01 to 06, so "?" on the third ball shows that the switch overwrote it.
// Turning the switch off puts "?" back and the white fill.
TEST_F(HandedOver, FixedNumberSwitchRedrawsTheBalls) {
  g.gFixedNumbersMode = 1;
  g.gFixedNumbers[1] = 5;
  g.gFixedNumbers[2] = 38;
  showNumbers({"01", "02", "03", "04", "05", "06"});
  handOver("chkSkobetu");
  EXPECT_EQ(read("frmMain", "lblKobetu", "caption"), "05,38");
  EXPECT_EQ(read("frmMain", "Label1", "caption"), "05");
  EXPECT_EQ(read("frmMain", "Label2", "caption"), "38");
  EXPECT_EQ(read("frmMain", "Label3", "caption"), "?");
  EXPECT_EQ(read("frmMain", "Shape10", "fillcolor"), "&HFF");
  EXPECT_EQ(read("frmMain", "Shape11", "fillcolor"), "&HFF");
  EXPECT_EQ(read("frmMain", "Shape12", "fillcolor"), "&HFFFFFF");
  click("frmMain", "chkSkobetu");
  EXPECT_EQ(g.gFixedNumbersOn, 0);
  EXPECT_EQ(read("frmMain", "Label1", "caption"), "?");
  EXPECT_EQ(read("frmMain", "Shape10", "fillcolor"), "&HFFFFFF");
  EXPECT_EQ(read("frmMain", "lblKobetu", "caption"), "数値は決めておかない");
}

TEST_F(HandedOver, SumSwitchOffRefusesTheWayBack) {
  g.gSavedTargetSum = 130;
  handOver("Check1");
  // Command4 is enabled first, so that the test sees turning the sum off disable it and turning it
  // on enable it again.
  main().Command4->setEnabled(true);
  EXPECT_EQ(g.gIgnoreSum, 0);
  EXPECT_EQ(read("frmMain", "lblSosu", "caption"), "130");
  click("frmMain", "Check1");
  EXPECT_EQ(g.gIgnoreSum, 1);
  EXPECT_EQ(read("frmMain", "lblSosu", "caption"), "なし");
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "False");
  click("frmMain", "Check1");
  // Turning the sum back on restores gTargetSum from gSavedTargetSum, 130 here.
  EXPECT_EQ(g.gTargetSum, 130);
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "True");
}

// chkRandKotoba is handed over so that lblFav opens the editor. A click on any other switch then
// hides Frame1 and empties Text2.
TEST_F(HandedOver, SwitchClickClosesTheWordEditor) {
  g.gFavouriteWord = "ことば";
  handOver("chkRandKotoba");
  handOver("chkKigu");
  ASSERT_TRUE(click("frmMain", "lblFav"));
  EXPECT_EQ(read("frmMain", "Frame1", "visible"), "True");
  EXPECT_EQ(read("frmMain", "Text2", "text"), "ことば");
  click("frmMain", "chkKigu");
  EXPECT_EQ(read("frmMain", "Frame1", "visible"), "False");
  EXPECT_EQ(read("frmMain", "Text2", "text"), "");
}

// --- word, random source -----------------------------------------------------------------------------

TEST_F(HandedOver, WordEditorAppliesANewWordAndItsValue) {
  g.gUseFavouriteWord = 1;
  handOver("chkRandKotoba");
  click("frmMain", "lblFav");
  // The box is emptied first, so that the typed text is all it holds.
  ua::setValue("frmMain", "Text2", "");
  ASSERT_TRUE(ua::typeText("frmMain", "Text2", "A#B@").done());
  EXPECT_EQ(read("frmMain", "Text2", "text"), "AB");
  // One beep for each refused separator: '#' and '@' give 2.
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 2);
  click("frmMain", "cmdChange");
  // The stored word is padded with spaces to ten characters: "AB" plus 8 spaces. "ことば" in the
  // blank-word test gets 7.
  EXPECT_EQ(g.gWordValue, 5);
  EXPECT_EQ(g.gFavouriteWord.str(), "AB        ");
  EXPECT_EQ(read("frmMain", "lblFav", "caption"), "AB        ");
  EXPECT_EQ(read("frmMain", "Frame1", "visible"), "False");
}

// A paste passes the key filter as one edit: the separators it brings go all the same.
TEST_F(HandedOver, WordEditorKeepsThePastedSeparatorsOut) {
  handOver("chkRandKotoba");
  click("frmMain", "lblFav");
  ua::setValue("frmMain", "Text2", "");
  // Calls are cleared so that only the paste's beeps are counted.
  desktop->calls.clear();
  ASSERT_TRUE(ua::paste("frmMain", "Text2", "C#D@E").done());
  EXPECT_EQ(read("frmMain", "Text2", "text"), "CDE");
  // One beep for the whole paste, although it brought two separators; typing gave one per key.
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 1);
  click("frmMain", "cmdChange");
  EXPECT_EQ(g.gFavouriteWord.str(), "CDE       ");
}

// A word copied with its line end ("さくら" CR LF, the usual copy of a word) loses the line
// break in the box, silently: the word stored and its value are those of "さくら" (7, where
// the line end would make it 9), as the data-count window's word box keeps it.
TEST_F(HandedOver, WordEditorKeepsAPastedLineBreakOut) {
  g.gUseFavouriteWord = 1;
  handOver("chkRandKotoba");
  const struct {
    const char* name;
    const char* pasted;
    int beeps;
  } cases[] = {
      {"CR LF after the word", "さくら\r\n", 0},
      {"LF and CR inside it", "さ\nく\rら", 0},
      {"a separator too", "さく#ら\r\n", 1},
  };
  // The editor is opened again for each case, because cmdChange closes it, as the first word test
  // shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    click("frmMain", "lblFav");
    ua::setValue("frmMain", "Text2", "");
    desktop->calls.clear();
    ASSERT_TRUE(ua::paste("frmMain", "Text2", c.pasted).done());
    EXPECT_EQ(read("frmMain", "Text2", "text"), "さくら");
    EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), c.beeps);
    click("frmMain", "cmdChange");
    // The stored word is "さくら" padded to ten characters: no line-break character is kept.
    EXPECT_EQ(g.gFavouriteWord.str(), "さくら       ");
    EXPECT_EQ(g.gWordValue, 7);
  }
}

// The editor takes each character as the settings file will keep it ("〜" and "−" as the "～"
// and "－" CP932 reads back, "¥" as "￥", an emoji as "?"), so the word applied has the same
// value after a restart, where the editor shows the word as the file gives it back.
TEST_F(HandedOver, WordEditorsValueIsTheSameAfterARestart) {
  const struct {
    const char* word;
    bool pasted;       // else typed
    const char* kept;  // the box's text
    int value;
  } cases[] = {
      {"〜−", false, "～－", 5},
      {"デフォルト〜", true, "デフォルト～", 7},
      {"¥", false, "￥", 7},
      {"\xF0\x9F\x98\x80", true, "?", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The editor is opened the same way before and after the restart. The second reading of the
    // box and of the value then comes from the word the restarted program reads back.
    const auto openWordEditor = [this] {
      g.gUseFavouriteWord = 1;
      handOver("chkRandKotoba");
      click("frmMain", "lblFav");
    };
    openWordEditor();
    ua::setValue("frmMain", "Text2", "");
    // Each case is either pasted or typed, as its flag says, because the two take different paths
    // through the box's key filter.
    ASSERT_TRUE((c.pasted ? ua::paste("frmMain", "Text2", c.word) : ua::typeText("frmMain", "Text2", c.word)).done());
    EXPECT_EQ(read("frmMain", "Text2", "text"), c.kept);
    click("frmMain", "cmdChange");
    EXPECT_EQ(g.gWordValue, c.value) << "in the run it is typed in";

    // The settings file written here is what restart reads. The box must then show c.kept again
    // and give the same value.
    prcSaveSettings();
    restart();
    openWordEditor();
    EXPECT_EQ(read("frmMain", "Text2", "text"), c.kept);
    click("frmMain", "cmdChange");
    EXPECT_EQ(g.gWordValue, c.value) << "after a restart";
  }
}

// A word of spaces only is refused: the editor stays open and the stored word keeps "ことば" with its
// padding.
TEST_F(HandedOver, BlankWordChangesNothing) {
  g.gFavouriteWord = "ことば";
  handOver("chkRandKotoba");
  click("frmMain", "lblFav");
  ua::setValue("frmMain", "Text2", "   ");
  click("frmMain", "cmdChange");
  EXPECT_EQ(read("frmMain", "Frame1", "visible"), "True");
  EXPECT_EQ(g.gFavouriteWord.str(), "ことば       ");
}

// Without the word switch handed over, lblFav does not open the editor.
TEST_F(HandedOver, WordEditorStaysClosedWhileTheWordDoesNotTakePart) {
  click("frmMain", "lblFav");
  EXPECT_EQ(read("frmMain", "Frame1", "visible"), "False");
}

// The three buttons are shown and enabled by hand, since the hand-over that would do it is not run
// here.
TEST_F(HandedOver, RandomSourceButtonsSetTheSource) {
  for (int i = 0; i < 3; ++i) {
    main().optRansu(i)->setVisible(true);
    main().optRansu(i)->setEnabled(true);
  }
  click("frmMain", "optRansu(1)");
  EXPECT_EQ(g.gRandomSource, 1);
  EXPECT_EQ(read("frmMain", "lblRansu", "caption"), "フィボナッチ数列を使用");
  click("frmMain", "optRansu(2)");
  EXPECT_EQ(g.gRandomSource, 2);
  EXPECT_EQ(read("frmMain", "lblRansu", "caption"), "πとフィボナッチをランダム");
}

// --- manual shuffle ----------------------------------------------------------------------------------

TEST_F(HandedOver, MousePressShufflesOnceAndKeepsTheFixedNumbers) {
  // Shape10's fill marks the first ball as fixed. The shuffle keeps "07" there and opens the
  // second ball to "?".
  for (const char* n : {"01", "02", "03", "04", "05"}) main().List1->addItem(n);
  showNumbers({"07", "11", "19", "27", "35", "42"});
  main().Shape10->setFillColor(0xFF);
  main().Command5->setEnabled(true);
  // The existing comment covers the method; with 1 the click runs without the stirring waits.
  g.gShuffleMethod = 1;  // riffles: no stirring waits
  ASSERT_TRUE(click("frmMain", "Command5"));
  EXPECT_THAT(boxes(), ElementsAre(Box{64, "シャッフルしました。"}));
  EXPECT_EQ(read("frmMain", "Label1", "caption"), "07");
  EXPECT_EQ(read("frmMain", "Label2", "caption"), "?");
  // The list's "01" comes back as "1", and the count of five is kept.
  EXPECT_EQ(main().List1->list(0), "1");  // written back as plain numbers
  EXPECT_EQ(main().List1->listCount(), 5);
  // The busy flag is cleared and the prediction command is enabled again once the shuffle ends.
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(read("frmMain", "Command2", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command2", "backcolor"), "&HFFFF");
  EXPECT_EQ(read("frmMain", "Command7", "visible"), "True");
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "");
}

// With sound on, the message box is replaced by two desktop calls, a stop before the play, in that
// order.
TEST_F(HandedOver, ShuffleWithSoundPlaysInsteadOfTheMessage) {
  main().Command5->setEnabled(true);
  g.gShuffleMethod = 1;
  g.gSoundOn = 1;
  desktop->calls.clear();
  click("frmMain", "Command5");
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_THAT(desktop->calls, ElementsAre("soundStop", "soundPlay"));
}

// --- tools ------------------------------------------------------------------------------------------------

TEST_F(HandedOver, CopyPutsTheNumbersInAscendingOrderOnTheClipboard) {
  // The six captions are sorted as numbers and joined by commas: 42,03,19,11,35,27 becomes
  // 03,11,19,27,35,42.
  main().Command7->setVisible(true);
  showNumbers({"42", "03", "19", "11", "35", "27"});
  ASSERT_TRUE(click("frmMain", "Command7"));
  EXPECT_EQ(desktop->clipboard, "03,11,19,27,35,42");
  EXPECT_EQ(main().List2->listCount(), 0);
}

// One open place ("?") makes the copy do nothing: the clipboard keeps its earlier text.
TEST_F(HandedOver, CopyWithAnOpenPlaceCopiesNothing) {
  main().Command7->setVisible(true);
  desktop->clipboard = "before";
  showNumbers({"42", "03", "?", "11", "35", "27"});
  click("frmMain", "Command7");
  EXPECT_EQ(desktop->clipboard, "before");
}

TEST_F(HandedOver, QuickMemoPaneWidensAndNarrowsTheWindow) {
  EXPECT_EQ(main().width(), main_window::frmMain::kNarrowWidth);
  click("frmMain", "Command12");
  EXPECT_EQ(main().width(), main_window::frmMain::kWideWidth);
  EXPECT_EQ(read("frmMain", "Command12", "caption"), "<<");
  EXPECT_EQ(read("frmMain", "Text1", "enabled"), "True");
  ua::typeText("frmMain", "Text1", "メモ");
  click("frmMain", "Command11");
  EXPECT_EQ(read("frmMain", "Text1", "text"), "");
  // The window's width is set to 7100 before the second click, and the click still narrows it to
  // kNarrowWidth.
  main().move(main().left(), main().top(), 7100);
  click("frmMain", "Command12");
  EXPECT_EQ(main().width(), main_window::frmMain::kNarrowWidth);
  EXPECT_EQ(read("frmMain", "Command12", "tooltip"), "ちょっとメモを開く");
  EXPECT_EQ(read("frmMain", "Command11", "enabled"), "False");
}

// By default the help address is put on the clipboard. With gHelpInBrowser set, it goes to the
// desktop's openUrl instead, as the last call.
TEST_F(HandedOver, HelpCopiesTheAddressOrOpensTheBrowser) {
  click("frmMain", "Command9");
  EXPECT_EQ(desktop->clipboard, servers.dataServer.baseUrl() + "/loto6/shiyouhou.html");
  g.gHelpInBrowser = 1;
  click("frmMain", "Command9");
  EXPECT_EQ(desktop->calls.back(), "openUrl " + servers.dataServer.baseUrl() + "/loto6/shiyouhou.html");
}

// Each spin value reaches its run variable and the label beside it: 255 for predictions per run,
// 9999 for the random degree.
TEST_F(HandedOver, SpinControlsSetTheRunSettings) {
  main().UpDown1->setEnabled(true);
  ua::setValue("frmMain", "UpDown1", "255");
  EXPECT_EQ(g.gPredictionsPerRun, 255);
  EXPECT_EQ(read("frmMain", "lblYks", "caption"), "255");
  ua::setValue("frmMain", "UpDown2", "9999");
  EXPECT_EQ(g.gRandomDegree, 9999);
  EXPECT_EQ(read("frmMain", "Label27", "caption"), "9999");
}

// Check3 toggles the topmost request. The first click turns it on with Shape31's fill, the second
// turns it off with the check box back to white.
TEST_F(HandedOver, AlwaysOnTopSwitch) {
  click("frmMain", "Check3");
  EXPECT_EQ(g.gMainAlwaysOnTop, 1);
  EXPECT_EQ(read("frmMain", "", "topmost"), "True");
  EXPECT_EQ(read("frmMain", "Shape31", "fillcolor"), "&HC0FFFF");
  click("frmMain", "Check3");
  EXPECT_EQ(read("frmMain", "", "topmost"), "False");
  EXPECT_EQ(read("frmMain", "Check3", "backcolor"), "&HFFFFFF");
}

// A run disables every listed control and leaves only Command10, the stop command, enabled. The
// idle state is then set with lblSosu showing "なし" and Check1 visible, as a sum switched off
// leaves them.
TEST_F(HandedOver, ControlStatesOfARun) {
  main().prcSetRunningControls();
  for (const char* c : {"Command1", "Command4", "Command5", "Command6", "Command8", "Command9", "UpDown1", "Check3",
                        "chkKigu", "optRansu(0)", "Text1", "Command12"})
    EXPECT_EQ(read("frmMain", c, "enabled"), "False") << c;
  EXPECT_EQ(read("frmMain", "Command10", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command10", "tooltip"), "抽選を中止します");
  EXPECT_EQ(read("frmMain", "Command2", "tooltip"), "抽選中…");
  main().lblSosu->setCaption("なし");
  main().Check1->setVisible(true);
  main().prcSetIdleControls();
  EXPECT_EQ(read("frmMain", "Command4", "enabled"), "False");  // a decided sum switched off
  EXPECT_EQ(read("frmMain", "Command1", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command10", "enabled"), "False");
  EXPECT_EQ(read("frmMain", "Command2", "backcolor"), "&HFFFF");
  EXPECT_EQ(read("frmMain", "Command7", "visible"), "True");
}

// --- the workflow --------------------------------------------------------------------------------

TEST_F(HandedOver, RestartingTheWorkflowAnsweredNoChangesNothing) {
  // Box 35 asks whether to set new conditions. Answered No, the step, the data window and the main
  // window stay as they were.
  answer(MsgResult::No);
  click("frmMain", "Command1");
  EXPECT_THAT(boxes(), ElementsAre(Box{35, "新規に条件を変えて設定しますか？"}));
  EXPECT_EQ(g.gWorkflowStep, 5);
  EXPECT_FALSE(forms::isLoaded("frmData"));
  EXPECT_TRUE(main().isShown());
}

// The sum window is marked as open, and Yes unloads it once. The saved sum is reset to 0, the
// interval mode takes its saved 6 back in place of 1, and the workflow returns to step 1 in the
// data window.
TEST_F(HandedOver, RestartingTheWorkflowUnloadsTheStepWindows) {
  g.gSavedTargetSum = 120;
  g.gIntervalSumMode = 1;
  g.gSavedIntervalSumMode = 6;
  auto& sum = forms::instance<StandInSumWindow>();
  sum.show();
  g.gSumWindowState = 1;
  answer(MsgResult::Yes);
  click("frmMain", "Command1");
  EXPECT_EQ(sum.unloads, 1);
  EXPECT_EQ(g.gSavedTargetSum, 0);
  EXPECT_EQ(g.gIntervalSumMode, 6);
  EXPECT_EQ(g.gWorkflowStep, 1);
  EXPECT_TRUE(forms::isLoaded("frmData"));
  EXPECT_FALSE(main().isShown());
  EXPECT_EQ(g.gCommandBusy, 0);
}

// A data window whose load fails is unloaded once and not left loaded. The main window is shown
// again and gClosingDataWindow ends at 0.
TEST_F(HandedOver, FailedDataWindowLoadIsUnloadedAndTheMainWindowComesBack) {
  auto& data = forms::instance<StandInDataWindow>();
  data.failLoad = true;
  answer(MsgResult::Yes);
  click("frmMain", "Command1");
  EXPECT_EQ(data.unloads, 1);
  EXPECT_FALSE(forms::isLoaded("frmData"));
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(g.gClosingDataWindow, 0);
}

// --- back to the count window ---------------------------------------------------------------------

TEST_F(HandedOver, BackCommandWritesTheCountWindowFromTheConditions) {
  // The count window is loaded and hidden, so that the command has to show it again.
  auto& count = forms::instance<StandInCountWindow>();
  count.load();
  count.hide();
  main().Command4->setEnabled(true);
  g.gTargetSum = 131;  // odd
  // Six odd numbers always sum to an even number, so 131 rules out all odd. The test expects
  // Option3 1, 3, 5 and 7 disabled and Option3(0) chosen.
  g.gOddEvenMode = 1;  // all odd: impossible with an odd sum of six
  g.gIntervalSumMode = 1;
  // Interval mode 1 takes the saved 2. The low bound of 3 is written back as 5 in the variable,
  // the spin and Label17, while the high bound of 30 is kept in Label19.
  g.gSavedIntervalSumMode = 2;
  g.gIntervalSumLow = 3;
  g.gIntervalSumHigh = 30;
  g.gAdjacencyMode = 2;
  // An adjacency percent of 0 leaves lblPrb disabled with "50". A minimum gap of 0 shows as "1" in
  // Label33.
  g.gAdjacencyPercent = 0;
  g.gCarryOverMode = 3;
  g.gAverageUpDownMode = 40;
  g.gMinGapOn = 1;
  g.gMinGap = 0;
  ASSERT_TRUE(click("frmMain", "Command4"));
  EXPECT_FALSE(main().isShown());
  EXPECT_TRUE(count.isShown());
  EXPECT_EQ(g.gWorkflowStep, 3);
  EXPECT_EQ(g.gCountWindowState, 1);
  for (int i : {1, 3, 5, 7}) EXPECT_EQ(read("frmKosu", "Option3(" + std::to_string(i) + ")", "enabled"), "False");
  EXPECT_EQ(read("frmKosu", "Option3(0)", "value"), "True");
  EXPECT_EQ(g.gIntervalSumMode, 2);
  EXPECT_EQ(g.gIntervalSumLow, 5);
  EXPECT_EQ(read("frmKosu", "Option4(2)", "value"), "True");
  EXPECT_EQ(read("frmKosu", "UpDown14", "value"), "5");
  EXPECT_EQ(read("frmKosu", "Label17", "caption"), "5");
  EXPECT_EQ(read("frmKosu", "Label19", "caption"), "30");
  EXPECT_EQ(read("frmKosu", "Combo1", "text"), "少なくとも二つ伝承する");
  EXPECT_EQ(read("frmKosu", "Combo3", "text"), "U4～U5");
  EXPECT_EQ(read("frmKosu", "Combo2", "text"), "一つ隣接する");
  EXPECT_EQ(read("frmKosu", "lblPrb", "enabled"), "False");
  EXPECT_EQ(read("frmKosu", "lblPrb", "caption"), "50");
  EXPECT_EQ(read("frmKosu", "Label33", "caption"), "1");
  EXPECT_EQ(read("frmKosu", "Check1", "value"), "1");
  EXPECT_EQ(read("frmKosu", "Label16", "visible"), "True");
  EXPECT_EQ(read("frmMain", "Command2", "enabled"), "False");
  EXPECT_EQ(read("frmMain", "lblSosu", "caption"), "");
  EXPECT_EQ(g.gCommandBusy, 0);
}

// With the sum not restricted, Check7 is ticked and Label16 hidden. Option3(1) stays enabled,
// since no sum excludes it. An empty interval list writes Text2 as 44 spaces.
TEST_F(HandedOver, BackCommandWithTheSumNotRestricted) {
  auto& count = forms::instance<StandInCountWindow>();
  count.load();
  main().Command4->setEnabled(true);
  g.gIgnoreSum = 1;
  g.gTargetSum = 131;
  g.gIntervalSumMode = 9;
  g.gSavedIntervalSumMode = 9;
  g.gIntervalSumListText = "";
  click("frmMain", "Command4");
  EXPECT_EQ(read("frmKosu", "Check7", "value"), "1");
  EXPECT_EQ(read("frmKosu", "Label16", "visible"), "False");
  EXPECT_EQ(read("frmKosu", "Option3(1)", "enabled"), "True");
  EXPECT_EQ(read("frmKosu", "Text2", "text"), std::string(44, ' '));
}

// While another command is busy, the way back does nothing: the main window stays and the step
// stays 5.
TEST_F(HandedOver, BackCommandWhileAnotherCommandRunsDoesNothing) {
  forms::instance<StandInCountWindow>().load();
  main().Command4->setEnabled(true);
  g.gCommandBusy = 1;
  click("frmMain", "Command4");
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(g.gWorkflowStep, 5);
}

// --- predict command and the weight-number pop-up -----------------------------------------------

TEST(WeightNumbers, GiveWordValues) {
  // Each expected value is the digit sum of its weight, for example 99 gives 9+9 = 18 and 10 gives
  // 1.
  for (auto [weight, value] : {std::pair{7, 7}, {10, 1}, {15, 6}, {19, 10}, {55, 10}, {99, 18}})
    EXPECT_EQ(main_window::weightNumberValue(weight), value) << weight;
}

TEST_F(HandedOver, WeightPopupChoiceSetsTheWordValueBeforeThePrediction) {
  g.gShowWeightPopup = 1;
  // Weights at list indexes 1 and 3 land on cmdFav(0) and cmdFav(2). Index 2 has none, so
  // cmdFav(1) is empty.
  g.gWeightList[1] = 15;
  g.gWeightList[3] = 55;
  main().Command2->setEnabled(true);
  std::vector<std::string> seen;
  // The hook runs while the click's pop-up waits. Since seen is filled on its first run, the hook
  // acts only once.
  front.setPumpHook([&] {
    if (!forms::isLoaded("frmFav") || !seen.empty()) return;
    seen = {read("frmFav", "cmdFav(0)", "caption"), read("frmFav", "cmdFav(1)", "caption"),
            read("frmFav", "cmdFav(2)", "caption"), read("frmMain", "", "visible")};
    click("frmFav", "cmdFav(1)");  // empty: nothing happens
    ua::mouseMove(*ua::findControl("frmFav", "cmdFav(2)"));
    seen.push_back(read("frmFav", "cmdFav(2)", "backcolor"));
    // The press chooses and closes the pop-up: the release finds no window.
    EXPECT_EQ(ua::click("frmFav", "cmdFav(2)").outcome, ua::Outcome::Ignored);
  });
  ASSERT_TRUE(click("frmMain", "Command2"));
  EXPECT_THAT(seen, ElementsAre("15(&Q)", "", "55(&S)", "False", "&HC0FFC0"));
  // Choosing 55 sets the word value to 5+5 = 10 before the prediction runs.
  EXPECT_EQ(g.gWordValue, 10);
  EXPECT_EQ(g.gWeightPopupDone, 1);
  EXPECT_FALSE(forms::isLoaded("frmFav"));
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gDrillDownBusy, 0);  // set by the press, cleared by the Click that followed it
  EXPECT_EQ(read("frmMain", "Command2", "enabled"), "True");
}

// Closing the pop-up without a choice leaves gWordValue at 3 and re-enables the main window.
TEST_F(HandedOver, WeightPopupClosedWithoutAChoiceKeepsTheWordValue) {
  g.gShowWeightPopup = 1;
  g.gWeightList[10] = 7;
  g.gWordValue = 3;
  main().Command2->setEnabled(true);
  front.setPumpHook([&] {
    if (forms::isLoaded("frmFav")) ua::close("frmFav");
  });
  click("frmMain", "Command2");
  EXPECT_EQ(g.gWordValue, 3);
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(read("frmMain", "", "enabled"), "True");
  EXPECT_EQ(g.gCommandBusy, 0);
}

// The first click loads the memo window. A second click on the minimized window restores it to
// Normal.
TEST_F(HandedOver, MemoCommandOpensOrRestoresTheMemoWindow) {
  click("frmMain", "Command6");
  ASSERT_TRUE(forms::isLoaded("frmMemo"));
  auto& memo = forms::instance<StandInMemoWindow>();
  memo.setWindowState(forms::WindowState::Minimized);
  click("frmMain", "Command6");
  EXPECT_EQ(memo.windowState(), forms::WindowState::Normal);
}

// Stop sets gStopProcessing to 1, enables Command1 again and empties List2.
TEST_F(HandedOver, StopCommandSetsTheStopFlag) {
  main().Command10->setEnabled(true);
  main().Command1->setEnabled(false);
  main().List2->addItem("05");
  click("frmMain", "Command10");
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(read("frmMain", "Command1", "enabled"), "True");
  EXPECT_EQ(main().List2->listCount(), 0);
}

// --- please-wait window ----------------------------------------------------------------------------

TEST_F(MainWindowTest, WaitWindowButtonsSetTheirFlags) {
  // The wait window is topmost. Its Command1 sets the stop flag and disables itself.
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  EXPECT_EQ(read("frmWait", "", "topmost"), "True");
  click("frmWait", "Command1");
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(g.gQuitRequested, 0);
  EXPECT_EQ(read("frmWait", "Command1", "enabled"), "False");
  wait.unload();

  g.gStopProcessing = 0;
  wait.show();
  // With this caption the same button requests quit instead of stop: the caption chooses the flag.
  wait.Command1->setCaption("終了(&A)");
  click("frmWait", "Command1");
  EXPECT_EQ(g.gQuitRequested, 1);
  EXPECT_EQ(g.gStopProcessing, 0);
  wait.unload();

  wait.show();
  wait.cmdSkip->setVisible(true);
  wait.cmdSkip->setEnabled(true);
  // Two clicks on skip leave the flag at 1, not 2, and the button stays enabled.
  click("frmWait", "cmdSkip");
  click("frmWait", "cmdSkip");
  EXPECT_EQ(g.gSkipCheckPressed, 1);
  EXPECT_EQ(read("frmWait", "cmdSkip", "enabled"), "True");
}

TEST_F(MainWindowTest, WaitWindowDragsByItsSurfaceUnlessStopped) {
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  // Counts the drag requests the front end logged for the wait window.
  auto drags = [this] {
    return std::count(front.windowRequests().begin(), front.windowRequests().end(), "drag:frmWait");
  };
  ua::mouseDown("frmWait", "Label1");
  ua::mouseDown("frmWait", "Label3");  // the progress text does not drag
  EXPECT_EQ(drags(), 1);
  // A value of 2 still lets the surface drag, while 1, a requested stop, blocks dragging from
  // Label2.
  g.gStopProcessing = 2;  // a failed update elsewhere: still draggable
  ua::mouseDown(wait);
  EXPECT_EQ(drags(), 2);
  g.gStopProcessing = 1;
  ua::mouseDown("frmWait", "Label2");
  EXPECT_EQ(drags(), 2);
}

}  // namespace
}  // namespace kz::testing
