// The count window's design: the five condition pages (one builder each, in page order), the
// analysis frame, the past-draw table, the command row and the status line. Positions are
// twips; a control on a page is placed in the tab control, whose tab strip takes its top.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/condition_codes.h"
#include "core/past_draw_table_design.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"

namespace kz::count_window {
namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0x0000FF;
constexpr int kTargetSumBack = 0xC0C0FF;
constexpr int kStatusTop = 9480;
constexpr int kCommandTop = 8880;
constexpr int kPageTop = 480;    // below the tab strip
constexpr int kFrameWidth = 4455;
constexpr int kHintFontSize = 8;

class Builder {
 public:
  explicit Builder(std::vector<ControlDesign>& out) : out_(out) {}
  void add(T type, const char* name, int index, std::string container, int left, int top, int width, int height,
           std::string caption = {}, std::vector<Setting> settings = {}) {
    out_.emplace_back(type, name, index, std::move(container), left, top, width, height, std::move(caption),
                      std::move(settings));
  }
  // A value label (white, plain digits) and its spin button to the right of it.
  void valueSpin(const std::string& container, const char* label, const char* spin, int left, int top,
                 const char* caption, int min, int max, int value, int step = 1) {
    add(T::Label, label, -1, container, left, top, 420, 270, caption, {{"BackColor", kWhite}, {"Alignment", 1}});
    add(T::UpDown, spin, -1, container, left + 420, top - 30, 240, 330, "",
        {{"Min", min}, {"Max", max}, {"Increment", step}, {"Value", value}});
  }

