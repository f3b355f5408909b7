/*
 * Drives the scenario Runner end to end against the demo windows and checks its reports word for
 * word. Each test feeds script text to runText, mostly through runScript. runText returns whether
 * the scenario passed and writes every failure as "name:line: expected X, got Y" to the stream
 * given to the Runner. The Runner's options give the program entry, the data folder, an optional
 * drawing front end and whether to time commands. printSummary appends the pass and fail counts.
 * Later tests plug DrawingFrontEnd callbacks in to watch how commands are made, delivered, settled
 * and turned into pointer gestures, and the last ones check ProgramFolder lengths.
 */
#include "case_printer.h"
#include "runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "demo_program.h"
#include "forms/frontend.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/text.h"
#include "program_folder.h"
#include "temp_folder.h"

namespace kz::scenario {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// What one runText call gave: whether the scenario passed, and everything the runner wrote while
// it ran, reports and print output alike.
struct Outcome {
  bool ok = false;
  std::string out;
};

// Runs one script as t.scn in a new Runner with no drawing front end and no timing, so every
// report below starts with "t.scn:". The program defaults to the demo windows opening on frmDemo.
// keep names a folder to receive the scenario's program folder, as
// KeepLeavesTheProgramFolderOfTheScenario shows.
Outcome runScript(std::string_view script, ProgramEntry program = {&demo::registerDemoWindows, "frmDemo"},
              const std::string& keep = {}) {
  std::ostringstream out;
  Runner runner({program, KZ_SCENARIO_DATA_DIR, {}, false, {}}, out);
  Outcome r;
  r.ok = runner.runText("t.scn", script, keep);
  r.out = out.str();
  return r;
}

// One Runner serves three scenarios, and the summary counts a.scn and the comment-only c.scn as
// passed. Both failing expectations of b.scn are reported, so a failed expect does not stop a
// scenario. A passing scenario writes nothing at all.
TEST(Runner, CountsScenariosAndEndsWithTheSummary) {
  std::ostringstream out;
  const ProgramEntry entry{&demo::registerDemoWindows, "frmDemo"};
  Runner runner({entry, KZ_SCENARIO_DATA_DIR, {}, false, {}}, out);
  EXPECT_TRUE(runner.runText("a.scn", "start\nexpect frmDemo Label1 caption 待機中\n"));
  EXPECT_FALSE(runner.runText("b.scn", "start\nexpect frmDemo Label1 caption x\nexpect frmDemo Label1 caption y\n"));
  EXPECT_TRUE(runner.runText("c.scn", "# nothing\n"));
  runner.printSummary();
  EXPECT_EQ(out.str(),
            "b.scn:2: expected frmDemo.Label1 caption \"x\", got \"待機中\"\n"
            "b.scn:3: expected frmDemo.Label1 caption \"y\", got \"待機中\"\n"
            "2 passed, 1 failed\n");
}

// A null register function registers no forms, so start finds no frmMain. Only the start is
// reported: the pump before it runs without error, and the expectations after the failed start are
// never checked.
TEST(Runner, StartWithoutTheMainWindowFailsClearlyAndStopsTheScenario) {
  const Outcome r = runScript("pump\nstart\nexpect running\nexpect state gTargetSum 1\n", {nullptr, "frmMain"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out, "t.scn:2: expected a form frmMain to start, got no such form frmMain\n");
}

// Every mistake in the script is found before any command runs, so the print of the first command
// writes nothing; if it ran, gTargetSum's starting 0 would appear. The unclosed quote is reported
// first even though it comes last, and the rest follow in script order. An expect on a property
// needs 4 arguments and server page needs 2.
TEST(Runner, ScriptMistakesAreReportedBeforeAnythingRuns) {
  const Outcome r = runScript(
      "print state gTargetSum\n"
      "clik frmDemo Command1\n"
      "expect frmDemo Label1 caption\n"
      "server page /x\n"
      "mirror 3 down\n"
      "key f t \"open\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out,
            "t.scn:6: expected a closing quote, got the end of the line\n"
            "t.scn:2: expected a command, got clik frmDemo Command1\n"
            "t.scn:3: expected 4 argument(s) after expect, got 3 in expect frmDemo Label1 caption\n"
            "t.scn:4: expected 2 argument(s) after server page, got 1 in server page /x\n"
            "t.scn:5: expected mirror 1 or mirror 2, got mirror 3 down\n");
}

// Command1 shows a box of style 35 and no answer is queued, so the click fails and the program
// gets Cancel. The caption expectation then passes on that Cancel, which leaves only the click's
// report.
TEST(Runner, ABoxWithoutAQueuedAnswerFailsAndTheProgramGetsCancel) {
  const Outcome r = runScript(
      "start\n"
      "click frmDemo Command1\n"
      "expect frmDemo Label1 caption 取消\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out,
            "t.scn:2: expected an answer queued for message box 35 \"続けますか？\\r\\n（取消で戻ります）\", "
            "got none (the program got Cancel)\n");
}

// The queued Yes cannot go to the OK-only box of style 64 that a double click on a List1 row
// shows. The double click is reported, and the program gets OK instead.
TEST(Runner, AnAnswerTheBoxHasNoButtonForFails) {
  const Outcome r = runScript(
      "start\nitems frmDemo List1 赤\nset frmDemo List1 0\n"
      "answer yes\n"
      "dblclick frmDemo List1\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out,
            "t.scn:5: expected a box taking the answer Yes, got message box 64 \"赤を選びました。\" "
            "(the program got OK)\n");
}

// answer yes 2 queues two answers: one for Command1's box and one for the box shown when frmDemo
// is closed. Each expect msgbox takes the oldest box not yet matched. The second expect fails on
// its style although its text matches, and it still uses that box up: the following no-msgbox
// passes and the next expect msgbox finds none. expect ended passes, so the Yes for the close
// ended the program.
TEST(Runner, MessageBoxesAreMatchedOldestFirst) {
  const Outcome r = runScript(
      "start\n"
      "answer yes 2\n"
      "click frmDemo Command1\n"
      "close frmDemo\n"
      "expect msgbox 35 \"続けますか？\\r\\n（取消で戻ります）\"\n"
      "expect msgbox 48 終了しますか？\n"
      "expect no-msgbox\n"
      "expect msgbox 35 x\n"
      "expect ended\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out,
            "t.scn:6: expected msgbox 48 \"終了しますか？\", got msgbox 35 \"終了しますか？\"\n"
            "t.scn:8: expected msgbox 35 \"x\", got no message box\n");
}

// Three No answers for three clicks give three boxes, and one of them is matched. no-msgbox then
// reports the oldest box left and counts the rest as "and 1 more". The second no-msgbox is not
// reported, so a failing no-msgbox also marks the boxes it saw as matched.
TEST(Runner, NoMsgboxReportsTheFirstUnmatchedBoxAndHowManyMore) {
  const Outcome r = runScript(
      "start\n"
      "answer no 3\n"
      "click frmDemo Command1\nclick frmDemo Command1\nclick frmDemo Command1\n"
      "expect msgbox 35 \"続けますか？\\r\\n（取消で戻ります）\"\n"
      "expect no-msgbox\n"
      "expect no-msgbox\n");
  EXPECT_EQ(r.out,
            "t.scn:7: expected no message box not yet matched, got msgbox 35 "
            "\"続けますか？\\r\\n（取消で戻ります）\" and 1 more\n");
}

// menu before any pop-up has been shown fails. A right click on List1 shows pop-up mnuPop, and
// picking mnuOff, which is not among its enabled items, fails with the items listed. After the two
// later right clicks, mnuDelete leaves listcount at 1, so exactly one row was deleted.
TEST(Runner, MenuChecksWhatThePopUpMenuShowedAndPicked) {
  const Outcome r = runScript(
      "start\nitems frmDemo List1 赤 青\nset frmDemo List1 0\n"
      "menu mnuCopy\n"
      "rclick frmDemo List1\n"
      "menu mnuOff\n"
      "expect frmDemo Label1 caption 赤\n"
      "rclick frmDemo List1\n"
      "rclick frmDemo List1\n"
      "menu mnuDelete\n"
      "expect frmDemo List1 listcount 2\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out,
            "t.scn:4: expected a pop-up menu to pick mnuCopy from, got no pop-up menu shown\n"
            "t.scn:6: expected item mnuOff picked from pop-up menu mnuPop, got no such enabled item "
            "(items: mnuCopy, mnuDelete, mnuOff)\n"
            // The pick went to the pop-up of the command just before it, not the first one.
            "t.scn:11: expected frmDemo.List1 listcount \"2\", got \"1\"\n");
}

// One script and the exact report it must produce, holding every failure in the order written.
struct FailCase {
  const char* script;
  const char* report;
};

// Names a case in gtest output by its script alone.
void PrintTo(const FailCase& c, std::ostream* os) { kz::testing::printValues(os, c.script); }

class FailedExpectations : public ::testing::TestWithParam<FailCase> {};

// Each case must fail and write exactly its report, so the wording of both the expected part and
// the got part is fixed here.
TEST_P(FailedExpectations, SayWhatWasExpectedAndWhatCame) {
  const Outcome r = runScript(GetParam().script);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out, GetParam().report);
}

// Some cases fail before running, such as a bad date like 2024-02-30, a path leaving the program
// folder or an unknown option. Others fail while running. Content that is not CP932 is shown as
// its bytes, and 一 takes 2 bytes in CP932. A fresh program folder already holds Pi.dat of 10302
// bytes. The last case shows that a command which cannot run stops the scenario, because neither
// the running nor the ended expectation after it is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedExpectations,
    ::testing::Values(
        FailCase{"expect file a.txt abc\n", "t.scn:1: expected file a.txt holding \"abc\", got no such file\n"},
        FailCase{"file a.txt 一\nexpect file a.txt 二\n", "t.scn:2: expected file a.txt holding \"二\", got \"一\"\n"},
        FailCase{"file-bytes a.txt 82\nexpect file a.txt x\n",
                 "t.scn:2: expected file a.txt holding \"x\", got bytes 82 (not CP932)\n"},
        FailCase{"file a.txt 一\nexpect file-size a.txt 3\n", "t.scn:2: expected file a.txt of 3 bytes, got 2 bytes\n"},
        FailCase{"expect no-file Pi.dat\n", "t.scn:1: expected no file Pi.dat, got a file of 10302 bytes\n"},
        FailCase{"file a.txt abc\nexpect file-matches a.txt ^b\n",
                 "t.scn:2: expected file a.txt matching \"^b\", got \"abc\"\n"},
        FailCase{"expect state gTargetSum 1\n", "t.scn:1: expected gTargetSum \"1\", got \"0\"\n"},
        FailCase{"expect state gNoSuch 1\n", "t.scn:1: expected a variable of the program, got \"gNoSuch\"\n"},
        FailCase{"state gTargetSum 99999\n", "t.scn:1: expected a value gTargetSum can take, got \"99999\"\n"},
        FailCase{"expect loaded frmDemo\n", "t.scn:1: expected frmDemo loaded, got unloaded\n"},
        FailCase{"prop frmDemo Label1 caption x\nexpect visible frmDemo\n",
                 "t.scn:2: expected frmDemo visible, got hidden\n"},
        FailCase{"start\nexpect hidden frmDemo\n", "t.scn:2: expected frmDemo hidden, got visible\n"},
        FailCase{"expect unloaded frmNone\n", "t.scn:1: expected a form of the program, got no such form frmNone\n"},
        FailCase{"start\nexpect ended\n", "t.scn:2: expected the program to have ended, got it still running\n"},
        FailCase{"start\nexpect frmDemo Label1 colour x\n",
                 "t.scn:2: expected frmDemo.Label1 colour \"x\", got frmDemo.Label1 has no property colour\n"},
        FailCase{"print frmDemo Label1 caption\n",
                 "t.scn:1: expected frmDemo.Label1 caption to print, got frmDemo is not loaded\n"},
        FailCase{"call prcNoSuch\n",
                 "t.scn:1: expected a procedure of the shared module without arguments, got prcNoSuch\n"},
        FailCase{"file ../out.txt x\n", "t.scn:1: expected a file name inside the program folder, got \"../out.txt\"\n"},
        FailCase{"remove none.txt\n", "t.scn:1: expected a file none.txt to remove, got none\n"},
        FailCase{"clock 2024-02-30 10:00:00\n", "t.scn:1: expected a time YYYY-MM-DD HH:MM:SS, got \"2024-02-30 10:00:00\"\n"},
        FailCase{"file a.txt 😀\n", "t.scn:1: expected a text CP932 can hold, got \"😀\"\n"},
        FailCase{"start\nset frmDemo List1 5\n", "t.scn:2: expected set frmDemo List1 5 to run, got frmDemo.List1: no such row\n"},
        FailCase{"start\nexpect file-dialog open x\n", "t.scn:2: expected open file dialog \"x\", got no file dialog\n"},
        FailCase{"expect file-dialog edit x\n", "t.scn:1: expected a file dialog kind open or save, got \"edit\"\n"},
        FailCase{"file-dialog ../x.kzw\n", "t.scn:1: expected a file name inside the program folder, got \"../x.kzw\"\n"},
        FailCase{"expect server requests / 1\n", "t.scn:1: expected 1 request(s) for / at the data server, got 0\n"},
        FailCase{"expect portal requests / x\n", "t.scn:1: expected a number of requests (0 or more), got \"x\"\n"},
        FailCase{"expect mirror 2 requests sogo.html 0\n", "t.scn:1: expected a path beginning with /, got \"sogo.html\"\n"},
        FailCase{"expect server nothing /\n", "t.scn:1: expected a command, got expect server nothing /\n"},
        FailCase{"server table /t 3 bold\n",
                 "t.scn:1: expected a table option one-digit, lower, no-check, br TEXT or length N, got \"bold\"\n"},
        FailCase{"server table /t latest1\n", "t.scn:1: expected latest, latest-N or latest+N, got \"latest1\"\n"},
        FailCase{"mirror 1 table /t 3 length\n", "t.scn:1: expected a value after length, got the end of the line\n"},
        FailCase{"tick -1\n", "t.scn:1: expected a number of seconds (0 or more), got \"-1\"\n"},
        FailCase{"remove .\n", "t.scn:1: expected a file or folder inside the program folder, got \".\"\n"},
        FailCase{"start\ndrag frmDemo List1 0 0 1 1\n",
                 "t.scn:2: expected drag frmDemo List1 0 0 1 1 to run, got frmDemo.List1: not a grid\n"},
        FailCase{"start\ndblrow frmDemo Grid1 1\n",
                 "t.scn:2: expected dblrow frmDemo Grid1 1 to run, got frmDemo.Grid1: not a list\n"},
        FailCase{"start\nalt frmDemo KS\n", "t.scn:2: expected one access key letter, got \"KS\"\n"},
        FailCase{"hover frmDemo \"\"\n", "t.scn:1: expected hover frmDemo \"\" to run, got frmDemo is not loaded\n"},
        FailCase{"expect whole frmDemo\n", "t.scn:1: expected frmDemo drawn whole, got unloaded\n"},
        FailCase{"start\nprop frmDemo Label1 caption あいうえおかきくけこさしすせそたちつてと\nexpect whole frmDemo\n",
                 "t.scn:3: expected frmDemo drawn whole, got cut: Label1 \"あいうえおかきくけこさしすせそたちつてと\"\n"},
        FailCase{"start\nexpect frmDemo Label1 caption x\nclick frmDemo Nope\nexpect running\nexpect ended\n",
                 "t.scn:2: expected frmDemo.Label1 caption \"x\", got \"待機中\"\n"
                 "t.scn:3: expected click frmDemo Nope to run, got frmDemo has no control Nope\n"}));

