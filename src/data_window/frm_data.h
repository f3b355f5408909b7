// The data-count window: the first step of the condition workflow. Its load checks the clock
// and the server's update hours, resets the main window, shows every setting of the step and
// obtains the draw history (read, or refreshed from the draw-table page); its controls set the
// data range, the day data, the random source and degree, the shuffle, the favourite word, the
// weight numbers, the rules of unseen sums, the sound and the help mode; "次へ(&U)" cuts the
// history to the range and opens the sum window, or the count window when the sum is not
// restricted; "手動更新(&W)" opens the manual update window (frm_add_data.h).
//
// The window is created anew for every run of the workflow and refuses any close the program
// itself has not allowed (gClosingDataWindow). Its code is split by feature: settings.cpp (the
// settings shown and set by the controls), load.cpp (the load and the close), next.cpp
// ("次へ(&U)") and manual_update.cpp ("手動更新(&W)" and the manual update window).
#pragma once
#include <string>
#include <vector>

#include "forms/form.h"

namespace kz::data_window {

class frmData : public forms::Form {
 public:
  frmData() : Form(design()) {}
  static const forms::FormDesign& design();

  template <class T>
  using Ctl = forms::Ctl<T>;
  template <class T>
  using CtlArray = forms::CtlArray<T>;
  using Label = forms::Label;
  using CommandButton = forms::CommandButton;
  using CheckBox = forms::CheckBox;
  using OptionButton = forms::OptionButton;
  using UpDown = forms::UpDown;

  // --- Frame1 "データ数": the data range ----------------------------------------------------------
  Ctl<forms::Frame> Frame1{this, "Frame1"};
  CtlArray<OptionButton> Option1{this, "Option1"};  // 総データ, 指定回数データ, 第何回以降
  Ctl<Label> lblNewKaisu{this, "lblNewKaisu"};      // 第N回: the newest draw
  Ctl<Label> lblDatasu{this, "lblDatasu"};
  Ctl<UpDown> UpDown11{this, "UpDown11"};
  Ctl<Label> Label22{this, "Label22"};              // 回分データ
  Ctl<Label> Label1{this, "Label1"};                // 第
  CtlArray<Label> lblKaisuIkou{this, "lblKaisuIkou"};
  CtlArray<UpDown> updKaisuIkou{this, "updKaisuIkou"};
  Ctl<Label> Label3{this, "Label3"};                // 回以降

  // --- Frame2 "曜日データ" ----------------------------------------------------------------------------
  Ctl<forms::Frame> Frame2{this, "Frame2"};
  CtlArray<OptionButton> Option3{this, "Option3"};  // 月木データ, 月データ, 木データ

  // --- Frame7 "乱数": the random source ---------------------------------------------------------------
  Ctl<forms::Frame> Frame7{this, "Frame7"};
  CtlArray<OptionButton> Option5{this, "Option5"};  // π, フィボナッチ, either

  // --- Frame9: the weight numbers -------------------------------------------------------------------
  Ctl<forms::Frame> Frame9{this, "Frame9"};
  Ctl<CheckBox> Check4{this, "Check4"};             // show the numbers at "予想"
  Ctl<forms::TextBox> Text2{this, "Text2"};         // the entry box
  Ctl<Label> Label25{this, "Label25"};              // 5～99
  Ctl<CommandButton> Command5{this, "Command5"};    // リストに追加(&I)
  Ctl<forms::ListBox> List1{this, "List1"};         // the weight list
  Ctl<CommandButton> Command9{this, "Command9"};    // 1行削除(&K)
  Ctl<CommandButton> Command4{this, "Command4"};    // リセット(&J)
  Ctl<Label> Label6{this, "Label6"};                // N/10
  Ctl<Label> Label23{this, "Label23"};              // 10個まで

  // --- Frame4 "ランダム度合" and Frame6 "サウンド" -----------------------------------------------------
  Ctl<forms::Frame> Frame4{this, "Frame4"};
  Ctl<Label> Label2{this, "Label2"};
  Ctl<UpDown> UpDown1{this, "UpDown1"};
  Ctl<Label> Label4{this, "Label4"};                // 1～9999
  Ctl<forms::Frame> Frame6{this, "Frame6"};
  Ctl<CheckBox> Check5{this, "Check5"};

  // --- Frame5: the favourite word --------------------------------------------------------------------
  Ctl<forms::Frame> Frame5{this, "Frame5"};
  Ctl<CheckBox> Check2{this, "Check2"};             // use the word
  Ctl<forms::TextBox> Text1{this, "Text1"};
  Ctl<Label> Label7{this, "Label7"};                // N/10
  Ctl<CommandButton> Command7{this, "Command7"};    // リセット(&N)

  // --- Frame3 "シャッフルロジック" ------------------------------------------------------------------------
  Ctl<forms::Frame> Frame3{this, "Frame3"};
  CtlArray<OptionButton> Option6{this, "Option6"};  // シャッフル1, シャッフル2

