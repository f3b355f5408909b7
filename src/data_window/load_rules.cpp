/*
 * Turns the history file's line count, the draw schedule and the clock into the data-count
 * window's load state: the manual-add flag, the newest draw number with its caption, and whether
 * manual update stays shut.
 */
#include "data_window/load_rules.h"

#include <algorithm>

#include "core/draw_schedule.h"

namespace kz::data_window {
namespace {

// Both texts are zero-padded, so comparing them as strings orders them correctly; `day` supplies
// the date and `now` the hour.
bool isYearEndEvening(DateTime day, DateTime now) {
  return dt::format(day, "mm/dd") == "12/30" && dt::format(now, "hh:nn") >= "19:30";
}

}  // namespace

std::uint8_t manualAddClosedFor(int lineCount, int expectedLatest, std::uint8_t current) {
  if (lineCount == 0) return current;
  return lineCount > expectedLatest ? 1 : 0;
}

int recordCount(std::string_view history) {
  int records = 0;
  // The count rises at each CR LF found; text after the last one counts once more through the
  // early return: "a\r\nb\r\n" gives 2, "a\r\nb" gives 2, "" gives 0.
  for (std::size_t at = 0; at < history.size(); ++records) {
    const auto end = history.find("\r\n", at);
    if (end == std::string_view::npos) return records + 1;
    at = end + 2;
  }
  return records;
}

int newestDrawNumber(int drawsHeld, int expectedLatest) { return std::max(drawsHeld, expectedLatest); }

std::string drawNumberCaption(int number) { return "第" + std::to_string(number) + "回"; }

bool manualUpdateShut(DateTime now) {
  if (isNoDrawDate(now) || isYearEndEvening(now, now)) return true;
  DateTime day = now.datePart();
  do {
    // Steps back at least one day, so a Tuesday or Friday `now` checks the previous one.
    day = day.addDays(-1);
  } while (day.weekday() != kTuesday && day.weekday() != kFriday);
  return isNoDrawDate(day) || isYearEndEvening(day, now);
}

}  // namespace kz::data_window
