// The statistics window: its rules as values, then the window over a details grid of the six
// test draws: the counts, the boost with its refusals and limits, its undo, and the editing tools.
#include <gtest/gtest.h>

#include "details_window/frm_tk.h"
#include "details_window/statistics_rules.h"
#include "details_window_fixture.h"

namespace kz::testing {
namespace {

namespace dw = details_window;
using dw::Weights;

// Builds a full weight table: every slot starts at rest, then each (number, weight) pair is
// written at index number - 1, so numbers are 1-based and a later pair for the same number
// overwrites an earlier one. Example: weightsOf({{5, 3}, {9, 2}}, 0) holds 3 at index 4, 2 at
// index 8 and 0 everywhere else.
Weights weightsOf(std::initializer_list<std::pair<int, long long>> set, long long rest = 0) {
  Weights w;
  w.fill(rest);
  for (const auto& p : set) w[static_cast<std::size_t>(p.first - 1)] = p.second;
  return w;
}

// Each draw string is split at commas and each two-digit field adds one to its number's slot, so
// "01" appearing in both draws gives index 0 a count of 2. Numbers found in neither draw stay 0.
TEST(StatisticsRules, CountsEachNumberOncePerDraw) {
  const std::vector<std::string> draws = {"01,10,11,20,30,43", "01,02,03,04,05,06"};
  const Weights c = dw::countNumbers(draws);
  EXPECT_EQ(c[0], 2);
  for (int n : {10, 11, 20, 30, 43, 2, 6}) EXPECT_EQ(c[static_cast<std::size_t>(n - 1)], 1) << n;
  for (int n : {12, 13, 21, 31, 40, 41, 42}) EXPECT_EQ(c[static_cast<std::size_t>(n - 1)], 0) << n;
  // No cap: 300 draws of the same number count 300.
  EXPECT_EQ(dw::countNumbers(std::vector<std::string>(300, "07,08,09,10,11,12"))[6], 300);
}

// The smallest positive weight is brought down to 1 by subtracting the same amount from every
// slot. Example: smallest positive 4 means subtract 3, so 4 -> 1, 9 -> 6, 0 -> -3 and each rest of
// 5 -> 2. A table that already holds a 1, or holds no positive weight at all, comes back
// unchanged.
TEST(StatisticsRules, LoweringMakesTheSmallestPositiveOne) {
  EXPECT_EQ(dw::lowered(weightsOf({{1, 4}, {2, 9}, {3, 0}}, 5)), weightsOf({{1, 1}, {2, 6}, {3, -3}}, 2));
  const Weights hasOne = weightsOf({{1, 1}, {2, 9}});
  EXPECT_EQ(dw::lowered(hasOne), hasOne);
  const Weights none = weightsOf({}, 0);
  EXPECT_EQ(dw::lowered(none), none);
}

// A weight of w appends the number w times, as text without a leading zero and in ascending number
// order. A weight of zero or below appends nothing, so the -3 for number 3 is skipped.
TEST(StatisticsRules, OneLoopAppendsPlainNumbersByWeight) {
  EXPECT_EQ(dw::boostItems(weightsOf({{7, 2}, {12, 1}, {3, -3}})), (std::vector<std::string>{"7", "7", "12"}));
}

TEST(StatisticsRules, ValueBoxesAndEdits) {
  using dw::BoxCheck;
  // Empty text is accepted, and so is any plain ASCII digit string whose value lies in 1..100,
  // leading zeros included ("050"). A value of 0 or above 100 is OutOfRange. Any other character,
  // whether a letter, a sign, a full-width digit, a blank or a dot, makes the text NotDigits.
  const std::pair<const char*, BoxCheck> boxes[] = {
      {"", BoxCheck::Accepted},        {"100", BoxCheck::Accepted},    {"050", BoxCheck::Accepted},
      {"0", BoxCheck::OutOfRange},     {"00", BoxCheck::OutOfRange},   {"101", BoxCheck::OutOfRange},
      {"1a", BoxCheck::NotDigits},     {"-1", BoxCheck::NotDigits},    {"１", BoxCheck::NotDigits},
      {" 5", BoxCheck::NotDigits},     {"5.", BoxCheck::NotDigits}};
  for (const auto& [text, check] : boxes) EXPECT_EQ(dw::checkValueBox(text), check) << text;

  using dw::EditKind;
  // The vector holds the weights the edit would act on. One weight that breaks the rule is enough
  // to refuse, as 51 does in {51, 10}.
  const std::vector<long long> fifty = {50}, fiftyOne = {51, 10}, five = {5}, six = {6}, nine = {9}, fifteen = {15};
  // Plus refuses only when a weight plus the value would exceed 100: 50 + 50 = 100 passes, while
  // 51 + 50 = 101 is refused.
  EXPECT_EQ(dw::checkEdit(EditKind::Plus, "50", fifty).refusal, nullptr);
  EXPECT_STREQ(dw::checkEdit(EditKind::Plus, "50", fiftyOne).refusal, "プラスすると100以上の値になってしまうラベルがあります。");
  // Minus refuses when a result would be 0 or below: 5 - 5 = 0 and 9 - 10 = -1 are refused, while
  // 6 - 5 = 1 and 15 - 10 = 5 pass.
  EXPECT_STREQ(dw::checkEdit(EditKind::Minus, "5", five).refusal, "マイナスすると0以下の値になってしまうラベルがあります。");
  EXPECT_EQ(dw::checkEdit(EditKind::Minus, "5", six).refusal, nullptr);
  EXPECT_NE(dw::checkEdit(EditKind::Minus, "10", nine).refusal, nullptr);
  EXPECT_EQ(dw::checkEdit(EditKind::Minus, "10", fifteen).refusal, nullptr);
  for (const char* empty : {"", "0"})
    EXPECT_STREQ(dw::checkEdit(EditKind::Set, empty, five).refusal, "テキストの値が0もしくは何も入力されていません。");
  // Plus and Minus give the arithmetic result as plain decimal text. Set returns the typed text
  // unchanged, so "007" keeps its zeros.
  EXPECT_EQ(dw::editedCaption(EditKind::Plus, 50, "50"), "100");
  EXPECT_EQ(dw::editedCaption(EditKind::Minus, 15, "10"), "5");
  EXPECT_EQ(dw::editedCaption(EditKind::Set, 3, "007"), "007");
}

// --- the window ---------------------------------------------------------------------------------------

class StatisticsWindow : public DetailsWindowTest {
 protected:
  // Each test starts with the details window open over the three draws named in the comment, and
  // its Command4 opens the statistics window (frmTk) over them. Every weight check in these tests
  // depends on those draws.
  void SetUp() override {
    DetailsWindowTest::SetUp();
    ASSERT_TRUE(open(11, 0, "大安"));  // 1900, 1897, 1895
    ASSERT_TRUE(click("frmJkn", "Command4"));
    ASSERT_TRUE(forms::isLoaded("frmTk"));
  }
  // weight reads number n's caption from lblB(n - 1), the same 1-based mapping weightsOf uses.
  // setWeights writes all kNumbers captions, so no weight from an earlier step survives.
  dw::frmTk& tk() { return dw::statisticsForm(); }
  forms::ListBox& pool() { return core::windowList("frmMain", "List1"); }
  std::string weight(int number) { return tk().lblB(number - 1)->caption(); }
  void setWeights(const Weights& w) {
    for (int k = 0; k < dw::kNumbers; ++k) tk().lblB(k)->setCaption(std::to_string(w[static_cast<std::size_t>(k)]));
  }
  // Rebuilds frmMain's List1, which serves as the pool. Items alternate starting with "12" at
  // index 0, so fillPool(4) gives 12, 07, 12, 07.
  void fillPool(int items) {
    pool().clear();
    for (int i = 0; i < items; ++i) pool().addItem(i % 2 ? "07" : "12");
  }
  std::vector<std::string> poolItems() {
    std::vector<std::string> out;
    for (int i = 0; i < pool().listCount(); ++i) out.push_back(pool().list(i));
    return out;
  }
  // The boost is pressed through automation, so the button must be reachable by the user for the
  // press to count as done.
  bool pressBoost() { return ua::click(*ua::findControl("frmTk", "Command3")).done(); }
};

// Number 41 appears in two of the three draws and so counts 2. Undo (Command10) starts disabled
// because nothing has been boosted yet, and closing with Command1 enables the details window
// again.
TEST_F(StatisticsWindow, CountsTheShownDrawsAndDisablesTheDetailsWindow) {
  EXPECT_EQ(weight(1), "1");   // 1900
  EXPECT_EQ(weight(41), "2");  // 1900, 1895
  EXPECT_EQ(weight(40), "1");  // 1897
  EXPECT_EQ(weight(2), "0");
  EXPECT_FALSE(jkn().enabled());
  EXPECT_EQ(read("frmTk", "Label1", "caption"), "3");  // a stored 0 is shown as 3
  EXPECT_EQ(read("frmTk", "Text1", "text"), "1");
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "False");
  ASSERT_TRUE(click("frmTk", "Command1"));
  EXPECT_FALSE(forms::isLoaded("frmTk"));
  EXPECT_TRUE(jkn().enabled());
}

// Command8 recounts the weights before the boost. The undo state is taken from the pool the boost
// finds at the moment it is pressed.
TEST_F(StatisticsWindow, BoostUndoAndALaterWindowsUndo) {
  fillPool(4);
  ASSERT_TRUE(click("frmTk", "Command8"));  // counts again; the boost copies the pool it finds
  front.clearLogs();
  g.gTkLoopCount = 2;
  tk().UpDown1->setValue(2);
  setWeights(weightsOf({{5, 3}, {9, 2}}, 0));
  // Traced: lowering {5:3, 9:2, rest 0} subtracts 1, giving 5:2, 9:1 and -1 for every other
  // number. Each of the two loops then appends 5, 5, 9, and the captions afterwards show those
  // lowered values.
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "「この統計で確率アップ」コマンドが完了しました。"}}));
  EXPECT_EQ(weight(9), "1");
  EXPECT_EQ(weight(5), "2");
  EXPECT_EQ(weight(1), "-1");
  EXPECT_EQ(poolItems(), (std::vector<std::string>{"12", "07", "12", "07", "5", "5", "9", "5", "5", "9"}));
  EXPECT_EQ(g.gBoostApplied, 1);
  EXPECT_EQ(g.gDrillDownBusy, 0);  // the press's Click consumed it
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "True");
  // A second details window: its statistics window's undo still restores the pool before the boost.
  ASSERT_TRUE(click("frmTk", "Command1"));
  ASSERT_TRUE(click("frmJkn", "Command2"));
  ASSERT_TRUE(open(11, 0, "大安"));
  ASSERT_TRUE(click("frmJkn", "Command4"));
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "True");
  ASSERT_TRUE(click("frmTk", "Command10"));
  EXPECT_EQ(poolItems(), (std::vector<std::string>{"12", "07", "12", "07"}));
  EXPECT_EQ(g.gBoostApplied, 0);
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "False");
}

