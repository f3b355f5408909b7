// The memo window: its files at load and close, the marks and their reset, the save and on-top
// boxes, a failed save, and the page and memo buttons every tool window carries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

#include "core/help_page.h"
#include "huge_files.h"
#include "other_users.h"
#include "platform/files.h"
#include "platform/test_doubles.h"
#include "platform/text.h"
#include "tool_windows_fixture.h"

namespace kz::testing {
namespace {

class MemoWindow : public ToolWindowsTest {
 protected:
  void SetUp() override {
    ToolWindowsTest::SetUp();
    g.gMemoSaveOnClose = 1;
    g.gMemoAlwaysOnTop = 0;
  }
  void openMemo() { runGuarded(&prcOpenMemoWindow); }
  std::string marked() {
    std::string s;
    for (int i = 0; i < 43; ++i)
      if (memo().marks()[static_cast<std::size_t>(i)]) s += std::to_string(i + 1) + " ";
    return s;
  }
  void closeMemo() { click("frmMemo", "Command1"); }
};

TEST_F(MemoWindow, FilesReadAtLoadAndWrittenAtClose) {
  writeFile("MemoData.dat", "一行目\r\n二行目\r\n\r\n\r\n");
  writeFile("Memo2Data.dat", "1x" + std::string(40, '0') + "1" + "1111111");
  openMemo();
  EXPECT_EQ(read("frmMemo", "Text1", "Text"), "一行目\r\n二行目\r\n\r\n\r\n");
  EXPECT_EQ(marked(), "1 43 ");
  EXPECT_EQ(memo().Command3->backColor(), tool_windows::kMemoResetLit);
  EXPECT_EQ(read("frmMemo", "Check1", "Value"), "1");
  click("frmMemo", "cmdD(1)");
  closeMemo();
  EXPECT_FALSE(forms::isLoaded("frmMemo"));
  EXPECT_EQ(fileText("MemoData.dat"), "一行目\r\n二行目\r\n\r\n\r\n");
  EXPECT_EQ(fileText("Memo2Data.dat"), "11" + std::string(40, '0') + "1");
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(MemoWindow, AnEmptyTextLeavesAnEmptyFileThatCountsAsAbsent) {
  openMemo();
  closeMemo();
  EXPECT_EQ(files::length(file("MemoData.dat")), 0);
  EXPECT_EQ(fileText("Memo2Data.dat"), std::string(43, '0'));
  openMemo();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(memo().Command3->backColor(), tool_windows::kMemoUnmarked);
}

TEST_F(MemoWindow, SaveBoxOffReadsAndWritesNothing) {
  g.gMemoSaveOnClose = 0;
  writeFile("MemoData.dat", "kept");
  writeFile("Memo2Data.dat", "1");
  openMemo();
  EXPECT_EQ(read("frmMemo", "Text1", "Text"), "");
  EXPECT_EQ(marked(), "");
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "new").done());
  closeMemo();
  EXPECT_EQ(fileText("MemoData.dat"), "kept");
  // Ticked after such a load, the close replaces both files with what the window holds.
  openMemo();
  ASSERT_TRUE(ua::setValue("frmMemo", "Check1", "1").done());
  closeMemo();
  EXPECT_EQ(fileText("MemoData.dat"), "");
  EXPECT_EQ(fileText("Memo2Data.dat"), std::string(43, '0'));
}

TEST_F(MemoWindow, ResetAsksFirstAndOnlyWhileMarked) {
  openMemo();
  click("frmMemo", "Command3");
  EXPECT_TRUE(boxes().empty());
  click("frmMemo", "cmdD(4)");
  answer(MsgResult::No);
  click("frmMemo", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "数値の色選択を解除しますか？"}}));
  EXPECT_EQ(marked(), "5 ");
  answer(MsgResult::Yes);
  click("frmMemo", "Command3");
  EXPECT_EQ(marked(), "");
  EXPECT_EQ(memo().Command3->backColor(), tool_windows::kMemoUnmarked);
}

