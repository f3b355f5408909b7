// "次へ(&U)" of the data-count window: its time rules, the range check, the weight question,
// the word, the cut of the history in its three modes, the variables it hands on, and the
// ways back when a later step fails, the user cancels or a digit file cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/small_files.h"
#include "core/web_access.h"
#include "data_window/load_rules.h"
#include "data_window_fixture.h"
#include "forms/automation.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

// Same text as the manual update's lock-out, from 12:55; the data window's load uses a 12:58 start
// instead.
constexpr const char* kLockOut =
    "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。";
// Refusals with this text and kCrossed end the program; the range and lock-out refusals do not.
constexpr const char* kTwelveHours = "「データ数決定画面」を起動してから12時間以上経過しています、Kazusoraを終了します。";
constexpr const char* kCrossed =
    "「データ数決定画面」を起動してからかなりの時間を経過している、または更新時間をまたいでいるので一旦Kazusoraを終了します"
    "。";
constexpr const char* kFromDrawRange = "「第何回以降」に設定できる範囲は1～950です。";
// Shown with style 48 when the chosen range needs more draws than the history holds.
constexpr const char* kBadRange = "データが正しくありません。";

class DataWindowNext : public DataWindowTest {
 public:
  // A mouse click on "次へ(&U)": the press runs it, and when it hides the window the release
  // and the Click find the window gone (so the click counts as ignored).
  void next() { ua::click("frmData", "Command1"); }
  // The sum window opened and the data window left hidden behind it.
  void expectOpened() {
    EXPECT_TRUE(sumWindow().isShown());
    EXPECT_TRUE(data().loaded());
    EXPECT_FALSE(data().isShown());
    // No wait window is left loaded after the step succeeds.
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_EQ(g.gCommandBusy, 0);
  }
  // The way back: the data window shown again with no wait window, the stop flag and the busy flag
  // cleared.
  void expectBack() {
    EXPECT_TRUE(data().isShown());
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_EQ(g.gCommandBusy, 0);
  }
  // The three spins give the from-draw number by place value: 9, 5, 0 is 950.
  void setDigits(int hundreds, int tens, int ones) {
    const int digits[] = {hundreds, tens, ones};
    for (int i = 0; i < 3; ++i) data().updKaisuIkou(i)->setValue(digits[i]);
  }
};

// --- time rules -----------------------------------------------------------------------------------

struct TimeCase {
  const char* what;
  int loadDay, loadHh, loadNn;  // January 2024: the 9th a Tuesday, the 10th a Wednesday, the 12th a Friday
  int nextDay, nextHh, nextNn;
  int extraDraws;               // 1: the file holds a manual add
  const char* message;          // "" when the sum window opens
  bool ends;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.what; }

class NextTimeRules : public DataWindowNext, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(NextTimeRules, LockOutTwelveHoursAndTheServersUpdate) {
  const TimeCase& c = GetParam();
  setClock(2024, 1, c.loadDay, c.loadHh, c.loadNn);
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow() + c.extraDraws));
  // The 30 seconds put Next inside the minute, e.g. 12:55:30 is still in the lock-out.
  setClock(2024, 1, c.nextDay, c.nextHh, c.nextNn, 30);
  next();
  // An empty message means the sum window must open and no box appear.
  if (!*c.message) {
    EXPECT_EQ(boxes(), std::vector<Box>{});
    expectOpened();
    return;
  }
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, c.message}}));
  EXPECT_EQ(ended(), c.ends);
  // A refusal that does not end the program leaves the data window up and nothing busy.
  if (!c.ends) {
    EXPECT_TRUE(data().isShown());
    EXPECT_FALSE(sumWindow().loaded());
    EXPECT_EQ(g.gCommandBusy, 0);
  }
}

