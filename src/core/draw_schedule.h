// The draw calendar: draws on Mondays and Thursdays except on the days without a draw
// around the new year, and the walks over it that the tables and the data-count window use.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace kz {

// A day without a draw; year 0 means every year.
struct NoDrawDay {
  int year;
  int month;
  int day;
};
std::span<const NoDrawDay> NoDrawDates();

// How a date walk stays responsive and stoppable: `pump` hands control to pending input,
// `stopped` tells whether gStopProcessing or gQuitRequested is set. Either may be empty
// (no pumping, never stopped).
struct WalkControl {
  std::function<void()> pump;
  std::function<bool()> stopped;
};

inline constexpr int kMonday = 2;    // weekdays as DateTime::weekday() counts them
inline constexpr int kTuesday = 3;
inline constexpr int kThursday = 5;
inline constexpr int kFriday = 6;

// Draws numbered up to and including this day (a Saturday) number 1151 in all.
inline constexpr int kDrawNumberBase = 1151;
DateTime drawNumberBaseDate();  // 2017-02-25

bool isNoDrawDate(DateTime date);
bool isDrawWeekday(DateTime date);  // Monday or Thursday
bool isDrawDay(DateTime date);      // a draw weekday that is not a day without a draw

// The same date when it is not a day without a draw (whatever its weekday), otherwise the
// first draw day after it. A stop ends the walk early and returns the day reached.
DateTime skipNoDrawDates(DateTime date, const WalkControl& walk = {});
// The latest draw day strictly before the date. A stop ends the walk early.
DateTime previousDrawDay(DateTime date, const WalkControl& walk = {});

// Number of the newest draw whose result counts as published at `now`: a draw's result
// is out from 13:06 of the following day. Walks day by day from the base date.
int expectedLatestDrawNumber(DateTime now, const WalkControl& walk = {});

// The data server updates its data on Tuesdays and Fridays from shortly before 13:00 to 13:05
// (the whole minute, as every time-of-day rule compares "hh:nn" texts). The start-up and the
// data-count window's load refuse from 12:58; the later commands that read or change the draw
// data refuse from 12:55, so that none of them runs into the update.
inline constexpr std::string_view kUpdateWindowFromLoad = "12:58";
inline constexpr std::string_view kUpdateWindowFromCommand = "12:55";
inline constexpr std::string_view kUpdateWindowLast = "13:05";
// True on a Tuesday or Friday whose "hh:nn" lies from firstMinute to 13:05, both included.
bool inServerUpdateWindow(DateTime now, std::string_view firstMinute);
// "ただ今の時間帯前後(火、金の12：58～13：05)はサーバーでデータを更新していますので" and the
// consequence ("Kazusoraを起動出来ません。", ...), the minutes written as the window starting at
// firstMinute.
std::string serverUpdateMessage(std::string_view firstMinute, std::string_view consequence);

// Text forms taking "yyyy/mm/dd" or "yy/mm/dd". prcSkipNoDrawDates returns the very text
// when no move is needed (also for a text that is no date); a computed date is written
// "yyyy/mm/dd". prcPreviousDrawDay returns a text that is no date unchanged.
// The one-argument forms, walking under the process-wide stop flags, are in
// core/calendar_procs.h.
std::string prcSkipNoDrawDates(std::string_view dateText, const WalkControl& walk);
std::string prcPreviousDrawDay(std::string_view dateText, const WalkControl& walk);

}  // namespace kz
