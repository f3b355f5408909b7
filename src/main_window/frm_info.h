// The notices window: shows the data server's current notice once. Ticking its box and
// closing it adds the notice to the notice log, so later start-ups do not show it again;
// closing it always makes the main window visible.
#pragma once
#include "forms/form.h"

namespace kz::main_window {

class frmInfo : public forms::Form {
 public:
  frmInfo() : Form(design()) {}
  static const forms::FormDesign& design();

  forms::Ctl<forms::TextBox> Text1{this, "Text1"};
  forms::Ctl<forms::CheckBox> Check1{this, "Check1"};
  forms::Ctl<forms::CommandButton> Command1{this, "Command1"};

 protected:
  void bind() override;

 private:
  void Command1_Click();
  void Text1_Change();
  void Form_QueryUnload();

  bool mClosing = false;  // from the start of the close on, edits of Text1 are left alone
};

}  // namespace kz::main_window
