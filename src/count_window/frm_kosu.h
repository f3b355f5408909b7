// The count decision window: the third and last step window of the condition workflow. Left,
// five tab pages of conditions; in the middle the analysis frame; right, the past-draw table
// of the chosen range (eleven list columns under a caption row and three head rows); below,
// the command row and the status line. Its load puts the stored conditions into the pages,
// "次へ(&P)" checks them and hands them to the main window, "戻る(&Q)" goes back one step.
//
// The class is split by page: the design has one builder per page (frm_kosu_design.cpp), each
// page has one handler file with its binder and its load and read-back (fixed_numbers_page,
// lists_and_gaps_page, choose_from_page, carry_over_page, check_settings_page); page_controls
// holds what works alike on every page (on/off boxes, spin buttons, value-label clicks, mouse
// forwarders), life_cycle the load, close, back and quit, next_command and hand_over the
// "次へ(&P)" command. The procedures that the list boxes, the feasibility checks and the
// past-draw table bring are members too (list_conditions, feasibility; the table side in
// table_views, analysis_frame, narrowing, day_reloads and tool_buttons). The shared module
// fills the table's columns and head labels by control name, so the names here are the ones
// it uses.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/past_draw_table.h"
#include "count_window/table_values.h"
#include "forms/form.h"

namespace kz::shared_windows {
class frmWait;
}

namespace kz::count_window {

struct Sampling;
struct SamplingRules;

class frmKosu : public forms::Form {
 public:
  frmKosu() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using Label = forms::Label;
  using ListBox = forms::ListBox;
  using Frame = forms::Frame;
  using CheckBox = forms::CheckBox;
  using OptionButton = forms::OptionButton;
  using UpDown = forms::UpDown;
  using CommandButton = forms::CommandButton;

  Ctl<forms::TabControl> SSTab1{this, "SSTab1"};

  // --- 設定１: fixed numbers, odd/even ------------------------------------------------------------
  Ctl<Frame> Frame1{this, "Frame1"};                 // 数値の個別設定
  CtlArray<OptionButton> Option1{this, "Option1"};   // (0) none decided, (1) decided in advance
  Ctl<Frame> Frame2{this, "Frame2"};                 // 予め決定する個数と数値
  CtlArray<OptionButton> Option2{this, "Option2"};   // one to four numbers
  CtlArray<Label> lblI{this, "lblI"};                // the ten fixed numbers; the window's record of them
  CtlArray<UpDown> uPd{this, "uPd"};
  Ctl<Frame> Frame3{this, "Frame3"};                 // 奇数偶数割合
  CtlArray<OptionButton> Option3{this, "Option3"};

  // --- 設定２: excluded numbers, interval sum, smallest and largest gap ---------------------------
  Ctl<Frame> Frame10{this, "Frame10"};
  Ctl<CheckBox> Check4{this, "Check4"};
  Ctl<forms::TextBox> Text1{this, "Text1"};          // excluded numbers, 01 to 43
  Ctl<Label> Label37{this, "Label37"};
  Ctl<Frame> Frame4{this, "Frame4"};
  CtlArray<OptionButton> Option4{this, "Option4"};
  Ctl<Label> Label15{this, "Label15"};               // fixed
  Ctl<UpDown> UpDown13{this, "UpDown13"};
  Ctl<Label> Label17{this, "Label17"};               // range
  Ctl<UpDown> UpDown14{this, "UpDown14"};
  Ctl<Label> Label18{this, "Label18"};
  Ctl<Label> Label19{this, "Label19"};
  Ctl<UpDown> UpDown15{this, "UpDown15"};
  Ctl<Label> Label12{this, "Label12"};               // odd range
  Ctl<UpDown> UpDown11{this, "UpDown11"};
  Ctl<Label> Label13{this, "Label13"};
  Ctl<Label> Label14{this, "Label14"};
  Ctl<UpDown> UpDown12{this, "UpDown12"};
  Ctl<Label> Label20{this, "Label20"};               // even range
  Ctl<UpDown> UpDown16{this, "UpDown16"};
  Ctl<Label> Label21{this, "Label21"};
  Ctl<Label> Label22{this, "Label22"};
  Ctl<UpDown> UpDown17{this, "UpDown17"};
  Ctl<Label> Label10{this, "Label10"};               // ones digit
  Ctl<UpDown> UpDown2{this, "UpDown2"};
  Ctl<Label> Label32{this, "Label32"};               // tens digit
  Ctl<UpDown> UpDown3{this, "UpDown3"};
  Ctl<forms::TextBox> Text2{this, "Text2"};          // allowed interval sums, 05 to 42
  Ctl<Label> Label74{this, "Label74"};
  Ctl<Frame> Frame8{this, "Frame8"};
  Ctl<CheckBox> Check1{this, "Check1"};              // smallest gap on
  Ctl<Label> Label33{this, "Label33"};
  Ctl<UpDown> UpDown18{this, "UpDown18"};
  Ctl<Label> Label35{this, "Label35"};
  Ctl<CheckBox> Check2{this, "Check2"};              // largest gap on
  Ctl<Label> Label34{this, "Label34"};
  Ctl<UpDown> UpDown19{this, "UpDown19"};
  Ctl<Label> Label36{this, "Label36"};

