// The data-count window's layout. Places and sizes are twips; controls inside a frame are
// placed relative to it. The client area is 9588 x 7320 inside a fixed single border and a
// caption bar (outer 9678 x 7800).
//
// Three rows of frames: data range, day data and random source; weight numbers beside the
// random degree and sound above each other, then the favourite word over the shuffle; the
// rules of unseen sums across the window. The bottom row holds "総数に拘らない(&R)" over the
// help-mode buttons on the left and the commands on the right.
#include <string>
#include <vector>

#include "data_window/frm_data.h"
#include "data_window/settings_rules.h"

namespace kz::data_window {
namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

constexpr int kWhite = 0xFFFFFF;
constexpr int kLineHeight = 255;  // option buttons, check boxes, value labels
constexpr int kTextHeight = 180;  // caption labels
constexpr int kSpinWidth = 240;
constexpr int kSpinHeight = 315;
constexpr const char* kDegreeTip = "ハイスペックPCの場合は多い数値を入れて下さい";
constexpr const char* kRuleSpinTip = "数値を変更します";

struct FramePlace {
  const char* name;
  const char* caption;
  int left, top, width, height;
};

constexpr FramePlace kFrames[] = {
    {"Frame1", "データ数", 240, 120, 3855, 1575},
    {"Frame2", "曜日データ", 4200, 120, 1695, 1575},
    {"Frame7", "乱数", 6000, 120, 3375, 1575},
    {"Frame9", "「予想」の際にランダムを左右するウェイト数値", 240, 1800, 3735, 2175},
    {"Frame4", "ランダム度合", 4080, 1800, 1455, 1095},
    {"Frame6", "サウンド", 4080, 3000, 1455, 975},
    {"Frame5", "ランダムを言葉でイメージする", 5640, 1800, 3735, 1335},
    {"Frame3", "シャッフルロジック", 5640, 3240, 3735, 735},
    {"Frame8", "過去にない総数", 240, 4080, 9135, 2295},
};

// Option buttons stacked in their frame, one group per frame.
struct OptionGroup {
  const char* name;
  const char* frame;
  int width;
  std::vector<const char*> captions;
};

const OptionGroup kStackedOptions[] = {
    {"Option3", "Frame2", 1455, {"月木データ(&D)", "月データ(&E)", "木データ(&F)"}},
    {"Option5", "Frame7", 3135, {"πを使用(&G)", "フィボナッチ数列を使用", "πとフィボナッチをランダムに決定"}},
};
constexpr int kOptionTop = 300;
constexpr int kOptionPitch = 360;

// A spin control with the white label that shows its value, to the label's right.
struct SpinPlace {
  const char* label;
  const char* spin;
  int index;  // element of a control array, -1 otherwise
  const char* container;
  int left, top, labelWidth;
  int value, min, max, increment;
  const char* labelTip;
  const char* spinTip;
};

// Frame8's three sentences: caption labels between the value spins.
struct RuleRow {
  int top;
  const char* bound1;    // "> 総数 Or 総数 >" between the first and the second value
  const char* between;   // "を" before the odds
  const char* odds;      // "分の1の確率で追加" after them
};
constexpr int kRuleValueLeft[3] = {240, 2760, 4020};
constexpr int kRuleValueWidth = 615;
constexpr int kRuleBoundLeft = 1200;
constexpr int kRuleBetweenLeft = 3720;
constexpr int kRuleOddsLeft = 4980;
constexpr RuleRow kRuleRows[2] = {{750, "Label24", "Label21", "Label27"}, {1230, "Label28", "Label30", "Label32"}};
constexpr int kOtherRuleTop = 1710;

std::vector<ControlDesign> buildControls() {
  std::vector<ControlDesign> c;
  auto add = [&c](T type, const char* name, int index, const char* container, int left, int top, int width,
                  int height, const char* caption = "", std::vector<Setting> settings = {}) {
    c.emplace_back(type, name, index, container, left, top, width, height, caption, std::move(settings));
  };
  auto caption = [&add](const char* name, const char* container, int left, int top, const char* text,
                        std::vector<Setting> settings = {}) {
    settings.push_back({"AutoSize", true});
    add(T::Label, name, -1, container, left, top, 60, kTextHeight, text, std::move(settings));
  };
  auto spinWithLabel = [&add](const SpinPlace& s) {
    std::vector<Setting> label{{"BackColor", kWhite}, {"BorderStyle", 1}, {"Alignment", 2}};
    if (*s.labelTip) label.push_back({"ToolTipText", s.labelTip});
    add(T::Label, s.label, s.index, s.container, s.left, s.top, s.labelWidth, kLineHeight, std::to_string(s.value).c_str(),
        std::move(label));
    std::vector<Setting> spin{{"Min", s.min}, {"Max", s.max}, {"Increment", s.increment}, {"Value", s.value}};
    if (*s.spinTip) spin.push_back({"ToolTipText", s.spinTip});
    add(T::UpDown, s.spin, s.index, s.container, s.left + s.labelWidth, s.top - 30, kSpinWidth, kSpinHeight, "",
        std::move(spin));
  };

  for (const FramePlace& f : kFrames) add(T::Frame, f.name, -1, "", f.left, f.top, f.width, f.height, f.caption);

  // --- Frame1: the data range --------------------------------------------------------------------
  add(T::OptionButton, "Option1", 0, "Frame1", 120, 300, 1455, kLineHeight, "総データ(&A)");
  add(T::Label, "lblNewKaisu", -1, "Frame1", 1680, 330, 1455, kTextHeight, "");
  add(T::OptionButton, "Option1", 1, "Frame1", 120, 660, 1935, kLineHeight, "指定回数データ(&B)");
  spinWithLabel({"lblDatasu", "UpDown11", -1, "Frame1", 2100, 660, 495, 500, 50, 900, 50,
                 "50回間隔で50～900まで選択出来ます", ""});
  caption("Label22", "Frame1", 2880, 690, "回分データ");
  add(T::OptionButton, "Option1", 2, "Frame1", 120, 1020, 1515, kLineHeight, "第何回以降(&C)");
  caption("Label1", "Frame1", 1650, 1050, "第");
  for (int i = 0; i < 3; ++i)
    spinWithLabel({"lblKaisuIkou", "updKaisuIkou", i, "Frame1", 1830 + i * 465, 1020, 225, 8, 0, 9, 1, "", ""});
  caption("Label3", "Frame1", 3255, 1050, "回以降");

  // --- Frame2 and Frame7: day data and random source ----------------------------------------------
  for (const OptionGroup& g : kStackedOptions)
    for (int i = 0; i < static_cast<int>(g.captions.size()); ++i)
      add(T::OptionButton, g.name, i, g.frame, 120, kOptionTop + i * kOptionPitch, g.width, kLineHeight, g.captions[i]);

  // --- Frame9: the weight numbers -------------------------------------------------------------------
  add(T::CheckBox, "Check4", -1, "Frame9", 120, 300, 3555, kLineHeight, "選択数値を「予想」の際に表示する(&H)",
      {{"ToolTipText",
        "「メインフォーム」の「予想」コマンド実行時に選ぶ数値のフォームを下記のリストに数値がある場合に起動します"}});
  add(T::TextBox, "Text2", -1, "Frame9", 120, 660, 855, 300, "", {{"MaxLength", 10}});
  caption("Label25", "Frame9", 1035, 720, "5～99");
  add(T::CommandButton, "Command5", -1, "Frame9", 1620, 630, 1575, 360, "リストに追加(&I)");
  add(T::ListBox, "List1", -1, "Frame9", 120, 1080, 1395, 975);
  add(T::CommandButton, "Command9", -1, "Frame9", 1620, 1080, 1215, 360, "1行削除(&K)");
  add(T::CommandButton, "Command4", -1, "Frame9", 1620, 1500, 1215, 360, "リセット(&J)");
  add(T::Label, "Label6", -1, "Frame9", 2940, 1140, 615, kTextHeight, "0/10", {{"Alignment", 1}});
  caption("Label23", "Frame9", 2940, 1560, "10個まで");

  // --- Frame4 and Frame6: random degree and sound ----------------------------------------------------
  spinWithLabel({"Label2", "UpDown1", -1, "Frame4", 120, 360, 735, 5, 1, 9999, 5, kDegreeTip, kDegreeTip});
  caption("Label4", "Frame4", 120, 720, "1～9999", {{"ToolTipText", kDegreeTip}});
  add(T::CheckBox, "Check5", -1, "Frame6", 120, 420, 1215, kLineHeight, "サウンド(&L)");

  // --- Frame5 and Frame3: favourite word and shuffle -------------------------------------------------
  add(T::CheckBox, "Check2", -1, "Frame5", 120, 300, 3555, kLineHeight, "お気に入りの言葉でランダムを左右する(&M)",
      {{"ToolTipText", "お気に入りの思いついた言葉でランダムを左右します"}});
  add(T::TextBox, "Text1", -1, "Frame5", 120, 660, 2055, 300, "", {{"MaxLength", 10}});
  add(T::Label, "Label7", -1, "Frame5", 2235, 720, 495, kTextHeight, "0/10", {{"Alignment", 1}});
  add(T::CommandButton, "Command7", -1, "Frame5", 2790, 630, 855, 360, "リセット(&N)");
  add(T::OptionButton, "Option6", 0, "Frame3", 120, 330, 1695, kLineHeight, "シャッフル1(&O)");
  add(T::OptionButton, "Option6", 1, "Frame3", 1920, 330, 1695, kLineHeight, "シャッフル2(&P)");

  // --- Frame8: the rules of unseen sums ----------------------------------------------------------------
  add(T::CheckBox, "Check3", -1, "Frame8", 120, 300, 3135, kLineHeight, "過去にない総数を加える(&Q)",
      {{"ToolTipText", "過去にない総数を下記の条件で加えます"}});
  const auto values = unseenRuleValues();
  auto ruleValue = [&](std::size_t k, int left, int top) {
    const UnseenRuleValue& v = values[k];
    spinWithLabel({v.label, v.spin, -1, "Frame8", left, top, kRuleValueWidth - kSpinWidth, v.range.fallback,
                   v.range.min, v.range.max, 1, "", kRuleSpinTip});
  };
  for (std::size_t row = 0; row < 2; ++row) {
    const RuleRow& r = kRuleRows[row];
    for (std::size_t k = 0; k < 3; ++k) ruleValue(row * 3 + k, kRuleValueLeft[k], r.top);
    caption(r.bound1, "Frame8", kRuleBoundLeft, r.top + 45, "> 総数 Or 総数 >");
    caption(r.between, "Frame8", kRuleBetweenLeft, r.top + 45, "を");
    caption(r.odds, "Frame8", kRuleOddsLeft, r.top + 45, "分の1の確率で追加");
  }
  // The third sentence ends where the odds of the rows above stand.
  add(T::Label, "Label33", -1, "Frame8", kRuleValueLeft[0], kOtherRuleTop + 45, kRuleValueLeft[2] - 360,
      kTextHeight, "上記以外の総数を", {{"Alignment", 1}, {"BackStyle", 0}});
  ruleValue(6, kRuleValueLeft[2], kOtherRuleTop);
  caption("Label35", "Frame8", kRuleOddsLeft, kOtherRuleTop + 45, "分の1の確率で追加");

  // --- bottom row ----------------------------------------------------------------------------------------
  add(T::CheckBox, "Check1", -1, "", 240, 6480, 2415, kLineHeight, "総数に拘らない(&R)",
      {{"ToolTipText", "総数に拘らない場合はチェックを入れます"}});
  add(T::CommandButton, "Command8", -1, "", 4320, 6480, 255, 255, "？",
      {{"Style", 1}, {"BackColor", kWhite}, {"FontBold", true}});
  add(T::CommandButton, "Command3", -1, "", 4680, 6480, 1095, 615, "終了(&X)", {{"ToolTipText", "Kazusoraを終了します"}});
  add(T::CommandButton, "Command6", -1, "", 5895, 6480, 1425, 615, "手動更新(&W)",
      {{"ToolTipText", "サーバーにデータがアップロードされていない時間帯でも手動で追加または変更出来ます"}});
  add(T::CommandButton, "Command2", -1, "", 7440, 6480, 855, 615, "メモ(&V)",
      {{"ToolTipText", "「メモ」を起動していない場合は別ウィンドウで起動します"}});
  add(T::CommandButton, "Command1", -1, "", 8400, 6480, 975, 615, "次へ(&U)");
  add(T::OptionButton, "Option2", 0, "", 240, 6840, 1215, kLineHeight, "ＩＥで開く(&S)",
      {{"ToolTipText", "「？」コマンドおよび「天気予報」コマンドをクリックした時にＨＰをＩＥで開きます"}});
  add(T::OptionButton, "Option2", 1, "", 1560, 6840, 2745, kLineHeight, "ＵＲＬをクリップボードにコピー(&T)",
      {{"ToolTipText",
        "「？」コマンドおよび「天気予報」コマンドをクリックした時にＨＰのＵＲＬをクリップボードにコピーします"}});
  return c;
}

}  // namespace

const forms::FormDesign& frmData::design() {
  static const forms::FormDesign d{"frmData",
                                   "Kazusora  データ数決定画面",
                                   0,
                                   0,
                                   9678,
                                   kFullHeight,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   buildControls()};
  return d;
}

}  // namespace kz::data_window
