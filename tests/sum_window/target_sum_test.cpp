/*
 * These tests cover drawTargetSum, which decides a target sum for modes 0 to 7 from the
 * ModuleState settings and pools of past sums, by scripting the fixture's random source so that
 * every case must use each scripted value. Fresh numbers are the tries a mode makes and are
 * counted in stirs and walkPumps; timer numbers, used for single pool picks and some fallbacks,
 * only reseed. A draw ends Decided with a sum, Refused with one of the refusal texts, Interrupted
 * when a stop or quit flag in g is seen, or Unchanged when no mode is selected. shuffleBeforeDraw
 * is checked with the same counters.
 */
#include "sum_window/target_sum.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "sum_values_fixture.h"

namespace kz::sum_window {
namespace {

using End = TargetSumDraw::End;
using testing::Items;
using testing::SumValuesTest;

// The three texts are read as one: they are joined and their first three characters are the
// number, so "1","","6" gives 16, "1","23","4" gives 123, and three empty texts give 0.
TEST(DigitTextValue, ThreeCharactersWorthTheirDigits) {
  struct Case {
    const char *h, *m, *o;
    int value;
  };
  const Case cases[] = {{"0", "5", "6", 56},    {"1", "", "6", 16},  {"2", "4", "3", 243},
                        {"1", "23", "4", 123},  {"0", "0", "0", 0},  {"", "", "", 0}};
  for (const Case& c : cases) EXPECT_EQ(digitTextValue(c.h, c.m, c.o), c.value) << c.h << c.m << c.o;
}

// The r that gives w = Int(r * 223 + 21), and the digit t = Int(r * 10 + 1) - 1.
double sumPick(int w) { return (w - 21 + 0.5) / 223; }
// The half step keeps r inside its bucket: digitPick(2) = 0.25 gives Int(3.5) - 1 = 2, and
// sumPick(100) = 79.5/223 gives Int(100.5) = 100.
double digitPick(int t) { return (t + 0.5) / 10; }

// Mode 4 after its counted try: eight w of the band walk, all `missed`, then `then`.
std::deque<double> bandsMissedThen(int missed, int then) {
  // With gSumLoopCount 0 the single pool try made with this 0.5 is the try after the loop count,
  // which is never accepted; it and the nine band-walk values add one stir each, ten in all.
  std::deque<double> d{0.5};
  for (int i = 0; i < 8; ++i) d.push_back(sumPick(missed));
  d.push_back(sumPick(then));
  return d;
}

class TargetSumTest : public SumValuesTest {
 protected:
  TargetSumDraw draw(int mode, const SumPools& pools) { return drawTargetSum(mode, settings, pools, walk()); }
  // A loop count of 300000 lets every scripted try fit before the fallback, unless a case lowers
  // it.
  ModuleState settings = [] {
    ModuleState s;
    s.gSumLoopCount = 300000;
    return s;
  }();
};

SumPools allOf(Items all) {
  SumPools p;
  p.all = std::move(all);
  return p;
}

struct ModeCase {
  const char* name;
  int mode;
  std::function<void(ModuleState&)> set;
  SumPools pools;
  std::deque<double> script;
  End end;
  int sum = 0;
  int stirs = -1;  // fresh numbers drawn; -1: not looked at
  std::string_view refusal = {};
};

TEST_F(TargetSumTest, EachModeWithScriptedPicks) {
  // With a pool of two sums, a0 picks the first and a1 the second, as "2 within the tries" shows
  // by ending on 110.
  const double a0 = at(0, 2), a1 = at(1, 2);
  // In "1 fallback after the counted tries", 120 is an even try in range and 133 is the try after
  // a loop count of 1, so neither is taken; the fallback then draws over the 51 values 100..150,
  // where 0.5/51 gives the even 100 and 1.5/51 the odd 101, four stirs in all.
  const ModeCase cases[] = {
      // Mode 0: one timer pick from the pool of the parity, or a uniform value of that parity.
      {"0 odd from its pool", 0, [](ModuleState& s) { s.gSumParity = 0; },
       [] { SumPools p; p.odd = {"21", "23", "25"}; return p; }(), {at(1, 3)}, End::Decided, 23, 0},
      {"0 even, empty pool", 0, [](ModuleState& s) { s.gSumParity = 1; }, {}, {sumPick(21), sumPick(22)},
       End::Decided, 22, 2},
      {"0 odd, empty pool", 0, [](ModuleState& s) { s.gSumParity = 0; }, {}, {sumPick(22), sumPick(23)},
       End::Decided, 23, 2},
      // Mode 1: values outside the range cost no try; inside ones count and need the parity.
      {"1 outside values are free", 1,
       [](ModuleState& s) { s.gSumRangeLow = 100, s.gSumRangeHigh = 150, s.gSumRangeParity = 0, s.gSumLoopCount = 1; },
       allOf({"90", "120", "133", "200"}), {at(0, 4), at(3, 4), at(2, 4)}, End::Decided, 133, 3},
      {"1 fallback after the counted tries", 1,
       [](ModuleState& s) { s.gSumRangeLow = 100, s.gSumRangeHigh = 150, s.gSumRangeParity = 0, s.gSumLoopCount = 1; },
       allOf({"90", "120", "133", "200"}), {at(1, 4), at(2, 4), 0.5 / 51, 1.5 / 51}, End::Decided, 101, 4},
      {"1 equal ends", 1, [](ModuleState& s) { s.gSumRangeLow = 150, s.gSumRangeHigh = 150; }, allOf({"150"}), {},
       End::Refused, 0, 0, kRangeOrderRefusal},
      // Mode 2: every try counts; the fallback is one value with a timer number.
      {"2 within the tries", 2, [](ModuleState& s) { s.gSumRange2Low = 100, s.gSumRange2High = 120, s.gSumLoopCount = 3; },
       allOf({"90", "110"}), {a0, a0, a1}, End::Decided, 110, 3},
      {"2 try loop count + 1 in range", 2,
       [](ModuleState& s) { s.gSumRange2Low = 100, s.gSumRange2High = 120, s.gSumLoopCount = 3; },
       allOf({"90", "110"}), {a0, a0, a0, a1, 5.5 / 21}, End::Decided, 105, 4},
      {"2 high below low", 2, [](ModuleState& s) { s.gSumRange2Low = 120, s.gSumRange2High = 100; }, allOf({"110"}),
       {}, End::Refused, 0, 0, kRangeOrderRefusal},
      // Mode 3: the drawn sum's last character is the tens digit.
      {"3 tens from the drawn sum", 3, [](ModuleState& s) { s.gSumMode3Hundreds = 1, s.gSumMode3Ones = 6; },
       allOf({"148"}), {0.5}, End::Decided, 186, 1},
      {"3 fallback", 3, [](ModuleState& s) { s.gSumMode3Hundreds = 0, s.gSumMode3Ones = 1, s.gSumLoopCount = 1; },
       allOf({"50"}), {0.5, 0.5, digitPick(0), digitPick(2)}, End::Decided, 21, 4},
      // Mode 4: a past sum with the wanted last digit; the fallback walks two bands.
      {"4 last digit", 4, [](ModuleState& s) { s.gSumMode4Ones = 3; }, allOf({"150", "153"}), {a0, a1},
       End::Decided, 153, 2},
      {"4 fallback 211 then 88", 4, [](ModuleState& s) { s.gSumMode4Ones = 3, s.gSumLoopCount = 0; },
       allOf({"150"}), {0.5, sumPick(211), sumPick(88)}, End::Decided, 83, 3},
      {"4 fallback, both bands missed", 4, [](ModuleState& s) { s.gSumMode4Ones = 5, s.gSumLoopCount = 0; },
       allOf({"150"}),
       {0.5, sumPick(30), sumPick(30), sumPick(30), sumPick(45), sumPick(45), sumPick(45), sumPick(45), sumPick(35)},
       End::Decided, 35, 9},
      {"4 fallback never gives 245", 4, [](ModuleState& s) { s.gSumMode4Ones = 5, s.gSumLoopCount = 0; },
       allOf({"150"}), bandsMissedThen(241, 100),
       End::Decided, 105, 10},
      {"4 fallback never gives 20", 4, [](ModuleState& s) { s.gSumMode4Ones = 0, s.gSumLoopCount = 0; },
       allOf({"150"}), bandsMissedThen(25, 88),
       End::Decided, 80, 10},
      // Mode 5: the ones digit is the first digit of a two-digit sum, the last of a three-digit one.
      {"5 two digits", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 1, s.gSumMode5Tens = 7; }, allOf({"56"}), {0.5},
       End::Decided, 175},
      {"5 three digits", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 1, s.gSumMode5Tens = 7; }, allOf({"143"}),
       {0.5}, End::Decided, 173},
      {"5 one digit: 0 at first", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 1, s.gSumMode5Tens = 7; },
       allOf({"5"}), {0.5}, End::Decided, 170},
      {"5 hundreds 2, tens 4", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 2, s.gSumMode5Tens = 4; },
       allOf({"56", "143"}), {a0, a1}, End::Decided, 243, 2},
      {"5 fallback", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 2, s.gSumMode5Tens = 4, s.gSumLoopCount = 1; },
       allOf({"56"}), {0.5, 0.5, digitPick(7), digitPick(1)}, End::Decided, 241, 4},
      {"5 hundreds 2, tens 5", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 2, s.gSumMode5Tens = 5; }, allOf({"56"}),
       {}, End::Refused, 0, 0, kDigitsTooHighRefusal},
      {"5 hundreds 0, tens 1", 5, [](ModuleState& s) { s.gSumMode5Hundreds = 0, s.gSumMode5Tens = 1; }, allOf({"56"}),
       {}, End::Refused, 0, 0, kDigitsTooLowRefusal},
      // Mode 6: as mode 5, then the parity; values outside 21..243 cost no try.
      {"6 a one-digit sum keeps the digit before", 6,
       [](ModuleState& s) { s.gSumMode6Hundreds = 2, s.gSumMode6Tens = 4, s.gSumDigitsParity = 1; },
       allOf({"143", "5", "150"}), {at(0, 3), at(1, 3), at(2, 3)}, End::Decided, 240, 3},
      {"6 outside values are free, then the fallback", 6,
       [](ModuleState& s) {
         // Here the draw reads 244 from 47 (outside 21..243, free), then 243 (odd, counted), then
         // 243 again (the try after the count); the fallback's ones digits 1, 5 and 2 then give
         // 241, 245 and the even 242, six stirs in all.
         s.gSumMode6Hundreds = 2, s.gSumMode6Tens = 4, s.gSumDigitsParity = 1, s.gSumLoopCount = 1;
       },
       allOf({"47", "143"}), {a0, a1, a1, digitPick(1), digitPick(5), digitPick(2)}, End::Decided, 242, 6},
      {"6 hundreds 2, tens 5", 6, [](ModuleState& s) { s.gSumMode6Hundreds = 2, s.gSumMode6Tens = 5; }, allOf({"56"}),
       {}, End::Refused, 0, 0, kDigitsTooHighRefusal},
      // Mode 7: the fixed digits, no random number.
      {"7 021", 7, [](ModuleState& s) { s.gSumFixedHundreds = 0, s.gSumFixedTens = 2, s.gSumFixedOnes = 1; }, {}, {},
       End::Decided, 21, 0},
      {"7 244", 7, [](ModuleState& s) { s.gSumFixedHundreds = 2, s.gSumFixedTens = 4, s.gSumFixedOnes = 4; }, {}, {},
       End::Refused, 0, 0, kFixedSumRefusal},
      {"no mode selected", -1, [](ModuleState&) {}, allOf({"100"}), {}, End::Unchanged, 0, 0},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // settings is shared by all cases, so each case starts again from the defaults and the large
    // loop count before making its own changes.
    settings = ModuleState{};
    settings.gSumLoopCount = 300000;
    c.set(settings);
    random->script = c.script;
    // Counters left by the last case are cleared, so each case's stirs and reseeds are its own.
    random->reseeds = 0;
    stirs = 0;
    const TargetSumDraw d = draw(c.mode, c.pools);
    EXPECT_EQ(d.end, c.end);
    if (c.end == End::Decided) {
      EXPECT_EQ(d.sum, c.sum);
    }
    EXPECT_EQ(d.refusal, c.refusal);
    // Every scripted pick must be used, so a draw that stops earlier than the traced path fails
    // here.
    EXPECT_TRUE(random->script.empty()) << random->script.size() << " scripted picks left";
    if (c.stirs >= 0) {
      EXPECT_EQ(stirs, c.stirs);
    }
    // Refusals and mode 7 decide without any random number, so nothing may be reseeded.
    if (c.end == End::Refused || c.mode == 7) {
      EXPECT_EQ(random->reseeds, 0);
    }
  }
}