// The twelve-hour check does not go by elapsed minutes alone: a load at 23:59 refused at 11:00 the
// next day, a load at 00:00 accepted at 11:59. A Tuesday load at 12:40 with Next at 13:10 crosses
// the update unless the file already has a manual add.
INSTANTIATE_TEST_SUITE_P(
    Times, NextTimeRules,
    ::testing::Values(TimeCase{"Friday1255", 12, 12, 50, 12, 12, 55, 0, kLockOut, false},
                      TimeCase{"Friday1306", 12, 13, 6, 12, 13, 6, 0, "", false},
                      TimeCase{"From2359To1100", 10, 23, 59, 11, 11, 0, 0, kTwelveHours, true},
                      TimeCase{"From0000To1159", 11, 0, 0, 11, 11, 59, 0, "", false},
                      TimeCase{"Tuesday1240To1310", 9, 12, 40, 9, 13, 10, 0, kCrossed, true},
                      TimeCase{"Tuesday1240To1310AfterAManualAdd", 9, 12, 40, 9, 13, 10, 1, "", false},
                      TimeCase{"Tuesday1240To1250", 9, 12, 40, 9, 12, 50, 0, "", false},
                      TimeCase{"Tuesday1240To1258", 9, 12, 40, 9, 12, 58, 0, kLockOut, false},
                      TimeCase{"Wednesday1240To1300", 10, 12, 40, 10, 13, 0, 0, "", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DataWindowNext, AnUnverifiedClockIsRefused) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  for (tools::DataServer* s : {&servers.dataServer, &servers.portal}) s->setDateNone();
  next();
  // Unlike the load, an unverified clock here only refuses Next and keeps the program running.
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, std::string(kClockUnverifiedMessage)}}));
  EXPECT_TRUE(data().isShown());
  EXPECT_FALSE(ended());
}

// --- the range check --------------------------------------------------------------------------------

TEST_F(DataWindowNext, FromDrawOutside1To950IsRefused) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  // 000 and 951 are just outside the allowed 1 to 950 and give the same style-64 box.
  for (const auto& digits : {std::array{0, 0, 0}, std::array{9, 5, 1}}) {
    front.clearLogs();
    setDigits(digits[0], digits[1], digits[2]);
    next();
    EXPECT_EQ(boxes(), (std::vector<Box>{{64, kFromDrawRange}}));
    EXPECT_TRUE(data().isShown());
  }
  front.clearLogs();
  setDigits(9, 5, 0);
  next();
  EXPECT_EQ(boxes(), std::vector<Box>{});
  expectOpened();
  // From draw 950 keeps expected - 950 + 1 draws, e.g. 901 when the newest draw is 1850.
  EXPECT_EQ(g.gListedDrawCount, expectedNow() - 950 + 1);
}

TEST_F(DataWindowNext, FromDrawIsNotTestedForAnotherRange) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  // The 000 refused under the from-draw mode goes through once Option1(1) picks another range.
  setDigits(0, 0, 0);
  click("frmData", "Option1(1)");
  next();
  EXPECT_EQ(boxes(), std::vector<Box>{});
  expectOpened();
}

// A short accepted table can leave fewer draws than the range names.
TEST_F(DataWindowNext, ARangeBeyondTheHistoryIsRefusedAsBadData) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  // History and sums are both cut to 900 draws, one "120" per draw, so the two texts stay in step.
  g.gDrawHistoryText = bundledHistory(900);
  g.gDrawSumsText.clear();
  for (int i = 0; i < 900; ++i) g.gDrawSumsText += "120\r\n";
  const struct {
    const char* what;
    void (*choose)(DataWindowNext&);
  } cases[] = {
      {"from draw 950", [](DataWindowNext& t) { t.setDigits(9, 5, 0); }},
      {"the last 950", [](DataWindowNext&) {
         ASSERT_TRUE(ua::click("frmData", "Option1(1)").done());
         g.gDataRangeLastN = 950;  // as stored; the spin never shows it
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    front.clearLogs();
    c.choose(*this);
    next();
    // Both ranges ask for 950 draws of 900 and end in the bad-data box and the way back.
    EXPECT_EQ(boxes(), (std::vector<Box>{{48, kBadRange}}));
    expectBack();
    EXPECT_FALSE(sumWindow().loaded());
  }
}

// --- word and weights ----------------------------------------------------------------------------------

TEST_F(DataWindowNext, AnEmptyWeightListWithThePopUpTickedAsks) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  // Command4 empties the weight list and Check4 ticks the pop-up, the pair that raises the
  // question.
  click("frmData", "Command4");
  click("frmData", "Check4");
  const std::string question =
      "「選択数値を「予想」の際に表示する」にチェックがありますがリストにデータがありません。チェックを外しますか？";
  answer(MsgResult::No);
  next();
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, question}}));
  EXPECT_TRUE(data().isShown());
  // A No keeps the tick and does not go on.
  EXPECT_EQ(read("frmData", "Check4", "value"), "1");
  EXPECT_FALSE(sumWindow().loaded());

  answer(MsgResult::Yes);
  next();
  // The box log now holds the No question and the Yes question.
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(read("frmData", "Check4", "value"), "0");
  // The Yes clears the tick and the pop-up setting, then goes on to the sum window.
  EXPECT_EQ(g.gShowWeightPopup, 0);
  expectOpened();
}

