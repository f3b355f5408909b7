// The data-count window's load and close, reached through "条件設定(&A)": the server's update
// minutes, the manual-add flag and the newest draw for files around the expected newest draw,
// the dates that shut the manual update, a short file after a refresh of the run, the main
// window's reset, and the refused close that still copies the settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_schedule.h"
#include "core/web_access.h"
#include "data_window_fixture.h"

namespace kz::testing {
namespace {

using data_window::frmData;

// Adds nothing to DataWindowTest; it only gathers the plain load and close cases under one suite
// name.
class DataWindowLoad : public DataWindowTest {};

// --- the server's update minutes --------------------------------------------------------------

struct LockOutCase {
  const char* what;
  int day, hh, nn;  // January 2024: the 8th a Monday, the 9th a Tuesday
  // Whether opening at that minute must show the update message and end the program; a false case
  // must show no box and leave the data window shown.
  bool ends;
};

// gtest prints a parameter through PrintTo in failure output, so a failing case shows its label,
// e.g. "Tuesday 13:05", instead of raw bytes.
void PrintTo(const LockOutCase& c, std::ostream* os) { *os << c.what; }

class LoadLockOut : public DataWindowTest, public ::testing::WithParamInterface<LockOutCase> {};

TEST_P(LoadLockOut, TuesdayAndFridayFrom1258To1305EndTheProgram) {
  const LockOutCase& c = GetParam();
  setClock(2024, 1, c.day, 12, 50);  // the start-up has its own lock-out from 12:58
  // A history that is current at 12:50 lets start() finish without a refresh, so only the later
  // open meets the case's minute.
  writeHistory(expectedNow());
  ASSERT_NO_FATAL_FAILURE(start());
  // The 59 seconds put the clock at the end of the minute: 13:05:59 must still end the program and
  // 12:57:59 must not, so the bounds hold by the minute and not the second.
  setClock(2024, 1, c.day, c.hh, c.nn, 59);
  writeHistory(expectedNow());  // 13:06 brings the Monday draw
  openDataWindow();
  if (c.ends) {
    // One box of style 64 (the information icon) whose text the helper builds from
    // kUpdateWindowFromLoad and the ending clause; the next check pins the full literal, so helper
    // and text must agree on the 12:58 start.
    EXPECT_EQ(boxes(), (std::vector<Box>{{64, serverUpdateMessage(kUpdateWindowFromLoad, "Kazusoraを終了します。")}}));
    EXPECT_EQ(boxes().front().text,
              "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますのでKazusoraを終了します。");
    EXPECT_TRUE(ended());
    // Besides ended(), the global ending flag must be raised to exactly 1.
    EXPECT_EQ(g.gProgramEnding, 1);
  } else {
    EXPECT_EQ(boxes(), std::vector<Box>{});
    EXPECT_TRUE(data().isShown());
    EXPECT_FALSE(ended());
  }
}

// The two inclusive bounds (12:58 and 13:05), the minutes just outside them, and a Monday at
// 13:00, when no update runs.
INSTANTIATE_TEST_SUITE_P(Times, LoadLockOut,
                         ::testing::Values(LockOutCase{"Tuesday 12:58", 9, 12, 58, true},
                                           LockOutCase{"Tuesday 13:05", 9, 13, 5, true},
                                           LockOutCase{"Tuesday 12:57", 9, 12, 57, false},
                                           LockOutCase{"Tuesday 13:06", 9, 13, 6, false},
                                           LockOutCase{"Monday 13:00", 8, 13, 0, false}),
                         [](const auto& info) {
                           // gtest test names allow only letters, digits and underscores, so
                           // "Tuesday 12:58" becomes "Tuesday_12_58".
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (ch == ' ' || ch == ':') ch = '_';
                           return n;
                         });

TEST_F(DataWindowLoad, AnUnverifiedClockEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(start());
  // Both the data server and the portal lose their dates, so no source can confirm the clock; one
  // source left would not exercise this path.
  for (tools::DataServer* s : {&servers.dataServer, &servers.portal}) s->setDateNone();
  openDataWindow();
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, std::string(kClockUnverifiedMessage)}}));
  EXPECT_TRUE(ended());
}

// --- the history file against the expected newest draw ------------------------------------------