// Mode 2 counts every try: 200000 out-of-range picks of 90 use up the loop count, the 200001st try
// gives 110 in range and is still not taken, and the fallback's timer number 0.5/21 gives 100
// without a stir.
TEST_F(TargetSumTest, TheTryAfterTheLoopCountIsNeverAccepted) {
  settings.gSumRange2Low = 100, settings.gSumRange2High = 120, settings.gSumLoopCount = 200000;
  for (int i = 0; i < 200000; ++i) random->script.push_back(at(0, 2));
  random->script.push_back(at(1, 2));  // the 200001st try, in range
  random->script.push_back(0.5 / 21);   // the fallback's timer number
  const TargetSumDraw d = draw(2, allOf({"90", "110"}));
  EXPECT_EQ(d.end, End::Decided);
  EXPECT_EQ(d.sum, 100);
  EXPECT_EQ(stirs, 200001);
}

// A loop count of 2 means three tries of 90, each a fresh number that pumps, stirs and reseeds;
// the fallback's 0.0 only reseeds, which makes four reseeds and a sum of 100.
TEST_F(TargetSumTest, FreshNumbersPumpStirAndReseedTimerNumbersOnlyReseed) {
  settings.gSumRange2Low = 100, settings.gSumRange2High = 120, settings.gSumLoopCount = 2;
  random->script = {at(0, 2), at(0, 2), at(0, 2), 0.0};
  EXPECT_EQ(draw(2, allOf({"90", "110"})).sum, 100);
  EXPECT_EQ(walkPumps, 3);
  EXPECT_EQ(stirs, 3);
  EXPECT_EQ(random->reseeds, 4);
}

