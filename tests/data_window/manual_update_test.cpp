// The manual update window, opened by the data-count window's "手動更新(&W)": the opening hours
// and the manual-add flag, the add with its questions, the duplicates, the hours and the
// 24-hour limit of the add, the overwrite, and the history going back to the file's content
// when the write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/draw_history.h"
#include "data_window_fixture.h"
#include "forms/automation.h"
#include "platform/endpoints.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;

// The lock-out of the commands starts at 12:55, three minutes before the one of the load; the
// opening, the add and the overwrite all show this text.
constexpr const char* kLockOut =
    "ただ今の時間帯前後(火、金の12：55～13：05)はサーバーでデータを更新していますのでこのコマンドは使用出来ません。";

class ManualUpdate : public DataWindowTest {
 protected:
  // The data-count window up at that time (January 2024: the 8th a Monday) on a current file.
  void startAt(int day, int hh, int nn) {
    setClock(2024, 1, day, hh, nn);
    // Kept so each case can compare the label and gLatestDrawNumber with the draw that was current
    // at the start.
    expected = expectedNow();
    ASSERT_NO_FATAL_FAILURE(startOnHistory(expected));
  }
  void open() { click("frmData", "Command6"); }
  // Sets the six spins updS(0) to updS(5) through automation; the vector must hold at least six
  // numbers, and a refused setValue ends only this helper.
  void setNumbers(const std::vector<int>& numbers) {
    for (int i = 0; i < 6; ++i)
      ASSERT_TRUE(ua::setValue("frmAddData", "updS(" + std::to_string(i) + ")", std::to_string(numbers[i])).done());
  }
  // A history that cannot be read becomes "<missing>", so a comparison with it fails instead of
  // throwing.
  std::string fileText() const { return files::readBytes(historyFile()).value_or("<missing>"); }
  std::string newestLabel() { return read("frmData", "lblNewKaisu", "caption"); }
  // For example 1850 gives "第1850回", the form of lblNewKaisu's caption.
  static std::string drawCaption(int n) { return "第" + std::to_string(n) + "回"; }

  // Zero until startAt() sets it.
  int expected = 0;
};

struct OpeningCase {
  const char* what;
  int day, hh, nn;
  std::uint8_t flagBefore;
  bool addEnabled;
  std::uint8_t flagAfter;
};

// One start on Monday 19:00, then each case moves the clock, opens the window, checks it and
// closes it with Command2; in every row the flag after is 1 exactly when the add is shut, e.g.
// Tuesday 13:06 turns a 0 into 1 and Monday 20:00 leaves 0.
TEST_F(ManualUpdate, OpeningHoursDecideTheAddAndTheFlag) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 19, 0));
  const OpeningCase cases[] = {
      {"Monday 19:30", 8, 19, 30, 0, false, 1},
      {"Monday 19:45 after that", 8, 19, 45, 1, false, 1},
      {"Monday 20:00", 8, 20, 0, 0, true, 0},
      {"Tuesday 12:54", 9, 12, 54, 0, true, 0},
      {"Tuesday 13:06", 9, 13, 6, 0, false, 1},
      {"Wednesday 20:00", 10, 20, 0, 0, false, 1},
      {"Thursday 19:31", 11, 19, 31, 0, true, 0},
      {"Friday 08:00", 12, 8, 0, 0, true, 0},
      {"Saturday 10:00", 13, 10, 0, 0, false, 1},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.what);
    setClock(2024, 1, c.day, c.hh, c.nn);
    g.gManualAddClosed = c.flagBefore;
    open();
    ASSERT_TRUE(addData().isShown());
    EXPECT_EQ(read("frmAddData", "Command1", "enabled"), c.addEnabled ? "True" : "False");
    // The overwrite, Command3, stays enabled at every one of these times.
    EXPECT_EQ(read("frmAddData", "Command3", "enabled"), "True");
    EXPECT_EQ(g.gManualAddClosed, c.flagAfter);
    EXPECT_EQ(read("frmData", "", "enabled"), "False");
    // The opening time is stamped in this format; the 24-hour limit of the add counts from it.
    EXPECT_EQ(g.gManualUpdateOpenedAt, dt::format(clock->now(), "yyyy/mm/dd hh:nn:ss"));
    EXPECT_EQ(g.gCommandBusy, 0);
    click("frmAddData", "Command2");
    EXPECT_FALSE(addData().loaded());
    EXPECT_EQ(read("frmData", "", "enabled"), "True");
  }
  EXPECT_EQ(boxes(), std::vector<Box>{});
}

