/*
 * Tests the single-digit lottery of the sum window. It covers how mark colours toggle, how caption
 * and count labels map to digit groups, and how captions are read as counts. It also covers
 * drawSingleLottery, which fills a pool from a group's counts, shuffles it over a walk and marks
 * the label of the drawn item. SingleLotteryTest scripts the generator so that each value picks a
 * known item. Cancel tests set gStopProcessing from the walk's pump callback at a chosen pump
 * number, then check the end state, reseeds and stirrings.
 */
#include "sum_window/single_lottery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/test_doubles.h"
#include "sum_values_fixture.h"

namespace kz::sum_window {
namespace {

using End = LotteryDraw::End;
using testing::SumValuesTest;

// Groups are taken by position in kDigitGroups: 0 odd/even, 1 units, 2 tens, 3 hundreds. The label
// expectations below rely on this order.
const DigitGroup& oddEven() { return kDigitGroups[0]; }
const DigitGroup& units() { return kDigitGroups[1]; }
const DigitGroup& tens() { return kDigitGroups[2]; }
const DigitGroup& hundreds() { return kDigitGroups[3]; }

// Only kUnmarked toggles to kMarked. kMarked and any other colour, such as 0x123456, go to
// kUnmarked, so a double toggle from unmarked ends unmarked.
TEST(DigitMarks, ToggleTurnsWhiteOrangeAndAnythingElseWhite) {
  EXPECT_EQ(toggledMark(kUnmarked), kMarked);
  EXPECT_EQ(toggledMark(kMarked), kUnmarked);
  EXPECT_EQ(toggledMark(0x123456), kUnmarked);
  EXPECT_EQ(toggledMark(toggledMark(kUnmarked)), kUnmarked);
}

// Every caption and count label must be unique across kMarkPairs, and the groups' pair counts must
// add up to kMarkPairs.size(), so each pair sits in exactly one group. Digit zero is the tenth
// slot: item 10, shown by lblMtb(9) and lblMid(9).
TEST(DigitMarks, EveryLabelBelongsToOnePairAndTheDigitZeroIsItemTen) {
  std::set<std::string_view> labels;
  for (const MarkPair& p : kMarkPairs) {
    EXPECT_TRUE(labels.insert(p.caption).second) << p.caption;
    EXPECT_TRUE(labels.insert(p.count).second) << p.count;
  }
  EXPECT_EQ(units().pairs().back().caption, "Label34");
  EXPECT_EQ(units().pairs().back().count, "lblMtb(9)");
  EXPECT_EQ(units().pairs().back().item, 10);
  EXPECT_EQ(tens().pairs().back().caption, "Label64");
  EXPECT_EQ(tens().pairs().back().count, "lblMid(9)");
  std::size_t covered = 0;
  for (const DigitGroup& group : kDigitGroups) covered += group.pairs().size();
  EXPECT_EQ(covered, kMarkPairs.size());
}

// clearedMarks yields one entry per pair of the group, giving its count label with kUnmarked:
// three entries for hundreds (Label68 to Label74) and ten for units.
TEST(DigitMarks, ClearSetsTheGroupsCountLabelsWhite) {
  const auto cleared = clearedMarks(hundreds());
  ASSERT_EQ(cleared.size(), 3u);
  EXPECT_EQ(cleared[0].label, "Label68");
  EXPECT_EQ(cleared[2].label, "Label74");
  for (const auto& c : cleared) EXPECT_EQ(c.colour, kUnmarked);
  EXPECT_EQ(clearedMarks(units()).size(), 10u);
}

// Only a whole decimal number counts; empty text, a letter, or digits followed by a letter all
// read as 0.
TEST(DigitMarks, CaptionsReadAsCounts) {
  EXPECT_EQ(countFromCaption("12"), 12);
  EXPECT_EQ(countFromCaption("0"), 0);
  EXPECT_EQ(countFromCaption(""), 0);
  EXPECT_EQ(countFromCaption("x"), 0);
  EXPECT_EQ(countFromCaption("3x"), 0);
}

class SingleLotteryTest : public SumValuesTest {
 protected:
  // The fixture's walk counts pumps and stirrings without stirring, so the scripted values alone
  // decide the picks.
  LotteryDraw run(const DigitGroup& group, std::vector<int> counts) {
    return drawSingleLottery(group, counts, walk());
  }
  // One shuffle pass that keeps the order of a pool of n items, then the given picks.
  static std::deque<double> keptOrderThen(int n, std::initializer_list<double> picks) {
    // Each case checks that the script ends empty, so these leading zeros and the picks must be
    // consumed exactly.
    std::deque<double> d(static_cast<std::size_t>(n) + 1, 0.0);
    d.insert(d.end(), picks);
    return d;
  }
};

TEST_F(SingleLotteryTest, DrawnValuesMarkTheirLabels) {
  // Units 1 twice, 0 once: the pool is 1 1, eight placeholders, then 10.
  const std::vector<int> onesAndZero = {2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  struct Case {
    const char* name;
    const DigitGroup& group;
    std::vector<int> counts;
    std::deque<double> script;
    std::string_view label;
  };
  // Example: onesAndZero fills eleven items, and at(10, 11) = 10.5/11 picks the last one, 10,
  // which marks lblMtb(9). Picking index 2 lands on a placeholder, so the lottery draws again from
  // three items, and at(2, 3) reaches 10 again. For oddEven, {1, 3} gives four items with index 0
  // odd (Label2), while {0, 3} gives three, all even. For hundreds, {1, 0, 2} gives three items,
  // indices 0 and 2 marking Label68 and Label74.
  const Case cases[] = {
      {"units 10", units(), onesAndZero, keptOrderThen(11, {at(10, 11)}), "lblMtb(9)"},
      {"units 1", units(), onesAndZero, keptOrderThen(11, {at(0, 11)}), "lblMtb(0)"},
      {"units placeholder, drawn again", units(), onesAndZero, keptOrderThen(11, {at(2, 11), at(2, 3)}), "lblMtb(9)"},
      {"tens 10", tens(), onesAndZero, keptOrderThen(11, {at(10, 11)}), "lblMid(9)"},
      {"only even sums", oddEven(), {0, 3}, keptOrderThen(3, {at(0, 3)}), "Label5"},
      {"odd sum", oddEven(), {1, 3}, keptOrderThen(4, {at(0, 4)}), "Label2"},
      {"hundreds 0", hundreds(), {1, 0, 2}, keptOrderThen(3, {at(0, 3)}), "Label68"},
      {"hundreds 2", hundreds(), {1, 0, 2}, keptOrderThen(3, {at(2, 3)}), "Label74"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case replaces the whole script, so picks left over from one case cannot leak into the
    // next.
    random->script = c.script;
    const LotteryDraw d = run(c.group, c.counts);
    EXPECT_EQ(d.end, End::Marked);
    EXPECT_EQ(d.label, c.label);
    // Picks left in the script mean the lottery drew fewer times than the case expects.
    EXPECT_TRUE(random->script.empty()) << random->script.size() << " scripted picks left";
  }
}

// All-zero counts give an empty pool. Every group then ends in NoData without reseeding the
// generator.
TEST_F(SingleLotteryTest, NoCountThatNamesALabelIsNoData) {
  for (const DigitGroup* group : {&oddEven(), &units(), &tens(), &hundreds()}) {
    SCOPED_TRACE(group->lotteryButton);
    EXPECT_EQ(run(*group, std::vector<int>(group->pairs().size(), 0)).end, End::NoData);
  }
  EXPECT_EQ(random->reseeds, 0);
}

TEST_F(SingleLotteryTest, CancelWhileThePoolFillsEndsLikeACancelDuringThePasses) {
  // The stop at pump 3 comes while the three hundreds entries are still being added. The draw ends
  // Cancelled at once, with no further pump and no reseed.
  onPump = [](int n) {
    if (n == 3) g.gStopProcessing = 1;
  };
  EXPECT_EQ(run(hundreds(), {5, 5, 5}).end, End::Cancelled);
  EXPECT_EQ(walkPumps, 3);
  EXPECT_EQ(random->reseeds, 0);
}

// With four items, the pool fills on pumps 1 to 4. Stopping on pump 6 hits the first pass before
// any stirring, so the label stays empty and stirs stays 0.
TEST_F(SingleLotteryTest, CancelDuringThePassesMarksNothing) {
  random->value = 0.999;  // five passes
  // Four items fill with a pump each; pump 5 starts the first pass, pump 6 is the shuffle's.
  onPump = [](int n) {
    if (n == 6) g.gStopProcessing = 1;
  };
  const LotteryDraw d = run(oddEven(), {2, 2});
  EXPECT_EQ(d.end, End::Cancelled);
  EXPECT_TRUE(d.label.empty());
  EXPECT_EQ(stirs, 0);
}

// Runs a seeded generator 2000 times. With {1, 3}, odd sums are one share in four, so Label2
// should come up near 500, within 80. Units 1 and 0 weigh the same, so lblMtb(0) should come up
// near 1000. Each run must mark one of the two labels.
TEST_F(SingleLotteryTest, EachLabelIsDrawnByItsShareOfTheCounts) {
  services().random = std::make_shared<SeededRandom>(20240110);
  std::map<std::string_view, int> oddEvenMarks, unitsMarks;
  const int runs = 2000;
  for (int i = 0; i < runs; ++i) {
    ++oddEvenMarks[run(oddEven(), {1, 3}).label];
    // Eight placeholders weigh nothing once drawn again: 1 and 0 stay even.
    ++unitsMarks[run(units(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}).label];
  }
  EXPECT_NEAR(oddEvenMarks["Label2"], runs / 4, 80);
  EXPECT_EQ(oddEvenMarks["Label2"] + oddEvenMarks["Label5"], runs);
  EXPECT_NEAR(unitsMarks["lblMtb(0)"], runs / 2, 100);
  EXPECT_EQ(unitsMarks["lblMtb(0)"] + unitsMarks["lblMtb(9)"], runs);
}

// The shuffle must keep the same items: once sorted, the pool matches its input. It stirs once per
// item, five here, and returns false on an empty pool.
TEST_F(SingleLotteryTest, TkShuffleKeepsTheItemsAndFailsOnAnEmptyPool) {
  services().random = std::make_shared<SeededRandom>(7);
  std::vector<std::int16_t> pool = {1, 1, 2, 10, 0};
  EXPECT_TRUE(prcTkShuffle(pool, walk()));
  std::sort(pool.begin(), pool.end());
  EXPECT_EQ(pool, (std::vector<std::int16_t>{0, 1, 1, 2, 10}));
  EXPECT_EQ(stirs, 5);

  std::vector<std::int16_t> empty;
  EXPECT_FALSE(prcTkShuffle(empty, walk()));
}

}  // namespace
}  // namespace kz::sum_window
