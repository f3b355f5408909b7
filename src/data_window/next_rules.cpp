/*
 * Holds the time rules that can end a run of "次へ(&U)", the from-draw range check and the cut of
 * the history text to a range. The cut works in CR LF lines through the WalkControl: its pump runs
 * at each line found, and its stop flag can cut a walk short.
 */
#include "data_window/next_rules.h"

#include "platform/text.h"

namespace kz::data_window {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kUpdateFirstMinute = kUpdateWindowFromCommand;

// Either callback of the walk may be empty; with no stop callback, the walk never stops.
bool stopped(const WalkControl& walk) { return walk.stopped && walk.stopped(); }

}  // namespace

bool loadedTwelveHoursAgo(std::string_view sessionStart, DateTime now) {
  const auto start = dt::parse(sessionStart, kSessionTimeFormat);
  // The opposite of crossedServerUpdate, where an unparseable start returns false.
  if (!start) return true;  // no load time to measure from: the run is not trusted
  // Truncates `now` to the minute, as the stored start is, so both sides are measured at the same
  // precision.
  const auto nowToMinute = *dt::parse(dt::format(now, kSessionTimeFormat), kSessionTimeFormat);
  return DateTime::diffHours(*start, nowToMinute) >= 12;
}

bool crossedServerUpdate(std::string_view sessionStart, DateTime now, std::uint8_t manualAddClosed) {
  const auto start = dt::parse(sessionStart, kSessionTimeFormat);
  // Once a manual add is made, the crossing no longer matters.
  if (!start || manualAddClosed != 0) return false;
  if (start->weekday() != kTuesday && start->weekday() != kFriday) return false;
  return dt::format(*start, "hh:nn") < kUpdateFirstMinute && dt::format(now, "hh:nn") >= kUpdateFirstMinute;
}

bool fromDrawAccepted(int fromDraw) { return fromDraw >= kFromDrawFirst && fromDraw <= kFromDrawLast; }

std::string normalisedHistory(std::string_view history, const WalkControl& walk) {
  std::string out = text::replaceAll(history, "<BR>", kCrLf, true);
  out = text::replaceAll(out, "<BR />", kCrLf, true);
  while (out.ends_with(kCrLf) && !stopped(walk)) out.resize(out.size() - kCrLf.size());
  return out + std::string(kCrLf);
}

std::optional<int> rangeLineCount(int mode, int totalLines, int lastN, int fromDraw) {
  // For example, with 950 lines and mode 2 from draw 940, 950 - 940 + 1 gives 11 lines; mode 1
  // with lastN 0 gives nullopt. Mode 1 does not cap lastN at the total; firstLines then returns
  // nullopt.
  const int lines = mode == 0 ? totalLines : mode == 1 ? lastN : totalLines - fromDraw + 1;
  if (lines < 1) return std::nullopt;
  return lines;
}

std::optional<std::string> firstLines(std::string_view text, int lines, const WalkControl& walk) {
  std::size_t end = 0;
  for (int k = 0; k < lines; ++k) {
    // A stop returns the lines found so far, not nullopt.
    if (stopped(walk)) break;
    const auto at = text.find(kCrLf, end);
    if (at == std::string_view::npos) return std::nullopt;
    end = at + kCrLf.size();
    if (walk.pump) walk.pump();
  }
  return std::string(text.substr(0, end));
}

}  // namespace kz::data_window
