// The feasibility checks "次へ(&P)" runs when "条件が可能か、おおよそ調べる(&F)" is ticked: a
// quick one that samples up to a thousand candidates, and when it proves nothing a full one.
// For now neither has anything to test, so each finds the conditions can be met.
#include "count_window/frm_kosu.h"

namespace kz::count_window {

void frmKosu::prcQuickFeasibilityCheck() { mFeasible = 1; }

void frmKosu::prcFullFeasibilityCheck() { mFeasible = 1; }

}  // namespace kz::count_window
