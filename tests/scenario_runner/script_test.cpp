#include "case_printer.h"
#include "script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kz::scenario {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

// A line and the words it must split into; an empty list means the line gives no command.
struct LineCase {
  const char* line;
  Words words;
};

void PrintTo(const LineCase& c, std::ostream* os) { kz::testing::printValues(os, c.line); }

class SplitLine : public ::testing::TestWithParam<LineCase> {};

// A line that gives no words must give no command at all, so blank and comment lines are dropped
// rather than kept empty.
TEST_P(SplitLine, GivesTheWords) {
  const Script s = parseScript(GetParam().line);
  ASSERT_TRUE(s.errors.empty()) << s.errors[0].expected << " / " << s.errors[0].got;
  if (GetParam().words.empty()) {
    EXPECT_TRUE(s.commands.empty());
  } else {
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].words, GetParam().words);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLine,
    ::testing::Values(
        LineCase{"click frmMain Command1", {"click", "frmMain", "Command1"}},
        LineCase{"  click\tfrmMain   Check9(3)  ", {"click", "frmMain", "Check9(3)"}},
        LineCase{"set frmMain Text1 \"\"", {"set", "frmMain", "Text1", ""}},
        LineCase{"key f t \"a b\"", {"key", "f", "t", "a b"}},
        LineCase{R"(file a "q\"b\\s\nn\rr\tt")", {"file", "a", "q\"b\\s\nn\rr\tt"}},
        LineCase{"# a comment", {}},
        LineCase{"", {}},
        LineCase{"click f c # why", {"click", "f", "c"}},
        LineCase{"file AppData.dat 1#0#0#", {"file", "AppData.dat", "1#0#0#"}},
        LineCase{"file a \"# not a comment\"", {"file", "a", "# not a comment"}},
        LineCase{"expect frmMain Label1 caption 待機中", {"expect", "frmMain", "Label1", "caption", "待機中"}}));

// A script holding exactly one error, the script line it must be reported on, and the text of its
// expected part.
struct BadCase {
  const char* text;
  int line;
  const char* expected;
};

void PrintTo(const BadCase& c, std::ostream* os) { kz::testing::printValues(os, c.text); }

class ScriptErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ScriptErrors, AreReportedWithTheirLine) {
  const Script s = parseScript(GetParam().text);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.errors[0].line, GetParam().line);
  EXPECT_EQ(s.errors[0].expected, GetParam().expected);
}

// An unclosed block is reported at the command holding <<END, not at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadCase{"pump\nkey f t \"abc", 2, "a closing quote"},
                      BadCase{"key f t \"a\\qb\"", 1, "an escape \\\" \\\\ \\n \\r or \\t"},
                      BadCase{"key f t \"ab\"cd", 1, "a blank after a quoted argument"},
                      BadCase{"key f t ab\"cd\"", 1, "quotes around a whole argument"},
                      BadCase{"pump\nfile a <<END\nx\n", 2, "a line END ending the block"},
                      BadCase{"file <<A <<B\nA\n", 1, "one block <<WORD per line"}));

TEST(ScriptBlocks, JoinLinesWithCrLfAndEndOnlyWithAnEmptyLine) {
  const Script s = parseScript(
      "file a <<END\none\n  two # kept\nEND\n"
      "file b <<END\none\n\nEND\n"
      "file c <<END\nEND\n"
      "file d <<EOF\nEND\n\"x\"\nEOF\n"
      "pump");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].words[2], "one\r\n  two # kept");
  EXPECT_EQ(s.commands[1].words[2], "one\r\n");
  EXPECT_EQ(s.commands[2].words[2], "");
  EXPECT_EQ(s.commands[3].words[2], "END\r\n\"x\"");
  // Lines are counted through the blocks.
  EXPECT_THAT(std::vector<int>({s.commands[0].line, s.commands[1].line, s.commands[2].line, s.commands[3].line,
                                s.commands[4].line}),
              ElementsAre(1, 5, 9, 11, 15));
}

// A UTF-8 byte order mark at the start is skipped, and CR LF counts as a line end, so words carry
// no CR and block lines are still joined with CR LF.
TEST(ScriptBlocks, ReadScriptsWithCrLfLinesAndAByteOrderMark) {
  const Script s = parseScript("\xEF\xBB\xBFpump 2\r\nfile a <<END\r\nx\r\ny\r\nEND\r\n");
  ASSERT_TRUE(s.errors.empty());
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_THAT(s.commands[0].words, ElementsAre("pump", "2"));
  EXPECT_EQ(s.commands[1].words[2], "x\r\ny");
}

// quote wraps the text in quotes and escapes quotes, backslashes, CR, LF and tabs, and parsing the
// result gives back the same text.
TEST(ScriptQuote, WritesTextsAsAScriptWould) {
  EXPECT_EQ(quote("a \"b\"\\\r\n\t"), R"("a \"b\"\\\r\n\t")");
  const Script s = parseScript("x " + quote("a \"b\"\\\r\n\t"));
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].words[1], "a \"b\"\\\r\n\t");
}

}  // namespace
}  // namespace kz::scenario
