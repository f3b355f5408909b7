/*
 * Tests the core module's small-file and window helpers through the fixture's front end, clock,
 * desktop record, message-box record and waitWindowCloses counter. Each test sets shared variables
 * and files, calls one prc routine, and checks what it changed. The wait tests use the front end's
 * pump hook to load, unload or end the program on a chosen turn, and count pumps. A wait that
 * nothing ever ends still returns after kHeadlessWaitTurns pumps. The file tests put InfoLog.txt
 * and DataFolder in the fixture folder, and result files inside DataFolder.
 */
#include "core/small_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module_fixture.h"
#include "platform/files.h"

namespace kz {
namespace {

using testing::ModuleFixture;
using testing::Box;

// Adds the paths the routines are expected to use, and the notices window that the waits below
// know as frmInfo.
class SmallFiles : public ModuleFixture {
 protected:
  std::string logFile() const { return folder.file("InfoLog.txt"); }
  std::string dataFolder() const { return folder.file("DataFolder"); }
  std::string resultFile(const char* name) const { return dataFolder() + "/" + name; }
  // Showing this window is what ends a wait for frmInfo, so the tests use it to decide on which
  // pump a wait may finish.
  forms::Form& noticesWindow() { return forms::instance<testing::StandInNoticesWindow>(); }
};

TEST_F(SmallFiles, ProgramFolderEndsInExactlyOneSlash) {
  // A slash is added only when the reported folder lacks one, and non-ASCII folder names pass
  // through unchanged.
  const struct {
    std::string reported;
    std::string folder;
  } cases[] = {
      {"/opt/kazusora/", "/opt/kazusora/"},
      {"/opt/kazusora", "/opt/kazusora/"},
      {"/opt/カズソラ", "/opt/カズソラ/"},
  };
  for (const auto& c : cases) {
    services().programFolder = c.reported;
    prcInitAppFolder();
    EXPECT_EQ(g.gAppFolder, c.folder);
  }
  // With an empty programFolder the routine falls back to the executable's folder, still ending in
  // one slash.
  services().programFolder.clear();  // not told: the executable's folder
  prcInitAppFolder();
  EXPECT_EQ(g.gAppFolder, executableFolder());
  EXPECT_TRUE(g.gAppFolder.ends_with("/"));
}

// The name match is case-sensitive: frmmain and FRMMAIN do not find the loaded frmMain, and
// unloading makes the same name report false again.
TEST_F(SmallFiles, FormLoadedComparesNamesExactly) {
  EXPECT_FALSE(prcIsFormLoaded("frmMain"));
  mainWindow().load();
  EXPECT_TRUE(prcIsFormLoaded("frmMain"));
  EXPECT_FALSE(prcIsFormLoaded("frmmain"));
  EXPECT_FALSE(prcIsFormLoaded("FRMMAIN"));
  EXPECT_FALSE(prcIsFormLoaded("frmInfo"));
  mainWindow().unload();
  EXPECT_FALSE(prcIsFormLoaded("frmMain"));
}

TEST_F(SmallFiles, MemoWindowIsShownOnceThenRestored) {
  // An unregistered form name makes prcShowFormAndWait return false.
  EXPECT_FALSE(prcShowFormAndWait("frmNoSuchWindow"));
  forms::registerForm<testing::StandInMemoWindow>();
  auto& memo = forms::instance<testing::StandInMemoWindow>();
  prcOpenMemoWindow();
  ASSERT_TRUE(memo.isShown());
  // The window is minimized before the second open. The form count must stay the same, so the
  // second call brings back the existing window instead of loading a new one.
  memo.setWindowState(forms::WindowState::Minimized);
  const auto loads = front.formsLoadedCount();
  prcOpenMemoWindow();
  EXPECT_EQ(memo.windowState(), forms::WindowState::Normal);
  EXPECT_EQ(front.formsLoadedCount(), loads);  // restored, not loaded again
}

// The wait pumps once before its first check, so even a window that is already loaded costs
// exactly one pump.
TEST_F(SmallFiles, WaitForALoadedWindowTakesOnePump) {
  mainWindow().show();
  const auto before = pumps();
  prcWaitFormLoaded("frmMain");
  EXPECT_EQ(pumps() - before, 1u);
}

// frmInfo never loads here; the quit request alone ends the wait after its single pump.
TEST_F(SmallFiles, WaitEndsAfterOnePumpOnAQuitRequest) {
  g.gQuitRequested = 1;
  const auto before = pumps();
  prcWaitFormLoaded("frmInfo");
  EXPECT_EQ(pumps() - before, 1u);
}

TEST_F(SmallFiles, WaitPumpsUntilTheWindowIsLoaded) {
  int turns = 0;
  // The window appears during the third pump, so the wait must check after every pump and stop at
  // exactly three.
  front.setPumpHook([&] {
    if (++turns == 3) noticesWindow().show();
  });
  prcWaitFormLoaded("frmInfo");
  EXPECT_EQ(turns, 3);
}

TEST_F(SmallFiles, WaitEndsWhenTheProgramEnds) {
  int turns = 0;
  // Ending the program on the fourth pump must end the wait even though frmInfo never loads.
  front.setPumpHook([&] {
    if (++turns == 4) forms::endProgram();
  });
  prcWaitFormLoaded("frmInfo");
  EXPECT_EQ(turns, 4);
}

// A window answered within the wait's first pump (a scripted answer, a key pressed at once) has
// come and gone before the wait first looks: the wait ends there, whether the show loaded it or
// found it loaded, rather than spin until the headless bound (under Qt: for ever).
TEST_F(SmallFiles, WaitEndsForAWindowThatCameAndWentBeforeItsFirstCheck) {
  // The hook unloads frmInfo inside the first pump, so prcShowFormAndWait loads and shows the
  // window, and it is gone again by the first check.
  front.setPumpHook([&] { forms::unloadIfLoaded("frmInfo"); });
  auto before = pumps();
  ASSERT_TRUE(prcShowFormAndWait("frmInfo"));
  EXPECT_FALSE(prcIsFormLoaded("frmInfo"));
  EXPECT_EQ(pumps() - before, 1u);

  // The hook is cleared so that this show really loads the window. The unload hook is then put
  // back, so the next show finds the window already loaded.
  front.setPumpHook({});
  noticesWindow().show();
  front.setPumpHook([&] { forms::unloadIfLoaded("frmInfo"); });
  before = pumps();
  noticesWindow().show();  // already loaded and shown
  prcWaitFormLoaded("frmInfo");
  EXPECT_EQ(pumps() - before, 1u);

  before = pumps();
  prcWaitFormLoaded("frmNoSuchWindow");  // nothing of that name could ever load
  EXPECT_EQ(pumps() - before, 1u);
}

// With no hook nothing loads frmInfo, so the fresh fixture's pump count equals the headless bound
// exactly.
TEST_F(SmallFiles, WaitForAWindowThatNeverLoadsDoesNotHangHeadless) {
  prcWaitFormLoaded("frmInfo");
  EXPECT_EQ(pumps(), static_cast<std::uint64_t>(kHeadlessWaitTurns));

  forms::setFrontEnd(nullptr);  // nothing could load it between pumps
  prcWaitFormLoaded("frmInfo");
}

// The condition is checked between pumps: it turns false after the third pump, so exactly three
// turns run.
TEST_F(SmallFiles, PumpingWhileAConditionHoldsStopsAtTheProgramsEnd) {
  int turns = 0;
  front.setPumpHook([&] { ++turns; });
  prcPumpWhile([&] { return turns < 3; });
  EXPECT_EQ(turns, 3);

  turns = 0;
  // A quit request ends the loop after the second pump, even though the condition stays true.
  front.setPumpHook([&] {
    if (++turns == 2) g.gQuitRequested = 1;
  });
  prcPumpWhile([] { return true; });
  EXPECT_EQ(turns, 2);

  g.gQuitRequested = 0;
  front.setPumpHook({});
  const auto before = pumps();
  prcPumpWhile([] { return true; });  // a state nothing will change does not hang a scripted run
  EXPECT_EQ(pumps() - before, static_cast<std::uint64_t>(kHeadlessWaitTurns));
}

// A longer old log is written first. Comparing the whole file as bytes then shows that the save
// truncates the file, with no old tail left behind.
TEST_F(SmallFiles, NoticeLogIsWrittenAndReadExactly) {
  const std::string log = "メンテナンスのお知らせ\r\n第1900回の抽選について\r\n";
  ASSERT_TRUE(files::writeText(logFile(), "an older and much longer log that must go entirely\r\n"));
  g.gLastNoticeText = log;
  prcSaveInfoLog();
  EXPECT_EQ(files::readBytes(logFile()), text::toCp932(log));  // the text as it is, in CP932

  // Clearing the text first proves that the load, and not the save, puts it back. It also checks
  // that a good read sets no stop flag and shows no box.
  g.gLastNoticeText.clear();
  prcLoadInfoLog();
  EXPECT_EQ(g.gLastNoticeText, log);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(boxes().empty());
}

// The file is first missing, then zero bytes long. Neither case touches gLastNoticeText, the stop
// flag or the boxes.
TEST_F(SmallFiles, MissingOrEmptyNoticeLogChangesNothing) {
  g.gLastNoticeText = "earlier";
  prcLoadInfoLog();
  EXPECT_EQ(g.gLastNoticeText, "earlier");
  ASSERT_TRUE(files::writeText(logFile(), ""));
  prcLoadInfoLog();
  EXPECT_EQ(g.gLastNoticeText, "earlier");
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SmallFiles, UnreadableNoticeLogIsReported) {
  // Two failures are tried. quit 0 puts a directory where the log should be and runs without a
  // quit request. quit 1 writes a byte the test expects not to decode as CP932, and sets
  // gQuitRequested.
  for (const std::uint8_t quit : {0, 1}) {
    SCOPED_TRACE(int(quit));
    front.clearLogs();
    waitWindowCloses = 0;
    std::filesystem::remove_all(logFile());
    if (quit == 0) {
      std::filesystem::create_directory(logFile());  // present, but no file to read
    } else {
      ASSERT_TRUE(files::writeBytesAtomic(logFile(), "\x81"));  // no CP932 text
    }
    noticesWindow().show();
    g.gQuitRequested = quit;
    g.gStopProcessing = 0;
    g.gLastNoticeText = "earlier";
    prcLoadInfoLog();
    // Both failures set gStopProcessing, close the wait window once and hide the notices window,
    // while the earlier text stays. Only the directory case, with no quit request, shows box 48.
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(g.gLastNoticeText, "earlier");
    EXPECT_EQ(waitWindowCloses, 1);
    EXPECT_FALSE(noticesWindow().isShown());
    if (quit == 0) {
      EXPECT_EQ(boxes(), (std::vector<Box>{{48, "InfoLogファイルオープンエラー"}}));
    } else {
      EXPECT_TRUE(boxes().empty());
    }
  }
}

// The first call creates DataFolder. The second finds it already there, and both calls still ask
// the desktop to open it.
TEST_F(SmallFiles, OpeningTheDataFolderCreatesIt) {
  prcOpenDataFolder();
  EXPECT_TRUE(std::filesystem::is_directory(dataFolder()));
  prcOpenDataFolder();
  EXPECT_EQ(desktop->calls, (std::vector<std::string>{"openFolder " + dataFolder(), "openFolder " + dataFolder()}));
  EXPECT_TRUE(boxes().empty());
}

// A plain file with the folder's name does not count as an error: the desktop is still asked once
// and no box appears.
TEST_F(SmallFiles, PlainFileNamedDataFolderIsNoError) {
  ASSERT_TRUE(files::writeText(dataFolder(), "x"));
  prcOpenDataFolder();
  EXPECT_EQ(desktop->calls.size(), 1u);
  EXPECT_TRUE(boxes().empty());
}

// gAppFolder is placed under a plain file, so DataFolder cannot be created. The routine then shows
// box 48 and closes the wait window, but makes no desktop call and does not set gStopProcessing.
TEST_F(SmallFiles, DataFolderThatCannotBeMadeIsReported) {
  ASSERT_TRUE(files::writeText(folder.file("blocker"), "x"));
  g.gAppFolder = folder.file("blocker/");
  prcOpenDataFolder();
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "フォルダオープンもしくはフォルダ作成のエラーです"}}));
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_TRUE(desktop->calls.empty());
  EXPECT_EQ(g.gStopProcessing, 0);
}

