// The procedures of the past-draw table and the analysis frame that the load, the pages and
// "次へ(&P)" call: the selection and hover tidying, the next-draw row, the analysis views and
// the day-data reloads.
//
// For now the tidy after a mouse release does its whole work, the reloads only name the day
// set they keep in Label31 (which the hand-over reads), and the others have nothing to do yet.
#include "count_window/frm_kosu.h"

namespace kz::count_window {

void frmKosu::prcClearHistorySelection() {}

void frmKosu::prcResetHoverColours() {}

// No text selected in the three combo boxes, no item in the sample list.
void frmKosu::prcTidyAfterMouseUp() {
  Combo1->setSelLength(0);
  Combo2->setSelLength(0);
  Combo3->setSelLength(0);
  List8->setListIndex(-1);
}

void frmKosu::prcShowNextDrawRow() {}

void frmKosu::prcLayoutAnalysisView() {}

void frmKosu::prcShowAnalysisView() {}

void frmKosu::prcCountAnalysisView() {}

void frmKosu::prcReloadHistoryMonThu() { Label31->setCaption("月木データ"); }

void frmKosu::prcReloadHistoryMon() { Label31->setCaption("月データ"); }

void frmKosu::prcReloadHistoryThu() { Label31->setCaption("木データ"); }

}  // namespace kz::count_window