// Thirteen rows of 19 characters are too wide for List1. The report names cut rows one by one up
// to twelve, rows 0 to 11, and sums up the thirteenth as "and 1 more".
TEST(Runner, WholeNamesEachCutRowUpToADozenAndCountsTheRest) {
  std::string script = "start\nitems frmDemo List1";
  // Row i is 12345678901234567, then i mod 10, then 9; for example row 11 is 1234567890123456719.
  for (int i = 0; i < 13; ++i) script += " 12345678901234567" + std::to_string(i % 10) + "9";
  const Outcome r = runScript(script + "\nexpect whole frmDemo\n");
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.out, HasSubstr("t.scn:3: expected frmDemo drawn whole, got cut: List1 row 0 \"1234567890123456709\", "
                               "List1 row 1 \"1234567890123456719\", "));
  EXPECT_THAT(r.out, HasSubstr(", List1 row 11 \"1234567890123456719\" and 1 more\n"));
}

// With the timing flag set, each script prints at most its five slowest commands, slowest first,
// as "name:line: N.N ms command". a.scn has seven commands and gives five lines, and b.scn has one
// and gives one, six in all.
TEST(Runner, TimesNamesTheFiveSlowestCommandsOfEachScript) {
  std::ostringstream out;
  const ProgramEntry entry{&demo::registerDemoWindows, "frmDemo"};
  Runner runner({entry, KZ_SCENARIO_DATA_DIR, {}, true, {}}, out);
  runner.runText("a.scn", "start\npump\npump\npump\npump\npump\npump\n");
  runner.runText("b.scn", "start\n");
  // Captures the script letter and the command's line so each timed entry reads like a1 or b1.
  const std::regex line(R"(([ab])\.scn:([0-9]+): [0-9]+\.[0-9] ms (start|pump)\n)");
  std::vector<std::string> seen;
  const std::string text = out.str();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
    seen.push_back((*it)[1].str() + (*it)[2].str());
  ASSERT_EQ(seen.size(), 6u) << text;
  EXPECT_EQ(seen[0], "a1") << "the start is the slowest";
  EXPECT_EQ(seen[5], "b1");
}

