// The sum distribution window's layout. Places and sizes are twips.
//
// Left: the head rows (four rows of eleven labels over filled shapes) and the grid below them,
// the bottom line under it. Middle: the frame of the red conditions and below it the frame of
// the unseen sums. Right: the cell colours, the count changes and the lottery, then a column
// of commands at the right edge.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/help_page.h"
#include "core/small_files.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"
#include "sum_tools/sum_conditions.h"

namespace kz::sum_tools {

namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

constexpr int kWhite = 0xFFFFFF;

// Collects the window's control records in the caller's vector, in the order of the calls. The
// vector is held by reference, so it must outlive the builder; windowControls keeps both as
// locals.
struct Builder {
  std::vector<ControlDesign>& out;
  void add(T type, std::string_view name, int index, std::string container, int left, int top, int width,
           int height, std::string caption = {}, std::vector<Setting> settings = {}) {
    // The index is the element number within a control array, and callers pass -1 for a control
    // that stands alone. The caption and the settings default to empty.
    out.emplace_back(type, std::string(name), index, std::move(container), left, top, width, height, std::move(caption),
                     std::move(settings));
  }
  // A white value label and its spin button to the right of it.
  void valueSpin(const std::string& container, const SpinSetting& s, int left, int top) {
    // The label is 420 by 255 twips. The spin starts where the label ends and is 30 twips taller
    // at both ends. For example, left 1800 and top 240 give a label at 1800..2220 by 240..495 and
    // a spin at 2220..2460 by 210..525. Min, Max, Value and the label's caption all come from the
    // setting.
    add(T::Label, s.label, -1, container, left, top, 420, 255, s.designCaption,
        {{"BackColor", kWhite}, {"Alignment", 2}});
    add(T::UpDown, s.spin, -1, container, left + 420, top - 30, 240, 315, "",
        {{"Min", s.min}, {"Max", s.max}, {"Value", s.designValue}});
  }
};

// --- head rows ------------------------------------------------------------------------------------------
constexpr int kHeadLefts[11] = {120, 720, 1560, 2040, 3600, 4080, 5520, 6000, 6480, 6960, 7800};
// Column c uses kHeadLefts[c] and kHeadWidths[c], one entry for each of the 11 cells in a row.
// Each column ends 15 twips past the next one's left edge (for example 120+615=735 against 720),
// so the borders of neighbouring shapes overlap.
constexpr int kHeadWidths[11] = {615, 855, 495, 1575, 495, 1455, 495, 495, 495, 855, 495};
// The rows are 240 apart (120, 360, 600, 840), so with a height of 255 they also overlap by 15
// twips. The last row ends at 1095, above the grid at 1200.
constexpr int kHeadHeight = 255;

void addHeadRows(Builder& b) {
  // The shape index keeps counting across the rows, so shpHead runs from 0 to 43 in row-major
  // order: row r, column c is r*11+c, and the third row's first cell is shpHead(22).
  int shape = 0;
  for (const HeadRow& row : kHeadRows) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const HeadCell& cell = row.cells[c];
      // The label lies over its shape.
      b.add(T::Shape, "shpHead", shape++, "", kHeadLefts[c], row.top, kHeadWidths[c], kHeadHeight, "",
            {{"FillStyle", 0}, {"FillColor", static_cast<int>(row.colour)}, {"BorderColor", 0x808080}});
      // Cells that repeat another window's label have an empty design caption. BackStyle 0 lets
      // the shape's fill show through the label.
      b.add(T::Label, cell.label, -1, "", kHeadLefts[c], row.top, kHeadWidths[c], kHeadHeight,
            std::string(cell.caption), {{"Alignment", 2}, {"BackStyle", 0}});
    }
  }
}

// --- "総数の条件を赤色にする" ------------------------------------------------------------------------------
constexpr int kOptionRow = 330;

