// "確率(&U)" and "出目表(&V)": the probability settings window and the appearance table, reached
// by name; either disables this window while it is up and gives it back when it closes.
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"

namespace kz::count_window {

void frmKosu::bindToolWindowOpeners() {
  on(Command11, forms::Event::Click, [] { runGuarded([] { prcOpenToolWindow("frmEst"); }); });
  on(Command13, forms::Event::Click, [] { runGuarded([] { prcOpenToolWindow("frmDmh"); }); });
}

}  // namespace kz::count_window
