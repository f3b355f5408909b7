// The please-wait window: a small borderless window kept in front of all others while long
// work runs inside an event handler. It can be dragged by its surface; its buttons only set
// the flags the running work tests after each pump (cancel, end the program, skip the
// feasibility check). Whoever shows it unloads it; it never closes itself.
#pragma once
#include "forms/form.h"

namespace kz::shared_windows {

class frmWait : public forms::Form {
 public:
  frmWait() : Form(design()) {}
  static const forms::FormDesign& design();

  forms::Ctl<forms::Label> Label1{this, "Label1"};
  forms::Ctl<forms::Label> Label2{this, "Label2"};   // the caller's explanation
  forms::Ctl<forms::Label> Label3{this, "Label3"};   // a progress text
  forms::Ctl<forms::CommandButton> cmdSkip{this, "cmdSkip"};
  forms::Ctl<forms::CommandButton> Command1{this, "Command1"};
  forms::Ctl<forms::Shape> Shape1{this, "Shape1"};

  // The caption that turns the cancel button into an end-the-program button.
  static constexpr const char* kQuitCaption = "終了(&A)";

 protected:
  void bind() override;

 private:
  void surface_MouseDown();
  void Command1_Click();
};

// Unloads the please-wait window when it is loaded; nothing otherwise.
void closeWaitWindow();

}  // namespace kz::shared_windows
