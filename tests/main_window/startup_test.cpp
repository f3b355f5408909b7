// The start-up and the shutdown of the whole program.
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/settings_file.h"
#include "main_window/frm_info.h"
#include "main_window_fixture.h"
#include "platform/files.h"
#include "platform/test_doubles.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Text of the box, with style 64, that ends the start when no server's clock agrees with the
// computer's clock; the ClockRefusal cases expect it alone.
constexpr const char* kClockMessage =
    "PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、セキュリティソフトによるブロックなどの"
    "可能性があります。";
// Text of the box, with style 64, that ends a start falling inside the update window tested by
// UpdateWindow.
constexpr const char* kUpdateMessage =
    "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますのでKazusoraを起動出来ません。";
// The question asked with style 35 before every ordinary end; the shutdown tests answer it with
// answer() before closing.
constexpr const char* kQuitQuestion = "Kazusoraを終了します、よろしいですか？";
// Warning shown, with style 48, when the settings file cannot be read: the start goes on with the
// default values.
const Box kBadSettingsBox{48, "アプリケーションデータを開けませんでした、デフォルトの値を設定します。"};

// A start with no settings file and reachable servers: no box at all, the main window shown, the
// start marked done and the wait window gone.
TEST_F(MainWindowTest, CleanStartReachesTheIdleMainWindow) {
  start();
  EXPECT_THAT(boxes(), IsEmpty());
  ASSERT_FALSE(ended());
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(g.gStartupDone, 1);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  // frmMenu must be loaded but hidden, so reading its visibility works without a search by the
  // user.
  EXPECT_EQ(read("frmMenu", "", "visible"), "False");  // loaded and hidden for the pop-up menu
  EXPECT_TRUE(files::exists(file("DataFolder")));
  // Exactly one desktop call: the answer sound is opened from the program's folder, and no beep
  // precedes it.
  EXPECT_THAT(desktop->calls, ElementsAre("soundOpen " + file("crrect_answer3.mp3")));
  for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
    EXPECT_EQ(read("frmMain", label, "caption"), "?");
  // Streaming the name makes a failure name the control that was still enabled.
  for (const char* command : {"Command2", "Command4", "Command10", "Command5", "Command8"})
    EXPECT_EQ(read("frmMain", command, "enabled"), "False") << command;
  EXPECT_EQ(read("frmMain", "Command1", "enabled"), "True");
  EXPECT_EQ(read("frmMain", "Command7", "visible"), "False");
  for (const char* box : {"Check1", "chkKigu", "chkKankakuDai", "optRansu(2)", "Frame1"})
    EXPECT_EQ(read("frmMain", box, "visible"), "False") << box;
  // The default number of predictions per run shows in lblYks.
  EXPECT_EQ(read("frmMain", "lblYks", "caption"), "1");
  EXPECT_EQ(read("frmMain", "Command9", "tooltip"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  // No settings file yet: nothing is written until the program ends.
  EXPECT_FALSE(files::exists(file("AppData.dat")));
}

// Checks each design property of the search menu window as text; the pairs list the expected value
// for each property.
TEST_F(MainWindowTest, SearchMenuWindowIsASmallFixedCentredWindow) {
  start();
  ASSERT_TRUE(forms::isLoaded("frmMenu"));
  const std::pair<const char*, const char*> design[] = {
      {"caption", "Kazusora メニュー"}, {"width", "4560"},       {"height", "504"},          {"BorderStyle", "1"},
      {"MinButton", "False"},           {"MaxButton", "False"}, {"StartUpPosition", "2"}};
  // The property name is streamed so a failure says which property differs.
  for (const auto& [property, value] : design) EXPECT_EQ(read("frmMenu", "", property), value) << property;
}

// The settings are first written to the file and the state cleared, so the start can only learn
// them by reading AppData.dat.
TEST_F(MainWindowTest, SettingsShapeTheIdleState) {
  // gAppFolder points the save at the test folder, where the start later looks.
  g.gAppFolder = folder.path();
  g.gPredictionsPerRun = 12;
  g.gMultiPrediction = 1;
  g.gRandomDegree = 40;
  g.gHelpInBrowser = 1;
  g.gMainAlwaysOnTop = 1;
  prcSaveSettings();
  // Clears the globals so that every value checked below comes from the file and none stays over
  // from before the save.
  resetState();
  start();
  ASSERT_FALSE(ended());
  EXPECT_EQ(read("frmMain", "lblYks", "caption"), "12");
  EXPECT_EQ(read("frmMain", "UpDown1", "value"), "12");
  EXPECT_EQ(read("frmMain", "Check2", "value"), "1");
  // Set by the idle state itself, whatever the settings say.
  EXPECT_EQ(read("frmMain", "Shape30", "fillcolor"), "&HFFFFFF");  // the idle state whitens the panel
  EXPECT_EQ(read("frmMain", "Label27", "caption"), "40");
  // gHelpInBrowser set to 1 gives this tooltip; the clean start, with its default, shows the
  // clipboard one.
  EXPECT_EQ(read("frmMain", "Command9", "tooltip"), "ヘルプＨＰをＩＥで開きます");
  EXPECT_EQ(read("frmMain", "Check3", "value"), "1");
  // gMainAlwaysOnTop set to 1 makes the main window topmost.
  EXPECT_EQ(read("frmMain", "", "topmost"), "True");
}

// With no date from the data server the clock check asks the portal, whose clock agrees, so the
// start goes on without a box.
TEST_F(MainWindowTest, ClockCheckFallsBackToThePortal) {
  servers.dataServer.setDateNone();
  start();
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(main().isShown());
}

// One clock case: which servers are down, how far the servers' clock is from the computer's, and
// whether the start goes on.
struct ClockCase {
  const char* name;
  bool serverDown;
  bool portalDown;
  // Seconds added to the servers' date; negative puts the servers behind.
  long long offsetSeconds;
  bool starts;
};

// Prints only the case name in gtest output, instead of the raw bytes of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockRefusal : public MainWindowTest, public ::testing::WithParamInterface<ClockCase> {};

// The offset is applied before any server is taken down; a refused start shows only the clock
// message, ends and never shows the main window.
TEST_P(ClockRefusal, EndsUnlessAServerAgreesWithinFifteenMinutes) {
  const ClockCase& c = GetParam();
  setServerDateOffset(c.offsetSeconds);
  if (c.serverDown) servers.dataServer.takeDown();
  if (c.portalDown) servers.portal.takeDown();
  start();
  if (c.starts) {
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(ended());
  } else {
    EXPECT_THAT(boxes(), ElementsAre(Box{64, kClockMessage}));
    EXPECT_TRUE(ended());
    EXPECT_FALSE(main().isShown());
  }
}

// 16 minutes (960 s) either way is refused while exactly 15 minutes (900 s) starts, so the limit
// of fifteen minutes is inclusive; both servers down also refuses. The lambda makes each case's
// name the test name.
INSTANTIATE_TEST_SUITE_P(Cases, ClockRefusal,
                         ::testing::Values(ClockCase{"BothDown", true, true, 0, false},
                                           ClockCase{"SixteenMinutesAhead", false, false, 16 * 60, false},
                                           ClockCase{"SixteenMinutesBehind", false, false, -16 * 60, false},
                                           ClockCase{"FifteenMinutesAhead", false, false, 15 * 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One start time in the week, as a day of January 2024, and whether the start is allowed then.
struct UpdateWindowCase {
  const char* name;
  int day;  // January 2024: the 9th is a Tuesday, the 12th a Friday, the 8th a Monday
  int hour, minute;
  bool starts;
};

void PrintTo(const UpdateWindowCase& c, std::ostream* os) { *os << c.name; }

class UpdateWindow : public MainWindowTest, public ::testing::WithParamInterface<UpdateWindowCase> {};

TEST_P(UpdateWindow, RefusesTuesdayAndFridayFrom1258To1305) {
  const UpdateWindowCase& c = GetParam();
  // Seconds are 30, so Tuesday1305 runs at 13:05:30: the whole minute 13:05 is still refused, and
  // 13:06:30 is not.
  setClock(2024, 1, c.day, c.hour, c.minute, 30);
  start();
  if (c.starts) {
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_TRUE(main().isShown());
  } else {
    EXPECT_THAT(boxes(), ElementsAre(Box{64, kUpdateMessage}));
    EXPECT_TRUE(ended());
  }
}

// The Tuesday cases test both edges: 12:57 and 13:06 start, 12:58 and 13:05 are refused; Friday
// refuses at 13:00 while Monday starts.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateWindow,
                         ::testing::Values(UpdateWindowCase{"Tuesday1257", 9, 12, 57, true},
                                           UpdateWindowCase{"Tuesday1258", 9, 12, 58, false},
                                           UpdateWindowCase{"Tuesday1305", 9, 13, 5, false},
                                           UpdateWindowCase{"Tuesday1306", 9, 13, 6, true},
                                           UpdateWindowCase{"Friday1300", 12, 13, 0, false},
                                           UpdateWindowCase{"Monday1300", 8, 13, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty notices page counts as a failed server access: the box is shown, the program ends, and
// the wait window is unloaded on the way out.
TEST_F(MainWindowTest, EmptyNoticesPageEndsTheProgram) {
  servers.dataServer.setPage("/memocopy/", "");
  start();
  EXPECT_THAT(boxes(), ElementsAre(Box{64,
                                       "サーバーにアクセス出来ませんでした。タイムアウトもしくはインターネットに繋がっているか"
                                       "セキュリティソフトをお使いの場合はブロックされていないか確認して下さい。"}));
  EXPECT_TRUE(ended());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
}

// One notices page and whether the start goes on despite it.
struct RemoteStopCase {
  const char* name;
  std::string page;
  bool starts;
};

void PrintTo(const RemoteStopCase& c, std::ostream* os) { *os << c.name; }

class RemoteStop : public MainWindowTest, public ::testing::WithParamInterface<RemoteStopCase> {};

// The page is the notices page; a refused start shows only the style 48 box and ends.
TEST_P(RemoteStop, TheCodeAfterTheKeywordRefusesTheStart) {
  servers.dataServer.setPage("/memocopy/", GetParam().page);
  start();
  if (GetParam().starts) {
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(ended());
  } else {
    EXPECT_THAT(boxes(), ElementsAre(Box{48, "現在Kazusoraを起動出来ません。"}));
    EXPECT_TRUE(ended());
  }
}

// The start is refused only when the code after "Urgency stop：" is followed by blanks, a line end
// or the end of the page: a further character after it, another code or a lower-case keyword lets
// the program start.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteStop,
    ::testing::Values(RemoteStopCase{"CodeAndBlanks", "お知らせ\r\nUrgency stop：" + remoteStopCode() + "   \r\n", false},
                      RemoteStopCase{"CodeAtTheEnd", "Urgency stop：" + remoteStopCode(), false},
                      RemoteStopCase{"CodeFollowedByMore", "Urgency stop：" + remoteStopCode() + "X\r\n", true},
                      RemoteStopCase{"OtherCode", "Urgency stop：NOSTOP1\r\n", true},
                      RemoteStopCase{"LowerCaseKeyword", "urgency stop：" + remoteStopCode() + "\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// 150000 ms is the largest time-out taken without a question; it becomes gHttpTimeoutMs.
TEST_F(MainWindowTest, TimeOutAtTheLimitAsksNothing) {
  writeFile("TimeOut.txt", "150000");
  start();
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(g.gHttpTimeoutMs, 150000);
}

// One millisecond over the limit asks with style 35; answering No ends the program.
TEST_F(MainWindowTest, LongTimeOutAnsweredNoEnds) {
  writeFile("TimeOut.txt", "150001");
  answer(MsgResult::No);
  start();
  EXPECT_THAT(boxes(), ElementsAre(Box{35, "タイムアウトの設定が長すぎますがよろしいですか？"}));
  EXPECT_TRUE(ended());
}

// Answering Yes starts normally; the question is the only box.
TEST_F(MainWindowTest, LongTimeOutAnsweredYesStarts) {
  writeFile("TimeOut.txt", "150001");
  answer(MsgResult::Yes);
  start();
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_FALSE(ended());
  EXPECT_TRUE(main().isShown());
}

// A settings file of a running instance, which a second instance must neither read back nor
// overwrite.
TEST_F(MainWindowTest, SecondInstanceLeavesWithoutTouchingAnyFile) {
  writeFile("AppData.dat", "running instance's settings");
  // The lock reports another instance, so the start must stop before any file is touched.
  lock->otherInstanceRunning = true;
  start();
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "Kazusoraはすでに起動しています。"}));
  ASSERT_FALSE(desktop->calls.empty());
  // The beep comes before anything else, and no sound is opened.
  EXPECT_EQ(desktop->calls.front(), "beep");
  EXPECT_THAT(desktop->calls, ::testing::Not(::testing::Contains(::testing::StartsWith("soundOpen"))));
  EXPECT_TRUE(ended());
  EXPECT_EQ(fileText("AppData.dat"), "running instance's settings");
  // The data folder is not created either.
  EXPECT_FALSE(files::exists(file("DataFolder")));
}

// Without any lock in its folder the program cannot tell whether another instance runs there:
// it says why and leaves, as a second instance does, without the beep.
TEST_F(MainWindowTest, NoInstanceLockLeavesWithoutTouchingAnyFile) {
  writeFile("AppData.dat", "perhaps a running instance's settings");
  lock->noLock = true;
  start();
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "ロックファイル(kazusora.lock)を使用出来ませんのでKazusoraを起動出来ません。"
                                           "フォルダのアクセス権を確認して下さい。"}));
  // Unlike the second-instance case, no beep sounds.
  EXPECT_THAT(desktop->calls, ::testing::Not(::testing::Contains("beep")));
  EXPECT_TRUE(ended());
  EXPECT_EQ(fileText("AppData.dat"), "perhaps a running instance's settings");
  EXPECT_FALSE(files::exists(file("DataFolder")));
}

// Settings read at the start are saved at the end even when the start is refused afterwards by the
// empty notices page.
TEST_F(MainWindowTest, RefusedStartStillSavesTheSettingsItRead) {
  g.gAppFolder = folder.path();
  g.gRandomDegree = 77;
  // 156 is saved as its digits, which the reload below finds as 1, 5 and 6.
  g.gTargetSum = 156;
  prcSaveSettings();
  resetState();
  servers.dataServer.setPage("/memocopy/", "");
  start();
  ASSERT_TRUE(ended());
  // The state is cleared and the file read back, so the checks see what the refused start wrote.
  resetState();
  g.gAppFolder = folder.path();
  prcLoadSettings();
  EXPECT_EQ(g.gRandomDegree, 77);
  EXPECT_EQ(g.gSumFixedHundreds, 1);
  EXPECT_EQ(g.gSumFixedTens, 5);
  EXPECT_EQ(g.gSumFixedOnes, 6);
}

// Both lengths run in one test, each with its own restart; the trace names the length of a
// failure.
TEST_F(MainWindowTest, ProgramFolderOf230CharactersStarts231IsRefused) {
  for (const std::size_t length : {230u, 231u}) {
    SCOPED_TRACE(length);
    // Nested folders of at most 100 characters each, the last one ending the path.
    std::string path = folder.path();
    while (path.size() < length) path += std::string(std::min<std::size_t>(99, length - path.size() - 1), 'p') + "/";
    // Each nested folder gets at most 99 'p' characters plus "/", and the last one takes just what
    // remains, so the path ends with "/" at exactly the given length.
    ASSERT_EQ(path.size(), length);
    std::filesystem::create_directories(path);
    // The program folder service is pointed at the long path, so restart() starts from there.
    services().programFolder = path;
    restart();
    // 230 characters start; 231 are refused with style 48 and the program ends.
    if (length == 230) {
      EXPECT_THAT(boxes(), IsEmpty());
      EXPECT_FALSE(ended());
    } else {
      EXPECT_THAT(boxes(), ElementsAre(Box{48, "パスが長すぎます。"}));
      EXPECT_TRUE(ended());
    }
    std::filesystem::remove_all(folder.path() + "p");
  }
}

// --- notices -------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, NewNoticeShowsInTheNoticesWindowInsteadOfTheMainWindow) {
  // Only the text after "Kazusoraお知らせ：" up to the blank line is the notice: the blanks after the
  // keyword are dropped and each "<br>" or "<BR />" becomes a line end, giving
  // "新しい版を\r\n公開しました\r\nよろしく\r\n"; the lines before and after are ignored.
  servers.dataServer.setPage("/memocopy/", "前文\r\nKazusoraお知らせ：  新しい版を<br>公開しました<BR />よろしく\r\n\r\n以下は無視\r\n");
  start();
  ASSERT_FALSE(ended());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(read("frmInfo", "", "visible"), "True");
  EXPECT_EQ(read("frmInfo", "Text1", "text"), "新しい版を\r\n公開しました\r\nよろしく\r\n");
  // While the notices window is up the main window stays hidden, yet the start already counts as
  // done.
  EXPECT_FALSE(main().isShown());
  EXPECT_EQ(g.gStartupDone, 1);
}

// Ticking Check1 and then pressing Command1 logs the notice; the next start finds it in the log
// and goes straight to the main window.
TEST_F(MainWindowTest, AcknowledgedNoticeIsLoggedAndNotShownAgain) {
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  // Typing into the notice changes nothing.
  ua::setValue("frmInfo", "Text1", "書き換え");
  EXPECT_EQ(read("frmInfo", "Text1", "text"), "保守のお知らせ\r\n");
  ASSERT_TRUE(click("frmInfo", "Check1"));
  ASSERT_TRUE(click("frmInfo", "Command1"));
  EXPECT_FALSE(forms::isLoaded("frmInfo"));
  EXPECT_TRUE(main().isShown());
  // The notice keeps the line end of its last line; the log adds one more.
  EXPECT_EQ(fileText("InfoLog.txt"), "保守のお知らせ\r\n\r\n");

  // The next run finds the notice in the log.
  restart();
  EXPECT_FALSE(forms::isLoaded("frmInfo"));
  EXPECT_TRUE(main().isShown());
}

// The notices window's close that fails (the memory running out as the notice joins the log's
// text) leaves the window as it was and gives the command guard back: the next click closes it
// and shows the main window.
TEST_F(MainWindowTest, ANoticesWindowWhoseCloseFailedClosesAtTheNextClick) {
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  // Throws only while the notices window is unloading, that is during the close started by
  // Command1.
  front.setPumpHook([] {
    if (const forms::Form* notices = forms::findLoadedForm("frmInfo"); notices && notices->unloading())
      throw std::bad_alloc();
  });
  EXPECT_THROW(click("frmInfo", "Command1"), std::bad_alloc);
  // The hook is removed so the second click closes the window normally.
  front.setPumpHook({});
  // The command guard is released even though the close threw.
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(read("frmInfo", "", "visible"), "True");
  ASSERT_TRUE(click("frmInfo", "Command1"));
  EXPECT_FALSE(forms::isLoaded("frmInfo"));
  EXPECT_TRUE(main().isShown());
}

// A notice is logged as CP932 keeps it: a UTF-8 page's "〜" and "¬" as their full-width
// look-alikes ("～", "￢"), a character CP932 cannot hold ("♡", an emoji) as "?". At the next
// start the notice is still found in the log, as the log holds it.
TEST_F(MainWindowTest, AcknowledgedNoticeIsFoundAsTheLogKeepsIt) {
  // The text shown on the page and the text the log holds for it.
  struct Case {
    const char* notice;
    const char* logged;
  };
  // The first case holds characters CP932 maps to full-width look-alikes, the second characters it
  // cannot hold at all.
  for (const Case c : {Case{"10時〜11時は保守¬", "10時～11時は保守￢"}, Case{"新機能♡をどうぞ😀", "新機能?をどうぞ?"}}) {
    SCOPED_TRACE(c.notice);
    // Each case starts with no log, so the check below sees only this notice.
    std::filesystem::remove(file("InfoLog.txt"));
    // The page is served as UTF-8 bytes, so the notice goes through the conversion to CP932 when
    // logged.
    servers.dataServer.setPageBytes("/memocopy/", std::string("Kazusoraお知らせ：") + c.notice + "\r\n",
                                    "text/plain; charset=UTF-8");
    restart();
    // The window shows the notice as the page has it, before any conversion.
    EXPECT_EQ(read("frmInfo", "Text1", "text"), std::string(c.notice) + "\r\n");
    ASSERT_TRUE(click("frmInfo", "Check1"));
    ASSERT_TRUE(click("frmInfo", "Command1"));
    EXPECT_EQ(fileText("InfoLog.txt"), std::string(c.logged) + "\r\n\r\n");
    // The next start compares the page's notice with the converted log and still finds it there.
    restart();
    EXPECT_FALSE(forms::isLoaded("frmInfo"));
    EXPECT_TRUE(main().isShown());
  }
}

// Closing the window without ticking Check1 writes no log.
TEST_F(MainWindowTest, NoticeClosedUntickedIsNotLogged) {
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  ASSERT_TRUE(ua::close("frmInfo").done());
  EXPECT_TRUE(main().isShown());
  EXPECT_FALSE(files::exists(file("InfoLog.txt")));
  // The notice is kept in gLastNoticeText with the log's extra line end, but the file is not
  // created.
  EXPECT_EQ(g.gLastNoticeText, "保守のお知らせ\r\n\r\n");  // in memory only
}

// The notice need only appear somewhere inside the log's text: here it sits in the middle of a
// longer line, and still is not shown again.
TEST_F(MainWindowTest, NoticeHeldInsideALongerLoggedTextIsNotShown) {
  writeFile("InfoLog.txt", "古い話\r\n前置き 保守のお知らせ\r\n後書き\r\n");
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  EXPECT_FALSE(forms::isLoaded("frmInfo"));
  EXPECT_TRUE(main().isShown());
}

// 600 characters after the keyword are cut to the first 500; no line end is added since the page
// has none.
TEST_F(MainWindowTest, NoticeIsCutTo500CharactersAfterTheKeyword) {
  const std::string longText(600, 'a');
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：" + longText);
  start();
  EXPECT_EQ(read("frmInfo", "Text1", "text"), std::string(500, 'a'));
}

// A log the reader cannot take shows its error box, yet the notice is still shown and nothing is
// stopped.
TEST_F(MainWindowTest, UnreadableNoticeLogReportsAndShowsTheNoticeAnyway) {
  ASSERT_TRUE(files::writeBytesAtomic(file("InfoLog.txt"), "\x81"));
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "InfoLogファイルオープンエラー"}));
  EXPECT_FALSE(ended());
  EXPECT_EQ(read("frmInfo", "", "visible"), "True");
  // The log error does not raise the stop flag, so later operations are not cancelled.
  EXPECT_EQ(g.gStopProcessing, 0);
}

