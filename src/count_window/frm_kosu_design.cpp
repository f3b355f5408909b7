// The count window's design: the five condition pages (one builder each, in page order), the
// analysis frame, the past-draw table, the command row and the status line. Positions are
// twips; a control on a page is placed in the tab control, whose tab strip takes its top.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/condition_codes.h"
#include "core/past_draw_table.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"

namespace kz::count_window {
namespace {

using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

// Builds the count window's form design as one ordered list of ControlDesign entries: the tab
// control, its five condition pages, the analysis frame, the past-draw table, the command row and
// the status line. Each page builder appends through a Builder that writes into that single
// vector, so controls land in call order and every container is added before the controls placed
// in it. The past-draw columns live in one static table that feeds both the table layout and the
// spans handed out by pastDrawColumns and frmKosu::tableColumns. design() assembles the whole form
// once, on its first call.
constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0x0000FF;
constexpr int kTargetSumBack = 0xC0C0FF;
constexpr int kStatusTop = 9480;
// The command buttons are 420 high, so the row ends at 9300, above the status line at 9480.
constexpr int kCommandTop = 8880;
constexpr int kPageTop = 480;    // below the tab strip
constexpr int kFrameWidth = 4455;
constexpr int kHintFontSize = 8;

// Appends controls to a caller-owned vector; the vector must outlive the Builder, and controls
// keep the order of the add calls.
class Builder {
 public:
  explicit Builder(std::vector<ControlDesign>& out) : out_(out) {}
  void add(T type, const char* name, int index, std::string container, int left, int top, int width, int height,
           std::string caption = {}, std::vector<Setting> settings = {}) {
    // index is the slot in a control array (Option1, lblI, Check9 and others pass their loop
    // index); single controls pass -1.
    out_.emplace_back(type, name, index, std::move(container), left, top, width, height, std::move(caption),
                      std::move(settings));
  }
  // A value label (white, plain digits) and its spin button to the right of it.
  void valueSpin(const std::string& container, const char* label, const char* spin, int left, int top,
                 const char* caption, int min, int max, int value, int step = 1) {
    // The spin starts where the 420-wide label ends, 30 twips higher and 60 taller (330 against
    // 270), so it overhangs the label's row by 30 above and below.
    add(T::Label, label, -1, container, left, top, 420, 270, caption, {{"BackColor", kWhite}, {"Alignment", 1}});
    add(T::UpDown, spin, -1, container, left + 420, top - 30, 240, 330, "",
        {{"Min", min}, {"Max", max}, {"Increment", step}, {"Value", value}});
  }

