// The details window's layout. Places and sizes are twips. Top left: the summary panel, a
// table of rectangles with a centred label on each (caption row, next draw, newest draw,
// previous draw); under it the grid and the breadcrumb line. Right: the colour options and the
// commands (their left edge is set by the load). Beyond the right edge: the search panel, parked
// there while closed. The pop-up menu is hidden.
#include <string>
#include <vector>

#include "details_window/frm_jkn.h"
#include "details_window/summary_panel.h"

namespace kz::details_window {

namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

// One command button of the right-hand column: its name, its top and width in twips, its caption,
// its tooltip, and any settings to append after the tooltip. Because `extra` defaults to empty,
// most rows of kButtons give only five fields.
struct Button {
  const char* name;
  int top, width;
  const char* caption;
  const char* toolTip;
  std::vector<Setting> extra = {};
};

// This is the design-time left edge of the colour options and the commands. The load's sizeWindow
// moves them all to the panel's right edge, so this value only holds until the load runs.
constexpr int kCommandLeft = 10080;
// The shared width of every button except the last. The close button Command2 is narrower, at
// 1455.
constexpr int kCommandWidth = 1815;

// The nine buttons before the close button stand 480 twips apart, from 1680 to 5520. Each is 375
// high, which leaves a 105-twip gap between them. Only Command11 and Command12 carry extras, a
// Style and a back colour. The array's order is the order in which their controls are appended.
const Button kButtons[] = {
    {"Command4", 1680, kCommandWidth, "統計(&E)", "現在グリッドに表示されている条件の統計で確率を設定できます"},
    {"Command1", 2160, kCommandWidth, "色をクリアー(&F)", "グリッド内の色選択を解除します"},
    {"Command11", 2640, kCommandWidth, "橙色絞り込み(&I)", "橙色に選択されたデータだけに絞り込みます",
     {{"Style", 1}, {"BackColor", 0xC0E0FF}}},
    {"Command12", 3120, kCommandWidth, "水色絞り込み(&J)", "水色に選択されたデータだけに絞り込みます",
     {{"Style", 1}, {"BackColor", 0xFFFFC0}}},
    {"Command5", 3600, kCommandWidth, "戻る(&N)", "戻る(Undo)"},
    {"Command7", 4080, kCommandWidth, "CSV出力(&H)", "現在表示中のグリッドのデータをCSV出力します"},
    {"Command9", 4560, kCommandWidth, "出目表(&L)", "現在表示されているデータを「出目表」に表示します"},
    {"Command8", 5040, kCommandWidth, "フォルダ(&G)", "データ出力先のフォルダを表示します"},
    {"Command3", 5520, kCommandWidth, "メモ(&M)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
    {"Command2", 8400, 1455, "閉じる(&O)", "「詳細」を閉じます"},
};

// The caption, text colour and tooltip of one element of the Option1 array. Its position in
// kColourOptions becomes that element's index.
struct ColourOption {
  const char* caption;
  int foreColour;
  const char* toolTip;
};
// Order matters here. The load selects `Option1(gDetailsMarkColour <= 2 ? gDetailsMarkColour :
// 3)`, so the values 0, 1 and 2 pick the first three entries, and any higher value picks the
// fourth.
const ColourOption kColourOptions[] = {
    {"赤色(&A)", 0x0000FF, "グリッド内で選択したセルの色を赤色にします"},
    {"緑色(&B)", 0x00C000, "グリッド内で選択したセルの色を緑色にします"},
    {"水色(&C)", 0x808000, "グリッド内で選択したセルの色を水色にします"},
    {"橙色(&D)", 0x0080FF, "グリッド内で選択したセルの色を橙色にします"},
};

// Appends one Shape per column and row, each at its row's top, kPanelRowHeight high and filled
// with that row's colour. All the shapes come before any label.
void summaryPanel(std::vector<ControlDesign>& out) {
  // The rectangles first, so that the labels stand in front of them.
  for (const PanelColumn& c : kPanelColumns)
    for (int row = 0; row < kPanelRows; ++row)
      out.emplace_back(T::Shape, c.shapes[row], -1, "", c.left, kPanelRowTops[row], c.width, kPanelRowHeight, "",
                       std::vector<Setting>{{"FillStyle", 0}, {"FillColor", static_cast<int>(kPanelRowColours[row])}});
  for (const PanelColumn& c : kPanelColumns)
    for (int row = 0; row < kPanelRows; ++row) {
      std::vector<Setting> s{{"BackStyle", 0}, {"Alignment", 2}};
      int left = c.left, width = c.width;
      // Only the caption row of the column whose label is named Label7 is changed. It starts 127
      // twips inside its column and is 360 wide. The test compares string contents, because the
      // names are plain `const char*`.
      if (row == 0 && std::string(c.labels[row]) == "Label7") {
        // It sizes itself to its caption; the count window's panel centres it again.
        s.push_back({"AutoSize", true});
        left = c.left + 127;
        width = 360;
      }
      // Each label starts 10 twips below its row's top and is 195 high. Only row 0 gets the
      // column's caption; the load's fillSummaryPanel fills the others and moves every panel label
      // down a further 40 twips, so each label ends up 50 twips below its row's top.
      out.emplace_back(T::Label, c.labels[row], -1, "", left, kPanelRowTops[row] + 10, width, 195,
                       row == 0 ? c.caption : "", std::move(s));
    }
}

void searchPanel(std::vector<ControlDesign>& out) {
  // A single back colour shared by the frame, its label, both option buttons and its close button.
  constexpr int kPanel = 0xFFC0C0;
  out.emplace_back(T::Frame, "Frame1", -1, "", kParkedPanelLeft, 720, 2655, 855, "",
                   std::vector<Setting>{{"BackColor", kPanel}, {"BorderStyle", 0}, {"Enabled", false}});
  out.emplace_back(T::Label, "lblMds", -1, "Frame1", 120, 30, 2175, 255, "", std::vector<Setting>{{"BackColor", kPanel}});
  // MaxLength limits the typed text to 17 characters.
  out.emplace_back(T::TextBox, "Text1", -1, "Frame1", 120, 240, 1575, 270, "",
                   std::vector<Setting>{{"MultiLine", true}, {"MaxLength", 17}});
  out.emplace_back(T::CommandButton, "Command10", -1, "Frame1", 1680, 240, 855, 255, "検索(&R)",
                   std::vector<Setting>{{"Style", 1}, {"BackColor", 0xC0FFFF}});
  // Option2 elements 0 and 1 form one control array. The load sets Option2(1) when
  // gDetailsSearchScope is nonzero, and Option2(0) otherwise.
  out.emplace_back(T::OptionButton, "Option2", 0, "Frame1", 120, 600, 975, 180, "縦列(&S)",
                   std::vector<Setting>{{"BackColor", kPanel}});
  out.emplace_back(T::OptionButton, "Option2", 1, "Frame1", 1200, 600, 1455, 180, "すべてから(&T)",
                   std::vector<Setting>{{"BackColor", kPanel}});
  // This button fills the frame's top-right corner: a left of 2400 plus a width of 255 gives 2655,
  // the frame's own width.
  out.emplace_back(T::CommandButton, "cmdSclose", -1, "Frame1", 2400, 0, 255, 255, "×",
                   std::vector<Setting>{{"Style", 1},
                                        {"BackColor", kPanel},
                                        {"FontName", "ＭＳ Ｐゴシック"},
                                        {"FontSize", 9},
                                        {"FontBold", true}});
}

}  // namespace

// The design is built once, in a function-local static, and every call returns that same object.
// Controls are appended in a fixed order: the panel, the grid, the breadcrumb, the options, the
// commands, the help button, the search panel and the menu.
const forms::FormDesign& frmJkn::design() {
  static const forms::FormDesign d = [] {
    std::vector<ControlDesign> c;
    summaryPanel(c);
    // The grid starts with 2 rows and 5 columns. The load's writeLayout then sets kGridColumns
    // columns, and fillGrid adds the rows.
    c.emplace_back(T::Grid, "MSFlexGrid2", -1, "", 240, 1200, 9495, 7215, "",
                   std::vector<Setting>{{"Rows", 2}, {"Cols", 5}, {"FixedRows", 0}, {"FixedCols", 0}});
    // The breadcrumb line sits under the grid: the grid's bottom is 1200 + 7215 = 8415, and this
    // label's top is 8520.
    c.emplace_back(T::Label, "Label1", -1, "", 240, 8520, 11055, 255, "");
    // Four iterations, one per kColourOptions entry. The tops 120 + 360 × i give 120, 480, 840 and
    // 1200.
    for (int i = 0; i < 4; ++i) {
      const ColourOption& o = kColourOptions[i];
      c.emplace_back(T::OptionButton, "Option1", i, "", kCommandLeft, 120 + 360 * i, 975, 255, o.caption,
                     std::vector<Setting>{{"ForeColor", o.foreColour}, {"ToolTipText", o.toolTip}});
    }
    for (const Button& b : kButtons) {
      // The tooltip comes first, and the row's extra settings follow it.
      std::vector<Setting> s{{"ToolTipText", b.toolTip}};
      s.insert(s.end(), b.extra.begin(), b.extra.end());
      c.emplace_back(T::CommandButton, b.name, -1, "", kCommandLeft, b.top, b.width, 375, b.caption, std::move(s));
    }
    // The help button stands 1560 twips right of the command column, level with the close button.
    // Since the close button is 1455 wide, this leaves a 105-twip gap. sizeWindow repeats the same
    // offset from Command2's new left.
    c.emplace_back(T::CommandButton, "Command6", -1, "", kCommandLeft + 1560, 8460, 255, 255, "？",
                   std::vector<Setting>{{"Style", 1},
                                        {"BackColor", 0xFFFFFF},
                                        {"FontName", "ＭＳ Ｐゴシック"},
                                        {"FontBold", true}});
    searchPanel(c);
    // The pop-up menu is hidden. mnuRef and mnuAll become its items through their parent name.
    c.emplace_back(T::Menu, "mnuPopup", -1, "", 0, 0, 0, 0, "詳細メニュー", std::vector<Setting>{{"Visible", false}});
    c.emplace_back(T::Menu, "mnuRef", -1, "mnuPopup", 0, 0, 0, 0, "絞り込み(&Y)");
    c.emplace_back(T::Menu, "mnuAll", -1, "mnuPopup", 0, 0, 0, 0, "すべてを検索(&X)");
    // The design width of 15300 lasts only until the load, which resizes the window to the panel's
    // width plus 2130.
    return forms::FormDesign{"frmJkn",
                             "Kazusora  詳細",
                             0,
                             0,
                             15300,
                             9300,
                             {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                             std::move(c)};
  }();
  return d;
}

}  // namespace kz::details_window
