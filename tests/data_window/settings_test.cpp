// The data-count window's settings through its controls: the load's display of stored values,
// the layout switch of "総数に拘らない(&R)", the word box, the weight list with its messages and
// counter, the selection that any other click drops, and the help button in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/help_page.h"
#include "core/variables.h"
#include "data_window_fixture.h"
#include "forms/automation.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

// The fixture opens the data window on the history at the expected time for every test. Its
// helpers read and write controls of frmData by name.
class DataWindowSettings : public DataWindowTest {
 protected:
  void SetUp() override {
    DataWindowTest::SetUp();
    // A fatal failure while starting stops the test before any control is touched.
    ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  }
  // type sends the text key by key through the box's key handling, so filters and beeps apply per
  // key. setText writes the whole value in one change. Both fail the test if the automation step
  // does not complete.
  void type(const char* control, const std::string& text) { ASSERT_TRUE(ua::typeText("frmData", control, text).done()); }
  void setText(const char* control, const std::string& text) { ASSERT_TRUE(ua::setValue("frmData", control, text).done()); }
  std::string caption(const char* control) { return read("frmData", control, "caption"); }
  // The list is read from the window, not from the stored slots.
  std::vector<std::string> weights() { return data().weightItems(); }
};

// --- the display of stored values -------------------------------------------------------------

struct Shown {
  // An empty control name reads a property of the form itself, as the height and top checks do.
  const char* control;
  const char* property;
  const char* value;
};
struct DisplayCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> stored;  // variable, value before the load
  std::vector<Shown> shown;
  std::vector<std::pair<const char*, const char*>> after;   // variable, value after the load
};