// December 31, 2024 is a Tuesday inside the year-end shut.
TEST_F(ManualUpdate, TheYearEndShutsTheAddButKeepsTheFlag) {
  setClock(2024, 12, 31, 10, 0);  // a Tuesday
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  EXPECT_EQ(read("frmData", "Command6", "enabled"), "False");
  data().Command6->setEnabled(true);  // the window's own date rules, should it open anyway
  g.gManualAddClosed = 0;
  open();
  EXPECT_EQ(read("frmAddData", "Command1", "enabled"), "False");
  // Unlike the weekday shuts above, the year-end shut leaves the flag at 0.
  EXPECT_EQ(g.gManualAddClosed, 0);
}

TEST_F(ManualUpdate, TheUpdateMinutesRefuseTheOpening) {
  // Started at 12:50, then moved to 12:55, the first minute of the commands' lock-out; no add
  // window is loaded.
  ASSERT_NO_FATAL_FAILURE(startAt(9, 12, 50));
  setClock(2024, 1, 9, 12, 55);
  open();
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kLockOut}}));
  EXPECT_FALSE(addData().loaded());
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(ManualUpdate, AnAddPutsTheDrawInFront) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  const std::string old = fileText();
  EXPECT_EQ(newestLabel(), drawCaption(expected));
  open();
  setNumbers({43, 1, 17, 9, 22, 38});
  // The number labels show two digits, so 1 appears as "01".
  EXPECT_EQ(read("frmAddData", "lblS(1)", "caption"), "01");

  // Answers are queued before the click; the No leaves the window open and the file as it was.
  answer(MsgResult::No);
  click("frmAddData", "Command1");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "01,09,17,22,38,43 のデータを最新のデータとして追加しますか？"}}));
  EXPECT_TRUE(addData().isShown());
  EXPECT_EQ(fileText(), old);

  answer(MsgResult::Yes);
  click("frmAddData", "Command1");
  // Two boxes: the question answered No and the one answered Yes; the add itself shows no further
  // box.
  EXPECT_EQ(boxes().size(), 2u);
  // The new draw goes in front as a 21-byte line, 19 characters plus CRLF.
  EXPECT_EQ(fileText(), ",01,09,17,22,38,43,\r\n" + old);
  EXPECT_EQ(g.gDrawHistoryText, fileText());
  // The sums start with the new draw's total: 1 + 9 + 17 + 22 + 38 + 43 = 130.
  EXPECT_TRUE(g.gDrawSumsText.starts_with("130\r\n"));
  EXPECT_EQ(newestLabel(), drawCaption(expected + 1));
  EXPECT_EQ(g.gLatestDrawNumber, expected + 1);
  // The add sets the flag, so the next opening finds the add shut.
  EXPECT_EQ(g.gManualAddClosed, 1);
  EXPECT_FALSE(addData().loaded());
  EXPECT_EQ(read("frmData", "", "enabled"), "True");
  EXPECT_EQ(g.gCommandBusy, 0);

  // The flag now keeps the add shut.
  open();
  EXPECT_EQ(read("frmAddData", "Command1", "enabled"), "False");
}

TEST_F(ManualUpdate, AnAddOfTheNewestDrawAgainNamesNoFurtherDraw) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  const std::string old = fileText();
  // The first line with its leading comma skipped: 17 characters, six two-digit numbers joined by
  // commas.
  const std::string newest = old.substr(1, 17);
  open();
  std::vector<int> numbers;
  // Every third character starts a number, so positions 0, 3, ..., 15 give the six numbers.
  for (std::size_t at = 0; at < newest.size(); at += 3) numbers.push_back(std::stoi(newest.substr(at, 2)));
  setNumbers(numbers);
  answer(MsgResult::Yes);
  click("frmAddData", "Command1");
  EXPECT_EQ(fileText(), old);
  EXPECT_EQ(newestLabel(), drawCaption(expected));
  EXPECT_EQ(g.gLatestDrawNumber, expected);
  // The file and the label stay as they were, yet the flag is set and the window closes as after a
  // real add.
  EXPECT_EQ(g.gManualAddClosed, 1);
  EXPECT_FALSE(addData().loaded());
}