 private:
  // A reference, not a copy: every add goes straight into the vector windowControls returns.
  std::vector<ControlDesign>& out_;
};

// The containers of the five pages, "SSTab1:" followed by the page index; kPage[i] is page i of
// the tab control added first in windowControls.
const std::string kPage[] = {"SSTab1:0", "SSTab1:1", "SSTab1:2", "SSTab1:3", "SSTab1:4"};

// 設定１: the fixed numbers, one row per count with its labels and spins, and the odd/even split.
void fixedNumbersPage(Builder& b) {
  b.add(T::Frame, "Frame1", -1, kPage[0], 120, kPageTop, kFrameWidth, 2880, "数値の個別設定");
  // Two options, at tops 300 and 600, above Frame2 at 960.
  for (int i = 0; i < 2; ++i)
    b.add(T::OptionButton, "Option1", i, "Frame1", 120, 300 + i * 300, 3000, 270,
          std::string(kFixedNumbersOnCaptions[static_cast<std::size_t>(i)]));
  b.add(T::Frame, "Frame2", -1, "Frame1", 120, 960, 4215, 1800, "予め決定する個数と数値");
  // Rows sit 360 apart at tops 300, 660, 1020 and 1380; the last ends at 1650, inside Frame2's
  // 1800 height.
  for (int mode = 0; mode < 4; ++mode) {
    const int top = 300 + mode * 360;
    b.add(T::OptionButton, "Option2", mode, "Frame2", 120, top, 1380, 270,
          std::string(kFixedCountCaptions[static_cast<std::size_t>(mode)]));
    int column = 0;
    // Each number in the mode's group takes the next column of label plus spin, 660 apart from
    // 1560: 1560, 2220, 2880 and so on. The label's caption and the spin's Value both start from
    // element + 1, so they agree at design time within the spin's range of 1 to 43.
    for (int element : fixedNumberGroup(mode)) {
      const int left = 1560 + column++ * 660;
      b.add(T::Label, "lblI", element, "Frame2", left, top, 360, 270, num::format00(element + 1),
            {{"BackColor", kWhite}, {"Alignment", 2}});
      b.add(T::UpDown, "uPd", element, "Frame2", left + 360, top - 30, 240, 330, "",
            {{"Min", 1}, {"Max", 43}, {"Value", element + 1}});
    }
  }
  // Frame3 starts at 3480, below Frame1, which ends at 480 + 2880 = 3360.
  b.add(T::Frame, "Frame3", -1, kPage[0], 120, 3480, kFrameWidth, 3960, "奇数偶数割合");
  constexpr int kFirstColumnRows = 9;
  // Only code 0 is designed selected. A tooltip goes only to codes from kFirstOddEvenTip up to the
  // end of kOddEvenTips; the other codes get none.
  for (int code = 0; code < static_cast<int>(kOddEvenCaptions.size()); ++code) {
    std::vector<Setting> settings;
    if (code == 0) settings.push_back({"Value", true});
    const int tip = code - kFirstOddEvenTip;
    if (tip >= 0 && tip < static_cast<int>(kOddEvenTips.size()))
      settings.push_back({"ToolTipText", std::string(kOddEvenTips[static_cast<std::size_t>(tip)])});
    // Codes 0 to 8 stack at 390 steps in the left column; from code 9 the right column at 2220
    // restarts at the top, so code 9 sits at 300 and code 10 at 690.
    const bool second = code >= kFirstColumnRows;
    b.add(T::OptionButton, "Option3", code, "Frame3", second ? 2220 : 120,
          300 + (second ? code - kFirstColumnRows : code) * 390, second ? 2160 : 2040, 270,
          std::string(kOddEvenCaptions[static_cast<std::size_t>(code)]), std::move(settings));
  }
}

// 設定２: the excluded numbers, the interval sum with each value on the row of its option, and
// the smallest and largest gap.
void listsAndGapsPage(Builder& b) {
  // Shared by Text1 and Text2, the two comma-separated number lists.
  const char* listTip = "書式が違うと消えてしまいますのでご注意下さい";
  b.add(T::Frame, "Frame10", -1, kPage[1], 120, kPageTop, kFrameWidth, 1260, "除外する出目");
  b.add(T::CheckBox, "Check4", -1, "Frame10", 120, 270, 3600, 270, "下記を含む出目を除く(&I)",
        {{"ToolTipText", "除外する出目を決定する設定を有効にします"}});
  // 44 fits the fifteen two-digit numbers the hint allows: 15 × 2 digits + 14 commas = 44
  // characters.
  b.add(T::TextBox, "Text1", -1, "Frame10", 120, 600, 4215, 300, "", {{"MaxLength", 44}, {"ToolTipText", listTip}});
  b.add(T::Label, "Label37", -1, "Frame10", 120, 960, 4215, 210, "(カンマ区切りで１５個まで)例(02,15,20,32) 01～43",
        {{"FontSize", kHintFontSize}});

  b.add(T::Frame, "Frame4", -1, kPage[1], 120, 1860, kFrameWidth, 4560, "出目の間隔合計");
  // Row tops are 360 apart from 270; the two rows under the last option use row(10) = 3870 and
  // row(11) = 4230, inside Frame4's 4560 height.
  auto row = [](int mode) { return 270 + mode * 360; };
  for (int mode = 0; mode < static_cast<int>(kIntervalSumCaptions.size()); ++mode) {
    std::vector<Setting> settings;
    if (mode == 0) settings.push_back({"Value", true});
    if (mode == kIntervalSumListMode) settings.push_back({"ToolTipText", "複数の間隔合計を決定してその中から選びます"});
    // An option with values in intervalSumValues is narrowed to 1860 so its spins fit at 2040 and
    // 3000 on its row; an option without values spans the frame's full inner width of 4215.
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
  // Looked up by spin name for each entry of intervalSumValues: the label to pair with the spin,
  // the label's design caption and the spin's starting Value. Caption and first are separate
  // fields and need not match, as with UpDown2 and UpDown3.
  const Value values[] = {{"Label15", "UpDown13", "38", 38}, {"Label17", "UpDown14", "5", 5},
                          {"Label19", "UpDown15", "42", 42}, {"Label12", "UpDown11", "5", 5},
                          {"Label14", "UpDown12", "41", 41}, {"Label20", "UpDown16", "6", 6},
                          {"Label22", "UpDown17", "42", 42}, {"Label10", "UpDown2", "5", 0},
                          {"Label32", "UpDown3", "2", 0}};
  int previousMode = -1;
  // The loop relies on every spin named by intervalSumValues having an entry in values, because
  // design is dereferenced without a check.
  for (const IntervalSumValue& v : intervalSumValues()) {
    const Value* design = nullptr;
    for (const Value& d : values)
      if (std::string_view(d.spin) == v.spin) design = &d;
    // A second entry in a row with the same mode is the high end of a range and goes at 3000; the
    // first goes at 2040. previousMode starts at -1, so the first entry is always placed low. A
    // two-value mode puts its spins at 2040 and 3000, with the tilde label at 2760 between them.
    const bool high = v.mode == previousMode;
    previousMode = v.mode;
    // The spin's limits come from the entry's own range, not from the values table; only its
    // starting Value comes from values.
    b.valueSpin("Frame4", design->label, design->spin, high ? 3000 : 2040, row(v.mode), design->caption, v.range.lo,
                v.range.hi, design->first);
  }
  // The modes here are those whose rows carry a low and a high spin.
  const std::pair<const char*, int> tildes[] = {{"Label18", 2}, {"Label13", 5}, {"Label21", 6}};
  for (const auto& [name, mode] : tildes) b.add(T::Label, name, -1, "Frame4", 2760, row(mode), 240, 270, "～");
  // Raised 30 so the 300-high box sits on row 10 the same way a 330-high spin sits on its row.
  b.add(T::TextBox, "Text2", -1, "Frame4", 120, row(10) - 30, 4215, 300, "", {{"MaxLength", 44}, {"ToolTipText", listTip}});
  b.add(T::Label, "Label74", -1, "Frame4", 120, row(11) - 30, 4215, 210, "(カンマ区切りで１５個まで)例(08,15,20,32) 05～42",
        {{"FontSize", kHintFontSize}});

  // Frame8 starts at 6540, below Frame4, which ends at 1860 + 4560 = 6420.
  b.add(T::Frame, "Frame8", -1, kPage[1], 120, 6540, kFrameWidth, 1080, "出目の間隔の最小最大値");
  b.add(T::CheckBox, "Check1", -1, "Frame8", 120, 300, 2280, 270, "最小値を設定する(&G)");
  // The ranges come from kMinGapRange and kMaxGapRange, while the labels beside them are fixed
  // text.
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
  // The box for number i + 1 goes in column i / 10 and row i % 10. Box 43 (i = 42) lands in column
  // 4 at left 3480 and top 1080, so the fifth column holds only three boxes. Only the first box
  // gets an access key.
  for (int i = 0; i < 43; ++i)
    b.add(T::CheckBox, "Check9", i, "Frame14", 120 + (i / 10) * 840, 600 + (i % 10) * 240, 800, 240,
          i == 0 ? "01(&G)" : num::format00(i + 1));
  b.add(T::CheckBox, "Check11", -1, "Frame14", 120, 3030, 2400, 240, "すべてチェック(&H)",
        {{"ToolTipText", "多数のチェックのオンオフ設定用"}});
  // Designed with no caption.
  b.add(T::Label, "lblSevenCheck", -1, "Frame14", 120, 3300, 4215, 210, "", {{"ForeColor", kRed}});
  // The button sits on the page itself, not in Frame14, which ends at 480 + 3600 = 4080.
  b.add(T::CommandButton, "Command16", -1, kPage[2], 120, 4200, 2760, 360, "「メモ」からチェック(&I)",
        {{"ToolTipText", "「メモ」で選択した数値を反映させます"}});

  b.add(T::Frame, "Frame9", -1, kPage[2], 120, 4680, kFrameWidth, 660, "過去の出目との関係");
  // Designed checked.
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
  // Frame6 at 1500 leaves 120 under Frame7, which ends at 480 + 900 = 1380.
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
  // The left of 360 indents this box under Check5.
  b.add(T::CheckBox, "Check6", -1, "Frame12", 360, 630, 3975, 270, "リストに追加する(&H)",
        {{"ToolTipText",
          "「条件が可能か、おおよそ調べる」にチェックを入れて「次へ」をクリックした際に不可と判断した場合に抽出したしたすべての出目の組み合わせを下記リストに表示します"}});
  b.add(T::CheckBox, "Check8", -1, "Frame12", 120, 960, 4215, 270, "稀な総数の場合メッセージを出す(&G)", {{"Value", 1}});
  b.add(T::Label, "Label39", -1, "Frame12", 120, 1320, 720, 270, "6000",
        {{"BackColor", kWhite},
         {"Alignment", 1},
         {"ToolTipText", "「条件が可能か、おおよそ調べる」のタイムアウトになるまでのカウント数値です"}});
  // The spin's starting Value, 6000, matches Label39's design caption.
  b.add(T::UpDown, "UpDown20", -1, "Frame12", 840, 1290, 240, 330, "",
        {{"Min", 6000}, {"Max", 10000}, {"Increment", 100}, {"Value", 6000}});
  b.add(T::Label, "Label40", -1, "Frame12", 120, 1740, 4215, 480,
        "※ランダム回数チェックなので不可と判断しても可能性がゼロとは限りません。", {{"ForeColor", kRed}, {"WordWrap", true}});
  b.add(T::Label, "Label41", -1, kPage[4], 120, 3000, 4215, 210, "ランダムチェックした出目のリスト");
  // Sorted is set, so the list shows its samples in sorted order.
  b.add(T::ListBox, "List8", -1, kPage[4], 120, 3240, kFrameWidth, 4800, "", {{"Sorted", true}});
}

// The analysis frame: 43 rows of a category (lblH) and its count (lblB) in two columns, the
// three views, the selection buttons, the threshold and the average.
void analysisFrame(Builder& b) {
  constexpr int kGreen = 0x00FF00;
  // Frame5 starts at 4920, to the right of the tab control, which ends at 120 + 4695 = 4815; both
  // are 8655 high.
  b.add(T::Frame, "Frame5", -1, "", 4920, 120, 2175, 8655, "出目の解析");
  for (int k = 0; k < 43; ++k) {
    // Rows 0 to 29 fill the left column at 240 steps down to 360 + 240 × 29 = 7320. Rows 30 to 42
    // restart at the top of the right column and end at 3240, which leaves the right column free
    // below for the view options from 3600.
    const bool second = k >= 30;
    const int top = 360 + 240 * (second ? k - 30 : k);
    b.add(T::Label, "lblH", k, "Frame5", second ? 1200 : 240, top, 375, 255, "",
          {{"BackColor", kWhite}, {"ForeColor", kGreen}});
    b.add(T::Label, "lblB", k, "Frame5", second ? 1560 : 600, top, 375, 255, "", {{"BackColor", kWhite}});
  }
  struct View {
    const char* caption;
    const char* tip;
  };
  const View views[] = {
      {"出目の回数と平均(&N)", "「個数決定画面」左下のデータ条件での1～43の出目の回数を表示します"},
      {"間隔合計", "「個数決定画面」左下のデータ条件での出目の間隔合計の統計を表示します"},
      {"奇数偶数割合", "「個数決定画面」左下のデータ条件での出目の奇数偶数割合の統計を表示します"}};
  // The three views stack 720 apart at 3600, 4320 and 5040.
  for (int i = 0; i < 3; ++i)
    b.add(T::OptionButton, "Option5", i, "Frame5", 1200, 3600 + 720 * i, 735, 615, views[i].caption,
          {{"Style", 1}, {"ToolTipText", views[i].tip}});
  b.add(T::CommandButton, "Command9", -1, "Frame5", 1200, 5880, 735, 615, "すべて選択(&O)",
        {{"ToolTipText", "すべて橙色選択にします"}});
  b.add(T::CommandButton, "Command2", -1, "Frame5", 1200, 6600, 735, 615, "選択解除",
        {{"ToolTipText", "すべて橙色選択を解除"}});
  b.add(T::CommandButton, "Command8", -1, "Frame5", 1200, 7320, 735, 615, "選択条件で絞り込み",
        {{"ToolTipText", "色選択した数値での条件の絞り込みを行います"}});
  // Frame13 starts at 7680, under the left column's last row, which ends at 7575.
  b.add(T::Frame, "Frame13", -1, "Frame5", 120, 7680, 975, 855, "条件以上");
  b.add(T::Label, "Label58", -1, "Frame13", 120, 270, 480, 180, "1", {{"BackColor", kWhite}, {"Alignment", 1}});
  b.add(T::UpDown, "UpDown21", -1, "Frame13", 600, 240, 255, 255, "", {{"Min", 1}, {"Max", 1000}, {"Value", 1}});
  b.add(T::CommandButton, "Command10", -1, "Frame13", 120, 525, 735, 255, "選択(&M)",
        {{"ToolTipText", "設定した数値以上のラベルを色選択します"}});
  b.add(T::Label, "Label11", -1, "Frame5", 1200, 8040, 735, 255, "平均");
  b.add(T::Label, "lblAve", -1, "Frame5", 1200, 8280, 735, 255, "", {{"BackColor", kWhite}, {"ForeColor", kRed}});
}

// --- the past-draw table ----------------------------------------------------------------------------
// Left to right. What a drill-down sends from a list row and from a head label, how the head
// label's scan and its pop-up's presence test compare (回数 and 日付 by their last digit, the
// moon age by one or two last digits as the user answers, its pop-up by the last), the
// ContextKind and ValueKind of the request, the PopupSourceIds of the list and of the
// next-draw, newest and previous labels, and the grid's fewest rows that keep the details
// window open after a list drill-down.
using core::TextPart;
// Short names so each drill row in kColumns fits on one line.
constexpr TextPart W = TextPart::Whole;
constexpr TextPart L = TextPart::LastChar;
constexpr TextPart M = TextPart::MoonAgeDigits;

// Field order is the order of the braced values in kColumns: companion, the four TextParts, then
// the context kind, the value kind and the four source ids. minRows is 4 unless a row gives it, as
// 新規 does with 3.
struct Drill {
  bool companion;
  TextPart list, label, scan, presence;
  std::uint8_t contextKind, valueKind, listSource, nextSource, newestSource, previousSource;
  int minRows = 4;
};

// Turns on drill-down and copies the row across. moonAge is set only for a column that scans with
// MoonAgeDigits, which in kColumns is only 月齢.
constexpr core::PastDrawColumnRules drill(const Drill& d) {
  core::PastDrawColumnRules r;
  r.drillDown = true;
  r.companion = d.companion;
  r.listValue = d.list;
  r.labelValue = d.label;
  r.labelMatch = d.scan;
  r.popupMatch = d.presence;
  r.moonAge = d.scan == M;
  r.contextKind = d.contextKind;
  r.valueKind = d.valueKind;
  r.listSource = d.listSource;
  r.nextSource = d.nextSource;
  r.newestSource = d.newestSource;
  r.previousSource = d.previousSource;
  // Searching up from row 0 goes on to the next-draw label where the column has one.
  r.up = d.companion ? core::SearchUp::Always : core::SearchUp::NotOnTopRow;
  r.detailsMinRows = d.minRows;
  return r;
}

// A column without drill-down; only its list release rule differs from the defaults.
constexpr core::PastDrawColumnRules plain(core::ListRelease release) {
  core::PastDrawColumnRules r;
  r.release = release;
  return r;
}

// Each entry pairs a column's design (head label, caption, list, left and width, then the labels
// under it) with its rules. Every drill column with companion false passes 0 as its next-draw
// source.
const core::PastDrawColumn kColumns[] = {
    {{"Label23", " 回数", "List4", 7200, 735, "Label38", "", "Label43", "Label51", ""},
     drill({true, W, L, L, L, 10, 6, 104, 124, 128, 129})},
    {{"Label24", " 日付データ", "List5", 7920, 1095, "Label65", "", "Label44", "Label52", ""},
     drill({true, L, L, L, L, 16, 5, 105, 125, 130, 131})},
    {{"Label25", " 曜日", "List6", 9000, 555, "Label66", "", "Label45", "Label53", ""},
     plain(core::ListRelease::None)},
    {{"Label26", " 過去の出目", "List1", 9540, 1575, "Label70", " 次回", "Label46", "Label54", ""},
     plain(core::ListRelease::NoPopup)},
    {{"Label27", " 奇数偶数割合", "List2", 11100, 1335, "Label71", " 次回", "Label47", "Label55", ""},
     drill({false, W, W, W, W, 8, 0, 102, 0, 132, 133})},
    {{"Label28", " 間隔G", "List3", 12420, 555, "Label72", " 次回", "Label48", "Label56", "間隔合計"},
     drill({false, W, W, W, W, 7, 2, 103, 0, 134, 135})},
    {{"Label29", " 干支", "List7", 12960, 555, "Label67", "", "Label49", "Label57", ""},
     drill({true, W, W, W, W, 6, 0, 107, 112, 136, 137})},
    {{"Label59", " 六曜", "List10", 13500, 735, "Label68", "", "Label60", "Label61", ""},
     drill({true, W, W, W, W, 12, 0, 110, 113, 138, 139})},
    {{"Label62", " 月齢", "List11", 14220, 555, "Label69", "", "Label63", "Label64", ""},
     drill({true, W, W, M, L, 14, 4, 111, 114, 140, 141})},
    {{"Label2", " 平均上下", "List9", 14760, 795, "Label3", " 次回", "Label4", "Label5", ""},
     drill({false, W, W, W, W, 18, 0, 126, 0, 142, 143})},
    // A new-sum mark only the double-clicked draw has still shows its one draw.
    {{"Label6", " 新規", "List12", 15540, 555, "Label7", " 次回", "Label8", "Label9", ""},
     drill({false, W, W, W, W, 20, 0, 127, 0, 144, 145, 3})},
};
// Passed with kColumns to addPastDrawTable; its numbers are used there.
constexpr core::PastDrawTableLayout kLayout{120, 360, 600, 840, 195, 1080, 7608};

// The command row, left to right, and the box under the pages that nobody sees.
void commandRow(Builder& b) {
  struct Command {
    const char* name;
    const char* caption;
    const char* tip;
  };
  // Twelve buttons. The first, Command17, is 480 wide, and the rest are 1260 wide with 60 between
  // them. The k-th of the rest starts at 660 + (k − 1) × 1320, so Command1 starts at 13860 and
  // ends at 15120, inside the form's 16248 width.
  const Command commands[] = {
      {"Command17", "？", ""},
      {"Command4", "終了(&Z)", "Kazusoraを終了します"},
      {"Command12", "メモ(&Y)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
      {"Command15", "フォルダ(&X)", "データ出力先のフォルダを表示します"},
      {"Command14", "CSV出力(&W)", "「個数決定画面」で現在表示されているリストをCSVファイルとしてフォルダに出力します"},
      {"Command13", "出目表(&V)", "「出目表」を別ウィンドウで起動します"},
      {"Command11", "確率(&U)", "「確率設定」フォームを別ウィンドウで起動します"},
      {"Command7", "月木データ(&T)", "月曜木曜データにします"},
      {"Command6", "月データ(&S)", "月曜だけのデータをリストに表示します"},
      {"Command5", "木データ(&R)", "木曜だけのデータをリストに表示します"},
                              {"Command3", "戻る(&Q)", "「総数決定画面」または「データ数決定画面」に戻ります"},
                              {"Command1", "次へ(&P)", ""}};
  int left = 120;
  for (const Command& c : commands) {
    // The narrow width is chosen by position, so this test has to follow any change to the
    // starting left.
    const int width = left == 120 ? 480 : 1260;
    std::vector<Setting> settings;
    // A command with an empty tip gets no ToolTipText setting at all.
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
  // Of these labels, only this one is not AutoSize; it keeps its fixed 900 width and the
  // kTargetSumBack back color.
  b.add(T::Label, "Label16", -1, "", 3465, kStatusTop, 900, 180, "総数", {{"BackColor", kTargetSumBack}});
  b.add(T::Label, "Label73", -1, "", 4565, kStatusTop, 60, 180, "", {{"AutoSize", true}});
  b.add(T::Label, "Label42", -1, "", 4825, kStatusTop, 60, 180, "", {{"AutoSize", true}});
}

std::vector<ControlDesign> windowControls() {
  std::vector<ControlDesign> out;
  Builder b(out);
  // The five captions, split by '|', match the five kPage containers in order.
  b.add(T::TabControl, "SSTab1", -1, "", 120, 120, 4695, 8655, "設定１(&A)|設定２(&B)|設定３(&C)|設定4(&D)|設定5(&E)",
        {{"FontSize", kHintFontSize}});
  // The tab control is added before the pages so that every container precedes its children.
  fixedNumbersPage(b);
  listsAndGapsPage(b);
  chooseFromPage(b);
  carryOverPage(b);
  checkSettingsPage(b);
  analysisFrame(b);
  // The table writes straight into out, the vector the Builder fills, so its controls fall between
  // the analysis frame and the command row.
  core::addPastDrawTable(out, std::span<const core::PastDrawColumn>(kColumns), kLayout);
  commandRow(b);
  statusLine(b);
  return out;
}

}  // namespace

std::span<const core::PastDrawColumnDesign> pastDrawColumns() {
  // Built once from kColumns in the same order; the span points into this static vector and stays
  // valid for the rest of the program.
  static const std::vector<core::PastDrawColumnDesign> designs = [] {
    std::vector<core::PastDrawColumnDesign> d;
    for (const core::PastDrawColumn& c : kColumns) d.push_back(c.design);
    return d;
  }();
  return designs;
}

// A span over the static column table, in the same order as pastDrawColumns.
std::span<const core::PastDrawColumn> frmKosu::tableColumns() { return kColumns; }

const forms::FormDesign& frmKosu::design() {
  // Built once, on the first call, as a function-local static, so windowControls runs a single
  // time. The form is 16248 by 9804 twips.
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
