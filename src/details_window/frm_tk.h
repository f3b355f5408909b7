// The statistics window: how often each number 1 to 43 occurs among the draws the details
// window shows, as 43 weights the user can select and edit, and the boost that appends every
// number to the main window's number pool as many times as its lowered weight, once per loop,
// with its undo. Opened by the details window's "統計(&E)", which it keeps disabled while open.
//
// frm_tk_design.cpp is the layout; frm_tk.cpp the fill, the boost, its undo, the close and
// the minimise; frm_tk_tools.cpp the selection and editing tools, the memo and help buttons.
// The rules are values in statistics_rules.h.
#pragma once
#include <cstdint>

#include "details_window/statistics_rules.h"
#include "forms/form.h"

namespace kz::details_window {

inline constexpr forms::Color kSelected = 0x80C0FF;

class frmTk : public forms::Form {
 public:
  frmTk() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;

  // --- the 43 weights: number captions lblA(k) and weights lblB(k), for number k + 1 -------------
  CtlArray<forms::Label> lblA{this, "lblA"};
  CtlArray<forms::Label> lblB{this, "lblB"};

  // --- 確率変更: the boost -----------------------------------------------------------------------
  Ctl<forms::Frame> Frame1{this, "Frame1"};
  Ctl<forms::CommandButton> Command3{this, "Command3"};  // この統計で確率アップ(&E)
  Ctl<forms::Label> Label1{this, "Label1"};              // the loop count
  Ctl<forms::UpDown> UpDown1{this, "UpDown1"};
  Ctl<forms::Shape> Shape1{this, "Shape1"};  // the progress bar's length
  Ctl<forms::Shape> Shape2{this, "Shape2"};  // the progress bar
  Ctl<forms::CommandButton> Command10{this, "Command10"};  // 確率アップの取り消し(&J)

  // --- editing tools ---------------------------------------------------------------------------------
  Ctl<forms::TextBox> Text1{this, "Text1"};  // plus
  Ctl<forms::CommandButton> Command4{this, "Command4"};
  Ctl<forms::TextBox> Text2{this, "Text2"};  // minus
  Ctl<forms::CommandButton> Command5{this, "Command5"};
  Ctl<forms::TextBox> Text3{this, "Text3"};  // set
  Ctl<forms::CommandButton> Command9{this, "Command9"};
  Ctl<forms::Label> Label3{this, "Label3"};  // the threshold
  Ctl<forms::UpDown> UpDown2{this, "UpDown2"};
  Ctl<forms::CommandButton> Command12{this, "Command12"};  // 選択(&D)
  Ctl<forms::CommandButton> Command6{this, "Command6"};    // すべて色選択(&G)
  Ctl<forms::CommandButton> Command7{this, "Command7"};    // すべて色選択解除(&H)
  Ctl<forms::CommandButton> Command8{this, "Command8"};    // 表示をデフォルトに戻す(&I)
  Ctl<forms::CommandButton> Command2{this, "Command2"};    // メモ(&F)
  Ctl<forms::CommandButton> Command1{this, "Command1"};    // 閉じる(&K)
  Ctl<forms::CommandButton> Command11{this, "Command11"};  // ？

  std::uint8_t mBoostStop = 0;

  void prcFillStatistics();
  void prcClearLabelSelection();
  // The weights as the labels hold them.
  Weights weights();

 protected:
  void bind() override;

 private:
  // frm_tk.cpp
  void boost(bool fromMouse);
  // One loop; the number of items it appended.
  std::size_t prcBoostStep();
  void setBoostControlsEnabled(bool enabled);
  void Command10_Click();
  // frm_tk_tools.cpp
  void bindTools();
  void edit(EditKind kind, const forms::TextBox& box);
  void checkBox(forms::TextBox& box);
};

frmTk& statisticsForm();

}  // namespace kz::details_window
