// The weekday sets a past-draw table lists, as the windows name them in their status lines,
// in the order of gWeekdayData: both draw days, Mondays only, Thursdays only.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kz {

inline constexpr std::array<std::string_view, 3> kWeekdaySets = {"月木データ", "月データ", "木データ"};

// The gWeekdayData of a weekday-set caption; none for another caption.
std::optional<std::uint8_t> weekdayDataOfSet(std::string_view caption);

}  // namespace kz
