/*
 * Tests the draw history routines: the per-line record check, reading the history file into
 * g.gDrawHistoryText, writing it back, counting its lines, and computing each draw's sum into
 * g.gDrawSumsText and g.gDrawSumList. Each test sets globals in g, calls a prc routine, then
 * checks the globals, the file bytes, and what the fixture records: message boxes, wait-window
 * closes and pumps. A failed read empties the text, while a failed sum keeps the old outputs; both
 * set g.gStopProcessing to 1. Reading, counting and summing each pump once per line.
 */
#include "core/draw_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/state.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "huge_files.h"
#include "temp_folder.h"
#include "module_fixture.h"

namespace kz {
namespace {

// Adds helpers for the history file in the fixture's temporary folder. writeFile goes through the
// atomic writer, and its ASSERT ends only the helper on failure, not the calling test.
class DrawHistoryTest : public testing::ModuleFixture {
 protected:

  void writeFile(std::string_view bytes) {
    ASSERT_TRUE(files::writeBytesAtomic(folder.file("出目データ.txt"), bytes));
  }
  // Yields nullopt when the file cannot be read, so comparing the result with a string also checks
  // that the file exists.
  std::optional<std::string> fileBytes() { return files::readBytes(folder.file("出目データ.txt")); }

};

// Three well-formed records of 19 characters each: a leading comma, then six two-digit numbers,
// each followed by a comma.
constexpr const char* kRec1 = ",01,02,03,04,05,06,";   // sum 21
constexpr const char* kRec2 = ",38,39,40,41,42,43,";   // sum 243
constexpr const char* kRec3 = ",43,05,17,22,09,31,";   // sum 127, out of order

// From the cases, a record is exactly 19 characters of commas and ASCII digits, with each number
// from 01 to 43. Rejected cases include equal neighbours and a first number equal to the sixth.
TEST(DrawRecord, ValidatesEveryRule) {
  const std::pair<const char*, bool> cases[] = {
      {",01,02,03,04,05,06,", true},
      {",43,05,17,22,09,31,", true},     // the order is not checked
      {"", false},                       // a blank line
      {",01,02,03,04,05,06,7", false},   // 20 characters
      {",01,02,03,04,05,06", false},     // 18 characters
      {",07,02,03,04,05,07,", false},    // first and sixth equal
      {",01,02,03,03,05,06,", false},    // neighbours equal
      {",00,02,03,04,05,06,", false},
      {",01,02,03,04,05,44,", false},
      {",01,02,0a,04,05,06,", false},
      {",01;02,03,04,05,06,", false},    // a missing comma
      {",01,02,03,04,05,06;", false},
      {"01,02,03,04,05,06,,", false},
      {",1,,02,03,04,05,06,", false},    // a comma in a number's place
      {",01,02,03,04,05,1,,", false},
      {", 1,02,03,04,05,06,", false},
      {",０１,02,03,04,05,", false},     // full-width digits
  };
  // The line is printed in quotes on failure, so blank and space cases stay visible.
  for (const auto& [line, valid] : cases) EXPECT_EQ(isDrawRecord(line), valid) << '"' << line << '"';
}

// A valid file is kept as it is in g.gDrawHistoryText with CRLF after every record, and a missing
// final CRLF is added.
TEST_F(DrawHistoryTest, ReadKeepsValidRecordsWithOneLineEndEach) {
  const std::string whole = std::string(kRec3) + "\r\n" + kRec2 + "\r\n" + kRec1 + "\r\n";
  const std::pair<std::string, std::string> cases[] = {
      {whole, whole},
      {whole.substr(0, whole.size() - 2), whole},  // no final line end: one is added
      {std::string(kRec1), std::string(kRec1) + "\r\n"},
  };
  for (const auto& [file, text] : cases) {
    writeFile(file);
    g.gStopProcessing = 2;  // success leaves the flag as it was
    prcReadDrawHistory();
    EXPECT_EQ(g.gDrawHistoryText, text);
    EXPECT_EQ(g.gStopProcessing, 2);
  }
  // A successful read shows no message box.
  EXPECT_TRUE(boxes().empty());
}

// Any invalid line, whether blank, using LF-only separators or holding undecodable bytes, fails
// the whole read, as do an empty file and no file. The text is emptied rather than left at its old
// value, the stop flag becomes 1, and no box is shown.
TEST_F(DrawHistoryTest, ReadFailsOnAnyBadLineOrMissingFile) {
  const std::string ok = std::string(kRec2) + "\r\n" + kRec1;
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"blank line at the end", ok + "\r\n\r\n"},
      {"blank line inside", std::string(kRec2) + "\r\n\r\n" + kRec1 + "\r\n"},
      {"bad last line", ok + "\r\n,01,02,03,04,05,44,\r\n"},
      {"bad first line", std::string(",01,01,03,04,05,06,\r\n") + ok},
      {"lone LF separators", std::string(kRec2) + "\n" + kRec1 + "\n"},
      {"not CP932", std::string("\x81\r\n") + ok},
      {"empty file", std::string()},
      {"missing file", std::nullopt},
  };
  for (const auto& [what, file] : cases) {
    // Removed first so that the missing-file case really has no file, whatever the previous case
    // wrote.
    files::remove(folder.file("出目データ.txt"));
    if (file) writeFile(*file);
    // Seeding an old value shows that the failure clears the text instead of keeping it.
    g.gDrawHistoryText = "old";
    g.gStopProcessing = 0;
    prcReadDrawHistory();
    EXPECT_EQ(g.gDrawHistoryText, "") << what;
    EXPECT_EQ(g.gStopProcessing, 1) << what;
  }
  EXPECT_TRUE(boxes().empty());
}