  // --- Frame8 "過去にない総数": the rules of unseen sums (their values: settings_rules.h) ------------
  Ctl<forms::Frame> Frame8{this, "Frame8"};
  Ctl<CheckBox> Check3{this, "Check3"};
  // First row: "lbl001 > 総数 Or 総数 > lbl002 を lbl003 分の1の確率で追加".
  Ctl<Label> lbl001{this, "lbl001"};
  Ctl<UpDown> UpDown4{this, "UpDown4"};
  Ctl<Label> Label24{this, "Label24"};
  Ctl<Label> lbl002{this, "lbl002"};
  Ctl<UpDown> UpDown5{this, "UpDown5"};
  Ctl<Label> Label21{this, "Label21"};
  Ctl<Label> lbl003{this, "lbl003"};
  Ctl<UpDown> UpDown6{this, "UpDown6"};
  Ctl<Label> Label27{this, "Label27"};
  // Second row, the same sentence with its own values.
  Ctl<Label> lbl_001{this, "lbl_001"};
  Ctl<UpDown> UpDown7{this, "UpDown7"};
  Ctl<Label> Label28{this, "Label28"};
  Ctl<Label> lbl_002{this, "lbl_002"};
  Ctl<UpDown> UpDown8{this, "UpDown8"};
  Ctl<Label> Label30{this, "Label30"};
  Ctl<Label> lbl_003{this, "lbl_003"};
  Ctl<UpDown> UpDown9{this, "UpDown9"};
  Ctl<Label> Label32{this, "Label32"};
  // Third row: "上記以外の総数を lbl004 分の1の確率で追加".
  Ctl<Label> Label33{this, "Label33"};
  Ctl<Label> lbl004{this, "lbl004"};
  Ctl<UpDown> UpDown10{this, "UpDown10"};
  Ctl<Label> Label35{this, "Label35"};

  // --- bottom row ----------------------------------------------------------------------------------------
  Ctl<CheckBox> Check1{this, "Check1"};             // 総数に拘らない(&R)
  Ctl<CommandButton> Command8{this, "Command8"};    // ？
  Ctl<CommandButton> Command3{this, "Command3"};    // 終了(&X)
  Ctl<CommandButton> Command6{this, "Command6"};    // 手動更新(&W)
  Ctl<CommandButton> Command2{this, "Command2"};    // メモ(&V)
  Ctl<CommandButton> Command1{this, "Command1"};    // 次へ(&U)
  CtlArray<OptionButton> Option2{this, "Option2"};  // ＩＥで開く, ＵＲＬをクリップボードにコピー

  // --- for the other parts of the folder -------------------------------------------------------------
  // The weight list loses its selection: any click elsewhere drops it, so that "1行削除(&K)"
  // removes only an item the user has just selected.
  void clearWeightSelection();
  // lblNewKaisu names gLatestDrawNumber when that is above 0.
  void showLatestDraw();
  // The weight list's items, in list order.
  std::vector<std::string> weightItems();

  // Window heights (outer, twips) of the two layouts, and the bottom row's top in the short one.
  static constexpr int kFullHeight = 7800;
  static constexpr int kShortHeight = 5385;
  static constexpr int kShortRowTop = 4080;

 protected:
  void bind() override;

 private:
  // --- settings (settings.cpp) -----------------------------------------------------------------------
  void bindSettings();
  // The load's settings display: the stored values into the controls (the help mode apart).
  void showStoredSettings();
  // The help mode into its option buttons and the help buttons' tooltips.
  void showHelpSetting();
  void Check1_Click();
  void Check3_Click();
  void setRuleControlsEnabled(bool enabled);
  void Option1_Click(int index);
  void Option2_Click(int index);
  void Option6_MouseMove();
  void updKaisuIkou_Change(int index);
  void UpDown11_Change();
  void UpDown1_Change();
  void unseenRule_Change(std::size_t rule);
  void Text1_Change();
  void Command7_Click();
  void Text2_Change();
  void Command5_Click();
  void Command9_Click();
  void Command4_Click();
  void List1_MouseDown();
  void Command8_Click();
  void Command2_Click();
  void Command3_Click();
  void refreshWeightCounter(bool recolour);

  // --- load and close (load.cpp) ---------------------------------------------------------------------
  void bindLoad();
  void Form_Load();
  // The load's steps; false once it has ended the program or stopped.
  bool runLoad();
  bool obtainHistory(int lineCount);
  void resetMainWindow();
  void Form_QueryUnload(forms::EventArgs& e);
  // The controls' settings copied back into their variables (the close and "次へ(&U)").
  void storeWeightList();

  // --- "次へ(&U)" (next.cpp) -----------------------------------------------------------------------
  void bindNext();
  void Command1_Press();
  void prcDataWindowNext();
  // The steps of the command; false when it ended without opening the next window.
  bool runNext();
  bool takeWordAndWeights();
  bool cutToRange();
  bool loadDigits();
  void openNextStep();
  void goBack();

  // --- "手動更新(&W)" (manual_update.cpp) -------------------------------------------------------------
  void bindManualUpdate();
  void Command6_Click();

  // The normal top of the bottom row, recorded at the load before any setting is applied.
  int mBottomRowTop = 0;
  // This load's settings display has run to its end: only then do the controls hold the
  // settings, and only then does the close copy them back. A display cut short counts as not
  // shown, since a part-filled weight list would store fewer numbers than were saved.
  bool mSettingsShown = false;
};

// The window's one instance.
frmData& dataForm();

// Registers the data-count window and the manual update window.
void registerForms();

}  // namespace kz::data_window