// A failure thrown once while the wait window is loaded ends the start with its own message and
// unloads the wait window.
TEST_F(MainWindowTest, UnexpectedFailureDuringTheStartUpEndsWithItsMessage) {
  bool thrown = false;
  // The flag makes the hook throw only at the first pump after frmWait appears, so the end itself
  // runs undisturbed.
  front.setPumpHook([&] {
    if (!thrown && forms::isLoaded("frmWait")) {
      thrown = true;
      throw std::runtime_error("a failure in the middle of the start-up");
    }
  });
  start();
  EXPECT_TRUE(thrown);
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "メインフォームを起動中にエラーしました、終了します。"}));
  EXPECT_TRUE(ended());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
}

// The memory running out during the start-up, at each stage: before the settings are read
// the settings file is no one's to write and stays as it is; while they are read the file is
// bad (its warning, the defaults, the start goes on); once they are read, the end writes them.
// Never the zeros of values not read.
TEST_F(MainWindowTest, MemoryRunningOutDuringTheStartUpNeverSavesValuesNotRead) {
  // A lock whose acquire throws at once, before any settings are read; its release does nothing.
  struct ThrowingLock : InstanceLock {
    Result acquire(const std::string&) override { throw std::bad_alloc(); }
    void release() override {}
  };
  // Where the failure strikes: while the lock is taken, at the first pump, after the target sum
  // was read, or once the wait window is loaded.
  enum class Stage { TakingTheLock, BeforeTheFirstField, HalfTheFields, AfterTheSettings };
  const Box startupError{48, "メインフォームを起動中にエラーしました、終了します。"};
  const struct {
    const char* what;
    Stage stage;
    Box shown;
    // A file read partly or not at all falls back to the defaults 156 and 5, which are then saved;
    // a failure after the reading keeps 120 and 40.
    std::optional<std::pair<int, int>> saved;  // target sum and randomness degree; none: the file as it was
  } cases[] = {
      {"taking the lock", Stage::TakingTheLock, startupError, std::nullopt},
      {"before the first field", Stage::BeforeTheFirstField, kBadSettingsBox, std::pair{156, 5}},
      {"half the fields read", Stage::HalfTheFields, kBadSettingsBox, std::pair{156, 5}},
      {"after the settings", Stage::AfterTheSettings, startupError, std::pair{120, 40}},
  };
  for (const auto& c : cases) {
    resetState();
    g.gAppFolder = folder.path();
    prcSetDefaultSettings();
    // Values unlike the defaults, so a save of defaults can be told apart from a save of what was
    // read.
    g.gTargetSum = 120;
    g.gRandomDegree = 40;
    prcSaveSettings();
    // The exact bytes, to prove the lock case leaves the file untouched.
    const auto before = files::readBytes(file("AppData.dat"));
    // Only the lock case replaces the lock; its throw comes before any pump, so the hook never
    // fires then.
    if (c.stage == Stage::TakingTheLock) services().instanceLock = std::make_shared<ThrowingLock>();
    bool thrown = false;
    // HalfTheFields fires at the first pump once gTargetSum has been read as 120; the flag keeps
    // every stage to a single throw.
    front.setPumpHook([&] {
      const bool now = c.stage == Stage::BeforeTheFirstField ||
                       (c.stage == Stage::HalfTheFields && g.gTargetSum == 120) ||
                       (c.stage == Stage::AfterTheSettings && forms::isLoaded("frmWait"));
      if (thrown || !now) return;
      thrown = true;
      throw std::bad_alloc();
    });
    restart();
    front.setPumpHook({});
    // The fixture's lock is put back for the next case.
    services().instanceLock = lock;
    EXPECT_EQ(thrown, c.stage != Stage::TakingTheLock) << c.what;
    EXPECT_THAT(boxes(), ElementsAre(c.shown)) << c.what;
    // A start that went on is ended with the quit question answered Yes, so its save at the end is
    // checked as well.
    if (!ended()) {
      answer(MsgResult::Yes);
      ua::close("frmMain");
    }
    ASSERT_TRUE(ended()) << c.what;
    // With no saved pair the file must hold exactly the bytes written before the start.
    if (!c.saved) {
      EXPECT_EQ(files::readBytes(file("AppData.dat")), before) << c.what;
      continue;
    }
    resetState();
    g.gAppFolder = folder.path();
    prcLoadSettings();
    EXPECT_EQ(g.gTargetSum, c.saved->first) << c.what;
    EXPECT_EQ(g.gRandomDegree, c.saved->second) << c.what;
  }
}