TEST_F(MemoWindow, AFailedSaveAnsweredNoKeepsTheWindowAndTheOldFile) {
  writeFile("MemoData.dat", "old");
  openMemo();
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "new").done());
  files::setSaveFault([](files::SaveStep step, const std::string& path) {
    return step == files::SaveStep::Write && path.ends_with("MemoData.dat");
  });
  answer(MsgResult::No);
  closeMemo();
  files::setSaveFault({});
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？"}}));
  EXPECT_TRUE(memo().isShown());
  EXPECT_EQ(g.gMemoCancelClose, 0);
  EXPECT_EQ(fileText("MemoData.dat"), "old");
  // Cancel lets the window close.
  {
    FailingDisk disk(files::SaveStep::Write, "MemoData.dat");
    answer(MsgResult::Cancel);
    closeMemo();
  }
  EXPECT_FALSE(forms::isLoaded("frmMemo"));
  EXPECT_EQ(fileText("MemoData.dat"), "old");
}

// Lines pasted from a web page or an input method's candidates bring characters CP932 cannot
// hold: each is saved as "?", the rest of the memo as it is, and the save asks nothing, at the
// window's own close as at the program's end (no question is asked there anyway, so a failed
// save would lose the lines without a word).
TEST_F(MemoWindow, CharactersCp932CannotHoldAreSavedAsQuestionMarks) {
  const std::string pasted = "\r\ncafé au lait\r\n10–20 • ♡ ™ 〜\r\n吉𠮷 😀 ①";
  const std::string saved = "old memo\r\ncaf? au lait\r\n10?20 ? ? ? ～\r\n吉? ? ①";
  for (const bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "at the program's end" : "at the window's close");
    writeFile("MemoData.dat", "old memo");
    g.gQuitRequested = 0;
    openMemo();
    memo().Text1->setSelStart(8);
    ASSERT_TRUE(ua::paste("frmMemo", "Text1", pasted).done());
    ASSERT_EQ(read("frmMemo", "Text1", "Text"), "old memo" + pasted);
    if (atTheEnd) {
      g.gQuitRequested = 1;  // as the main window's end unloads the memo
      forms::unloadIfLoaded("frmMemo");
    } else {
      closeMemo();
    }
    EXPECT_FALSE(forms::isLoaded("frmMemo"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fileText("MemoData.dat"), saved);
  }
  g.gQuitRequested = 0;
  openMemo();
  EXPECT_EQ(read("frmMemo", "Text1", "Text"), saved);
}

// A yen sign typed into the memo stays a yen sign after a save and a reopen: it is written as
// CP932's "￥" (81 8F), the overline as "￣" (81 50), never as the bytes 5C and 7E that read
// back as a backslash and a tilde; those bytes still read as the backslash and the tilde.
TEST_F(MemoWindow, AYenSignComesBackAsAYenSign) {
  writeFile("MemoData.dat", "C:\\memo~\r\n");
  openMemo();
  ASSERT_TRUE(ua::typeText("frmMemo", "Text1", "¥1,980 ‾").done());
  closeMemo();
  EXPECT_EQ(files::readBytes(file("MemoData.dat")), "C:\\memo~\r\n\x81\x8F" "1,980 \x81\x50");
  openMemo();
  EXPECT_EQ(read("frmMemo", "Text1", "Text"), "C:\\memo~\r\n￥1,980 ￣");
}

