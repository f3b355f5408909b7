#include "count_window/frm_kosu.h"

#include <string>
#include <utility>
#include <vector>

#include "core/past_draw_table_design.h"

namespace kz::count_window {
namespace {

using forms::ControlDesign;
using T = forms::ControlType;

constexpr core::PastDrawColumnDesign kColumns[] = {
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

constexpr core::PastDrawTableLayout kLayout{120, 360, 600, 840, 195, 1080, 7608};
constexpr int kStatusTop = 9480;
constexpr int kTargetSumBack = 0xC0C0FF;

// --- Condition pages: the controls the main window's "戻る(&D)" writes back -----------------
// Added with the main window; the pages' own behaviour, the fixed-number spins, the 43 number
// boxes and the feasibility-check page come with the count window's condition pages.
void addConditionPageControls(std::vector<ControlDesign>& out) {
  auto add = [&out](T type, const char* name, int index, const char* container, int left, int top, int width,
                    int height, const char* caption = "", std::vector<forms::Setting> settings = {}) {
    out.push_back({type, name, index, container, left, top, width, height, caption, std::move(settings)});
  };
  constexpr int kValueBack = 0xFFFFFF;
  add(T::TabControl, "SSTab1", -1, "", 120, 120, 6960, 9180, "設定１(&A)|設定２(&B)|設定３(&C)|設定4(&D)|設定5(&E)");

  // 設定１: fixed numbers and odd/even.
  add(T::Frame, "Frame1", -1, "SSTab1:0", 120, 420, 6720, 2400, "数値の個別設定");
  add(T::OptionButton, "Option1", 0, "Frame1", 120, 300, 3000, 300, "数値は決めておかない(&F)", {{"Value", true}});
  add(T::OptionButton, "Option1", 1, "Frame1", 120, 660, 3000, 300, "予め数値を決定する(&G)");
  add(T::Frame, "Frame2", -1, "Frame1", 120, 1020, 6480, 1260, "予め決定する個数と数値");
  const char* counts[] = {"１つ決定(&H)", "２つ決定", "３つ決定", "４つ決定"};
  for (int i = 0; i < 4; ++i)
    add(T::OptionButton, "Option2", i, "Frame2", 120, 240 + i * 240, 1500, 240, counts[i],
        i == 0 ? std::vector<forms::Setting>{{"Value", true}} : std::vector<forms::Setting>{});
  add(T::Frame, "Frame3", -1, "SSTab1:0", 120, 2940, 6720, 4200, "奇数偶数割合");
  const char* oddEven[] = {"奇と偶を決めない(&I)", "すべて奇数",         "奇数１、偶数５",     "奇数２、偶数４",
                           "奇数３、偶数３",       "奇数４、偶数２",     "奇数５、偶数１",     "すべて偶数",
                           "All奇数偶数以外",      "奇２、３、４",       "奇２偶４又は奇３偶３", "奇３偶３又は奇４偶２",
                           "奇数１、偶数５以外",   "奇数２、偶数４以外", "奇数３、偶数３以外", "奇数４、偶数２以外",
                           "奇数５、偶数１以外"};
  const char* oddEvenTips[] = {"すべて奇数、すべて偶数以外で決定する",
                               "奇数2偶数4、奇数3偶数3、奇数4偶数2のどれかになる様に決定する",
                               "奇数2偶数4又は奇数3偶数3で決定する", "奇数3偶数3又は奇数4偶数2で決定する"};
  for (int i = 0; i < 17; ++i) {
    std::vector<forms::Setting> settings;
    if (i == 0) settings.push_back({"Value", true});
    if (i >= 8 && i <= 11) settings.push_back({"ToolTipText", oddEvenTips[i - 8]});
    const bool second = i >= 9;
    add(T::OptionButton, "Option3", i, "Frame3", second ? 3360 : 120, 300 + (second ? i - 9 : i) * 400,
        second ? 3240 : 3000, 300, oddEven[i], std::move(settings));
  }

  // 設定２: excluded numbers, interval sum, smallest and largest gap.
  add(T::Frame, "Frame10", -1, "SSTab1:1", 120, 420, 6720, 1320, "除外する出目");
  add(T::CheckBox, "Check4", -1, "Frame10", 120, 240, 3000, 300, "下記を含む出目を除く(&I)",
      {{"ToolTipText", "除外する出目を決定する設定を有効にします"}});
  add(T::TextBox, "Text1", -1, "Frame10", 120, 600, 6480, 300, "", {{"MaxLength", 44}});
  add(T::Label, "Label37", -1, "Frame10", 120, 960, 6480, 240, "(カンマ区切りで１５個まで)例(02,15,20,32) 01～43");
  add(T::Frame, "Frame4", -1, "SSTab1:1", 120, 1800, 6720, 5100, "出目の間隔合計");
  const char* interval[] = {"間隔合計を決めない(&F)", "固定", "範囲指定", "奇数", "偶数", "奇数で範囲指定", "偶数で範囲指定",
                            "一の位の数値", "十の位の数値", "固定複数"};
  auto row = [](int i) { return 240 + i * 420; };
  for (int i = 0; i < 10; ++i)
    add(T::OptionButton, "Option4", i, "Frame4", 120, row(i), 1920, 300, interval[i],
        i == 0   ? std::vector<forms::Setting>{{"Value", true}}
        : i == 9 ? std::vector<forms::Setting>{{"ToolTipText", "複数の間隔合計を決定してその中から選びます"}}
                 : std::vector<forms::Setting>{});
  // One value (label, spin) or a range (label, spin, "～", label, spin) on the row of its option.
  struct IntervalSpin {
    int option;
    const char* label;
    const char* updown;
    int min, max, value;
    int column;  // 0 first value, 1 second value of a range
  };
  const IntervalSpin spins[] = {{1, "Label15", "UpDown13", 5, 42, 38, 0}, {2, "Label17", "UpDown14", 5, 41, 5, 0},
                                {2, "Label19", "UpDown15", 6, 42, 42, 1}, {5, "Label12", "UpDown11", 5, 39, 5, 0},
                                {5, "Label14", "UpDown12", 7, 41, 41, 1}, {6, "Label20", "UpDown16", 6, 40, 6, 0},
                                {6, "Label22", "UpDown17", 8, 42, 42, 1}, {7, "Label10", "UpDown2", 0, 9, 0, 0},
                                {8, "Label32", "UpDown3", 0, 4, 0, 0}};
  for (const IntervalSpin& sp : spins) {
    const int left = 2100 + sp.column * 1080;
    add(T::Label, sp.label, -1, "Frame4", left, row(sp.option), 480, 300, std::to_string(sp.value).c_str(),
        {{"BackColor", kValueBack}});
    add(T::UpDown, sp.updown, -1, "Frame4", left + 480, row(sp.option) - 30, 240, 360, "",
        {{"Min", sp.min}, {"Max", sp.max}, {"Value", sp.value}});
  }
  const std::pair<const char*, int> tildes[] = {{"Label13", 2}, {"Label18", 5}, {"Label21", 6}};
  for (const auto& [name, option] : tildes) add(T::Label, name, -1, "Frame4", 2880, row(option), 240, 300, "～");
  add(T::TextBox, "Text2", -1, "Frame4", 2100, row(9), 4380, 300, "", {{"MaxLength", 44}});
  add(T::Label, "Label74", -1, "Frame4", 120, row(10), 6360, 240, "(カンマ区切りで１５個まで)例(08,15,20,32) 05～42");
  add(T::Frame, "Frame8", -1, "SSTab1:1", 120, 6960, 6720, 1200, "出目の間隔の最小最大値");
  add(T::CheckBox, "Check1", -1, "Frame8", 120, 300, 2400, 300, "最小値を設定する(&G)");
  add(T::Label, "Label33", -1, "Frame8", 2640, 300, 480, 300, "1", {{"BackColor", kValueBack}});
  add(T::UpDown, "UpDown18", -1, "Frame8", 3120, 270, 240, 360, "", {{"Min", 1}, {"Max", 8}, {"Value", 1}});
  add(T::Label, "Label35", -1, "Frame8", 3480, 330, 900, 240, "(1～8)");
  add(T::CheckBox, "Check2", -1, "Frame8", 120, 720, 2400, 300, "最大値を設定する(&H)");
  add(T::Label, "Label34", -1, "Frame8", 2640, 720, 480, 300, "38", {{"BackColor", kValueBack}});
  add(T::UpDown, "UpDown19", -1, "Frame8", 3120, 690, 240, 360, "", {{"Min", 10}, {"Max", 38}, {"Value", 38}});
  add(T::Label, "Label36", -1, "Frame8", 3480, 750, 900, 240, "(10～38)");

  // 設定３: choose-from, identical past draw, adjacency.
  add(T::Frame, "Frame14", -1, "SSTab1:2", 120, 420, 6720, 1000, "決められた数値の中から選ぶ");
  add(T::CheckBox, "Check10", -1, "Frame14", 120, 300, 3000, 300, "チェックを有効にする(&F)",
      {{"ToolTipText", "設定した条件を有効にします"}});
  add(T::Frame, "Frame9", -1, "SSTab1:2", 120, 1560, 6720, 800, "過去の出目との関係");
  add(T::CheckBox, "Check3", -1, "Frame9", 120, 300, 5000, 300, "過去の出目と全く同じ場合はスルーする(&J)",
      {{"ToolTipText", "第１回～現在までの過去の出目と全く同じ場合はスルーします"}});
  add(T::Frame, "Frame11", -1, "SSTab1:2", 120, 2520, 6720, 1300, "隣接率");
  add(T::ComboBox, "Combo2", -1, "Frame11", 120, 300, 4000, 300, "",
      {{"ToolTipText", "出目の一つ一つが隣接するかどうか設定します"}});
  add(T::Label, "lblPrb", -1, "Frame11", 120, 780, 600, 300, "50", {{"BackColor", kValueBack}});
  add(T::UpDown, "UpDown1", -1, "Frame11", 720, 750, 240, 360, "", {{"Min", 1}, {"Max", 100}, {"Value", 50}});
  add(T::Label, "Label1", -1, "Frame11", 1080, 810, 3000, 240, "％の確率で隣接を設定する");

  // 設定4: carry-over and above/below average.
  add(T::Frame, "Frame7", -1, "SSTab1:3", 120, 420, 6720, 900, "伝承率");
  add(T::ComboBox, "Combo1", -1, "Frame7", 120, 360, 4000, 300, "",
      {{"ToolTipText", "前回の抽選結果の出目を伝承するかどうか設定します"}});
  add(T::Frame, "Frame6", -1, "SSTab1:3", 120, 1440, 6720, 900, "平均上下");
  add(T::ComboBox, "Combo3", -1, "Frame6", 120, 360, 4000, 300, "",
      {{"ToolTipText", "1～43の出目が平均より上か下か条件を設定できます"}});

  // Below the tabs, hidden for the whole life of the window.
  add(T::CheckBox, "Check7", -1, "", 5200, kStatusTop, 2400, 255, "総数に拘らない(&L)",
      {{"Visible", false}, {"ToolTipText", "総数に拘らない場合はチェックを入れます"}});
}

std::vector<ControlDesign> windowControls() {
  std::vector<ControlDesign> out;
  core::addPastDrawTable(out, kColumns, kLayout);
  // The status line's labels size themselves; the window places each after the one before.
  out.push_back({T::Label, "Label50", -1, "", 120, kStatusTop, 1095, 180, "総データ ＞", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label31", -1, "", 1265, kStatusTop, 900, 180, "月木データ", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label30", -1, "", 2365, kStatusTop, 900, 180, "データ数：", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label16", -1, "", 3465, kStatusTop, 900, 180, "総数",
                 {{"AutoSize", true}, {"BackColor", kTargetSumBack}}});
  out.push_back({T::Label, "Label73", -1, "", 4565, kStatusTop, 60, 180, "", {{"AutoSize", true}}});
  out.push_back({T::Label, "Label42", -1, "", 4825, kStatusTop, 60, 180, "", {{"AutoSize", true}}});
  addConditionPageControls(out);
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

}  // namespace kz::count_window
