// The sum distribution window: a grid of every sum of the sum window's past-draw table with
// how often it came, over head rows that repeat the sum window's next, newest and previous
// draw. The user marks sums in three colours, edits counts, marks counts red by a condition,
// adds the sums that never came, draws a sum by a lottery weighted by the counts and decides
// it, which puts the sum window into its fixed-sum mode and opens the count window.
//
// The window is opened by the sum window's "総数の分布(&S)" and reaches the sum window, the main
// window's hidden lists, the count window, frmMenu and frmJkn by name. The grid's values are
// sum_grid.h, the conditions sum_conditions.h, the lottery sum_lottery.h. The handlers, one
// file per area: life_cycle.cpp (load, fill, settings, clear, default, close), marking.cpp
// (mouse marks, pop-up, details, colour clears, count editing), unseen_sums.cpp, red_marking.cpp
// (the conditions and their settings) and lottery.cpp (lottery and decision).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "forms/form.h"
#include "sum_tools/sum_grid.h"

namespace kz::sum_tools {

class frmSdata : public forms::Form {
 public:
  frmSdata() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using Label = forms::Label;
  using CommandButton = forms::CommandButton;
  using OptionButton = forms::OptionButton;
  using UpDown = forms::UpDown;
  using TextBox = forms::TextBox;

  // --- the grid and the bottom line ----------------------------------------------------------------
  Ctl<forms::Grid> MSFlexGrid1{this, "MSFlexGrid1"};
  Ctl<Label> Label7{this, "Label7"};  // the data range
  Ctl<Label> Label3{this, "Label3"};  // the weekday set
  Ctl<Label> Label1{this, "Label1"};  // "データ数：" and the count

