// The search window: counts the rows of the sum window's past-draw table whose sum, or whose
// draw numbers text, holds the search text or equals it. The checks of the text and what a
// row must hold are search_text.h; this window reads the text, runs the rows and shows the
// count. While it is up the sum window is disabled.
#pragma once
#include "forms/form.h"

namespace kz::sum_tools {

class frmSearch : public forms::Form {
 public:
  frmSearch() : Form(design()) {}
  static const forms::FormDesign& design();

  forms::CtlArray<forms::OptionButton> Option1{this, "Option1"};  // 総数(&A), 過去の出目データ(&B)
  forms::CtlArray<forms::OptionButton> Option2{this, "Option2"};  // contains, exact
  forms::Ctl<forms::TextBox> Text1{this, "Text1"};
  forms::Ctl<forms::Label> Label3{this, "Label3"};  // the count
  forms::Ctl<forms::CommandButton> Command6{this, "Command6"};  // ？
  forms::Ctl<forms::CommandButton> Command4{this, "Command4"};  // 中止(&I)
  forms::Ctl<forms::CommandButton> Command3{this, "Command3"};  // リセット(&H)
  forms::Ctl<forms::CommandButton> Command5{this, "Command5"};  // メモ(&G)
  forms::Ctl<forms::CommandButton> Command2{this, "Command2"};  // 検索(&F)
  forms::Ctl<forms::CommandButton> Command1{this, "Command1"};  // 閉じる(&E)

  // The search of "検索(&F)".
  void prcSearch();
  void prcEnableSearchControls();

 protected:
  void bind() override;

 private:
  void Form_Load();
  void Form_QueryUnload();
  void Option1_Click();
  void setSearchControlsEnabled(bool enabled);
  // The search after its start; the caller gives the guard back.
  void searchSteps(int life);
  // A search, its refusal or its stop ended: the controls enabled, the scratch list empty.
  void endSearch();

  // Counts loads and closes: a search that sees it change ends without touching the window,
  // which was closed (and maybe opened again) under it.
  int mLife = 0;
};

}  // namespace kz::sum_tools