// --- shutdown --------------------------------------------------------------------------------------------

TEST_F(MainWindowTest, CloseAnsweredNoKeepsRunning) {
  // Answering No keeps the main window and writes no settings file.
  start();
  answer(MsgResult::No);
  ua::close("frmMain");
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kQuitQuestion}));
  EXPECT_FALSE(ended());
  EXPECT_TRUE(main().isShown());
  EXPECT_FALSE(files::exists(file("AppData.dat")));
}

// Ending with Yes saves the settings, unloads every window and closes the sound.
TEST_F(MainWindowTest, CloseAnsweredYesSavesTheSettingsAndEnds) {
  start();
  // UpDown2 sets gRandomDegree, as the reload below shows.
  ua::setValue("frmMain", "UpDown2", "321");
  forms::instance<StandInMemoWindow>().show();
  answer(MsgResult::Yes);
  ua::close("frmMain");
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kQuitQuestion}));
  ASSERT_TRUE(ended());
  EXPECT_TRUE(forms::loadedForms().empty());
  EXPECT_THAT(desktop->calls, ::testing::Contains("soundClose"));
  resetState();
  g.gAppFolder = folder.path();
  prcLoadSettings();
  EXPECT_EQ(g.gRandomDegree, 321);
  EXPECT_EQ(g.gMemoAlwaysOnTop, 1);  // written back by the memo window's close
}

