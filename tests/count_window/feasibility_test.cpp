// The feasibility checks on the window, every way each one ends: what mFeasible, the stop
// flag, the please-wait window, List8 and the sort scratch list are left as, the messages of
// the full check, and the question after a sample past its attempts.
#include <gmock/gmock.h>

#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/window_access.h"
#include "count_window/feasibility_rules.h"
#include "count_window_fixture.h"
#include "platform/text.h"
#include "scripted_random.h"

namespace kz::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kFullCheckText =
    "しばらくしてもこのフォームから先に進まない場合は非常に結果が出にくい設定条件になっています。どうしてもこの条件で行いたい場合は"
    "「設定5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。また抽選日を重ねるうちに必然的にデータ数が増えていきます。"
    "その場合はデータ数によって待ち時間が長くなります。";

class Feasibility : public OpenCountWindow {
 protected:
  void SetUp() override {
    OpenCountWindow::SetUp();
    g.gSkipCheckPressed = 0;
    g.gFeasibilitySampleCount = 6000;
    count().showWaitWithSkip();
    front.clearLogs();
  }
  void TearDown() override {
    front.setPumpHook(nullptr);
    OpenCountWindow::TearDown();
  }
  void quick() { count().prcQuickFeasibilityCheck(); }
  void full() { count().prcFullFeasibilityCheck(); }
  std::uint8_t feasible() { return count().mFeasible; }
  bool waitUp() const { return forms::isLoaded("frmWait"); }
  std::string progress() const { return read("frmWait", "Label3", "caption"); }
  int scratchCount() const { return core::windowList("frmMain", "List2").listCount(); }

  // Five gaps of at least 9 span more than 42: no sample meets it.
  static void impossible() {
    g.gMinGapOn = 1;
    g.gMinGap = 9;
  }
  // Neither all odd nor all even: nearly every sample, the first among them.
  static void loose() { g.gOddEvenMode = 8; }

  // Sets the flag at the pump where `when` first holds.
  void setAt(std::uint8_t ModuleState::*flag, std::function<bool()> when) {
    front.setPumpHook([this, flag, when = std::move(when), done = false]() mutable {
      if (!done && when()) {
        done = true;
        g.*flag = 1;
      }
    });
  }
  // True from the first pump of the tests on: the sampling has shown its last progress text.
  std::function<bool()> testing(const std::string& lastSampling) {
    return [this, lastSampling, sampled = false]() mutable {
      if (!sampled) sampled = waitUp() && progress() == lastSampling;
      return sampled;
    };
  }
  std::function<bool()> afterPumps(int n) {
    return [n, turns = 0]() mutable { return ++turns == n; };
  }
};

// --- the quick check ------------------------------------------------------------------------------------------

TEST_F(Feasibility, QuickWithNothingToTestTouchesNothing) {
  count().List8->addItem("01,02,03,04,05,06");
  count().showWaitWithSkip().Label3->setCaption("40/1000");
  g.gSkipPastDraws = 1;  // no reason to sample on its own
  g.gFixedNumbersOn = 1;
  const std::uint64_t pumpsBefore = pumps();
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_EQ(count().List8->listCount(), 1);
  EXPECT_EQ(progress(), "40/1000");
  EXPECT_TRUE(waitUp());
  EXPECT_EQ(pumps(), pumpsBefore);
}

TEST_F(Feasibility, QuickWithTheWholeRangeHasNothingToTest) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(click("frmKosu", "Option4(2)"));
  count().UpDown14->setValue(5);
  count().UpDown15->setValue(42);
  quick();
  EXPECT_EQ(feasible(), 1);
  count().UpDown15->setValue(41);
  count().showWaitWithSkip();
  count().mFeasible = 0;
  quick();
  EXPECT_EQ(feasible(), 1);  // sampled and tested: a sample passed
  EXPECT_FALSE(waitUp());
}

TEST_F(Feasibility, QuickPassEndsAtOnce) {
  loose();
  count().List8->addItem("x");
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_FALSE(waitUp());
  EXPECT_EQ(count().List8->listCount(), 0);
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, QuickWhereEverySampleFails) {
  impossible();
  std::set<std::string> shown;
  front.setPumpHook([&] {
    if (waitUp()) shown.insert(progress());
  });
  quick();
  EXPECT_EQ(feasible(), 0);
  EXPECT_FALSE(waitUp());
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
  // Sampled, then tested: the tests' progress shown at the pump of the next sample.
  EXPECT_THAT(shown, Contains("1000/1000"));
  EXPECT_THAT(shown, Contains("980/1000"));
}

TEST_F(Feasibility, QuickCancelWhileSampling) {
  loose();
  setAt(&ModuleState::gStopProcessing, afterPumps(50));
  quick();
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(waitUp());  // left to the caller
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, QuickSkipWhileSamplingTestsNothing) {
  impossible();
  setAt(&ModuleState::gSkipCheckPressed, afterPumps(50));
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_TRUE(waitUp());
}