// Any weight above 100 refuses the whole boost: the pool keeps its 2 items, and the busy flags and
// the recount button are released. Exactly 100 is allowed: the smallest positive weight is already
// 1, so nothing is lowered, and one loop appends 100 fives plus one item for each of the other 42
// numbers.
TEST_F(StatisticsWindow, WeightsAboveOneHundredRefuseTheBoost) {
  fillPool(2);
  setWeights(weightsOf({{5, 101}}, 1));
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "100以上の値のあるラベルがあります。"}}));
  EXPECT_EQ(pool().listCount(), 2);
  EXPECT_EQ(read("frmTk", "Command8", "enabled"), "True");
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gDrillDownBusy, 0);
  front.clearLogs();
  setWeights(weightsOf({{5, 100}}, 1));
  g.gTkLoopCount = 1;
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(pool().listCount(), 2 + 100 + 42);
}

// The limit is checked before each loop. With exactly 3000 items the loop still runs and reaches
// 3001, while a pool that already holds 3001 is refused with nothing appended. Clearing
// gBoostApplied makes the filled pool look like a rebuilt one.
TEST_F(StatisticsWindow, ThePoolLimitIsTestedBeforeEachLoop) {
  g.gTkLoopCount = 1;
  fillPool(3000);
  setWeights(weightsOf({{5, 1}}, 0));
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(pool().listCount(), 3001);
  front.clearLogs();
  ASSERT_TRUE(click("frmTk", "Command10"));  // back to 3000 items
  front.clearLogs();
  fillPool(3001);
  g.gBoostApplied = 0;
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "リストの限界値に近くなりました、これ以上はデータを追加できません。"}}));
  EXPECT_EQ(pool().listCount(), 3001);
  EXPECT_EQ(g.gBoostApplied, 0);
}

