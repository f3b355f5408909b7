// "次へ(&U)" as values: the time rules of a run of the workflow, the range check of the
// from-draw number, and the cut of the history to the chosen range.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/draw_schedule.h"
#include "platform/datetime.h"

namespace kz::data_window {

// gSessionStartTime's layout.
inline constexpr std::string_view kSessionTimeFormat = "yyyy/mm/dd hh:nn";

// Twelve hour boundaries or more from the window's load (taken to the minute) to `now`.
bool loadedTwelveHoursAgo(std::string_view sessionStart, DateTime now);

// The load fell on a Tuesday or Friday before 12:55 and it is now 12:55 or later, with no
// manual add made (manualAddClosed 0): the server's update may lie between.
bool crossedServerUpdate(std::string_view sessionStart, DateTime now, std::uint8_t manualAddClosed);

// The from-draw numbers "第何回以降(&C)" accepts.
inline constexpr int kFromDrawFirst = 1;
inline constexpr int kFromDrawLast = 950;
bool fromDrawAccepted(int fromDraw);

// The history with every "<BR>" and "<BR />" (any case) made CR LF and exactly one CR LF at its
// end. The removal of trailing line ends asks the walk whether to stop.
std::string normalisedHistory(std::string_view history, const WalkControl& walk = {});

// How many of the newest lines a range holds: all of them (mode 0), the last N draws (1), the
// draws from number F to the newest (any other mode: total - F + 1); nullopt when the range
// holds no draw (F above the newest draw).
std::optional<int> rangeLineCount(int mode, int totalLines, int lastN, int fromDraw);

// The first `lines` lines of the text, each with its CR LF, found line by line with the walk
// pumped at each; nullopt when the text has fewer lines. A stop cuts the search short: the
// caller tests the stop flags before it looks at the result.
std::optional<std::string> firstLines(std::string_view text, int lines, const WalkControl& walk = {});

}  // namespace kz::data_window