// Frame2 spans 120..7560 vertically, leaving 120 twips before Frame6 at 7680. Options 0..9 are 330
// twips apart, so option 9 sits at 3210, above option 10 at 3600.
void addConditionFrame(Builder& b) {
  b.add(T::Frame, "Frame2", -1, "", 8400, 120, 2640, 7440, "総数の条件を赤色にする");
  // Conditions 0 to 9 one per row, the spin of each with a parameter beside it.
  for (int i = 0; i < 10; ++i)
    b.add(T::OptionButton, "Option3", i, "Frame2", 120, 240 + i * kOptionRow, 1680, 270,
          std::string(kSumConditions[static_cast<std::size_t>(i)].caption));
  // Only conditions 0..5 get a spin. Spin s sits on the same row as option s, starting at 1800,
  // which is where the option's 120+1680 ends. The option field of each of these table entries
  // equals its row.
  for (std::size_t s = 0; s < 6; ++s) b.valueSpin("Frame2", kConditionSpins[s], 1800, 240 + static_cast<int>(s) * kOptionRow);
  // 10: the range, its two ends below the option.
  b.add(T::OptionButton, "Option3", 10, "Frame2", 120, 3600, 1680, 270, std::string(kSumConditions[10].caption));
  // The range's low end is kConditionSpins[6]: its label covers 360..780 and its spin 780..1020.
  // The "～" label fills 1080..1335, and the high end starts at 1380. Both of these entries carry
  // option 10.
  b.valueSpin("Frame2", kConditionSpins[6], 360, 3930);
  b.add(T::Label, "Label52", -1, "Frame2", 1080, 3930, 255, 255, "～", {{"Alignment", 2}});
  b.valueSpin("Frame2", kConditionSpins[7], 1380, 3930);
  // 11 and 12: the comma lists.
  b.add(T::OptionButton, "Option3", 11, "Frame2", 120, 4380, 2300, 270, std::string(kSumConditions[11].caption));
  // Text2 accepts up to 27 characters and Text3 below accepts up to 13. The label under each gives
  // the seven-item limit.
  b.add(T::TextBox, "Text2", -1, "Frame2", 360, 4680, 2160, 300, "", {{"MaxLength", 27}});
  b.add(T::Label, "Label64", -1, "Frame2", 360, 5010, 2160, 240, "カンマ区切り(7つ以内)");
  b.add(T::OptionButton, "Option3", 12, "Frame2", 120, 5310, 2300, 270, std::string(kSumConditions[12].caption));
  b.add(T::TextBox, "Text3", -1, "Frame2", 360, 5610, 2160, 300, "", {{"MaxLength", 13}});
  b.add(T::Label, "Label65", -1, "Frame2", 360, 5940, 2160, 240, "カンマ区切り(7つ以内)");
  // Style 1 lets the button show its own BackColor. Command3 is designed disabled, and nothing in
  // this file enables it.
  b.add(T::CommandButton, "Command2", -1, "Frame2", 240, 6300, 2160, 420, "赤色にする(&B)",
        {{"Style", 1}, {"BackColor", 0xFF}, {"ToolTipText", "上のチェックを入れた条件のセルを赤色選択にします"}});
  b.add(T::CommandButton, "Command3", -1, "Frame2", 240, 6840, 2160, 420, "赤色の解除(&C)",
        {{"ToolTipText", "グリッドの赤色選択したセルの色を解除します"}, {"Enabled", false}});
}

// --- "過去にない総数" ---------------------------------------------------------------------------------------
void addUnseenFrame(Builder& b) {
  // Frame6 runs from 7680 to 9480, ending above the bottom line at 9600.
  b.add(T::Frame, "Frame6", -1, "", 8400, 7680, 2640, 1800, "過去にない総数");
  b.add(T::OptionButton, "Option5", 0, "Frame6", 120, 240, 2400, 270, "通常追加(&D)",
        {{"ToolTipText", "過去にない総数を追加します"}});
  b.add(T::OptionButton, "Option5", 1, "Frame6", 120, 540, 2400, 270, "過去にある数値＋X(&E)",
        {{"ToolTipText",
          "グリッドに表示されている総数に指定した数プラスしてから過去にない総数を１回分追加します"}});
  b.add(T::Label, "Label47", -1, "Frame6", 360, 870, 900, 255, "X = 1～9");
  // The X spin for this frame takes its range, 1 to 9, from kUnseenSpin.
  b.valueSpin("Frame6", kUnseenSpin, 1320, 870);
  b.add(T::CommandButton, "Command13", -1, "Frame6", 120, 1200, 2400, 420, "過去にない総数を追加(&F)",
        {{"ToolTipText", std::string(kUnseenCommandToolTip)}});
}

