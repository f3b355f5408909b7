/*
 * Exercises the candidate draw in three parts: which fixed numbers are in force for each layout
 * mode, how DrawSettings is taken from the state, and how a list box is read as a pool of numbers.
 * Most tests then run prcDrawCandidate against a seeded random source. SetUp and TearDown reset
 * the global state g and swap the shared random service in and back out. The hooks count pump and
 * stir calls and answer the question to continue. Counters carry over between calls, so a test can
 * set drawCount just below a threshold to reach the uniform choice or the question at once.
 */
#include "core/candidate_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/window_access.h"
#include "forms/form.h"
#include "forms/list_box.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz {
namespace {

using Six = std::array<std::uint8_t, 6>;

// A pool held as plain numbers, for tests that do not need a list box.
class VectorPool : public NumberPool {
 public:
  explicit VectorPool(std::vector<int> items) : items_(std::move(items)) {}
  int size() const override { return static_cast<int>(items_.size()); }
  int number(int i) const override {
    // An index out of range throws std::runtime_error, the same error the list pool gives past its
    // end, so the draw sees one kind of failure from either pool.
    if (i < 0 || i >= size()) throw std::runtime_error("no item");
    return items_[i];
  }

 private:
  std::vector<int> items_;
};

// A window with one list, where the pool lives as it does in the main window.
class frmPoolHolder : public forms::Form {
 public:
  frmPoolHolder() : Form(design()) {}
  // The design is a function-local static, built on first use and shared by every instance. Its
  // one ListBox is named List1, which is the name the tests pass to core::windowList.
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{
        "frmPoolHolder", "", 0, 0, 3000, 3000, {}, {{forms::ControlType::ListBox, "List1", -1, "", 0, 0, 1500, 1500, ""}}};
    return d;
  }
};

// Holds 1 to 43 once each (iota starts at 1), so every number is equally likely to be drawn.
VectorPool allNumbers() {
  std::vector<int> v(43);
  std::iota(v.begin(), v.end(), 1);
  return VectorPool(v);
}

int sumOf(const Six& n) { return std::accumulate(n.begin(), n.end(), 0); }
// Takes the numbers by value, so sorting never reorders the caller's result. After the sort,
// adjacent_find finds any repeated number.
bool distinct(Six n) {
  std::sort(n.begin(), n.end());
  return std::adjacent_find(n.begin(), n.end()) == n.end();
}

class CandidateDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    // The previous random service is kept here and put back in TearDown, so later tests see the
    // source they had before.
    savedRandom = services().random;
    // Seed 5 makes every run of these tests draw the same sequence.
    random = std::make_shared<SeededRandom>(5);
    services().random = random;
    hooks.pump = [this] { ++pumps; };
    hooks.stir = [this] { ++stirs; };
    // Yes resets the counters as the run does; a test that asks more than a few times
    // is stuck, so later questions are answered No.
    hooks.askToContinue = [this] {
      // When answerYes is false, && skips ++questions, so the next line does the counting in that
      // case. Either way, each question is counted exactly once.
      const bool yes = answerYes && ++questions <= 3;
      if (!answerYes) ++questions;
      // A Yes sets the draw count back to zero and keeps steerSteps and lastDrawn, so the draw
      // goes on from a fresh count.
      if (yes) counters = DrawCounters{0, counters.steerSteps, counters.lastDrawn};
      return yes;
    };
  }
  void TearDown() override {
    services().random = savedRandom;
    // Tests that register frmPoolHolder leave a form behind, and it is cleared here before the
    // state is reset.
    forms::resetForms();
    resetState();
  }

  DrawOutcome draw(const DrawSettings& s, const NumberPool& pool) {
    // steerSteps is zeroed before every call because tests check the steps of a single draw.
    // drawCount and lastDrawn are left as the test set them.
    counters.steerSteps = 0;
    return prcDrawCandidate(s, pool, counters, hooks, numbers);
  }

  std::shared_ptr<Random> savedRandom;
  std::shared_ptr<SeededRandom> random;
  DrawHooks hooks;
  DrawCounters counters;
  Six numbers{};
  int pumps = 0, stirs = 0, questions = 0;
  bool answerYes = true;
};

