/*
 * Builds and runs the weight-number pop-up: ten borderless buttons stacked in one column,
 * captioned on load from gWeightList, each non-zero weight followed by its access key. Loading
 * disables and hides the main window. Choosing a captioned button by click or mouse press parses
 * the number back from its caption, turns it into gWordValue through weightNumberValue and unloads
 * the form. Any unload, whether or not a button was chosen, re-enables and shows the main window
 * and sets gWeightPopupDone, which runPredictCommand waits on.
 */
#include "main_window/frm_fav.h"

#include <string>

#include "core/state.h"
#include "main_window/frm_main.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::main_window {

using forms::Event;

namespace {

// Button i sits at top i * 375, so the form is 10 * 375 = 3750 twips high.
constexpr int kButtons = 10;
constexpr int kButtonHeight = 375;
constexpr int kWidth = 1500;
constexpr forms::Color kHover = 0xC0FFC0;
constexpr forms::Color kWhite = 0xFFFFFF;
// The access key of each button: Alt+Q chooses cmdFav(0) ... Alt+Z cmdFav(9).
constexpr const char* kAccessSuffix[kButtons] = {"(&Q)", "(&R)", "(&S)", "(&T)", "(&U)",
                                                 "(&V)", "(&W)", "(&X)", "(&Y)", "(&Z)"};

std::vector<forms::ControlDesign> buttons() {
  std::vector<forms::ControlDesign> c;
  for (int i = 0; i < kButtons; ++i)
    c.emplace_back(forms::ControlType::CommandButton, "cmdFav", i, "", 0, i * kButtonHeight, kWidth, kButtonHeight,
                   "", std::vector<forms::Setting>{{"Style", 1}, {"BackColor", static_cast<int>(kWhite)}});
  return c;
}

}  // namespace

std::uint8_t weightNumberValue(int weight) {
  // Negative weights give 0 and 0..9 give themselves; larger weights use only their outer digits,
  // so 27 gives 2 + 7 = 9 and 105 gives 1 + 5 = 6.
  if (weight <= 9) return static_cast<std::uint8_t>(weight < 0 ? 0 : weight);
  const std::string digits = std::to_string(weight);
  return static_cast<std::uint8_t>((digits.front() - '0') + (digits.back() - '0'));
}

const forms::FormDesign& frmFav::design() {
  static const forms::FormDesign d{"frmFav",
                                   "",
                                   0,
                                   0,
                                   kWidth,
                                   kButtons * kButtonHeight,
                                   // No title bar, but the system's close keystroke still closes it.
                                   {{"BorderStyle", 0}, {"MinButton", false}, {"MaxButton", false},
                                    {"ShowInTaskbar", false}, {"StartUpPosition", 2}},
                                   buttons()};
  return d;
}

void frmFav::bind() {
  on(Event::Load, &frmFav::Form_Load);
  // Runs on any close, including the system's close keystroke, so the main window returns and the
  // wait loop ends even when nothing was chosen; gWordValue then keeps its earlier value.
  on(Event::QueryUnload, [] {
    frmMain& main = mainForm();
    main.setEnabled(true);
    main.show();
    g.gWeightPopupDone = 1;
  });
  on(cmdFav, Event::Click, &frmFav::cmdFav_Choose);
  on(cmdFav, Event::MouseDown, &frmFav::cmdFav_Choose);
  on(cmdFav, Event::MouseMove, &frmFav::cmdFav_MouseMove);
}

void frmFav::Form_Load() {
  // Reset on load so that only this pop-up's close ends the wait.
  g.gWeightPopupDone = 0;
  setTopmost(true);
  frmMain& main = mainForm();
  main.setEnabled(false);
  main.hide();
  for (int i = 0; i < kButtons; ++i) {
    // Button i shows entry i + 1 of gWeightList; a zero weight leaves the caption empty, which
    // makes that button inert.
    const int weight = g.gWeightList[i + 1];
    if (weight != 0) cmdFav(i)->setCaption(num::str(std::int64_t{weight}) + kAccessSuffix[i]);
  }
}

void frmFav::cmdFav_Choose(int index) {
  const std::string caption = cmdFav(index)->caption();
  // An empty caption does nothing, and the pop-up stays open.
  if (caption.empty()) return;
  const std::size_t paren = text::inStr(caption, "(");
  // The number is the text before "(", with a caption without one read whole; for "27(&T)" the
  // parenthesis is found at 3, the left 2 characters "27" give 27, and gWordValue becomes 9.
  const double weight = num::val(paren > 0 ? text::left(caption, paren - 1) : caption);
  g.gWordValue = weightNumberValue(static_cast<int>(weight));
  unload();
}

void frmFav::cmdFav_MouseMove(int index) {
  const bool filled = !cmdFav(index)->caption().empty();
  // Only the hovered button gets the hover colour, and only when it has a caption; every other
  // button returns to white, so hovering an empty button clears them all.
  for (int i = 0; i < kButtons; ++i) cmdFav(i)->setBackColor(filled && i == index ? kHover : kWhite);
}

}  // namespace kz::main_window
