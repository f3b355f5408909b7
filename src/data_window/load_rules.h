// The data-count window's load as values: how the history file's line count decides the
// manual-add flag, which newest draw the window names, and the dates on which the manual
// update stays shut.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace kz::data_window {

// gManualAddClosed from the file's line count against the expected newest draw: 1 when the
// file holds more draws (a manual add was made), 0 when as many or fewer; a count of 0 (no
// file, or nothing countable) leaves the current value.
std::uint8_t manualAddClosedFor(int lineCount, int expectedLatest, std::uint8_t current);

// The draw records a history text holds: its lines, the last one with or without CR LF.
int recordCount(std::string_view history);

// The newest draw the window names: the later of the draws held and the draws the schedule
// says are out.
int newestDrawNumber(int drawsHeld, int expectedLatest);

// "第N回".
std::string drawNumberCaption(int number);

// True when "手動更新(&W)" is to be disabled at `now`: on a day without a draw around the new
// year, on 12/30 from 19:30, or when the latest Tuesday or Friday before today was such a day
// (or 12/30 while it is now 19:30 or later).
bool manualUpdateShut(DateTime now);

}  // namespace kz::data_window