TEST_F(Feasibility, QuickSkipWhileTesting) {
  impossible();
  setAt(&ModuleState::gSkipCheckPressed, testing("1000/1000"));
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_FALSE(waitUp());
}

TEST_F(Feasibility, QuickCancelWhileTesting) {
  impossible();
  setAt(&ModuleState::gStopProcessing, testing("1000/1000"));
  quick();
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_FALSE(waitUp());
}

// The loop ends at a pass before it looks at the flags: 1 even with a cancel.
TEST_F(Feasibility, QuickPassBeatsACancel) {
  loose();
  setAt(&ModuleState::gStopProcessing, testing("1000/1000"));
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_EQ(g.gStopProcessing, 1);
}

TEST_F(Feasibility, QuickRunTimeErrorIsSilent) {
  ASSERT_TRUE(showPage(1));
  ASSERT_TRUE(click("frmKosu", "Option4(2)"));
  count().Label17->setCaption("x");
  core::windowList("frmMain", "List2").addItem("07");
  quick();
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_TRUE(waitUp());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(g.gStopProcessing, 0);
}

// The adjacency codes 8 and 9 are rolled per sample and never written.
TEST_F(Feasibility, TheAdjacencyCodeIsNeverWritten) {
  g.gAdjacencyMode = 9;
  g.gAdjacencyPercent = 100;  // at least one pair, every sample
  impossible();
  bool changed = false;
  front.setPumpHook([&] { changed = changed || g.gAdjacencyMode != 9; });
  quick();
  EXPECT_FALSE(changed);
  EXPECT_EQ(g.gAdjacencyMode, 9);
}

// The flags of the numbers at or above the average are recounted before the tests.
TEST_F(Feasibility, TheUpFlagsAreRecountedForTheAverageCode) {
  for (auto& f : g.gNumberUpFlags) f = 1;
  g.gAverageUpDownMode = 7;  // none of the six at or above the average: never with stale flags
  quick();
  EXPECT_EQ(feasible(), 1);
  EXPECT_LT(std::count(g.gNumberUpFlags.begin(), g.gNumberUpFlags.end(), 1), 43);
}

// --- the full check -------------------------------------------------------------------------------------------------

TEST_F(Feasibility, FullPassEndsQuietly) {
  loose();
  full();
  EXPECT_EQ(feasible(), 1);
  EXPECT_TRUE(waitUp());  // the caller closes it
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, FullReportNamesWhatTheLastSampleFailedAndListsTheSamples) {
  impossible();
  g.gFixedNumbersOn = 1;
  g.gFixedNumbersMode = 0;
  g.gFixedNumbers[0] = 7;
  g.gFeasibilityAddToList = 1;
  std::vector<std::string> shown;
  front.setPumpHook([&] {
    if (waitUp() && (shown.empty() || shown.back() != progress())) shown.push_back(progress());
  });
  full();
  EXPECT_EQ(feasible(), 0);
  EXPECT_FALSE(waitUp());
  EXPECT_EQ(g.gStopProcessing, 0);
  // 100 rows in the table, both weekdays.
  EXPECT_THAT(boxes(), ElementsAre(Box{64, std::string(count_window::kUnmetConditionsOpening) +
                                               "「最小値を設定する」「数値の個別設定」「総数」「データ数」"}));
  ASSERT_EQ(count().List8->listCount(), 6000);
  for (int i = 1; i < 6000; ++i) EXPECT_LT(count().List8->list(i - 1), count().List8->list(i));
  EXPECT_NE(count().List8->list(0).find("07"), std::string::npos);
  EXPECT_THAT(shown, Contains("6000/6000"));
  EXPECT_THAT(shown, Contains("5980/6000"));
}

TEST_F(Feasibility, FullReportWithoutTheListLeavesList8Empty) {
  impossible();
  g.gIgnoreSum = 1;
  count().Label31->setCaption("木データ");
  full();
  EXPECT_THAT(boxes(), ElementsAre(Box{64, std::string(count_window::kUnmetConditionsOpening) +
                                               "「最小値を設定する」「データ数、木データ」"}));
  EXPECT_EQ(count().List8->listCount(), 0);
}

TEST_F(Feasibility, FullCancelWhileSampling) {
  impossible();
  setAt(&ModuleState::gStopProcessing, afterPumps(100));
  full();
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(waitUp());
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, FullSkipWhileSampling) {
  impossible();
  setAt(&ModuleState::gSkipCheckPressed, afterPumps(100));
  full();
  EXPECT_EQ(feasible(), 1);
  EXPECT_EQ(count().List8->listCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, FullSkipWhileTesting) {
  impossible();
  g.gFeasibilityAddToList = 1;
  setAt(&ModuleState::gSkipCheckPressed, testing("6000/6000"));
  full();
  EXPECT_EQ(feasible(), 1);
  EXPECT_EQ(count().List8->listCount(), 0);
  EXPECT_THAT(boxes(), IsEmpty());
}

// Cancel and quit come before a pass.
TEST_F(Feasibility, FullCancelWhileTestingBeatsAPass) {
  loose();
  setAt(&ModuleState::gStopProcessing, testing("6000/6000"));
  full();
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(waitUp());
  EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(Feasibility, FullQuitWhileTheListFillsShowsNoMessage) {
  impossible();
  g.gFeasibilityAddToList = 1;
  setAt(&ModuleState::gQuitRequested, [this] { return count().List8->listCount() == 10; });
  full();
  g.gQuitRequested = 0;
  EXPECT_EQ(count().List8->listCount(), 6000);
  EXPECT_FALSE(waitUp());
  EXPECT_THAT(boxes(), IsEmpty());
  EXPECT_EQ(feasible(), 0);
}

TEST_F(Feasibility, FullRunTimeErrorEndsInItsMessage) {
  loose();
  front.setPumpHook([n = 0]() mutable {
    if (++n == 30) throw std::runtime_error("a failure");
  });
  full();
  front.setPumpHook(nullptr);
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_FALSE(waitUp());
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), ElementsAre(Box{48, "「条件が可能か、おおよそ調べる」際にエラーしました。"}));
}

