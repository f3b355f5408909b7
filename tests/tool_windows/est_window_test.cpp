// The probability settings window opened from the count window: starting weights, the change
// display, the outright and relative commands, Apply and OK with the pool, the count-back, the
// weight files, selection and emphasis.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>

#include "huge_files.h"
#include "platform/files.h"
#include "tool_windows_fixture.h"

namespace kz::testing {
namespace {

using tool_windows::kRowSelected;

class EstWindow : public ToolWindowsTest {
 protected:
  // The count window listing draws 01-06 once and 07 twice.
  void SetUp() override {
    ToolWindowsTest::SetUp();
    countWindowListing({"01,02,03,04,05,06", "07,08,09,10,11,12", "07,13,14,15,16,17"});
    open("frmEst");
    ASSERT_TRUE(est().isShown());
    front.clearLogs();
  }
  // Number n (1 to 43) is control index n-1: lblD shows its weight and lblE its change since the
  // last outright setting, which is empty right after one.
  std::string weight(int number) { return estRead("lblD(" + std::to_string(number - 1) + ")"); }
  std::string change(int number) { return estRead("lblE(" + std::to_string(number - 1) + ")"); }
  void setWeights(const std::vector<int>& w) {
    for (std::size_t i = 0; i < w.size(); ++i) est().setWeight(static_cast<int>(i), w[i]);
  }
  // Selects numbers by clicking each one's weight label.
  void select(std::initializer_list<int> numbers) {
    for (int n : numbers) click("frmEst", "lblD(" + std::to_string(n - 1) + ")");
  }
  // Returns false when the spinner is not found or the spin does not complete.
  bool spin(int number, int steps) {
    forms::Control* c = ua::findControl("frmEst", "Upd(" + std::to_string(number - 1) + ")");
    return c && ua::spin(*c, steps).done();
  }
};

TEST_F(EstWindow, StartsFromTheCountsAndDisablesTheCountWindow) {
  EXPECT_EQ(weight(7), "3");   // 2 draws, the smallest count 0
  // 01 to 06 were drawn once, giving 2, and 43 never, giving 1: each weight is its count minus the
  // smallest count, plus 1.
  EXPECT_EQ(weight(1), "2");
  EXPECT_EQ(weight(43), "1");
  EXPECT_EQ(change(7), "");
  EXPECT_FALSE(countWindow().enabled());
  EXPECT_EQ(estRead("Command4", "Enabled"), "True");
  EXPECT_EQ(estRead("Command22", "ToolTipText"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  click("frmEst", "Command2");
  EXPECT_FALSE(est().loaded());
  EXPECT_TRUE(countWindow().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
  // Closing with Command2 leaves the pool (the main window's List1) untouched.
  EXPECT_TRUE(pool().empty());
}

TEST_F(EstWindow, ChangeDisplayCountsFromTheLastOutrightSetting) {
  // setWeight is an outright setting, so the change counts from 5: two steps up give 7 and a
  // change of 2, and two steps down give "0" rather than an empty change.
  est().setWeight(4, 5);
  ASSERT_TRUE(spin(5, 2));
  EXPECT_EQ(weight(5), "7");
  EXPECT_EQ(change(5), "2");
  ASSERT_TRUE(spin(5, -2));
  EXPECT_EQ(change(5), "0");
}

TEST_F(EstWindow, ApplyAndOkHoldThePoolWithin25000) {
  std::vector<int> w(43, 581);
  // 42 × 581 + 598 = 24402 + 598 = 25000, which Apply accepts; Apply writes each number as many
  // times as its weight, in number order.
  w[42] = 598;  // 25000 in all
  setWeights(w);
  click("frmEst", "Command4");
  EXPECT_EQ(pool().size(), 25000u);
  EXPECT_EQ(pool().front(), "01");
  EXPECT_EQ(pool().back(), "43");
  EXPECT_EQ(estRead("Command4", "Enabled"), "False");
  EXPECT_TRUE(boxes().empty());

  // One more item makes 25001, which is refused with a notice, and the pool stays as it was.
  w[42] = 599;
  setWeights(w);
  click("frmEst", "Command4");
  EXPECT_EQ(boxes().back().text,
            "リストの限界値に近くなりました、データを適用出来ません。合計が25000以内になる様に設定して下さい。");
  EXPECT_EQ(pool().size(), 25000u);

  // A pool of 25001 items refuses whatever the weights.
  mainWindow().List1->addItem("01");
  setWeights(std::vector<int>(43, 1));
  click("frmEst", "Command1");
  EXPECT_EQ(boxes().back().text, "リストの限界値に近くなりました、データを適用出来ません。");
  EXPECT_TRUE(est().isShown());
  EXPECT_EQ(pool().size(), 25001u);
}

TEST_F(EstWindow, OkRebuildsOnlyWhatWaitsToBeApplied) {
  click("frmEst", "Command4");
  mainWindow().List1->clear();
  // After an Apply nothing is pending, so OK closes without refilling the emptied pool.
  click("frmEst", "Command1");
  EXPECT_FALSE(est().loaded());
  EXPECT_TRUE(pool().empty()) << "nothing waited to be applied";

  open("frmEst");
  click("frmEst", "Command1");
  // A freshly opened window's OK applies the starting weights: 01 to 06 at 2, 07 at 3, 08 to 17 at
  // 2 and the 26 others at 1, 61 items in all.
  EXPECT_EQ(pool().size(), 2u * 6 + 3 + 2u * 10 + 26) << "the starting weights";
}

TEST_F(EstWindow, OkRefusesAWeightAboveTheSpinnersTop) {
  // setWeight can go above the spinner, which stops at 3000; OK refuses such a weight and the
  // window stays open.
  est().setWeight(3, 3500);
  EXPECT_EQ(weight(4), "3500");
  EXPECT_EQ(estRead("Upd(3)", "Value"), "3000");
  click("frmEst", "Command1");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "数値の上限は3000までとしています。"}}));
  EXPECT_TRUE(est().isShown());
}

TEST_F(EstWindow, RelativeCommandsAndTheirLimits) {
  est().setWeight(0, 2990);
  // Command18 takes 01 from 2990 to 3000 and 02 from 2 to 12; a second click would push 01 past
  // 3000, so the whole step is refused and 02 keeps 12.
  click("frmEst", "Command18");
  EXPECT_EQ(weight(1), "3000");
  EXPECT_EQ(weight(2), "12");
  EXPECT_EQ(change(1), "10");
  click("frmEst", "Command18");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "一つのアップダウンコントロールの上限は3000までとしています。"}}));
  EXPECT_EQ(weight(2), "12");

  est().setWeight(9, 999);
  est().setWeight(10, 1000);
  select({10, 11});
  // With 10 and 11 selected, Command15 turns 999 into 1000 and leaves 1000 as it is.
  click("frmEst", "Command15");
  EXPECT_EQ(weight(10), "1000");
  EXPECT_EQ(weight(11), "1000");

  est().setWeight(19, 1);
  est().setWeight(20, 5);
  click("frmEst", "Command11");
  select({20, 21});
  // Command16 steps the selected weights down by one: while 20 is at 1 neither weight changes, and
  // with 20 at 2 both drop, to 1 and 4.
  click("frmEst", "Command16");
  EXPECT_EQ(weight(20), "1");
  EXPECT_EQ(weight(21), "5");
  est().setWeight(19, 2);
  click("frmEst", "Command16");
  EXPECT_EQ(weight(20), "1");
  EXPECT_EQ(weight(21), "4");
}