TEST_F(CandidateDrawTest, FixedNumbersInForceFollowTheLayout) {
  // gFixedNumbers[i] is set to i + 11, so each expected value below shows which slot it came from.
  // For example, 14 is slot 3.
  for (int i = 0; i < 10; ++i) g.gFixedNumbers[i] = static_cast<std::uint8_t>(i + 11);
  struct Row {
    int on, mode;
    std::vector<int> expected;
  };
  // Mode m takes m + 1 slots starting at slot 0, 1, 3 or 6. Mode 7 gives the same four numbers as
  // mode 3, and while fixed numbers are off nothing is in force, whatever the mode.
  const Row rows[] = {
      {0, 2, {}}, {1, 0, {11}}, {1, 1, {12, 13}}, {1, 2, {14, 15, 16}}, {1, 3, {17, 18, 19, 20}}, {1, 7, {17, 18, 19, 20}},
  };
  for (const Row& r : rows) {
    g.gFixedNumbersOn = static_cast<std::uint8_t>(r.on);
    g.gFixedNumbersMode = static_cast<std::uint8_t>(r.mode);
    const FixedNumbers f = fixedNumbersInForce(g);
    // This is an ASSERT so that the loop below never indexes past the expected list. The mode is
    // streamed to show which row failed.
    ASSERT_EQ(f.count, static_cast<int>(r.expected.size())) << r.mode;
    for (int k = 0; k < f.count; ++k) EXPECT_EQ(f.values[k], r.expected[k]);
  }
}

TEST_F(CandidateDrawTest, SettingsTakeTheTargetOnlyWhileTheSumIsRestricted) {
  g.gTargetSum = 120;
  // While the sum is restricted the target is copied as set. Once the sum is ignored the target
  // reads 0, and the pool size is passed through either way.
  EXPECT_EQ(DrawSettings::fromState(g, 43).targetSum, 120);
  g.gIgnoreSum = 1;
  const DrawSettings s = DrawSettings::fromState(g, 43);
  EXPECT_TRUE(s.ignoreSum);
  EXPECT_EQ(s.targetSum, 0);
  EXPECT_EQ(s.poolSize, 43);
}

TEST_F(CandidateDrawTest, ListPoolReadsItemsAsNumbersAndFailsOnAnythingElse) {
  forms::registerForm<frmPoolHolder>();
  forms::ListBox& list = core::windowList("frmPoolHolder", "List1");
  // Covers "05" with a leading zero, plain "5", the upper end "43", a non-number and an empty
  // item.
  for (const char* item : {"05", "5", "43", "x", ""}) list.addItem(item);
  const ListNumberPool pool(list);
  EXPECT_EQ(pool.size(), 5);
  EXPECT_EQ(pool.number(0), 5);
  EXPECT_EQ(pool.number(1), 5);
  EXPECT_EQ(pool.number(2), 43);
  EXPECT_THROW(pool.number(3), std::runtime_error);
  EXPECT_THROW(pool.number(4), std::runtime_error);
  EXPECT_THROW(pool.number(5), std::runtime_error);  // past the end
}

TEST_F(CandidateDrawTest, EmptyPoolEndsTheRunWithAnError) {
  forms::registerForm<frmPoolHolder>();
  const ListNumberPool pool(core::windowList("frmPoolHolder", "List1"));
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = 0;
  // With no items and a pool size of 0, the draw throws instead of looping in search of a number.
  EXPECT_THROW(draw(s, pool), std::runtime_error);
}

TEST_F(CandidateDrawTest, WithTheSumIgnoredSixDifferentNumbersStayAsDrawn) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = pool.size();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
    EXPECT_TRUE(distinct(numbers));
    // Even with the sum ignored, each draw counts one steering step, and that step leaves the
    // numbers unchanged.
    EXPECT_EQ(counters.steerSteps, 1);  // one step that changes nothing
  }
  // gCurrentNumbers is checked from index 1, so places 1 to 6 hold the last draw in order.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g.gCurrentNumbers[i + 1], numbers[i]);
}

TEST_F(CandidateDrawTest, EveryDrawnNumberAndEveryStepIsStirredFirst) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = pool.size();
  ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
  // Each number drawn (refused ones too) and the one steering step.
  EXPECT_EQ(stirs, counters.drawCount + 1);
  // Each of the six places takes at least one draw, so six is the smallest possible count.
  EXPECT_GE(counters.drawCount, 6);
  EXPECT_GT(pumps, counters.drawCount);
}