// Loop 1 starts at 2990 and appends one five and ten sixes, reaching 3001. Loop 2 then finds the
// pool over the limit and stops. Because something was appended, the boost counts as applied and
// undo becomes enabled.
TEST_F(StatisticsWindow, AStoppedBoostThatAppendedCountsAsApplied) {
  fillPool(2990);
  g.gTkLoopCount = 3;
  setWeights(weightsOf({{5, 1}, {6, 10}}, 0));  // loop 1 takes the pool beyond 3000, loop 2 stops
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(pool().listCount(), 3001);
  EXPECT_EQ(g.gBoostApplied, 1);
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "True");
}

// The pool rebuilt while this window is open, as every rebuild of the pool leaves it (the boost
// no longer applied): the undo leaves the rebuilt pool alone, and after a boost of the rebuilt
// pool it gives that pool back, not the one the window found when it opened.
TEST_F(StatisticsWindow, APoolRebuiltWhileOpenIsNotUndoneToAnOlderOne) {
  // A rebuild both refills the pool and clears gBoostApplied. That flag is what tells the undo
  // that its saved pool no longer matches the current one.
  const auto rebuildPool = [this](int items) {
    fillPool(items);
    g.gBoostApplied = 0;
  };
  g.gTkLoopCount = 1;
  fillPool(4);
  ASSERT_TRUE(click("frmTk", "Command8"));
  setWeights(weightsOf({{5, 1}}, 0));
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(pool().listCount(), 5);
  rebuildPool(6);
  front.clearLogs();
  // After the rebuild the undo changes nothing and shows no message. It only disables itself and
  // releases gCommandBusy.
  ASSERT_TRUE(click("frmTk", "Command10"));
  EXPECT_EQ(pool().listCount(), 6);
  EXPECT_EQ(boxes(), (std::vector<Box>{}));
  EXPECT_EQ(read("frmTk", "Command10", "enabled"), "False");
  EXPECT_EQ(g.gCommandBusy, 0);

  rebuildPool(8);
  // A new boost saves the 8-item pool it finds, so the undo returns to 8 items rather than to the
  // 4 the window first recounted.
  ASSERT_TRUE(pressBoost());
  EXPECT_EQ(pool().listCount(), 9);
  ASSERT_TRUE(click("frmTk", "Command10"));
  EXPECT_EQ(pool().listCount(), 8);
}

