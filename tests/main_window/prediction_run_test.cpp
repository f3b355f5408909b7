// The prediction run through the main window's "予想(&B)": the questions at the level
// limits, the result lines and their duplicates, fixed numbers and the target sum, and the
// four endings.
#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <filesystem>
#include <functional>
#include <regex>

#include "core/conditions.h"
#include "core/list_shuffles.h"
#include "core/small_files.h"
#include "main_window/prediction_run.h"
#include "main_window_fixture.h"
#include "platform/files.h"
#include "platform/test_doubles.h"

namespace kz::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Six = std::array<std::uint8_t, 6>;

// The headless front end, watching the run through its pumps: a candidate is counted when
// the six numbers, cleared for a new draw, hold a drawn candidate again, and each new value
// of the live draw count (lbl1Sig) is kept. Every box notes the candidates drawn so far.
class RunWatcher : public forms::HeadlessFrontEnd {
 public:
  MsgResult messageBox(std::string_view text, int style, std::string_view title) override {
    candidatesAtBox.push_back(candidates);
    if (onBox) onBox();
    return HeadlessFrontEnd::messageBox(text, style, title);
  }
  void watch() {
    const bool cleared = g.gCurrentNumbers[1] == 0;
    if (wasCleared && !cleared) ++candidates;
    wasCleared = cleared;
    longestResultText = std::max(longestResultText, g.gResultText.size());
    if (forms::Label* sig = main_window::mainForm().lbl1Sig.peek(); sig && sig->caption() != lastSig) {
      lastSig = sig->caption();
      if (!lastSig.empty()) drawCounts.push_back(std::stol(lastSig));
    }
  }
  int candidates = 0;
  bool wasCleared = false;
  std::string lastSig;
  std::vector<int> candidatesAtBox;
  std::vector<long> drawCounts;
  std::size_t longestResultText = 0;
  std::function<void()> onBox;  // what the user does while a box is up
};

std::vector<std::string> numberTexts(const std::vector<int>& numbers, int copies = 1) {
  std::vector<std::string> items;
  for (int c = 0; c < copies; ++c)
    for (int n : numbers) items.push_back(std::to_string(n));
  return items;
}

std::vector<int> numbersFrom(int first, int last, int step = 1) {
  std::vector<int> v;
  for (int n = first; n <= last; n += step) v.push_back(n);
  return v;
}

void setItemsOf(const std::vector<std::string>& items) { ASSERT_TRUE(ua::setItems("frmMain", "List1", items).done()); }
void setPool(const std::vector<int>& numbers, int copies = 1) { setItemsOf(numberTexts(numbers, copies)); }

std::string record(const Six& n) {
  std::string r = ",";
  for (int x : n) r += (x < 10 ? "0" : "") + std::to_string(x) + ",";
  return r;
}

// The six numbers of a result line and what follows them ("" or the U/D text).
struct ResultLine {
  Six numbers{};
  std::string rest;
};

std::vector<ResultLine> parseLines(const std::string& text) {
  std::vector<ResultLine> lines;
  static const std::regex kLine(R"((\d\d),(\d\d),(\d\d),(\d\d),(\d\d),(\d\d)(,U\dD\d)?\r\n)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kLine); it != std::sregex_iterator(); ++it) {
    ResultLine l;
    for (std::size_t i = 0; i < 6; ++i) l.numbers[i] = static_cast<std::uint8_t>(std::stoi((*it)[i + 1]));
    l.rest = (*it)[7];
    lines.push_back(l);
  }
  return lines;
}

class PredictionRunTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    forms::setFrontEnd(&ui);
    start();
    ASSERT_TRUE(main().isShown());
    ui.clearLogs();
    // What the count window's hand-over leaves: the predict command usable.
    g.gWorkflowStep = 5;
    main().Command2->setEnabled(true);
    g.gIgnoreSum = 1;
    g.gShuffleMethod = 1;  // riffle: the passes draw no random numbers
    setPool(numbersFrom(1, 43));
    // The candidates' randomness without the deliberate waits.
    main_window::predictionRunHooks().stir = [] {};
    ui.setPumpHook([this] { ui.watch(); });
  }
  void TearDown() override {
    main_window::resetPredictionRunHooks();
    MainWindowTest::TearDown();
  }

  void setRuns(int n) {
    main().UpDown1->setEnabled(true);
    main().UpDown1->setValue(n);
    g.gMultiPrediction = 1;
  }
  void predict() { ASSERT_TRUE(click("frmMain", "Command2")); }
  void answer(MsgResult r, int count = 1) { ui.queueAnswer(r, count); }
  std::vector<Box> boxes() const {
    std::vector<Box> out;
    for (const auto& b : ui.messageBoxes()) out.push_back({b.style, b.text});
    return out;
  }
  std::string resultPath() const { return file("DataFolder/" + resultFileName(clock->now())); }
  std::string resultText() const { return files::readText(resultPath()).value_or("<missing>"); }
  std::vector<std::string> shownNumbers() {
    std::vector<std::string> v;
    for (int i = 0; i < 6; ++i) v.push_back(main().numberLabel(i).caption());
    return v;
  }

  // The window back in its idle state after a run.
  void expectIdle(const char* panelColour) {
    EXPECT_EQ(read("frmMain", "Command2", "enabled"), "True");
    EXPECT_EQ(read("frmMain", "Command2", "caption"), "予想(&B)");
    EXPECT_EQ(read("frmMain", "Command10", "enabled"), "False");
    EXPECT_EQ(read("frmMain", "Command1", "enabled"), "True");
    EXPECT_EQ(read("frmMain", "lbl1Sig", "caption"), "");
    EXPECT_EQ(read("frmMain", "lblCnt", "caption"), "");
    EXPECT_EQ(read("frmMain", "List2", "listcount"), "0");
    EXPECT_EQ(read("frmMain", "Shape14", "fillcolor"), panelColour);
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_THAT(g.gResultText, IsEmpty());
  }
  bool soundPlayed() const {
    return std::find(desktop->calls.begin(), desktop->calls.end(), "soundPlay") != desktop->calls.end();
  }

  RunWatcher ui;
};

constexpr const char* kButtonFace = "&H8000000F";
constexpr const char* kBlue = "&HFF0000";

// --- the questions at the level limits ------------------------------------------------------------------

struct LevelCase {
  const char* name;
  void (*setUp)();  // a condition that rejects every candidate at the level, the levels before passing all
  bool skipCheck;   // gSkipFeasibilityCheck: the stronger wording of levels 2 to 7
  const char* question;
  int askAt;  // candidates drawn when the question comes (the limit plus one)
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelQuestion : public PredictionRunTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelQuestion, YesStartsTheCountAgainAndNoEndsLikeTheStopCommand) {
  const LevelCase& c = GetParam();
  c.setUp();
  g.gSkipFeasibilityCheck = c.skipCheck ? 1 : 0;
  answer(MsgResult::Yes);
  answer(MsgResult::No);
  predict();

  EXPECT_THAT(boxes(), ElementsAre(Box{35, c.question}, Box{35, c.question}));
  EXPECT_THAT(ui.candidatesAtBox, ElementsAre(c.askAt, 2 * c.askAt));
  expectIdle(kButtonFace);
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "");
  EXPECT_FALSE(soundPlayed());
}

