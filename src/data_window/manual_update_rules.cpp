/*
 * Decides by weekday and "hh:nn" text when the manual add may open or run. It also checks the
 * 24-hour limit of an open window and duplicates among the six numbers, and builds the draw
 * record, its display text and the raised draw caption. Times compare as zero-padded strings.
 */
#include "data_window/manual_update_rules.h"

#include <algorithm>

#include "core/draw_schedule.h"
#include "data_window/load_rules.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::data_window {
namespace {

std::string timeOfDay(DateTime t) { return dt::format(t, "hh:nn"); }

}  // namespace

bool addOpenAtOpening(DateTime now) {
  switch (now.weekday()) {
    case kMonday:
    // These comparisons are strict, unlike inAddHours: at 19:30 exactly, the window opens with the
    // add disabled, yet inAddHours would accept an add.
    case kThursday: return timeOfDay(now) > "19:30";
    case kTuesday:
    case kFriday: return timeOfDay(now) < "13:05";
    default: return false;
  }
}

bool isYearEndBreak(DateTime now) {
  const auto days = NoDrawDates();
  return std::any_of(days.begin(), days.end(), [&](const NoDrawDay& d) {
    // Only entries with year 0 count, and they match on month and day in every year.
    return d.year == 0 && d.month == now.month() && d.day == now.day();
  });
}

bool inAddHours(DateTime now) {
  switch (now.weekday()) {
    case kMonday:
    case kThursday: return timeOfDay(now) >= "19:30";
    case kTuesday:
    case kFriday: return timeOfDay(now) <= "13:05";
    default: return false;
  }
}

bool openedOverADayAgo(std::string_view openedAt, DateTime now) {
  const auto opened = dt::parse(openedAt, kOpenedAtFormat);
  // A time that does not parse counts as over a day, so the add is refused.
  return !opened || DateTime::diffHours(*opened, now) > 24;
}

bool hasDuplicate(const SixNumbers& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i)
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      if (numbers[i] == numbers[j]) return true;
  return false;
}

std::string drawRecordOf(const SixNumbers& numbers) {
  SixNumbers sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  std::string record = ",";
  for (const std::string& n : sorted) record += n + ",";
  return record;
}

std::string numbersText(std::string_view record) { return text::mid(record, 2, text::len(record) - 2); }

RaisedDraw raisedDrawCaption(std::string_view caption) {
  const std::size_t mark = text::inStr(caption, "回");
  if (mark == 0) return {};
  // The number text runs from the second character to just before "回": "第100回" gives mark 5,
  // mid(caption, 2, 3) gives "100", and the result is 101.
  const int number = static_cast<int>(num::val(text::mid(caption, 2, mark - 2))) + 1;
  return {drawNumberCaption(number), number};
}

}  // namespace kz::data_window