// A weight above 3000 beside a spinner resting at its top: a step starts from the weight shown.
TEST_F(EstWindow, RelativeStepsStartFromTheWeightAboveTheSpinnersTop) {
  est().setWeight(3, 3500);
  select({4});
  click("frmEst", "Command16");
  // The step starts from the 3500 shown, not from the spinner's 3000, and the change counts down
  // from there.
  EXPECT_EQ(weight(4), "3499");
  EXPECT_EQ(change(4), "-1");
  ASSERT_TRUE(spin(4, -1));
  EXPECT_EQ(weight(4), "3498");
  EXPECT_EQ(change(4), "-2");
}

TEST_F(EstWindow, BulkValueBoxAndBulkChange) {
  const struct {
    const char* typed;
    const char* kept;
    std::vector<Box> shown;
  } cases[] = {{"12a", "", {{64, "数字以外及びマイナスの値は使用できません。"}}},
               {"0", "", {{64, "1～3000までの数値のみ使用出来ます。"}}},
               {"3000", "3000", {}},
               {"3001", "", {{64, "1～3000までの数値のみ使用出来ます。"}}}};
  // Text1 keeps only digits from 1 to 3000; any other input empties it and shows the matching
  // notice.
  for (const auto& c : cases) {
    front.clearLogs();
    ASSERT_TRUE(ua::setValue("frmEst", "Text1", c.typed).done());
    EXPECT_EQ(estRead("Text1", "Text"), c.kept) << c.typed;
    EXPECT_EQ(boxes(), c.shown) << c.typed;
  }
  front.clearLogs();
  // With Text1 empty, Command13 only asks for a value; with 25 it sets just the selected 03, as an
  // outright setting with an empty change.
  click("frmEst", "Command13");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "コマンドの左側のテキストボックスに数値を入力して下さい。"}}));
  ASSERT_TRUE(ua::setValue("frmEst", "Text1", "25").done());
  select({3});
  click("frmEst", "Command13");
  EXPECT_EQ(weight(3), "25");
  EXPECT_EQ(change(3), "");
  EXPECT_EQ(weight(4), "2");
}