TEST_F(CandidateDrawTest, SteersOntoTheTargetSum) {
  const VectorPool pool = allNumbers();
  // These targets lie between 21, the sum of 1 to 6, and 243, the sum of 38 to 43.
  for (int target : {40, 60, 132, 200, 230}) {
    DrawSettings s;
    s.targetSum = target;
    s.poolSize = pool.size();
    int onTarget = 0;
    for (int i = 0; i < 40; ++i) {
      // Clearing the counters before each attempt keeps drawCount far below the uniform and
      // question thresholds.
      counters = {};
      ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
      if (distinct(numbers)) {
        EXPECT_EQ(sumOf(numbers), target) << target;
        ++onTarget;
      } else {
        EXPECT_GT(counters.steerSteps, kMaxSteerSteps);  // only a stuck steering leaves repeats
      }
    }
    EXPECT_GT(onTarget, 0) << target;
  }
}

TEST_F(CandidateDrawTest, SteeringNeverMovesAFixedNumber) {
  const VectorPool pool = allNumbers();
  struct Row {
    std::vector<std::uint8_t> fixed;
    int target;
  };
  const Row rows[] = {
      {{40}, 60},         {{1}, 190},           {{43, 42}, 100},       {{1, 2}, 150},
      {{20, 21, 22}, 70}, {{5, 38, 17}, 180},   {{1, 2, 3, 4}, 80},    {{40, 41, 42, 43}, 180},
  };
  for (const Row& r : rows) {
    DrawSettings s;
    s.targetSum = r.target;
    s.poolSize = pool.size();
    s.fixed.count = static_cast<int>(r.fixed.size());
    // Fixed numbers fill values from the front, in the order the row lists them.
    std::copy(r.fixed.begin(), r.fixed.end(), s.fixed.values.begin());
    int accepted = 0;
    for (int i = 0; i < 60; ++i) {
      counters = {};
      ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
      // The fixed numbers keep the first places, whatever the steering did.
      for (std::size_t k = 0; k < r.fixed.size(); ++k) ASSERT_EQ(numbers[k], r.fixed[k]) << r.target;
      if (distinct(numbers)) {
        EXPECT_EQ(sumOf(numbers), r.target);
        ++accepted;
      }
    }
    EXPECT_GT(accepted, 0) << r.target;
  }
}

TEST_F(CandidateDrawTest, AStepThatWouldLeave1To43ChangesNothing) {
  // Fixed 1, 2, 3, 4 and target 21: only 5 and 6 complete it, every attempt starts above the
  // target, and a step may subtract only from an open number greater than the difference.
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.targetSum = 21;
  s.poolSize = pool.size();
  s.fixed.count = 4;
  s.fixed.values = {1, 2, 3, 4};
  // Each attempt must stay within 1 to 43, even when no step can bring the sum down to 21.
  for (int i = 0; i < 30; ++i) {
    counters = {};
    ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
    for (std::uint8_t n : numbers) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 43);
    }
    if (distinct(numbers)) {
      EXPECT_EQ(sumOf(numbers), 21);
    }
  }
}

TEST_F(CandidateDrawTest, TheUniformChoiceStartsAtDraw250000) {
  // Every item is 5, so any first number other than 5 can only come from the uniform choice over 1
  // to 43.
  const VectorPool fives(std::vector<int>(10, 5));
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = fives.size();
  for (int seed = 1; seed <= 5; ++seed) {
    // Reseeding the shared SeededRandom makes each of the five runs repeatable on its own.
    random->seed(seed);
    counters = {};
    counters.drawCount = kUniformDrawFrom - 2;  // the next is draw 249999: from the pool
    ASSERT_EQ(draw(s, fives), DrawOutcome::Drawn);
    EXPECT_EQ(numbers[0], 5);
    EXPECT_TRUE(distinct(numbers));  // the other places come from 1 to 43
  }
  int notFive = 0;
  for (int seed = 1; seed <= 5; ++seed) {
    random->seed(seed);
    counters = {};
    counters.drawCount = kUniformDrawFrom - 1;  // the next is draw 250000: uniform
    ASSERT_EQ(draw(s, fives), DrawOutcome::Drawn);
    notFive += numbers[0] != 5;
  }
  EXPECT_GT(notFive, 0);
}

