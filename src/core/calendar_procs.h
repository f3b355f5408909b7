// The calendar and schedule procedures as the windows call them: bound to the process-wide
// stop flags, the message pump, the clock and the please-wait window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/draw_schedule.h"
#include "core/lunar_calendar.h"

namespace kz {

// Pumps pending input at every step; stops when gStopProcessing or gQuitRequested is 1.
WalkControl stateWalk();

std::string prcSkipNoDrawDates(std::string_view dateText);
std::string prcPreviousDrawDay(std::string_view dateText);

// Sets gExpectedLatestDraw from the clock's present time.
void prcExpectedLatestDrawNumber();

// Moon age 0 to 29 of a date text. A date without lunar date closes the please-wait window,
// sets gStopProcessing to 1 and gives 0: callers test the flag, not the result.
std::uint8_t prcMoonAgeOfDate(std::string_view dateText);

}  // namespace kz