TEST_F(EstWindow, CountBackCountsPlainAndTwoDigitItems) {
  for (const char* item : {"07", "7", "7", "10", "43"}) mainWindow().List1->addItem(item);
  // The count back reads List1 and counts "7" and "07" as the same number, so 07 gets 3; 01 is not
  // in the list and gets 0, while its spinner shows 1.
  click("frmEst", "Command7");
  EXPECT_EQ(weight(7), "3");
  EXPECT_EQ(weight(10), "1");
  EXPECT_EQ(weight(1), "0");
  EXPECT_EQ(estRead("Upd(0)", "Value"), "1");
  EXPECT_EQ(change(7), "");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "現在の設定状況を表示しました。"}}));
  // Applied again, the plain items come back as two-digit ones, none lost.
  click("frmEst", "Command4");
  EXPECT_EQ(pool(), (std::vector<std::string>{"07", "07", "07", "10", "43"}));
}

TEST_F(EstWindow, QuickFileRoundTripAndItsMessages) {
  click("frmEst", "Command5");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "このコマンドは過去にない総数を加えた確率の設定を含んでいる場合があります。"},
                                       {48, "ファイルが見つかりませんでした。"}}));
  writeFile("Kkrt.dat", "");
  front.clearLogs();
  click("frmEst", "Command5");
  EXPECT_EQ(boxes().back(), (Box{48, "ファイルサイズが違います。"}));

  est().setWeight(0, 12);
  front.clearLogs();
  // Command3 writes each weight followed by "#", in number order: 01's 12 first, then 02's 2, with
  // 42 and 43 at 1 last.
  click("frmEst", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "「簡単保存」が完了しました。"}}));
  EXPECT_EQ(fileText("Kkrt.dat").substr(0, 9), "12#2#2#2#");
  EXPECT_EQ(fileText("Kkrt.dat").substr(fileText("Kkrt.dat").size() - 4), "1#1#");

  // The weight, selection and Apply made after the save are replaced by the file's weights; the
  // selection and change display clear, and Apply is enabled again.
  est().setWeight(0, 99);
  select({2});
  click("frmEst", "Command4");
  front.clearLogs();
  click("frmEst", "Command5");
  EXPECT_EQ(boxes().back(), (Box{64, "「簡単ファイルを開く」作業が完了しました。"}));
  EXPECT_EQ(weight(1), "12");
  EXPECT_EQ(change(1), "");
  EXPECT_FALSE(est().selected(1));
  EXPECT_EQ(estRead("Command4", "Enabled"), "True");
  const std::vector<std::string> applied = pool();
  EXPECT_EQ(std::count(applied.begin(), applied.end(), "01"), 99) << "the pool waits for Apply";
}