// The year becomes two digits and every other part is zero-padded: 2024-01-02 03:04:05 gives
// 24_01_02_03_04_05.
TEST_F(SmallFiles, ResultFileNamedByDateAndTime) {
  EXPECT_EQ(resultFileName(*DateTime::fromParts(2024, 1, 2, 3, 4, 5)), "結果データ24_01_02_03_04_05.txt");
  EXPECT_EQ(resultFileName(*DateTime::fromParts(2009, 12, 31, 23, 59, 59)), "結果データ09_12_31_23_59_59.txt");
}

TEST_F(SmallFiles, ResultFilesWithinOneSecondAllSurvive) {
  // The clock is held at one second, so all three saves compute the same name. The second and
  // third get _2 and _3 instead of overwriting the first, and each save clears gStopProcessing
  // from 1 to 0.
  clock->set(*DateTime::fromParts(2024, 1, 10, 21, 5, 9));
  const char* texts[] = {",01,02,03,04,05,06,\r\n", ",07,08,09,10,11,12,\r\n", ",13,14,15,16,17,18,\r\n"};
  for (const char* t : texts) {
    g.gResultText = t;
    g.gStopProcessing = 1;
    prcSaveResultFile();
    EXPECT_EQ(g.gStopProcessing, 0);
  }
  EXPECT_EQ(files::readText(resultFile("結果データ24_01_10_21_05_09.txt")), texts[0]);
  EXPECT_EQ(files::readText(resultFile("結果データ24_01_10_21_05_09_2.txt")), texts[1]);
  EXPECT_EQ(files::readText(resultFile("結果データ24_01_10_21_05_09_3.txt")), texts[2]);

  // One second later the plain name is free again. No save in this test closed the wait window.
  clock->advance(1);
  prcSaveResultFile();
  EXPECT_TRUE(files::exists(resultFile("結果データ24_01_10_21_05_10.txt")));
  EXPECT_EQ(waitWindowCloses, 0);
}

TEST_F(SmallFiles, ResultFileThatCannotBeWrittenStops) {
  // The failed write sets gStopProcessing and closes the wait window but, unlike the folder error,
  // shows no box.
  ASSERT_TRUE(files::writeText(dataFolder(), "x"));  // a plain file stands where the folder should
  g.gResultText = ",01,02,03,04,05,06,\r\n";
  prcSaveResultFile();
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace kz