TEST_F(CandidateDrawTest, APoolOfOneNumberIsRefusedUntilTheUniformChoice) {
  const VectorPool sevens(std::vector<int>(3, 7));
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = sevens.size();
  // Trace: draw kUniformDrawFrom − 99 takes the first 7, and the 98 draws after it are refused as
  // repeats. From kUniformDrawFrom on, five more places need at least five draws, so the count
  // ends at kUniformDrawFrom + 4 or later.
  counters.drawCount = kUniformDrawFrom - 100;
  ASSERT_EQ(draw(s, sevens), DrawOutcome::Drawn);
  EXPECT_EQ(numbers[0], 7);
  EXPECT_TRUE(distinct(numbers));
  EXPECT_GE(counters.drawCount, kUniformDrawFrom + 4);  // every refused 7 counted
}

TEST_F(CandidateDrawTest, QuestionComesAbove500000AndYesOffersTheLastNumberAgain) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = pool.size();
  // The count stays below 30, so the question came only once and the Yes restarted the count.
  counters.drawCount = kDrawQuestionAbove - 1;  // draw 500000 still draws, the next asks
  ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
  EXPECT_EQ(questions, 1);
  // Places 2 to 6 after the reset (the repeat offered again was refused).
  EXPECT_GE(counters.drawCount, 5);
  EXPECT_LT(counters.drawCount, 30);
  EXPECT_TRUE(distinct(numbers));
}

TEST_F(CandidateDrawTest, AfterYesTheLastNumberCanTakeAFreshPlace) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = pool.size();
  // Here the count is already at the threshold, so the first place asks at once. After the Yes,
  // lastDrawn 17 is offered for the empty first place and kept.
  counters.drawCount = kDrawQuestionAbove;
  counters.lastDrawn = 17;
  ASSERT_EQ(draw(s, pool), DrawOutcome::Drawn);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(numbers[0], 17);
  EXPECT_GE(counters.drawCount, 5);
  EXPECT_LT(counters.drawCount, 30);
}

TEST_F(CandidateDrawTest, AnyOtherAnswerOrAQuitEndsTheDraw) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.ignoreSum = true;
  s.poolSize = pool.size();
  // With No, questions is counted on the path where answerYes short-circuits.
  answerYes = false;
  counters.drawCount = kDrawQuestionAbove;
  EXPECT_EQ(draw(s, pool), DrawOutcome::Declined);
  EXPECT_EQ(questions, 1);

  // With gQuitRequested set, the draw returns Interrupted without asking, so the question count
  // stays at the 1 left from the draw above.
  g.gQuitRequested = 1;  // no question while the program is ending
  counters.drawCount = kDrawQuestionAbove;
  EXPECT_EQ(draw(s, pool), DrawOutcome::Interrupted);
  EXPECT_EQ(questions, 1);
}

TEST_F(CandidateDrawTest, AnUnreachableTargetRedrawsUntilTheQuestion) {
  // 21 is only 1 to 6; with 43 and 42 fixed no attempt ever reaches it.
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.targetSum = 21;
  s.poolSize = pool.size();
  s.fixed.count = 2;
  // 43 + 42 is already 85, well above 21, so every attempt misses and the draw repeats until the
  // count passes the question threshold.
  s.fixed.values = {43, 42};
  answerYes = false;
  // Starting 3000 draws below the threshold keeps the number of repeats small.
  counters.drawCount = kDrawQuestionAbove - 3000;
  EXPECT_EQ(draw(s, pool), DrawOutcome::Declined);
  EXPECT_EQ(questions, 1);
}

TEST_F(CandidateDrawTest, AStopRequestSeenInThePumpEndsTheDraw) {
  const VectorPool pool = allNumbers();
  DrawSettings s;
  s.targetSum = 21;
  s.poolSize = pool.size();
  hooks.pump = [this] {
    // The stop flag is set on the 40th pump. The draw must return within one more pump, which
    // gives the bound of 41 below.
    if (++pumps == 40) g.gStopProcessing = 1;
  };
  EXPECT_EQ(draw(s, pool), DrawOutcome::Interrupted);
  EXPECT_LE(pumps, 41);
}

}  // namespace
}  // namespace kz
