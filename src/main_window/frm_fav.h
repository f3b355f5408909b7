// The weight-number pop-up: one button per weight number of the data-count window; the
// number picked sets gWordValue (how many shuffle passes the prediction makes), then the
// pop-up closes and the prediction starts.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/form.h"

namespace kz::main_window {

class frmFav : public forms::Form {
 public:
  frmFav() : Form(design()) {}
  static const forms::FormDesign& design();

  forms::CtlArray<forms::CommandButton> cmdFav{this, "cmdFav"};  // cmdFav(0) .. cmdFav(9)

 protected:
  void bind() override;

 private:
  void Form_Load();
  void cmdFav_Choose(int index);
  void cmdFav_MouseMove(int index);
};

// The word value a weight number gives: itself up to 9, else its first digit plus its last.
std::uint8_t weightNumberValue(int weight);

}  // namespace kz::main_window
