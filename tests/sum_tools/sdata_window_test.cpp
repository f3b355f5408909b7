// The sum distribution window opened from the real sum window on a range of the bundled
// history, as "総数の分布(&S)" opens it: the fill, the settings at the load and at the close,
// marking, the count edits, red marking, the unseen sums, the lottery and the decision, and
// closes in the middle of a walk.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "forms/grid.h"
#include "platform/numbers.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_search.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

using sum_tools::frmSdata;

// Fixture for the sum distribution window, built on the sum window fixture; each test reaches the
// window only through the sum window's "総数の分布(&S)" button, so the window always loads from a table
// the sum window has built.
class SdataWindow : public SumWindowTest {
 protected:
  // Both tool forms are registered after the base setup and the defaults are applied last; a test
  // that changes a global in its body (such as gSdataCountMin) does so after this and before
  // open(), so its value is the one the load reads.
  void SetUp() override {
    SumWindowTest::SetUp();
    forms::registerForm<frmSdata>();
    forms::registerForm<sum_tools::frmSearch>();
    prcSetDefaultSettings();
  }
  // The sum window on the newest `range` draws, then its "総数の分布(&S)".
  void open(int range = 300) {
    // The range is set before the table is built so that the window's captions follow it, e.g. a
    // range of 300 yields "300回データ ＞" and "データ数：300".
    g.gDataRangeMode = 1;
    g.gDataRangeLastN = static_cast<std::int16_t>(range);
    buildTable(range);
    ASSERT_TRUE(click("frmSosu", "Command9"));
    ASSERT_TRUE(sdata().isShown());
  }
  frmSdata& sdata() { return sum_tools::sdataForm(); }
  forms::Grid& grid() { return *sdata().MSFlexGrid1; }
  std::string cell(int r, int c) { return grid().textMatrix(r, c); }
  forms::Color colour(int r, int c) { return grid().cellBackColorAt(r, c); }
  std::string caption(std::string_view label) { return read("frmSdata", label, "caption"); }
  // The grid's sums and counts, in ordinal order.
  std::map<int, int> shown() {
    // Reads the grid as column pairs, sum then count, with at most 35 data rows per pair; the
    // first empty sum cell ends a pair, and the map keys put the sums in order whatever column
    // they sit in.
    std::map<int, int> out;
    for (int c = 0; c + 1 < sdata().mColumns; c += 2)
      for (int r = 1; r <= 35 && !cell(r, c).empty(); ++r) out[std::stoi(cell(r, c))] = std::stoi(cell(r, c + 1));
    return out;
  }
  // The sums of the sum window's table with their counts.
  std::map<int, int> tableCounts() {
    std::map<int, int> out;
    // Duplicated sums in List1 are counted, e.g. three rows of "120" give out[120] == 3, so this
    // matches the grid's count column.
    for (const std::string& s : items("List1")) ++out[std::stoi(s)];
    return out;
  }
  // Marks the sum cell (r, c) with the current marking colour, as a click does.
  void mark(int r, int c) { ASSERT_TRUE(ua::clickCell("frmSdata", "MSFlexGrid1", r, c).done()); }
  // List2 of the main window is scratch space; tests expect it empty once a command ends.
  int scratchCount() { return core::windowList("frmMain", "List2").listCount(); }
};