TEST_F(DataWindowNext, TheWordAndItsValue) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  const struct {
    const char* word;
    bool used;
    // The word is stored padded by characters, not bytes: "デフォルト" takes five and gets five spaces.
    int value;          // gWordValue after, 0 when unchanged
    const char* stored; // gFavouriteWord after, padded
    bool usedAfter;
  } cases[] = {
      {"abc", true, 6, "abc       ", true},
      {"デフォルト", true, 6, "デフォルト     ", true},
      {"～", true, 2, "～         ", true},
      {"", true, 0, "          ", false},
      {"xyz", false, 0, "xyz       ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // Each case starts from a freshly opened data window.
    reopenDataWindow();
    ASSERT_TRUE(data().isShown());
    data().Check2->setValue(c.used ? 1 : 0);
    data().Text1->setText(c.word);
    g.gWordValue = 0;
    next();
    EXPECT_EQ(g.gWordValue, c.value);
    EXPECT_EQ(g.gFavouriteWord, c.stored);
    EXPECT_EQ(g.gUseFavouriteWord, c.usedAfter ? 1 : 0);
    // An empty word with the word in use also unticks Check2 and turns the use off.
    if (c.used && !*c.word) {
      EXPECT_EQ(read("frmData", "Check2", "value"), "0");
    }
  }
}

