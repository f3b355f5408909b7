/*
 * Builds the placeholder window's design once, on first call: a 5400 by 2100 form without minimize
 * or maximize buttons that holds one label with the notice text.
 */
#include "app/placeholder_form.h"

namespace kz::app {

const forms::FormDesign& frmPlaceholder::design() {
  using T = forms::ControlType;
  static const forms::FormDesign d{
      "frmPlaceholder",
      "Kazusora",
      0,
      0,
      5400,
      2100,
      {{"BorderStyle", 1}, {"StartUpPosition", 2}, {"MinButton", false}, {"MaxButton", false}},
      {{T::Label, "Label1", -1, "", 360, 480, 4560, 600, "メイン画面は後で追加されます。",
        {{"FontSize", 12}, {"Alignment", 2}}}}};
  return d;
}

}  // namespace kz::app