TEST_F(DataWindowSettings, StoredValuesAreShownWithTheirDefaults) {
  // Each case lists the variables written before the load, the control properties expected after
  // it, and the variables as the load leaves them. Out-of-range values are shown as their default
  // and written back: last N 30 becomes 500, and shuffle 7 and source 9 become 1 and 2. In-range
  // values stay, even off a spin's step like 320. With the sum not restricted, the load also turns
  // the unseen sums off, resets the target sum to 150 and uses the short layout.
  const DisplayCase cases[] = {
      {"last N too small", {{"gDataRangeLastN", "30"}}, {{"lblDatasu", "caption", "500"}, {"UpDown11", "value", "500"}},
       {{"gDataRangeLastN", "500"}}},
      {"last N too large", {{"gDataRangeLastN", "950"}}, {{"lblDatasu", "caption", "500"}}, {{"gDataRangeLastN", "500"}}},
      {"last N off the step", {{"gDataRangeLastN", "320"}}, {{"lblDatasu", "caption", "320"}, {"UpDown11", "value", "320"}},
       {{"gDataRangeLastN", "320"}}},
      {"from-draw 0", {{"gDataRangeFromDraw", "0"}},
       {{"lblKaisuIkou(0)", "caption", "8"}, {"lblKaisuIkou(1)", "caption", "0"}, {"lblKaisuIkou(2)", "caption", "0"}},
       {{"gDataRangeFromDraw", "800"}}},
      {"from-draw 951", {{"gDataRangeFromDraw", "951"}}, {{"lblKaisuIkou(0)", "caption", "8"}},
       {{"gDataRangeFromDraw", "800"}}},
      {"from-draw 85", {{"gDataRangeFromDraw", "85"}},
       {{"lblKaisuIkou(0)", "caption", "0"}, {"lblKaisuIkou(1)", "caption", "8"}, {"lblKaisuIkou(2)", "caption", "5"},
        {"updKaisuIkou(1)", "value", "8"}},
       {{"gDataRangeFromDraw", "85"}}},
      {"from-draw 7", {{"gDataRangeFromDraw", "7"}},
       {{"lblKaisuIkou(0)", "caption", "0"}, {"lblKaisuIkou(1)", "caption", "0"}, {"lblKaisuIkou(2)", "caption", "7"}},
       {{"gDataRangeFromDraw", "7"}}},
      // The spins chose other range options on the way; the stored mode wins.
      {"all draws", {{"gDataRangeMode", "0"}, {"gDataRangeLastN", "320"}, {"gDataRangeFromDraw", "85"}},
       {{"Option1(0)", "value", "True"}, {"Option1(2)", "value", "False"}}, {{"gDataRangeMode", "0"}}},
      {"from a draw", {{"gDataRangeMode", "2"}}, {{"Option1(2)", "value", "True"}}, {{"gDataRangeMode", "2"}}},
      {"second rule's high bound 183", {{"gUnseenRule2High", "183"}},
       {{"lbl_002", "caption", "194"}, {"UpDown8", "value", "194"}}, {{"gUnseenRule2High", "194"}}},
      {"second rule's high bound 205", {{"gUnseenRule2High", "205"}}, {{"lbl_002", "caption", "194"}},
       {{"gUnseenRule2High", "194"}}},
      {"odds 0 and 251", {{"gUnseenRule1Odds", "0"}, {"gUnseenOtherOdds", "251"}},
       {{"lbl003", "caption", "30"}, {"lbl004", "caption", "3"}}, {{"gUnseenRule1Odds", "30"}, {"gUnseenOtherOdds", "3"}}},
      {"rule values in range", {{"gUnseenRule1Low", "30"}, {"gUnseenRule2Odds", "250"}},
       {{"lbl001", "caption", "30"}, {"lbl_003", "caption", "250"}}, {{"gUnseenRule1Low", "30"}}},
      {"no day data", {{"gWeekdayData", "3"}},
       {{"Option3(0)", "value", "False"}, {"Option3(1)", "value", "False"}, {"Option3(2)", "value", "False"}},
       {{"gWeekdayData", "3"}}},
      {"Thursdays", {{"gWeekdayData", "2"}}, {{"Option3(2)", "value", "True"}}, {{"gWeekdayData", "2"}}},
      {"shuffle and source", {{"gShuffleMethod", "7"}, {"gRandomSource", "9"}},
       {{"Option6(1)", "value", "True"}, {"Option5(2)", "value", "True"}}, {{"gShuffleMethod", "1"}, {"gRandomSource", "2"}}},
      {"degree out of range", {{"gRandomDegree", "0"}}, {{"Label2", "caption", "5"}, {"UpDown1", "value", "5"}},
       {{"gRandomDegree", "5"}}},
      {"degree", {{"gRandomDegree", "9999"}}, {{"Label2", "caption", "9999"}}, {{"gRandomDegree", "9999"}}},
      {"word", {{"gUseFavouriteWord", "1"}, {"gFavouriteWord", "abc"}},
       {{"Check2", "value", "1"}, {"Text1", "text", "abc"}, {"Label7", "caption", "3/10"}}, {}},
      {"weights, popup and sound",
       {{"gWeightList(1)", "15"}, {"gWeightList(3)", "7"}, {"gShowWeightPopup", "1"}, {"gSoundOn", "1"}},
       {{"List1", "listcount", "2"}, {"List1", "list(0)", "15"}, {"List1", "list(1)", "7"}, {"Label6", "caption", "2/10"},
        {"Check4", "value", "1"}, {"Check5", "value", "1"}},
       {}},
      {"help in the browser", {{"gHelpInBrowser", "1"}},
       {{"Option2(0)", "value", "True"}, {"Command8", "tooltip", "ヘルプＨＰをＩＥで開きます"}}, {}},
      {"help on the clipboard", {{"gHelpInBrowser", "0"}},
       {{"Option2(1)", "value", "True"}, {"Command8", "tooltip", "ヘルプＨＰのＵＲＬをクリップボードにコピーします"}}, {}},
      {"sum not restricted, unseen sums stored on",
       {{"gIgnoreSum", "1"}, {"gAddUnseenSums", "1"}, {"gTargetSum", "120"}},
       {{"Check1", "value", "1"}, {"Check3", "value", "0"}, {"Frame8", "visible", "False"}, {"UpDown4", "enabled", "False"},
        {"Command1", "tooltip", "「個数決定画面」へ移動します"}, {"", "height", "5385"}, {"Command1", "top", "4080"}},
       {{"gTargetSum", "150"}, {"gAddUnseenSums", "0"}}},
      {"unseen sums on", {{"gAddUnseenSums", "1"}},
       {{"Check3", "value", "1"}, {"UpDown4", "enabled", "True"}, {"Label33", "enabled", "True"},
        {"Command1", "tooltip", "「総数決定画面」へ移動します"}},
       {{"gAddUnseenSums", "1"}}},
      {"unseen sums off", {{"gAddUnseenSums", "0"}},
       {{"UpDown10", "enabled", "False"}, {"lbl_003", "enabled", "False"}, {"Label24", "enabled", "False"}}, {}},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Unloading copies the weight list and the from-draw back: the stored values come after.
    g.gClosingDataWindow = 1;
    data().unload();
    // Defaults first, then the weight list and sound are cleared outright, so every case starts
    // from the same values before its own are set.
    prcSetDefaultSettings();
    g.gWeightList.clear();
    g.gSoundOn = 0;
    // setVariable reports false for a name it does not know, which ends the case with that name.
    for (const auto& [variable, value] : c.stored) ASSERT_TRUE(setVariable(variable, value)) << variable;
    // Clearing the logs leaves only this load's message boxes for the check at the end.
    front.clearLogs();
    main_window::mainForm().show();
    openDataWindow();
    ASSERT_TRUE(data().isShown());
    for (const Shown& s : c.shown) EXPECT_EQ(read("frmData", s.control, s.property), s.value) << s.control << "." << s.property;
    for (const auto& [variable, value] : c.after) EXPECT_EQ(getVariable(variable), value) << variable;
    // Correcting a stored value during the load raises no message box.
    EXPECT_EQ(boxes(), std::vector<Box>{});
  }
}

