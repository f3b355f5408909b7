// The sum decision window: the second step of the condition workflow. It shows the past-draw
// table of the chosen range (eleven list columns under a caption row and three head rows: next
// draw, newest draw, previous draw) with the digit statistics of its sums, filters it by
// weekday, and decides the target sum by one of eight modes. The shared module fills the
// columns and head labels by control name, and the later windows read them by name, so the
// names here are the ones they use.
//
// The table's behaviour (shared selection, marks, hover, drill-downs, pop-up) is the shared
// past-draw table of core/past_draw_table.h, driven by this window's column table
// (frm_sosu_design.cpp); the table build, statistics and day filters are table_build.cpp; the
// load and close life_cycle.cpp, the mode panel mode_panel.cpp, the command column
// commands.cpp, "次へ(&L)" decision.cpp, the digit marks and lotteries digit_marks.cpp. The
// values behind them are sum_pools.h, target_sum.h and single_lottery.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/past_draw_table.h"
#include "forms/form.h"

namespace kz::sum_window {

struct DayFilter;

class frmSosu : public forms::Form {
 public:
  frmSosu();
  static const forms::FormDesign& design();
  // The table's columns, left to right, with their rules.
  static std::span<const core::PastDrawColumn> tableColumns();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using Label = forms::Label;
  using ListBox = forms::ListBox;
  using CommandButton = forms::CommandButton;
  using Frame = forms::Frame;
  using OptionButton = forms::OptionButton;
  using PictureBox = forms::PictureBox;
  using UpDown = forms::UpDown;

  // --- table: columns, left to right: 回数, 日付, 曜日, 出目, 総数, 奇数偶数割合, 干支, 六曜, 月齢,
  // 平均上下, 新規 --------------------------------------------------------------------------------------
  Ctl<ListBox> List7{this, "List7"};
  Ctl<ListBox> List8{this, "List8"};
  Ctl<ListBox> List10{this, "List10"};
  Ctl<ListBox> List6{this, "List6"};
  Ctl<ListBox> List1{this, "List1"};
  Ctl<ListBox> List4{this, "List4"};
  Ctl<ListBox> List11{this, "List11"};
  Ctl<ListBox> List5{this, "List5"};
  Ctl<ListBox> List9{this, "List9"};
  Ctl<ListBox> List2{this, "List2"};
  Ctl<ListBox> List3{this, "List3"};
  // Caption row, in the same column order.
  Ctl<Label> Label103{this, "Label103"};
  Ctl<Label> Label105{this, "Label105"};
  Ctl<Label> Label106{this, "Label106"};
  Ctl<Label> Label97{this, "Label97"};
  Ctl<Label> Label96{this, "Label96"};
  Ctl<Label> Label111{this, "Label111"};
  Ctl<Label> Label107{this, "Label107"};
  Ctl<Label> Label130{this, "Label130"};
  Ctl<Label> Label133{this, "Label133"};
  Ctl<Label> Label6{this, "Label6"};
  Ctl<Label> Label18{this, "Label18"};

  // --- head rows --------------------------------------------------------------------------------------
  // Next draw (Label142, Label143, Label144, Label9 and Label21 keep " 次回").
  Ctl<Label> Label136{this, "Label136"};
  Ctl<Label> Label137{this, "Label137"};
  Ctl<Label> Label138{this, "Label138"};
  Ctl<Label> Label142{this, "Label142"};
  Ctl<Label> Label143{this, "Label143"};
  Ctl<Label> Label144{this, "Label144"};
  Ctl<Label> Label139{this, "Label139"};
  Ctl<Label> Label140{this, "Label140"};
  Ctl<Label> Label141{this, "Label141"};
  Ctl<Label> Label9{this, "Label9"};
  Ctl<Label> Label21{this, "Label21"};
  // Newest draw.
  Ctl<Label> Label115{this, "Label115"};
  Ctl<Label> Label116{this, "Label116"};
  Ctl<Label> Label117{this, "Label117"};
  Ctl<Label> Label118{this, "Label118"};
  Ctl<Label> Label119{this, "Label119"};
  Ctl<Label> Label120{this, "Label120"};
  Ctl<Label> Label121{this, "Label121"};
  Ctl<Label> Label131{this, "Label131"};
  Ctl<Label> Label134{this, "Label134"};
  Ctl<Label> Label12{this, "Label12"};
  Ctl<Label> Label24{this, "Label24"};
  // Previous draw.
  Ctl<Label> Label123{this, "Label123"};
  Ctl<Label> Label124{this, "Label124"};
  Ctl<Label> Label125{this, "Label125"};
  Ctl<Label> Label126{this, "Label126"};
  Ctl<Label> Label127{this, "Label127"};
  Ctl<Label> Label128{this, "Label128"};
  Ctl<Label> Label129{this, "Label129"};
  Ctl<Label> Label132{this, "Label132"};
  Ctl<Label> Label135{this, "Label135"};
  Ctl<Label> Label15{this, "Label15"};
  Ctl<Label> Label27{this, "Label27"};