// A history far beyond any real one (good records, then 3 GB of a hole) is a file that cannot
// be read, for the reader and for the count, in a process that may take only a little more
// memory.
TEST_F(DrawHistoryTest, AHugeFileCannotBeRead) {
  // The body runs in a death-test child process, and its result decides the exit code, which must
  // be 0. Both the read and the count must fail. On a mismatch it prints the two results to stderr
  // so the failing run shows which part went wrong.
  EXPECT_EXIT(testing::exitWithinMemory([&] {
                testing::writeSparseFile(folder.file("出目データ.txt"), std::string(kRec2) + "\r\n" + kRec1 + "\r\n");
                g.gDrawHistoryText = "old";
                prcReadDrawHistory();
                const bool failed = g.gDrawHistoryText.empty() && g.gStopProcessing == 1;
                const std::int16_t count = prcCountHistoryLines();
                if (!failed || count != 0) std::fprintf(stderr, "read failed: %d, count %d\n", failed, int{count});
                return failed && count == 0;
              }),
              ::testing::ExitedWithCode(0), "");
}

// Writing stores g.gDrawHistoryText byte for byte with no line end added, and an empty text gives
// an empty file rather than no file. Success leaves the stop flag at 0 and does not close the wait
// window.
TEST_F(DrawHistoryTest, WriteStoresTheTextExactly) {
  const std::string text = std::string(kRec2) + "\r\n" + kRec1 + "\r\n";
  for (const std::string& t : {text, std::string()}) {
    g.gDrawHistoryText = t;
    EXPECT_TRUE(prcWriteDrawHistory());
    EXPECT_EQ(fileBytes(), t);
  }
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(waitWindowCloses, 0);
}

// A disk failing at the write step makes the save return false, set the stop flag and close the
// wait window once. The earlier file keeps its bytes.
TEST_F(DrawHistoryTest, FailedWriteKeepsTheOldFileAndStops) {
  writeFile(std::string(kRec1) + "\r\n");
  g.gDrawHistoryText = std::string(kRec2) + "\r\n" + kRec1 + "\r\n";
  {
    FailingDisk disk(files::SaveStep::Write);
    EXPECT_FALSE(prcWriteDrawHistory());
  }
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_EQ(fileBytes(), std::string(kRec1) + "\r\n");

  g.gStopProcessing = 0;
  // A program folder that does not exist fails the save in the same way, again without a box.
  g.gAppFolder = folder.path() + "missing/";
  g.gDrawHistoryText = std::string(kRec1) + "\r\n";
  EXPECT_FALSE(prcWriteDrawHistory());
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(boxes().empty());
}