// The texts first differ at character 102: 100 a's, then x, then y against Y, counting from 1. The
// report drops the shared head, keeps the 20 characters before the difference behind "...", and
// gives the position.
TEST(Runner, LongTextsAreReportedFromTheirFirstDifference) {
  const std::string head(100, 'a');
  const Outcome r = runScript("file a.txt " + head + "xyz\nexpect file a.txt " + head + "xYz\n");
  EXPECT_EQ(r.out, "t.scn:2: expected file a.txt holding ...\"" + std::string(19, 'a') +
                       "xYz\" (from character 102), got ...\"" + std::string(19, 'a') + "xyz\"\n");
}

// The first scenario changes the state, a file, a caption and the clock. The second, in a new
// Runner, sees none of it: gTargetSum is 0, there is no a.txt, frmDemo is unloaded and the caption
// is back to its default. The date that Command3 puts in Label2 is not in the 2030 that was set
// before.
TEST(Runner, EachScenarioStartsAfresh) {
  const Outcome first = runScript(
      "state gTargetSum 5\nfile a.txt x\nstart\nprop frmDemo Label1 caption 変\nclock 2030-01-01 00:00:00\n");
  ASSERT_TRUE(first.ok) << first.out;
  const Outcome second = runScript(
      "expect state gTargetSum 0\n"
      "expect no-file a.txt\n"
      "expect unloaded frmDemo\n"
      "start\n"
      "expect frmDemo Label1 caption 待機中\n"
      "click frmDemo Command3\n"
      "expect frmDemo Label2 caption \"Wed, 10 Jan 2024 05:00:00 GMT\"\n");
  EXPECT_TRUE(second.ok) << second.out;
}