TEST_F(EstWindow, ABadFileChangesNoWeight) {
  // Three bad files (too few fields, a tenth weight above 3000, a first field that is not a
  // number); each must leave every weight at its start and both flags at 0.
  std::string tenth3001;
  for (int n = 1; n <= 43; ++n) tenth3001 += (n == 10 ? "3001" : "7") + std::string("#");
  const struct {
    std::string bytes;
    Box shown;
  } cases[] = {{"5#", {48, "「簡単ファイルを開く」際にエラーしました。"}},
               {tenth3001, {48, "ファイルが正しくありません。"}},
               {"5a#" + std::string(42 * 2, '#'), {48, "「簡単ファイルを開く」際にエラーしました。"}}};
  for (const auto& c : cases) {
    writeFile("Kkrt.dat", c.bytes);
    front.clearLogs();
    click("frmEst", "Command5");
    EXPECT_EQ(boxes().back(), c.shown) << c.bytes;
    EXPECT_EQ(weight(1), "2") << c.bytes;
    EXPECT_EQ(weight(9), "2") << c.bytes;
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_TRUE(est().enabled());
  }
}

// A quick file of 3 GB (a good line before a hole) with a second name, a backup made with
// `cp -l`, is saved where it is by a process that may take only a little more memory: the save
// reports its success and both names hold the one new line.
TEST_F(EstWindow, AHugeQuickFileWithTwoNamesIsSavedInPlace) {
  std::string line;
  for (int n = 1; n <= 43; ++n) line += "7#";
  writeSparseFile(file("Kkrt.dat"), line + "\r\n");
  // The hard link gives the file a second name, so reading Kkrt.bak afterwards shows whether the
  // save wrote into the file itself.
  ASSERT_EQ(::link(file("Kkrt.dat").c_str(), file("Kkrt.bak").c_str()), 0);
  est().setWeight(0, 12);
  // EXPECT_EXIT runs the block in a child process and passes only if the child exits with code 0;
  // on failure the child prints how many boxes were shown.
  EXPECT_EXIT(exitWithinMemory([&] {
                click("frmEst", "Command3");
                if (boxes() == std::vector<Box>{{64, "「簡単保存」が完了しました。"}}) return true;
                std::fprintf(stderr, "%zu boxes\n", boxes().size());
                return false;
              }),
              ::testing::ExitedWithCode(0), "");
  const auto saved = files::readBytes(file("Kkrt.bak"), 1024);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->starts_with("12#2#2#2#")) << *saved;
}

