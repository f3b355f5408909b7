/*
 * Tests the sum pools of the sum window. It covers the zone odds that admit sums never seen in the
 * range, and reading the range's CRLF-ended sum text into the all, odd and even pools. It also
 * covers building those pools with unseen sums admitted by random picks, writing them to lst1All,
 * lst2All, lst3All and lstTempAll through prcBuildSumPools, and reading them back. The last part
 * plans shuffle passes from the settings and runs them on the lists through the walk.
 * prcShuffleSumPools is checked for its please-wait window, the busy-command guard and quit
 * handling.
 */
#include "sum_window/sum_pools.h"

#include <gtest/gtest.h>

#include <string>

#include "core/list_shuffles.h"
#include "sum_values_fixture.h"

namespace kz::sum_window {
namespace {

using testing::Box;
using testing::Items;
using testing::SumValuesTest;

// Every sum from 21 to 243 but the given ones, one a line.
std::string sumsTextWithout(std::initializer_list<int> missing) {
  // Every line ends in "\r\n", because readRangeSums fails on text without a line end. That gives
  // 223 lines, minus the sums left out.
  std::string text;
  for (int s = 21; s <= 243; ++s)
    if (std::find(missing.begin(), missing.end(), s) == missing.end()) text += std::to_string(s) + "\r\n";
  return text;
}

// Zone bounds are inclusive on the inner side. 39 gets 30 and 40 gets 15; 69 gets 15 and 70 gets
// 3; 194 gets 3 and 195 gets 15; 224 gets 15 and 225 gets 30.
TEST(UnseenSumOdds, ZonesWithTheDefaultBounds) {
  const UnseenSumRule rule;  // the settings' defaults: 40/224 at 1 in 30, 70/194 at 1 in 3, 1 in 15 between
  struct Case {
    int sum, odds;
  };
  const Case cases[] = {{21, 30}, {39, 30}, {40, 15},  {69, 15},  {70, 3},  {194, 3},
                        {195, 15}, {224, 15}, {225, 30}, {243, 30}, {120, 3}};
  for (const Case& c : cases) EXPECT_EQ(unseenSumOdds(c.sum, rule), c.odds) << c.sum;
}

// fromState puts Rule1's odds outside Rule1's bounds, Rule2's odds between the two bounds, and
// OtherOdds inside Rule2's bounds. With these settings, 29 gives 250, 30 gives 7 and 80 gives 2.
TEST(UnseenSumOdds, RuleComesFromTheSettingsWithTheInnerOddsFromOther) {
  ModuleState s;
  s.gUnseenRule1Low = 30, s.gUnseenRule1High = 234, s.gUnseenRule1Odds = 250;
  s.gUnseenRule2Low = 80, s.gUnseenRule2High = 184, s.gUnseenRule2Odds = 7, s.gUnseenOtherOdds = 2;
  const UnseenSumRule rule = UnseenSumRule::fromState(s);
  EXPECT_EQ(unseenSumOdds(29, rule), 250);
  EXPECT_EQ(unseenSumOdds(30, rule), 7);
  EXPECT_EQ(unseenSumOdds(80, rule), 2);
  EXPECT_EQ(unseenSumOdds(185, rule), 7);
  EXPECT_EQ(unseenSumOdds(235, rule), 250);
}

class SumPoolsTest : public SumValuesTest {};

// The trailing "55" has no line end and is dropped. The empty line is kept as "", counted in
// rangeCount and filed with the even sums. " 99" and "123" go to odd because their last character
// is odd.
TEST_F(SumPoolsTest, ReadSplitsByTheLastDigitAndReadsNothingAfterTheLastLineEnd) {
  const auto pools = readRangeSums("148\r\n21\r\n100\r\n 99x\r\n77  \r\n1234\r\n\r\n55", walk());
  ASSERT_TRUE(pools);
  // At most three characters, trailing blanks removed: " 99x" gives " 99", "1234" gives "123".
  EXPECT_EQ(pools->all, (Items{"148", "21", "100", " 99", "77", "123", ""}));
  EXPECT_EQ(pools->odd, (Items{"21", " 99", "77", "123"}));
  EXPECT_EQ(pools->even, (Items{"148", "100", ""}));
  EXPECT_EQ(pools->rangeCount, 7u);
  EXPECT_EQ(walkPumps, 7);  // one a line
}

// 32767 lines are read, but one more line makes the read fail.
TEST_F(SumPoolsTest, ReadFailsWithoutALineEndOrBeyondTheLineCounter) {
  EXPECT_FALSE(readRangeSums("", walk()));
  EXPECT_FALSE(readRangeSums("120", walk()));
  std::string text;
  for (int i = 0; i < 32767; ++i) text += "120\r\n";
  EXPECT_TRUE(readRangeSums(text, {}));
  EXPECT_FALSE(readRangeSums(text + "121\r\n", {}));
}

// The stop at pump 2 keeps "100" and "101". No stirring happens, so no admission pick ran, even
// though r = 0 would admit every unseen sum.
TEST_F(SumPoolsTest, StopDuringTheReadKeepsTheSumsReadAndAdmitsNothing) {
  onPump = [](int n) {
    if (n == 2) g.gStopProcessing = 1;
  };
  random->value = 0.0;  // every admission would succeed
  const auto pools = buildSumPools("100\r\n101\r\n102\r\n103\r\n", true, UnseenSumRule{}, walk());
  ASSERT_TRUE(pools);
  EXPECT_EQ(pools->all, (Items{"100", "101"}));
  EXPECT_EQ(stirs, 0);
}

// After the 219 range sums, the four left-out sums are appended in ascending order, each to its
// parity pool after that pool's own range sums, which end with 241 and 242.
TEST_F(SumPoolsTest, OddsOfOneAdmitEveryUnseenSumIntoEveryPoolAscending) {
  UnseenSumRule everyOne;
  everyOne.outerOdds = everyOne.innerOdds = everyOne.betweenOdds = 1;
  random->value = 0.999999;
  const auto pools = buildSumPools(sumsTextWithout({21, 22, 120, 243}), true, everyOne, walk());
  ASSERT_TRUE(pools);
  EXPECT_EQ(pools->rangeCount, 219u);
  EXPECT_EQ(Items(pools->all.begin() + 219, pools->all.end()), (Items{"21", "22", "120", "243"}));
  EXPECT_EQ(Items(pools->odd.end() - 3, pools->odd.end()), (Items{"241", "21", "243"}));
  EXPECT_EQ(Items(pools->even.end() - 3, pools->even.end()), (Items{"242", "22", "120"}));
}

// The script runs in order. 0.0 admits 23 to all, 0.99 refuses 24 there, 0.99 refuses 23 for odd,
// and 0.0 admits 24 for even. That makes all 221 + 1 = 222 sums and leaves 243 last in odd. Each
// pick costs one stirring and one reseed.
TEST_F(SumPoolsTest, EachUnseenSumIsOnePickPerPassAndThePassesAreIndependent) {
  // 23 and 24 never came: the all-sums pass draws for 23 and 24, the odd pass for 23, the even
  // pass for 24, in that order, each pick preceded by the stirring.
  random->script = {0.0, 0.99, 0.99, 0.0};
  const auto pools = buildSumPools(sumsTextWithout({23, 24}), true, UnseenSumRule{}, walk());
  ASSERT_TRUE(pools);
  EXPECT_EQ(pools->all.back(), "23");
  EXPECT_EQ(pools->all.size(), 222u);
  EXPECT_EQ(pools->odd.back(), "243");
  EXPECT_EQ(pools->even.back(), "24");
  EXPECT_EQ(stirs, 4);
  EXPECT_EQ(random->reseeds, 4);
}

// "021" counts as sum 21 by value, so nothing is unseen: all matches rangeCount and no stirring
// happens. The text itself goes into odd unchanged.
TEST_F(SumPoolsTest, SumsAreSeenByValue) {
  random->value = 0.0;  // admit whatever is unseen
  const auto pools = buildSumPools(sumsTextWithout({21}) + "021\r\n", true, UnseenSumRule{}, walk());
  ASSERT_TRUE(pools);
  EXPECT_EQ(pools->all.size(), pools->rangeCount);
  EXPECT_EQ(pools->odd.back(), "021");
  EXPECT_EQ(stirs, 0);
}

// The build replaces the lists, so "old" is gone. lstTempAll sorts as text, which puts "100"
// before "21". With odds of one, every sum from 21 to 243 except 21, 99 and 100 is admitted, 220
// in all, yet lstTempAll still holds only the range sums.
TEST_F(SumPoolsTest, BuildWritesTheListsAndTheSortedRangeSumsWithoutUnseenOnes) {
  auto& w = mainWindow();
  setItems(*w.lst1All, {"old"});
  g.gWorkingSumsText = "100\r\n21\r\n99\r\n100\r\n";
  g.gAddUnseenSums = 0;
  prcBuildSumPools();
  EXPECT_EQ(items(*w.lst1All), (Items{"100", "21", "99", "100"}));
  EXPECT_EQ(items(*w.lst2All), (Items{"21", "99"}));
  EXPECT_EQ(items(*w.lst3All), (Items{"100", "100"}));
  EXPECT_EQ(items(*w.lstTempAll), (Items{"100", "100", "21", "99"}));  // sorted as text

  g.gAddUnseenSums = 1;
  g.gUnseenRule1Odds = g.gUnseenRule2Odds = g.gUnseenOtherOdds = 1;
  prcBuildSumPools();
  EXPECT_EQ(w.lst1All->listCount(), 4 + 220);  // every sum but 21, 99 and 100 admitted
  EXPECT_EQ(items(*w.lstTempAll), (Items{"100", "100", "21", "99"}));
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(boxes().empty());
}

// "120" has no line end, so the build fails. All four lists are cleared, the please-wait window is
// closed and gStopProcessing is set. The message box appears only when gQuitRequested is 0.
TEST_F(SumPoolsTest, BuildFailureClearsTheListsAndWarnsUnlessTheProgramEnds) {
  for (const std::uint8_t quit : {0, 1}) {
    SCOPED_TRACE(int(quit));
    front.clearLogs();
    auto& w = mainWindow();
    for (auto* list : {&w.lst1All, &w.lst2All, &w.lst3All, &w.lstTempAll}) setItems(**list, {"120"});
    forms::instance<shared_windows::frmWait>().show();
    g.gStopProcessing = 0;
    g.gQuitRequested = quit;
    g.gWorkingSumsText = "120";
    prcBuildSumPools();
    for (auto* list : {&w.lst1All, &w.lst2All, &w.lst3All, &w.lstTempAll}) EXPECT_EQ((*list)->listCount(), 0);
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_EQ(g.gStopProcessing, 1);
    if (quit == 1) {
      EXPECT_TRUE(boxes().empty());
    } else {
      EXPECT_EQ(boxes(), (std::vector<Box>{{48, "オールデータ取得エラー。"}}));
    }
  }
}

TEST_F(SumPoolsTest, ListsReadBackAsThePools) {
  auto& w = mainWindow();
  setItems(*w.lst1All, {"100", "21"});
  setItems(*w.lst2All, {"21"});
  setItems(*w.lst3All, {"100"});
  const SumPools pools = readSumPoolLists();
  EXPECT_EQ(pools.all, (Items{"100", "21"}));
  EXPECT_EQ(pools.odd, (Items{"21"}));
  EXPECT_EQ(pools.even, (Items{"100"}));
}

// --- the pool shuffle -------------------------------------------------------------------------------

TEST_F(SumPoolsTest, ShufflePlans) {
  struct Case {
    const char* name;
    std::uint8_t method, word, wordValue;
    double r;
    PoolShufflePlan command, decision;
  };
  const Case cases[] = {
      {"word off, lowest", 0, 0, 0, 0.0, {1, false, true}, {1, false, true}},
      {"word off, highest", 0, 0, 0, 0.999, {5, false, true}, {9, false, true}},
      {"word 1", 0, 1, 1, 0.999, {1, false, true}, {1, false, true}},
      {"word 3", 0, 1, 3, 0.999, {1, false, true}, {3, false, true}},
      {"word 9", 0, 1, 9, 0.999, {4, false, true}, {9, false, true}},
      {"riffle", 1, 1, 9, 0.999, {1, true, false}, {9, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleState s;
    s.gShuffleMethod = c.method, s.gUseFavouriteWord = c.word, s.gWordValue = c.wordValue;
    random->value = c.r;
    const PoolShufflePlan command = commandShufflePlan(s, *random);
    EXPECT_EQ(command.passes, c.command.passes);
    EXPECT_EQ(command.riffle, c.command.riffle);
    EXPECT_EQ(command.stirEachPass, c.command.stirEachPass);
    const PoolShufflePlan decision = decisionShufflePlan(s, *random);
    EXPECT_EQ(decision.passes, c.decision.passes);
    EXPECT_EQ(decision.riffle, c.decision.riffle);
  }
}

// One riffle pass on six items reverses the middle four. A stirring plan stirs once per pass,
// three here. With gStopProcessing set, the run returns false after one more stirring.
TEST_F(SumPoolsTest, PassesRunOnTheListsUntilTheWalkStops) {
  auto& w = mainWindow();
  setItems(*w.lst1All, {"101", "102", "103", "104", "105", "106"});
  EXPECT_TRUE(runPoolShuffle({1, true, false}, walk()));
  EXPECT_EQ(items(*w.lst1All), (Items{"101", "105", "104", "103", "102", "106"}));
  EXPECT_EQ(stirs, 0);

  EXPECT_TRUE(runPoolShuffle({3, true, true}, walk()));
  EXPECT_EQ(stirs, 3);
  g.gStopProcessing = 1;
  EXPECT_FALSE(runPoolShuffle({3, true, true}, walk()));
  EXPECT_EQ(stirs, 4);
}

class PoolShuffleCommand : public SumPoolsTest {
 protected:
  void SetUp() override {
    SumPoolsTest::SetUp();
    forms::instance<testing::StandInSumWindow>().show();
    setItems(*mainWindow().lst1All, {"101", "102", "103", "104", "105", "106"});
  }
  forms::Form& sumWindow() { return forms::instance<testing::StandInSumWindow>(); }
};

TEST_F(PoolShuffleCommand, RunsUnderTheQuitButtonWithTheSumWindowDisabled) {
  g.gShuffleMethod = 1;
  bool seen = false;
  // The hook checks once, while the please-wait window shows its quit caption, that the sum window
  // is disabled and gCommandBusy is 1. Afterwards both must be restored and the wait window
  // unloaded.
  front.setPumpHook([&] {
    auto& wait = forms::instance<shared_windows::frmWait>();
    if (seen || !wait.loaded() || wait.Command1->caption() != shared_windows::frmWait::kQuitCaption) return;
    seen = true;
    EXPECT_EQ(wait.Command1->backColor(), 0xFFu);
    EXPECT_FALSE(sumWindow().enabled());
    EXPECT_EQ(g.gCommandBusy, 1);
  });
  prcShuffleSumPools();
  front.setPumpHook(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(items(*mainWindow().lst1All), (Items{"101", "105", "104", "103", "102", "106"}));
  EXPECT_TRUE(sumWindow().enabled());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_TRUE(boxes().empty());
}

// While gCommandBusy is 1, the command returns without touching the list or showing the wait
// window, and leaves the flag set.
TEST_F(PoolShuffleCommand, RefusedWhileACommandRuns) {
  g.gCommandBusy = 1;
  g.gShuffleMethod = 1;
  prcShuffleSumPools();
  EXPECT_EQ(items(*mainWindow().lst1All), (Items{"101", "102", "103", "104", "105", "106"}));
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(g.gCommandBusy, 1);
}

// A quit request at pump 40 of five passes makes the program end: the main window's unload is
// requested and no message appears.
TEST_F(PoolShuffleCommand, QuitDuringThePassesEndsTheProgram) {
  g.gShuffleMethod = 0;
  random->value = 0.999;  // five passes
  int pumps = 0;
  front.setPumpHook([&] {
    if (++pumps == 40) g.gQuitRequested = 1;
  });
  prcShuffleSumPools();
  front.setPumpHook(nullptr);
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace kz::sum_window
