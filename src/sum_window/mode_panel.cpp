// The mode panel "総数の設定" and the loop count: eight ways of deciding the target sum, one
// option button per mode with its values in the same row. Every spin writes its value label and
// its process-wide variable and selects its row's mode; a click anywhere on a row selects the
// mode too. The selected row is black and the others grey, the odd/even pairs of the other
// modes lie under their picture boxes, and the fixed sum (mode 7) leaves nothing to shuffle.
//
// The windows that set the panel from code (the load, the sum distribution window) rely on
// these handlers: setting a spin or an option runs them as a user's change does.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/past_draw_table.h"
#include "core/variables.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "sum_window/frm_sosu.h"

namespace kz::sum_window {

namespace {

using forms::Event;

constexpr forms::Color kSelectedRow = 0x000000;
constexpr forms::Color kOtherRow = 0x808080;
constexpr int kNoMode = -1;
constexpr int kFixedSumMode = 7;

// A spin, the label that shows its value, the variable behind it and the mode it selects; the
// value the load puts in place of a stored one outside the spin's range. In the load's order.
struct PanelSpin {
  const char* spin;
  const char* label;
  const char* variable;
  int mode;
  int replacement;
};

constexpr PanelSpin kSpins[] = {
    {"UpDown1", "Label76", "gSumRangeLow", 1, 120},      {"UpDown2", "Label78", "gSumRangeHigh", 1, 170},
    {"UpDown3", "Label79", "gSumRange2Low", 2, 120},     {"UpDown4", "Label81", "gSumRange2High", 2, 170},
    {"UpDown5", "Label82", "gSumMode3Hundreds", 3, 1},   {"UpDown6", "Label84", "gSumMode3Ones", 3, 6},
    {"UpDown7", "Label86", "gSumMode5Hundreds", 5, 1},   {"UpDown8", "Label87", "gSumMode5Tens", 5, 7},
    {"UpDown9", "Label90", "gSumMode6Hundreds", 6, 1},   {"UpDown10", "Label91", "gSumMode6Tens", 6, 5},
    {"UpDown11", "Label93", "gSumFixedHundreds", 7, 1},  {"UpDown12", "Label94", "gSumFixedTens", 7, 7},
    {"UpDown13", "Label95", "gSumFixedOnes", 7, 5},      {"UpDown15", "Label113", "gSumMode4Ones", 4, 5},
};
// The loop count selects no mode; a stored 0 becomes its lowest value, anything else stays.
constexpr PanelSpin kLoopSpin = {"UpDown14", "Label104", "gSumLoopCount", kNoMode, 200000};

// The odd/even pairs (index 0 odd, 1 even), their variables and modes, and the picture box
// that covers each pair while another mode is selected.
struct ParityPair {
  const char* options;
  const char* variable;
  int mode;
  const char* picture;
};

constexpr ParityPair kParityPairs[] = {{"Option2", "gSumParity", 0, "Picture1"},
                                       {"Option3", "gSumRangeParity", 1, "Picture2"},
                                       {"Option4", "gSumDigitsParity", 6, "Picture3"}};

// Option 0 (odd) or 1 (even) of a pair.
forms::OptionButton& pairOption(std::string_view form, const ParityPair& p, int i) {
  return core::windowControl<forms::OptionButton>(form, std::string(p.options) + "(" + std::to_string(i) + ")");
}

// The option button of a mode.
std::string modeOption(int mode) { return "Option1(" + std::to_string(mode) + ")"; }

std::int64_t variable(const char* name) { return findVariable(name)->getNumber(g, 0); }
void setVariable(const char* name, std::int64_t v) { findVariable(name)->setNumber(g, 0, v); }

}  // namespace

void frmSosu::bindModePanel() {
  on(Option1, Event::Click, &frmSosu::Option1_Click);
  for (const ParityPair& p : kParityPairs) {
    on(p.options, Event::Click, [this, &p] {
      setVariable(p.variable, pairOption(name(), p, 1).value() ? 1 : 0);
      selectMode(p.mode);
    });
    selectsOption(p.options, modeOption(p.mode));
  }
  int mode = 0;
  for (const ModeRowControls& row : modeRowControls()) {
    for (const std::string& id : row.selecting) on(id, Event::Click, [this, mode] { selectMode(mode); });
    ++mode;
  }
  auto bindSpin = [this](const PanelSpin& s) {
    on(s.spin, Event::Change, [this, &s] {
      const int v = core::windowControl<UpDown>(name(), s.spin).value();
      core::windowLabel(name(), s.label).setCaption(num::str(std::int64_t{v}));
      setVariable(s.variable, v);
      if (s.mode != kNoMode) selectMode(s.mode);
    });
  };
  for (const PanelSpin& s : kSpins) {
    bindSpin(s);
    selectsOption(s.spin, modeOption(s.mode));
  }
  bindSpin(kLoopSpin);
}

int frmSosu::selectedMode() {
  for (int k = 0; k < Option1.count(); ++k)
    if (Option1(k)->value()) return k;
  return kNoMode;
}

void frmSosu::selectMode(int mode) {
  if (Option1.exists(mode)) Option1(mode)->setValue(true);
}

void frmSosu::Option1_Click() {
  const int k = selectedMode();
  if (k == kNoMode) return;
  g.gSumMode = static_cast<std::uint8_t>(k);
  int mode = 0;
  for (const ModeRowControls& row : modeRowControls()) {
    const forms::Color colour = mode == k ? kSelectedRow : kOtherRow;
    Option1(mode)->setForeColor(colour);
    for (const std::string& id : row.shaded)
      if (forms::Control* c = control(id)) c->setForeColor(colour);
    ++mode;
  }
  for (const ParityPair& p : kParityPairs) core::windowControl<PictureBox>(name(), p.picture).setVisible(k != p.mode);
  Command8->setEnabled(k != kFixedSumMode);
}

void frmSosu::prcShowSumSettings() {
  for (const ParityPair& p : kParityPairs) pairOption(name(), p, variable(p.variable) != 0 ? 1 : 0).setValue(true);
  for (const PanelSpin& s : kSpins) {
    auto& spin = core::windowControl<UpDown>(name(), s.spin);
    std::int64_t v = variable(s.variable);
    if (v < spin.min() || v > spin.max()) {
      v = s.replacement;
      setVariable(s.variable, v);
    }
    core::windowLabel(name(), s.label).setCaption(num::str(v));
    spin.setValue(static_cast<int>(v));
  }
  forms::doEvents();
  // A stored count outside the spin's range stays as it is: the spin holds its nearer end
  // quietly and the label shows the count.
  if (g.gSumLoopCount == 0) g.gSumLoopCount = kLoopSpin.replacement;
  Label104->setCaption(num::str(std::int64_t{g.gSumLoopCount}));
  UpDown14->setValue(g.gSumLoopCount);
}

void frmSosu::restoreSumMode(std::uint8_t mode) {
  g.gSumMode = mode;
  selectMode(mode);
}

}  // namespace kz::sum_window