// Only a weight file's first line is read, up to its line end: a good line before 3 GB of a
// hole is taken, and a line that runs on for 3 GB is a file that cannot be read, in a process
// that may take only a little more memory. Each open command then says its own failure.
TEST_F(EstWindow, AHugeFileIsReadOnlyUpToItsFirstLineEnd) {
  std::string line;
  for (int n = 1; n <= 43; ++n) line += "7#";
  // Each case writes its file, queues its path for a dialog and runs its command, then checks the
  // last box and 01's weight against the case.
  const struct {
    const char* what;
    const char* command;
    const char* name;
    std::string head;
    Box shown;
    const char* weight;
  } cases[] = {
      {"the quick file, a good line then 3 GB", "Command5", "Kkrt.dat", line + "\r\n",
       {64, "「簡単ファイルを開く」作業が完了しました。"}, "7"},
      {"the quick file running on for 3 GB", "Command5", "Kkrt.dat", line,
       {48, "「簡単ファイルを開く」際にエラーしました。"}, "2"},
      {"a named file running on for 3 GB", "Command20", "huge.kzw", line,
       {48, "ファイルを開く作業に失敗しました。"}, "2"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(exitWithinMemory([&] {
                  writeSparseFile(file(c.name), c.head);
                  front.queueFileDialog(file(c.name));
                  click("frmEst", c.command);
                  if (!boxes().empty() && boxes().back() == c.shown && weight(1) == c.weight) return true;
                  std::fprintf(stderr, "%s: %zu boxes, weight %s\n", c.what, boxes().size(), weight(1).c_str());
                  return false;
                }),
                ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

TEST_F(EstWindow, NamedFilesThroughTheDialog) {
  // Cancel: nothing.
  click("frmEst", "Command21");
  EXPECT_TRUE(boxes().empty());
  // No extension, and upper case: refused after a beep, nothing written.
  for (const char* name : {"set", "set.KZW"}) {
    front.queueFileDialog(file(name));
    click("frmEst", "Command21");
    EXPECT_EQ(boxes().back(), (Box{48, "拡張子が「.kzw」ではありません"}));
    EXPECT_FALSE(files::exists(file(name)));
  }
  EXPECT_EQ(desktop->calls.back(), "beep");
  // A lower-case .kzw name is saved with no message while 05 is 0; the save dialog's filter lists
  // *.kzw twice.
  est().setWeight(4, 0);
  front.queueFileDialog(file("set.kzw"));
  front.clearLogs();
  click("frmEst", "Command21");
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(front.fileDialogs().size(), 1u);
  EXPECT_EQ(front.fileDialogs()[0].filter, "KZWファイル(*.kzw)|*.kzw;*.kzw");

  // Opening the file with Command20 restores 05's saved 0 over the 9 set since, as an outright
  // setting; the open dialog's filter differs from the save dialog's.
  est().setWeight(4, 9);
  front.queueFileDialog(file("set.kzw"));
  click("frmEst", "Command20");
  EXPECT_EQ(boxes().back(), (Box{64, "ファイルを開く作業が完了しました。"}));
  EXPECT_EQ(weight(5), "0");
  EXPECT_EQ(change(5), "");
  EXPECT_EQ(front.fileDialogs().back().filter, "KZWファイル(*.kzw)|*.kzw");
}

TEST_F(EstWindow, SelectionByThresholdAndTopCount) {
  // With 01 to 05 at 50, 40, 40, 40, 30, all others at 1 and a threshold of 40, Command10 selects
  // exactly 01 to 04 and drops the earlier selection of 43.
  setWeights(std::vector<int>(43, 1));
  const int top[] = {50, 40, 40, 40, 30};
  for (int i = 0; i < 5; ++i) est().setWeight(i, top[i]);
  g.gEstThreshold = 40;
  ASSERT_TRUE(ua::setValue("frmEst", "UpDown1", "40").done());
  select({43});
  click("frmEst", "Command10");
  for (int n = 1; n <= 43; ++n)
    EXPECT_EQ(est().selected(n - 1), n <= 4) << n;

  // coin yields 1, then 2; with a top count of 3 and three weights tied at 40, Command14 takes 01,
  // 02 and 04 but not 03.
  std::deque<int> flips{1, 2};
  est().coin = [&flips] {
    const int c = flips.front();
    flips.pop_front();
    return c;
  };
  ASSERT_TRUE(ua::setValue("frmEst", "UpDown2", "3").done());
  click("frmEst", "Command14");
  EXPECT_TRUE(est().selected(0) && est().selected(1) && !est().selected(2) && est().selected(3));
}

TEST_F(EstWindow, EmphasisRaisesTheLargestWeightsStepByStep) {
  // With rank 3, the three largest weights are raised and selected (100, 90 and 80 become 102, 91
  // and 81), while 70 and Label2 stay as they were.
  setWeights(std::vector<int>(43, 1));
  const int start[] = {100, 90, 80, 70};
  for (int i = 0; i < 4; ++i) est().setWeight(i, start[i]);
  g.gEstEmphasisRank = 3;
  est().coin = [] { return 1; };  // top count 1, then 3
  const std::string topCount = estRead("Label2");
  click("frmEst", "Command17");
  EXPECT_EQ(weight(1), "102");
  EXPECT_EQ(weight(2), "91");
  EXPECT_EQ(weight(3), "81");
  EXPECT_EQ(weight(4), "70");
  for (int n = 1; n <= 43; ++n) EXPECT_EQ(est().selected(n - 1), n <= 3) << n;
  EXPECT_EQ(estRead("Label2"), topCount);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_TRUE(est().enabled());
  EXPECT_TRUE(boxes().empty());

  // Over a full pool it refuses and changes nothing.
  for (int k = 0; k < 25001; ++k) mainWindow().List1->addItem("01");
  click("frmEst", "Command17");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "確率のリストが限界値近くになりました。"}}));
  EXPECT_EQ(weight(1), "102");
}

}  // namespace
}  // namespace kz::testing