void excludeSixOnlyIn15thEntry() {
  setPool(numbersFrom(1, 6));
  g.gExcludeOn = 1;
  for (int j = 1; j <= 14; ++j) g.gExcludedNumbers[j - 1] = std::to_string(19 + j);
  g.gExcludedNumbers[14] = "06";
  g.gExcludedCount = 15;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelQuestion,
    ::testing::Values(
        // No six different numbers add up to 250: level 1 draws until its own limit.
        LevelCase{"Draw", [] { g.gIgnoreSum = 0, g.gTargetSum = 250; }, false,
                  "予想する結果が出にくくなっています、このまま続けますか？", 0},
        LevelCase{"OddEven", [] { setPool(numbersFrom(2, 42, 2)), g.gOddEvenMode = 1; }, true,
                  "「奇数偶数割合」の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？",
                  1501},
        LevelCase{"OddEvenChecked", [] { setPool(numbersFrom(2, 42, 2)), g.gOddEvenMode = 1; }, false,
                  "「奇数偶数割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？", 1501},
        LevelCase{"IntervalSum", [] { g.gIntervalSumMode = 1, g.gIntervalSumFixed = 2; }, false,
                  "「出目の間隔合計」の設定が非常に出にくい条件になっています。このまま続けますか？", 1001},
        LevelCase{"CarryOver",
                  [] { setPool(numbersFrom(7, 43)), g.gCarryOverMode = 6, g.gPreviousDrawText = "01,02,03,04,05,06"; },
                  true,
                  "「伝承率」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？", 801},
        LevelCase{"Gaps", [] { g.gMinGapOn = 1, g.gMinGap = 9; }, false,
                  "「出目の間隔の最小最大値」の設定が非常に出にくい条件になっています。このまま続けますか？", 701},
        LevelCase{"Excluded", excludeSixOnlyIn15thEntry, true,
                  "「除外する出目」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？",
                  501},
        LevelCase{"Adjacency", [] { setPool(numbersFrom(1, 43, 2)), g.gAdjacencyMode = 6; }, false,
                  "「隣接率」の設定が非常に出にくい条件になっています。このまま続けますか？", 401},
        LevelCase{"AdjacencyUnchecked", [] { setPool(numbersFrom(1, 43, 2)), g.gAdjacencyMode = 6; }, true,
                  "「隣接率」の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？", 401},
        // No draws in use: every number counts as above the average, so none is below it.
        LevelCase{"AverageUpDown", [] { g.gAverageUpDownMode = 7; }, false,
                  "「平均上下」の条件に合いにくくなっています、このまま続けますか？", 301},
        LevelCase{"ChooseFrom",
                  [] {
                    g.gChooseFromOn = 1;
                    for (int i = 0; i < 5; ++i) g.gNumberChecked[i] = 1;
                  },
                  true, "「決められた数値の中から選ぶ」の条件に合いにくくなっています、この条件で続けますか？", 201},
        LevelCase{"PastDraw",
                  [] {
                    setPool(numbersFrom(1, 6));
                    g.gSkipPastDraws = 1, g.gDrawHistoryText = ",01,02,03,04,05,06,\r\n";
                  },
                  false,
                  "「過去の出目と全く同じ場合はスルーする」の条件に合いにくくなっています、このまま続けますか？", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A Yes clears the counters of every level, not only the one that asked: the odd/even level
// counts every candidate and would ask at the 1501st, but each repeat question in between
// clears it.
TEST_F(PredictionRunTest, YesClearsTheCountersOfEveryLevel) {
  setPool(numbersFrom(1, 6));
  g.gOddEvenMode = 8;  // 01..06 has three odd numbers: passes, and is counted
  g.gSkipPastDraws = 1;
  g.gDrawHistoryText = ",01,02,03,04,05,06,\r\n";
  answer(MsgResult::Yes, 400);
  answer(MsgResult::No);
  predict();

  const Box repeatQuestion{
      35, "「過去の出目と全く同じ場合はスルーする」の条件に合いにくくなっています、このまま続けますか？"};
  EXPECT_EQ(boxes().size(), 401u);
  EXPECT_THAT(boxes(), Each(repeatQuestion));
  EXPECT_EQ(ui.candidatesAtBox.back(), 401 * 4);
}

// After a Yes the status line counts only the numbers drawn since.
TEST_F(PredictionRunTest, StatusLineCountsTheDrawsSinceTheLastYes) {
  setPool(numbersFrom(1, 8));
  g.gSkipPastDraws = 1;
  // Every six of 1..8 but 02..07 is a past draw.
  for (int left = 1; left <= 8; ++left)
    for (int right = left + 1; right <= 8; ++right) {
      if (left == 1 && right == 8) continue;
      Six six{};
      std::size_t k = 0;
      for (int n = 1; n <= 8; ++n)
        if (n != left && n != right) six[k++] = static_cast<std::uint8_t>(n);
      g.gDrawHistoryText += record(six) + "\r\n";
    }
  answer(MsgResult::Yes, 100);
  predict();

  ASSERT_THAT(boxes(), Not(IsEmpty()));
  EXPECT_THAT(shownNumbers(), ElementsAre("02", "03", "04", "05", "06", "07"));
  ASSERT_THAT(ui.drawCounts, Not(IsEmpty()));
  const long last = ui.drawCounts.back();
  EXPECT_LT(last, *std::max_element(ui.drawCounts.begin(), ui.drawCounts.end()));
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "この出目までの抽選回数：" + std::to_string(last) + "回 U6D0");
}

// --- result lines and duplicates ------------------------------------------------------------------------

struct LineCase {
  const char* name;
  int averageMode;
  const char* line;  // the form of every line
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ResultLines : public PredictionRunTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResultLines, HaveTheAboveBelowTextOnlyWhileItsConditionIsOff) {
  // Draws in use that put 1 to 24 above the average and 25 to 43 below it.
  for (int i = 0; i < 3; ++i)
    g.gWorkingDrawText +=
        ",01,02,03,04,05,06,\r\n,07,08,09,10,11,12,\r\n,13,14,15,16,17,18,\r\n,19,20,21,22,23,24,\r\n";
  g.gAverageUpDownMode = static_cast<std::uint8_t>(GetParam().averageMode);
  setRuns(3);
  predict();

  const std::string text = resultText();
  EXPECT_TRUE(std::regex_match(text, std::regex(std::string("(") + GetParam().line + "\r\n){3}"))) << text;
  for (const ResultLine& l : parseLines(text)) {
    const int up = static_cast<int>(std::count_if(l.numbers.begin(), l.numbers.end(), [](int n) { return n <= 24; }));
    if (GetParam().averageMode == 0) {
      EXPECT_EQ(l.rest, ",U" + std::to_string(up) + "D" + std::to_string(6 - up));
    } else {
      EXPECT_EQ(up % 2, 0);
    }
  }
  EXPECT_THAT(boxes(), IsEmpty());
  expectIdle(kBlue);
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ResultLines,
                         ::testing::Values(LineCase{"ConditionOff", 0, R"(\d\d(,\d\d){5},U[0-6]D[0-6])"},
                                           LineCase{"ConditionOn", 19, R"(\d\d(,\d\d){5})"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DuplicateCase {
  int predictions;
  std::vector<Box> notice;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << c.predictions; }

class Duplicates : public PredictionRunTest, public ::testing::WithParamInterface<DuplicateCase> {};

// Six numbers in the pool: every prediction is 01..06.
TEST_P(Duplicates, AreWrittenAgainAndCounted) {
  setPool(numbersFrom(1, 6), 3);
  setRuns(GetParam().predictions);
  predict();

  std::string expected;
  for (int i = 0; i < GetParam().predictions; ++i) expected += "01,02,03,04,05,06,U6D0\r\n";
  EXPECT_EQ(resultText(), expected);
  EXPECT_EQ(boxes(), GetParam().notice);
}

INSTANTIATE_TEST_SUITE_P(Counts, Duplicates,
                         ::testing::Values(DuplicateCase{1, {}},
                                           DuplicateCase{2, {{64, "重複したデータが1個ありました。"}}},
                                           DuplicateCase{5, {{64, "重複したデータが4個ありました。"}}}));

TEST_F(PredictionRunTest, PredictionsOfAnEarlierRunAreNoDuplicates) {
  setPool(numbersFrom(1, 6));
  setRuns(1);
  predict();
  clock->set(clock->now().addSeconds(1));
  predict();
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(resultText(), "01,02,03,04,05,06,U6D0\r\n");
}

// --- every prediction meets every condition ------------------------------------------------------------------

TEST_F(PredictionRunTest, EveryLineOfARunMeetsEveryCondition) {
  g.gWorkingDrawText = ",03,11,19,27,35,42,\r\n,01,05,15,31,36,38,\r\n,02,08,10,13,27,30,\r\n,07,11,19,22,37,41,\r\n";
  g.gDrawHistoryText = g.gWorkingDrawText;
  g.gOddEvenMode = 9;
  g.gIntervalSumMode = 2, g.gIntervalSumLow = 25, g.gIntervalSumHigh = 40;
  g.gCarryOverMode = 7, g.gPreviousDrawText = "03,11,19,27,35,42";
  g.gMinGapOn = 1, g.gMinGap = 2, g.gMaxGapOn = 1, g.gMaxGap = 15;
  g.gExcludeOn = 1, g.gExcludedNumbers[0] = "04", g.gExcludedNumbers[1] = "40", g.gExcludedCount = 2;
  g.gAdjacencyMode = 1;
  g.gAverageUpDownMode = 25;
  g.gChooseFromOn = 1;
  for (int n = 1; n <= 43; ++n) g.gNumberChecked[n - 1] = n % 7 != 0 ? 1 : 0;
  g.gSkipPastDraws = 1;
  setRuns(20);
  predict();

  EXPECT_THAT(boxes(), IsEmpty());
  const std::vector<ResultLine> lines = parseLines(resultText());
  ASSERT_EQ(lines.size(), 20u);
  ConditionSnapshot snap = engineConditions(g);
  refreshUpNumbers(snap);
  for (const ResultLine& l : lines) {
    EXPECT_EQ(failedConditions(snap, makeCandidate(l.numbers, snap)), 0) << record(l.numbers);
    EXPECT_EQ(l.rest, "");
  }
  expectIdle(kBlue);
}

// Fixed numbers stand in every prediction, however the sum was steered, and the sum is the
// target; their rings turn red wherever the ascending order puts them.
TEST_F(PredictionRunTest, FixedNumbersAndTheTargetSumHoldInEveryPrediction) {
  g.gIgnoreSum = 0, g.gTargetSum = 130;
  g.gFixedNumbersOn = 1, g.gFixedNumbersMode = 3;
  const std::vector<int> fixed = {29, 3, 41, 17};
  for (int i = 0; i < 4; ++i) g.gFixedNumbers[6 + i] = static_cast<std::uint8_t>(fixed[static_cast<std::size_t>(i)]);
  setRuns(20);
  predict();

  const std::vector<ResultLine> lines = parseLines(resultText());
  ASSERT_EQ(lines.size(), 20u);
  for (const ResultLine& l : lines) {
    EXPECT_EQ(std::accumulate(l.numbers.begin(), l.numbers.end(), 0), 130) << record(l.numbers);
    for (int n : fixed) EXPECT_THAT(l.numbers, Contains(n)) << record(l.numbers);
  }
  for (int i = 0; i < 6; ++i) {
    const int shown = std::stoi(main().numberLabel(i).caption());
    const bool isFixed = std::find(fixed.begin(), fixed.end(), shown) != fixed.end();
    EXPECT_EQ(main().numberRim(i).fillColor(), isFixed ? 0xFFu : 0xFFFFFFu) << shown;
  }
}

// The steering may give up after more than 30 steps with six different numbers that miss the
// target sum; such a candidate is drawn anew rather than shown. Scripted random values make
// the steering give up exactly so: 13 is fixed, 3 35 36 37 38 are drawn (sum 162, target
// 172), the first step moves 3 onto the fixed 13, the next 29 pick numbers that cannot move,
// and the 31st moves the second 13 to 23 (sum 182). The next attempt meets the target.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::deque<double> script) : script_(std::move(script)) {}
  double next() override {
    if (script_.empty()) return rest_.next();
    const double v = script_.front();
    script_.pop_front();
    return v;
  }
  void reseedFromTimer() override {}
  bool used() const { return script_.empty(); }

 private:
  std::deque<double> script_;
  SeededRandom rest_{3};
};

TEST_F(PredictionRunTest, ACandidateTheSteeringGaveUpOnIsDrawnAnew) {
  const std::vector<int> pool = {3, 10, 35, 36, 37, 38, 40};
  setPool(pool);
  g.gIgnoreSum = 0, g.gTargetSum = 172;
  g.gFixedNumbersOn = 1, g.gFixedNumbersMode = 0, g.gFixedNumbers[0] = 13;
  // The one shuffle pass riffles the pool: where each number stands then.
  std::vector<std::int16_t> order(pool.begin(), pool.end());
  for (int i = 0; i < 10; ++i) order = riffleOnce(order);
  auto pick = [&](int n) {
    const auto at = std::find(order.begin(), order.end(), n) - order.begin();
    return (static_cast<double>(at) + 0.5) / static_cast<double>(order.size());
  };
  std::deque<double> script = {0.0};  // one shuffle pass
  for (int n : {3, 3, 35, 36, 37, 38}) script.push_back(pick(n));  // the first draw is the fixed place's
  script.push_back(0.1);                                           // place 2: 3 becomes 13
  for (int i = 0; i < 29; ++i) script.push_back(0.5);              // place 4: 36 cannot move
  script.push_back(0.1);                                           // place 2: 13 becomes 23
  for (int n : {3, 10, 35, 36, 38, 40}) script.push_back(pick(n));  // 13 10 35 36 38 40: 172
  auto random = std::make_shared<ScriptedRandom>(script);
  services().random = random;
  predict();

  EXPECT_TRUE(random->used());
  EXPECT_EQ(ui.candidates, 2);
  EXPECT_THAT(shownNumbers(), ElementsAre("10", "13", "35", "36", "38", "40"));
}

// --- the weight-number pop-up before the run ------------------------------------------------------------

TEST_F(PredictionRunTest, NoPopupWhenEveryWeightNumberIsEmpty) {
  g.gShowWeightPopup = 1;
  predict();
  EXPECT_FALSE(forms::isLoaded("frmFav"));
  EXPECT_EQ(ui.candidates, 1);
}

// --- the four endings --------------------------------------------------------------------------------------------

TEST_F(PredictionRunTest, SinglePredictionEndsWithSoundBluePanelAndTheDrawCount) {
  g.gSoundOn = 1;
  g.gTargetSum = 120;  // the sum is not restricted: the run clears it
  setRuns(10);
  g.gMultiPrediction = 0;
  predict();

  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_TRUE(soundPlayed());
  expectIdle(kBlue);
  ASSERT_THAT(ui.drawCounts, Not(IsEmpty()));
  EXPECT_EQ(ui.candidates, 1);
  EXPECT_EQ(read("frmMain", "Label11", "caption"),
            "この出目までの抽選回数：" + std::to_string(ui.drawCounts.back()) + "回 U6D0");
  EXPECT_FALSE(std::filesystem::exists(file("DataFolder/" + resultFileName(clock->now()))));
  EXPECT_EQ(g.gTargetSum, 0);
  const auto numbers = shownNumbers();
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_THAT(numbers, Not(Contains("?")));
}

TEST_F(PredictionRunTest, StopBeforeTheFirstPredictionWritesAnEmptyResultFile) {
  g.gSoundOn = 1;
  setRuns(5);
  ui.setPumpHook([this] {
    ui.watch();
    if (main().Label11->caption() == "抽選中・・・" && main().Command10->enabled()) click("frmMain", "Command10");
  });
  predict();

  EXPECT_EQ(resultText(), "");
  EXPECT_FALSE(soundPlayed());
  EXPECT_THAT(boxes(), IsEmpty());
  expectIdle(kButtonFace);
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "");
  EXPECT_EQ(read("frmMain", "Command7", "visible"), "True");
}

TEST_F(PredictionRunTest, StopInTheMiddleWritesThePredictionsSoFar) {
  setRuns(5);
  ui.setPumpHook([this] {
    ui.watch();
    if (main().lblCnt->caption() == "2/5" && main().Command10->enabled()) click("frmMain", "Command10");
  });
  predict();

  EXPECT_EQ(parseLines(resultText()).size(), 2u);
  expectIdle(kButtonFace);
}

TEST_F(PredictionRunTest, NoToAQuestionWritesThePredictionsSoFar) {
  // All odd numbers only: the first prediction passes at once. Then the pool holds even
  // numbers only, and the odd/even level asks at its limit.
  setPool(numbersFrom(1, 11, 2));
  g.gOddEvenMode = 1;
  setRuns(3);
  bool switched = false;
  ui.setPumpHook([this, &switched] {
    ui.watch();
    if (!switched && main().lblCnt->caption() == "1/3") {
      switched = true;
      setPool(numbersFrom(2, 12, 2));
    }
  });
  answer(MsgResult::No);
  predict();

  const Box question{35, "「奇数偶数割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？"};
  EXPECT_THAT(boxes(), ElementsAre(question));
  EXPECT_EQ(resultText(), "01,03,05,07,09,11,U6D0\r\n");
  expectIdle(kButtonFace);
}

struct SaveCase {
  const char* name;
  std::vector<MsgResult> answers;
  bool folderMadeAtFirstQuestion;  // the user makes room for the file while the question is up
  int questions;
  bool written;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ResultFileWrite : public PredictionRunTest, public ::testing::WithParamInterface<SaveCase> {};

// A plain file stands where the data folder should be, so the result file cannot be written.
TEST_P(ResultFileWrite, AsksWhetherToRetryUntilWrittenOrDeclined) {
  const SaveCase& c = GetParam();
  std::filesystem::remove_all(file("DataFolder"));  // made by the start-up
  writeFile("DataFolder", "not a folder");
  ui.onBox = [this, &c] {
    if (!c.folderMadeAtFirstQuestion || std::filesystem::is_directory(file("DataFolder"))) return;
    std::filesystem::remove(file("DataFolder"));
    std::filesystem::create_directory(file("DataFolder"));
  };
  for (MsgResult r : c.answers) answer(r);
  setRuns(2);
  predict();

  const Box question{35, "結果データを保存中にエラーしました、再トライしますか？"};
  EXPECT_EQ(boxes(), std::vector<Box>(static_cast<std::size_t>(c.questions), question));
  EXPECT_EQ(parseLines(resultText()).size(), c.written ? 2u : 0u);
  expectIdle(kBlue);
}

INSTANTIATE_TEST_SUITE_P(Answers, ResultFileWrite,
                         ::testing::Values(SaveCase{"No", {MsgResult::No}, false, 1, false},
                                           SaveCase{"YesThenNo", {MsgResult::Yes, MsgResult::No}, false, 2, false},
                                           SaveCase{"YesAfterMakingRoom", {MsgResult::Yes}, true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fails at any step of the save: the same question, and no file, whole or partial,
// is left in the data folder when the user gives up.
TEST_F(PredictionRunTest, ResultFileOnAFailingDiskAsksAndLeavesNoFile) {
  for (files::SaveStep step :
       {files::SaveStep::Open, files::SaveStep::Write, files::SaveStep::Flush, files::SaveStep::Rename}) {
    const std::size_t shown = boxes().size();
    FailingDisk disk(step);
    answer(MsgResult::Yes);
    answer(MsgResult::No);
    setRuns(2);
    predict();

    const Box question{35, "結果データを保存中にエラーしました、再トライしますか？"};
    const std::vector<Box> all = boxes();
    EXPECT_EQ(std::vector<Box>(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end()),
              std::vector<Box>(2, question));
    EXPECT_EQ(disk.failures, 3);  // the first try, then two for the Yes
    EXPECT_TRUE(std::filesystem::is_empty(file("DataFolder")));
    expectIdle(kBlue);
  }
}

struct ErrorCase {
  const char* name;
  void (*setUp)();
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ErrorEnding : public PredictionRunTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorEnding, ReportsAndLeavesQuestionMarks) {
  g.gSoundOn = 1;
  setRuns(3);
  GetParam().setUp();
  predict();

  EXPECT_THAT(boxes(), ElementsAre(Box{48, "抽選中にエラーしました。"}));
  EXPECT_THAT(shownNumbers(), Each(std::string("?")));
  EXPECT_FALSE(std::filesystem::exists(resultPath()));
  EXPECT_FALSE(soundPlayed());
  EXPECT_TRUE(main().isShown());
  expectIdle(kButtonFace);
  EXPECT_EQ(read("frmMain", "Label11", "caption"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ErrorEnding,
    ::testing::Values(ErrorCase{"EmptyPool", [] { setPool({}); }},
                      ErrorCase{"PoolItemNoNumber", [] { setItemsOf({"x"}); }},
                      ErrorCase{"PoolNumberAbove43", [] { setPool({1, 2, 3, 4, 5, 44}); }},
                      ErrorCase{"ChooseFromWithNothingTicked", [] { g.gChooseFromOn = 1; }},
                      ErrorCase{"ExcludedEntryNoNumber",
                                [] { g.gExcludeOn = 1, g.gExcludedNumbers[0] = "x1", g.gExcludedCount = 1; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines collected before a failure are dropped: the next run's file holds its own lines only.
TEST_F(PredictionRunTest, AnErrorEndingLeavesNoLinesForTheNextRun) {
  std::vector<std::string> items = numberTexts(numbersFrom(1, 43), 10);
  items.push_back("44");
  setItemsOf(items);
  setRuns(255);
  predict();
  ASSERT_THAT(boxes(), ElementsAre(Box{48, "抽選中にエラーしました。"}));
  ASSERT_GT(ui.longestResultText, 0u) << "no prediction was accepted before the failure";
  EXPECT_THAT(g.gResultText, IsEmpty());

  setPool(numbersFrom(1, 43));
  setRuns(2);
  predict();
  EXPECT_EQ(parseLines(resultText()).size(), 2u);
}

TEST_F(PredictionRunTest, ClosingTheWindowDuringARunEndsTheProgramWithoutWriting) {
  setRuns(5);
  answer(MsgResult::Yes);  // "Kazusoraを終了します、よろしいですか？"
  ui.setPumpHook([this] {
    ui.watch();
    if (!ended() && main().lblCnt->caption() == "1/5") ua::close("frmMain");
  });
  // The window is gone before the press ends.
  EXPECT_EQ(ua::click("frmMain", "Command2").outcome, ua::Outcome::Ignored);

  EXPECT_TRUE(ended());
  EXPECT_THAT(boxes(), ElementsAre(Box{35, "Kazusoraを終了します、よろしいですか？"}));
  EXPECT_FALSE(std::filesystem::exists(resultPath()));
  EXPECT_EQ(g.gProgramEnding, 1);
}

}  // namespace
}  // namespace kz::testing