TEST_F(ManualUpdate, DuplicatesAndTheDesignedNumbers) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  const std::string old = fileText();
  open();
  setNumbers({5, 12, 5, 20, 30, 40});
  click("frmAddData", "Command1");
  // A repeated 5 is refused with a style-48 box before any question, and nothing is written.
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "重複した数字があります。"}}));
  EXPECT_EQ(fileText(), old);

  // The designed 01 to 06 ask twice more before the usual question.
  setNumbers({1, 2, 3, 4, 5, 6});
  front.clearLogs();
  // Yes to the first extra question and No to the second stops the add there.
  answer(MsgResult::Yes);
  answer(MsgResult::No);
  click("frmAddData", "Command1");
  EXPECT_EQ(boxes(),
            (std::vector<Box>{{35, "追加しようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？"},
                              {35, "念の為に、本当にLoto6の一番最近の抽選結果が「01,02,03,04,05,06」の組み合わせでしたか？"}}));
  EXPECT_EQ(fileText(), old);
  front.clearLogs();
  // Three Yes answers cover the two extra questions and the usual one, giving the three boxes
  // below.
  answer(MsgResult::Yes, 3);
  click("frmAddData", "Command1");
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(fileText(), ",01,02,03,04,05,06,\r\n" + old);
}

TEST_F(ManualUpdate, TheAddKeepsItsHours) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  open();
  setNumbers({3, 11, 17, 28, 35, 42});
  // Opened Monday 20:00: Tuesday 12:55 and 13:05 fall in the lock-out, 13:06 allows only the
  // overwrite, and Thursday 20:01 is more than 24 hours after the opening.
  const struct {
    int day, hh, nn;
    const char* message;
  } cases[] = {
      {9, 12, 55, kLockOut},
      {9, 13, 5, kLockOut},
      {9, 13, 6, "この日付時間帯は「書き変え」以外データを操作出来ません。"},
      {11, 20, 1, "「手動更新」を起動してから24時間以上経過しています。"},
  };
  for (const auto& c : cases) {
    front.clearLogs();
    setClock(2024, 1, c.day, c.hh, c.nn);
    click("frmAddData", "Command1");
    // Each refusal is one style-64 box and leaves the window open for the next case.
    EXPECT_EQ(boxes(), (std::vector<Box>{{64, c.message}})) << c.day << " " << c.hh << ":" << c.nn;
  }
  // Tuesday up to 12:54 the add still works.
  front.clearLogs();
  // 12:54 is one minute before the lock-out; the add asks once and the window closes.
  setClock(2024, 1, 9, 12, 54);
  answer(MsgResult::Yes);
  click("frmAddData", "Command1");
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_FALSE(addData().loaded());
}

TEST_F(ManualUpdate, TheOverwriteReplacesTheNewestDraw) {
  ASSERT_NO_FATAL_FAILURE(startAt(10, 15, 0));  // Wednesday afternoon
  const std::string old = fileText();
  g.gManualAddClosed = 0;
  open();
  setNumbers({3, 11, 17, 28, 35, 42});
  answer(MsgResult::Yes);
  click("frmAddData", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "一番最新の出目を 03,11,17,28,35,42 に書き換えますか？通常このコマンドを使用する場合は"
                                            "ユーザーがデータを間違えて更新してしまった場合などに行います。"}}));
  // The first 19 characters are replaced; substr(19) keeps the CRLF and every older line.
  EXPECT_EQ(fileText(), ",03,11,17,28,35,42," + old.substr(19));
  EXPECT_EQ(newestLabel(), drawCaption(expected));
  EXPECT_EQ(g.gLatestDrawNumber, expected);
  EXPECT_EQ(g.gManualAddClosed, 1) << "set by the opening on a Wednesday, not by the overwrite";
  EXPECT_FALSE(addData().loaded());

  // The designed numbers ask twice, and the update minutes come before the clock.
  open();
  front.clearLogs();
  answer(MsgResult::No);
  click("frmAddData", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "書き変えようとしている出目は「01,02,03,04,05,06」です。本当にこの数値でよろしいですか？"}}));
  front.clearLogs();
  setClock(2024, 1, 12, 13, 0);
  // With both date sources gone the clock cannot be verified, yet at Friday 13:00 the box is the
  // lock-out.
  for (tools::DataServer* s : {&servers.dataServer, &servers.portal}) s->setDateNone();
  click("frmAddData", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kLockOut}}));
}