struct FileCase {
  const char* what;
  int offset;             // lines of the file less the expected newest draw
  // Each case sets this to the opposite of its expected result (1 before 0 after, 0 before 1
  // after), so the load must write the flag.
  std::uint8_t flagBefore;
  std::uint8_t flag;      // gManualAddClosed after the load
  int requests;           // of the data server's table
  int labelOffset;        // the newest draw named, less the expected one
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

class LoadOnFile : public DataWindowTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadOnFile, ManualAddFlagAndNewestDraw) {
  const FileCase& c = GetParam();
  const int expected = expectedNow();
  // The file holds expected + offset draws: one short, current, or one manual add ahead.
  writeHistory(expected + c.offset);
  ASSERT_NO_FATAL_FAILURE(start());
  g.gManualAddClosed = c.flagBefore;
  openDataWindow();
  ASSERT_TRUE(data().isShown());
  EXPECT_EQ(boxes(), std::vector<Box>{});
  EXPECT_EQ(g.gManualAddClosed, c.flag);
  EXPECT_EQ(tableRequests(), c.requests);
  // Only the file one ahead names a later draw: with offset +1 the label shows expected + 1, e.g.
  // 1851 for 1850.
  EXPECT_EQ(g.gLatestDrawNumber, expected + c.labelOffset);
  EXPECT_EQ(read("frmData", "lblNewKaisu", "caption"), "第" + std::to_string(expected + c.labelOffset) + "回");
  // A short file is refreshed to the expected draw and a longer one is kept, hence max(offset, 0):
  // -1 gives the history up to expected, +1 the history up to expected + 1.
  EXPECT_EQ(g.gDrawHistoryText, bundledHistory(expected + std::max(c.offset, 0)));
  EXPECT_FALSE(g.gDrawSumsText.empty());
  // The load sets the workflow step to 1 and leaves no command marked busy.
  EXPECT_EQ(g.gWorkflowStep, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
}

// Only the short file costs a table request; only the file with a manual add sets the flag and
// names the draw after the expected one.
INSTANTIATE_TEST_SUITE_P(Files, LoadOnFile,
                         ::testing::Values(FileCase{"OneShort", -1, 1, 0, 1, 0},   // refreshed
                                           FileCase{"Current", 0, 1, 0, 0, 0},
                                           FileCase{"OneAdded", 1, 0, 1, 0, 1}),  // a manual add
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DataWindowLoad, AShortFileAfterARefreshOfTheRunIsNeitherRefreshedNorRead) {
  setClock(2024, 1, 8, 20, 0);  // Monday evening
  const int monday = expectedNow();
  // One draw short, so the first load refreshes: one table request, gServerUpdateDone set, and the
  // file rewritten up to Monday's draw.
  writeHistory(monday - 1);
  ASSERT_NO_FATAL_FAILURE(start());
  openDataWindow();
  ASSERT_TRUE(data().isShown());
  EXPECT_EQ(tableRequests(), 1);
  EXPECT_EQ(g.gServerUpdateDone, 1);
  EXPECT_EQ(files::readBytes(historyFile()), bundledHistory(monday));

  // Tuesday 13:06: the Monday draw is out, the server's page not yet.
  setClock(2024, 1, 9, 13, 6);
  // At Tuesday 13:06 the expected newest draw moves up by one, so the file is short again.
  ASSERT_EQ(expectedNow(), monday + 1);
  // The page still ends at Monday's draw; a second refresh, if one were made, would be counted by
  // tableRequests().
  servers.dataServer.setPage("/loto6/sogo.html", bundledDraws()->tablePage(monday));
  // A marker in place of the history: if the load read the file, this text would be replaced.
  g.gDrawHistoryText = "the history of the run's refresh\r\n";
  // With gClosingDataWindow set the unload goes through; without it a user close is refused, as
  // the close case below shows.
  g.gClosingDataWindow = 1;
  ASSERT_TRUE(data().unload());
  // The load hides the main window, so it is shown again before the next open, as after a normal
  // return.
  main_window::mainForm().show();
  openDataWindow();
  EXPECT_TRUE(data().isShown());
  EXPECT_EQ(tableRequests(), 1) << "no second refresh in the run";
  EXPECT_EQ(g.gDrawHistoryText, "the history of the run's refresh\r\n") << "the file is not read";
  // The newest draw named follows the expected draw even though the file was neither refreshed nor
  // read.
  EXPECT_EQ(g.gLatestDrawNumber, monday + 1);
}

TEST_F(DataWindowLoad, AMissingFileIsRefreshedOnEveryLoad) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (int load = 1; load <= 2; ++load) {
    // Each pass removes the file anew, so both loads find it missing; tableRequests() is
    // cumulative, 1 after the first pass and 2 after the second.
    files::remove(historyFile());
    g.gClosingDataWindow = 1;
    data().unload();
    main_window::mainForm().show();
    openDataWindow();
    EXPECT_TRUE(data().isShown());
    EXPECT_EQ(tableRequests(), load);
  }
  // Only one box in the whole run, from the second refresh; the first refresh of the run shows
  // none.
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "データを更新しました。"}})) << "said by the second refresh of the run";
}