// The settings saved at the end on a disk that fails at any step: the program still ends,
// without a word, and the settings file of the last run stays as it was.
TEST_F(MainWindowTest, CloseOnAFailingDiskEndsAndKeepsTheOldSettings) {
  // For each save step failing in turn, the end still completes with only the quit question, and
  // the file keeps the previous run's bytes.
  prcSetDefaultSettings();
  // The file written here holds the default settings, which every failed save must leave in place.
  writeFile("AppData.dat", settingsLine());
  const auto saved = files::readBytes(file("AppData.dat"));
  for (files::SaveStep step :
       {files::SaveStep::Open, files::SaveStep::Write, files::SaveStep::Flush, files::SaveStep::Rename}) {
    restart();
    ua::setValue("frmMain", "UpDown2", "321");
    // Fails AppData.dat's save once at the given step; failures counts it.
    FailingDisk disk(step, "AppData.dat");
    answer(MsgResult::Yes);
    ua::close("frmMain");
    EXPECT_THAT(boxes(), ElementsAre(Box{35, kQuitQuestion}));
    EXPECT_TRUE(ended());
    EXPECT_EQ(disk.failures, 1);
    EXPECT_EQ(files::readBytes(file("AppData.dat")), saved);
  }
}

// A notice acknowledged on a disk that cannot take the log: nothing is said, the old log
// stays, and the next start shows the notice again.
TEST_F(MainWindowTest, NoticeLogOnAFailingDiskKeepsTheOldLogAndShowsTheNoticeAgain) {
  // The log write fails once; the window still closes with no box, the old log stays and the next
  // start shows the notice again.
  writeFile("InfoLog.txt", "前のお知らせ\r\n");
  servers.dataServer.setPage("/memocopy/", "Kazusoraお知らせ：保守のお知らせ\r\n");
  start();
  {
    FailingDisk disk(files::SaveStep::Write, "InfoLog.txt");
    ASSERT_TRUE(click("frmInfo", "Check1"));
    ASSERT_TRUE(click("frmInfo", "Command1"));
    EXPECT_EQ(disk.failures, 1);
  }
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(main().isShown());
  EXPECT_EQ(fileText("InfoLog.txt"), "前のお知らせ\r\n");
  restart();
  EXPECT_TRUE(forms::isLoaded("frmInfo"));
}