TEST_F(ManualUpdate, AFailedWriteLeavesTheHistoryAsTheFileHasIt) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  const std::string history = g.gDrawHistoryText;
  const std::string sums = g.gDrawSumsText;
  const std::string sumList = g.gDrawSumList;
  open();
  setNumbers({3, 11, 17, 28, 35, 42});
  // Once the sums of the new history are under way, nothing can replace the file any more.
  bool blocked = false;
  // Runs on each message pump; once the history in memory starts with the new line, it moves the
  // file aside once and puts a folder at its path, so the write that follows fails.
  front.setPumpHook([&] {
    if (blocked || !g.gDrawHistoryText.starts_with(",03,11,17,28,35,42,")) return;
    std::filesystem::rename(historyFile(), historyFile() + ".kept");
    std::filesystem::create_directory(historyFile());
    blocked = true;
  });
  answer(MsgResult::Yes);
  click("frmAddData", "Command1");
  front.setPumpHook({});
  ASSERT_TRUE(blocked);
  EXPECT_EQ(boxes().back(), (Box{48, "更新データを保存出来ませんでした。"}));
  // The history, the sums and the sum list are back to the snapshot taken before the add, which
  // matches the file.
  EXPECT_EQ(g.gDrawHistoryText, history);
  EXPECT_EQ(g.gDrawSumsText, sums);
  EXPECT_EQ(g.gDrawSumList, sumList);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(newestLabel(), drawCaption(expected));
  EXPECT_TRUE(addData().isShown()) << "the command can be repeated";
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(ManualUpdate, AnUnreadableFileIsReported) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  open();
  setNumbers({3, 11, 17, 28, 35, 42});
  // Written after the window opened, so the add reads the file only at the click and finds the
  // blank line.
  writeFile("出目データ.txt", bundledHistory(expected) + "\r\n");  // a trailing blank line
  answer(MsgResult::Yes);
  click("frmAddData", "Command1");
  // The last box names the file that could not be opened; the window stays for another try.
  EXPECT_EQ(boxes().back(), (Box{48, "「出目データ.txt」を開く際にエラーしました。"}));
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(addData().isShown());
}

TEST_F(ManualUpdate, TheCloseBoxEnablesTheDataWindowAgain) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  open();
  // An item in the main window's List2 that the close must clear.
  main_window::mainForm().List2->addItem("07");
  g.gCommandBusy = 1;
  ASSERT_TRUE(ua::close("frmAddData").done());
  EXPECT_FALSE(addData().loaded());
  EXPECT_EQ(read("frmData", "", "enabled"), "True");
  EXPECT_EQ(main_window::mainForm().List2->listCount(), 0);
  // Closing through the close box also resets the busy flag that was set just before.
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(ManualUpdate, HelpTooltipFollowsTheMode) {
  ASSERT_NO_FATAL_FAILURE(startAt(8, 20, 0));
  // Option2(0) picks the mode that the tooltip and the help target follow.
  click("frmData", "Option2(0)");
  open();
  EXPECT_EQ(read("frmAddData", "Command4", "tooltip"), "ヘルプＨＰをＩＥで開きます");
  click("frmAddData", "Command4");
  // The help opens the data server's usage page through the desktop.
  EXPECT_EQ(desktop->calls.back(), "openUrl " + endpoints::dataServer() + "/loto6/shiyouhou.html");
}

}  // namespace
}  // namespace kz::testing