  // --- statistics frame "総数の統計": counts, marks and single lotteries --------------------------------
  Ctl<Frame> Frame1{this, "Frame1"};
  Ctl<Label> Label1{this, "Label1"};  // 奇数：
  Ctl<Label> Label2{this, "Label2"};  // odd sums
  Ctl<Label> Label4{this, "Label4"};  // 偶数：
  Ctl<Label> Label5{this, "Label5"};  // even sums
  Ctl<CommandButton> Command19{this, "Command19"};  // クリアー(&A): the odd/even marks
  Ctl<CommandButton> Command18{this, "Command18"};  // 単独抽選: odd/even
  // "1の位の回数": caption labels of the digits 1 ... 9, 0 and their counts lblMtb(0) ... lblMtb(9).
  Ctl<Frame> Frame2{this, "Frame2"};
  Ctl<Label> Label7{this, "Label7"};
  Ctl<Label> Label10{this, "Label10"};
  Ctl<Label> Label13{this, "Label13"};
  Ctl<Label> Label16{this, "Label16"};
  Ctl<Label> Label19{this, "Label19"};
  Ctl<Label> Label22{this, "Label22"};
  Ctl<Label> Label25{this, "Label25"};
  Ctl<Label> Label28{this, "Label28"};
  Ctl<Label> Label31{this, "Label31"};
  Ctl<Label> Label34{this, "Label34"};
  CtlArray<Label> lblMtb{this, "lblMtb"};
  Ctl<CommandButton> Command20{this, "Command20"};  // クリアー
  Ctl<CommandButton> Command15{this, "Command15"};  // 単独抽選
  // "10の位の回数": the same for the tens, lblMid(0) ... lblMid(9).
  Ctl<Frame> Frame3{this, "Frame3"};
  Ctl<Label> Label37{this, "Label37"};
  Ctl<Label> Label40{this, "Label40"};
  Ctl<Label> Label43{this, "Label43"};
  Ctl<Label> Label46{this, "Label46"};
  Ctl<Label> Label49{this, "Label49"};
  Ctl<Label> Label52{this, "Label52"};
  Ctl<Label> Label55{this, "Label55"};
  Ctl<Label> Label58{this, "Label58"};
  Ctl<Label> Label61{this, "Label61"};
  Ctl<Label> Label64{this, "Label64"};
  CtlArray<Label> lblMid{this, "lblMid"};
  Ctl<CommandButton> Command21{this, "Command21"};  // クリアー
  Ctl<CommandButton> Command16{this, "Command16"};  // 単独抽選
  // "100の位の回数": digits 0, 1, 2.
  Ctl<Frame> Frame4{this, "Frame4"};
  Ctl<Label> Label67{this, "Label67"};
  Ctl<Label> Label68{this, "Label68"};
  Ctl<Label> Label70{this, "Label70"};
  Ctl<Label> Label71{this, "Label71"};
  Ctl<Label> Label73{this, "Label73"};
  Ctl<Label> Label74{this, "Label74"};
  Ctl<CommandButton> Command22{this, "Command22"};  // クリアー
  Ctl<CommandButton> Command17{this, "Command17"};  // 単独抽選
  // The single lotteries' pool, beyond the right edge.
  Ctl<ListBox> lstTndk{this, "lstTndk"};