// --- "セルの色" and "数値の変更" ------------------------------------------------------------------------------
void addColourFrames(Builder& b) {
  // Frame3, Frame7 and Frame4 stack in the column at 11160, covering 120..2880, 3000..5520 and
  // 5640..9480, with 120 twips between them.
  b.add(T::Frame, "Frame3", -1, "", 11160, 120, 2640, 2760, "セルの色");
  const char* markCaptions[] = {"緑色(&G)", "水色(&H)", "桃色(&I)"};
  const char* markTips[] = {"グリッドの特定の部分を緑色選択にします", "グリッドの特定の部分を水色選択にします",
                            "グリッドの特定の部分を桃色選択にします"};
  const char* clearButtons[] = {"Command5", "Command4", "Command6"};
  const char* clearCaptions[] = {"緑色の解除(&J)", "水色の解除(&K)", "桃色の解除(&L)"};
  const char* clearTips[] = {"緑色に選択されたセルを解除します", "水色に選択されたセルを解除します",
                             "桃色に選択されたセルを解除します"};
  for (int i = 0; i < 3; ++i) {
    // Option1(i) takes its colour from kColourChoices[i+1], so entry 0 is not used here. The rows
    // are 480 apart, and each clear button sits beside its option. The buttons Command5, Command4
    // and Command6 belong to green, light blue and pink in that order.
    const auto k = static_cast<std::size_t>(i + 1);
    b.add(T::OptionButton, "Option1", i, "Frame3", 120, 240 + i * 480, 1080, 420, markCaptions[i],
          {{"Style", 1}, {"BackColor", static_cast<int>(kColourChoices[k].mark)}, {"ToolTipText", markTips[i]}});
    b.add(T::CommandButton, clearButtons[i], -1, "Frame3", 1320, 240 + i * 480, 1200, 420, clearCaptions[i],
          {{"ToolTipText", clearTips[i]}});
  }
  b.add(T::Label, "Label53", -1, "Frame3", 120, 1740, 2400, 255, "緑色のセルの回数を一括変更");
  b.add(T::TextBox, "Text1", -1, "Frame3", 120, 2100, 1080, 300, "", {{"MaxLength", 4}});
  b.add(T::CommandButton, "Command10", -1, "Frame3", 1320, 2040, 1200, 420, "決定(&M)",
        {{"ToolTipText", "緑色選択したセルの数値を変更します"}});

  b.add(T::Frame, "Frame7", -1, "", 11160, 3000, 2640, 2520, "数値の変更");
  const char* adjustCaptions[] = {"赤色の回数に±Xする(&N)", "緑色の回数に±Xする", "水色の回数に±Xする",
                                  "桃色の回数に±Xする"};
  const char* adjustTips[] = {"赤色選択したセルに数値をプラスまたはマイナスします",
                              "緑色選択したセルの隣の回数に数値をプラスまたはマイナスします",
                              "水色選択したセルの隣の回数に数値をプラスまたはマイナスします",
                              "桃色選択したセルの隣の回数に数値をプラスまたはマイナスします"};
  // Red comes first here and in Option2 below, so Option6(i) and Option2(i) for i of 1..3 match
  // the colour of Option1(i-1).
  for (int i = 0; i < 4; ++i)
    b.add(T::OptionButton, "Option6", i, "Frame7", 120, 240 + i * 300, 2400, 270, adjustCaptions[i],
          {{"ToolTipText", adjustTips[i]}});
  b.add(T::Label, "Label48", -1, "Frame7", 120, 1500, 1080, 255, "X = -9～9");
  // The range -9..9 and the design value 1 come from kAdjustSpin.
  b.valueSpin("Frame7", kAdjustSpin, 1320, 1500);
  b.add(T::CommandButton, "Command14", -1, "Frame7", 120, 1920, 2400, 420, "プラス(マイナス)する(&O)",
        {{"ToolTipText", "選択した色の数値にプラスまたはマイナスします"}});
}

// --- "総数の決定" -------------------------------------------------------------------------------------------
void addLotteryFrame(Builder& b) {
  b.add(T::Frame, "Frame4", -1, "", 11160, 5640, 2640, 3840, "総数の決定");
  const char* captions[] = {"赤色選択の確率で選ぶ(&P)", "緑色選択の確率で選ぶ(&Q)", "水色選択の確率で選ぶ(&R)",
                            "桃色選択の確率で選ぶ(&S)"};
  const char* tips[] = {"赤色選択した確率で行います", "緑色選択した隣の回数による確率で行います",
                        "水色選択した隣の回数による確率で行います", "桃色選択した隣の回数による確率で行います"};
  for (int i = 0; i < 4; ++i)
    b.add(T::OptionButton, "Option2", i, "Frame4", 120, 240 + i * 300, 2400, 270, captions[i],
          {{"ToolTipText", tips[i]}});
  b.add(T::CommandButton, "Command8", -1, "Frame4", 120, 1500, 2400, 420, "総数を抽選(&T)",
        {{"ToolTipText", "色選択もしくは隣の数値の確率で総数を抽選します"}});
  b.add(T::Label, "Label5", -1, "Frame4", 240, 2100, 720, 255, "総数：");
  b.add(T::Label, "Label4", -1, "Frame4", 1020, 2040, 1200, 375, "",
        {{"BackColor", kWhite}, {"Alignment", 2}, {"FontSize", 14}, {"FontBold", true}});
  // Shape1 extends 20 twips past Label4 on every side (1000..2240 against 1020..2220), framing the
  // total.
  b.add(T::Shape, "Shape1", -1, "Frame4", 1000, 2020, 1240, 415, "", {{"BorderColor", 0x808080}});
  b.add(T::Shape, "Shape23", -1, "Frame4", 120, 2580, 2400, 120, "",
        {{"FillStyle", 0}, {"FillColor", kWhite}, {"BorderColor", 0x808080}});
  // Shape24 has the same place and height as the white bar Shape23, but it starts zero wide and
  // hidden.
  b.add(T::Shape, "Shape24", -1, "Frame4", 120, 2580, 0, 120, "",
        {{"FillStyle", 0}, {"FillColor", 0xFF}, {"BorderColor", 0x808080}, {"Visible", false}});
  // Command9 is designed disabled.
  b.add(T::CommandButton, "Command9", -1, "Frame4", 120, 2880, 2400, 540, "総数を決定して次へ(&U)",
        {{"ToolTipText", "表示された総数で決定して「個数決定画面」に移動します"}, {"Enabled", false}});
}

