// The per-draw columns of the past-draw tables of the sum window (frmSosu) and the count
// window (frmKosu): draw number, date, weekday, numbers, odd/even word, the day's branch,
// the above/below-average text, the new-sum mark and, in the count window, the interval sum.
// Also the number flags by average frequency that the prediction engine tests, and the
// two-decimal rounding the count window's analysis frame shows.
//
// Every procedure reports through the process-wide variables (core/state.h): gStopProcessing
// 1 = failed or stopped, gQuitRequested = the program is ending.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/draw_schedule.h"
#include "platform/datetime.h"

namespace kz {

inline constexpr std::string_view kSumWindowName = "frmSosu";
inline constexpr std::string_view kCountWindowName = "frmKosu";

// Which control of a window holds which column of its past-draw table. An empty id means
// the window has no such column.
struct PastDrawColumns {
  std::string_view form;
  std::string_view number;      // 回数
  std::string_view date;        // 日付 "yy/mm/dd"
  std::string_view weekday;     // 曜日
  std::string_view numbers;     // 出目
  std::string_view interval;    // 間隔合計 (count window only)
  std::string_view oddEven;     // 奇数偶数割合
  std::string_view branch;      // 干支
  std::string_view rokuyo;      // 六曜
  std::string_view moonAge;     // 月齢
  std::string_view upDown;      // 平均上下
  std::string_view newSum;      // 新規
  std::string_view newestNewSumLabel;    // the newest row's 新規 label
  std::string_view previousNewSumLabel;  // the previous row's 新規 label
};
const PastDrawColumns& sumWindowColumns();
const PastDrawColumns& countWindowColumns();

// Fills the past-draw table of the count window when gCountWindowState is 2 or 1 (2 becomes
// 1), else of the sum window, from gWorkingDrawText (the range, newest first) and
// gDrawSumList (the whole history's sums). Writes item r of each column, appending when the
// column holds r items, so callers start from empty columns or a shorter table. Sets the two
// 新規 head labels, gListedDrawCount, gManualAddClosed and gNumberUpFlags. Rows are dated by
// the draw schedule from the clock's present time and gTotalDrawCount, not read from data.
// Failure: gStopProcessing 1 and the please-wait window closed, no message; a stop or quit
// during the row pass leaves the date columns empty.
void prcBuildDrawAttributeLists();

// gNumberUpFlags[m - 1] = 1 when number m occurs at least as often as the average number
// (total / 43 rounded by its first decimal) in gHistoryCursorText, resp. gWorkingDrawText.
// A stop or quit while counting, or a count beyond 16 bits (then gStopProcessing 1), leaves
// the flags as they were.
void prcFlagNumbersByAverage();
void prcFlagNumbersByAverageAll();

// The text of a non-negative decimal number rounded to two decimals: "12" -> "12.00",
// "12.125" -> "12.13"; beyond three decimals the fourth rounds the third first, so
// "12.1249" -> "12.13".
std::string prcRoundToTwoDecimals(std::string_view numberText);

// --- pure pieces, for the procedures above and their tests ---------------------------------

// "すべて偶数", "奇数１偶数５" ... "すべて奇数" by the number of odd values 0 to 6.
std::string_view oddEvenWord(int oddCount);

// How often each of "01" to "43" occurs in a text (element m for number m; overlapping finds
// count, as a search that goes on from the character after each find counts them).
using NumberCounts = std::array<std::int32_t, 44>;
void countNumberTexts(std::string_view text, NumberCounts& counts, int sign = 1);

// The average count, total / 43 rounded half up by its first decimal.
std::int32_t roundedAverageCount(const NumberCounts& counts);

// The newest row's date at `now`. Adjusts manualAddClosed first: 1 on a day without a draw,
// on 12/30 from 19:30, or when the latest Tuesday or Friday before today is such a day;
// 0 on a Wednesday, Saturday or Sunday.
DateTime newestRowDate(DateTime now, std::uint8_t& manualAddClosed, const WalkControl& walk = {});

// The draw day before `date` in the date walk of a table whose row there has draw number n:
// from draw 543 on Monday and Thursday draws, before it weekly Thursday draws (with the
// Monday draw 2011/04/04 and the Thursday 2011/04/07 around the change).
DateTime walkStepBack(DateTime date, int drawNumber);

}  // namespace kz