TEST_F(DataWindowSettings, SpinsStepFromAValueOffTheirStep) {
  g.gDataRangeLastN = 320;
  reopenDataWindow();
  // One step up from 320 gives 370, so the spin adds its step to the off-step value rather than
  // snapping to the step. The same move selects the last-N option and stores mode 1.
  ASSERT_TRUE(ua::spin(*ua::findControl("frmData", "UpDown11"), 1).done());
  EXPECT_EQ(caption("lblDatasu"), "370");
  EXPECT_EQ(g.gDataRangeLastN, 370);
  EXPECT_EQ(read("frmData", "Option1(1)", "value"), "True");
  EXPECT_EQ(g.gDataRangeMode, 1);

  // All three digits at 0 make 0, which only "次へ(&U)" refuses.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ua::setValue("frmData", "updKaisuIkou(" + std::to_string(i) + ")", "0").done());
  // The window stores 0 and switches to mode 2 although 0 lies outside the from-draw range; only
  // "次へ(&U)" refuses it.
  EXPECT_EQ(g.gDataRangeFromDraw, 0);
  EXPECT_EQ(g.gDataRangeMode, 2);
}

// --- the layout switch -------------------------------------------------------------------------------

TEST_F(DataWindowSettings, SumNotRestrictedShortensTheWindowAndTakesTheUnseenSumsOff) {
  // The unseen sums are ticked first, so the switch below has something to take off.
  click("frmData", "Check3");
  EXPECT_EQ(g.gAddUnseenSums, 1);
  EXPECT_EQ(read("frmData", "lbl002", "enabled"), "True");
  // A target other than 150 shows that ticking Check1 resets it.
  g.gTargetSum = 131;
  // Ticking Check1 gives one message box, resets the target to 150, turns the unseen sums off,
  // hides and disables Frame8, and moves the buttons up to 4080 in a window 5385 high.
  click("frmData", "Check1");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "「過去にない総数を加える」のチェックを外しました。"}}));
  EXPECT_EQ(g.gIgnoreSum, 1);
  EXPECT_EQ(g.gTargetSum, 150);
  EXPECT_EQ(g.gAddUnseenSums, 0);
  EXPECT_EQ(read("frmData", "Frame8", "visible"), "False");
  EXPECT_EQ(read("frmData", "Frame8", "enabled"), "False");
  for (const char* c : {"Command1", "Command2", "Command3", "Command6", "Command8", "Check1"})
    EXPECT_EQ(read("frmData", c, "top"), "4080") << c;
  EXPECT_EQ(read("frmData", "Option2(1)", "top"), "4440");
  EXPECT_EQ(read("frmData", "", "height"), "5385");
  // The window is centred in 768 × 15 = 11520 units: (11520 − 5385) / 2 = 3067 with integer
  // division.
  EXPECT_EQ(read("frmData", "", "top"), std::to_string((768 * 15 - 5385) / 2));
  EXPECT_EQ(read("frmData", "Command1", "tooltip"), "「個数決定画面」へ移動します");

  // Unticking gives no second box, leaves the target sum alone and restores the full layout 7800
  // high. The unseen sums stay off and their spin stays disabled.
  click("frmData", "Check1");
  EXPECT_EQ(boxes().size(), 1u) << "the message once";
  EXPECT_EQ(g.gIgnoreSum, 0);
  EXPECT_EQ(g.gTargetSum, 150) << "left as it is";
  EXPECT_EQ(read("frmData", "Frame8", "visible"), "True");
  EXPECT_EQ(read("frmData", "Check3", "value"), "0");
  EXPECT_EQ(read("frmData", "UpDown5", "enabled"), "False");
  EXPECT_EQ(read("frmData", "Command6", "top"), "6480");
  EXPECT_EQ(read("frmData", "Option2(0)", "top"), "6840");
  EXPECT_EQ(read("frmData", "", "height"), "7800");
  EXPECT_EQ(read("frmData", "Command1", "tooltip"), "「総数決定画面」へ移動します");

  // Ticking the unseen sums while the sum is not restricted does not hold.
  click("frmData", "Check1");
  // The write itself completes, but the window puts Check3 back to 0 without a new message.
  ASSERT_TRUE(ua::write("frmData", "Check3", "value", "1").done());
  EXPECT_EQ(read("frmData", "Check3", "value"), "0");
  EXPECT_EQ(g.gAddUnseenSums, 0);
  EXPECT_EQ(boxes().size(), 1u);
}