// The quit command asks the question once, unloads the open sum window exactly once and saves the
// settings.
TEST_F(MainWindowTest, QuitCommandAsksOnceAndUnloadsTheStepWindows) {
  start();
  auto& sum = forms::instance<StandInSumWindow>();
  sum.show();
  answer(MsgResult::Yes);
  ASSERT_TRUE(click("frmMain", "Command3"));
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kQuitQuestion}));
  EXPECT_TRUE(ended());
  EXPECT_EQ(sum.unloads, 1);
  EXPECT_TRUE(files::exists(file("AppData.dat")));
}

// With an end already requested, the quit command neither asks nor ends.
TEST_F(MainWindowTest, QuitCommandWhileEndingDoesNothingMore) {
  start();
  g.gQuitRequested = 1;
  click("frmMain", "Command3");
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_FALSE(ended());
}

// After a cancelled operation the close ends at once without the question.
TEST_F(MainWindowTest, CloseWhileAnOperationWasCancelledAsksNothing) {
  start();
  g.gStopProcessing = 1;
  ua::close("frmMain");
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(ended());
}

// The session's end closes without the question and still writes the settings.
TEST_F(MainWindowTest, SessionEndClosesWithoutTheQuestionAndSaves) {
  start();
  EXPECT_TRUE(forms::endSession());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(ended());
  EXPECT_TRUE(files::exists(file("AppData.dat")));
}

