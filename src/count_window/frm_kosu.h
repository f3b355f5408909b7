// The count decision window: the third step of the condition workflow. Its past-draw table is
// eleven list columns side by side under a caption row and three head rows (next draw,
// newest draw, previous draw), with a status line below; the shared module fills the
// columns and head labels by control name, so the names here are the ones it uses.
#pragma once
#include "forms/form.h"

namespace kz::count_window {

class frmKosu : public forms::Form {
 public:
  frmKosu() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  using Label = forms::Label;
  using ListBox = forms::ListBox;

  // Past-draw table columns, left to right: 回数, 日付, 曜日, 出目, 奇数偶数割合, 間隔合計,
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

  // Status line under the table: range, weekday set, row count, target sum, narrowing trail.
  Ctl<Label> Label50{this, "Label50"};
  Ctl<Label> Label31{this, "Label31"};
  Ctl<Label> Label30{this, "Label30"};
  Ctl<Label> Label16{this, "Label16"};
  Ctl<Label> Label73{this, "Label73"};
  Ctl<Label> Label42{this, "Label42"};
};

}  // namespace kz::count_window