// --- the favourite word --------------------------------------------------------------------------------

TEST_F(DataWindowSettings, WordCounterAndReset) {
  setText("Text1", "");
  // # and @ are dropped, and the box takes ten characters, so さ is refused. That is three beeps:
  // two for the separators and one for さ.
  type("Text1", "あいうえお#かきくけこ@さ");
  EXPECT_EQ(read("frmData", "Text1", "text"), "あいうえおかきくけこ") << "separators swallowed, ten at most";
  // A beep for each separator, and one for the key past the box's length.
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 3);
  EXPECT_EQ(caption("Label7"), "10/10");
  // At 10/10 the counter turns green (&HFF00). Below 10 it is black (&H0), as the next edit shows.
  EXPECT_EQ(read("frmData", "Label7", "forecolor"), "&HFF00");
  // The trailing line end is removed from the word.
  setText("Text1", "言葉\r\n");
  EXPECT_EQ(read("frmData", "Text1", "text"), "言葉");
  EXPECT_EQ(caption("Label7"), "2/10");
  EXPECT_EQ(read("frmData", "Label7", "forecolor"), "&H0");

  setText("Text1", "0123456789");
  // Command7 empties the box and the counter.
  click("frmData", "Command7");
  EXPECT_EQ(read("frmData", "Text1", "text"), "");
  EXPECT_EQ(caption("Label7"), "0/10");
  EXPECT_EQ(read("frmData", "Label7", "forecolor"), "&H0");
  // After the reset the stored word is ten spaces, not an empty string.
  EXPECT_EQ(g.gFavouriteWord, std::string(10, ' '));
}