// A window whose close fails at the end (a handler of its own throws: the memory running out
// in the memo's save) costs neither the other windows' closes nor the settings: the end goes
// on, after the quit question, the quit command and at the session's end alike, and every
// window is gone.
TEST_F(MainWindowTest, AWindowWhoseCloseFailsStopsNeitherTheEndNorTheSettings) {
  enum class End { CloseBox, QuitCommand, Session };
  const struct {
    const char* name;
    End end;
  } cases[] = {{"the close box", End::CloseBox}, {"the quit command", End::QuitCommand}, {"the session's end", End::Session}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings file is removed so that 321 found on reload can only come from this case's end.
    std::filesystem::remove(file("AppData.dat"));
    restart();
    ua::setValue("frmMain", "UpDown2", "321");
    auto& memo = forms::instance<StandInMemoWindow>();
    // The memo window's own close handler throws during the end.
    memo.closeFails = true;
    memo.show();
    auto& sum = forms::instance<StandInSumWindow>();
    sum.show();
    answer(MsgResult::Yes);
    switch (c.end) {
      case End::CloseBox: ua::close("frmMain"); break;
      case End::QuitCommand: click("frmMain", "Command3"); break;
      // The failure is passed on to the front end, which reports it, once the end is done.
      case End::Session: EXPECT_THROW(forms::endSession(), std::bad_alloc); break;
    }
    // Whichever way the end came, it completes: every window is gone, the sum window unloaded once
    // and the settings saved.
    ASSERT_TRUE(ended());
    EXPECT_TRUE(forms::loadedForms().empty());
    EXPECT_EQ(sum.unloads, 1);
    resetState();
    g.gAppFolder = folder.path();
    prcLoadSettings();
    EXPECT_EQ(g.gRandomDegree, 321);
  }
}

