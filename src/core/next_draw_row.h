// The next-draw head row of the sum window and the rokuyō and moon-age fills that write
// either a window's next-draw labels or the 六曜 and 月齢 columns of a whole table.
//
// The fills write by gNextDrawTarget: 1 = the sum window's next-draw labels (from its
// Label137 to Label140 / Label141), 2 = the count window's (Label65 to Label68 / Label69),
// 0 = the columns of a table, rows 0 to gListedDrawCount - 1, from its 日付 column. Labels
// get one blank before the value, list items the bare value.
#pragma once
#include <cstdint>

#include "core/draw_schedule.h"
#include "platform/datetime.h"

namespace kz {

// The sum window's next-draw row, Label136 to Label141, from its newest row (Label115 number,
// Label121 branch), the clock and gManualAddClosed (cleared on Wednesday, Saturday, Sunday).
// Failure: gStopProcessing 1, gNextDrawTarget 0, the please-wait window closed and the
// warning "次回の予定を表示中にエラーしました。" unless the program is ending; a failed
// rokuyō fill skips the moon-age fill without a message.
void prcShowNextDrawInfo();

// Rokuyō fill. A date without lunar date ends a column walk at that row (rows before keep
// their new names); gStopProcessing 1 and the please-wait window closed, no message. The
// column walk writes the sum window when gSumWindowState is 1 or 2, else the count window,
// and stops after the row at which gStopProcessing or gQuitRequested is set.
void prcFillRokuyo();

// Moon-age fill. A date without lunar date gives "0" (gStopProcessing 1, the please-wait
// window closed) and a column walk goes on to its last row. The column walk writes the count
// window when gCountWindowState is 1, else the sum window.
void prcFillMoonAge();

// The next draw's date as the sum window's head row shows it at `now`: on Tuesday and Friday
// up to 13:05 the latest draw before today (its result is not out) unless manualAddClosed
// says it is already in; on Monday and Thursday from 18:30 with manualAddClosed the draw after
// today; else today's or the next draw. Sets manualAddClosed to 0 on Wednesday, Saturday and
// Sunday.
DateTime nextDrawDate(DateTime now, std::uint8_t& manualAddClosed, const WalkControl& walk = {});

}  // namespace kz