// With keep given, the scenario's program folder stays in keep's folder. It holds the file the
// script wrote, the Pi.dat every folder starts with, and the 42-byte file left after history 2.
TEST(Runner, KeepLeavesTheProgramFolderOfTheScenario) {
  testing::TempFolder keep;
  const Outcome r = runScript("file 書き.txt 中身\nhistory 2\n", {&demo::registerDemoWindows, "frmDemo"}, keep.path());
  ASSERT_TRUE(r.ok) << r.out;
  EXPECT_EQ(files::readText(keep.file("書き.txt")), "中身");
  EXPECT_TRUE(files::exists(keep.file("Pi.dat")));
  EXPECT_EQ(files::length(keep.file("出目データ.txt")), 42);
}

// print writes only the value and a newline, with no script name or line, and a file's CR LF comes
// out unchanged.
TEST(Runner, PrintWritesTheValueOnItsOwnLine) {
  const Outcome r = runScript("state gTargetSum 12\nprint state gTargetSum\nfile a.txt \"x\\r\\ny\"\nprint file a.txt\n");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.out, "12\nx\r\ny\n");
}

// {server}, {portal}, {mirror1} and {mirror2} turn into local http addresses, both in the text
// written to the file and in the expectation, so the two agree. {other} is not one of them and
// stays as written. The set check shows the four addresses use four different ports.
TEST(Runner, AddressesStandInForTheirPlaceholders) {
  const Outcome r = runScript(
      "file a.txt \"{server} {portal}/x {mirror1}{mirror2} {other}\"\n"
      "expect file a.txt \"{server} {portal}/x {mirror1}{mirror2} {other}\"\n"
      "print file a.txt\n");
  ASSERT_TRUE(r.ok) << r.out;
  std::smatch m;
  const std::string printed = r.out;
  ASSERT_TRUE(std::regex_match(printed, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+) http://127\\.0\\.0\\.1:([0-9]+)/x "
                                                      "http://127\\.0\\.0\\.1:([0-9]+)http://127\\.0\\.0\\.1:([0-9]+) "
                                                      "\\{other\\}\n")))
      << printed;
  EXPECT_EQ(std::set<std::string>({m[1], m[2], m[3], m[4]}).size(), 4u) << "four servers, four ports";
}

