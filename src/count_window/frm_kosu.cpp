#include "count_window/frm_kosu.h"

#include <vector>

namespace kz {
namespace {

using forms::ControlDesign;
using T = forms::ControlType;

// One column of the past-draw table: caption label, list, and its three head labels, all at
// the list's left edge and width.
struct Column {
  const char* captionLabel;
  const char* caption;
  const char* list;
  int left, width;
  const char* nextLabel;
  const char* nextCaption;  // the columns without a next-draw value say " 次回"
  const char* newestLabel;
  const char* previousLabel;
  const char* toolTip;
};

constexpr Column kColumns[] = {
    {"Label23", " 回数", "List4", 7200, 735, "Label38", "", "Label43", "Label51", ""},
    {"Label24", " 日付データ", "List5", 7920, 1095, "Label65", "", "Label44", "Label52", ""},
    {"Label25", " 曜日", "List6", 9000, 555, "Label66", "", "Label45", "Label53", ""},
    {"Label26", " 過去の出目", "List1", 9540, 1575, "Label70", " 次回", "Label46", "Label54", ""},
    {"Label27", " 奇数偶数割合", "List2", 11100, 1335, "Label71", " 次回", "Label47", "Label55", ""},
    {"Label28", " 間隔G", "List3", 12420, 555, "Label72", " 次回", "Label48", "Label56", "間隔合計"},
    {"Label29", " 干支", "List7", 12960, 555, "Label67", "", "Label49", "Label57", ""},
    {"Label59", " 六曜", "List10", 13500, 735, "Label68", "", "Label60", "Label61", ""},
    {"Label62", " 月齢", "List11", 14220, 555, "Label69", "", "Label63", "Label64", ""},
    {"Label2", " 平均上下", "List9", 14760, 795, "Label3", " 次回", "Label4", "Label5", ""},
    {"Label6", " 新規", "List12", 15540, 555, "Label7", " 次回", "Label8", "Label9", ""},
};

constexpr int kCaptionTop = 120, kNextTop = 360, kNewestTop = 600, kPreviousTop = 840;
constexpr int kHeadHeight = 195;
constexpr int kListTop = 1080, kListHeight = 7608;
constexpr int kNextBack = 0xFFFFFF, kNewestBack = 0xC0FFFF, kPreviousBack = 0xC0FFC0;
constexpr int kStatusTop = 9480;
constexpr int kTargetSumBack = 0xC0C0FF;

std::vector<ControlDesign> windowControls() {
  std::vector<ControlDesign> out;
  for (const Column& c : kColumns) {
    std::vector<forms::Setting> captionSettings;
    if (*c.toolTip) captionSettings.push_back({"ToolTipText", c.toolTip});
    out.push_back({T::Label, c.captionLabel, -1, "", c.left, kCaptionTop, c.width, kHeadHeight, c.caption,
                   captionSettings});
    out.push_back({T::Label, c.nextLabel, -1, "", c.left, kNextTop, c.width, kHeadHeight, c.nextCaption,
                   {{"BackColor", kNextBack}}});
    out.push_back({T::Label, c.newestLabel, -1, "", c.left, kNewestTop, c.width, kHeadHeight, "",
                   {{"BackColor", kNewestBack}}});
    out.push_back({T::Label, c.previousLabel, -1, "", c.left, kPreviousTop, c.width, kHeadHeight, "",
                   {{"BackColor", kPreviousBack}}});
    out.push_back({T::ListBox, c.list, -1, "", c.left, kListTop, c.width, kListHeight});
  }
  // The status line's labels size themselves; the window places each after the one before.
  out.push_back({T::Label, "Label50", -1, "", 120, kStatusTop, 1095, 180, "総データ ＞", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label31", -1, "", 1265, kStatusTop, 900, 180, "月木データ", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label30", -1, "", 2365, kStatusTop, 900, 180, "データ数：", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label16", -1, "", 3465, kStatusTop, 900, 180, "総数",
                 {{"AutoSize", true}, {"BackColor", kTargetSumBack}}});
  out.push_back({T::Label, "Label73", -1, "", 4565, kStatusTop, 60, 180, "", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label42", -1, "", 4825, kStatusTop, 60, 180, "", {{"AutoSize", true}}});
  return out;
}

}  // namespace

const forms::FormDesign& frmKosu::design() {
  static const forms::FormDesign d{"frmKosu",
                                   "Kazusora  個数決定画面",
                                   0,
                                   0,
                                   16248,
                                   9804,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   windowControls()};
  return d;
}

}  // namespace kz
