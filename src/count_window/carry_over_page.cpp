// 設定4: carry-over from the previous draw and above/below average, a combo box each whose
// item index is the code (the handler they share is page_controls'). The load fills the items
// and shows the stored codes; a code beyond the items falls back to 0.
#include "core/condition_codes.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"

namespace kz::count_window {

// Load steps 18 and 19.
void frmKosu::loadCarryOverPage() {
  showComboCode(*Combo1, kCarryOverItems, g.gCarryOverMode);
  showComboCode(*Combo3, kAverageUpDownItems, g.gAverageUpDownMode);
}

}  // namespace kz::count_window