  // --- 設定３: choose-from pool, identical past draw, adjacency -----------------------------------
  Ctl<Frame> Frame14{this, "Frame14"};
  Ctl<CheckBox> Check10{this, "Check10"};            // the pool in force
  CtlArray<CheckBox> Check9{this, "Check9"};         // (i) the number i + 1
  Ctl<CheckBox> Check11{this, "Check11"};            // all or none
  Ctl<Label> lblSevenCheck{this, "lblSevenCheck"};
  Ctl<CommandButton> Command16{this, "Command16"};   // 「メモ」からチェック(&I)
  Ctl<Frame> Frame9{this, "Frame9"};
  Ctl<CheckBox> Check3{this, "Check3"};
  Ctl<Frame> Frame11{this, "Frame11"};
  Ctl<forms::ComboBox> Combo2{this, "Combo2"};
  Ctl<Label> lblPrb{this, "lblPrb"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<Label> Label1{this, "Label1"};

  // --- 設定4: carry-over, above/below average ------------------------------------------------------
  Ctl<Frame> Frame7{this, "Frame7"};
  Ctl<forms::ComboBox> Combo1{this, "Combo1"};
  Ctl<Frame> Frame6{this, "Frame6"};
  Ctl<forms::ComboBox> Combo3{this, "Combo3"};

  // --- 設定5: the feasibility check -----------------------------------------------------------------
  Ctl<Frame> Frame12{this, "Frame12"};
  Ctl<CheckBox> Check5{this, "Check5"};              // check on "次へ(&P)" (gSkipFeasibilityCheck inverted)
  Ctl<CheckBox> Check6{this, "Check6"};              // list the samples
  Ctl<CheckBox> Check8{this, "Check8"};              // ask about a rare sum
  Ctl<Label> Label39{this, "Label39"};
  Ctl<UpDown> UpDown20{this, "UpDown20"};
  Ctl<Label> Label40{this, "Label40"};
  Ctl<Label> Label41{this, "Label41"};
  Ctl<ListBox> List8{this, "List8"};                 // the samples, sorted

  // --- below the pages: the sum not restricted, hidden for the window's whole life ---------------
  Ctl<CheckBox> Check7{this, "Check7"};

  // --- the analysis frame (its views and their buttons come with the frame's own procedures) ------
  Ctl<Frame> Frame5{this, "Frame5"};
  Ctl<Frame> Frame13{this, "Frame13"};               // 条件以上
  Ctl<Label> Label58{this, "Label58"};
  Ctl<UpDown> UpDown21{this, "UpDown21"};
  CtlArray<OptionButton> Option5{this, "Option5"};   // the analysis views: numbers, interval sums, odd/even

  // --- past-draw table columns, left to right: 回数, 日付, 曜日, 出目, 奇数偶数割合, 間隔合計, -----
  // 干支, 六曜, 月齢, 平均上下, 新規.
  Ctl<ListBox> List4{this, "List4"};
  Ctl<ListBox> List5{this, "List5"};
  Ctl<ListBox> List6{this, "List6"};
  Ctl<ListBox> List1{this, "List1"};
  Ctl<ListBox> List2{this, "List2"};
  Ctl<ListBox> List3{this, "List3"};
  Ctl<ListBox> List7{this, "List7"};
  Ctl<ListBox> List10{this, "List10"};
  Ctl<ListBox> List11{this, "List11"};
  Ctl<ListBox> List9{this, "List9"};
  Ctl<ListBox> List12{this, "List12"};

  // Caption row, in the same column order.
  Ctl<Label> Label23{this, "Label23"};
  Ctl<Label> Label24{this, "Label24"};
  Ctl<Label> Label25{this, "Label25"};
  Ctl<Label> Label26{this, "Label26"};
  Ctl<Label> Label27{this, "Label27"};
  Ctl<Label> Label28{this, "Label28"};
  Ctl<Label> Label29{this, "Label29"};
  Ctl<Label> Label59{this, "Label59"};
  Ctl<Label> Label62{this, "Label62"};
  Ctl<Label> Label2{this, "Label2"};
  Ctl<Label> Label6{this, "Label6"};

  // Next-draw row (Label70, Label71, Label72, Label3 and Label7 keep " 次回").
  Ctl<Label> Label38{this, "Label38"};
  Ctl<Label> Label65{this, "Label65"};
  Ctl<Label> Label66{this, "Label66"};
  Ctl<Label> Label70{this, "Label70"};
  Ctl<Label> Label71{this, "Label71"};
  Ctl<Label> Label72{this, "Label72"};
  Ctl<Label> Label67{this, "Label67"};
  Ctl<Label> Label68{this, "Label68"};
  Ctl<Label> Label69{this, "Label69"};
  Ctl<Label> Label3{this, "Label3"};
  Ctl<Label> Label7{this, "Label7"};

  // Newest-draw row.
  Ctl<Label> Label43{this, "Label43"};
  Ctl<Label> Label44{this, "Label44"};
  Ctl<Label> Label45{this, "Label45"};
  Ctl<Label> Label46{this, "Label46"};
  Ctl<Label> Label47{this, "Label47"};
  Ctl<Label> Label48{this, "Label48"};
  Ctl<Label> Label49{this, "Label49"};
  Ctl<Label> Label60{this, "Label60"};
  Ctl<Label> Label63{this, "Label63"};
  Ctl<Label> Label4{this, "Label4"};
  Ctl<Label> Label8{this, "Label8"};

  // Previous-draw row.
  Ctl<Label> Label51{this, "Label51"};
  Ctl<Label> Label52{this, "Label52"};
  Ctl<Label> Label53{this, "Label53"};
  Ctl<Label> Label54{this, "Label54"};
  Ctl<Label> Label55{this, "Label55"};
  Ctl<Label> Label56{this, "Label56"};
  Ctl<Label> Label57{this, "Label57"};
  Ctl<Label> Label61{this, "Label61"};
  Ctl<Label> Label64{this, "Label64"};
  Ctl<Label> Label5{this, "Label5"};
  Ctl<Label> Label9{this, "Label9"};

  // --- command row, left to right -----------------------------------------------------------------
  Ctl<CommandButton> Command17{this, "Command17"};   // ？
  Ctl<CommandButton> Command4{this, "Command4"};     // 終了(&Z)
  Ctl<CommandButton> Command12{this, "Command12"};   // メモ(&Y)
  Ctl<CommandButton> Command15{this, "Command15"};   // フォルダ(&X)
  Ctl<CommandButton> Command14{this, "Command14"};   // CSV出力(&W)
  Ctl<CommandButton> Command13{this, "Command13"};   // 出目表(&V)
  Ctl<CommandButton> Command11{this, "Command11"};   // 確率(&U)
  Ctl<CommandButton> Command7{this, "Command7"};     // 月木データ(&T)
  Ctl<CommandButton> Command6{this, "Command6"};     // 月データ(&S)
  Ctl<CommandButton> Command5{this, "Command5"};     // 木データ(&R)
  Ctl<CommandButton> Command3{this, "Command3"};     // 戻る(&Q)
  Ctl<CommandButton> Command1{this, "Command1"};     // 次へ(&P)

  // --- status line under the table: range, day set, row count, target sum, narrowing trail -------
  Ctl<Label> Label50{this, "Label50"};
  Ctl<Label> Label31{this, "Label31"};
  Ctl<Label> Label30{this, "Label30"};
  Ctl<Label> Label16{this, "Label16"};
  Ctl<Label> Label73{this, "Label73"};
  Ctl<Label> Label42{this, "Label42"};

  // --- window bytes: set to 0 by the load -----------------------------------------------------------
  std::uint8_t mFeasible = 0;              // the last feasibility check found the conditions can be met
  std::uint8_t mReloadFromLoad = 0;        // the load runs the day-data reload
  std::uint8_t mReloadByMonThuButton = 0;  // "月木データ(&T)" runs its reload
  std::uint8_t mSingleDayReload = 0;       // "月データ(&S)" or "木データ(&R)" runs its reload
  std::uint8_t mCsvWritten = 0;            // the CSV export wrote its file

  // --- the procedures of the list boxes and the feasibility checks (list_conditions, feasibility) --
  void prcNormaliseIntervalSumList();
  void prcNormaliseExcludedList();
  void prcCheckExclusionTotals();
  std::string prcDrawRecordNumbers(std::string_view history);
  void prcQuickFeasibilityCheck();
  void prcFullFeasibilityCheck();

  // --- the procedures of the past-draw table and the analysis frame (table_views, analysis_frame, day_reloads) -----------------
  void prcClearHistorySelection();
  void prcResetHoverColours();
  void prcTidyAfterMouseUp();
  void prcShowNextDrawRow();
  void prcLayoutAnalysisView();
  void prcShowAnalysisView();
  void prcCountAnalysisView();
  void prcReloadHistoryMonThu();
  void prcReloadHistoryMon();
  void prcReloadHistoryThu();

  // The hand-over of every condition to the main window, the end of "次へ(&P)" (hand_over).
  void prcHandOverConditions();

 protected:
  void bind() override;

 private:
  // --- binders, one per page and one per shared piece -----------------------------------------------
  void bindLifeCycle();
  void bindFixedNumbersPage();
  void bindListsAndGapsPage();
  void bindChooseFromPage();
  void bindCheckSettingsPage();
  void bindPageControls();
  void bindMouseForwarders();
  void bindNextCommand();

  // --- life cycle (life_cycle.cpp) ------------------------------------------------------------------
  enum class Checkpoint { A, B, C };
  void Form_Load();
  void runLoad(std::uint8_t keptIntervalSumMode);
  bool passCheckpoint(Checkpoint at);  // false: the load stops here
  void stepBack(Checkpoint at);
  void loadErrorExit();
  void Form_QueryUnload(forms::EventArgs& e);
  void Command3_Click();
  void goBackOneStep();
  void Command4_Click();
  void SSTab1_Click();
  void Form_Click();
  void showStatusLine();
  void showHeadRows();

  // --- 設定１ (fixed_numbers_page.cpp) ----------------------------------------------------------------
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void lblI_Click(int index);
  void uPd_Change(int index);
  void selectCountOption(int element);  // the count option of the element's group
  void loadFixedNumbers();              // load steps 6 and 7
  void loadOddEven();                   // load steps 10 and 11
  void readFixedNumbers();              // "次へ(&P)" step 12

  // --- 設定２ (lists_and_gaps_page.cpp) ----------------------------------------------------------------
  void Option4_Click();
  void loadIntervalSums(std::uint8_t keptMode);  // load steps 12 and 13
  void loadGaps();                                // load step 20
  void loadExclusion();                           // load step 21
  bool readIntervalSum();                         // "次へ(&P)" step 4; false: refused
  void readGaps();                                // step 6
  // The check of either list box in "次へ(&P)": passed, refused with a message, or stopped quietly.
  enum class ListStep { Passed, Refused, Stopped };
  struct ListRules;
  ListStep checkList(const ListRules& rules);
  // Step 7 goes on to the cross-checks, skips them (the switch went off), or ended the command.
  enum class ExclusionRead { CrossCheck, SkipCrossCheck, Ended };
  ExclusionRead readExclusion();                  // step 7
  void storeExcludedListOnClose();                // the close's tidying and storing of a box
  void storeIntervalSumListOnClose();

  // --- 設定３ (choose_from_page.cpp) -------------------------------------------------------------------
  void Check9_Click(int index);
  void Check11_Click();
  void Command16_Click();
  void importMemoMarks();
  void loadChooseFromPage();  // load steps 22 to 24

  // --- 設定4 (carry_over_page.cpp; its combo boxes' handler is page_controls') ----------------------------
  void loadCarryOverPage();  // load steps 18 and 19

  // --- 設定5 and below the pages (check_settings_page.cpp) ---------------------------------------------
  void Check5_Click();
  void Check6_Click();
  void Check7_Click();
  void loadCheckSettingsPage();  // load steps 25 and 26

  // --- on/off boxes, spin buttons, value-label clicks, combo boxes, mouse forwarders (page_controls.cpp) -
  void spin_Change(std::string_view spin);
  void valueLabel_Click(std::string_view label);
  void combo_Change(std::string_view combo);

  // --- "次へ(&P)" (next_command.cpp) --------------------------------------------------------------------
  void Command1_Click();
  bool checkRareSum();
  bool checkChooseFromPool();
  bool checkFixedNumbers();
  bool checkRemainingPages();
  bool checkExclusionCrossing();
  bool runFeasibilityChecks();
  void leaveForMainWindow();
  void nextErrorHandler();
  // A refusal: the please-wait window closed and the message (style 64) unless the program is
  // ending; the command's guard gives gCommandBusy back. Always false, for `return refuse(...)`.
  bool refuse(std::string_view message);
  // A quiet stop: the same without a message; gStopProcessing back to 0.
  bool stopQuietly();
  // Hidden while loaded, out of use (gCountWindowState 0); back: visible and in use again.
  void hideWindow();
  void backToWindow();

  // --- hand-over (hand_over.cpp) -------------------------------------------------------------------------
  void handOverSum();

  // --- the list boxes while typed and the feasibility checks' pieces (list_conditions.cpp, ---------
  // feasibility.cpp)
 public:
  // The please-wait window up with its skip button; for the full check with its explanation too.
  shared_windows::frmWait& showWaitWithSkip();
  void showWaitForFullCheck();
  // Rows of the two boxes' tables (list_conditions.cpp).
  struct TypedListBox;
  struct ListNormaliser;

 private:
  void bindListBoxes();
  void listBox_KeyPress(forms::EventArgs& e);
  void listBox_Change(const TypedListBox& box);
  void normaliseList(const ListNormaliser& list);
  void refuseList(const ListNormaliser& list, std::string_view message);
  // The ten tests on each sample, one pump per sample: whether the sample tested last met them
  // all, and the tests it failed.
  struct SampleTests {
    bool lastPassed = false;
    std::uint16_t lastFailed = 0;
  };
  SampleTests testSamples(const Sampling& sampling, std::uint8_t averageAtEntry);
  Sampling sampleForCheck(const SamplingRules& rules);
  bool goOnAfterTooRare(std::size_t kept);
  void reportUnmetConditions(const Sampling& sampling, std::uint16_t failed);
  bool intervalRangeIsFull();

  // === the table side: the past-draw table's behaviour, the analysis frame, the narrowing, the
  // === day-data reloads and the tool buttons (table_views, analysis_frame, narrowing,
  // === day_reloads, tool_buttons; their values in table_values.h) ============================
 public:
  CtlArray<Label> lblH{this, "lblH"};               // analysis row k: its category
  CtlArray<Label> lblB{this, "lblB"};               // ... and its count
  Ctl<CommandButton> Command9{this, "Command9"};    // すべて選択(&O)
  Ctl<CommandButton> Command2{this, "Command2"};    // 選択解除
  Ctl<CommandButton> Command8{this, "Command8"};    // 選択条件で絞り込み
  Ctl<CommandButton> Command10{this, "Command10"};  // 選択(&M), in Frame13
  Ctl<Label> Label11{this, "Label11"};              // 平均
  Ctl<Label> lblAve{this, "lblAve"};

  void prcBuildNumberPoolFromCounts();
  void prcExportCountTableCsv();

  // The table's behaviour: selection, marks, hover, drill-downs and pop-ups of its columns.
  core::PastDrawTable mTable{tableColumns(), tableOptions()};

 private:
  static std::span<const core::PastDrawColumn> tableColumns();
  core::PastDrawTableOptions tableOptions();
  void bindTableSide();
  void bindAnalysisFrame();
  void bindDayButtons();
  void bindToolButtons();

  // The analysis frame (analysis_frame.cpp). The view its procedures lay out is gAnalysisView;
  // the rows' own requests take it from the selected Option5 (-1: none).
  int shownAnalysisView() const;
  bool usedAnalysisRow(int view, int k) const;
  bool selectedAnalysisRow(int k);
  void setAnalysisRowBack(int k, forms::Color back);
  void restoreNarrowRows();
  void blankAnalysisRows(int from, int to, bool sendBehind);
  void writeAnalysisCounts(int view, const std::vector<std::int64_t>& counts);
  std::vector<std::string> columnItems(std::string_view list);
  void Option5_Click(int index);
  void analysisRow_Click(int k, bool countLabel);
  void Command9_Click();
  void Command2_Click();
  void Command10_Click();
  const AnalysisViewLayout* requestingAnalysisRow(int k, std::string_view noDraw, bool closeWait);
  void analysisRow_DblClick(int k);
  void analysisRow_MouseUp(int k, const forms::EventArgs& e);
  void endAfterFailedSwitch();

  // The narrowing (narrowing.cpp).
  void Command8_Click();
  void narrowToSelection();
  void placeTrail(bool afterMark);
  void endNarrowing();
  void narrowingFailed();

  // The day-data reloads (day_reloads.cpp).
  void showQuitWaitWindow();
  void showStatusLineFor(std::string_view set);
  void reloadOneDay(const WeekdayFilter& filter);
  bool stopTestOfDayFilter();
  void showEarlierWindow();
  void dayButton_Click(int button);

  // The tool buttons (tool_buttons.cpp).
  void Command14_Click();
};

// The count window's one instance.
frmKosu& countForm();

}  // namespace kz::count_window