 private:
  std::vector<ControlDesign>& out_;
};

const std::string kPage[] = {"SSTab1:0", "SSTab1:1", "SSTab1:2", "SSTab1:3", "SSTab1:4"};

// 設定１: the fixed numbers, one row per count with its labels and spins, and the odd/even split.
void fixedNumbersPage(Builder& b) {
  b.add(T::Frame, "Frame1", -1, kPage[0], 120, kPageTop, kFrameWidth, 2880, "数値の個別設定");
  for (int i = 0; i < 2; ++i)
    b.add(T::OptionButton, "Option1", i, "Frame1", 120, 300 + i * 300, 3000, 270,
          std::string(kFixedNumbersOnCaptions[static_cast<std::size_t>(i)]));
  b.add(T::Frame, "Frame2", -1, "Frame1", 120, 960, 4215, 1800, "予め決定する個数と数値");
  for (int mode = 0; mode < 4; ++mode) {
    const int top = 300 + mode * 360;
    b.add(T::OptionButton, "Option2", mode, "Frame2", 120, top, 1380, 270,
          std::string(kFixedCountCaptions[static_cast<std::size_t>(mode)]));
    int column = 0;
    for (int element : fixedNumberGroup(mode)) {
      const int left = 1560 + column++ * 660;
      b.add(T::Label, "lblI", element, "Frame2", left, top, 360, 270, num::format00(element + 1),
            {{"BackColor", kWhite}, {"Alignment", 2}});
      b.add(T::UpDown, "uPd", element, "Frame2", left + 360, top - 30, 240, 330, "",
            {{"Min", 1}, {"Max", 43}, {"Value", element + 1}});
    }
  }
  b.add(T::Frame, "Frame3", -1, kPage[0], 120, 3480, kFrameWidth, 3960, "奇数偶数割合");
  constexpr int kFirstColumnRows = 9;
  for (int code = 0; code < static_cast<int>(kOddEvenCaptions.size()); ++code) {
    std::vector<Setting> settings;
    if (code == 0) settings.push_back({"Value", true});
    const int tip = code - kFirstOddEvenTip;
    if (tip >= 0 && tip < static_cast<int>(kOddEvenTips.size()))
      settings.push_back({"ToolTipText", std::string(kOddEvenTips[static_cast<std::size_t>(tip)])});
    const bool second = code >= kFirstColumnRows;
    b.add(T::OptionButton, "Option3", code, "Frame3", second ? 2220 : 120,
          300 + (second ? code - kFirstColumnRows : code) * 390, second ? 2160 : 2040, 270,
          std::string(kOddEvenCaptions[static_cast<std::size_t>(code)]), std::move(settings));
  }
}

// 設定２: the excluded numbers, the interval sum with each value on the row of its option, and
// the smallest and largest gap.
void listsAndGapsPage(Builder& b) {
  const char* listTip = "書式が違うと消えてしまいますのでご注意下さい";
  b.add(T::Frame, "Frame10", -1, kPage[1], 120, kPageTop, kFrameWidth, 1260, "除外する出目");
  b.add(T::CheckBox, "Check4", -1, "Frame10", 120, 270, 3600, 270, "下記を含む出目を除く(&I)",
        {{"ToolTipText", "除外する出目を決定する設定を有効にします"}});
  b.add(T::TextBox, "Text1", -1, "Frame10", 120, 600, 4215, 300, "", {{"MaxLength", 44}, {"ToolTipText", listTip}});
  b.add(T::Label, "Label37", -1, "Frame10", 120, 960, 4215, 210, "(カンマ区切りで１５個まで)例(02,15,20,32) 01～43",
        {{"FontSize", kHintFontSize}});

  b.add(T::Frame, "Frame4", -1, kPage[1], 120, 1860, kFrameWidth, 4560, "出目の間隔合計");
  auto row = [](int mode) { return 270 + mode * 360; };
  for (int mode = 0; mode < static_cast<int>(kIntervalSumCaptions.size()); ++mode) {
    std::vector<Setting> settings;
    if (mode == 0) settings.push_back({"Value", true});
    if (mode == kIntervalSumListMode) settings.push_back({"ToolTipText", "複数の間隔合計を決定してその中から選びます"});
    const bool hasValues = std::any_of(intervalSumValues().begin(), intervalSumValues().end(),
                                       [mode](const IntervalSumValue& v) { return v.mode == mode; });
    b.add(T::OptionButton, "Option4", mode, "Frame4", 120, row(mode), hasValues ? 1860 : 4215, 270,
          std::string(kIntervalSumCaptions[static_cast<std::size_t>(mode)]), std::move(settings));
  }
  // The first values of the spins, and the captions their labels are designed with.
  struct Value {
    const char* label;
    const char* spin;
    const char* caption;
    int first;
  };
  const Value values[] = {{"Label15", "UpDown13", "38", 38}, {"Label17", "UpDown14", "5", 5},
                          {"Label19", "UpDown15", "42", 42}, {"Label12", "UpDown11", "5", 5},
                          {"Label14", "UpDown12", "41", 41}, {"Label20", "UpDown16", "6", 6},
                          {"Label22", "UpDown17", "42", 42}, {"Label10", "UpDown2", "5", 0},
                          {"Label32", "UpDown3", "2", 0}};
  int previousMode = -1;
  for (const IntervalSumValue& v : intervalSumValues()) {
    const Value* design = nullptr;
    for (const Value& d : values)
      if (std::string_view(d.spin) == v.spin) design = &d;
    const bool high = v.mode == previousMode;
    previousMode = v.mode;
    b.valueSpin("Frame4", design->label, design->spin, high ? 3000 : 2040, row(v.mode), design->caption, v.range.lo,
                v.range.hi, design->first);
  }
  const std::pair<const char*, int> tildes[] = {{"Label18", 2}, {"Label13", 5}, {"Label21", 6}};
  for (const auto& [name, mode] : tildes) b.add(T::Label, name, -1, "Frame4", 2760, row(mode), 240, 270, "～");
  b.add(T::TextBox, "Text2", -1, "Frame4", 120, row(10) - 30, 4215, 300, "", {{"MaxLength", 44}, {"ToolTipText", listTip}});
  b.add(T::Label, "Label74", -1, "Frame4", 120, row(11) - 30, 4215, 210, "(カンマ区切りで１５個まで)例(08,15,20,32) 05～42",
        {{"FontSize", kHintFontSize}});

  b.add(T::Frame, "Frame8", -1, kPage[1], 120, 6540, kFrameWidth, 1080, "出目の間隔の最小最大値");
  b.add(T::CheckBox, "Check1", -1, "Frame8", 120, 300, 2280, 270, "最小値を設定する(&G)");
  b.valueSpin("Frame8", "Label33", "UpDown18", 2460, 300, "1", kMinGapRange.lo, kMinGapRange.hi, 1);
  b.add(T::Label, "Label35", -1, "Frame8", 3240, 330, 900, 210, "(1～8)");
  b.add(T::CheckBox, "Check2", -1, "Frame8", 120, 660, 2280, 270, "最大値を設定する(&H)");
  b.valueSpin("Frame8", "Label34", "UpDown19", 2460, 660, "38", kMaxGapRange.lo, kMaxGapRange.hi, 38);
  b.add(T::Label, "Label36", -1, "Frame8", 3240, 690, 900, 210, "(10～38)");
}

// 設定３: the 43 number boxes in five columns of ten, the memo import, the identical-draw
// switch and adjacency.
void chooseFromPage(Builder& b) {
  b.add(T::Frame, "Frame14", -1, kPage[2], 120, kPageTop, kFrameWidth, 3600, "決められた数値の中から選ぶ");
  b.add(T::CheckBox, "Check10", -1, "Frame14", 120, 270, 3000, 270, "チェックを有効にする(&F)",
        {{"ToolTipText", "設定した条件を有効にします"}});
  for (int i = 0; i < 43; ++i)
    b.add(T::CheckBox, "Check9", i, "Frame14", 120 + (i / 10) * 840, 600 + (i % 10) * 240, 800, 240,
          i == 0 ? "01(&G)" : num::format00(i + 1));
  b.add(T::CheckBox, "Check11", -1, "Frame14", 120, 3030, 2400, 240, "すべてチェック(&H)",
        {{"ToolTipText", "多数のチェックのオンオフ設定用"}});
  b.add(T::Label, "lblSevenCheck", -1, "Frame14", 120, 3300, 4215, 210, "", {{"ForeColor", kRed}});
  b.add(T::CommandButton, "Command16", -1, kPage[2], 120, 4200, 2760, 360, "「メモ」からチェック(&I)",
        {{"ToolTipText", "「メモ」で選択した数値を反映させます"}});

  b.add(T::Frame, "Frame9", -1, kPage[2], 120, 4680, kFrameWidth, 660, "過去の出目との関係");
  b.add(T::CheckBox, "Check3", -1, "Frame9", 120, 300, 4215, 270, "過去の出目と全く同じ場合はスルーする(&J)",
        {{"ToolTipText", "第１回～現在までの過去の出目と全く同じ場合はスルーします"}, {"Value", 1}});

  b.add(T::Frame, "Frame11", -1, kPage[2], 120, 5460, kFrameWidth, 1140, "隣接率");
  b.add(T::ComboBox, "Combo2", -1, "Frame11", 120, 300, 3600, 300, "",
        {{"ToolTipText", "出目の一つ一つが隣接するかどうか設定します"}});
  b.valueSpin("Frame11", "lblPrb", "UpDown1", 120, 720, "50", kAdjacencyPercentRange.lo, kAdjacencyPercentRange.hi, 50);
  b.add(T::Label, "Label1", -1, "Frame11", 840, 750, 3360, 210, "％の確率で隣接を設定する");
}

// 設定4: carry-over and above/below average, a combo box each.
void carryOverPage(Builder& b) {
  b.add(T::Frame, "Frame7", -1, kPage[3], 120, kPageTop, kFrameWidth, 900, "伝承率");
  b.add(T::ComboBox, "Combo1", -1, "Frame7", 120, 360, 3600, 300, "",
        {{"ToolTipText", "前回の抽選結果の出目を伝承するかどうか設定します"}});
  b.add(T::Frame, "Frame6", -1, kPage[3], 120, 1500, kFrameWidth, 900, "平均上下");
  b.add(T::ComboBox, "Combo3", -1, "Frame6", 120, 360, 3600, 300, "",
        {{"ToolTipText", "1～43の出目が平均より上か下か条件を設定できます"}});
}

// 設定5: the feasibility check's settings and the list of its samples.
void checkSettingsPage(Builder& b) {
  b.add(T::Frame, "Frame12", -1, kPage[4], 120, kPageTop, kFrameWidth, 2400, "すべての条件をチェックする");
  b.add(T::CheckBox, "Check5", -1, "Frame12", 120, 300, 4215, 270, "条件が可能か、おおよそ調べる(&F)",
        {{"ToolTipText", "「次へ」をクリックした時に条件があり得ない、または非常に出目が出にくい場合などを簡易チェックします"},
         {"Value", 1}});
  b.add(T::CheckBox, "Check6", -1, "Frame12", 360, 630, 3975, 270, "リストに追加する(&H)",
        {{"ToolTipText",
          "「条件が可能か、おおよそ調べる」にチェックを入れて「次へ」をクリックした際に不可と判断した場合に抽出したしたすべての出目の組み合わせを下記リストに表示します"}});
  b.add(T::CheckBox, "Check8", -1, "Frame12", 120, 960, 4215, 270, "稀な総数の場合メッセージを出す(&G)", {{"Value", 1}});
  b.add(T::Label, "Label39", -1, "Frame12", 120, 1320, 720, 270, "6000",
        {{"BackColor", kWhite},
         {"Alignment", 1},
         {"ToolTipText", "「条件が可能か、おおよそ調べる」のタイムアウトになるまでのカウント数値です"}});
  b.add(T::UpDown, "UpDown20", -1, "Frame12", 840, 1290, 240, 330, "",
        {{"Min", 6000}, {"Max", 10000}, {"Increment", 100}, {"Value", 6000}});
  b.add(T::Label, "Label40", -1, "Frame12", 120, 1740, 4215, 480,
        "※ランダム回数チェックなので不可と判断しても可能性がゼロとは限りません。", {{"ForeColor", kRed}, {"WordWrap", true}});
  b.add(T::Label, "Label41", -1, kPage[4], 120, 3000, 4215, 210, "ランダムチェックした出目のリスト");
  b.add(T::ListBox, "List8", -1, kPage[4], 120, 3240, kFrameWidth, 4800, "", {{"Sorted", true}});
}

// The analysis frame; for now only its threshold for the select button.
void analysisFrame(Builder& b) {
  b.add(T::Frame, "Frame5", -1, "", 4920, 120, 2175, 8655, "出目の解析");
  b.add(T::Frame, "Frame13", -1, "Frame5", 120, 7860, 1935, 660, "条件以上");
  b.valueSpin("Frame13", "Label58", "UpDown21", 120, 300, "1", 1, 1000, 1);
}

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

// The command row, left to right, and the box under the pages that nobody sees.
void commandRow(Builder& b) {
  struct Command {
    const char* name;
    const char* caption;
    const char* tip;
  };
  const Command commands[] = {{"Command17", "？", ""},
                              {"Command4", "終了(&Z)", "Kazusoraを終了します"},
                              {"Command12", "メモ(&Y)", ""},
                              {"Command15", "フォルダ(&X)", ""},
                              {"Command14", "CSV出力(&W)", ""},
                              {"Command13", "出目表(&V)", ""},
                              {"Command11", "確率(&U)", ""},
                              {"Command7", "月木データ(&T)", ""},
                              {"Command6", "月データ(&S)", ""},
                              {"Command5", "木データ(&R)", ""},
                              {"Command3", "戻る(&Q)", "「総数決定画面」または「データ数決定画面」に戻ります"},
                              {"Command1", "次へ(&P)", ""}};
  int left = 120;
  for (const Command& c : commands) {
    const int width = left == 120 ? 480 : 1260;
    std::vector<Setting> settings;
    if (*c.tip) settings.push_back({"ToolTipText", c.tip});
    b.add(T::CommandButton, c.name, -1, "", left, kCommandTop, width, 420, c.caption, std::move(settings));
    left += width + 60;
  }
  b.add(T::CheckBox, "Check7", -1, "", 120, 8790, 2400, 255, "総数に拘らない(&L)",
        {{"Visible", false}, {"ToolTipText", "総数に拘らない場合はチェックを入れます"}});
}

// The status line's labels but the sum size themselves; the load places each after the one
// before it.
void statusLine(Builder& b) {
  b.add(T::Label, "Label50", -1, "", 120, kStatusTop, 1095, 180, "総データ ＞", {{"AutoSize", true}});
  b.add(T::Label, "Label31", -1, "", 1265, kStatusTop, 900, 180, "月木データ", {{"AutoSize", true}});
  b.add(T::Label, "Label30", -1, "", 2365, kStatusTop, 900, 180, "データ数：", {{"AutoSize", true}});
  b.add(T::Label, "Label16", -1, "", 3465, kStatusTop, 900, 180, "総数", {{"BackColor", kTargetSumBack}});
  b.add(T::Label, "Label73", -1, "", 4565, kStatusTop, 60, 180, "", {{"AutoSize", true}});
  b.add(T::Label, "Label42", -1, "", 4825, kStatusTop, 60, 180, "", {{"AutoSize", true}});
}

std::vector<ControlDesign> windowControls() {
  std::vector<ControlDesign> out;
  Builder b(out);
  b.add(T::TabControl, "SSTab1", -1, "", 120, 120, 4695, 8655, "設定１(&A)|設定２(&B)|設定３(&C)|設定4(&D)|設定5(&E)",
        {{"FontSize", kHintFontSize}});
  fixedNumbersPage(b);
  listsAndGapsPage(b);
  chooseFromPage(b);
  carryOverPage(b);
  checkSettingsPage(b);
  analysisFrame(b);
  core::addPastDrawTable(out, kColumns, kLayout);
  commandRow(b);
  statusLine(b);
  return out;
}

}  // namespace

std::span<const core::PastDrawColumnDesign> pastDrawColumns() { return kColumns; }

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