TEST_F(SdataWindow, TheFirstOpeningShowsEverySumWithItsCountAndTheStoredSettings) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  EXPECT_EQ(shown(), tableCounts());
  const int distinct = static_cast<int>(tableCounts().size());
  // The column count depends only on how many distinct sums the table holds.
  EXPECT_EQ(sdata().mColumns, sum_tools::columnCountFor(distinct));
  EXPECT_EQ(cell(0, 0), "総数");
  EXPECT_EQ(cell(0, 1), "回数");
  EXPECT_EQ(colour(1, 0), sum_tools::kUnmarkedSum);
  // After the fill the current cell is parked one row past the 35 data rows, in the last column,
  // which has zero width.
  EXPECT_EQ(grid().row(), 36);
  EXPECT_EQ(grid().col(), sdata().mColumns - 1);
  EXPECT_EQ(grid().colWidth(sdata().mColumns - 1), 0);
  EXPECT_EQ(caption("Label7"), "300回データ ＞");
  EXPECT_EQ(caption("Label3"), "月木データ");
  EXPECT_EQ(caption("Label1"), "データ数：300");
  // The captions are laid out by width: Label3 starts 50 past Label7's right edge and Label1 200
  // past Label3's.
  EXPECT_EQ(sdata().Label3->left(), sdata().Label7->left() + sdata().Label7->width() + 50);
  EXPECT_EQ(sdata().Label1->left(), sdata().Label3->left() + sdata().Label3->width() + 200);
  // Label15 copies the sum window's Label115 without its leading spaces.
  EXPECT_EQ(caption("Label15"), label("Label115").caption().substr(label("Label115").caption().find_first_not_of(' ')));
  // The defaults: both range ends 21, the bulk value 1, "回数以上(&A)" with 2.
  EXPECT_EQ(caption("Label51"), "21");
  EXPECT_EQ(caption("Label54"), "21");
  EXPECT_EQ(read("frmSdata", "Text1", "text"), "1");
  EXPECT_EQ(read("frmSdata", "Option3(0)", "value"), "True");
  EXPECT_EQ(caption("Label2"), "2");
  // After the load the condition is 0, the ready flag 1 and the busy flag 0, and the sum window
  // stays disabled while this one is open.
  EXPECT_EQ(g.gSdataCondition, 0);
  EXPECT_EQ(g.gSdataReady, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_FALSE(sum().enabled());
  EXPECT_EQ(read("frmSdata", "Command3", "enabled"), "False");
  EXPECT_EQ(read("frmSdata", "Command9", "enabled"), "False");
  EXPECT_EQ(scratchCount(), 0);
}

TEST_F(SdataWindow, AStoredCountAboveTheLargestCountAgreesWithTheSpinner) {
  // Twenty draws cannot give a sum a count of 9, so the load lowers the spinner, its caption and
  // the stored global together to the largest count, e.g. all three become 4 when 4 is the
  // largest.
  g.gSdataCountMin = 9;
  ASSERT_NO_FATAL_FAILURE(open(20));
  const int largest = sdata().mLargestCount;
  ASSERT_LT(largest, 9);
  EXPECT_EQ(sdata().UpDown1->value(), largest);
  EXPECT_EQ(caption("Label2"), std::to_string(largest));
  EXPECT_EQ(g.gSdataCountMin, largest);
}

TEST_F(SdataWindow, MarksToggleDragsOnlyAddAndAHeaderReleaseClearsAll) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // A click toggles a sum cell only against the current colour: green then green again unmarks it,
  // while a pink click on a green cell leaves it green.
  mark(1, 0);
  EXPECT_EQ(colour(1, 0), sum_tools::kGreen);
  mark(1, 0);
  EXPECT_EQ(colour(1, 0), sum_tools::kUnmarkedSum);
  mark(2, 0);
  ASSERT_TRUE(ua::setValue("frmSdata", "Option1(2)", "True").done());  // pink
  EXPECT_EQ(g.gSdataMarkColour, 2);
  mark(2, 0);
  EXPECT_EQ(colour(2, 0), sum_tools::kGreen);  // another colour stays
  // Count cells take no mark; their colour stays 0.
  mark(3, 1);                                   // a count cell
  EXPECT_EQ(colour(3, 1), 0u);
  // A drag over rows 1 to 4 in both columns only adds marks: unmarked sums turn pink, the green
  // one stays, and count cells stay 0.
  ASSERT_TRUE(ua::dragCells("frmSdata", "MSFlexGrid1", 1, 0, 4, 1).done());
  EXPECT_EQ(colour(1, 0), sum_tools::kPink);
  EXPECT_EQ(colour(2, 0), sum_tools::kGreen);
  EXPECT_EQ(colour(4, 0), sum_tools::kPink);
  EXPECT_EQ(colour(4, 1), 0u);
  // A click on the header row clears every sum mark and gives count cells the cleared colour.
  mark(0, 0);  // the header
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(colour(r, 0), sum_tools::kUnmarkedSum) << r;
  EXPECT_EQ(colour(1, 1), sum_tools::kClearedCount);
}

