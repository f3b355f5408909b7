// The sum decision window: the second step of the condition workflow. Its past-draw table is
// eleven list columns side by side under a caption row and three head rows (next draw,
// newest draw, previous draw); the shared module fills the columns and the head labels by
// control name, so the names here are the ones it uses.
#pragma once
#include "forms/form.h"

namespace kz::sum_window {

class frmSosu : public forms::Form {
 public:
  frmSosu() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  using Label = forms::Label;
  using ListBox = forms::ListBox;

  // Past-draw table columns, left to right: 回数, 日付, 曜日, 出目, 総数, 奇数偶数割合, 干支,
  // 六曜, 月齢, 平均上下, 新規.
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

  // Next-draw row (Label142, Label143, Label144, Label9 and Label21 keep " 次回").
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

  // Newest-draw row.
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

  // Previous-draw row.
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
};

}  // namespace kz::sum_window