// --- a sample past its attempts -----------------------------------------------------------------------------------------

constexpr const char* kTooRare =
    "総数が非常に出にくい値になっています。どうしてもこの総数で行いたい場合は「設定5」タブの「条件が可能か、おおよそ調べる」のチェックを外して下さい。";
constexpr const char* kTooRareQuestion = "総数が非常に出にくい値になっていますが、このままチェックしますか？";

// 01 and 43 fixed at the sum 56 leave 12 for four numbers: no attempt reaches it.
TEST_F(Feasibility, TooRareWithoutSamples) {
  loose();
  g.gTargetSum = 56;
  g.gFixedNumbersOn = 1;
  g.gFixedNumbersMode = 1;
  g.gFixedNumbers[1] = 1;
  g.gFixedNumbers[2] = 43;
  quick();  // gives up silently after 200,000 attempts
  EXPECT_EQ(feasible(), 0);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(waitUp());
  EXPECT_THAT(boxes(), IsEmpty());
  full();
  EXPECT_EQ(feasible(), 0);
  EXPECT_FALSE(waitUp());
  EXPECT_EQ(scratchCount(), 0);
  EXPECT_THAT(boxes(), ElementsAre(Box{64, kTooRare}));
}

// Two samples hit at once, then every attempt misses: the question.
class TooRareAsked : public Feasibility {
 protected:
  void SetUp() override {
    Feasibility::SetUp();
    auto random = std::make_shared<ScriptedRandom>();
    // Constant values that hit 130 with the last number aimed (five draws each), two
    // different combinations; then 0 for ever, which gives 01 to 06.
    std::vector<std::vector<std::uint8_t>> found;
    for (double v = 0.0; v < 1.0 && found.size() < 2; v += 0.001) {
      ScriptedRandom r;
      r.value = v;
      count_window::SampleNumbers six = count_window::drawAttempt({}, 130, r);
      std::sort(six.begin(), six.end());
      const std::vector<std::uint8_t> combination(six.begin(), six.end());
      if (std::accumulate(six.begin(), six.end(), 0) != 130 || r.reseeds != 5) continue;
      if (!found.empty() && found[0] == combination) continue;
      found.push_back(combination);
      for (int k = 0; k < 5; ++k) random->script.push_back(v);
    }
    ASSERT_EQ(found.size(), 2u);
    services().random = random;
  }
};

TEST_F(TooRareAsked, NoEndsTheCheck) {
  impossible();
  answer(MsgResult::No);
  full();
  EXPECT_EQ(feasible(), 0);
  EXPECT_FALSE(waitUp());
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kTooRareQuestion}));
}

// Yes goes on with the two samples behind the please-wait window, which can still skip.
TEST_F(TooRareAsked, YesTestsTheSamplesKeptBehindThePleaseWaitWindow) {
  impossible();
  g.gFeasibilityAddToList = 1;
  answer(MsgResult::Yes);
  bool waitShownAgain = false;
  front.setPumpHook([&] {
    if (boxes().empty() || !waitUp()) return;
    auto& wait = forms::instance<shared_windows::frmWait>();
    waitShownAgain = wait.isShown() && wait.cmdSkip->visible() && wait.cmdSkip->enabled() &&
                     wait.Label2->caption() == kFullCheckText;
  });
  full();
  EXPECT_TRUE(waitShownAgain);
  EXPECT_EQ(feasible(), 0);
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kTooRareQuestion},
                                   Box{64, std::string(count_window::kUnmetConditionsOpening) +
                                               "「最小値を設定する」「総数」「データ数」"}));
  EXPECT_EQ(count().List8->listCount(), 2);
}

TEST_F(TooRareAsked, AfterAYesTheSkipButtonStillWorks) {
  impossible();
  answer(MsgResult::Yes);
  setAt(&ModuleState::gSkipCheckPressed, [this] { return !boxes().empty() && waitUp(); });
  full();
  EXPECT_EQ(feasible(), 1);
  EXPECT_THAT(boxes(), ElementsAre(Box{35, kTooRareQuestion}));
}

}  // namespace
}  // namespace kz::testing
