// The details window: every past draw of the sum or count window's table that shares the value
// it was opened for (the details request, core/state.h), in a grid under a summary panel of
// the opener's head rows and over a breadcrumb line. The user marks cells in four colours,
// narrows the grid step by step (by a clicked cell, or to the orange or light-blue rows), takes
// each step back, exports the grid as CSV and opens the statistics window (frm_tk.h).
//
// One class, one file per area: frm_jkn_design.cpp (the layout as tables), load.cpp (the load
// and the grid layouts), breadcrumb.cpp, undo.cpp (backups, restore, "戻る(&N)"), narrowing.cpp
// (slots, repeat check, the cell-narrowing entry), marking.cpp (colour marks, the mouse release,
// the pop-up menu, the search panel's opening and closing), marked_rows.cpp (橙色/水色絞り込み),
// life_cycle.cpp (close, minimise), tools.cpp (statistics, CSV, memo, help, folder, appearance
// table). The rules behind them are values in details_rules.h.
//
// The details search (search_panel.cpp, its rules in search_rules.h) binds Command10 (the panel's
// "検索(&R)"), the text box's cleaning and the close button's hover colours. The cell narrowing
// installs its routine with installCellNarrowing() and works through the members under "reached
// by the cell narrowing".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "details_window/details_rules.h"
#include "forms/form.h"

namespace kz::details_window {

inline constexpr std::string_view kDetailsWindowName = "frmJkn";

// The marking colours (MarkColour 0 to 3), the grid's white and the grey of its end row.
inline constexpr forms::Color kMarkColours[] = {0x0000FF, 0x00FF00, 0xFFFF00, 0x80C0FF};
inline constexpr forms::Color kOrange = 0x80C0FF;
inline constexpr forms::Color kLightBlue = 0xFFFF00;
inline constexpr forms::Color kCellWhite = 0xFFFFFF;
inline constexpr forms::Color kEndRowGrey = 0x808080;
inline constexpr forms::Color kHeaderFace = 0x8000000F;
// The search panel stands here, beyond the window's right edge, while it is closed.
inline constexpr int kParkedPanelLeft = 12240;

inline constexpr const char* kBackupFailedMessage = "バックアップ保存の際にエラーしました、詳細フォームを終了します。";
inline constexpr const char* kBreadcrumbFailedMessage = "エラーpnkz。";

// One undo level's copy of the grid: its row and column counts and the texts of columns 0 to
// 10 (colours, widths and heights are not kept).
struct GridBackup {
  int rows = 0;
  int cols = 0;
  std::vector<std::string> cells;  // row-major
  const std::string& cell(int r, int c) const;
};

// What a narrowing by marked rows works with (one row of its parameters).
struct MarkedRowsNarrowing {
  forms::Color markColour;
  std::uint8_t markColourOption;  // the gDetailsMarkColour that makes a second run of the colour "already done"
  const char* token;
  const char* alreadyMessage;
  const char* doneMessage;
};

class frmJkn : public forms::Form {
 public:
  frmJkn() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;

  // --- the grid and the breadcrumb -----------------------------------------------------------------
  Ctl<forms::Grid> MSFlexGrid2{this, "MSFlexGrid2"};  // DetailsGrid
  Ctl<forms::Label> Label1{this, "Label1"};           // the breadcrumb line

  // --- colour options and commands (right column) ------------------------------------------------------
  CtlArray<forms::OptionButton> Option1{this, "Option1"};  // 赤色 緑色 水色 橙色
  Ctl<forms::CommandButton> Command4{this, "Command4"};    // 統計(&E)
  Ctl<forms::CommandButton> Command1{this, "Command1"};    // 色をクリアー(&F)
  Ctl<forms::CommandButton> Command11{this, "Command11"};  // 橙色絞り込み(&I)
  Ctl<forms::CommandButton> Command12{this, "Command12"};  // 水色絞り込み(&J)
  Ctl<forms::CommandButton> Command5{this, "Command5"};    // 戻る(&N)
  Ctl<forms::CommandButton> Command7{this, "Command7"};    // CSV出力(&H)
  Ctl<forms::CommandButton> Command9{this, "Command9"};    // 出目表(&L)
  Ctl<forms::CommandButton> Command8{this, "Command8"};    // フォルダ(&G)
  Ctl<forms::CommandButton> Command3{this, "Command3"};    // メモ(&M)
  Ctl<forms::CommandButton> Command2{this, "Command2"};    // 閉じる(&O)
  Ctl<forms::CommandButton> Command6{this, "Command6"};    // ？

  // --- the search panel (closed: disabled, at kParkedPanelLeft) ---------------------------------------
  Ctl<forms::Frame> Frame1{this, "Frame1"};
  Ctl<forms::Label> lblMds{this, "lblMds"};
  Ctl<forms::TextBox> Text1{this, "Text1"};
  Ctl<forms::CommandButton> Command10{this, "Command10"};  // 検索(&R): the details search's
  CtlArray<forms::OptionButton> Option2{this, "Option2"};  // 縦列(&S), すべてから(&T)
  Ctl<forms::CommandButton> cmdSclose{this, "cmdSclose"};

