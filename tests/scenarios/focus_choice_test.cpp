// The keyboard focus goes where the user chose, in the whole program, headless and through the
// Qt front end offscreen: each case is a scenario script made from a table row, run once with
// each front end (under Qt the runner also checks after every command that the focused widget is
// the model's focus).
// - A window opens on its group's chosen button, never on a control whose first key would choose
//   an option the user has not chosen (a spin beside an unchosen button), whatever its groups
//   hold; the first key there changes nothing the focus does not show.
// - A click on another mode's grey picture in the sum window, which lays a picture over the
//   focused odd/even pair, leaves the focus on the mode button the click chose, for every pair
//   and every picture; the next Down goes on to the next mode and changes no value.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "case_printer.h"
#include "program/program.h"
#include "qt_drawing.h"
#include "runner.h"

namespace kz::scenario {
namespace {

// One QApplication for the run, gone before the exit handlers run Qt's own clean-up.
class QtApplication : public ::testing::Environment {
 public:
  static QtDrawing& drawing() { return *drawing_; }
  void SetUp() override {
    drawing_ = std::make_unique<QtDrawing>("kz-test-scenarios");
    drawing_->frontEnd().open();
  }
  void TearDown() override { drawing_.reset(); }

 private:
  static inline std::unique_ptr<QtDrawing> drawing_;
};
::testing::Environment* const kQtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

// Runs the script headless and under Qt; a failure names the front end and the runner's report.
void runWithEachFrontEnd(const std::string& script) {
  for (const bool qt : {false, true}) {
    RunnerOptions options;
    options.program = {&program::registerAllWindows, "frmMain"};
    options.dataDir = KZ_SCENARIO_DATA_DIR;
    if (qt) options.drawing = QtApplication::drawing().frontEnd();
    std::ostringstream report;
    Runner runner(options, report);
    EXPECT_TRUE(runner.runText(qt ? "qt" : "headless", script)) << report.str() << "the script:\n" << script;
  }
}

constexpr const char* kStart = "clock 2025-09-26 14:00:00\nhistory 2037\nstart\n";

// A process-wide variable and its value.
struct Value {
  const char* variable;
  int value;
};

std::string setLines(const std::vector<Value>& values) {
  std::string out;
  for (const Value& v : values) out += "state " + std::string(v.variable) + " " + std::to_string(v.value) + "\n";
  return out;
}

std::string expectLines(const std::vector<Value>& values) {
  std::string out;
  for (const Value& v : values)
    out += "expect state " + std::string(v.variable) + " " + std::to_string(v.value) + "\n";
  return out;
}

// --- the first focus -------------------------------------------------------------------------------

// How a user reaches a window: the commands after the start up to the ones that open it, and
// values its controls show (set before it opens; no first key may change one).
struct Way {
  const char* window;
  const char* before;
  const char* open;
  std::vector<Value> values;
};

const std::vector<Way>& ways() {
  static const std::vector<Way> table = {
      {"frmData", "", "click frmMain Command1", {{"gDataRangeLastN", 300}, {"gDataRangeFromDraw", 800}}},
      {"frmSdata",
       "click frmMain Command1\nclick frmData Command1\n",
       "click frmSosu Command9",
       {{"gSdataCountMin", 3},
        {"gSdataCountMax", 4},
        {"gSdataLastDigit", 5},
        {"gSdataDigitSum", 9},
        {"gSdataDigitCount", 2},
        {"gSdataTensDigit", 4},
        {"gSdataRangeLow", 100},
        {"gSdataRangeHigh", 150},
        {"gSdataUnseenAddX", 5}}},
      {"frmSearch", "click frmMain Command1\nclick frmData Command1\n", "click frmSosu Command3", {}},
      {"frmDmh", "click frmMain Command1\nclick frmData Command1\n", "click frmSosu Command11", {}},
      {"frmJkn",
       "click frmMain Command1\nclick frmData Command1\n",
       "row frmSosu List3 0\nrclick frmSosu List3\nmenu mnuJkn",
       {}},
      {"frmKosu",
       "click frmMain Command1\nclick frmData Check1\n",
       "click frmData Command1",
       {{"gFixedNumbersOn", 1}, {"gFixedNumbersMode", 2}, {"gOddEvenMode", 4}}},
  };
  return table;
}

const Way& wayTo(std::string_view window) {
  for (const Way& w : ways())
    if (w.window == window) return w;
  throw std::logic_error("no way to " + std::string(window));
}

struct FirstFocusCase {
  const char* window;
  const char* choice;  // the variable of the stored choice
  int stored;
  const char* focus;  // the control the window opens on
  const char* key;
  const char* focusAfter;  // where the key leaves the focus
  int storedAfter;         // and the choice
};

void PrintTo(const FirstFocusCase& c, std::ostream* os) { testing::printValues(os, c.window, c.choice, c.stored); }

// The condition window's thirteen conditions: Up goes to the one above and chooses it.
std::vector<FirstFocusCase> conditionCases() {
  static const std::vector<std::string> buttons = [] {
    std::vector<std::string> b;
    for (int k = 0; k <= 12; ++k) b.push_back("Option3(" + std::to_string(k) + ")");
    return b;
  }();
  std::vector<FirstFocusCase> out;
  for (int k = 0; k <= 12; ++k) {
    const int above = k > 0 ? k - 1 : 0;
    out.push_back({"frmSdata", "gSdataCondition", k, buttons[k].c_str(), "Up", buttons[above].c_str(), above});
  }
  return out;
}

std::vector<FirstFocusCase> firstFocusCases() {
  std::vector<FirstFocusCase> out = {
      // 第何回以降 stands below 指定回数データ and its spin.
      {"frmData", "gDataRangeMode", 0, "Option1(0)", "Down", "Option1(1)", 1},
      {"frmData", "gDataRangeMode", 1, "Option1(1)", "Up", "Option1(0)", 0},
      {"frmData", "gDataRangeMode", 2, "Option1(2)", "Up", "Option1(1)", 1},
      {"frmSearch", "gSearchTarget", 1, "Option1(1)", "Up", "Option1(0)", 0},
      {"frmSearch", "gSearchExact", 1, "Option1(0)", "Space", "Option1(0)", 1},
      {"frmDmh", "gDmhColour", 2, "msfg1", "Down", "msfg1", 2},
      {"frmJkn", "gDetailsMarkColour", 2, "Option1(2)", "Up", "Option1(1)", 1},
      {"frmJkn", "gDetailsSearchScope", 1, "Option1(0)", "Space", "Option1(0)", 1},
      {"frmKosu", "gIntervalSumMode", 5, "SSTab1", "Down", "SSTab1", 5},
  };
  for (const FirstFocusCase& c : conditionCases()) out.push_back(c);
  return out;
}

class FirstFocusTest : public ::testing::TestWithParam<FirstFocusCase> {};

TEST_P(FirstFocusTest, AWindowOpensOnTheChosenButtonAndItsFirstKeyChangesOnlyWhatTheFocusShows) {
  const FirstFocusCase& c = GetParam();
  const Way& way = wayTo(c.window);
  const std::string window = c.window;
  std::string script = kStart;
  script += way.before;
  script += setLines(way.values);
  script += setLines({{c.choice, c.stored}});
  script += std::string(way.open) + "\n";
  script += "expect visible " + window + "\n";
  script += "expect state " + std::string(c.choice) + " " + std::to_string(c.stored) + "\n";
  script += "expect focus " + window + " " + c.focus + "\n";
  script += "press " + window + " " + c.key + "\n";
  script += "expect focus " + window + " " + c.focusAfter + "\n";
  script += "expect state " + std::string(c.choice) + " " + std::to_string(c.storedAfter) + "\n";
  script += expectLines(way.values);
  script += "expect no-msgbox\n";
  runWithEachFrontEnd(script);
}

INSTANTIATE_TEST_SUITE_P(EveryWindowWithAnOptionGroup, FirstFocusTest, ::testing::ValuesIn(firstFocusCases()));

// --- a cover over the focused odd/even pair ----------------------------------------------------------

// The sum window's modes with an odd/even pair: the pair's buttons and the picture that covers it
// while another mode is chosen.
struct PairMode {
  int mode;
  const char* pair;
  const char* picture;
};
constexpr PairMode kPairModes[] = {{0, "Option2", "Picture1"}, {1, "Option3", "Picture2"}, {6, "Option4", "Picture3"}};

// Every spin of the mode panel, each at a value that Up or Down would change.
const std::vector<Value> kPanelValues = {
    {"gSumRangeLow", 100},     {"gSumRangeHigh", 180},     {"gSumRange2Low", 110},    {"gSumRange2High", 190},
    {"gSumMode3Hundreds", 1},  {"gSumMode3Ones", 4},       {"gSumMode5Hundreds", 1},  {"gSumMode5Tens", 3},
    {"gSumMode6Hundreds", 1},  {"gSumMode6Tens", 2},       {"gSumFixedHundreds", 1},  {"gSumFixedTens", 6},
    {"gSumFixedOnes", 2},      {"gSumMode4Ones", 7},       {"gSumParity", 0},         {"gSumRangeParity", 0},
    {"gSumDigitsParity", 0},
};

struct CoverCase {
  PairMode focused;  // the chosen mode, its pair focused
  PairMode clicked;  // the mode whose grey picture is clicked
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  testing::printValues(os, c.focused.pair, c.clicked.picture);
}

std::vector<CoverCase> coverCases() {
  std::vector<CoverCase> out;
  for (const PairMode& focused : kPairModes)
    for (const PairMode& clicked : kPairModes)
      if (clicked.mode != focused.mode) out.push_back({focused, clicked});
  return out;
}

class CoveredPairTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoveredPairTest, TheFocusGoesToTheModeTheClickOnAPictureChose) {
  const CoverCase& c = GetParam();
  const std::string chosen = "Option1(" + std::to_string(c.clicked.mode) + ")";
  const std::string next = "Option1(" + std::to_string(c.clicked.mode + 1) + ")";
  const std::string odd = std::string(c.focused.pair) + "(0)";
  std::string script = kStart;
  script += "click frmMain Command1\n";
  script += setLines(kPanelValues);
  script += "click frmData Command1\nexpect visible frmSosu\n";
  script += "set frmSosu Option1(" + std::to_string(c.focused.mode) + ") True\n";
  // Choosing the pair's odd button again changes nothing but gives it the focus.
  script += "click frmSosu " + odd + "\nexpect focus frmSosu " + odd + "\n";
  script += "click frmSosu " + std::string(c.clicked.picture) + "\n";
  script += "expect state gSumMode " + std::to_string(c.clicked.mode) + "\n";
  script += "expect focus frmSosu " + chosen + "\n";
  script += "press frmSosu Down\n";
  script += "expect focus frmSosu " + next + "\n";
  script += "expect state gSumMode " + std::to_string(c.clicked.mode + 1) + "\n";
  script += expectLines(kPanelValues);
  script += "expect no-msgbox\n";
  runWithEachFrontEnd(script);
}

INSTANTIATE_TEST_SUITE_P(EveryPairAgainstEveryPicture, CoveredPairTest, ::testing::ValuesIn(coverCases()));

}  // namespace
}  // namespace kz::scenario
