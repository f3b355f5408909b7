// The sum window's layout and its past-draw table's column rules. Places and sizes are twips;
// the client area is 15420 x 9708.
//
// Left column, top to bottom: the statistics frame "総数の統計" with its digit counts, marks
// and single lotteries, the mode frame "総数の設定" (eight rows, one per way of deciding the
// sum), the loop-count frame, the check box "総数に拘らない(&K)" and the status line. Middle:
// the past-draw table (caption row, next-draw, newest and previous rows, eleven lists). Right:
// one column of commands and the help button. Beyond the right edge: the hidden scratch lists.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/past_draw_table.h"
#include "sum_window/frm_sosu.h"

namespace kz::sum_window {

namespace {

using core::ListRelease;
using core::SearchUp;
using core::TextPart;
using forms::ControlDesign;
using forms::Setting;
using T = forms::ControlType;

constexpr int kWhite = 0xFFFFFF;
constexpr int kNextCommandBack = 0x80FFFF;

// --- the past-draw table ----------------------------------------------------------------------------
// Left to right. Values: what a drill-down sends and how a head label's value is looked for
// (回数 and 日付 by their last digit); the ContextKind and ValueKind of the details request;
// the PopupSourceIds of the list and of the next-draw, newest and previous labels.
constexpr TextPart W = TextPart::Whole;
constexpr TextPart L = TextPart::LastChar;

constexpr core::PastDrawColumnRules drill(bool companion, TextPart part, std::uint8_t contextKind,
                                          std::uint8_t valueKind, std::uint8_t listSource, std::uint8_t nextSource,
                                          std::uint8_t newestSource, std::uint8_t previousSource, bool moonAge = false) {
  core::PastDrawColumnRules r;
  r.drillDown = true;
  r.companion = companion;
  r.listValue = r.labelValue = r.labelMatch = r.popupMatch = part;
  r.moonAge = moonAge;
  r.contextKind = contextKind;
  r.valueKind = valueKind;
  r.listSource = listSource;
  r.nextSource = nextSource;
  r.newestSource = newestSource;
  r.previousSource = previousSource;
  // Searching up from row 0 goes on to the next-draw label where the column has one.
  r.up = companion ? SearchUp::Always : SearchUp::NotOnTopRow;
  return r;
}

constexpr core::PastDrawColumnRules plain(ListRelease release) {
  core::PastDrawColumnRules r;
  r.release = release;
  return r;
}

constexpr core::PastDrawColumn kColumns[] = {
    {{"Label103", " 回数", "List7", 5040, 735, "Label136", "", "Label115", "Label123"},
     drill(true, L, 9, 6, 7, 15, 19, 20)},
    {{"Label105", " 日付", "List8", 5760, 1095, "Label137", "", "Label116", "Label124"},
     drill(true, L, 15, 5, 8, 16, 21, 22)},
    {{"Label106", " 曜日", "List10", 6840, 555, "Label138", "", "Label117", "Label125"},
     plain(ListRelease::UnmarkAlways)},
    {{"Label97", " 過去の出目データ", "List6", 7380, 1575, "Label142", " 次回", "Label118", "Label126"},
     plain(ListRelease::NoPopup)},
    {{"Label96", " 総数", "List1", 8940, 635, "Label143", " 次回", "Label119", "Label127"},
     drill(false, W, 5, 1, 1, 0, 23, 24)},
    {{"Label111", " 奇数偶数割合", "List4", 9540, 1335, "Label144", " 次回", "Label120", "Label128"},
     drill(false, W, 4, 0, 4, 0, 25, 26)},
    {{"Label107", " 干支", "List11", 10860, 555, "Label139", "", "Label121", "Label129"},
     drill(true, W, 1, 0, 11, 12, 27, 28)},
    {{"Label130", " 六曜", "List5", 11400, 735, "Label140", "", "Label131", "Label132"},
     drill(true, W, 11, 0, 5, 13, 29, 30)},
    {{"Label133", " 月齢", "List9", 12120, 555, "Label141", "", "Label134", "Label135"},
     drill(true, W, 13, 4, 9, 14, 31, 32, true)},
    {{"Label6", " 平均上下", "List2", 12660, 785, "Label9", " 次回", "Label12", "Label15"},
     drill(false, W, 17, 0, 17, 0, 33, 34)},
    {{"Label18", " 新規", "List3", 13430, 555, "Label21", " 次回", "Label24", "Label27"},
     drill(false, W, 19, 0, 18, 0, 35, 36)},
};

constexpr core::PastDrawTableLayout kTableLayout{240, 480, 720, 960, 195, 1200, 8328};

// --- the statistics frame ---------------------------------------------------------------------------
// Units and tens: ten caption-and-count pairs each, digits 1 to 5 on the top row and 6 to 9
// and 0 below; count label index i shows digit (i + 1) mod 10.
struct DigitGroup {
  const char* frame;
  const char* caption;
  int top;
  const char* countArray;
  const char* captionLabels[10];  // digits 1 ... 9, 0
  const char* clearButton;
  const char* lotteryButton;
};

constexpr DigitGroup kDigitGroups[] = {
    {"Frame2", "1の位の回数", 480, "lblMtb",
     {"Label7", "Label10", "Label13", "Label16", "Label19", "Label22", "Label25", "Label28", "Label31", "Label34"},
     "Command20", "Command15"},
    {"Frame3", "10の位の回数", 1560, "lblMid",
     {"Label37", "Label40", "Label43", "Label46", "Label49", "Label52", "Label55", "Label58", "Label61", "Label64"},
     "Command21", "Command16"},
};

// Caption label, count label, their lefts: the odd/even pair (in Frame1) and the hundreds (in Frame4).
struct CountPair {
  const char* container;
  const char* caption;
  const char* captionLabel;
  int captionLeft, captionWidth;
  const char* countLabel;
  int countLeft, countWidth;
};

constexpr CountPair kOtherPairs[] = {
    {"Frame1", "奇数：", "Label1", 240, 495, "Label2", 720, 495},
    {"Frame1", "偶数：", "Label4", 1320, 495, "Label5", 1800, 495},
    {"Frame4", "0：", "Label67", 120, 135, "Label68", 360, 375},
    {"Frame4", "1：", "Label70", 840, 135, "Label71", 1080, 375},
    {"Frame4", "2：", "Label73", 1560, 135, "Label74", 1800, 375},
};

struct Button {
  const char* name;
  const char* container;
  int left, top, width, height;
  const char* caption;
};

constexpr Button kStatisticsButtons[] = {
    {"Command19", "Frame1", 2520, 150, 1095, 375, "クリアー(&A)"}, {"Command18", "Frame1", 3600, 150, 975, 375, "単独抽選"},
    {"Command20", "Frame2", 3480, 150, 975, 375, "クリアー"},     {"Command15", "Frame2", 3480, 540, 975, 375, "単独抽選"},
    {"Command21", "Frame3", 3480, 150, 975, 375, "クリアー"},     {"Command16", "Frame3", 3480, 540, 975, 375, "単独抽選"},
    {"Command22", "Frame4", 2400, 165, 1095, 375, "クリアー"},    {"Command17", "Frame4", 3480, 165, 975, 375, "単独抽選"},
};

// --- the mode panel ---------------------------------------------------------------------------------
// One row per mode: its option button, then, on the option's line or the line below, its
// value labels and spins left to right; modes 0, 1 and 6 end with their odd/even pair, a
// frame with two option buttons under a borderless picture box that the mode's selection hides.
struct RowItem {
  T type;  // Label, UpDown, or Frame for the odd/even pair
  const char* name;
  const char* caption;  // a label's; the pair's picture box for a Frame
  int width;
  bool valueLabel = false;
  int min = 0, max = 0, value = 0;  // spins
};

struct ModeRow {
  const char* caption;
  const char* toolTip;
  int line;        // of the option button, lines of Frame5 counted from 0
  int itemsLine;   // of the values
  int itemsLeft;
  std::vector<RowItem> items;
};

constexpr int kSpinWidth = 240;
constexpr int kPairWidth = 1575;
constexpr int lineTop(int line) { return 240 + 330 * line; }

RowItem value(const char* name, const char* caption) { return {T::Label, name, caption, 360, true}; }
RowItem text(const char* name, const char* caption, int width = 240) { return {T::Label, name, caption, width}; }
RowItem spin(const char* name, int min, int max, int v) { return {T::UpDown, name, "", kSpinWidth, false, min, max, v}; }
RowItem pair(const char* frame, const char* picture) { return {T::Frame, frame, picture, kPairWidth}; }

const std::vector<ModeRow>& modeRows() {
  static const std::vector<ModeRow> rows = {
      {"奇数か偶数かのみを決める(&B)", "", 0, 0, 2760, {pair("Frame6", "Picture1")}},
      {"範囲設定した後に奇数か偶数か決める(&C)", "", 1, 2, 360,
       {value("Label76", "120"), spin("UpDown1", 21, 242, 120), text("Label77", "～"), value("Label78", "170"),
        spin("UpDown2", 22, 243, 170), pair("Frame7", "Picture2")}},
      {"範囲設定する(&D)", "", 3, 3, 2520,
       {value("Label79", "120"), spin("UpDown3", 21, 242, 120), text("Label80", "～"), value("Label81", "170"),
        spin("UpDown4", 22, 243, 170)}},
      {"100と1の位を決定する(&E)", "", 4, 4, 2520,
       {value("Label82", "1"), spin("UpDown5", 0, 2, 1), text("Label83", "？"), value("Label84", "6"),
        spin("UpDown6", 0, 9, 6)}},
      {"1の位を決定する(&F)", "", 5, 6, 360,
       {text("Label112", "？"), value("Label113", "0"), spin("UpDown15", 0, 9, 0),
        text("Label114", "例(？？ 0)　例(？3)", 1920)}},
      {"100と10の位を決定する(&G)", "", 7, 8, 360,
       {value("Label86", "1"), spin("UpDown7", 0, 2, 1), value("Label87", "7"), spin("UpDown8", 0, 9, 7),
        text("Label88", "？")}},
      {"100と10の位を決定した後に奇数か偶数か決める(&H)", "", 9, 10, 360,
       {value("Label90", "1"), spin("UpDown9", 0, 2, 1), value("Label91", "5"), spin("UpDown10", 0, 9, 5),
        text("Label92", "？"), text("Label101", "(21～243)", 840), pair("Frame8", "Picture3")}},
      {"総数を決定する(&I)", "総数を完全決定します", 11, 12, 360,
       {value("Label93", "1"), spin("UpDown11", 0, 2, 1), value("Label94", "7"), spin("UpDown12", 0, 9, 7),
        value("Label95", "5"), spin("UpDown13", 0, 9, 5), text("Label100", "(21～243)", 840)}},
  };
  return rows;
}

// The odd/even pairs of modes 0, 1 and 6, index 0 odd and 1 even.
constexpr const char* kPairOptions[][2] = {{"Frame6", "Option2"}, {"Frame7", "Option3"}, {"Frame8", "Option4"}};

// --- the command column -----------------------------------------------------------------------------
struct Command {
  const char* name;
  int top;
  const char* caption;
  const char* toolTip;
};

constexpr int kCommandLeft = 14040;
constexpr Command kCommands[] = {
    {"Command1", 240, "次へ(&L)", ""},
    {"Command2", 825, "戻る(&M)", "「データ数決定画面」に戻ります"},
    {"Command8", 1440, "シャッフル(&N)", "総数の確率リストをシャッフルします"},
    {"Command5", 2040, "木データ(&O)", "木曜データだけにします"},
    {"Command6", 2640, "月データ(&P)", "月曜データだけにします"},
    {"Command7", 3240, "月木データ(&Q)", "月曜木曜データにします"},
    {"Command3", 3840, "検索(&R)", "「総数と過去の出目データの検索」を別ウィンドウで起動します"},
    {"Command9", 4440, "総数の分布(&S)", "「総数の分布」を別ウィンドウで起動します"},
    {"Command11", 5040, "出目表(&T)", "「出目表」を別ウィンドウで起動します"},
    {"Command12", 5640, "CSV出力(&U)", "表示しているリストをフォルダにCSVファイルとして出力します"},
    {"Command13", 6240, "フォルダ(&V)", "データ保存先のフォルダを開きます"},
    {"Command10", 6840, "メモ(&W)", "「メモ」を起動していない場合は別ウィンドウで起動します"},
    {"Command4", 7440, "終了(&X)", "Kazusoraを終了します"},
};

constexpr const char* kScratchLists[] = {"lstKg", "lstK", "lstG", "lstTndk"};

class Builder {
 public:
  std::vector<ControlDesign> out;
  void add(T type, const char* name, int index, const char* container, int left, int top, int width, int height,
           std::string caption = {}, std::vector<Setting> settings = {}) {
    out.emplace_back(type, name, index, container, left, top, width, height, std::move(caption), std::move(settings));
  }
};

void addStatisticsFrame(Builder& b) {
  b.add(T::Frame, "Frame1", -1, "", 120, 120, 4815, 3375, "総数の統計");
  for (const DigitGroup& g : kDigitGroups) {
    b.add(T::Frame, g.frame, -1, "Frame1", 120, g.top, 4575, 975, g.caption);
    for (int i = 0; i < 10; ++i) {
      const int column = i % 5, top = i < 5 ? 240 : 600;
      const std::string digit = std::to_string((i + 1) % 10);
      b.add(T::Label, g.captionLabels[i], -1, g.frame, 120 + 600 * column, top, 135, 255, digit + "：");
      b.add(T::Label, g.countArray, i, g.frame, 360 + 600 * column, top, 255, 195, "", {{"BackColor", kWhite}});
    }
  }
  b.add(T::Frame, "Frame4", -1, "Frame1", 120, 2640, 4575, 615, "100の位の回数");
  for (const CountPair& p : kOtherPairs) {
    const int top = 240;
    b.add(T::Label, p.captionLabel, -1, p.container, p.captionLeft, top, p.captionWidth, 255, p.caption);
    b.add(T::Label, p.countLabel, -1, p.container, p.countLeft, top, p.countWidth, 180, "", {{"BackColor", kWhite}});
  }
  for (const Button& c : kStatisticsButtons) b.add(T::CommandButton, c.name, -1, c.container, c.left, c.top, c.width, c.height, c.caption);
}

void addModePanel(Builder& b) {
  b.add(T::Frame, "Frame5", -1, "", 120, 3600, 4815, 4575, "総数の設定");
  int mode = 0;
  for (const ModeRow& row : modeRows()) {
    std::vector<Setting> settings;
    if (*row.toolTip) settings.push_back({"ToolTipText", row.toolTip});
    // An option whose values share its line ends before them.
    const int captionWidth = row.itemsLine == row.line ? row.itemsLeft - 180 : 4560;
    const int itemsTop = lineTop(row.itemsLine);
    b.add(T::OptionButton, "Option1", mode, "Frame5", 120, lineTop(row.line), captionWidth, 255, row.caption,
          std::move(settings));
    int left = row.itemsLeft;
    for (const RowItem& item : row.items) {
      switch (item.type) {
        case T::UpDown:
          b.add(T::UpDown, item.name, -1, "Frame5", left, itemsTop - 30, item.width, 315, "",
                {{"Min", item.min}, {"Max", item.max}, {"Value", item.value}});
          break;
        case T::Frame: {
          // The pair's frame, its two options and the picture box over them.
          const char* options = nullptr;
          for (const auto& p : kPairOptions)
            if (std::string_view(p[0]) == item.name) options = p[1];
          b.add(T::Frame, item.name, -1, "Frame5", left, itemsTop - 90, item.width, 375, "");
          b.add(T::OptionButton, options, 0, item.name, 60, 90, 720, 255, "奇数");
          b.add(T::OptionButton, options, 1, item.name, 780, 90, 720, 255, "偶数");
          b.add(T::PictureBox, item.caption, -1, item.name, 60, 90, 1440, 255, "", {{"BorderStyle", 0}});
          break;
        }
        default: {
          std::vector<Setting> look;
          if (item.valueLabel) look = {{"BackColor", kWhite}, {"Alignment", 2}};
          b.add(T::Label, item.name, -1, "Frame5", left, itemsTop, item.width, 255, item.caption, std::move(look));
        }
      }
      left += item.width + 60;
    }
    ++mode;
  }

  b.add(T::Frame, "Frame9", -1, "", 120, 8280, 4815, 615, "ランダム数値になるまでのループ回数");
  b.add(T::Label, "Label104", -1, "Frame9", 240, 270, 1200, 255, "200000",
        {{"BackColor", kWhite}, {"Alignment", 2}, {"ToolTipText", "完全ランダムになるまでのタイムアウト回数を決定します"}});
  b.add(T::UpDown, "UpDown14", -1, "Frame9", 1500, 240, kSpinWidth, 315, "",
        {{"Min", 200000}, {"Max", 500000}, {"Increment", 10000}, {"Value", 200000}});

  b.add(T::CheckBox, "Check1", -1, "", 120, 9000, 3000, 300, "総数に拘らない(&K)",
        {{"ToolTipText", "総数に拘らない場合はチェックを入れます"}});
  // Laid over the mode and loop-count frames while "総数に拘らない(&K)" is ticked.
  b.add(T::Frame, "Frame10", -1, "", 120, 3600, 4815, 5295, "総数の設定", {{"Visible", false}});
  b.add(T::Label, "Label3", -1, "Frame10", 360, 2280, 4095, 480,
        "この中を操作するには「総数に拘らない」のチェックを外して下さい。");
}

void addCommandsAndStatus(Builder& b) {
  for (const Command& c : kCommands) {
    std::vector<Setting> settings;
    if (*c.toolTip) settings.push_back({"ToolTipText", c.toolTip});
    if (std::string_view(c.name) == "Command1") {
      settings.push_back({"Style", 1});
      settings.push_back({"BackColor", kNextCommandBack});
    }
    b.add(T::CommandButton, c.name, -1, "", kCommandLeft, c.top, 1250, 495, c.caption, std::move(settings));
  }
  b.add(T::CommandButton, "Command14", -1, "", 15035, 8040, 255, 255, "？", {{"FontBold", true}});

  // The status line: range, weekday set, row count; the window places each after the one before.
  constexpr int kStatusTop = 9360;
  b.add(T::Label, "Label108", -1, "", 120, kStatusTop, 1095, 180, "総データ ＞", {{"AutoSize", true}});
  b.add(T::Label, "Label109", -1, "", 1200, kStatusTop, 900, 180, "月木データ", {{"AutoSize", true}});
  b.add(T::Label, "Label122", -1, "", 2280, kStatusTop, 1500, 180, "データ数：");

  int top = 120;
  for (const char* name : kScratchLists) {
    b.add(T::ListBox, name, -1, "", 16920, top, 495, 2028, "", {{"Visible", false}});
    top += 2160;
  }
}

std::vector<ControlDesign> windowControls() {
  Builder b;
  core::addPastDrawTable(b.out, kColumns, kTableLayout);
  addStatisticsFrame(b);
  addModePanel(b);
  addCommandsAndStatus(b);
  return std::move(b.out);
}

}  // namespace

std::span<const core::PastDrawColumn> frmSosu::tableColumns() { return kColumns; }

std::span<const frmSosu::ModeRowControls> frmSosu::modeRowControls() {
  // Every label of a row and the odd/even pair take the row's colour and select its mode; the
  // pair's options select it through their own Click, its frame and picture box directly.
  static const std::vector<ModeRowControls> rows = [] {
    std::vector<ModeRowControls> out;
    for (const ModeRow& row : modeRows()) {
      ModeRowControls& r = out.emplace_back();
      for (const RowItem& item : row.items) {
        if (item.type == T::Label) {
          r.shaded.emplace_back(item.name);
          r.selecting.emplace_back(item.name);
        } else if (item.type == T::Frame) {
          for (const auto& p : kPairOptions)
            if (std::string_view(p[0]) == item.name)
              for (int i = 0; i < 2; ++i) r.shaded.push_back(std::string(p[1]) + "(" + std::to_string(i) + ")");
          r.selecting.emplace_back(item.name);
          r.selecting.emplace_back(item.caption);
        }
      }
    }
    return out;
  }();
  return rows;
}

const forms::FormDesign& frmSosu::design() {
  // Client area 15420 x 9708 twips inside a fixed single border and caption bar.
  static const forms::FormDesign d{"frmSosu",
                                   "Kazusora  総数決定画面",
                                   0,
                                   0,
                                   15510,
                                   10188,
                                   {{"BorderStyle", 1}, {"MaxButton", false}, {"StartUpPosition", 2}},
                                   windowControls()};
  return d;
}

}  // namespace kz::sum_window
