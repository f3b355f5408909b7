// The main window's layout. Places and sizes are twips. The window is 7050 wide (the quick
// memo pane lies beyond that width and shows when the window widens to 9675).
//
// Top to bottom: the six number balls on their panel, the status line, two rows of commands,
// the run settings, the always-on-top switch with the shuffle line, then the condition
// summary in two columns, read left to right and down in the order of its panels.
#include <vector>

#include "main_window/frm_main.h"

namespace kz::main_window {

namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

// kButtonFace fills the number panel Shape14 and backs the Style 1 buttons Command2 and Command10,
// so those three change colour together.
constexpr int kWhite = 0xFFFFFF;
constexpr int kBlue = 0xFF0000;
constexpr unsigned kButtonFace = 0x8000000F;

// One panel of the condition summary: its shape, title label, value label and switch.
struct SummaryPanel {
  // Every member is passed straight to add() or read as a C string, so each must be non-null.
  const char* shape;
  const char* titleLabel;
  const char* title;
  const char* valueLabel;  // "" for the random source, whose value sits below its buttons
  const char* switchBox;   // "" when the panel has no switch
};

// Order sets placement: entry k lands in column k % 2 and row k / 2, so the 16 entries fill eight
// rows of two. For example, 総数 at k = 2 sits in the left column at top 4080 + 600 = 4680. Moving
// the word entry (k = 11) leaves Frame1 behind, because that block hard-codes the entry's spot.
constexpr SummaryPanel kPanels[] = {
    {"Shape8", "Label9", "データ数", "lblDatasu", ""},
    {"Shape17", "Label10", "曜日データ", "lblYoubi", ""},
    {"Shape9", "Label7", "総数", "lblSosu", "Check1"},
    {"Shape16", "Label14", "奇数偶数割合", "lblKigu", "chkKigu"},
    {"Shape18", "Label15", "数値の個別設定", "lblKobetu", "chkSkobetu"},
    {"Shape19", "Label12", "出目の間隔合計", "lblKankakugoukei", "chkKankaku"},
    {"Shape22", "Label23", "平均上下", "lblAveUd", "chkAve"},
    {"Shape21", "Label17", "伝承率", "lblDensyou", "chkDensyo"},
    {"Shape24", "Label19", "過去の出目との関係", "lblSame", "chkKakodeme"},
    {"Shape25", "Label20", "隣接率", "lblRinsetu", "chkRinsetu"},
    {"Shape23", "Label8", "除外する出目", "lblJgi", "chkJogai"},
    {"Shape26", "Label21", "ランダムを言葉でイメージする", "lblFav", "chkRandKotoba"},
    {"Shape15", "Label13", "決められた数値の中から選ぶ", "lblSeven", "chkKmr"},
    {"Shape20", "Label16", "間隔最小値", "lblSaisyo", "chkKankakuSyo"},
    {"Shape28", "Label18", "間隔最大値", "lblSaidai", "chkKankakuDai"},
    {"Shape27", "Label22", "乱数", "lblRansu", ""},
};

// Starts 120 below the shuffle row, which ends at 3540 + 420 = 3960; the last row, row 7, starts
// at 4080 + 7 * 600 = 8280 and ends at 8820.
constexpr int kSummaryTop = 4080;
constexpr int kPanelWidth = 3330;
constexpr int kPanelHeight = 540;
// The pitch exceeds the panel height by 60, which leaves a 60 gap between rows.
constexpr int kPanelPitch = 600;
// The right column starts at 120 + 3330 + 120, so it ends at 6900, the same right edge as the
// number panel and both command rows.
constexpr int kColumnLeft[2] = {120, 3570};

// Controls are listed in the order they are added. Every control gets index -1 except the three
// optRansu buttons (0 to 2), and only Frame1's children name a container.
std::vector<ControlDesign> buildControls() {
  std::vector<ControlDesign> c;
  auto add = [&c](T type, const char* name, int index, int left, int top, int width, int height,
                  const char* caption = "", std::vector<Setting> settings = {}) {
    // The empty fourth argument is the container, so add() places only top-level controls;
    // Frame1's children use emplace_back directly.
    c.emplace_back(type, name, index, "", left, top, width, height, caption, std::move(settings));
  };

  // --- the six numbers on their panel ----------------------------------------------------------
  add(T::Shape, "Shape14", -1, 120, 120, 6780, 1335, "",
      {{"FillStyle", 0}, {"FillColor", kButtonFace}, {"BorderColor", 0x808080}});
  const char* rims[6] = {"Shape10", "Shape11", "Shape12", "Shape13", "Shape32", "Shape33"};
  const char* numbers[6] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
  for (int i = 0; i < 6; ++i) {
    // Rims step by 1080 from 330: i = 5 gives 5730, ending at 6765, inside the panel's 6900. Each
    // label is inset 120 across and 300 down, which centres it in its 1035 rim (120 + 795 + 120 =
    // 1035).
    const int left = 330 + i * 1080;
    add(T::Shape, rims[i], -1, left, 270, 1035, 1035, "",
        {{"Shape", 3}, {"FillStyle", 0}, {"FillColor", kWhite}, {"BorderWidth", 2}});
    add(T::Label, numbers[i], -1, left + 120, 570, 795, 435, "?",
        {{"Alignment", 2}, {"BackStyle", 0}, {"FontSize", 20.0}, {"FontBold", true}});
  }
  // The status row sits just under the number panel (120 + 1335 = 1455); its three labels split
  // 120 to 6900 with 60 gaps.
  add(T::Label, "Label11", -1, 120, 1530, 4500, 255, "", {{"ForeColor", kBlue}});
  add(T::Label, "lbl1Sig", -1, 4680, 1530, 1260, 255, "", {{"Alignment", 1}});
  add(T::Label, "lblCnt", -1, 6000, 1530, 900, 255, "", {{"Alignment", 1}});

  // --- commands ----------------------------------------------------------------------------------
  add(T::CommandButton, "Command1", -1, 120, 1860, 1650, 495, "条件設定(&A)",
      {{"ToolTipText", "「データ数決定画面」に移動して条件を設定します"}});
  // The first command row steps by 1710 (1650 wide plus a 60 gap), so Command4 ends at 5250 + 1650
  // = 6900.
  add(T::CommandButton, "Command2", -1, 1830, 1860, 1650, 495, "予想(&B)",
      {{"Style", 1}, {"BackColor", kButtonFace}});
  add(T::CommandButton, "Command10", -1, 3540, 1860, 1650, 495, "中止(&C)",
      {{"Style", 1}, {"BackColor", kButtonFace}});
  add(T::CommandButton, "Command4", -1, 5250, 1860, 1650, 495, "戻る(&D)",
      {{"ToolTipText", "「個数決定画面」に戻ります"}});
  add(T::CommandButton, "Command5", -1, 120, 2430, 1320, 495, "シャッフル(&E)");
  add(T::CommandButton, "Command7", -1, 1500, 2430, 1080, 495, "コピー(&J)",
      {{"ToolTipText", "現在表示している６つの数値をカンマ区切りでクリップボードにコピーします"}});
  add(T::CommandButton, "Command6", -1, 2640, 2430, 1080, 495, "メモ(&F)",
      {{"ToolTipText", "「メモ」を起動していない場合は別ウィンドウで起動します"}});
  add(T::CommandButton, "Command8", -1, 3780, 2430, 1200, 495, "フォルダ(&H)",
      {{"ToolTipText", "データ出力先フォルダを表示します"}});
  add(T::CommandButton, "Command9", -1, 5040, 2430, 480, 495, "？");
  // The second row's widths differ, but its gaps stay 60 and Command3 also ends at 6900.
  add(T::CommandButton, "Command3", -1, 5580, 2430, 1320, 495, "終了(&G)");

  // --- run settings ---------------------------------------------------------------------------
  add(T::Shape, "Shape30", -1, 120, 3000, 4200, 480, "", {{"FillStyle", 0}, {"FillColor", kWhite}});
  add(T::CheckBox, "Check2", -1, 180, 3060, 2400, 360, "一度に1回分以上予想する(&I)", {{"BackColor", kWhite}});
  // Value 1 matches lblYks's starting caption; the two are set separately here, so change both
  // together.
  add(T::UpDown, "UpDown1", -1, 2610, 3045, 240, 390, "", {{"Min", 1}, {"Max", 255}, {"Value", 1}});
  add(T::Label, "lblYks", -1, 2880, 3120, 420, 240, "1", {{"Alignment", 2}, {"BackColor", kWhite}});
  add(T::Label, "Label24", -1, 3330, 3120, 960, 240, "回分予想する", {{"BackColor", kWhite}});
  add(T::Label, "Label26", -1, 4440, 3120, 900, 240, "ランダム度",
      {{"ToolTipText", "ハイスペックPCの場合は数値を高く設定して下さい"}});
  add(T::Label, "Label27", -1, 5340, 3120, 720, 240, "5", {{"Alignment", 2}});
  // Value 5 matches Label27's starting caption "5"; like UpDown1 and lblYks, the two are set
  // separately.
  add(T::UpDown, "UpDown2", -1, 6090, 3045, 240, 390, "",
      {{"Min", 1}, {"Max", 9999}, {"Value", 5}, {"ToolTipText", "ハイスペックPCの場合は数値を高く設定して下さい"}});
  add(T::CommandButton, "Command12", -1, 6420, 3030, 480, 420, ">>", {{"ToolTipText", "ちょっとメモを開く"}});
  add(T::Shape, "Shape31", -1, 120, 3540, 2640, 420, "", {{"FillStyle", 0}, {"FillColor", kWhite}});
  add(T::CheckBox, "Check3", -1, 180, 3600, 2520, 300, "常に手前に表示する(&K)", {{"BackColor", kWhite}});
  add(T::Shape, "Shape29", -1, 2880, 3540, 4020, 420, "", {{"BackStyle", 1}, {"BackColor", kWhite}});
  add(T::Label, "Label25", -1, 2970, 3630, 1080, 240, "シャッフル：", {{"BackStyle", 0}});
  add(T::Label, "lblShuffle", -1, 4080, 3630, 2700, 240, "", {{"BackStyle", 0}});

  // --- condition summary ------------------------------------------------------------------------
  int k = 0;
  for (const SummaryPanel& p : kPanels) {
    // Example: k = 3 (奇数偶数割合) gives left 3570 and top 4080 + 1 * 600 = 4680.
    const int left = kColumnLeft[k % 2];
    const int top = kSummaryTop + (k / 2) * kPanelPitch;
    ++k;
    add(T::Shape, p.shape, -1, left, top, kPanelWidth, kPanelHeight, "", {{"BackStyle", 1}, {"BackColor", kWhite}});
    // The random source is recognised by its value label's name; renaming lblRansu in kPanels
    // drops its option buttons and gives its title the full width.
    const bool isSource = std::string_view(p.valueLabel) == "lblRansu";
    // The random source's buttons share its title line.
    add(T::Label, p.titleLabel, -1, left + 330, top + 30, isSource ? 1020 : kPanelWidth - 390, 225, p.title,
        {{"BackStyle", 0}});
    add(T::Label, p.valueLabel, -1, left + 330, top + 270, kPanelWidth - 420, 240, "",
        {{"Alignment", 2}, {"BackStyle", 0}});
    // The switch is added only when its name is non-empty; it sits at left + 60, beside the labels
    // that start at left + 330.
    if (*p.switchBox) add(T::CheckBox, p.switchBox, -1, left + 60, top + 150, 225, 240, "", {{"BackColor", kWhite}});
    if (isSource) {
      const char* captions[3] = {"π", "F", "＆"};
      const char* tips[3] = {"πを使用", "フィボナッチ数列を使用", "その都度πとフィボナッチをランダムに決定"};
      // optRansu is one control array with indices 0 to 2. In the right column (left 3570) the
      // buttons start at 5010, 5490 and 5970, so the last ends 480 short of the panel edge.
      for (int i = 0; i < 3; ++i)
        add(T::OptionButton, "optRansu", i, left + 1440 + i * 480, top + 20, 450, 240, captions[i],
            {{"Style", 1}, {"BackColor", kWhite}, {"ToolTipText", tips[i]}});
    }
  }
  // The word editor lies over the word's value line.
  {
    // Column 1 and row 5 are kPanels entry 11's place (11 % 2 = 1, 11 / 2 = 5). That gives top
    // 4080 + 3000 = 7080, and the frame covers the value line at 7330.
    const int left = kColumnLeft[1];
    const int top = kSummaryTop + 5 * kPanelPitch;
    c.emplace_back(T::Frame, "Frame1", -1, "", left + 300, top + 250, kPanelWidth - 360, 285, "",
                   std::vector<Setting>{{"BorderStyle", 0}, {"BackColor", kWhite}});
    // Positions are inside Frame1: Text2 spans 0 to 2100 and cmdChange spans 2160 to 2940, within
    // the frame's 2970 width.
    c.emplace_back(T::TextBox, "Text2", -1, "Frame1", 0, 0, 2100, 285, "", std::vector<Setting>{{"MaxLength", 10}});
    c.emplace_back(T::CommandButton, "cmdChange", -1, "Frame1", 2160, 0, 780, 285, "修正",
                   std::vector<Setting>{{"Style", 1}, {"BackColor", kWhite}});
  }

  // --- quick memo pane, right of the narrow width -------------------------------------------------
  add(T::TextBox, "Text1", -1, 7020, 120, 2460, 8280, "",
      {{"MultiLine", true}, {"ScrollBars", 2}, {"MaxLength", 450}});
  // Sits under Text1, whose bottom is 120 + 8280 = 8400; both end at 9480, inside the 9675 wide
  // window.
  add(T::CommandButton, "Command11", -1, 7020, 8460, 2460, 420, "テキストリセット(&L)");

  // --- hidden data-store lists ----------------------------------------------------------------------
  const char* lists[6] = {"List1", "List2", "lst1All", "lst2All", "lst3All", "lstTempAll"};
  for (const char* name : lists) {
    const std::string_view n(name);
    // Only List2 and lstTempAll keep their items sorted.
    const bool sorted = n == "List2" || n == "lstTempAll";
    add(T::ListBox, name, -1, 0, 0, 1200, 600, "", {{"Visible", false}, {"Sorted", sorted}});
  }
  return c;
}

}  // namespace

// The design is built once, on the first call, as a function-local static; every later call
// returns the same object.
const forms::FormDesign& frmMain::design() {
  static const forms::FormDesign d{"frmMain",
                                   "Kazusora",
                                   0,
                                   0,
                                   kNarrowWidth,
                                   9510,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   buildControls()};
  return d;
}

}  // namespace kz::main_window