// A memo file with a second name (a backup made with `cp -l`, a second program folder sharing
// it) is saved into both.
TEST_F(MemoWindow, AMemoFileWithTwoNamesIsSavedIntoBoth) {
  writeFile("MemoData.dat", "old memo");
  ASSERT_TRUE(files::createFolder(file("backup")));
  ASSERT_EQ(::link(file("MemoData.dat").c_str(), file("backup/MemoData.dat").c_str()), 0);
  openMemo();
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "新しいメモ").done());
  closeMemo();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(fileText("MemoData.dat"), "新しいメモ");
  EXPECT_EQ(fileText("backup/MemoData.dat"), "新しいメモ");
  struct stat st {};
  ASSERT_EQ(::stat(file("MemoData.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 2u);
}

// Another user's memo file that the user may write is written in place: a disk that fails
// part-way through the new text leaves the old one whole, so the next open shows it.
TEST_F(MemoWindow, AFailedSaveInPlaceKeepsTheOldFileWhole) {
  writeFile("MemoData.dat", "古いメモ");
  if (!giveToNobody(file("MemoData.dat"))) GTEST_SKIP() << "only root can give a file to another user";
  openMemo();
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "新しいメモ、前のより長いメモ").done());
  {
    FailingDisk disk(files::SaveStep::Write, "MemoData.dat");
    answer(MsgResult::Yes);
    closeMemo();
    EXPECT_EQ(disk.failures, 1);
  }
  const std::vector<Box> asked = {{35, "「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？"}};
  EXPECT_EQ(boxes(), asked);
  EXPECT_FALSE(forms::isLoaded("frmMemo"));
  EXPECT_EQ(fileText("MemoData.dat"), "古いメモ");
  openMemo();
  EXPECT_EQ(boxes(), asked);
  EXPECT_EQ(read("frmMemo", "Text1", "Text"), "古いメモ");
}

// The memory running out in a save (taking the text of a large memo, or in the save's pump)
// is a save that could not be made, as on a failing disk: the file keeps its old content, the
// save's question comes (the marks are saved after a failed text all the same), and the window
// goes on as before: No keeps it open, and the next close saves again; Yes or Cancel closes it.
// At the program's end nothing is asked and the window closes.
TEST_F(MemoWindow, MemoryRunningOutInASaveAsksAsAFailedSaveDoes) {
  const Box textQuestion{35, "「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？"};
  const Box marksQuestion{35, "「メモ」の数値データを保存出来ませんでした、このまま「メモ」を終了しますか？"};
  const std::string oldMarks = "1" + std::string(42, '0');
  const std::string newMarks = "11" + std::string(41, '0');
  const struct {
    const char* name;
    int failingPump;  // of the close: the text's save pumps once, then the marks' save twice
    bool quitting;
    MsgResult answer;
    std::vector<Box> asked;
    bool closes;
    const char* textAfter;  // the files after that close
    const std::string& marksAfter;
  } cases[] = {
      {"the text's save, answered No", 1, false, MsgResult::No, {textQuestion}, false, "old", newMarks},
      {"the text's save, answered Yes", 1, false, MsgResult::Yes, {textQuestion}, true, "old", newMarks},
      {"the marks' save, answered No", 2, false, MsgResult::No, {marksQuestion}, false, "new", oldMarks},
      {"the marks' save, answered Cancel", 2, false, MsgResult::Cancel, {marksQuestion}, true, "new", oldMarks},
      {"the text's save at the program's end", 1, true, MsgResult::No, {}, true, "old", newMarks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forms::unloadIfLoaded("frmMemo");
    g.gQuitRequested = 0;
    writeFile("MemoData.dat", "old");
    writeFile("Memo2Data.dat", oldMarks);
    openMemo();
    ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "new").done());
    click("frmMemo", "cmdD(1)");
    front.clearLogs();
    int pumps = 0;
    front.setPumpHook([&] {
      if (memo().unloading() && ++pumps == c.failingPump) throw std::bad_alloc();
    });
    answer(c.answer);
    if (c.quitting) {
      g.gQuitRequested = 1;  // as the main window's end unloads the memo
      forms::unloadIfLoaded("frmMemo");
    } else {
      closeMemo();
    }
    front.setPumpHook({});
    EXPECT_EQ(boxes(), c.asked);
    EXPECT_EQ(forms::isLoaded("frmMemo"), !c.closes);
    EXPECT_EQ(fileText("MemoData.dat"), c.textAfter);
    EXPECT_EQ(fileText("Memo2Data.dat"), c.marksAfter);
    EXPECT_EQ(g.gCommandBusy, 0);
    if (c.closes) continue;
    // The window as before: it takes input, and with the memory back the next close saves.
    EXPECT_TRUE(memo().isShown());
    EXPECT_FALSE(memo().unloading());
    click("frmMemo", "cmdD(2)");
    closeMemo();
    EXPECT_FALSE(forms::isLoaded("frmMemo"));
    EXPECT_EQ(fileText("MemoData.dat"), "new");
    EXPECT_EQ(fileText("Memo2Data.dat"), "111" + std::string(40, '0'));
  }
}