// A stop seen after a try ends the draw as Interrupted, whatever the try gave, also in the
// fallbacks: the decision keeps the target sum it had.
TEST_F(TargetSumTest, CancelOrQuitInterruptsTheDraw) {
  struct Case {
    const char* name;
    int mode;
    std::function<void(ModuleState&)> set;
    Items all;
    int stopAtPump;
    // The flag in g that the pump hook raises, either gStopProcessing or gQuitRequested.
    std::uint8_t ModuleState::*flag;
    int tries;
  };
  // Mode 1 with only 120 never meets the odd parity, mode 2 takes 110 on its first try, and mode 4
  // is in its band walk; each stops at the pump where the flag goes up, with that many stirs.
  const Case cases[] = {
      {"mode 1 that never finds its parity", 1,
       [](ModuleState& s) { s.gSumRangeLow = 100, s.gSumRangeHigh = 150, s.gSumRangeParity = 0; }, {"120"}, 3,
       &ModuleState::gStopProcessing, 3},
      {"mode 2 whose try was accepted", 2, [](ModuleState& s) { s.gSumRange2Low = 100, s.gSumRange2High = 120; },
       {"110"}, 1, &ModuleState::gStopProcessing, 1},
      {"mode 4 in the band walk", 4, [](ModuleState& s) { s.gSumMode4Ones = 3, s.gSumLoopCount = 0; }, {"150"}, 3,
       &ModuleState::gQuitRequested, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings = ModuleState{};
    settings.gSumLoopCount = 300000;
    c.set(settings);
    // Flags raised by the last case are cleared before this one runs.
    g.gStopProcessing = g.gQuitRequested = 0;
    walkPumps = stirs = 0;
    random->value = 0.0;  // mode 4's band walk: w = 21, outside both bands
    onPump = [&c](int n) {
      if (n == c.stopAtPump) g.*c.flag = 1;
    };
    const TargetSumDraw d = draw(c.mode, allOf(c.all));
    EXPECT_EQ(d.end, End::Interrupted);
    EXPECT_EQ(stirs, c.tries);
  }
}

// With gWordValue 3 the shuffle makes three passes of one stir each between two pumps; with
// gStopProcessing already set it stops after one pass and returns false.
TEST_F(TargetSumTest, ShuffleBeforeTheDrawRunsItsPassesBetweenTwoPumps) {
  g.gUseFavouriteWord = 1, g.gWordValue = 3;
  random->value = 0.999;
  EXPECT_TRUE(shuffleBeforeDraw(walk()));
  EXPECT_EQ(stirs, 3);
  EXPECT_EQ(walkPumps, 2);

  stirs = 0;
  g.gStopProcessing = 1;
  EXPECT_FALSE(shuffleBeforeDraw(walk()));
  EXPECT_EQ(stirs, 1);
}

}  // namespace
}  // namespace kz::sum_window