TEST_F(DataWindowLoad, AFileWithATrailingBlankLineIsRefreshed) {
  const int expected = expectedNow();
  // The current history plus one more CRLF, which leaves an empty last line.
  writeFile("出目データ.txt", bundledHistory(expected) + "\r\n");
  ASSERT_NO_FATAL_FAILURE(start());
  openDataWindow();
  EXPECT_TRUE(data().isShown());
  EXPECT_EQ(boxes(), std::vector<Box>{});
  EXPECT_EQ(tableRequests(), 1);
  // The refresh writes the history back without the blank line.
  EXPECT_EQ(files::readBytes(historyFile()), bundledHistory(expected));
  EXPECT_EQ(g.gServerUpdateDone, 0) << "a bad file's refresh is not the run's refresh of a short file";
}

// A refresh that fails ends the program with the message of its path and outcome.
struct FailedRefreshCase {
  const char* what;
  bool badFile;     // a file of enough lines that the reader refuses; else no file
  bool reversed;    // the page's "</P>" before its "<P>" (outcome 1); else no usable page (2)
  // The text expected in the single style-48 box.
  const char* message;
};

void PrintTo(const FailedRefreshCase& c, std::ostream* os) { *os << c.what; }

class FailedRefresh : public DataWindowTest, public ::testing::WithParamInterface<FailedRefreshCase> {};

TEST_P(FailedRefresh, EndsTheProgram) {
  const FailedRefreshCase& c = GetParam();
  const int expected = expectedNow();
  // The bad file's content: a full current history with a trailing blank line, which the reader
  // refuses.
  const std::string old = bundledHistory(expected) + "\r\n";
  if (c.badFile) writeFile("出目データ.txt", old);
  // Reversed puts a closing tag in front of a real table page; otherwise every server answers with
  // an empty page.
  const std::string page = c.reversed ? "</P>" + bundledDraws()->tablePage(expected) : "";
  // The data server and both mirrors get the same page, at their own paths, so no fallback source
  // can deliver a usable table.
  for (tools::DataServer* s : {&servers.dataServer, &servers.mirror1, &servers.mirror2})
    s->setPage(s == &servers.dataServer ? "/loto6/sogo.html" : "/sogo.html", page);
  ASSERT_NO_FATAL_FAILURE(start());
  openDataWindow();
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, c.message}}));
  EXPECT_TRUE(ended());
  // A refused file stays on disk as it was, and a missing one stays missing; a failed refresh
  // writes nothing.
  EXPECT_EQ(files::readBytes(historyFile()), c.badFile ? std::optional<std::string>(old) : std::nullopt);
}