TEST_F(SdataWindow, PlusOrMinusXChecksEveryTargetFirst) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  ASSERT_TRUE(ua::setValue("frmSdata", "Option6(1)", "True").done());  // green
  g.gSdataAdjustX = 2;
  // Only the two green-marked counts change by X; with counts 3 and 5 and X = 2 the caption reads
  // "データ数：12".
  mark(1, 0);
  mark(2, 0);
  const int a = std::stoi(cell(1, 1)), b = std::stoi(cell(2, 1));
  ASSERT_TRUE(click("frmSdata", "Command14"));
  EXPECT_EQ(cell(1, 1), std::to_string(a + 2));
  EXPECT_EQ(cell(2, 1), std::to_string(b + 2));
  EXPECT_EQ(caption("Label1"), "データ数：" + std::to_string(a + b + 4));

  // One count would pass 80: nothing changes.
  grid().setTextMatrix(2, 1, "79");
  ASSERT_TRUE(click("frmSdata", "Command14"));
  EXPECT_EQ(boxes().back(), (Box{64, "数値は80以下まで可能です。"}));
  EXPECT_EQ(cell(1, 1), std::to_string(a + 2));
  EXPECT_EQ(cell(2, 1), "79");
  // Adding -90 would take the counts to 0 or below, which draws its own refusal.
  g.gSdataAdjustX = -90;
  ASSERT_TRUE(click("frmSdata", "Command14"));
  EXPECT_EQ(boxes().back(), (Box{64, "0以下の設定は出来ません。"}));

  // Choosing pink while no cell is pink gives the not-found message, and the busy flag is cleared
  // on that path too.
  ASSERT_TRUE(ua::setValue("frmSdata", "Option6(3)", "True").done());  // pink: none
  ASSERT_TRUE(click("frmSdata", "Command14"));
  EXPECT_EQ(boxes().back(), (Box{64, "桃色選択が見つかりませんでした。"}));
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(SdataWindow, TheBulkValueAndPlusOne) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // A non-digit empties the box; an out-of-range number only shows its message.
  ASSERT_TRUE(ua::setValue("frmSdata", "Text1", "a").done());
  EXPECT_EQ(boxes().back(), (Box{64, "1～80の数字以外は使用できません。"}));
  EXPECT_EQ(read("frmSdata", "Text1", "text"), "");
  ASSERT_TRUE(ua::setValue("frmSdata", "Text1", "81").done());
  EXPECT_EQ(boxes().back(), (Box{64, "1～80までの数値のみ使用出来ます。"}));
  ASSERT_TRUE(click("frmSdata", "Command10"));
  EXPECT_EQ(boxes().back(), (Box{64, "数値を入力して下さい。"}));
  ASSERT_TRUE(ua::setValue("frmSdata", "Text1", "0").done());
  ASSERT_TRUE(click("frmSdata", "Command10"));
  EXPECT_EQ(boxes().back(), (Box{64, "数値の左側は0以外にして下さい。"}));

  // With a valid value and Yes answered but nothing green, the command stops with the not-found
  // message; once row 3 is green, its count becomes 12 and the caption holds the total of all
  // counts.
  ASSERT_TRUE(ua::setValue("frmSdata", "Text1", "12").done());
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmSdata", "Command10"));
  EXPECT_EQ(boxes().back(), (Box{64, "緑色選択が見つかりませんでした。"}));
  mark(3, 0);
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmSdata", "Command10"));
  EXPECT_EQ(cell(3, 1), "12");
  long long total = 0;
  for (const auto& sc : shown()) total += sc.second;
  EXPECT_EQ(caption("Label1"), "データ数：" + std::to_string(total));

  // "+1": refused at 80 with every mark gone, then every count up by one.
  mark(4, 0);
  grid().setTextMatrix(5, 1, "80");
  ASSERT_TRUE(click("frmSdata", "Command15"));
  EXPECT_EQ(boxes().back(), (Box{64, "数値は80以下まで可能です。"}));
  EXPECT_EQ(colour(4, 0), sum_tools::kUnmarkedSum);
  EXPECT_EQ(cell(5, 1), "80");
  grid().setTextMatrix(5, 1, "7");
  const std::map<int, int> before = shown();
  ASSERT_TRUE(click("frmSdata", "Command15"));
  for (const auto& sc : shown()) EXPECT_EQ(sc.second, before.at(sc.first) + 1) << sc.first;
  EXPECT_EQ(caption("Label1"), "データ数：" + std::to_string(total + static_cast<long long>(before.size())));
}