// A paste passes the key filter as one edit: the settings file's separators it brings are
// taken out with one beep, and the counter counts what is left.
TEST_F(DataWindowSettings, APastedWordKeepsNoSeparators) {
  setText("Text1", "");
  // The earlier calls are cleared so the count covers the paste alone.
  desktop->calls.clear();
  ASSERT_TRUE(ua::paste("frmData", "Text1", "言#葉@\r\n").done());
  EXPECT_EQ(read("frmData", "Text1", "text"), "言葉");
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 1);
  EXPECT_EQ(caption("Label7"), "2/10");
}

// A character the box takes as the settings file keeps it leaves the caret after it: typing
// goes on after "～", and after a paste in the middle of the word. Tab and vertical tab stay.
TEST_F(DataWindowSettings, TheCaretStaysWhereTheWordBoxRewritesACharacter) {
  setText("Text1", "");
  // The typed 〜 is stored as ～, and typing goes on after it.
  type("Text1", "a〜b");
  EXPECT_EQ(read("frmData", "Text1", "text"), "a～b");
  EXPECT_EQ(caption("Label7"), "3/10");

  setText("Text1", "AB");
  data().Text1->setSelStart(1);
  // Pasted at position 1, the three characters become ￥, ? and －. The caret lands at 1 + 3 = 4,
  // just before B.
  ASSERT_TRUE(ua::paste("frmData", "Text1", "¥\xF0\x9F\x98\x80−").done());
  EXPECT_EQ(read("frmData", "Text1", "text"), "A￥?－B");
  EXPECT_EQ(data().Text1->selStart(), 4);
  type("Text1", "c");
  ASSERT_TRUE(ua::paste("frmData", "Text1", "\t\v").done());
  EXPECT_EQ(read("frmData", "Text1", "text"), "A￥?－c\t\vB");
  // A, ￥, ?, －, c, tab, vertical tab and B make 8 characters.
  EXPECT_EQ(caption("Label7"), "8/10");
}

// --- the weight list -------------------------------------------------------------------------------------

TEST_F(DataWindowSettings, WeightNumbersAreCheckedBeforeTheyAreListed) {
  // Command4 empties the list first, so the steps start from 0/10.
  click("frmData", "Command4");
  const struct {
    const char* entry;
    const char* message;  // "" when listed
  } steps[] = {
      {"", "数値を入力して下さい。"},     {"05", ""},
      {"5", "同じ数値がリストにあります。"}, {"100", "5～99までの数値のみ有効です。"},
      {"4", "5～99までの数値のみ有効です。"}, {"99", ""},
  };
  // A refused entry stays in the box with one message. A listed entry clears the box with no
  // message. "05" is listed as "5", which is why the later "5" is a duplicate.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.entry);
    front.clearLogs();
    setText("Text2", s.entry);
    click("frmData", "Command5");
    if (*s.message) {
      EXPECT_EQ(boxes(), (std::vector<Box>{{64, s.message}}));
      EXPECT_EQ(read("frmData", "Text2", "text"), s.entry) << "kept for a correction";
    } else {
      EXPECT_EQ(boxes(), std::vector<Box>{});
      EXPECT_EQ(read("frmData", "Text2", "text"), "");
    }
  }
  EXPECT_EQ(weights(), (std::vector<std::string>{"5", "99"}));
  EXPECT_EQ(caption("Label6"), "2/10");
  // The busy flag is back to 0 after the last click.
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(DataWindowSettings, TheEntryBoxTakesDigitsOnly) {
  const struct {
    const char* pasted;
    const char* kept;
    bool refused;
  } cases[] = {{"12\r\n", "12", false}, {"1a", "", true}, {" ", "", true}, {"１２", "", true}, {"0042", "0042", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    front.clearLogs();
    setText("Text2", c.pasted);
    EXPECT_EQ(read("frmData", "Text2", "text"), c.kept);
    const std::vector<Box> refusal{{64, "半角数字以外は使用できません。"}};
    EXPECT_EQ(boxes(), c.refused ? refusal : std::vector<Box>{});
  }
}

// A paste from the keyboard is one change: the box's rule judges the whole text once.
TEST_F(DataWindowSettings, APastedEntryIsJudgedWhole) {
  const struct {
    const char* pasted;
    const char* kept;
    int refusals;
  } cases[] = {{"12a34", "", 1}, {"1a2b3c", "", 1}, {"12\r\n", "12", 0}, {"05\r\n12", "0512", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pasted);
    setText("Text2", "");
    front.clearLogs();
    ASSERT_TRUE(ua::paste("frmData", "Text2", c.pasted).done());
    EXPECT_EQ(read("frmData", "Text2", "text"), c.kept);
    EXPECT_EQ(boxes(), std::vector<Box>(static_cast<std::size_t>(c.refusals), Box{64, "半角数字以外は使用できません。"}));
  }
  // What the refused paste left is nothing to add.
  click("frmData", "Command4");
  setText("Text2", "");
  ASSERT_TRUE(ua::paste("frmData", "Text2", "12a34").done());
  front.clearLogs();
  click("frmData", "Command5");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "数値を入力して下さい。"}}));
  EXPECT_EQ(weights(), std::vector<std::string>{});
}

