/*
 * Tests the list shuffles: riffleOnce interleaves the two halves of a vector, and four procedures
 * shuffle either the number list or the three sum lists of the main window. The fixture scripts
 * the random value so each pick can be traced, and the kShuffles table lets one test body run
 * against every procedure with its lists and failure wording. Tests cover the order produced,
 * items written back as plain integers, lists shorter than two left alone, a bad item ending the
 * program, and a quit mid-run leaving lists whole.
 */
#include "core/list_shuffles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "module_fixture.h"
#include "platform/test_doubles.h"

namespace kz {
namespace {

using testing::ModuleFixture;
using testing::Box;
using Items = std::vector<std::string>;

// Builds 1..n as 16-bit values; n of 0 or less gives an empty vector.
std::vector<std::int16_t> upTo(int n) {
  std::vector<std::int16_t> v;
  for (int i = 1; i <= n; ++i) v.push_back(static_cast<std::int16_t>(i));
  return v;
}

// Applies riffleOnce the given number of times; the prcShuffleRiffle expectations match ten
// passes.
std::vector<std::int16_t> riffled(std::vector<std::int16_t> v, int times) {
  for (int i = 0; i < times; ++i) v = riffleOnce(v);
  return v;
}

TEST(RiffleOnce, InterleavesTheHalvesFirstHalfFirst) {
  using V = std::vector<std::int16_t>;
  // For six items the halves 1,2,3 and 4,5,6 alternate, the first half leading.
  EXPECT_EQ(riffleOnce(upTo(6)), (V{1, 4, 2, 5, 3, 6}));
  // With an odd count the halves 1,2 and 3,4 interleave to 1,3,2,4 and the extra item 5 stays
  // last.
  EXPECT_EQ(riffleOnce(upTo(5)), (V{1, 3, 2, 4, 5}));
  EXPECT_EQ(riffleOnce(upTo(2)), (V{1, 2}));
  EXPECT_EQ(riffled(upTo(6), 10), (V{1, 5, 4, 3, 2, 6}));
  // Five items return to their starting order after ten passes.
  EXPECT_EQ(riffled(upTo(5), 10), upTo(5));
}

TEST(RiffleOnce, KeepsEveryItemAndTheEnds) {
  // For every length from 2 to 60, ten passes must give a permutation that keeps the first and
  // last items in place.
  for (int n = 2; n <= 60; ++n) {
    const auto out = riffled(upTo(n), 10);
    auto sorted = out;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, upTo(n)) << n;
    EXPECT_EQ(out.front(), 1) << n;
    EXPECT_EQ(out.back(), n) << n;
  }
}

// One row per shuffle procedure: whether it works on the three sum lists rather than the number
// list, and the exact message expected when it ends the program.
struct Shuffle {
  const char* name;
  void (*run)();
  bool sumPools;
  const char* failure;
};
const Shuffle kShuffles[] = {
    {"prcShuffleRandomDraw", prcShuffleRandomDraw, false, "シャッフル2エラー、終了します。"},
    {"prcShuffleRiffle", prcShuffleRiffle, false, "シャッフル3エラー、終了します。"},
    {"prcShuffleAllListsRandomDraw", prcShuffleAllListsRandomDraw, true, "シャッフル中にエラーしました。終了します。"},
    {"prcShuffleAllListsRiffle", prcShuffleAllListsRiffle, true, "シャッフル4中にエラーしました。終了します。"},
};

class ListShuffles : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    g.gRandomDegree = 1;  // short stirrings
  }
  forms::ListBox& numberPool() { return *mainWindow().List1; }
  // 1 and 2 select the first two sum lists; any other number selects the third.
  forms::ListBox& sumPool(int n) {
    return n == 1 ? *mainWindow().lst1All : n == 2 ? *mainWindow().lst2All : *mainWindow().lst3All;
  }
  // The lists a shuffle works on, in its order.
  std::vector<forms::ListBox*> listsOf(const Shuffle& s) {
    if (!s.sumPools) return {&numberPool()};
    return {&sumPool(1), &sumPool(2), &sumPool(3)};
  }
};

TEST_F(ListShuffles, RandomDrawTakesTheKthRemainingItemFromTheTop) {
  setItems(numberPool(), {"01", "02", "03", "04", "05"});
  random->value = 0.0;  // always the first remaining item
  prcShuffleRandomDraw();
  // Leading zeros are lost because items are written back as plain decimals.
  EXPECT_EQ(items(numberPool()), (Items{"1", "2", "3", "4", "5"}));
  random->value = 0.999999;  // always the last remaining item
  prcShuffleRandomDraw();
  EXPECT_EQ(items(numberPool()), (Items{"5", "4", "3", "2", "1"}));
  // With 0.5 the picks are the 3rd of 5, 3rd of 4, 2nd of 3, 2nd of 2, then the last one.
  setItems(numberPool(), {"1", "2", "3", "4", "5"});
  random->value = 0.5;
  prcShuffleRandomDraw();
  EXPECT_EQ(items(numberPool()), (Items{"3", "4", "2", "5", "1"}));
}