// Counting reads the file, not g.gDrawHistoryText. Every line of at least two characters counts,
// valid or not, including a final line without CRLF. A missing or empty file gives 0.
TEST_F(DrawHistoryTest, CountsLinesOfTwoCharactersOrMore) {
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 0},
      {std::string(), 0},
      {std::string(kRec1) + "\r\n" + kRec2 + "\r\n\r\n", 2},  // the blank line does not count
      {std::string(kRec1) + "\r\nxy\r\nx\r\n" + kRec2, 3},   // invalid lines count, short ones do not
      {std::string("\x82\xa0\r\n\x82\xa0\x82\xa0\r\nab"), 2},  // "あ" is one character in two bytes
  };
  for (const auto& [file, count] : cases) {
    files::remove(folder.file("出目データ.txt"));
    if (file) writeFile(*file);
    EXPECT_EQ(prcCountHistoryLines(), count) << file.value_or("(missing)");
  }
}

// The count is an int16_t, so 32767 lines is the most it reports. One more line makes the result 0
// instead of wrapping.
TEST_F(DrawHistoryTest, CountOfMoreThan32767LinesIsZero) {
  std::string many;
  for (int i = 0; i < 32767; ++i) many += "ab\r\n";
  writeFile(many);
  EXPECT_EQ(prcCountHistoryLines(), 32767);
  writeFile(many + "ab");
  EXPECT_EQ(prcCountHistoryLines(), 0);
}

// Summing reads g.gDrawHistoryText and adds each line's six numbers. The sums go in order into
// g.gDrawSumsText, each followed by CRLF, and into g.gDrawSumList as a comma-led, comma-ended
// list. <BR> also separates lines, and a final record without a line end counts when an earlier
// line has one.
TEST_F(DrawHistoryTest, SumsFollowTheHistory) {
  const std::string r1 = kRec1, r2 = kRec2, r3 = kRec3;
  const std::pair<std::string, std::vector<int>> cases[] = {
      {r1 + "\r\n", {21}},
      {r3 + "\r\n" + r2 + "\r\n" + r1 + "\r\n", {127, 243, 21}},
      {r3 + "\r\n" + r2 + "\r\n" + r1 + "\r\n\r\n", {127, 243, 21}},  // extra line ends do not count
      {r3 + "<BR>" + r2 + "<BR>" + r1 + "<BR>", {127, 243, 21}},
      {r3 + "\r\n" + r1, {127, 21}},
      {",1,,2 ,03,04,05,06,\r\n", {21}},  // fields read leniently, lines not validated
  };
  for (const auto& [history, sums] : cases) {
    g.gDrawHistoryText = history;
    prcComputeDrawSums();
    EXPECT_EQ(g.gStopProcessing, 0) << history;
    // The expected list starts with a comma, so sums 127, 243 and 21 become ",127,243,21,".
    std::string text, list = ",";
    for (int s : sums) {
      text += std::to_string(s) + "\r\n";
      list += std::to_string(s) + ",";
    }
    EXPECT_EQ(g.gDrawSumsText, text) << history;
    EXPECT_EQ(g.gDrawSumList, list) << history;
  }
  EXPECT_TRUE(boxes().empty());
}

