// The window shown when the program has no main window registered yet.
#pragma once
#include "forms/form.h"

namespace kz::app {

class frmPlaceholder : public forms::Form {
 public:
  frmPlaceholder() : Form(design()) {}
  static const forms::FormDesign& design();
  forms::Ctl<forms::Label> Label1{this, "Label1"};
};

}  // namespace kz::app