  // --- sum mode panel "総数の設定" and the loop count -------------------------------------------------
  Ctl<Frame> Frame5{this, "Frame5"};
  CtlArray<OptionButton> Option1{this, "Option1"};  // the eight modes
  // Mode 0: odd or even.
  Ctl<Frame> Frame6{this, "Frame6"};
  CtlArray<OptionButton> Option2{this, "Option2"};
  Ctl<PictureBox> Picture1{this, "Picture1"};
  // Mode 1: range, then odd or even.
  Ctl<Label> Label76{this, "Label76"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<Label> Label77{this, "Label77"};
  Ctl<Label> Label78{this, "Label78"};
  Ctl<UpDown> UpDown2{this, "UpDown2"};
  Ctl<Frame> Frame7{this, "Frame7"};
  CtlArray<OptionButton> Option3{this, "Option3"};
  Ctl<PictureBox> Picture2{this, "Picture2"};
  // Mode 2: range.
  Ctl<Label> Label79{this, "Label79"};
  Ctl<UpDown> UpDown3{this, "UpDown3"};
  Ctl<Label> Label80{this, "Label80"};
  Ctl<Label> Label81{this, "Label81"};
  Ctl<UpDown> UpDown4{this, "UpDown4"};
  // Mode 3: hundreds and ones digit.
  Ctl<Label> Label82{this, "Label82"};
  Ctl<UpDown> UpDown5{this, "UpDown5"};
  Ctl<Label> Label83{this, "Label83"};
  Ctl<Label> Label84{this, "Label84"};
  Ctl<UpDown> UpDown6{this, "UpDown6"};
  // Mode 4: ones digit.
  Ctl<Label> Label112{this, "Label112"};
  Ctl<Label> Label113{this, "Label113"};
  Ctl<UpDown> UpDown15{this, "UpDown15"};
  Ctl<Label> Label114{this, "Label114"};
  // Mode 5: hundreds and tens digit.
  Ctl<Label> Label86{this, "Label86"};
  Ctl<UpDown> UpDown7{this, "UpDown7"};
  Ctl<Label> Label87{this, "Label87"};
  Ctl<UpDown> UpDown8{this, "UpDown8"};
  Ctl<Label> Label88{this, "Label88"};
  // Mode 6: hundreds and tens digit, then odd or even.
  Ctl<Label> Label90{this, "Label90"};
  Ctl<UpDown> UpDown9{this, "UpDown9"};
  Ctl<Label> Label91{this, "Label91"};
  Ctl<UpDown> UpDown10{this, "UpDown10"};
  Ctl<Label> Label92{this, "Label92"};
  Ctl<Label> Label101{this, "Label101"};
  Ctl<Frame> Frame8{this, "Frame8"};
  CtlArray<OptionButton> Option4{this, "Option4"};
  Ctl<PictureBox> Picture3{this, "Picture3"};
  // Mode 7: the fixed sum.
  Ctl<Label> Label93{this, "Label93"};
  Ctl<UpDown> UpDown11{this, "UpDown11"};
  Ctl<Label> Label94{this, "Label94"};
  Ctl<UpDown> UpDown12{this, "UpDown12"};
  Ctl<Label> Label95{this, "Label95"};
  Ctl<UpDown> UpDown13{this, "UpDown13"};
  Ctl<Label> Label100{this, "Label100"};
  // "ランダム数値になるまでのループ回数".
  Ctl<Frame> Frame9{this, "Frame9"};
  Ctl<Label> Label104{this, "Label104"};
  Ctl<UpDown> UpDown14{this, "UpDown14"};
  // "総数に拘らない(&K)" and the frame that covers the panel while it is ticked.
  Ctl<forms::CheckBox> Check1{this, "Check1"};
  Ctl<Frame> Frame10{this, "Frame10"};
  Ctl<Label> Label3{this, "Label3"};

  // --- pools: the admitted unseen sums while the pools are built, beyond the right edge ----------------
  Ctl<ListBox> lstKg{this, "lstKg"};
  Ctl<ListBox> lstK{this, "lstK"};
  Ctl<ListBox> lstG{this, "lstG"};

  // --- commands, right-hand column ----------------------------------------------------------------------
  Ctl<CommandButton> Command1{this, "Command1"};    // 次へ(&L)
  Ctl<CommandButton> Command2{this, "Command2"};    // 戻る(&M)
  Ctl<CommandButton> Command8{this, "Command8"};    // シャッフル(&N)
  Ctl<CommandButton> Command5{this, "Command5"};    // 木データ(&O)
  Ctl<CommandButton> Command6{this, "Command6"};    // 月データ(&P)
  Ctl<CommandButton> Command7{this, "Command7"};    // 月木データ(&Q)
  Ctl<CommandButton> Command3{this, "Command3"};    // 検索(&R)
  Ctl<CommandButton> Command9{this, "Command9"};    // 総数の分布(&S)
  Ctl<CommandButton> Command11{this, "Command11"};  // 出目表(&T)
  Ctl<CommandButton> Command12{this, "Command12"};  // CSV出力(&U)
  Ctl<CommandButton> Command13{this, "Command13"};  // フォルダ(&V)
  Ctl<CommandButton> Command10{this, "Command10"};  // メモ(&W)
  Ctl<CommandButton> Command4{this, "Command4"};    // 終了(&X)
  Ctl<CommandButton> Command14{this, "Command14"};  // ？

  // --- status line: range, weekday set (the table's state), rows shown ----------------------------------
  Ctl<Label> Label108{this, "Label108"};
  Ctl<Label> Label109{this, "Label109"};
  Ctl<Label> Label122{this, "Label122"};

  // --- the table's procedures ---------------------------------------------------------------------------
  // No row selected in any list, the next-draw labels unmarked.
  void prcClearHistorySelection() { mTable.clearSelection(); }
  // The head rows back to their colours; a marked next-draw label stays marked.
  void prcResetHoverColours() { mTable.resetHoverColours(); }

  // --- table build, statistics, day filters (table_build.cpp) -------------------------------------------
  // List1 from gWorkingSumsText. Failure: gStopProcessing 1 (with a warning at the first build).
  void prcFillSumColumn();
  // The statistics labels from List1. Failure: gStopProcessing 1 and a warning.
  void prcShowSumStatistics();
  // The day filters: the table's rows for both weekdays, Mondays or Thursdays. They report
  // through Label109, Label122, mShownRowCount, gWeekdayData and gReturningBack.
  void prcGetMonThuData();
  void prcGetMonData();
  void prcGetThuData();
  // Label109 after Label108 with the weekday set, Label122 after it with the row count.
  void placeStatusLine(std::string_view weekdaySet, int rows);

  // --- mode panel (mode_panel.cpp) ---------------------------------------------------------------------
  // One mode's row: the controls that are black while the mode is selected and grey otherwise
  // (the option's own caption apart), and those whose Click selects the mode.
  struct ModeRowControls {
    std::vector<std::string> shaded;
    std::vector<std::string> selecting;
  };
  static std::span<const ModeRowControls> modeRowControls();
  // The stored sum settings into the panel, each replaced by its default when out of range,
  // and the loop count. Selecting the rows' values on the way selects their modes: the caller
  // puts gSumMode back afterwards (restoreSumMode).
  void prcShowSumSettings();
  void restoreSumMode(std::uint8_t mode);
  // The index of the selected mode button, -1 when none is selected. The decision reads this,
  // not gSumMode.
  int selectedMode();

  // --- life cycle and commands (life_cycle.cpp, commands.cpp) --------------------------------------------
  // The table's rows as CSV, "CSVデータ_A_" in the data folder; mCsvWritten says whether it was written.
  void prcExportSumTableCsv();

  // --- the target-sum decision of "次へ(&L)" (decision.cpp) ------------------------------------------------
  void prcDecideTargetSum();

  // Window-level variables of the load and the day filters (kept while the window is hidden).
  std::uint8_t mDayFilterFromLoad = 0;  // the load runs the day filter: no message, gWeekdayData kept
  std::int16_t mShownRowCount = 0;      // rows the last day filter left
  std::uint8_t mCsvWritten = 0;         // the last CSV export wrote its file

 protected:
  void bind() override;

 private:
  // Binders, one per area, called by bind().
  void bindModePanel();
  void bindLifeCycle();
  void bindCommands();
  void bindDecision();
  void bindDigitMarks();

  // mode panel
  void Option1_Click();
  void selectMode(int mode);

  // life cycle
  void Form_Load();
  enum class LoadEnd { Built, Stopped, GoBack };
  LoadEnd loadSteps();
  bool stepCheck();  // false when the load ends at this step
  void loadGoBack();
  void fillHeadRows();
  void showRangeText();
  void Form_QueryUnload(forms::EventArgs& e);
  void Check1_Click();
  // The window visible again (shown and waited for when it is not loaded), gSumWindowState 1.
  void showAgain();

  // commands
  void Command12_Click();
  void Command8_Press();

  // the decision
  void Command1_Press();
  void handOver();
  void decisionFailed();

  // digit marks and single lotteries (the group's index in kDigitGroups); the lottery runs
  // under the caller's gCommandBusy
  void clearMarks(std::size_t group);
  void runSingleLottery(std::size_t group);

  // The eleven table lists, in column order.
  ListBox& column(std::size_t i);
  void clearColumns();
  void dayButton_Click(const DayFilter& filter);
  void runDayFilter(const DayFilter& filter);
  enum class FilterEnd { Done, Quit, Cancel, Error };
  FilterEnd dayFilterSteps(const DayFilter& filter);
  void keepDayRows(const DayFilter& filter);

  core::PastDrawTable mTable;
};

// The sum window's one instance.
frmSosu& sumForm();

// The data-count window, which shows this window and which this window goes back to.
inline constexpr std::string_view kDataWindowName = "frmData";

// gClosingCountWindow = 1, then the count window unloaded when it is loaded.
void unloadCountWindow();

}  // namespace kz::sum_window