TEST_F(SdataWindow, RedMarksByConditionAndRefusalsLeaveNone) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // The spinner is moved to 0 first so that setting 5 is a change and selects condition 2.
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown2", "0").done());
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown2", "5").done());  // "総数下１桁" 5
  EXPECT_EQ(g.gSdataCondition, 2);
  // Only count cells whose sum ends in 5 turn red, e.g. 125 and 205 but not 150.
  ASSERT_TRUE(click("frmSdata", "Command2"));
  int red = 0;
  for (int c = 0; c + 1 < sdata().mColumns; c += 2)
    for (int r = 1; r <= 35 && !cell(r, c).empty(); ++r) {
      const bool ends5 = cell(r, c).back() == '5';
      EXPECT_EQ(colour(r, c + 1) == sum_tools::kRedCount, ends5) << cell(r, c);
      red += ends5;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(read("frmSdata", "Command3", "enabled"), "True");

  // Typing the excluded list switches to condition 11; a repeated 100 is refused, and the earlier
  // red marks are gone afterwards while Command3 stays enabled.
  ASSERT_TRUE(ua::setValue("frmSdata", "Text2", "100,100").done());
  EXPECT_EQ(g.gSdataCondition, 11);
  ASSERT_TRUE(click("frmSdata", "Command2"));
  EXPECT_EQ(boxes().back(), (Box{64, "「特定の総数以外」で100が重複しています。"}));
  for (int c = 1; c < sdata().mColumns; c += 2)
    for (int r = 1; r <= 35; ++r) EXPECT_NE(colour(r, c), sum_tools::kRedCount);
  EXPECT_EQ(read("frmSdata", "Command3", "enabled"), "True");

  // A bad character in Text3 is reported but left in the box.
  ASSERT_TRUE(ua::setValue("frmSdata", "Text3", "5a").done());
  EXPECT_EQ(boxes().back(), (Box{64, "数値とカンマ以外は使えません。"}));
  EXPECT_EQ(read("frmSdata", "Text3", "text"), "5a");
  EXPECT_EQ(g.gCommandBusy, 0);
}

// The excluded-sums list is kept in the settings file, which keeps an emoji (two units) as "?"
// (one): the box takes it so at entry, so that the list passes its length checks alike in the
// run it is typed in and after the settings are read again ("123,45" and an emoji, eight units,
// would be refused here and taken there).
TEST_F(SdataWindow, TheExcludedSumsAreCheckedAsTheSettingsFileKeepsThem) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  const std::vector<Box> told{{64, "数値とカンマ以外は使えません。"}};
  const auto redCounts = [this] {
    int red = 0;
    for (int c = 1; c < sdata().mColumns; c += 2)
      for (int r = 1; r <= 35; ++r) red += colour(r, c) == sum_tools::kRedCount;
    return red;
  };
  front.clearLogs();
  // The four UTF-8 bytes are one emoji; the box stores it as "?" and warns once, and Command2 then
  // takes "123,45?" with no further message.
  ASSERT_TRUE(ua::paste("frmSdata", "Text2", "123,45\xF0\x9F\x98\x80").done());
  EXPECT_EQ(read("frmSdata", "Text2", "text"), "123,45?");
  EXPECT_EQ(boxes(), told);
  ASSERT_TRUE(click("frmSdata", "Command2"));
  EXPECT_EQ(boxes(), told) << "the list is taken";
  const int red = redCounts();
  EXPECT_GT(red, 0);

  // The settings are saved, the global is blanked and the file read back, so the reopened box
  // shows what the file kept and the same red count follows.
  ua::close(*ua::findForm("frmSdata"));
  prcSaveSettings();
  g.gSdataExcludedSums = "";
  prcLoadSettings();
  ASSERT_TRUE(click("frmSosu", "Command9"));
  EXPECT_EQ(read("frmSdata", "Text2", "text"), "123,45?");
  front.clearLogs();
  ASSERT_TRUE(click("frmSdata", "Command2"));
  EXPECT_EQ(boxes(), std::vector<Box>{});
  EXPECT_EQ(redCounts(), red);
}

