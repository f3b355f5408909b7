// The manual update as values: the hours in which a draw may be added, the 24-hour limit of
// an open window, and the draw record built from the six numbers.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace kz::data_window {

// gManualUpdateOpenedAt's layout.
inline constexpr std::string_view kOpenedAtFormat = "yyyy/mm/dd hh:nn:ss";

// Whether the window opens with "追加更新する(&C)" enabled: on a Monday or Thursday after 19:30,
// on a Tuesday or Friday before 13:05; never on the other days.
bool addOpenAtOpening(DateTime now);
// The days the add stays shut whatever the hour: 12/31 to 01/03.
bool isYearEndBreak(DateTime now);
// Whether the add may run now: Monday and Thursday from 19:30, Tuesday and Friday up to 13:05.
bool inAddHours(DateTime now);
// More than 24 hour boundaries from the window's opening to now.
bool openedOverADayAgo(std::string_view openedAt, DateTime now);

// The six numbers as the labels show them ("01" to "43").
using SixNumbers = std::array<std::string, 6>;
inline const SixNumbers kDesignedNumbers{"01", "02", "03", "04", "05", "06"};
bool hasDuplicate(const SixNumbers& numbers);
// The draw record: the numbers in ascending order (as two-digit texts sort), each followed by
// ",", after a leading ",": ",01,09,17,22,38,43,".
std::string drawRecordOf(const SixNumbers& numbers);
// The record without its first and last comma: "01,09,17,22,38,43".
std::string numbersText(std::string_view record);

// "第N回" raised to "第N+1回", with N the number between the first character and "回"; an
// empty caption (and number 0) when it holds no "回".
struct RaisedDraw {
  std::string caption;
  int number = 0;  // 0 when the caption held no "回"
};
RaisedDraw raisedDrawCaption(std::string_view caption);

}  // namespace kz::data_window