// A stand-in for the Qt front end of --qt: it installs itself, hands what blocks and every
// pump to the scripted front end, and judges texts drawn whole its own way.
class DrawingStandIn : public forms::FrontEnd {
 public:
  // Installing itself in the constructor makes this the front end the forms runtime calls, while
  // scripted_ still answers everything that blocks.
  explicit DrawingStandIn(forms::FrontEnd& scripted) : scripted_(scripted) { forms::setFrontEnd(this); }
  // Uninstalls only while it is still the installed front end, so a front end installed after it
  // is left in place.
  ~DrawingStandIn() override {
    if (forms::frontEnd() == this) forms::setFrontEnd(nullptr);
  }
  forms::MsgResult messageBox(std::string_view text, int style, std::string_view title) override {
    return scripted_.messageBox(text, style, title);
  }
  forms::Menu* popupMenu(forms::Form& form, forms::Menu& menu, int flags) override {
    return scripted_.popupMenu(form, menu, flags);
  }
  std::optional<std::string> fileDialog(forms::FileDialog& dialog, forms::FileDialogKind kind) override {
    return scripted_.fileDialog(dialog, kind);
  }
  void pump() override { scripted_.pump(); }
  // Always reports Label1 cut, showing 描いた文字, whatever the form holds, so expect whole fails with
  // that text under this front end.
  std::vector<forms::CutText> cutTexts(forms::Form&) override { return {{"Label1", "", "描いた文字"}}; }

