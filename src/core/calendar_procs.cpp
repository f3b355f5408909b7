/*
 * Binds the calendar and schedule routines to the running program. stateWalk pumps window messages
 * at each step and stops once gStopProcessing or gQuitRequested is 1. A date without a lunar date
 * is reported through the stop flag.
 */
#include "core/calendar_procs.h"

#include "core/state.h"
#include "forms/runtime.h"
#include "platform/services.h"

namespace kz {

WalkControl stateWalk() {
  return {[] { forms::doEvents(); }, [] { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }};
}

std::string prcSkipNoDrawDates(std::string_view dateText) { return prcSkipNoDrawDates(dateText, stateWalk()); }

std::string prcPreviousDrawDay(std::string_view dateText) { return prcPreviousDrawDay(dateText, stateWalk()); }

void prcExpectedLatestDrawNumber() {
  g.gExpectedLatestDraw =
      static_cast<std::int16_t>(expectedLatestDrawNumber(services().clock->now(), stateWalk()));
}

std::uint8_t prcMoonAgeOfDate(std::string_view dateText) {
  forms::doEvents();
  if (const auto age = moonAgeOfDate(dateText)) return *age;
  // The hook may be unset, so it runs only when present.
  if (const auto& close = moduleHooks().closeWaitWindow) close();
  g.gStopProcessing = 1;
  return 0;
}

}  // namespace kz