// The word box takes each character as the settings file will keep it: the input method's "〜"
// and "−" as the "～" and "－" that CP932 reads back, the yen sign as "￥", an emoji as "?". The
// word's value is then the same in the run it is typed in and after a restart.
TEST_F(DataWindowNext, TheWordsValueIsTheSameAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  const struct {
    const char* word;
    bool pasted;       // else typed
    const char* kept;  // the box's text
    int value;
  } cases[] = {
      {"〜−", false, "～－", 5},
      {"デフォルト〜", false, "デフォルト～", 7},
      {"¥", true, "￥", 7},
      {"\xF0\x9F\x98\x80", true, "?", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_TRUE(ua::setValue("frmData", "Text1", "").done());
    // Pasted and typed input go through different automation calls, and each must keep the same
    // text.
    ASSERT_TRUE((c.pasted ? ua::paste("frmData", "Text1", c.word) : ua::typeText("frmData", "Text1", c.word)).done());
    EXPECT_EQ(read("frmData", "Text1", "text"), c.kept);
    next();
    EXPECT_EQ(g.gWordValue, c.value) << "in the run it is typed in";
    // The kept text comes back from the settings file after the restart.
    ASSERT_NO_FATAL_FAILURE(restartIntoDataWindow());
    EXPECT_EQ(read("frmData", "Text1", "text"), c.kept);
    g.gWordValue = 0;
    next();
    EXPECT_EQ(g.gWordValue, c.value) << "after a restart";
    // Leaves the data window up for the next case.
    reopenDataWindow();
  }
}

// --- the cut ---------------------------------------------------------------------------------------------

TEST_F(DataWindowNext, TheCutInItsThreeModes) {
  setClock(2023, 12, 7, 14, 0);
  // At this clock the newest draw is 1850, the base of the counts below.
  ASSERT_EQ(expectedNow(), 1850);
  ASSERT_NO_FATAL_FAILURE(startOnHistory(1850));
  const struct {
    const char* option;
    int lastN, fromDraw;
    int lines;
  } cases[] = {{"Option1(0)", 300, 800, 1850}, {"Option1(1)", 300, 800, 300}, {"Option1(2)", 300, 800, 1051}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    g.gDataRangeLastN = static_cast<std::int16_t>(c.lastN);
    g.gDataRangeFromDraw = static_cast<std::int16_t>(c.fromDraw);
    reopenDataWindow();
    click("frmData", c.option);
    next();
    expectOpened();
    EXPECT_EQ(g.gTotalDrawCount, 1850);
    EXPECT_EQ(g.gListedDrawCount, c.lines);
    // Every history line is 21 bytes, so the working text is the first lines × 21 bytes of the
    // full history.
    EXPECT_EQ(g.gWorkingDrawText, bundledHistory(1850).substr(0, static_cast<std::size_t>(c.lines) * 21));
    EXPECT_EQ(data_window::recordCount(g.gWorkingSumsText), c.lines);
    EXPECT_TRUE(g.gWorkingSumsText.ends_with("\r\n"));
    // The working sums are a prefix of all sums, one line per kept draw.
    EXPECT_EQ(g.gDrawSumsText.substr(0, g.gWorkingSumsText.size()), g.gWorkingSumsText);
  }
}

TEST_F(DataWindowNext, WhatIsHandedOn) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  click("frmData", "Command4");
  for (const char* n : {"15", "7", "30"}) {
    data().Text2->setText(n);
    click("frmData", "Command5");
  }
  // Row 2 is the third item, 30, which Command9 removes.
  ASSERT_TRUE(ua::clickRow("frmData", "List1", 2).done());
  click("frmData", "Command9");  // the last of three
  click("frmData", "Option5(1)");
  click("frmData", "Option3(2)");
  click("frmData", "Option1(0)");
  g.gReturningBack = 1;
  g.gDrillDownBusy = 1;
  next();
  expectOpened();
  EXPECT_EQ(g.gWeightList[1], 15);
  EXPECT_EQ(g.gWeightList[2], 7);
  // Only the two remaining weights are handed on; slots 3 to 10 are zero.
  for (int k = 3; k <= 10; ++k) EXPECT_EQ(g.gWeightList[k], 0) << k;
  EXPECT_EQ(g.gRandomSource, 1);
  EXPECT_EQ(g.gWeekdayData, 2);
  // Next clears both of these flags set just before it.
  EXPECT_EQ(g.gReturningBack, 0);
  EXPECT_EQ(g.gDrillDownBusy, 0);
  // Option1(0) hands on the whole history unchanged.
  EXPECT_EQ(g.gListedDrawCount, expectedNow());
  EXPECT_EQ(g.gWorkingDrawText, g.gDrawHistoryText);
  EXPECT_EQ(g.gWorkingSumsText, g.gDrawSumsText);
  EXPECT_TRUE(g.gDrawHistoryText.ends_with(",\r\n"));
}

// --- the ways back ---------------------------------------------------------------------------------------

TEST_F(DataWindowNext, AFailedSumWindowGoesAndTheDataWindowComesBack) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  sumWindow().failLoad = true;
  next();
  // No box from the data window, and the failed sum window was loaded and unloaded once each.
  EXPECT_EQ(boxes(), std::vector<Box>{}) << "the sum window reports its own failure";
  EXPECT_EQ(sumWindow().loads, 1);
  EXPECT_EQ(sumWindow().unloads, 1);
  EXPECT_FALSE(sumWindow().loaded());
  expectBack();
  // The newest draw's label is shown again after the way back.
  EXPECT_EQ(read("frmData", "lblNewKaisu", "caption"), "第" + std::to_string(expectedNow()) + "回");
}

