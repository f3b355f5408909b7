// The data-count window's settings as values: what the window shows for a stored value (the
// defaults that replace values out of range), the digits of the from-draw number, the rules
// of Frame8 with their ranges, the word's and the weight list's counters, and the checks of a
// weight number. The window's handlers (settings.cpp) only move these values in and out of
// controls.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "forms/types.h"

namespace kz::data_window {

// A stored setting shown in a spin control: a value outside min..max is shown as the default.
struct ShownRange {
  int min;
  int max;
  int fallback;
  int shown(int stored) const { return stored < min || stored > max ? fallback : stored; }
};
inline constexpr ShownRange kLastNRange{50, 900, 500};       // gDataRangeLastN
inline constexpr ShownRange kFromDrawRange{1, 950, 800};     // gDataRangeFromDraw
inline constexpr ShownRange kRandomDegreeRange{1, 9999, 5};  // gRandomDegree

// The three digits of the from-draw number, hundreds first: 85 gives 0, 8, 5.
std::array<int, 3> fromDrawDigits(int fromDraw);
// The from-draw number the three digit captions spell, read as one decimal number.
int fromDrawOfDigits(std::string_view hundreds, std::string_view tens, std::string_view ones);

// One value of Frame8's rules of unseen sums: its spin control, its value label, its variable
// and its range (a stored value outside it is shown as the default).
struct UnseenRuleValue {
  const char* spin;
  const char* label;
  std::uint8_t ModuleState::*variable;
  ShownRange range;
};
// In the order the window shows them: the first row's two bounds and odds, the second row's,
// the odds of every other sum.
std::span<const UnseenRuleValue> unseenRuleValues();
// The fifteen labels of the rules: the eight caption labels and the seven value labels.
std::span<const char* const> unseenRuleLabels();

// The counters of the word box and the weight list: "N/10", black below ten, green at ten.
inline constexpr int kCounterLimit = 10;
inline constexpr forms::Color kCounterBlack = 0x000000;
inline constexpr forms::Color kCounterGreen = 0x00FF00;
std::string counterText(std::size_t count);
forms::Color counterColour(std::size_t count);

// --- the weight list ------------------------------------------------------------------------------
inline constexpr int kWeightMin = 5;
inline constexpr int kWeightMax = 99;

// True when every character is one of "0123456789" (the weight box takes nothing else).
bool onlyAsciiDigits(std::string_view text);

enum class WeightEntry { Empty, OutOfRange, ListFull, AlreadyListed, Accepted };
struct WeightVerdict {
  WeightEntry entry;
  std::string item;  // Accepted: the number as the list shows it ("05" gives "5")
};
// "リストに追加(&I)" on the entry box's text and the listed items, in the order the checks run.
WeightVerdict judgeWeightEntry(std::string_view entry, const std::vector<std::string>& items);
// The message of a refused entry ("" for Accepted).
std::string_view weightEntryMessage(WeightEntry entry);

// gWeightList from the listed items: slot k the number of item k (at most ten), 0 after them.
std::array<std::uint8_t, 10> weightSlots(const std::vector<std::string>& items);

}  // namespace kz::data_window
