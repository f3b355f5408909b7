/*
 * Holds the fixed-number groups as slices of one element list, the odd/even codes ruled out by a
 * sum's parity, and the interval-sum value table, each as static data handed out through spans.
 */
#include "core/condition_codes.h"

#include "core/state.h"

namespace kz {

namespace {

struct Group {
  int first, count;
};
// Groups are {first, count} slices lying end to end over kElements: mode 2 is {3, 3}, elements 3
// to 5, so fixedNumberGroupOf(4) gives 2.
constexpr Group kGroups[] = {{0, 1}, {1, 2}, {3, 3}, {6, 4}};
constexpr int kElements[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

std::span<const int> fixedNumberGroup(int mode) {
  // A mode outside 0 to 3 gives an empty span, not an error.
  if (mode < 0 || mode >= static_cast<int>(std::size(kGroups))) return {};
  const Group& grp = kGroups[mode];
  return std::span<const int>(kElements).subspan(static_cast<std::size_t>(grp.first),
                                                  static_cast<std::size_t>(grp.count));
}

int fixedNumberGroupOf(int element) {
  for (int mode = 0; mode < static_cast<int>(std::size(kGroups)); ++mode)
    if (element >= kGroups[mode].first && element < kGroups[mode].first + kGroups[mode].count) return mode;
  return -1;
}

std::span<const int> oddEvenCodesRuledOut(int targetSum) {
  static constexpr int kByOddSum[] = {1, 3, 5, 7};
  static constexpr int kByEvenSum[] = {2, 4, 6};
  // A negative odd sum leaves a remainder of -1, which is still non-zero, so it also takes the odd
  // list.
  return targetSum % 2 != 0 ? std::span<const int>(kByOddSum) : std::span<const int>(kByEvenSum);
}

std::span<const IntervalSumValue> intervalSumValues() {
  using S = ModuleState;
  // Kept as function statics so that the spans returned stay valid for the whole run.
  static constexpr IntervalSumValue kValues[] = {
      {1, &S::gIntervalSumFixed, {5, 42, 5}, "UpDown13", "Label15"},
      {2, &S::gIntervalSumLow, {5, 41, 5}, "UpDown14", "Label17"},
      {2, &S::gIntervalSumHigh, {6, 42, 6}, "UpDown15", "Label19"},
      {5, &S::gIntervalSumOddLow, {5, 39, 5}, "UpDown11", "Label12"},
      {5, &S::gIntervalSumOddHigh, {7, 41, 7}, "UpDown12", "Label14"},
      {6, &S::gIntervalSumEvenLow, {6, 40, 6}, "UpDown16", "Label20"},
      {6, &S::gIntervalSumEvenHigh, {8, 42, 8}, "UpDown17", "Label22"},
      {7, &S::gIntervalSumOnesDigit, {0, 9, 2}, "UpDown2", "Label10"},
      {8, &S::gIntervalSumTensDigit, {0, 4, 2}, "UpDown3", "Label32"},
  };
  return kValues;
}

}  // namespace kz