TEST_F(ListShuffles, RandomDrawKeepsTheItemsAndWritesPlainDecimals) {
  // A seeded generator gives varied picks; duplicates must survive and no box may appear.
  services().random = std::make_shared<SeededRandom>(7);
  setItems(numberPool(), {"01", "01", "02"});
  prcShuffleRandomDraw();
  auto out = items(numberPool());
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (Items{"1", "1", "2"}));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ListShuffles, RandomDrawGivesEveryOrderAlike) {
  services().random = std::make_shared<SeededRandom>(20240110);
  std::map<Items, int> seen;
  const int runs = 600;
  for (int i = 0; i < runs; ++i) {
    setItems(numberPool(), {"1", "2", "3"});
    prcShuffleRandomDraw();
    ++seen[items(numberPool())];
  }
  // With three items there are six orders, each expected about 100 times in 600 runs, within 40.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, runs / 6, 40) << order[0] << order[1] << order[2];
}

TEST_F(ListShuffles, RiffleOfTheNumberPool) {
  setItems(numberPool(), {"01", "02", "03", "04", "05", "06"});
  prcShuffleRiffle();
  EXPECT_EQ(items(numberPool()), (Items{"1", "5", "4", "3", "2", "6"}));
  EXPECT_EQ(random->reseeds, 0);  // the riffle draws no random numbers
}

TEST_F(ListShuffles, SumPoolsAreShuffledEachByItsOwnLength) {
  setItems(sumPool(1), {"101", "102", "103", "104", "105", "106"});
  setItems(sumPool(2), {"21", "23", "25", "27", "29"});
  setItems(sumPool(3), {"040", "042"});
  prcShuffleAllListsRiffle();
  // The six-item list matches the number-list riffle trace, five items return to their start after
  // ten passes and two stay in order, so each list is riffled by its own length.
  EXPECT_EQ(items(sumPool(1)), (Items{"101", "105", "104", "103", "102", "106"}));
  EXPECT_EQ(items(sumPool(2)), (Items{"21", "23", "25", "27", "29"}));
  EXPECT_EQ(items(sumPool(3)), (Items{"40", "42"}));

  random->value = 0.999999;
  prcShuffleAllListsRandomDraw();
  // The input is the riffled order from above, so always taking the last remaining item reverses
  // it.
  EXPECT_EQ(items(sumPool(1)), (Items{"106", "102", "103", "104", "105", "101"}));
  EXPECT_EQ(items(sumPool(2)), (Items{"29", "27", "25", "23", "21"}));
  EXPECT_EQ(items(sumPool(3)), (Items{"42", "40"}));
}

TEST_F(ListShuffles, ListsOfFewerThanTwoItemsAreLeftAsTheyAre) {
  for (const auto& s : kShuffles) {
    SCOPED_TRACE(s.name);
    // Empty, a single number and a single non-number are all returned untouched, with no box and
    // no program end.
    for (const Items& start : {Items{}, Items{"05"}, Items{"x"}}) {
      for (auto* l : listsOf(s)) setItems(*l, start);
      s.run();
      for (auto* l : listsOf(s)) EXPECT_EQ(items(*l), start);
    }
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(programEnded());
}

TEST_F(ListShuffles, ShortSumPoolIsSkippedAndTheOthersShuffled) {
  for (const auto& s : kShuffles) {
    if (!s.sumPools) continue;
    SCOPED_TRACE(s.name);
    random->value = 0.999999;
    setItems(sumPool(1), {"021", "023", "025", "027", "029", "031"});
    setItems(sumPool(2), {});
    setItems(sumPool(3), {"022"});
    s.run();
    auto first = items(sumPool(1));
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (Items{"21", "23", "25", "27", "29", "31"}));
    EXPECT_TRUE(items(sumPool(2)).empty());
    // The one-item list keeps its leading zero, showing it was never rewritten.
    EXPECT_EQ(items(sumPool(3)), Items{"022"});
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ListShuffles, ItemThatIsNoIntegerEndsTheProgram) {
  for (const auto& s : kShuffles) {
    for (const std::uint8_t quit : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << s.name << " quit " << int(quit));
      // Hooks are reset each pass and the close counter reinstalled, so each run's single close of
      // the wait window is counted afresh.
      resetModuleHooks();
      moduleHooks().closeWaitWindow = [this] { ++waitWindowCloses; };
      front.clearLogs();
      waitWindowCloses = 0;
      g.gProgramEnding = 0;
      g.gQuitRequested = quit;
      const Items bad = {"1", "a", "3"};
      for (auto* l : listsOf(s)) setItems(*l, bad);
      s.run();
      // The failing list keeps its original text.
      EXPECT_EQ(items(*listsOf(s).front()), bad);
      EXPECT_TRUE(programEnded());
      EXPECT_EQ(waitWindowCloses, 1);
      // While a quit is requested the program still ends but shows no box.
      if (quit == 1) {
        EXPECT_TRUE(boxes().empty());
      } else {
        EXPECT_EQ(boxes(), (std::vector<Box>{{48, s.failure}}));
      }
    }
  }
}