TEST_F(DataWindowNext, TheCountWindowOpensWhenTheSumIsNotRestricted) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  // Check1 leads Next to the count window instead of the sum window.
  click("frmData", "Check1");
  auto& count = countWindow();
  count.show();  // left loaded by an earlier run
  g.gCountWindowState = 1;
  next();
  EXPECT_EQ(count.unloads, 1) << "the old one goes first";
  // Two loads: the old window shown here and the new one after it was unloaded.
  EXPECT_EQ(count.loads, 2);
  EXPECT_TRUE(count.isShown());
  EXPECT_FALSE(sumWindow().loaded());
  EXPECT_FALSE(data().isShown());

  // Its load failing brings the data window back.
  reopenDataWindow();
  count.failLoad = true;
  next();
  EXPECT_FALSE(count.loaded());
  expectBack();
}

// The wait for the old count window to go ends once it is not loaded, even with its state
// left set (only its close clears it): nothing could clear it any more.
TEST_F(DataWindowNext, TheWaitForTheOldCountWindowEndsWithoutIt) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  click("frmData", "Check1");
  g.gCountWindowState = 1;
  const auto before = pumps();
  next();
  // Fewer than a tenth of the headless wait limit in pumps, so the wait ends at once rather than
  // running out.
  EXPECT_LT(pumps() - before, static_cast<std::uint64_t>(kHeadlessWaitTurns / 10));
  EXPECT_TRUE(countWindow().isShown());
  EXPECT_FALSE(data().isShown());
}

TEST_F(DataWindowNext, ADataWindowUnloadedByTheFailingStepIsLoadedAnew) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  sumWindow().failLoad = true;
  // During the failing load the data window is unloaded, so the way back finds it gone.
  sumWindow().duringLoad = [] {
    g.gClosingDataWindow = 1;
    data().unload();
  };
  const auto loads = front.formsLoadedCount();
  next();
  EXPECT_TRUE(data().loaded());
  EXPECT_TRUE(data().isShown());
  // At least two more form loads: the sum window and the data window loaded anew.
  EXPECT_GE(front.formsLoadedCount(), loads + 2) << "the sum window and the data window loaded again";
  EXPECT_FALSE(sumWindow().loaded());
  // The workflow step is back at 1 for the new data window.
  EXPECT_EQ(g.gWorkflowStep, 1);
}

TEST_F(DataWindowNext, ACancelDuringTheCutGoesBackWithoutAMessage) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  click("frmData", "Option1(1)");
  bool pressed = false;
  front.setPumpHook([&] {
    // Presses the wait window's Command1 once, after the cut has started filling the working text.
    if (pressed || !forms::isLoaded("frmWait") || g.gWorkingDrawText.empty()) return;
    pressed = ua::click("frmWait", "Command1").done();
  });
  // Cleared first, so the hook can only fire once the cut writes into it.
  g.gWorkingDrawText.clear();
  next();
  front.setPumpHook({});
  EXPECT_TRUE(pressed);
  EXPECT_EQ(boxes(), std::vector<Box>{});
  expectBack();
  EXPECT_FALSE(sumWindow().loaded());
}

TEST_F(DataWindowNext, AnUnreadableDigitFileGoesBack) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"Pi.dat", "πを読み込む際にエラーました。"}, {"fibo.dat", "フィボナッチ数列を読み込む際にエラーました。"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    front.clearLogs();
    // A folder with the digit file's name makes its read fail.
    ASSERT_TRUE(files::createFolder(file(c.file)));
    next();
    // Each file has its own style-48 message before the way back.
    EXPECT_EQ(boxes(), (std::vector<Box>{{48, c.message}}));
    expectBack();
    EXPECT_FALSE(sumWindow().loaded());
    // The folder is removed so the next case meets only its own file.
    std::filesystem::remove(file(c.file));
  }
}

}  // namespace
}  // namespace kz::testing
