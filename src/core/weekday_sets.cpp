/*
 * Gives a weekday-set caption's kWeekdaySets index, its gWeekdayData, by exact match; else none.
 */
#include "core/weekday_sets.h"

namespace kz {

std::optional<std::uint8_t> weekdayDataOfSet(std::string_view caption) {
  for (std::size_t k = 0; k < kWeekdaySets.size(); ++k)
    if (caption == kWeekdaySets[k]) return static_cast<std::uint8_t>(k);
  return std::nullopt;
}

}  // namespace kz
