// The condition codes the count window's pages set, held once for the count window's design,
// its handlers and hand-over, the main window's way back into it and the prediction run: the
// captions of its option arrays (a code is the index of the selected option), the item lists
// of its three combo boxes (a code is the item index), the groups of the fixed numbers, and
// the interval-sum values with the spin button and label that show each.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kz {

struct ModuleState;

// Option1: whether numbers are decided in advance (gFixedNumbersOn 0 or 1).
inline constexpr std::array<std::string_view, 2> kFixedNumbersOnCaptions = {"数値は決めておかない(&F)",
                                                                            "予め数値を決定する(&G)"};
// Option2: how many (gFixedNumbersMode 0 to 3 for one to four).
inline constexpr std::array<std::string_view, 4> kFixedCountCaptions = {"１つ決定(&H)", "２つ決定", "３つ決定",
                                                                        "４つ決定"};

// Option3: the odd/even split (gOddEvenMode 0 to 16); options 8 to 11 carry a tooltip.
inline constexpr std::array<std::string_view, 17> kOddEvenCaptions = {
    "奇と偶を決めない(&I)", "すべて奇数",         "奇数１、偶数５",     "奇数２、偶数４",     "奇数３、偶数３",
    "奇数４、偶数２",       "奇数５、偶数１",     "すべて偶数",         "All奇数偶数以外",    "奇２、３、４",
    "奇２偶４又は奇３偶３", "奇３偶３又は奇４偶２", "奇数１、偶数５以外", "奇数２、偶数４以外", "奇数３、偶数３以外",
    "奇数４、偶数２以外",   "奇数５、偶数１以外"};
inline constexpr int kFirstOddEvenTip = 8;
inline constexpr std::array<std::string_view, 4> kOddEvenTips = {
    "すべて奇数、すべて偶数以外で決定する", "奇数2偶数4、奇数3偶数3、奇数4偶数2のどれかになる様に決定する",
    "奇数2偶数4又は奇数3偶数3で決定する", "奇数3偶数3又は奇数4偶数2で決定する"};
// The splits no six numbers with this sum can have, which the windows do not offer: six
// numbers have an odd sum exactly when an odd count of them is odd, so an odd sum rules out
// all, two, four and no odd numbers (1, 3, 5, 7), an even sum one, three and five (2, 4, 6).
std::span<const int> oddEvenCodesRuledOut(int targetSum);

// Option4: the interval sum (gIntervalSumMode 0 to 9).
inline constexpr std::array<std::string_view, 10> kIntervalSumCaptions = {
    "間隔合計を決めない(&F)", "固定",           "範囲指定",     "奇数",         "偶数",
    "奇数で範囲指定",         "偶数で範囲指定", "一の位の数値", "十の位の数値", "固定複数"};
inline constexpr int kIntervalSumListMode = 9;

// Combo1: carry-over from the previous draw (gCarryOverMode 0 to 11).
inline constexpr std::array<std::string_view, 12> kCarryOverItems = {
    "伝承するかどうか決めない", "一つも伝承しない",       "少なくとも一つ伝承する", "少なくとも二つ伝承する",
    "少なくとも三つ伝承する",   "少なくとも四つ伝承する", "少なくとも五つ伝承する", "確実に一つ伝承する",
    "確実に二つ伝承する",       "確実に三つ伝承する",     "確実に四つ伝承する",     "確実に五つ伝承する"};
// Combo2: adjacency (gAdjacencyMode 0 to 9); 8 and 9 are rolled by gAdjacencyPercent.
inline constexpr std::array<std::string_view, 10> kAdjacencyItems = {
    "隣接するかどうか決めない", "一つも隣接しない", "一つ隣接する",     "二つ隣接する",       "三つ隣接する",
    "四つ隣接する",             "五つ隣接する",     "一つ以上隣接する", "確率で一つ隣接する", "確率で一つも隣接しない"};
inline constexpr int kFirstRolledAdjacency = 8;
// Combo3: above/below average (gAverageUpDownMode 0 to 29).
inline constexpr std::array<std::string_view, 30> kAverageUpDownItems = {
    "平均上下で決めない", "U6D0",   "U5D1",   "U4D2",   "U3D3",   "U2D4",    "U1D5",    "U0D6",
    "U5以上",             "U4以上", "U3以上", "U2以上", "U1以上", "U1以下",  "U2以下",  "U3以下",
    "U4以下",             "U5以下", "Uが奇数", "Uが偶数", "U1～U5", "U1～U4", "U1～U3", "U1～U2",
    "U2～U5",             "U2～U4", "U2～U3", "U3～U5", "U3～U4", "U4～U5"};

// The elements of gFixedNumbers that hold the numbers of a count mode: {0} for mode 0, {1, 2}
// for 1, {3, 4, 5} for 2, {6, 7, 8, 9} for 3; empty for any other mode.
std::span<const int> fixedNumberGroup(int mode);
// The mode whose group holds element i (0 to 9); -1 for any other element.
int fixedNumberGroupOf(int element);

// The values a stored setting may take, and the one that stands in for any other (a damaged
// settings file) when a window shows it.
struct ValueRange {
  int lo, hi, fallback;
};
inline constexpr ValueRange kFixedNumberRange{1, 43, 1};
inline constexpr ValueRange kMinGapRange{1, 8, 1};
inline constexpr ValueRange kMaxGapRange{10, 38, 38};
inline constexpr ValueRange kAdjacencyPercentRange{1, 100, 50};

// The variable forced into the range (written back, so that control and variable agree and
// a later save stores the corrected value); returns the value.
template <class V>
V corrected(V& v, ValueRange r) {
  if (v < r.lo || v > r.hi) v = static_cast<V>(r.fallback);
  return v;
}

// One interval-sum value: the mode that uses it, its variable with its range, and the spin
// button and label showing it. In the order the count window's load writes them.
struct IntervalSumValue {
  int mode;
  std::uint8_t ModuleState::*variable;
  ValueRange range;
  const char* spin;
  const char* label;
};
std::span<const IntervalSumValue> intervalSumValues();

}  // namespace kz
