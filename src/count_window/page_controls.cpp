// What works alike wherever it stands on the pages: the on/off boxes, each switching one
// variable; the fourteen spin buttons, each writing its value label and variable (and, for
// an interval-sum value, selecting its mode's option); the clicks on value and caption labels
// that select the option or tick the box of their row; the three combo boxes, whose text is
// their code's item or falls back to item 0 at once; and the mouse forwarders that tidy the
// selections after a release and put the table's hover colours back.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/condition_codes.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"

namespace kz::count_window {

using forms::Event;

namespace {

// On/off boxes: ticked sets the variable to 1, anything else to 0.
struct Switch {
  const char* box;
  std::uint8_t ModuleState::*variable;
};
constexpr Switch kSwitches[] = {
    {"Check1", &ModuleState::gMinGapOn},      {"Check2", &ModuleState::gMaxGapOn},
    {"Check3", &ModuleState::gSkipPastDraws}, {"Check4", &ModuleState::gExcludeOn},
    {"Check8", &ModuleState::gRareSumWarning}, {"Check10", &ModuleState::gChooseFromOn},
};

// A spin button, its value label and its variable (a byte or a 16-bit number); the interval-sum
// spins also select the option of their mode.
struct Spin {
  std::string spin;
  std::string label;
  std::uint8_t ModuleState::*byte = nullptr;
  std::int16_t ModuleState::*word = nullptr;
  int option = -1;
};

const std::vector<Spin>& spins() {
  static const std::vector<Spin> table = [] {
    std::vector<Spin> t;
    for (const IntervalSumValue& v : intervalSumValues()) t.push_back({v.spin, v.label, v.variable, nullptr, v.mode});
    t.push_back({"UpDown18", "Label33", &ModuleState::gMinGap});
    t.push_back({"UpDown19", "Label34", &ModuleState::gMaxGap});
    t.push_back({"UpDown1", "lblPrb", &ModuleState::gAdjacencyPercent});
    t.push_back({"UpDown20", "Label39", nullptr, &ModuleState::gFeasibilitySampleCount});
    t.push_back({"UpDown21", "Label58", nullptr, &ModuleState::gAnalysisThreshold});
    return t;
  }();
  return table;
}

// A click on a label selects the option or ticks the box of its row; it never clears one.
struct LabelClick {
  const char* label;
  const char* target;  // "Option4(k)" or a check box
};
constexpr LabelClick kLabelClicks[] = {
    {"Label15", "Option4(1)"}, {"Label17", "Option4(2)"}, {"Label18", "Option4(2)"}, {"Label19", "Option4(2)"},
    {"Label12", "Option4(5)"}, {"Label13", "Option4(5)"}, {"Label14", "Option4(5)"}, {"Label20", "Option4(6)"},
    {"Label21", "Option4(6)"}, {"Label22", "Option4(6)"}, {"Label10", "Option4(7)"}, {"Label32", "Option4(8)"},
    {"Label33", "Check1"},     {"Label35", "Check1"},     {"Label34", "Check2"},     {"Label36", "Check2"},
};

// A combo box and its code, the index of its item (the load fills the items). Adjacency's
// percentage controls serve its rolled codes only.
struct ComboCode {
  const char* combo;
  std::uint8_t ModuleState::*code;
};
constexpr ComboCode kCombos[] = {
    {"Combo1", &ModuleState::gCarryOverMode},
    {"Combo2", &ModuleState::gAdjacencyMode},
    {"Combo3", &ModuleState::gAverageUpDownMode},
};

// The controls whose mouse release only tidies the selections, and those whose pointer moves
// only put the head rows' colours back.
constexpr const char* kTidyOnMouseUp[] = {
    "Check1",  "Check2",  "Check3",  "Check4",  "Check5",  "Check6",   "Check7",   "Check8",   "Check9",
    "Check10", "Check11", "Command1", "Command3", "Command16", "Frame1", "Frame2",  "Frame3",   "Frame4",
    "Frame6",  "Frame7",  "Frame8",  "Frame9",  "Frame10", "Frame11",  "Frame12",  "Frame14",  "Label1",
    "Label10", "Label12", "Label13", "Label14", "Label15", "Label16",  "Label17",  "Label18",  "Label19",
    "Label20", "Label21", "Label22", "Label30", "Label31", "Label33",  "Label34",  "Label35",  "Label36",
    "Label37", "Label39", "Label40", "Label41", "Label42", "Label50",  "Label73",  "Label74",  "lblPrb",
    "lblSevenCheck", "UpDown1", "UpDown2", "UpDown3", "UpDown11", "UpDown12", "UpDown13", "UpDown14",
    "UpDown15", "UpDown16", "UpDown17", "UpDown18", "UpDown19", "UpDown20", "UpDown21", "Option1", "Option2",
    "Option3", "Option4", "lblI", "uPd"};
constexpr const char* kHoverResetOnMouseMove[] = {"Command1", "Command3", "Command4", "UpDown21"};

}  // namespace

void frmKosu::bindPageControls() {
  for (const Switch& s : kSwitches) {
    on(s.box, Event::Click, [this, s] {
      auto* box = dynamic_cast<forms::CheckBox*>(control(s.box));
      g.*s.variable = box && box->value() == 1 ? 1 : 0;
    });
  }
  for (const Spin& s : spins()) {
    on(s.spin, Event::Change, [this, name = s.spin] { spin_Change(name); });
    if (s.option >= 0) selectsOption(s.spin, "Option4(" + std::to_string(s.option) + ")");
  }
  for (const LabelClick& c : kLabelClicks) on(c.label, Event::Click, [this, c] { valueLabel_Click(c.label); });
  for (const ComboCode& c : kCombos) {
    on(c.combo, Event::Change, [this, c] { combo_Change(c.combo); });
    on(c.combo, Event::Click, [this, c] { combo_Change(c.combo); });
  }
}

void frmKosu::bindMouseForwarders() {
  for (const char* name : kTidyOnMouseUp) on(name, Event::MouseUp, [this] { prcTidyAfterMouseUp(); });
  for (const char* name : kHoverResetOnMouseMove) on(name, Event::MouseMove, [this] { prcResetHoverColours(); });
}

void frmKosu::spin_Change(std::string_view name) {
  for (const Spin& s : spins()) {
    if (s.spin != name) continue;
    auto* spin = dynamic_cast<forms::UpDown*>(control(s.spin));
    auto* label = dynamic_cast<forms::Label*>(control(s.label));
    if (!spin || !label) return;
    const int value = spin->value();
    label->setCaption(num::str(std::int64_t{value}));
    if (s.byte) g.*s.byte = static_cast<std::uint8_t>(value);
    if (s.word) g.*s.word = static_cast<std::int16_t>(value);
    if (s.option >= 0) Option4(s.option)->setValue(true);
    return;
  }
}

void frmKosu::valueLabel_Click(std::string_view label) {
  for (const LabelClick& c : kLabelClicks) {
    if (label != c.label) continue;
    if (auto* option = dynamic_cast<forms::OptionButton*>(control(c.target))) option->setValue(true);
    if (auto* box = dynamic_cast<forms::CheckBox*>(control(c.target))) {
      if (box->value() != 1) box->setValue(1);
    }
    return;
  }
}

int firstSelected(const forms::CtlArray<forms::OptionButton>& options, int from, int to) {
  for (int i = from; i < to; ++i)
    if (options(i)->value()) return i;
  return -1;
}

void showComboCode(forms::ComboBox& combo, std::span<const std::string_view> items, std::uint8_t& code) {
  for (std::string_view item : items) combo.addItem(item);
  if (code >= items.size()) code = 0;
  combo.setText(items[code]);
}

void frmKosu::combo_Change(std::string_view name) {
  for (const ComboCode& c : kCombos) {
    if (name != c.combo) continue;
    auto* combo = dynamic_cast<forms::ComboBox*>(control(c.combo));
    if (!combo) return;
    const std::string typed = combo->text();
    int code = 0;
    while (code < combo->listCount() && combo->list(code) != typed) ++code;
    if (code == combo->listCount()) {
      // Anything but an item's exact text gives way to item 0 at once.
      code = 0;
      combo->setText(combo->list(0));
    }
    g.*c.code = static_cast<std::uint8_t>(code);
    if (c.code == &ModuleState::gAdjacencyMode) {
      const bool rolled = code >= kFirstRolledAdjacency;
      for (forms::Control* percent : {control("lblPrb"), control("UpDown1"), control("Label1")})
        if (percent) percent->setEnabled(rolled);
    }
    return;
  }
}

}  // namespace kz::count_window