 private:
  forms::FrontEnd& scripted_;
};

// make runs once per scenario with the scripted front end. deliver runs every command with the
// made front end installed, and settle runs after each command that ran. a.scn's five commands and
// b.scn's two make seven deliveries. The missing control stops b.scn after its second command, so
// that command is delivered but not settled, and the settles come to six. d.scn shows that expect
// whole asks the made front end for cut texts.
TEST(Runner, ADrawingFrontEndIsMadeForEachScenarioDeliversEachCommandAndIsAnsweredByTheScript) {
  int made = 0, delivered = 0, settled = 0;
  bool installed = true;
  DrawingFrontEnd drawing;
  drawing.make = [&](forms::FrontEnd& scripted) -> std::unique_ptr<forms::FrontEnd> {
    ++made;
    return std::make_unique<DrawingStandIn>(scripted);
  };
  drawing.deliver = [&](forms::FrontEnd& d, const std::function<void()>& command) {
    ++delivered;
    // Stays true only if every delivery finds the made front end installed in the forms runtime.
    installed = installed && forms::frontEnd() == &d;
    command();
  };
  drawing.settle = [&](forms::FrontEnd&) { ++settled; };
  std::ostringstream out;
  const ProgramEntry entry{&demo::registerDemoWindows, "frmDemo"};
  Runner runner({entry, KZ_SCENARIO_DATA_DIR, drawing, false, {}}, out);
  EXPECT_TRUE(runner.runText("a.scn",
                             "start\nanswer yes\nclick frmDemo Command1\n"
                             "expect msgbox 35 \"続けますか？\\r\\n（取消で戻ります）\"\nexpect frmDemo Label1 caption はい\n"));
  EXPECT_FALSE(runner.runText("b.scn", "start\nclick frmDemo Nope\nexpect whole frmDemo\n"));
  EXPECT_EQ(made, 2);
  EXPECT_EQ(delivered, 7);
  EXPECT_EQ(settled, 6) << "not after the command that could not run";
  EXPECT_TRUE(installed);
  EXPECT_EQ(out.str(), "b.scn:2: expected click frmDemo Nope to run, got frmDemo has no control Nope\n");
  EXPECT_TRUE(runner.runText("c.scn", "start\n"));
  EXPECT_FALSE(runner.runText("d.scn", "start\nexpect whole frmDemo\n"));
  EXPECT_THAT(out.str(), HasSubstr("d.scn:2: expected frmDemo drawn whole, got cut: Label1 \"描いた文字\"\n"));
}

