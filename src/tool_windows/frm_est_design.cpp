// The probability settings window's layout: the 43 weight rows in three columns (01 to 15, 16 to
// 30, 31 to 43), the command column on the right, and the five frames under the rows.
#include "core/help_page.h"
#include "platform/numbers.h"
#include "tool_windows/frm_est.h"

namespace kz::tool_windows {

namespace {

using T = forms::ControlType;
using forms::ControlDesign;
using forms::Setting;

// Fifteen rows per column. Row i goes to column i / 15 and to line i % 15 in that column.
constexpr int kRowsPerColumn = 15;
constexpr int kColumnWidth = 2160;

// Lays out one row per number. For i = 16 (number 17): left = 120 + 2160 × 1 = 2280 and top = 240
// + 360 × 1 = 600. Every control of the row is then placed from that left and top.
void weightRows(std::vector<ControlDesign>& c) {
  for (int i = 0; i < kNumbers; ++i) {
    const int left = 120 + kColumnWidth * (i / kRowsPerColumn);
    const int top = 240 + 360 * (i % kRowsPerColumn);
    // The caption is the two-digit number and a colon, for example "17：" for i = 16. The index i
    // is the array index of each of the row's four controls.
    c.emplace_back(T::Label, "lblC", i, "", left, top, 375, 255, num::format00(i + 1) + "：");
    // The weight label is right-aligned and starts white, which is kRowUnselected, so every row
    // begins unselected.
    c.emplace_back(T::Label, "lblD", i, "", left + 420, top, 480, 195, "",
                   std::vector<Setting>{{"BackColor", 0xFFFFFF}, {"Alignment", 1}});
    // The spinner's stored top is replaced at the load.
    c.emplace_back(T::UpDown, "Upd", i, "", left + 930, top + 30, 255, 285,
                   std::string{}, std::vector<Setting>{{"Min", 1}, {"Max", 10000}, {"Value", 1}});
    // Starts 1230 from the row's left and is 615 wide, so it ends at left + 1845, inside the 2160
    // column.
    c.emplace_back(T::Label, "lblE", i, "", left + 1230, top, 615, 195, "");
  }
}

// One entry of the command column: the control name, its caption and its tooltip.
struct ColumnButton {
  const char* name;
  const char* caption;
  const char* tip;
};
// The command column from the top, 480 twips apart.
constexpr ColumnButton kColumn[] = {
    {"Command20", "ファイルを開く(&A)", "保存してあるデータがある場合はファイルを開きます"},
    {"Command21", "名前を付けて保存(&B)", "現在の設定を名前を付けて保存します"},
    {"Command5", "簡単ファイルを開く(&C)", "簡単にファイルを開きます"},
    {"Command3", "簡単保存(&D)", "簡単に保存します"},
    {"Command6", "デフォルトの値を表示(&E)", "「確率設定」を起動した時の値に戻します"},
    {"Command7", "現在の設定状況(&F)", "内部的なデータを表示します"},
    {"Command12", "すべてを１にする(&G)", "すべてのデータを1を1にします"},
    {"Command18", "すべてに10プラス(&H)", "すべてのデータに10をプラスします"},
    {"Command8", "メモ(&I)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
    {"Command9", "すべて色選択(&J)", "すべてのラベルを橙色選択します"},
    {"Command11", "すべて色解除(&K)", "すべてのラベルの橙色選択を解除します"},
    {"Command4", "適用(&L)", "設定を反映させます"},
    {"Command1", "ＯＫ(&M)", "適用が押されていない場合は反映されません"},
    {"Command2", "閉じる(&N)", "「確率設定」を閉じます"},
};

// Each entry's top starts at 120 and grows by 480. The fourteenth, Command2, gets 120 + 13 × 480 =
// 6360 and ends at 6735, so the help button at 6840 comes below it.
void commandColumn(std::vector<ControlDesign>& c) {
  int top = 120;
  for (const ColumnButton& b : kColumn) {
    std::vector<Setting> s{{"ToolTipText", b.tip}};
    // Only these two buttons get Style 1 and a back colour: kRowSelected's value for "すべて色選択(&J)"
    // and kRowUnselected's for "すべて色解除(&K)". Each shows the colour it gives the weight labels.
    if (std::string_view(b.name) == "Command9") s.insert(s.end(), {{"Style", 1}, {"BackColor", 0x80C0FF}});
    if (std::string_view(b.name) == "Command11") s.insert(s.end(), {{"Style", 1}, {"BackColor", 0xFFFFFF}});
    c.emplace_back(T::CommandButton, b.name, -1, "", 6600, top, 2175, 375, b.caption, std::move(s));
    top += 480;
  }
  c.emplace_back(T::CommandButton, "Command22", -1, "", 8520, 6840, 255, 255, "？", helpButtonLook());
  // The file dialog has zero size and takes no room on the form.
  c.emplace_back(T::FileDialog, "CommonDialog1", -1, "", 0, 0, 0, 0);
}

// A selection frame: its white value label, the spinner and the command.
void selectionFrame(std::vector<ControlDesign>& c, int n, int left, const char* caption, int spinMin, int spinMax,
                    const char* command, const char* commandCaption, const char* tip) {
  // The frame takes n, while its label and spinner take n − 1. Frame2 holds Label1 and UpDown1,
  // the threshold pair in the header.
  const std::string frame = "Frame" + std::to_string(n);
  c.emplace_back(T::Frame, frame, -1, "", left, 6360, 2100, 735, caption);
  c.emplace_back(T::Label, "Label" + std::to_string(n - 1), -1, frame, 120, 330, 615, 255, "",
                 std::vector<Setting>{{"BackColor", 0xFFFFFF}, {"Alignment", 1}});
  // The spinner starts at its lower end, spinMin.
  c.emplace_back(T::UpDown, "UpDown" + std::to_string(n - 1), -1, frame, 750, 300, 255, 315, "",
                 std::vector<Setting>{{"Min", spinMin}, {"Max", spinMax}, {"Value", spinMin}});
  c.emplace_back(T::CommandButton, command, -1, frame, 1080, 270, 915, 375, commandCaption,
                 std::vector<Setting>{{"ToolTipText", tip}});
}

// Frame1 and Frame5 sit side by side at top 5640. The three selection frames sit below them at
// 6360, with lefts 120, 2280 and 4440: 2160 apart, each 2100 wide.
void frames(std::vector<ControlDesign>& c) {
  c.emplace_back(T::Frame, "Frame1", -1, "", 120, 5640, 4080, 615, "橙色に選択した数値の一括変更");
  c.emplace_back(T::CommandButton, "Command15", -1, "Frame1", 120, 240, 615, 285, "↑(&O)",
                 std::vector<Setting>{{"ToolTipText", "橙色選択した数値を1アップします"}});
  c.emplace_back(T::CommandButton, "Command16", -1, "Frame1", 780, 240, 615, 285, "↓(&P)",
                 std::vector<Setting>{{"ToolTipText", "橙色選択した数値を1ダウンします"}});
  c.emplace_back(T::Shape, "Line1", -1, "Frame1", 1500, 210, 15, 330, "",
                 std::vector<Setting>{{"BorderColor", 0x808080}});
  // The bulk value box takes at most 5 characters.
  c.emplace_back(T::TextBox, "Text1", -1, "Frame1", 1620, 240, 735, 285, "", std::vector<Setting>{{"MaxLength", 5}});
  c.emplace_back(T::CommandButton, "Command13", -1, "Frame1", 2400, 240, 1575, 285, "一括変更(&Q)",
                 std::vector<Setting>{{"ToolTipText", "設定した数値で一括変更します"}});
  c.emplace_back(T::Frame, "Frame5", -1, "", 4320, 5640, 2160, 615, "IEを起動またはコピー");
  c.emplace_back(T::CommandButton, "Command19", -1, "Frame5", 120, 240, 1935, 285, "天気予報(&R)",
                 std::vector<Setting>{
                     {"ToolTipText", "Yahooの天気予報ページをIEで起動またはURLをクリップボードにコピーします"}});
  // The frame ranges are: threshold 1 to 9999, top count 1 to 43, emphasis rank 3 to 21. Each
  // spinner starts at its minimum.
  selectionFrame(c, 2, 120, "数値以上を選択", 1, 9999, "Command10", "選択(&S)", "数値以上の値のラベルを橙色選択します");
  selectionFrame(c, 3, 2280, "上位を選択", 1, 43, "Command14", "選択(&T)", "設定した順位のラベルをだ橙色選択します");
  selectionFrame(c, 4, 4440, "数値の多い所を強調", 3, 21, "Command17", "強調(&U)",
                 "設定した数値(順位)のラベルを確率アップ(強調)します");
}

}  // namespace

// Assembles the rows, the command column and the frames in that order, once, and returns the same
// description each call.
const forms::FormDesign& frmEst::design() {
  static const forms::FormDesign d = [] {
    std::vector<ControlDesign> c;
    weightRows(c);
    commandColumn(c);
    frames(c);
    // The form is 9048 wide, so the command column, ending at 6600 + 2175 = 8775, fits inside it.
    return forms::FormDesign{"frmEst",
                             "Kazusora  確率設定",
                             0,
                             0,
                             9048,
                             7716,
                             {{"BorderStyle", 1}, {"MaxButton", false}, {"MinButton", true}, {"StartUpPosition", 2}},
                             std::move(c)};
  }();
  return d;
}

}  // namespace kz::tool_windows