// While number 2's 51 is among the selected weights, Plus 50 is refused and number 1 stays at 50.
// The second click on lblB(1) removes number 2 from the selection, after which Plus 50 lifts
// number 1 to exactly 100.
TEST_F(StatisticsWindow, SelectionAndEditingTools) {
  setWeights(weightsOf({{1, 50}, {2, 51}, {3, 99}, {4, 5}}, 0));
  ASSERT_TRUE(click("frmTk", "lblA(0)"));
  ASSERT_TRUE(click("frmTk", "lblB(1)"));
  ASSERT_TRUE(ua::setValue(*ua::findControl("frmTk", "Text1"), "50").done());
  ASSERT_TRUE(click("frmTk", "Command4"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "プラスすると100以上の値になってしまうラベルがあります。"}}));
  EXPECT_EQ(weight(1), "50");
  ASSERT_TRUE(click("frmTk", "lblB(1)"));  // unselected again; the unselected 99 does not block
  ASSERT_TRUE(click("frmTk", "Command4"));
  EXPECT_EQ(weight(1), "100");
  ASSERT_TRUE(ua::setValue(*ua::findControl("frmTk", "Text3"), "007").done());
  ASSERT_TRUE(click("frmTk", "Command9"));
  EXPECT_EQ(weight(1), "007");
  // By threshold: only the weights of 5 and more, every other selection cleared first.
  tk().UpDown2->setValue(5);
  EXPECT_EQ(g.gTkThreshold, 5);
  ASSERT_TRUE(click("frmTk", "Command12"));
  for (int n : {1, 2, 3, 4}) EXPECT_EQ(tk().lblB(n - 1)->backColor(), dw::kSelected) << n;
  EXPECT_EQ(tk().lblB(4)->backColor(), 0xFFFFFFu);
  front.clearLogs();
  // Text that is not digits is rejected the moment it is set: a message box appears and the box is
  // emptied. Command5 then finds the box empty and refuses.
  ASSERT_TRUE(ua::setValue(*ua::findControl("frmTk", "Text2"), "1a").done());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, dw::kNotDigitsMessage}}));
  EXPECT_EQ(read("frmTk", "Text2", "text"), "");
  ASSERT_TRUE(click("frmTk", "Command5"));
  EXPECT_EQ(boxes().back(), (Box{64, "テキストの値が0もしくは何も入力されていません。"}));
  // The recount restores the counted weights, clears the selection colour and confirms with a
  // message.
  ASSERT_TRUE(click("frmTk", "Command8"));
  EXPECT_EQ(weight(1), "1");
  EXPECT_EQ(tk().lblB(0)->backColor(), 0xFFFFFFu);
  EXPECT_EQ(boxes().back(), (Box{64, "デフォルトに戻しました。"}));
}

}  // namespace
}  // namespace kz::testing
