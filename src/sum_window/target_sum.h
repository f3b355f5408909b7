// The target-sum decision of "次へ(&L)": the sum pools are shuffled, then past sums are drawn
// from them by the mode of the sum panel until the mode's rule holds, so that a sum that came
// often in the range is decided more often. After gSumLoopCount counted tries a plain random
// value takes over (the mode's fallback).
//
// Words used below: a fresh number is a pump, the full stirring, a reseed from the timer and
// one pick; a timer number is the reseed and the pick alone. A pick from a pool of n items is
// item Int(n * r + 1), counting from 1; an empty pool gives "", worth 0.
#pragma once
#include <cstdint>
#include <string_view>

#include "sum_window/sum_pools.h"

namespace kz::sum_window {

// The settings the decision refuses, each with the sum window shown again.
inline constexpr std::string_view kRangeOrderRefusal =
    "範囲指定の○○○～○○○という数値は右側の数値を左側よりも大きく設定して下さい。";
inline constexpr std::string_view kDigitsTooHighRefusal = "設定可能な数値の範囲は21～243です。";
inline constexpr std::string_view kDigitsTooLowRefusal =
    "設定可能な数値の範囲は21～243です、100未満の場合は10の位は2以上に設定して下さい。";
inline constexpr std::string_view kFixedSumRefusal = "総数は21～243の値にして下さい。";

inline constexpr int kModeCount = 8;

// The digit text of modes 3, 5, 6 and 7: the three parts side by side, kept to three
// characters (cut, or padded with blanks), worth the number its digits spell: "056" is 56,
// "1" "" "6" is "16 ", worth 16.
int digitTextValue(std::string_view hundreds, std::string_view middle, std::string_view ones);

struct TargetSumDraw {
  enum class End : std::uint8_t {
    Decided,      // `sum` is the target sum
    Unchanged,    // no mode selected: the decision goes on with the sum it has
    Refused,      // the settings cannot give a sum: `refusal` says why
    Interrupted,  // the walk stopped (cancel or quit): the target sum stays as it was
  };
  End end = End::Unchanged;
  std::int16_t sum = 0;
  std::string_view refusal;
};

// Draws the target sum by `mode` (the selected Option1 index; outside 0..7 none) with the
// settings of `s` from the pools as the lists hold them after the shuffle. The walk pumps and
// stirs for every fresh number; a stop seen after any try, fallbacks included, ends the draw
// as Interrupted, whatever that try gave. Mode 4's fallback draws again rather than give a
// sum outside 21 to 243.
TargetSumDraw drawTargetSum(int mode, const ModuleState& s, const SumPools& pools, const RandomWalk& walk);

// The shuffle before the draw: one timer pick for the passes (decisionShufflePlan), a pump, the
// passes, a pump. False when the walk stopped or the program ended during the passes: the
// draw is skipped then.
bool shuffleBeforeDraw(const RandomWalk& walk);

}  // namespace kz::sum_window