  // --- "総数の条件を赤色にする" ------------------------------------------------------------------------
  CtlArray<OptionButton> Option3{this, "Option3"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<UpDown> UpDown10{this, "UpDown10"};
  Ctl<UpDown> UpDown2{this, "UpDown2"};
  Ctl<UpDown> UpDown3{this, "UpDown3"};
  Ctl<UpDown> UpDown4{this, "UpDown4"};
  Ctl<UpDown> UpDown5{this, "UpDown5"};
  Ctl<UpDown> UpDown8{this, "UpDown8"};
  Ctl<UpDown> UpDown9{this, "UpDown9"};
  Ctl<Label> Label2{this, "Label2"};
  Ctl<Label> Label6{this, "Label6"};
  Ctl<Label> Label29{this, "Label29"};
  Ctl<Label> Label30{this, "Label30"};
  Ctl<TextBox> Text2{this, "Text2"};
  Ctl<TextBox> Text3{this, "Text3"};
  Ctl<CommandButton> Command2{this, "Command2"};  // 赤色にする(&B)
  Ctl<CommandButton> Command3{this, "Command3"};  // 赤色の解除(&C)

  // --- "過去にない総数" ----------------------------------------------------------------------------------
  CtlArray<OptionButton> Option5{this, "Option5"};
  Ctl<Label> Label47{this, "Label47"};
  Ctl<Label> Label49{this, "Label49"};
  Ctl<UpDown> UpDown6{this, "UpDown6"};
  Ctl<CommandButton> Command13{this, "Command13"};

  // --- "セルの色" and "数値の変更" -----------------------------------------------------------------------
  CtlArray<OptionButton> Option1{this, "Option1"};
  Ctl<CommandButton> Command5{this, "Command5"};  // 緑色の解除(&J)
  Ctl<CommandButton> Command4{this, "Command4"};  // 水色の解除(&K)
  Ctl<CommandButton> Command6{this, "Command6"};  // 桃色の解除(&L)
  Ctl<TextBox> Text1{this, "Text1"};
  Ctl<CommandButton> Command10{this, "Command10"};  // 決定(&M)
  CtlArray<OptionButton> Option6{this, "Option6"};
  Ctl<Label> Label50{this, "Label50"};
  Ctl<UpDown> UpDown7{this, "UpDown7"};
  Ctl<CommandButton> Command14{this, "Command14"};  // プラス(マイナス)する(&O)
  Ctl<CommandButton> Command15{this, "Command15"};  // すべての総数の回数に１足す(&W)

  // --- "総数の決定" -----------------------------------------------------------------------------------------
  CtlArray<OptionButton> Option2{this, "Option2"};
  Ctl<CommandButton> Command8{this, "Command8"};  // 総数を抽選(&T)
  Ctl<Label> Label4{this, "Label4"};              // the drawn sum
  Ctl<forms::Shape> Shape23{this, "Shape23"};     // the progress track
  Ctl<forms::Shape> Shape24{this, "Shape24"};     // the progress bar
  Ctl<CommandButton> Command9{this, "Command9"};  // 総数を決定して次へ(&U)

  // --- the right-hand column -------------------------------------------------------------------------------
  Ctl<CommandButton> Command7{this, "Command7"};    // すべての色を解除(&V)
  Ctl<CommandButton> Command12{this, "Command12"};  // デフォルトに戻す(&X)
  Ctl<CommandButton> Command11{this, "Command11"};  // メモ(&Y)
  Ctl<CommandButton> Command1{this, "Command1"};    // 閉じる(&Z)
  Ctl<CommandButton> Command16{this, "Command16"};  // ？

  // The 44 head-row labels, caption row first, in design order.
  static std::span<const std::string_view> headLabels();

  // --- procedures other parts of the window call ---------------------------------------------------------
  // The head rows, bottom line, grid and settings from the sum window's table (the fill).
  void prcFillSumDistribution();
  // Every data cell back to its unmarked colour, "赤色の解除(&C)" disabled.
  void prcClearAllColours();
  // The grid rebuilt from the main window's pool of all sums with the admitted unseen sums.
  void prcAddUnseenSumsToGrid();
  // "赤色にする(&B)".
  void prcMarkByCondition();
  // The lottery of "総数を抽選(&T)".
  void prcDrawSumLottery();
  // "総数を決定して次へ(&U)".
  void prcDecideSum();

  // --- members (0 at every load) ----------------------------------------------------------------------------
  int mLargestCount = 0;        // the largest count of the last fill: UpDown1's maximum
  std::uint8_t mColumns = 0;    // the grid's column count C
  int mPoolSize = 0;            // the lottery pool's items, then the drawn position
  std::uint8_t mRightClick = 0; // the last release on the grid was of the right button
  int mRowCount = 0;            // rows of the sum window's table at the last fill

 protected:
  void bind() override;

 private:
  void bindLifeCycle();
  void bindMarking();
  void bindUnseenSums();
  void bindRedMarking();
  void bindLottery();

  // life cycle
  void Form_Load();
  void Form_QueryUnload();
  void Form_Resize();
  // The fill's steps; false when it was abandoned (the window closing, the program ending).
  bool fillSteps();
  void showHeadRows();
  void showBottomLine();
  void putSettings();
  void Command12_Click();

  // marking and count editing
  void grid_MouseUp(forms::EventArgs& e);
  void markWithMouse();
  void showSearchMenu();
  void grid_DblClick();
  void takeColourAway(forms::Color colour, bool countColumns);
  void Command10_Click();
  void Text1_Change();
  void Command14_Click();
  void Command15_Click();

  // red marking and its settings
  void spinChanged(std::size_t spin);
  void listBoxChanged(int option, std::string_view box);

  // The window's walks stop here: the window is closing or the program ending.
  static bool closingOrQuit();
  forms::Grid& grid() { return *MSFlexGrid1; }
  enum class Visit : std::uint8_t { Next, EndColumn, EndAll };
  // Visits rows 1 to 35 of the columns first, first + 2, ... below C, top to bottom, pumping
  // at each cell. False when the window began closing or the program ending (tested at each
  // cell); true when every column was walked or a visit ended the walk.
  bool walkCells(int firstColumn, const std::function<Visit(int row, int col)>& visit);
  // Label1's count line.
  void showDataCount(long long count);
  enum class FillEnd : std::uint8_t { Complete, Abandoned, Failed };
  FillEnd fill();
};

// The window's one instance.
frmSdata& sdataForm();

// The sum window and the windows this one opens, by name.
inline constexpr std::string_view kSumWindow = "frmSosu";
inline constexpr std::string_view kCountWindow = "frmKosu";

// The sum window when it is loaded (never loads it).
forms::Form* loadedSumWindow();

}  // namespace kz::sum_tools
