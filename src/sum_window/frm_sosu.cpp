#include "sum_window/frm_sosu.h"

#include <vector>

#include "core/past_draw_table_design.h"

namespace kz::sum_window {
namespace {

using forms::ControlDesign;
using T = forms::ControlType;

constexpr core::PastDrawColumnDesign kColumns[] = {
    {"Label103", " 回数", "List7", 5040, 735, "Label136", "", "Label115", "Label123"},
    {"Label105", " 日付", "List8", 5760, 1095, "Label137", "", "Label116", "Label124"},
    {"Label106", " 曜日", "List10", 6840, 555, "Label138", "", "Label117", "Label125"},
    {"Label97", " 過去の出目データ", "List6", 7380, 1575, "Label142", " 次回", "Label118", "Label126"},
    {"Label96", " 総数", "List1", 8940, 635, "Label143", " 次回", "Label119", "Label127"},
    {"Label111", " 奇数偶数割合", "List4", 9540, 1335, "Label144", " 次回", "Label120", "Label128"},
    {"Label107", " 干支", "List11", 10860, 555, "Label139", "", "Label121", "Label129"},
    {"Label130", " 六曜", "List5", 11400, 735, "Label140", "", "Label131", "Label132"},
    {"Label133", " 月齢", "List9", 12120, 555, "Label141", "", "Label134", "Label135"},
    {"Label6", " 平均上下", "List2", 12660, 785, "Label9", " 次回", "Label12", "Label15"},
    {"Label18", " 新規", "List3", 13430, 555, "Label21", " 次回", "Label24", "Label27"},
};

constexpr core::PastDrawTableLayout kLayout{240, 480, 720, 960, 195, 1200, 8328};

std::vector<ControlDesign> tableControls() {
  std::vector<ControlDesign> out;
  core::addPastDrawTable(out, kColumns, kLayout);
  return out;
}

}  // namespace

const forms::FormDesign& frmSosu::design() {
  // Client area 15420 x 9708 twips inside a fixed single border and caption bar.
  static const forms::FormDesign d{"frmSosu",
                                   "Kazusora  総数決定画面",
                                   0,
                                   0,
                                   15510,
                                   10188,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   tableControls()};
  return d;
}

}  // namespace kz::sum_window