// Under a drawing front end with its own pointer, each pointer command of a script is handed
// to it as one gesture, what it was and where; other commands are not. Its failure is the
// command's (a control covering the place), and Ignored passes quietly as headless.
TEST(Runner, PointerCommandsGoToTheDrawingFrontEndsPointerAsGestures) {
  using K = forms::automation::Gesture::Kind;
  std::vector<std::string> seen;
  DrawingFrontEnd drawing;
  drawing.make = [](forms::FrontEnd& scripted) -> std::unique_ptr<forms::FrontEnd> {
    return std::make_unique<DrawingStandIn>(scripted);
  };
  // Writes each gesture as kind, form.control, button and row,col, plus the end cell of a drag. A
  // default Result counts as success, Check1 answers Ignored, and Grid1 at row 3 answers Failed.
  drawing.gesture = [&](forms::FrontEnd&, const forms::automation::Gesture& g) {
    // Indexed by the integer value of Gesture::Kind, so the order of these names must follow that
    // enum.
    static const char* kKinds[] = {"click", "dblclick", "move", "press", "release", "row", "dblrow", "cell",
                                   "dblcell", "drag"};
    const auto& p = g.pointer;
    seen.push_back(std::string(kKinds[static_cast<int>(g.kind)]) + " " + g.form + "." + g.control + " b" +
                   std::to_string(p.button) + " " + std::to_string(p.row) + "," + std::to_string(p.col) +
                   (g.kind == K::DragCells ? " to " + std::to_string(g.toRow) + "," + std::to_string(g.toCol) : ""));
    forms::automation::Result r;
    if (g.control == "Check1") r = {forms::automation::Outcome::Ignored, "hidden"};
    if (g.control == "Grid1" && p.row == 3) r = {forms::automation::Outcome::Failed, "frmDemo Grid1 cell(3,2) is covered by X"};
    return r;
  };
  std::ostringstream out;
  const ProgramEntry entry{&demo::registerDemoWindows, "frmDemo"};
  Runner runner({entry, KZ_SCENARIO_DATA_DIR, drawing, false, {}}, out);
  EXPECT_FALSE(runner.runText("g.scn",
                              "start\nclick frmDemo Command2\nrclick frmDemo \"\"\ndblclick frmDemo Label1\n"
                              "mousedown frmDemo List1 2\nmouseup frmDemo List1 4\nhover frmDemo Grid1 1 2\n"
                              "hover frmDemo \"\"\nrow frmDemo List1 5\ndblrow frmDemo List1 6\ncell frmDemo Grid1 1 1\n"
                              "rcell frmDemo Grid1 2 1\ndblcell frmDemo Grid1 1 2\ndrag frmDemo Grid1 1 1 2 2\n"
                              "set frmDemo Text1 12\nkey frmDemo Text1 3\nclick frmDemo Check1\n"
                              "cell frmDemo Grid1 3 2\nclick frmDemo Command2\n"));
  // rclick and rcell use button 2, hover becomes move with button 0, and mousedown and mouseup
  // keep the number given as the button. -1 fills a row or column that a command does not name.
  // set, key and start give no gesture. The Ignored Check1 click is not reported, and the final
  // click after the failed cell is never sent.
  EXPECT_THAT(seen, ElementsAre("click frmDemo.Command2 b1 -1,-1", "click frmDemo. b2 -1,-1",
                                "dblclick frmDemo.Label1 b1 -1,-1", "press frmDemo.List1 b2 -1,-1",
                                "release frmDemo.List1 b4 -1,-1", "move frmDemo.Grid1 b0 1,2", "move frmDemo. b0 -1,-1",
                                "row frmDemo.List1 b1 5,-1", "dblrow frmDemo.List1 b1 6,-1", "cell frmDemo.Grid1 b1 1,1",
                                "cell frmDemo.Grid1 b2 2,1", "dblcell frmDemo.Grid1 b1 1,2",
                                "drag frmDemo.Grid1 b1 1,1 to 2,2", "click frmDemo.Check1 b1 -1,-1",
                                "cell frmDemo.Grid1 b1 3,2"));
  EXPECT_EQ(out.str(), "g.scn:18: expected cell frmDemo Grid1 3 2 to run, got frmDemo Grid1 cell(3,2) is covered by X\n");
}