// A memo file without write permission is read-only: the close asks as for any failed save.
TEST_F(MemoWindow, AReadOnlyFileAsksAndIsKept) {
  writeFile("MemoData.dat", "old");
  ASSERT_EQ(::chmod(file("MemoData.dat").c_str(), 0444), 0);
  openMemo();
  ASSERT_TRUE(ua::setValue("frmMemo", "Text1", "new").done());
  answer(MsgResult::No);
  closeMemo();
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "「メモ」のテキストデータを保存出来ませんでした、このまま「メモ」を終了しますか？"}}));
  EXPECT_TRUE(memo().isShown());
  EXPECT_EQ(fileText("MemoData.dat"), "old");
  EXPECT_EQ(fileText("Memo2Data.dat"), std::string(43, '0'));
}

TEST_F(MemoWindow, AnUnreadableFileIsNotReplacedByNothing) {
  writeFile("MemoData.dat", "ok");
  files::writeBytesAtomic(file("Memo2Data.dat"), "\x81");
  files::writeBytesAtomic(file("MemoData.dat"), "\x81");
  openMemo();
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "「メモ」テキストデータファイルオープンエラー"},
                                       {48, "「メモ」数値データファイルオープンエラー"}}));
  closeMemo();
  EXPECT_EQ(*files::readBytes(file("MemoData.dat")), "\x81");
  EXPECT_EQ(*files::readBytes(file("Memo2Data.dat")), "\x81");
  openMemo();
  click("frmMemo", "cmdD(0)");
  closeMemo();
  EXPECT_EQ(*files::readBytes(file("MemoData.dat")), "\x81");
  EXPECT_EQ(fileText("Memo2Data.dat"), "1" + std::string(42, '0'));
}

// A memo file far beyond any memo (3 GB, a hole after its first bytes) is one that cannot be
// read, in a process that may take only a little more memory: each file's open error, and the
// close keeps both as they were.
TEST_F(MemoWindow, AHugeFileIsOneThatCannotBeRead) {
  EXPECT_EXIT(exitWithinMemory([&] {
                writeSparseFile(file("MemoData.dat"), "memo");
                writeSparseFile(file("Memo2Data.dat"), "1" + std::string(42, '0'));
                openMemo();
                const bool warned = boxes() == std::vector<Box>{{48, "「メモ」テキストデータファイルオープンエラー"},
                                                                {48, "「メモ」数値データファイルオープンエラー"}};
                closeMemo();
                const bool kept = files::length(file("MemoData.dat")) == kHugeFileSize &&
                                  files::length(file("Memo2Data.dat")) == kHugeFileSize;
                if (!warned || !kept) std::fprintf(stderr, "%zu boxes, files kept: %d\n", boxes().size(), kept);
                return warned && kept;
              }),
              ::testing::ExitedWithCode(0), "");
}

// A long text pasted into the memo again and again (a million characters seventeen times, as
// a user keeps a log in it): the box takes what it holds, 16 Mi units, and refuses the rest
// with a beep; and the file of all it holds, past 16 MiB in CP932, comes back whole at the next
// open instead of an open error and an empty memo that the next close writes over the file.
TEST_F(MemoWindow, APastePastWhatTheBoxHoldsIsCutAndWhatItHoldsIsReadBackWhole) {
  std::string chunk;
  for (int line = 0; line < 40000; ++line) chunk += "メモ memo line 0123456789\r\n";  // 25 units a line
  openMemo();
  for (int time = 0; time < 17; ++time) ASSERT_TRUE(ua::paste("frmMemo", "Text1", chunk).done());
  const std::string held = memo().Text1->text();
  EXPECT_EQ(memo().Text1->edit().length(), tool_windows::kMemoTextUnits);
  EXPECT_TRUE(held == text::left(text::repeat(chunk, 17), static_cast<std::size_t>(tool_windows::kMemoTextUnits)));
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 1);
  closeMemo();
  EXPECT_GT(files::length(file("MemoData.dat")).value_or(0), 16 * 1024 * 1024);
  openMemo();
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(memo().Text1->text() == held) << memo().Text1->edit().length() << " units read back";
}

