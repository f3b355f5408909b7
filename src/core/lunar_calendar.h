// The Japanese lunisolar (old) calendar for the past-draw tables: lunar date, rokuyō and
// moon age of a day, from a fixed table of lunar month starts (lunar years 2000 to 2049),
// and the zodiac branch of a day. Nothing is computed astronomically; all of it is pure.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace kz {

// One lunar month: its first day (the day of the new moon, Japan time) and its name.
struct LunarMonthStart {
  std::int16_t startYear;
  std::int8_t startMonth;
  std::int8_t startDay;
  std::int16_t year;   // lunar year: the calendar year in which its month 1 begins
  std::int8_t month;   // 1 to 12; a leap month carries the number of the month before it
  bool leap;
};

// The 618 months from lunar 2000/01 to lunar 2049/12, ordered by start.
std::span<const LunarMonthStart> LunarMonthStartTable();

struct LunarDate {
  int year = 0;
  int month = 0;    // 1 to 12
  int day = 0;      // 1 to 30
  bool leap = false;
  int rokuyo = 0;   // 0 to 5, index for prcRokuyoName
};

// Lunar dates exist from 2000-02-05 to 2049-12-31 (inclusive).
DateTime lunarRangeFirst();
DateTime lunarRangeLast();

// The lunar date of a day (the time of day is ignored); nullopt outside the range.
std::optional<LunarDate> lunarDateOf(DateTime date);
// "2017/閏05/29" style: year, "/", "閏" for a leap month when markLeap, two-digit month, "/",
// day without leading zero.
std::string lunarDateText(const LunarDate& date, bool markLeap);

// The procedure the table fills call: dateText is "yyyy/mm/dd" (trailing blanks allowed).
// On success sets the three outputs and returns true; otherwise returns false and leaves
// them as they were. isLeap is the month's leap flag whatever markLeap says.
bool prcLunarDateOf(std::string_view dateText, std::string& lunarText, bool& isLeap,
                    std::int16_t& rokuyoIndex, bool markLeap);

// "大安", "赤口", "先勝", "友引", "先負", "仏滅" for 0 to 5; any other index gives "".
std::string prcRokuyoName(int index);

// Moon age 0 to 29 (the lunar day minus one) of a date text, which is first cut or
// blank-filled to 10 characters; nullopt when it has no lunar date. The window-facing
// procedure reports that failure through the stop flag; this one only returns it.
std::optional<std::uint8_t> moonAgeOfDate(std::string_view dateText);
std::optional<std::uint8_t> moonAgeOf(DateTime date);

// Day branches by index 1 to 12 ("子" ... "亥"): kDayBranches[index - 1].
inline constexpr std::array<std::string_view, 12> kDayBranches = {
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// Index 1 to 12 of a branch name in kDayBranches, 0 when it is none of them.
int dayBranchIndex(std::string_view name);
// The branch of a day, counted from 2000/10/05 ("申"); nullopt before that day.
std::optional<std::string_view> dayBranchOf(DateTime date);

}  // namespace kz
