/*
 * Tests reading and writing the one-line settings file AppData.dat: 188 '#'-separated fields
 * closed by '@', with one entry per field in settingsFields(). kDefaultLine is what the defaults
 * save to, and lineWith changes single fields of it to build inputs. The tests cover the field
 * table, round trips, lenient, strict and text reads, what makes a file bad, huge files and
 * running out of memory, and what a bad file does at start-up, after it and while quitting,
 * including emptying the history file. Pump hooks let saves and exceptions happen in the middle of
 * a read.
 */
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <map>

#include "core/state.h"
#include "core/variables.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/text.h"
#include "huge_files.h"
#include "temp_folder.h"
#include "module_fixture.h"

namespace kz {
namespace {

using testing::Box;

// The warning expected whenever the file is bad.
const Box kBadFileBox{48, "アプリケーションデータを開けませんでした、デフォルトの値を設定します。"};
// The second box, shown when the history file cannot be emptied after a bad file.
const Box kEmptyingFailedBox{48, "データ保存の際にエラーしました、終了します。"};

// n fields of zero: zeros(3) is "0#0#0#".
std::string zeros(int n) { return text::repeat("0#", static_cast<std::size_t>(n)); }

// The file the defaults give, field by field.
const std::string kDefaultLine =
    "1#0#0#0#120#170#75#190#1#6#1#6#1#7#1#5#1#3#0#0#300000#0#"        // 1-22
    "1#2#3#4#5#6#7#8#9#10#"                                            // 23-32 fixed numbers
    "0#0#0#0#0#0#1#0#38#0#0#1#0#0#6000#0#0#"                           // 33-49
    "0#0#156#2#38#25#39#23#41#26#40#30#"                               // 50-61
    "0#0#0#2#0#8#3#0#1#1#21#0#1#"                                      // 62-74
    "デフォルト#"                                                       // 75
    "32#2#18#10#10#10#10#0#40#224#30#70#194#15#3#5#0#1#0#1#1#255#0#1#0#50#300#"  // 76-102
    + zeros(10)                                                         // 103-112 weight list
    + "0#0#0#"                                                          // 113-115
    + zeros(43)                                                         // 116-158 ticked numbers
    + "0#0#1#5#3#0#0#1#1#0#0#0#0#0#1#1#0#800#1#100#1#29#"               // 159-180
    + "###"                                                             // 181-183
    + "0#20000#5#0#"                                                    // 184-187
    + "@";                                                              // 188

// The default line with some fields replaced (field number -> text).
std::string lineWith(const std::map<int, std::string>& fields) {
  // The trailing "@" is dropped first; the empty text after the last '#' is then field 188, so
  // split gives exactly 188 parts.
  auto parts = text::split(kDefaultLine.substr(0, kDefaultLine.size() - 1), "#");
  // at() throws for a field number outside 1 to 188, so a mistyped number fails the test.
  for (const auto& [number, value] : fields) parts.at(static_cast<std::size_t>(number - 1)) = value;
  return text::join(parts, "#") + "@";
}

class SettingsFileTest : public testing::ModuleFixture {
 protected:

  std::string settingsFile() const { return folder.file("AppData.dat"); }
  std::string historyFile() const { return folder.file("出目データ.txt"); }
  void writeSettings(std::string_view utf8) { ASSERT_TRUE(files::writeText(settingsFile(), utf8)); }
  void writeHistory(std::string_view text) { ASSERT_TRUE(files::writeText(historyFile(), text)); }
  // A few defaults as evidence that the whole set was applied; the favourite word comes back
  // padded to 10 characters.
  void expectDefaultsApplied() {
    EXPECT_EQ(g.gTargetSum, 156);
    EXPECT_EQ(g.gFavouriteWord.str(), "デフォルト     ");
    EXPECT_EQ(g.gFixedNumbers[9], 10);
    EXPECT_EQ(g.gRandomDegree, 5);
    EXPECT_EQ(g.gSdataRangeLow, 255);
  }

};

// One history line, used to see whether a bad file empties the history file.
constexpr const char* kHistory = ",01,02,03,04,05,06,\r\n";

TEST_F(SettingsFileTest, FieldTableHas188FieldsInFileOrder) {
  const auto fields = settingsFields();
  ASSERT_EQ(fields.size(), 188u);
  // Field numbers run from 1 to 188 in file order, so field n sits at index n - 1.
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].number, static_cast<int>(i) + 1);
  // gWeightList is indexed from 1 (fields 103 to 112 give 1 to 10), while gFixedNumbers and
  // gNumberChecked start at 0.
  const std::tuple<int, const char*, long long, FieldRead> samples[] = {
      {1, "gDataRangeMode", 0, FieldRead::Lenient},   {11, "gSumMode3Hundreds", 0, FieldRead::Lenient},
      {23, "gFixedNumbers", 0, FieldRead::Lenient},   {32, "gFixedNumbers", 9, FieldRead::Lenient},
      {49, "gAnalysisView", 0, FieldRead::Lenient},   {75, "gFavouriteWord", 0, FieldRead::Text},
      {103, "gWeightList", 1, FieldRead::Lenient},    {112, "gWeightList", 10, FieldRead::Lenient},
      {116, "gNumberChecked", 0, FieldRead::Lenient}, {158, "gNumberChecked", 42, FieldRead::Lenient},
      {176, "gDataRangeFromDraw", 0, FieldRead::Lenient}, {183, "gIntervalSumListText", 0, FieldRead::Text},
      {184, "gMainAlwaysOnTop", 0, FieldRead::Strict}, {187, "gSoundOn", 0, FieldRead::Strict},
      {188, "gExcludedListText", 0, FieldRead::Text},
  };
  for (const auto& [number, name, index, read] : samples) {
    const auto& f = fields[static_cast<std::size_t>(number - 1)];
    EXPECT_EQ(f.var->name, name) << number;
    EXPECT_EQ(f.index, index) << number;
    EXPECT_EQ(f.read, read) << number;
  }
}