// Memo files up to what a full box writes: its worst case, 16 Mi double-byte characters in
// 32 MiB, and a file written elsewhere with more characters than the box takes. Each opens
// whole; a key typed at its end is refused with a beep, Backspace takes a character (or the
// last line break, whole) off, and the close writes what the box then holds.
TEST_F(MemoWindow, AFileUpToWhatAFullBoxWritesOpensWholeAndCanBeCutDown) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t lastCharacter;  // its bytes
    int lastUnits;
  } cases[] = {
      {"a full box of double-byte characters", text::repeat("\x82\xA0", tool_windows::kMemoTextUnits), 2, 1},
      {"more characters than the box holds", text::repeat("memo line\r\n", 20 * 1024 * 1024 / 11), 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(files::writeBytesAtomic(file("MemoData.dat"), c.bytes));
    openMemo();
    EXPECT_TRUE(boxes().empty());
    const int units = memo().Text1->edit().length();
    EXPECT_EQ(units, static_cast<int>(text::len(*text::fromCp932(c.bytes))));
    EXPECT_GE(units, tool_windows::kMemoTextUnits);
    desktop->calls.clear();
    ASSERT_TRUE(ua::typeText("frmMemo", "Text1", "x").done());
    EXPECT_EQ(memo().Text1->edit().length(), units);
    EXPECT_EQ(desktop->calls, std::vector<std::string>{"beep"});
    ASSERT_TRUE(ua::pressKey("frmMemo", "Text1", forms::keys::kBack).done());
    EXPECT_EQ(memo().Text1->edit().length(), units - c.lastUnits);
    closeMemo();
    const std::optional<std::string> saved = files::readBytes(file("MemoData.dat"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved == c.bytes.substr(0, c.bytes.size() - c.lastCharacter)) << saved->size() << " bytes";
  }
}

// A front end on which the session ends while a box with the given text is up.
class SessionEndsAtBox : public forms::HeadlessFrontEnd {
 public:
  explicit SessionEndsAtBox(std::string text) : text_(std::move(text)) {}
  MsgResult messageBox(std::string_view text, int style, std::string_view title) override {
    const MsgResult answer = HeadlessFrontEnd::messageBox(text, style, title);
    if (text == text_) forms::endSession();
    return answer;
  }

 private:
  std::string text_;
};

// The session ends while the load has not yet put a file's content into the window: the close
// that follows keeps that file as it was.
TEST_F(MemoWindow, TheSessionsEndDuringTheLoadKeepsTheFilesNotYetRead) {
  const std::string memoText = *text::toCp932("メモ");
  const std::string marks = "0000001000000000100000000000000000000000000";  // 07 and 17
  const struct {
    const char* name;
    std::string text;   // the files' bytes
    std::string marks;
    std::string endsAtBox;  // "": at the load's first pump
  } cases[] = {
      {"at the text's open error", "\x80", marks, "「メモ」テキストデータファイルオープンエラー"},
      {"at the marks' open error", memoText, "\x80", "「メモ」数値データファイルオープンエラー"},
      {"before either file is read", memoText, marks, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forms::unloadIfLoaded("frmMemo");
    ASSERT_TRUE(files::writeBytesAtomic(file("MemoData.dat"), c.text));
    ASSERT_TRUE(files::writeBytesAtomic(file("Memo2Data.dat"), c.marks));
    SessionEndsAtBox ending(c.endsAtBox.empty() ? "-" : c.endsAtBox);
    forms::setFrontEnd(&ending);
    bool ended = false;
    if (c.endsAtBox.empty())
      ending.setPumpHook([&ended] {
        if (!ended && forms::isLoaded("frmMemo")) {
          ended = true;
          forms::endSession();
        }
      });
    openMemo();
    forms::setFrontEnd(&front);
    EXPECT_FALSE(forms::isLoaded("frmMemo"));
    EXPECT_EQ(*files::readBytes(file("MemoData.dat")), c.text);
    EXPECT_EQ(*files::readBytes(file("Memo2Data.dat")), c.marks);
  }
}

TEST_F(MemoWindow, OnTopAndTheMainWindowAtClose) {
  g.gMemoAlwaysOnTop = 1;
  g.gMainAlwaysOnTop = 1;
  openMemo();
  EXPECT_TRUE(memo().topmost());
  EXPECT_EQ(read("frmMemo", "Check2", "Value"), "1");
  closeMemo();
  EXPECT_TRUE(mainWindow().topmost());
  g.gMemoAlwaysOnTop = 0;
  openMemo();
  EXPECT_FALSE(memo().topmost());
  closeMemo();
  EXPECT_FALSE(mainWindow().topmost());
  EXPECT_EQ(g.gMainAlwaysOnTop, 1);
}

TEST_F(MemoWindow, TheCloseLeavesTheGuardToItsOwner) {
  openMemo();
  g.gCommandBusy = 1;
  memo().unload(forms::UnloadMode::UserClose);
  EXPECT_EQ(g.gCommandBusy, 1);
}

TEST_F(MemoWindow, CalculatorAndDataFolder) {
  openMemo();
  click("frmMemo", "Command6");
  EXPECT_EQ(desktop->calls.back(), "startCalculator");
  click("frmMemo", "Command7");
  EXPECT_TRUE(desktop->calls.back().starts_with("openFolder "));
  EXPECT_TRUE(files::exists(file("DataFolder")));
}

TEST_F(MemoWindow, MemoButtonRestoresAMinimisedMemoWithoutRereadingItsFiles) {
  writeFile("Memo2Data.dat", "1");
  openMemo();
  click("frmMemo", "cmdD(0)");
  memo().setWindowState(forms::WindowState::Minimized);
  countWindowListing({});
  open("frmEst");
  click("frmEst", "Command8");
  EXPECT_EQ(memo().windowState(), forms::WindowState::Normal);
  EXPECT_EQ(marked(), "");
}

// A desktop whose clipboard takes nothing.
class NoClipboard : public RecordingDesktop {
 public:
  bool clipboardSetText(std::string_view) override {
    calls.push_back("clipboardSetText failed");
    return false;
  }
};

TEST_F(MemoWindow, PageButtonsByTheHelpSetting) {
  countWindowListing({});
  open("frmEst");
  const struct {
    const char* form;
    const char* button;
    std::string address;
  } buttons[] = {{"frmEst", "Command22", helpPageUrl()},
                 {"frmEst", "Command19", weatherPageUrl()},
                 {"frmMemo", "Command5", helpPageUrl()}};
  openMemo();
  EXPECT_EQ(read("frmMemo", "Command5", "ToolTipText"), "ヘルプＨＰのＵＲＬをクリップボードにコピーします");
  for (const auto& b : buttons) {
    click(b.form, b.button);
    EXPECT_EQ(desktop->clipboard, b.address) << b.button;
  }
  EXPECT_TRUE(weatherPageUrl().ends_with("/weather/"));
  EXPECT_TRUE(boxes().empty());

  g.gHelpInBrowser = 1;
  click("frmEst", "Command19");
  EXPECT_EQ(desktop->calls.back(), "openUrl " + weatherPageUrl());

  g.gHelpInBrowser = 0;
  auto failing = std::make_shared<NoClipboard>();
  failing->clipboard = "kept";
  services().desktop = failing;
  click("frmMemo", "Command5");
  EXPECT_EQ(failing->clipboard, "kept");
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "クリップボードにコピーする際にエラーしました。"}}));
  EXPECT_EQ(g.gCommandBusy, 0);

  // While another command runs, only the members that do clear the drill-down flag.
  g.gCommandBusy = 1;
  g.gDrillDownBusy = 1;
  click("frmEst", "Command19");
  EXPECT_EQ(g.gDrillDownBusy, 1);
  click("frmEst", "Command22");
  EXPECT_EQ(g.gDrillDownBusy, 0);
  g.gCommandBusy = 0;
}

}  // namespace
}  // namespace kz::testing