// --- commands at the right edge and the bottom line -----------------------------------------------------------
void addCommands(Builder& b) {
  // The column's right edge is 14655, inside the window width of 14784. The buttons are stacked
  // with 60-twip gaps (240+900=1140, then 1200; 1200+1020=2220, then 2280), and the last one ends
  // at 4380.
  constexpr int kLeft = 13920, kWidth = 735;
  b.add(T::CommandButton, "Command7", -1, "", kLeft, 240, kWidth, 900, "すべての色を解除(&V)",
        {{"ToolTipText", "グリッドの色選択をすべて解除します"}});
  b.add(T::CommandButton, "Command15", -1, "", kLeft, 1200, kWidth, 1020, "すべての総数の回数に１足す(&W)",
        {{"ToolTipText", "すべての総数の回数に1をプラスします"}});
  b.add(T::CommandButton, "Command12", -1, "", kLeft, 2280, kWidth, 900, "デフォルトに戻す(&X)",
        {{"ToolTipText", "総数の分布を起動時の状態に戻します"}});
  b.add(T::CommandButton, "Command11", -1, "", kLeft, 3240, kWidth, 540, "メモ(&Y)",
        {{"ToolTipText", std::string(kMemoButtonToolTip)}});
  b.add(T::CommandButton, "Command1", -1, "", kLeft, 3840, kWidth, 540, "閉じる(&Z)",
        {{"ToolTipText", "「総数の分布」を閉じます"}});
  // The help button ends at 14400+255=14655, flush with the command column.
  b.add(T::CommandButton, "Command16", -1, "", 14400, 4560, 255, 255, "？",
        {{"FontBold", true}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 9}, {"Style", 1}, {"BackColor", kWhite}});

  // The bottom line lies below both the grid, which ends at 1200+8250=9450, and the frames, which
  // end at 9480. With AutoSize on, the given widths follow the captions.
  constexpr int kBottom = 9600;
  b.add(T::Label, "Label7", -1, "", 120, kBottom, 1095, 180, "総データ ＞", {{"AutoSize", true}});
  b.add(T::Label, "Label3", -1, "", 1300, kBottom, 900, 180, "月木データ", {{"AutoSize", true}});
  b.add(T::Label, "Label1", -1, "", 2400, kBottom, 1200, 180, "データ数：", {{"AutoSize", true}});
}

// The controls are added in this order: head rows, grid, the middle frames, the right frames, then
// the commands.
std::vector<ControlDesign> windowControls() {
  std::vector<ControlDesign> out;
  Builder b{out};
  addHeadRows(b);
  b.add(T::Grid, "MSFlexGrid1", -1, "", 85, 1200, 8250, 8250, "",
        {{"FixedRows", 0}, {"FixedCols", 0}, {"Rows", 37}, {"Cols", 3}, {"ScrollBars", 0}, {"FocusRect", 0},
         {"HighLight", 0}});
  addConditionFrame(b);
  addUnseenFrame(b);
  addColourFrames(b);
  addLotteryFrame(b);
  addCommands(b);
  return out;
}

}  // namespace

// The static local is built on the first call only, and the returned reference stays valid for the
// rest of the program.
const forms::FormDesign& frmSdata::design() {
  static const forms::FormDesign d{"frmSdata",
                                   "Kazusora  総数の分布",
                                   0,
                                   0,
                                   14784,
                                   9924,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   windowControls()};
  return d;
}

std::span<const std::string_view> frmSdata::headLabels() {
  // The labels are listed in the same row-major order as the shpHead indices, so headLabels()[k]
  // lies over shpHead(k). The views point into the constexpr table kHeadRows.
  static const std::vector<std::string_view> labels = [] {
    std::vector<std::string_view> out;
    for (const HeadRow& row : kHeadRows)
      for (const HeadCell& cell : row.cells) out.push_back(cell.label);
    return out;
  }();
  return labels;
}

}  // namespace kz::sum_tools