// A target sum and the three digits expected in the fixed-digit settings afterwards.
struct DigitsCase {
  int targetSum;
  int hundreds, tens, ones;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.targetSum; }

class TargetSumDigits : public MainWindowTest, public ::testing::WithParamInterface<DigitsCase> {};

// prcEndProgram splits the target sum into hundreds, tens and ones for the sum window.
TEST_P(TargetSumDigits, AreStoredForTheSumWindowAtTheEnd) {
  start();
  // The digits start at 9 so a case that leaves them untouched can be seen.
  g.gSumFixedHundreds = 9, g.gSumFixedTens = 9, g.gSumFixedOnes = 9;
  g.gTargetSum = static_cast<std::int16_t>(GetParam().targetSum);
  main().prcEndProgram();
  ASSERT_TRUE(ended());
  EXPECT_EQ(g.gSumFixedHundreds, GetParam().hundreds);
  EXPECT_EQ(g.gSumFixedTens, GetParam().tens);
  EXPECT_EQ(g.gSumFixedOnes, GetParam().ones);
}

// 156 gives 1, 5, 6 and 85 gives 0, 8, 5; a target sum of 0 leaves the earlier 9, 9, 9 in place.
INSTANTIATE_TEST_SUITE_P(Cases, TargetSumDigits,
                         ::testing::Values(DigitsCase{156, 1, 5, 6}, DigitsCase{85, 0, 8, 5}, DigitsCase{0, 9, 9, 9}));

// The fixed numbers are saved by the end and then cleared in memory; the reload finds 17 again.
TEST_F(MainWindowTest, EndProgramKeepsTheFixedNumbersInTheSettings) {
  start();
  g.gFixedNumbers[3] = 17;
  main().prcEndProgram();
  EXPECT_EQ(g.gFixedNumbers[3], 0);  // cleared after the save
  resetState();
  g.gAppFolder = folder.path();
  prcLoadSettings();
  EXPECT_EQ(g.gFixedNumbers[3], 17);
}

}  // namespace
}  // namespace kz::testing