TEST_F(ListShuffles, ValuesOutsideSixteenBitsAndFractionsFollowTheIntegerRead) {
  setItems(numberPool(), {"2.5", "3.5", " 7 "});
  prcShuffleRiffle();
  EXPECT_EQ(items(numberPool()), (Items{"2", "4", "7"}));  // halves to even, blanks ignored
  EXPECT_FALSE(programEnded());

  // 40000 does not fit a 16-bit integer, so reading it ends the program.
  setItems(numberPool(), {"1", "40000"});
  prcShuffleRiffle();
  EXPECT_TRUE(programEnded());
}

TEST_F(ListShuffles, BadItemInALaterSumPoolEndsAfterTheEarlierOnesAreDone) {
  setItems(sumPool(1), {"021", "023"});
  setItems(sumPool(2), {"21", "x"});
  setItems(sumPool(3), {"022", "024"});
  prcShuffleAllListsRiffle();
  // The first sum list is shuffled and written back before the bad second list ends the run; the
  // third keeps its leading zeros, so it was not rewritten.
  EXPECT_EQ(items(sumPool(1)), (Items{"21", "23"}));
  EXPECT_EQ(items(sumPool(3)), (Items{"022", "024"}));
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "シャッフル4中にエラーしました。終了します。"}}));
  EXPECT_TRUE(programEnded());
}

TEST_F(ListShuffles, QuitAfterTheFirstSumPoolLeavesTheOthersUntouched) {
  for (const auto& s : kShuffles) {
    if (!s.sumPools) continue;
    SCOPED_TRACE(s.name);
    g.gQuitRequested = 0;
    setItems(sumPool(1), {"021", "023", "025"});
    setItems(sumPool(2), {"027", "029", "031"});
    setItems(sumPool(3), {"022", "024", "026"});
    // The quit comes once the first list has been written back.
    front.setPumpHook([this] {
      // Written-back items lose their leading zero, so a first character other than '0' means the
      // first list is done.
      if (mainWindow().lst1All->list(0).front() != '0') g.gQuitRequested = 1;
    });
    s.run();
    front.setPumpHook(nullptr);
    EXPECT_EQ(g.gQuitRequested, 1);
    EXPECT_EQ(items(sumPool(2)), (Items{"027", "029", "031"}));
    EXPECT_EQ(items(sumPool(3)), (Items{"022", "024", "026"}));
  }
}

TEST_F(ListShuffles, QuitWhileAListIsShuffledLeavesItWhole) {
  for (const auto& s : kShuffles) {
    SCOPED_TRACE(s.name);
    g.gQuitRequested = 0;
    const Items start = {"01", "02", "03", "04", "05", "06"};
    for (auto* l : listsOf(s)) setItems(*l, start);
    int turns = 0;
    front.setPumpHook([&] {
      // The fifth message pump requests a quit partway through the shuffle.
      if (++turns == 5) g.gQuitRequested = 1;
    });
    s.run();
    front.setPumpHook(nullptr);
    // An interrupted shuffle must leave every list with its starting items, leading zeros
    // included.
    for (auto* l : listsOf(s)) EXPECT_EQ(items(*l), start);
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(programEnded());
}

TEST_F(ListShuffles, EachRandomPickIsPrecededByAFullStirring) {
  setItems(numberPool(), {"1", "2", "3", "4"});
  // Counts message pumps so the waiting inside a shuffle can be measured.
  const auto before = pumps();
  prcShuffleRandomDraw();
  // Four stirrings, each of ten short waits of at least 3 + 10 turns (degree 1).
  EXPECT_GE(pumps() - before, 4u * 10u * (3u + 10u));
}

}  // namespace
}  // namespace kz
