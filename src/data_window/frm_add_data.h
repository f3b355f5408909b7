// The manual update window: the newest draw entered by hand between a draw and the server's
// update. "追加更新する(&C)" puts the six numbers at the head of the history as a new draw;
// "書き変え(&B)" replaces the newest draw by them. Opened by the data-count window's
// "手動更新(&W)", which stays disabled while this window is open. Its handlers are in
// manual_update.cpp, its rules in manual_update_rules.h.
#pragma once
#include <string>
#include <string_view>

#include "data_window/manual_update_rules.h"
#include "forms/form.h"

namespace kz::data_window {

class frmAddData : public forms::Form {
 public:
  frmAddData() : Form(design()) {}
  static const forms::FormDesign& design();

  using CommandButton = forms::CommandButton;

  // --- the six numbers: white labels "01".."43" with their spins --------------------------------
  forms::CtlArray<forms::Label> lblS{this, "lblS"};
  forms::CtlArray<forms::UpDown> updS{this, "updS"};

  // --- commands -------------------------------------------------------------------------------------
  forms::Ctl<CommandButton> Command4{this, "Command4"};  // ？
  forms::Ctl<CommandButton> Command5{this, "Command5"};  // メモ(&D)
  forms::Ctl<CommandButton> Command1{this, "Command1"};  // 追加更新する(&C)
  forms::Ctl<CommandButton> Command3{this, "Command3"};  // 書き変え(&B)
  forms::Ctl<CommandButton> Command2{this, "Command2"};  // 閉じる(&A)

 protected:
  void bind() override;

 private:
  void Form_Load();
  void Form_QueryUnload();
  void updS_Change(int index);
  void Command1_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  // The commands' steps; each returns where it ends the command.
  void addDraw();
  void overwriteDraw();
  SixNumbers numbers();
  // Both questions asked while the labels still show the designed 01 to 06; true after two Yes.
  bool confirmDesignedNumbers(std::string_view question, std::string_view again);
  // The history as the file has it now; false, after its message, when the file fails.
  bool rereadHistory();
  // The history made `history`, its sums computed and the file written; false when the sums
  // or the write failed, with the history and the sums back as the file has them.
  bool saveHistory(std::string history, std::string_view saveFailedMessage);
};

}  // namespace kz::data_window
