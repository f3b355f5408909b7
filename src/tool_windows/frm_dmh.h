// The appearance table: the draws another window lists, one grid row per draw (newest first,
// headed by its draw number) and one column per number with "●" where the draw holds it. Its
// rows come from the details window's grid when that window is loaded, else from the sum
// window's table while the sum window is shown, else from the count window's; that window is
// disabled while the table is up and follows it into the task bar.
//
// Over the grid lie a ruler of two magenta lines that follows the pointer, cell marks in four
// colours, green header numbers that the copy puts into the memo's marks, and the condition
// strip that shows, at a clicked mark, one further column of that draw. The values behind it are
// appearance_table.h; the build, settings and life cycle are dmh_table.cpp, the ruler, marking,
// copy and clearing dmh_marking.cpp.
#pragma once
#include <cstdint>
#include <string>

#include "forms/form.h"
#include "tool_windows/appearance_table.h"

namespace kz::tool_windows {

class frmDmh : public forms::Form {
 public:
  frmDmh() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using CommandButton = forms::CommandButton;
  using CheckBox = forms::CheckBox;
  using Frame = forms::Frame;

  Ctl<forms::Grid> msfg1{this, "msfg1"};
  Ctl<CommandButton> Command1{this, "Command1"};  // メモ(&A)
  Ctl<CommandButton> Command4{this, "Command4"};  // クリアー(&B)
  Ctl<CommandButton> Command3{this, "Command3"};  // メモに保存(&C)
  Ctl<CommandButton> Command2{this, "Command2"};  // 閉じる(&D)
  Ctl<CheckBox> Check1{this, "Check1"};           // ルーラー表示(&E): gDmhRuler
  Ctl<CheckBox> Check2{this, "Check2"};           // 縦の色選択(&F): gDmhColumnSelect
  Ctl<CheckBox> Check3{this, "Check3"};           // 横の色選択(&G): gDmhRowSelect
  Ctl<CheckBox> Check4{this, "Check4"};           // 条件を表示(&H): gDmhShowCondition
  Ctl<CommandButton> Command5{this, "Command5"};  // ？
  CtlArray<forms::OptionButton> Option1{this, "Option1"};  // the painting colour: gDmhColour
  CtlArray<forms::OptionButton> Option2{this, "Option2"};  // the condition kind: gDmhConditionKind
  Ctl<Frame> lineX{this, "lineX"};                // the ruler's horizontal line
  Ctl<Frame> lineY{this, "lineY"};                // and its vertical one
  Ctl<Frame> Frame3{this, "Frame3"};              // the condition strip
  Ctl<forms::Label> Label1{this, "Label1"};       // its text

  TableSource tableSource() const { return mTableSource; }

 protected:
  void bind() override;

 private:
  // dmh_table.cpp
  void bindTable();
  void Form_Load();
  void Form_Resize();
  void Form_QueryUnload();
  void prcBuildAppearanceTable();
  bool buildStopped();
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Check4_Click();
  void Option2_Click();
  // The draws' text for a code (kDrawNumberCode, kNumbersCode, a condition code) in table row
  // r (1 to D) of the table's source, as the table and the strip read it.
  std::string sourceCell(int row, int code);
  std::string conditionText(int row);
  forms::Form* sourceWindow();

  // dmh_marking.cpp
  void bindMarking();
  void msfg1_MouseMove(forms::EventArgs& e);
  void msfg1_MouseUp(forms::EventArgs& e);
  void Command3_Click();
  void Command4_Click();
  void hideRuler();
  int drawCount();

  TableSource mTableSource = TableSource::CountWindow;
};

frmDmh& appearanceTableForm();

}  // namespace kz::tool_windows