TEST_F(DataWindowSettings, AFullListIsGreenAndSaysSo) {
  click("frmData", "Command4");
  // The loop lists 10 to 19, exactly ten items, which fills the list.
  for (int n = 10; n < 20; ++n) {
    setText("Text2", std::to_string(n));
    click("frmData", "Command5");
  }
  EXPECT_EQ(caption("Label6"), "10/10");
  EXPECT_EQ(read("frmData", "Label6", "forecolor"), "&HFF00");
  setText("Text2", "50");
  click("frmData", "Command5");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "追加出来る数は10個までです。"}}));

  // Deleting one leaves the colour: only adding recolours.
  ASSERT_TRUE(ua::clickRow("frmData", "List1", 9).done());
  click("frmData", "Command9");
  EXPECT_EQ(caption("Label6"), "9/10");
  EXPECT_EQ(read("frmData", "Label6", "forecolor"), "&HFF00");
  EXPECT_EQ(weights().back(), "18");

  // Clearing gives 0/10 but keeps the green, and every stored slot becomes 0.
  click("frmData", "Command4");
  EXPECT_EQ(caption("Label6"), "0/10");
  EXPECT_EQ(read("frmData", "Label6", "forecolor"), "&HFF00");
  for (std::uint8_t slot : g.gWeightList) EXPECT_EQ(slot, 0);
}