TEST_F(SdataWindow, UnseenSumsInBothModes) {
  // The add flag is on for the load and off for the click, which gives the refusal and the
  // matching tooltip.
  g.gAddUnseenSums = 1;
  ASSERT_NO_FATAL_FAILURE(open(300));
  g.gAddUnseenSums = 0;
  ASSERT_TRUE(click("frmSdata", "Command13"));
  EXPECT_EQ(boxes().back(), (Box{64, "「データ数決定画面」で「過去にない総数を加える」のチェックが必要です。"}));
  ASSERT_TRUE(ua::mouseMove("frmSdata", "Command13").done());
  EXPECT_EQ(read("frmSdata", "Command13", "tooltip"), "「データ数決定画面」で「過去にない総数を加える」のチェックが必要です");

  g.gAddUnseenSums = 1;
  // Three more unseen sums admitted into the pool, beside those the sum window's load admitted.
  auto& pool = core::windowList("frmMain", "lst1All");
  const std::map<int, int> past = tableCounts();
  std::vector<int> unseen;
  // The first three sums from 21 to 243 absent from the table are added to the pool, so each of
  // them is expected exactly once.
  for (int s = 21; s <= 243 && unseen.size() < 3; ++s)
    if (!past.contains(s)) unseen.push_back(s);
  for (int s : unseen) pool.addItem(std::to_string(s));
  std::map<int, int> expected;
  for (int i = 0; i < pool.listCount(); ++i) ++expected[std::stoi(pool.list(i))];
  for (int s : unseen) EXPECT_EQ(expected[s], 1);
  ASSERT_TRUE(click("frmSdata", "Command13"));
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(caption("Label1"), "データ数：" + std::to_string(pool.listCount()));

  // Spinner value 2 selects mode 1, in which each sum the table holds shows two more than its
  // count in the pool, e.g. 3 in the pool shows 5; a second press rebuilds the same grid instead
  // of adding again.
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown6", "2").done());
  EXPECT_EQ(g.gSdataUnseenAddMode, 1);
  ASSERT_TRUE(click("frmSdata", "Command13"));
  ASSERT_TRUE(click("frmSdata", "Command13"));  // twice: the same grid
  for (auto& [s, n] : expected)
    if (past.contains(s)) n += 2;
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(caption("Label1"), "データ数：" + std::to_string(pool.listCount() + 2 * static_cast<int>(past.size())));
  EXPECT_EQ(scratchCount(), 0);

  // Back to the default: the table's own sums, with its message.
  ASSERT_TRUE(click("frmSdata", "Command12"));
  EXPECT_EQ(boxes().back(), (Box{64, "デフォルトに設定しました。"}));
  EXPECT_EQ(shown(), past);
  EXPECT_EQ(g.gStopProcessing, 0);
}

