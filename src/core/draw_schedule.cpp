/*
 * Implements the Monday and Thursday draw calendar with its fixed days without a draw, the forward
 * and backward date walks, the count of published draws, and the server-update time test. Each
 * walk moves one day per step, pumps each step, and returns the day reached once the WalkControl
 * reports a stop.
 */
#include "core/draw_schedule.h"

#include <algorithm>

#include "platform/text.h"

namespace kz {
namespace {

// Year 0 entries match that month and day in any year; the others only in 2020.
constexpr NoDrawDay kNoDrawDates[] = {
    {0, 12, 31}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3},
    {2020, 1, 4}, {2020, 1, 5}, {2020, 1, 6},
};

// A result counts as published from this minute of the day after the draw.
constexpr int kPublishedFromMinute = 13 * 60 + 6;

void pump(const WalkControl& walk) {
  if (walk.pump) walk.pump();
}
// An empty callback means no pumping and never stopped, so a default WalkControl walks to the end.
bool stopped(const WalkControl& walk) { return walk.stopped && walk.stopped(); }

}  // namespace

std::span<const NoDrawDay> NoDrawDates() { return kNoDrawDates; }

DateTime drawNumberBaseDate() { return *DateTime::fromParts(2017, 2, 25); }

bool isNoDrawDate(DateTime date) {
  const int y = date.year(), m = date.month(), d = date.day();
  return std::any_of(std::begin(kNoDrawDates), std::end(kNoDrawDates), [&](const NoDrawDay& n) {
    return (n.year == 0 || n.year == y) && n.month == m && n.day == d;
  });
}

bool isDrawWeekday(DateTime date) {
  const int w = date.weekday();
  return w == kMonday || w == kThursday;
}

bool isDrawDay(DateTime date) { return isDrawWeekday(date) && !isNoDrawDate(date); }

// A date that needs no move comes back untouched, time included; otherwise the walk goes from its
// date part to the next Monday or Thursday, repeating while that is also a day without a draw, so
// a 12/31 followed by Monday 1/2 ends on Thursday 1/5.
DateTime skipNoDrawDates(DateTime date, const WalkControl& walk) {
  if (!isNoDrawDate(date)) return date;
  DateTime d = date.datePart();
  do {
    pump(walk);
    do {
      pump(walk);
      d = d.addDays(1);
      if (stopped(walk)) return d;
    } while (!isDrawWeekday(d));
  } while (isNoDrawDate(d));
  return d;
}

DateTime previousDrawDay(DateTime date, const WalkControl& walk) {
  DateTime d = date.datePart();
  for (;;) {
    do {
      pump(walk);
      d = d.addDays(-1);
      if (stopped(walk)) return d;
    } while (!isDrawWeekday(d));
    if (!isNoDrawDate(d)) return d;
  }
}

// Counts each day reached that is a draw weekday two or more days before today, plus yesterday's
// draw on a Tuesday or Friday from 13:06, then adds 1151; at 13:05 Monday's draw is not yet
// counted.
int expectedLatestDrawNumber(DateTime now, const WalkControl& walk) {
  const DateTime today = now.datePart();
  const int weekday = today.weekday();
  const bool afterPublishing = now.hour() * 60 + now.minute() >= kPublishedFromMinute;
  int count = 0;
  DateTime d = drawNumberBaseDate();
  while (d < today && !stopped(walk)) {
    pump(walk);
    d = skipNoDrawDates(d.addDays(1), walk);
    if (d == today) {
      // Yesterday's draw is published from 13:06 today.
      if ((weekday == kTuesday || weekday == kFriday) && afterPublishing) ++count;
    } else if (DateTime::diffDays(d, today) >= 2 && isDrawWeekday(d)) {
      ++count;
    }
  }
  return count + kDrawNumberBase;
}

std::string prcSkipNoDrawDates(std::string_view dateText, const WalkControl& walk) {
  const auto date = dt::parseDate(dateText);
  if (!date || !isNoDrawDate(*date)) return std::string(dateText);
  return dt::format(skipNoDrawDates(*date, walk), "yyyy/mm/dd");
}

std::string prcPreviousDrawDay(std::string_view dateText, const WalkControl& walk) {
  const auto date = dt::parseDate(dateText);
  if (!date) return std::string(dateText);
  return dt::format(previousDrawDay(*date, walk), "yyyy/mm/dd");
}

// Zero-padded "hh:nn" texts compare like times, so "12:58" to "13:05" match and "13:06" does not.
bool inServerUpdateWindow(DateTime now, std::string_view firstMinute) {
  const int weekday = now.weekday();
  if (weekday != kTuesday && weekday != kFriday) return false;
  const std::string time = dt::format(now, "hh:nn");
  return time >= firstMinute && time <= kUpdateWindowLast;
}

std::string serverUpdateMessage(std::string_view firstMinute, std::string_view consequence) {
  auto wide = [](std::string_view minute) { return text::replaceAll(minute, ":", "："); };
  return "ただ今の時間帯前後(火、金の" + wide(firstMinute) + "～" + wide(kUpdateWindowLast) +
         ")はサーバーでデータを更新していますので" + std::string(consequence);
}

}  // namespace kz