  // --- the grid's pop-up menu ---------------------------------------------------------------------------
  Ctl<forms::Menu> mnuPopup{this, "mnuPopup"};
  Ctl<forms::Menu> mnuRef{this, "mnuRef"};  // 絞り込み(&Y)
  Ctl<forms::Menu> mnuAll{this, "mnuAll"};  // すべてを検索(&X)

  // --- reached by the cell narrowing -------------------------------------------------------------------
  // The five narrowing slots (slot 1 first) and the value the last narrowing keeps rows by.
  Slots mNarrowSlot;
  std::string mLastNarrowValue;
  // 1 when the breadcrumb already holds a condition of the current cell's kind.
  int prcIsAlreadyNarrowed();
  // The slot setter of a kind: the current cell as a condition in the next slot, and
  // mLastNarrowValue.
  void prcSetSlot(SlotKind kind);
  // The layout of the context kind: header row and one appended grey end row.
  void prcSetupLayout();
  // The breadcrumb afresh from the current state; gStopProcessing 1 when it fails.
  void prcBuildBreadcrumb();
  // True while the entry runs a narrowing: the search panel's "×" clears gCommandBusy during
  // its pumps, and a second narrowing must not start inside it.
  bool mNarrowingRunning = false;

  // --- form-level state ----------------------------------------------------------------------------------
  Slots mSavedNarrowSlot;
  std::array<std::string, 5> mLevelCaption;  // the breadcrumb of undo levels 1 to 5
  std::array<GridBackup, 5> mBackup;         // the grid at undo levels 1 to 5
  std::uint8_t mCountWindowHidden = 0;
  std::string mSearchHeadText;
  long mLastMouseX = 0;
  long mLastMouseY = 0;
  std::uint8_t mCsvWritten = 0;
  // NumberPoolBackup: the number pool before the first statistics boost. It stays with
  // gBoostApplied when the window closes, so that a later statistics window's undo still
  // restores the pool as it was before the boost.
  std::vector<std::string> lstHozon;

  // The breadcrumb's count lowered by one (the grid's end row is not a draw).
  void prcFixBreadcrumbCount();
  // Copies the grid into the backup of a level (1 to 5) and rebuilds the breadcrumb with its
  // count; gStopProcessing 1 when it fails. The grid's redraw stays off.
  void prcBackupLevel(int level);
  void prcRestoreUndoLevel();
  // Paints white every marked cell of the data rows.
  void prcClearMarks();
  void prcCloseSearchPanel();
  void prcOpenSearchPanelAll();
  void prcNarrowByCellEntry();
  void prcNarrowToMarkedRows(const MarkedRowsNarrowing& p);
  void prcWriteDetailsGridCsv();

 protected:
  void bind() override;

 private:
  // load.cpp
  void bindLoad();
  void Form_Load();
  void runLoad();
  void fillSummaryPanel(bool fromSumWindow);
  void arrangePanelForCountWindow();
  int sizeWindow();
  void fillGrid(const ContextKind& k, int draws, int& rows);
  void writeLayout(Layout layout, bool endRow);
  // undo.cpp
  void bindUndo();
  void Command5_Click();
  // narrowing.cpp
  void bindNarrowing();
  void MSFlexGrid2_DblClick();
  // Counts the "＞" of the breadcrumb, pumping before each search; -1 when a quit stopped it.
  int countBreadcrumbSeparators();
  // After a failed backup the window closes once the handler in progress has finished.
  void closeIfAsked();
  bool mCloseWhenDone = false;
  // marking.cpp
  void bindMarking();
  void MSFlexGrid2_MouseUp(forms::EventArgs& e);
  void Command1_Click();
  void Option1_Click();
  void Option2_Click();
  void cmdSclose_Click();
  void disablePanelCommands(bool disable);
  // marked_rows.cpp
  void bindMarkedRows();
  // search_panel.cpp: the details search
  void bindSearch();
  void Text1_Change();
  void Command10_Click();
  // The common steps' ending: the please-wait window gone, the panel closed.
  void endSearch();
  void searchAllCells(const std::string& searchText);
  void searchOneColumn(const std::string& searchText);
  // life_cycle.cpp
  void bindLifeCycle();
  void Form_QueryUnload();
  void Form_Resize();
  // tools.cpp
  void bindTools();
  void Command4_Click();
  void Command7_Click();
  void Command9_Click();
  // Pumps once; false when the window was closed meanwhile (a running command then stops).
  bool pumpStillOpen();
};

frmJkn& detailsForm();

// The cell narrowing: run by the entry with the copy of the context kind (1 to 7, whose failure
// messages end in 001 to 007). Until one is installed the entry narrows nothing.
using CellNarrowingRoutine = void (*)(frmJkn& window, int copy);
void installCellNarrowing(CellNarrowingRoutine routine);

// Registers the details and statistics windows by name.
void registerForms();

}  // namespace kz::details_window