TEST_F(SdataWindow, TheLotteryDrawsAMarkedSumAndTheDecisionOpensTheCountWindow) {
  ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
  ASSERT_NO_FATAL_FAILURE(open(300));
  ASSERT_TRUE(ua::setValue("frmSdata", "Option2(1)", "True").done());  // green
  // With green chosen and nothing green, no sum is drawn, Label4 stays empty and Command9 stays
  // disabled.
  ASSERT_TRUE(click("frmSdata", "Command8"));
  EXPECT_EQ(boxes().back(), (Box{64, "緑色選択が見つかりませんでした。"}));
  EXPECT_EQ(caption("Label4"), "");
  EXPECT_EQ(read("frmSdata", "Command9", "enabled"), "False");

  // With a single green sum the draw can only pick that sum; no wait window or scratch rows remain
  // and the window is enabled again.
  mark(1, 0);
  const std::string marked = cell(1, 0);
  g.gDrillDownBusy = 0;
  ASSERT_TRUE(click("frmSdata", "Command8"));  // one mouse click, one run
  EXPECT_EQ(caption("Label4"), marked);
  EXPECT_EQ(g.gDrillDownBusy, 0);
  EXPECT_EQ(read("frmSdata", "Command9", "enabled"), "True");
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_TRUE(sdata().enabled());
  EXPECT_FALSE(forms::isLoaded("frmWait"));

  // The decision: the fixed-sum mode with the digits, the count window shown.
  sdata().Label4->setCaption("99");
  label("Label109").setCaption("月データ");
  ASSERT_TRUE(click("frmSdata", "Command9"));
  EXPECT_EQ(g.gTargetSum, 99);
  EXPECT_EQ((std::vector<int>{g.gSumFixedHundreds, g.gSumFixedTens, g.gSumFixedOnes}), (std::vector<int>{0, 9, 9}));
  EXPECT_EQ(g.gWeekdayData, 1);
  // The decision unloads this window, hides the sum window and loads the count window, leaving the
  // ready flag at 0.
  EXPECT_EQ(g.gSumMode, 7);
  EXPECT_FALSE(sdata().loaded());
  EXPECT_FALSE(sum().isShown());
  EXPECT_EQ(g.gSumWindowState, 0);
  EXPECT_TRUE(forms::isLoaded("frmKosu"));
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gSdataReady, 0);
}

TEST_F(SdataWindow, AFailedCountWindowLoadBringsTheSumWindowBack) {
  ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
  ASSERT_NO_FATAL_FAILURE(open(300));
  forms::instance<StandInCountWindow>().failLoad = true;
  sdata().Label4->setCaption("156");
  // Command9 is enabled by hand because no draw has run.
  sdata().Command9->setEnabled(true);
  ASSERT_TRUE(click("frmSdata", "Command9"));
  EXPECT_EQ(g.gTargetSum, 156);
  EXPECT_FALSE(forms::isLoaded("frmKosu"));
  EXPECT_TRUE(sum().isShown());
  EXPECT_TRUE(sum().enabled());
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_FALSE(sdata().loaded());
}

TEST_F(SdataWindow, ACancelDuringTheScanDrawsNothing) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  ASSERT_TRUE(ua::setValue("frmSdata", "Option2(1)", "True").done());
  for (int r = 1; r <= 5; ++r) mark(r, 0);
  const std::string before = caption("Label4");
  // Every pump sets the stop flag, so the scan over five green sums is cancelled before a draw;
  // Label4 keeps its caption and no message appears.
  front.setPumpHook([] { g.gStopProcessing = 1; });
  ASSERT_TRUE(click("frmSdata", "Command8"));
  front.setPumpHook({});
  EXPECT_EQ(caption("Label4"), before);
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SdataWindow, ClosingDuringAWalkEndsItAndTheSettingsComeBack) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  ASSERT_TRUE(ua::setValue("frmSdata", "UpDown5", "7").done());
  ASSERT_TRUE(ua::setValue("frmSdata", "Text2", "100,150").done());
  // The close box while "赤色にする(&B)" walks the grid.
  int pumps = 0;
  // The window is closed on the fifth pump of the red-marking walk; the close ends the walk,
  // leaves the flags at 0 and keeps the excluded list in the global.
  front.setPumpHook([&pumps] {
    if (++pumps == 5) ua::close(*ua::findForm("frmSdata"));
  });
  ASSERT_TRUE(click("frmSdata", "Command2"));
  front.setPumpHook({});
  EXPECT_FALSE(sdata().loaded());
  EXPECT_TRUE(sum().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gSdataReady, 0);
  EXPECT_EQ(g.gSdataExcludedSums, "100,150");
  EXPECT_EQ(scratchCount(), 0);

  // Reopened: the settings are back, the marks are not.
  ASSERT_TRUE(click("frmSosu", "Command9"));
  // The reopened window restores the spinner, its caption and the list, but not the cell marks.
  EXPECT_EQ(caption("Label46"), "7");
  EXPECT_EQ(sdata().UpDown5->value(), 7);
  EXPECT_EQ(read("frmSdata", "Text2", "text"), "100,150");
  EXPECT_EQ(read("frmSdata", "Option3(11)", "value"), "True");  // the stored condition comes back last
  EXPECT_EQ(g.gSdataCondition, 11);
}