// Text with no line end at all counts as no history. Summing sets the stop flag and keeps both
// outputs, with no box and no wait-window close.
TEST_F(DrawHistoryTest, SumsFailQuietlyWithoutHistory) {
  for (const std::string history : {"", "     ", kRec1}) {  // the last has no line end
    g.gDrawSumsText = "kept\r\n";
    g.gDrawSumList = ",kept,";
    g.gDrawHistoryText = history;
    g.gStopProcessing = 0;
    prcComputeDrawSums();
    EXPECT_EQ(g.gStopProcessing, 1) << '"' << history << '"';
    EXPECT_EQ(g.gDrawSumsText, "kept\r\n");
    EXPECT_EQ(g.gDrawSumList, ",kept,");
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(waitWindowCloses, 0);
}

// Six 99s sum to 594, more than a byte holds, so summing fails: the outputs are kept and the stop
// flag is set. The warning box appears only when no quit was requested.
TEST_F(DrawHistoryTest, SumAboveAByteWarnsUnlessEnding) {
  // The overflowing line comes first: with the program ending the summing stops at once.
  const std::string history = std::string(",99,99,99,99,99,99,\r\n") + kRec1 + "\r\n";
  for (int quit : {0, 1}) {
    front.clearLogs();
    g.gQuitRequested = static_cast<std::uint8_t>(quit);
    g.gStopProcessing = 0;
    g.gDrawSumsText = "kept\r\n";
    g.gDrawSumList = ",kept,";
    g.gDrawHistoryText = history;
    prcComputeDrawSums();
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(g.gDrawSumsText, "kept\r\n");
    EXPECT_EQ(g.gDrawSumList, ",kept,");
    if (quit == 0) {
      EXPECT_EQ(boxes(), (std::vector<testing::Box>{{48, "総数の計算中にエラーしました。"}}));
    } else {
      EXPECT_TRUE(boxes().empty());
    }
  }
  // The wait window closes once per iteration, whether or not a quit was requested.
  EXPECT_EQ(waitWindowCloses, 2);
}

// Reading and counting pump once per line, three times here. When a quit is raised during the
// first pump, summing ends after that pump without a box.
TEST_F(DrawHistoryTest, LoopsPumpOncePerLineAndSummingStopsWhenEnding) {
  const std::string history = std::string(kRec3) + "\r\n" + kRec2 + "\r\n" + kRec1 + "\r\n";
  writeFile(history);
  auto before = pumps();
  prcReadDrawHistory();
  EXPECT_EQ(pumps() - before, 3u);
  before = pumps();
  EXPECT_EQ(prcCountHistoryLines(), 3);
  EXPECT_EQ(pumps() - before, 3u);

  front.setPumpHook([] { g.gQuitRequested = 1; });  // the user ends the program meanwhile
  before = pumps();
  prcComputeDrawSums();
  EXPECT_EQ(pumps() - before, 1u);
  EXPECT_TRUE(boxes().empty());
}

// The bundled real draws, newest first, go through the file and come back with their sums.
TEST_F(DrawHistoryTest, RealHistoryRoundTrip) {
  // The header row is skipped, and fields 2 to 7 of each row are taken as the six numbers of that
  // draw.
  std::ifstream csv(KZ_SHARED_DRAWS_CSV);
  ASSERT_TRUE(csv.good());
  std::string header, line;
  std::getline(csv, header);
  std::vector<std::pair<std::string, int>> draws;  // record, sum; oldest first
  while (std::getline(csv, line)) {
    // Drops the CR left by CRLF rows and skips empty rows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::stringstream in(line);
    std::string field;
    std::vector<std::string> f;
    while (std::getline(in, field, ',')) f.push_back(field);
    ASSERT_GE(f.size(), 8u) << line;
    std::string record = ",";
    int sum = 0;
    for (int k = 2; k < 8; ++k) {
      const int n = std::stoi(f[k]);
      // num::format00 pads each number to two digits, which builds a record in the history file's
      // form.
      record += num::format00(n) + ",";
      sum += n;
    }
    draws.emplace_back(record, sum);
  }
  // Over 2000 draws makes this a full-size history rather than a few lines.
  ASSERT_GT(draws.size(), 2000u);
  std::string history, sums, list = ",";
  // Reversed so that the newest draw comes first, as it does in the history file.
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    history += it->first + "\r\n";
    sums += std::to_string(it->second) + "\r\n";
    list += std::to_string(it->second) + ",";
  }
  g.gDrawHistoryText = history;
  ASSERT_TRUE(prcWriteDrawHistory());
  // Cleared so that the count must come from the file just written, not from the text in memory.
  g.gDrawHistoryText.clear();
  EXPECT_EQ(prcCountHistoryLines(), static_cast<int>(draws.size()));
  prcReadDrawHistory();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gDrawHistoryText, history);
  // Read and written again, the file is the same to the byte.
  const auto bytes = files::readBytes(drawHistoryPath());
  ASSERT_TRUE(prcWriteDrawHistory());
  EXPECT_EQ(files::readBytes(drawHistoryPath()), bytes);
  prcComputeDrawSums();
  EXPECT_EQ(g.gDrawSumsText, sums);
  EXPECT_EQ(g.gDrawSumList, list);
}

}  // namespace
}  // namespace kz