TEST_F(SettingsFileTest, MissingOrEmptyFileGivesTheDefaultsSilently) {
  // A missing file and an empty one are handled alike: defaults, no box, and the history file
  // kept.
  for (bool emptyFile : {false, true}) {
    resetState();
    g.gAppFolder = folder.path();
    files::remove(settingsFile());
    if (emptyFile) writeSettings("");
    writeHistory(kHistory);
    prcLoadSettings();
    expectDefaultsApplied();
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(g.gWeightList[k], 0);
    for (int i = 0; i <= 42; ++i) EXPECT_EQ(g.gNumberChecked[i], 0);
    EXPECT_EQ(g.gSoundOn, 0);
    EXPECT_EQ(g.gManualAddClosed, 0);
    EXPECT_EQ(g.gSdataRangeHigh, 0);
    EXPECT_EQ(files::readText(historyFile()), kHistory);  // left alone

    prcSaveSettings();
    // Saving the defaults gives kDefaultLine byte for byte.
    EXPECT_EQ(files::readText(settingsFile()), kDefaultLine);
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(waitWindowCloses, 0);
}

// Every field gets a value that differs from its default; a save and a load give each back.
TEST_F(SettingsFileTest, NonDefaultValuesSurviveARoundTrip) {
  std::map<std::pair<const VariableInfo*, long long>, std::string> expected;
  for (const auto& f : settingsFields()) {
    const std::string n = std::to_string(f.number);
    std::string value;
    switch (f.var->type) {
      // Field 5 gives 5 % 200 + 11 = 16, which differs from its default 120. Every byte value
      // stays between 11 and 210.
      case VarType::Byte: value = std::to_string(f.number % 200 + 11); break;
      // The largest field, 188, gives -18800, which still fits 16 bits.
      case VarType::Int16: value = std::to_string(-f.number * 100); break;
      case VarType::Int32: value = std::to_string(1000000 + f.number); break;
      // The last digit of the field number keeps the strings short: field 181 gives "21,21".
      case VarType::String: value = "21,2" + n.substr(n.size() - 1); break;
      case VarType::Text: value = "語" + n; break;
    }
    ASSERT_TRUE(f.var->isNumber() ? f.var->setNumber(g, f.index, std::stoll(value))
                                  : (f.var->setText(g, f.index, value), true));
    // The expected text is read back through getText, so it holds the stored form, such as
    // padding, and not the raw input.
    expected[{f.var, f.index}] = f.var->getText(g, f.index);
  }
  prcSaveSettings();
  resetState();
  g.gAppFolder = folder.path();
  prcLoadSettings();
  EXPECT_TRUE(boxes().empty());
  for (const auto& [key, value] : expected) {
    EXPECT_EQ(key.first->getText(g, key.second), value) << key.first->name << "(" << key.second << ")";
  }
  EXPECT_EQ(g.gFavouriteWord.str(), "語75       ");  // comes back padded
  // Field 188 is held at 44 characters: "語188" plus 40 spaces.
  EXPECT_EQ(g.gExcludedListText.str(), "語188" + std::string(40, ' '));
}

// The reader pumps, and a shutdown may run in a pump (the desktop session's end): what it
// saves must not be the defaults, nor half the file and defaults for the rest.
TEST_F(SettingsFileTest, ASaveFromAPumpOfTheReadLeavesTheFileAsItWas) {
  // Fields 5 and 185 differ from the defaults, so a save that wrote defaults or a half-read mix
  // would show up as a changed file.
  const std::string line = lineWith({{5, "121"}, {185, "30000"}});
  writeSettings(line);
  int saves = 0;
  // Every pump during the read saves, as a shutdown in a pump would.
  front.setPumpHook([&] {
    ++saves;
    prcSaveSettings();
  });
  prcLoadSettings();
  front.setPumpHook(nullptr);
  ASSERT_GE(saves, 2);  // one before the read, more between its fields
  // None of those saves changed the file.
  EXPECT_EQ(files::readText(settingsFile()), line);
  EXPECT_EQ(g.gHttpTimeoutMs, 30000);
  prcSaveSettings();  // once read, the values are the file's
  EXPECT_EQ(files::readText(settingsFile()), line);
}

TEST_F(SettingsFileTest, FieldsAreReadAsTheirKindSays) {
  const std::string a254 = std::string(254, '1');
  // 254 characters of kana are accepted although they take more than 254 bytes.
  const std::string kana254 = text::repeat("あ", 254);  // units, not bytes, count
  struct Case {
    std::string what;
    std::string line;
    const char* ref;
    std::string value;
  };
  // Lenient fields read letters or an empty field as 0 and " 1 2abc" as 12. Halves round to even:
  // 2.5 gives 2 and 3.5 gives 4. When two fields feed one variable, the later field's value is
  // kept.
  const Case cases[] = {
      {"letters in a lenient field", lineWith({{65, "abc"}}), "gSdataCountMin", "0"},
      {"empty lenient field", lineWith({{65, ""}}), "gSdataCountMin", "0"},
      {"number then letters", lineWith({{65, " 1 2abc"}}), "gSdataCountMin", "12"},
      {"negative int16", lineWith({{95, "-1"}}), "gSdataAdjustX", "-1"},
      {"half to even, down", lineWith({{2, "2.5"}}), "gSumParity", "2"},
      {"half to even, up", lineWith({{2, "3.5"}}), "gSumParity", "4"},
      {"byte limit", lineWith({{1, "255"}}), "gDataRangeMode", "255"},
      {"later copy wins", lineWith({{9, "1"}, {11, "2"}}), "gSumMode3Hundreds", "2"},
      {"later copy wins too", lineWith({{36, "1"}, {49, "2"}}), "gAnalysisView", "2"},
      {"strict with blanks", lineWith({{185, " 30000 "}}), "gHttpTimeoutMs", "30000"},
      {"strict half to even", lineWith({{186, "2.5"}}), "gRandomDegree", "2"},
      {"text cut to its length", lineWith({{75, "あいうえおかきくけこさ"}}), "gFavouriteWord", "あいうえおかきくけこ"},
      {"254 characters", lineWith({{181, a254}}), "gSdataExcludedSums", a254},
      {"254 double-byte characters", lineWith({{181, kana254}}), "gSdataExcludedSums", kana254},
      {"anything after the @", lineWith({}) + "junk#@\r\nsecond line", "gTargetSum", "156"},
      {"a first line of its own", lineWith({{52, "120"}}) + "\r\n1#2#", "gTargetSum", "120"},
  };
  for (const auto& c : cases) {
    resetState();
    g.gAppFolder = folder.path();
    writeSettings(c.line);
    prcLoadSettings();
    EXPECT_EQ(getVariable(c.ref), c.value) << c.what;
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SettingsFileTest, BadFilesAreRecognised) {
  const std::string full = lineWith({});
  const std::string noAt = full.substr(0, full.size() - 1);
  // Cutting at the last '#' drops field 188's separator, so one field is missing.
  const std::string tooFew = lineWith({}).substr(0, full.rfind('#')) + "@";  // 186 "#" before the "@"
  // Strict fields refuse letters and empty text. Each numeric kind refuses values past its range,
  // and 255 characters is one over the text limit.
  const std::pair<std::string, std::string> cases[] = {
      {"letters in a strict field", lineWith({{186, "abc"}})},
      {"empty strict field", lineWith({{184, ""}})},
      {"byte overflow", lineWith({{1, "256"}})},
      {"negative byte", lineWith({{1, "-1"}})},
      {"int16 overflow", lineWith({{102, "32768"}})},
      {"int32 overflow, strict", lineWith({{187, "2147483648"}})},
      {"int32 overflow, lenient", lineWith({{21, "2147483648"}})},
      {"255 characters", lineWith({{181, std::string(255, '1')}})},
      {"one field too few", tooFew},
      {"no @", noAt},
      {"no # at all", "abc@"},
      {"a line end inside", lineWith({{50, "0\r\n1"}})},
  };
  for (const auto& [what, line] : cases) {
    // Logs are cleared so each case's boxes are checked on their own.
    front.clearLogs();
    resetState();
    g.gAppFolder = folder.path();
    writeSettings(line);
    prcLoadSettings();
    EXPECT_EQ(boxes(), std::vector<Box>{kBadFileBox}) << what;
  }
}

// Only the first line is read, up to its line end: a good line before 3 GB of a hole is
// taken at once, and a line without its end that runs on for 3 GB, or one longer than any
// settings line can be, is a bad file. In a process that may take only a little more memory.
TEST_F(SettingsFileTest, OnlyTheFirstLineOfAHugeFileIsRead) {
  // The head is written raw by writeSparseFile, so it is encoded in CP932 as a saved file would
  // be.
  const std::string line = text::toCp932(lineWith({{52, "120"}, {186, "40"}})).value();
  const struct {
    const char* what;
    std::string head;
    std::int64_t size;
    bool bad;
  } cases[] = {
      {"a good line, then 3 GB", line + "\r\n", testing::kHugeFileSize, false},
      {"a good line running on for 3 GB", line, testing::kHugeFileSize, true},
      {"a line of 64 KiB after its @", line + std::string(64 * 1024, 'x') + "\r\n", 0, true},
  };
  for (const auto& c : cases) {
    // Each case runs in a child process with capped memory, and it passes only when the child
    // exits with code 0.
    EXPECT_EXIT(testing::exitWithinMemory([&] {
                  // A size of 0 makes the file just its head.
                  testing::writeSparseFile(settingsFile(), c.head, std::max<std::int64_t>(c.size, c.head.size()));
                  prcLoadSettings();
                  // Field 52 feeds gTargetSum and field 186 feeds gRandomDegree, so these two tell
                  // defaults from a successful read.
                  const bool defaults = g.gTargetSum == 156 && g.gRandomDegree == 5;
                  const bool read = g.gTargetSum == 120 && g.gRandomDegree == 40;
                  const bool warned = boxes() == std::vector<Box>{kBadFileBox};
                  if (c.bad ? defaults && warned : read && boxes().empty()) return true;
                  std::fprintf(stderr, "%s: target sum %d, randomness degree %d, %zu boxes\n", c.what,
                               int{g.gTargetSum}, int{g.gRandomDegree}, boxes().size());
                  return false;
                }),
                ::testing::ExitedWithCode(0), "")
        << c.what;
  }
}

// The memory running out while the file is read is an error on the way like any other: the
// file is bad, and the defaults replace what was stored before it.
TEST_F(SettingsFileTest, MemoryRunningOutWhileReadingMakesTheFileBad) {
  // Written so the check at the end can show that the history file was emptied.
  writeHistory(kHistory);
  writeSettings(lineWith({{52, "120"}, {186, "40"}}));
  // The reader pumps before the read and after every 50 fields: at field 100, field 52 is in.
  bool thrown = false;
  // The exception is thrown once, at the first pump after field 52 has set gTargetSum to 120.
  front.setPumpHook([&thrown] {
    if (!thrown && g.gTargetSum == 120) {
      thrown = true;
      throw std::bad_alloc();
    }
  });
  prcLoadSettings();
  front.setPumpHook({});
  EXPECT_TRUE(thrown);
  EXPECT_EQ(boxes(), std::vector<Box>{kBadFileBox});
  expectDefaultsApplied();
  // The failure was handled like a bad file, so the history file is emptied as well.
  EXPECT_EQ(files::length(historyFile()), 0);
}

TEST_F(SettingsFileTest, BadFileAtStartUpResetsEverythingAndEmptiesTheHistory) {
  writeHistory(kHistory);
  g.gDrawHistoryText = kHistory;
  // Values stored before the failing field stay where the defaults do not reach.
  writeSettings(lineWith({{52, "120"}, {98, "77"}, {100, "1"}, {103, "12"}, {186, "bad"}}));
  prcLoadSettings();
  EXPECT_EQ(boxes(), std::vector<Box>{kBadFileBox});
  expectDefaultsApplied();  // field 52 read 120 before the failure; the default replaced it
  EXPECT_EQ(g.gSdataRangeHigh, 77);
  EXPECT_EQ(g.gWeightList[1], 12);
  EXPECT_EQ(g.gManualAddClosed, 0);
  EXPECT_EQ(g.gDrawHistoryText, "");
  // At start-up a bad file also empties the history file and its text in memory.
  EXPECT_EQ(files::length(historyFile()), 0);
  EXPECT_EQ(g.gQuitRequested, 0);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_FALSE(moduleHooks().mainWindowUnloadRequested);
  EXPECT_GE(waitWindowCloses, 1);
  prcSaveSettings();  // the defaults are what the program goes on with
  // The file saved after the reset differs from the defaults only in fields 98 and 103.
  EXPECT_EQ(files::readText(settingsFile()), lineWith({{98, "77"}, {103, "12"}}));
}

// The session ends while the bad file's warning is up: the shutdown, which saves the settings
// from inside the box, finds the defaults, not the fields read before the bad one and zeros
// after them.
TEST_F(SettingsFileTest, AnEndWhileTheBadFileWarningIsUpSavesTheDefaults) {
  // A front end that saves inside every message box, the way a session-end shutdown would.
  struct SavingInTheBox : forms::HeadlessFrontEnd {
    forms::MsgResult messageBox(std::string_view text, int style, std::string_view title) override {
      prcSaveSettings();
      return HeadlessFrontEnd::messageBox(text, style, title);
    }
  } ending;
  forms::setFrontEnd(&ending);
  writeHistory(kHistory);
  writeSettings(lineWith({{52, "120"}, {98, "77"}, {103, "12"}, {186, "bad"}}));
  // Cleared beforehand so that any leftover 120 from field 52 would show in the saved file.
  g.gTargetSum = 0;
  prcLoadSettings();
  // The fixture's front end is restored before the checks, so later tests do not save from inside
  // boxes.
  forms::setFrontEnd(&front);
  ASSERT_EQ(ending.messageBoxes().size(), 1u);
  EXPECT_EQ(files::readText(settingsFile()), lineWith({{98, "77"}, {103, "12"}}));
}

TEST_F(SettingsFileTest, BadFileAfterStartUpEndsTheProgram) {
  writeHistory(kHistory);
  g.gStartupDone = 1;
  writeSettings(lineWith({{52, "120"}, {184, ""}}));
  prcLoadSettings();
  EXPECT_EQ(boxes(), std::vector<Box>{kBadFileBox});
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
  // After start-up a bad file requests program end without resetting anything: field 52's 120
  // stays and the history file is kept.
  EXPECT_EQ(g.gTargetSum, 120);  // no reset
  EXPECT_EQ(files::readText(historyFile()), kHistory);
}

TEST_F(SettingsFileTest, BadFileEndsTheProgramWhenTheHistoryCannotBeEmptied) {
  // A folder stands where the history file goes, so emptying it fails.
  std::filesystem::create_directories(historyFile() + "/keep");  // a folder where the file goes
  writeSettings("garbage");
  prcLoadSettings();
  // Emptying fails, so a second box follows; the program then quits through gQuitRequested and not
  // through gProgramEnding.
  EXPECT_EQ(boxes(), (std::vector<Box>{kBadFileBox, kEmptyingFailedBox}));
  EXPECT_EQ(g.gQuitRequested, 1);
  EXPECT_EQ(g.gProgramEnding, 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(SettingsFileTest, BadFileWhileEndingShowsNothingAndEnds) {
  writeHistory(kHistory);
  // During a quit a bad file shows no box but still resets the values and empties the history
  // file.
  g.gQuitRequested = 1;
  writeSettings("garbage");
  prcLoadSettings();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gQuitRequested, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
  expectDefaultsApplied();
  EXPECT_EQ(files::length(historyFile()), 0);
}

TEST_F(SettingsFileTest, WriterKeepsTextsFromShiftingOrBreakingTheFields) {
  prcLoadSettings();  // defaults
  // The writer drops '#', '@' and line breaks from texts, so "a#b@c\r\nd" is saved as "abcd".
  g.gFavouriteWord = "a#b@c\r\nd";
  g.gSdataExcludedSums = "21,22#";
  // 300 characters are cut to 254 when saved.
  g.gSdataExcludedDigits = std::string(300, '7');
  g.gExcludedListText = "01,@02";
  // A character that CP932 cannot hold is saved as '?'.
  g.gIntervalSumListText = "😀10";
  prcSaveSettings();
  const auto saved = files::readText(settingsFile());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, lineWith({{75, "abcd"},
                              {181, "21,22"},
                              {182, std::string(254, '7')},
                              {183, "?10"},
                              {188, "01,02"}}));
  resetState();
  g.gAppFolder = folder.path();
  prcLoadSettings();
  EXPECT_TRUE(boxes().empty());
  // The word loads back padded to 10 characters, and the untouched numeric fields keep their
  // defaults.
  EXPECT_EQ(g.gFavouriteWord.str(), "abcd      ");
  EXPECT_EQ(g.gMainAlwaysOnTop, 0);
  EXPECT_EQ(g.gHttpTimeoutMs, 20000);
  EXPECT_EQ(g.gExcludedListText.str(), "01,02" + std::string(39, ' '));
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderFailsQuietly) {
  prcLoadSettings();
  // A folder that does not exist makes the save fail without a box and without creating the file.
  g.gAppFolder = folder.path() + "missing/";
  prcSaveSettings();
  EXPECT_FALSE(files::exists(g.gAppFolder + "AppData.dat"));
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace kz