// The demo entry brings no drawing front end, so --qt cannot be honoured and runMain returns 2.
TEST(Runner, QtWithoutADrawingFrontEndIsAUsageError) {
  char name[] = "kz-scenario-demo", qt[] = "--qt", script[] = "none.scn";
  char* argv[] = {name, qt, script, nullptr};
  EXPECT_EQ(runMain(3, argv, {&demo::registerDemoWindows, "frmDemo"}, KZ_SCENARIO_DATA_DIR), 2);
}

// Each word of each command name must appear in the help as a whole word, where letters, digits
// and hyphens are word characters. For example msgbox inside no-msgbox does not count, since the
// hyphen before it is a word character.
TEST(Runner, HelpNamesEveryCommand) {
  const std::string help(helpText());
  auto named = [&](const std::string& word) {
    // Tries every occurrence, because an early one may sit inside a longer word.
    for (auto at = help.find(word); at != std::string::npos; at = help.find(word, at + 1)) {
      const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
      const bool before = at == 0 || !isWordChar(help[at - 1]);
      const bool after = at + word.size() == help.size() || !isWordChar(help[at + word.size()]);
      if (before && after) return true;
    }
    return false;
  };
  for (const std::string& name : commandNames())
    for (const std::string& word : text::split(name, " ")) {
      if (word == "*") continue;  // the property expectation, "expect FORM CONTROL ..."
      EXPECT_TRUE(named(word)) << name;
    }
}

// ProgramFolder(n) makes a folder under /tmp/kzsc whose path, with its trailing slash, is exactly
// n characters long, and deletes it on destruction. Lengths below 17 or above 4000 throw.
TEST(ProgramFolderLength, GivesExactlyTheLengthAskedFor) {
  for (const std::size_t n : {std::size_t{17}, std::size_t{18}, std::size_t{19}, std::size_t{20}, std::size_t{118},
                              std::size_t{119}, std::size_t{260}, std::size_t{4000}}) {
    std::string root;
    {
      ProgramFolder f(n);
      EXPECT_EQ(f.path().size(), n);
      EXPECT_EQ(f.path().back(), '/');
      EXPECT_TRUE(std::filesystem::is_directory(f.path())) << f.path();
      EXPECT_TRUE(f.path().starts_with("/tmp/kzsc"));
      // The first 17 characters name the top folder, so its absence afterwards shows that the
      // whole tree, padding folders included, was deleted.
      root = f.path().substr(0, 17);
    }
    EXPECT_FALSE(std::filesystem::exists(root)) << "removed with its padding";
  }
  EXPECT_THROW(ProgramFolder(16), std::runtime_error);
  EXPECT_THROW(ProgramFolder(4001), std::runtime_error);
}

TEST(ProgramFolderLength, TheScenarioKeepsItsFilesInTheNewFolder) {
  const Outcome r = runScript(
      "file a.txt x\n"
      "folder-length 200\n"
      "expect file a.txt x\n"
      "expect file-size Pi.dat 10302\n"
      "start\nclick frmDemo Command4\n"
      "expect frmDemo Label2 caption 200\n"
      "folder-length 16\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.out, "t.scn:8: expected a folder length from 17 to 4000, got \"16\"\n");
}

}  // namespace
}  // namespace kz::scenario