// With no usable page the message is the same whatever the file; with the reversed page the
// message depends on whether a bad file or no file started the refresh.
INSTANTIATE_TEST_SUITE_P(
    Paths, FailedRefresh,
    ::testing::Values(FailedRefreshCase{"BadFileError", true, true, "データを更新中にエラーしました、終了します。"},
                      FailedRefreshCase{"BadFileNoPage", true, false, "サーバーからデータを取得出来ませんでした、終了します。"},
                      FailedRefreshCase{"MissingFileError", false, true, "データを取得時に中止またはエラーしました、終了します。"},
                      FailedRefreshCase{"MissingFileNoPage", false, false, "サーバーからデータを取得出来ませんでした、終了します。"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- the manual update's dates ---------------------------------------------------------------------

struct ShutCase {
  const char* what;
  int y, m, d, hh, nn;
  // Whether the manual update button, Command6, is enabled once the data window is up.
  bool enabled;
};

void PrintTo(const ShutCase& c, std::ostream* os) { *os << c.what; }

class ManualUpdateButton : public DataWindowTest, public ::testing::WithParamInterface<ShutCase> {};

TEST_P(ManualUpdateButton, DatesAroundTheNewYear) {
  const ShutCase& c = GetParam();
  setClock(c.y, c.m, c.d, c.hh, c.nn);
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  EXPECT_EQ(read("frmData", "Command6", "enabled"), c.enabled ? "True" : "False");
}

// The shut starts on December 30 at 19:30 (19:29 still enabled), holds on January 3 and Saturday
// January 4, and is over by January 8.
INSTANTIATE_TEST_SUITE_P(Dates, ManualUpdateButton,
                         ::testing::Values(ShutCase{"Dec30At1929", 2024, 12, 30, 19, 29, true},
                                           ShutCase{"Dec30At1930", 2024, 12, 30, 19, 30, false},
                                           ShutCase{"Jan03", 2025, 1, 3, 10, 0, false},
                                           ShutCase{"SaturdayJan04", 2025, 1, 4, 10, 0, false},
                                           ShutCase{"Jan08", 2025, 1, 8, 10, 0, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- the main window and the close ---------------------------------------------------------------------

TEST_F(DataWindowLoad, TheMainWindowIsHiddenAndReset) {
  writeHistory(expectedNow());
  ASSERT_NO_FATAL_FAILURE(start());
  auto& main = main_window::mainForm();
  // Each main-window control and the details value is first given a non-default value, so every
  // check below shows the load reset it.
  main.Label3->setCaption("17");
  main.List1->addItem("17");
  main.lst2All->addItem("130");
  main.Shape12->setFillColor(0xFF);
  main.Label11->setCaption("抽選中");
  main.Command2->setEnabled(true);
  main.Command2->setBackColor(0xFFFF);
  main.Check1->setVisible(false);
  g.gDetailsConditionValue = "12";
  openDataWindow();
  EXPECT_FALSE(main.isShown());
  EXPECT_EQ(main.Label3->caption(), "?");
  EXPECT_EQ(main.List1->listCount(), 0);
  EXPECT_EQ(main.lst2All->listCount(), 0);
  // The load paints Shape12 white and Shape14 in the button face colour; Shape14 is checked
  // although it was never changed here.
  EXPECT_EQ(main.Shape12->fillColor(), 0xFFFFFFu);
  EXPECT_EQ(main.Shape14->fillColor(), forms::colors::kButtonFace);
  EXPECT_EQ(main.Label11->caption(), "");
  EXPECT_FALSE(main.Command2->enabled());
  EXPECT_EQ(main.Command2->backColor(), forms::colors::kButtonFace);
  // UpDown1 ends disabled while Check1 ends visible and enabled, although it was hidden before the
  // open.
  EXPECT_FALSE(main.UpDown1->enabled());
  EXPECT_TRUE(main.Check1->visible());
  EXPECT_TRUE(main.Check1->enabled());
  EXPECT_EQ(g.gDetailsConditionValue, "");
  // The data window's close box is greyed.
  EXPECT_EQ(read("frmData", "", "closebox"), "False");
}

TEST_F(DataWindowLoad, TheCloseIsRefusedButTheSettingsAreStillCopied) {
  ASSERT_NO_FATAL_FAILURE(startOnHistory(expectedNow()));
  data().Command4->press();  // empty the weight list
  // Each text set and Command5 press adds one weight to the list: 15 first, then 7.
  data().Text2->setText("15");
  data().Command5->press();
  data().Text2->setText("7");
  data().Command5->press();
  data().updKaisuIkou(0)->setValue(1);  // 100
  data().Text1->setText("");
  g.gWeightList[5] = 40;  // a slot past the list's items

  // A user close returns false and keeps the window, yet the values below have already been copied
  // to the globals.
  EXPECT_FALSE(data().unload(forms::UnloadMode::UserClose));
  EXPECT_TRUE(data().isShown());
  EXPECT_EQ(g.gWeightList[1], 15);
  EXPECT_EQ(g.gWeightList[2], 7);
  // Slots beyond the list's two items are cleared, so the 40 placed in slot 5 is gone.
  EXPECT_EQ(g.gWeightList[5], 0);
  EXPECT_EQ(g.gDataRangeFromDraw, 100);
  // An empty word is stored padded to ten spaces.
  EXPECT_EQ(g.gFavouriteWord, std::string(10, ' '));
  EXPECT_FALSE(forms::automation::close("frmData").done()) << "the greyed close box takes no click";

  g.gClosingDataWindow = 1;
  EXPECT_TRUE(data().unload());
  // The permitted unload clears the flag again, so it does not carry over to a later close.
  EXPECT_EQ(g.gClosingDataWindow, 0);
}

}  // namespace
}  // namespace kz::testing