TEST_F(SdataWindow, ClosingDuringTheFillLeavesItUnready) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // The close box while "デフォルトに戻す(&X)" fills the grid again.
  int pumps = 0;
  // The form may already be gone on later pumps, so the hook looks it up before closing it at the
  // 700th pump of the refill.
  front.setPumpHook([&pumps] {
    if (++pumps == 700)
      if (forms::Form* f = ua::findForm("frmSdata")) ua::close(*f);
  });
  ASSERT_TRUE(click("frmSdata", "Command12"));
  front.setPumpHook({});
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(forms::isLoaded("frmSdata"));
  EXPECT_EQ(g.gSdataReady, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_TRUE(sum().enabled());
  // It opens again later.
  ASSERT_TRUE(click("frmSosu", "Command9"));
  EXPECT_TRUE(sdata().isShown());
  EXPECT_EQ(g.gSdataReady, 1);
}

TEST_F(SdataWindow, MinimisingTakesTheSumWindowAlong) {
  ASSERT_NO_FATAL_FAILURE(open(20));
  // Minimising and restoring this window do the same to the sum window.
  ASSERT_TRUE(ua::setWindowState(sdata(), forms::WindowState::Minimized).done());
  EXPECT_EQ(sum().windowState(), forms::WindowState::Minimized);
  ASSERT_TRUE(ua::setWindowState(sdata(), forms::WindowState::Normal).done());
  EXPECT_EQ(sum().windowState(), forms::WindowState::Normal);
}

TEST_F(SdataWindow, ARightClickOffersTheDetailsOfASumTheTableHolds) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // The last argument 2 makes it a right click; on the count beside a sum it records that row's
  // sum as the detail value and sets mRightClick.
  ASSERT_TRUE(ua::clickCell("frmSdata", "MSFlexGrid1", 1, 1, 2).done());  // the count beside the first sum
  EXPECT_EQ(g.gPopupSource, 37);
  EXPECT_EQ(g.gDetailsConditionValue, cell(1, 0));
  EXPECT_EQ(sdata().mRightClick, 1);
  // A sum the table does not hold.
  grid().setTextMatrix(2, 0, "22");
  g.gPopupSource = 0;
  ASSERT_TRUE(ua::clickCell("frmSdata", "MSFlexGrid1", 2, 0, 2).done());
  EXPECT_EQ(boxes().back().text, label("Label108").caption() + label("Label109").caption() +
                                     "のデータには目的の総数は見つかりませんでした。");
  EXPECT_EQ(g.gPopupSource, 0);

  // A double-click on a count cell asks the details window for its sum.
  ASSERT_TRUE(ua::doubleClickCell("frmSdata", "MSFlexGrid1", 3, 1).done());
  ASSERT_FALSE(details().requests.empty());
  EXPECT_EQ(details().requests.back(), (StandInDetailsWindow::Request{cell(3, 0), 2, 1, 0}));
  EXPECT_EQ(g.gCommandBusy, 0);
}

}  // namespace
}  // namespace kz::testing