TEST_F(DataWindowSettings, DeletingNeedsAFreshSelection) {
  click("frmData", "Command4");
  front.clearLogs();
  // With nothing listed, delete says the list is empty.
  click("frmData", "Command9");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "リストに数値がありません。"}}));
  for (const char* n : {"15", "7", "30"}) {
    setText("Text2", n);
    click("frmData", "Command5");
  }
  // A click elsewhere drops the selection the list had.
  const struct {
    const char* what;
    // Each entry performs one click or press elsewhere and reports whether it completed. The loop
    // reselects row 1 before each and expects no selection after it.
    bool (*act)();
  } drops[] = {
      {"the window", [] { return ua::click(*ua::findForm("frmData")).done(); }},
      {"a frame", [] { return ua::click("frmData", "Frame1").done(); }},
      {"the newest draw", [] { return ua::click("frmData", "lblNewKaisu").done(); }},
      {"a press on the sum switch", [] { return ua::mouseDown("frmData", "Check1").done(); }},
      {"a release over a shuffle button", [] { return ua::mouseUp("frmData", "Option6(1)").done(); }},
      {"the word box", [] { return ua::click("frmData", "Text1").done(); }},
      {"a range label", [] { return ua::click("frmData", "Label3").done(); }},
  };
  for (const auto& d : drops) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(ua::clickRow("frmData", "List1", 1).done());
    ASSERT_TRUE(d.act());
    EXPECT_EQ(read("frmData", "List1", "listindex"), "-1");
  }
  // The sound box and the list's own commands keep it.
  ASSERT_TRUE(ua::clickRow("frmData", "List1", 1).done());
  // Check5 keeps the selection.
  click("frmData", "Check5");
  EXPECT_EQ(read("frmData", "List1", "listindex"), "1");
  front.clearLogs();
  click("frmData", "Label23");
  click("frmData", "Command9");
  // Command9 then asks for a selection, although row 1 was chosen before Check5 and Label23 were
  // clicked.
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "リストから削除する数値を選択して下さい。"}}));

  // A press beside the rows of a list with nothing selected selects the first.
  ASSERT_TRUE(ua::mouseDown("frmData", "List1").done());
  EXPECT_EQ(read("frmData", "List1", "listindex"), "0");
  click("frmData", "Command9");
  EXPECT_EQ(weights(), (std::vector<std::string>{"7", "30"}));
}

// Each label picks the option beside it: Label22 and lblDatasu select mode 1, and a from-draw
// digit selects mode 2.
TEST_F(DataWindowSettings, RangeLabelsChooseTheirOption) {
  click("frmData", "Label22");
  EXPECT_EQ(g.gDataRangeMode, 1);
  click("frmData", "lblKaisuIkou(1)");
  EXPECT_EQ(g.gDataRangeMode, 2);
  click("frmData", "lblDatasu");
  EXPECT_EQ(g.gDataRangeMode, 1);
  click("frmData", "Label1");
  EXPECT_EQ(read("frmData", "Option1(2)", "value"), "True");
}

// --- help --------------------------------------------------------------------------------------------------

TEST_F(DataWindowSettings, HelpOpensOrCopiesAsTheModeSays) {
  // The mode also retitles the main window's Command9 tooltip.
  click("frmData", "Option2(0)");
  EXPECT_EQ(g.gHelpInBrowser, 1);
  EXPECT_EQ(read("frmMain", "Command9", "tooltip"), "ヘルプＨＰをＩＥで開きます");
  click("frmData", "Command8");
  // In browser mode, Command8 asks the desktop service to open the help page URL.
  EXPECT_EQ(desktop->calls.back(), "openUrl " + helpPageUrl());

  click("frmData", "Option2(1)");
  EXPECT_EQ(g.gHelpInBrowser, 0);
  EXPECT_EQ(read("frmData", "Command8", "tooltip"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  EXPECT_EQ(read("frmMain", "Command9", "tooltip"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  click("frmData", "Command8");
  // In clipboard mode, Command8 puts the same URL on the desktop clipboard.
  EXPECT_EQ(desktop->clipboard, helpPageUrl());

  // With no desktop service, the copy fails with one box and the busy flag still returns to 0.
  services().desktop = nullptr;
  click("frmData", "Command8");
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "クリップボードにコピーする際にエラーしました。"}}));
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(DataWindowSettings, MemoAndQuit) {
  // Command2 loads frmMemo.
  click("frmData", "Command2");
  EXPECT_TRUE(forms::isLoaded("frmMemo"));
  EXPECT_EQ(g.gCommandBusy, 0);

  // The answer is set before the click, so the quit question receives it. No leaves the program
  // running and Yes ends it.
  answer(MsgResult::No);
  click("frmData", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "Kazusoraを終了します、よろしいですか？"}}));
  EXPECT_FALSE(ended());
  answer(MsgResult::Yes);
  click("frmData", "Command3");
  EXPECT_TRUE(ended());
}

}  // namespace
}  // namespace kz::testing
