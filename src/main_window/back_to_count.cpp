// "戻る(&D)": back to the count window, which stayed loaded and hidden since it handed its
// conditions over. The main window returns to its state before the hand-over, and the count
// window's condition controls are written back from the condition variables; each write runs
// the control's own handler there, which keeps the variable and the control in step.
#include <string>

#include "core/condition_codes.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::main_window {

namespace {

constexpr std::string_view kCount = "frmKosu";

template <class T>
T& countControl(std::string_view id) {
  return core::windowControl<T>(kCount, id);
}
forms::OptionButton& option(std::string_view name, int index) {
  return countControl<forms::OptionButton>(std::string(name) + "(" + std::to_string(index) + ")");
}

// A spin button of the count window and the label that shows its value.
void writeSpin(std::string_view updown, std::string_view label, int value) {
  countControl<forms::UpDown>(updown).setValue(value);
  countControl<forms::Label>(label).setCaption(num::str(std::int64_t{value}));
}

bool isBlank(std::string_view s) { return text::trim(s).empty(); }

void writeConditions() {
  // Sum.
  if (g.gIgnoreSum != 0) {
    countControl<forms::CheckBox>("Check7").setValue(1);
    countControl<forms::Label>("Label16").setVisible(false);
  } else {
    countControl<forms::Label>("Label16").setVisible(true);
  }

  // Fixed numbers: which buttons, not the numbers themselves.
  if (g.gFixedNumbersOn == 0) {
    option("Option1", 0).setValue(true);
  } else if (g.gFixedNumbersOn == 1) {
    option("Option1", 1).setValue(true);
    if (g.gFixedNumbersMode <= 3) option("Option2", g.gFixedNumbersMode).setValue(true);
  }

  // Odd/even: the splits that cannot give the sum's parity are not offered.
  if (g.gIgnoreSum != 1)
    for (int i : oddEvenCodesRuledOut(g.gTargetSum)) option("Option3", i).setEnabled(false);
  option("Option3", g.gOddEvenMode > 15 ? 16 : g.gOddEvenMode).setValue(true);
  forms::doEvents();
  if (g.gOddEvenMode <= 16) {
    forms::OptionButton& chosen = option("Option3", g.gOddEvenMode);
    (chosen.enabled() ? chosen : option("Option3", 0)).setValue(true);
  }

  // Interval sum: the option of the mode, then its values. The tens digit goes to its label
  // only; its spin keeps what it showed.
  if (g.gIntervalSumMode != 0) g.gIntervalSumMode = g.gSavedIntervalSumMode;
  const int mode = g.gIntervalSumMode < kIntervalSumListMode ? g.gIntervalSumMode : kIntervalSumListMode;
  option("Option4", mode).setValue(true);
  for (const IntervalSumValue& v : intervalSumValues()) {
    if (v.mode != mode) continue;
    const int value = corrected(g.*v.variable, v.range);
    if (v.variable != &ModuleState::gIntervalSumTensDigit) countControl<forms::UpDown>(v.spin).setValue(value);
    countControl<forms::Label>(v.label).setCaption(num::str(std::int64_t{value}));
  }
  if (mode == kIntervalSumListMode) {
    forms::TextBox& list = countControl<forms::TextBox>("Text2");
    const std::string& listText = g.gIntervalSumListText.str();
    list.setText(listText);
    if (!isBlank(listText)) list.setText(text::rtrim(listText));
  }

  // Carry-over and above/below average.
  if (g.gCarryOverMode < kCarryOverItems.size())
    countControl<forms::ComboBox>("Combo1").setText(kCarryOverItems[g.gCarryOverMode]);
  countControl<forms::ComboBox>("Combo3")
      .setText(kAverageUpDownItems[std::min<std::size_t>(g.gAverageUpDownMode, kAverageUpDownItems.size() - 1)]);

  // Gaps.
  writeSpin("UpDown18", "Label33", corrected(g.gMinGap, kMinGapRange));
  countControl<forms::CheckBox>("Check1").setValue(g.gMinGapOn == 1 ? 1 : 0);
  writeSpin("UpDown19", "Label34", corrected(g.gMaxGap, kMaxGapRange));
  countControl<forms::CheckBox>("Check2").setValue(g.gMaxGapOn == 1 ? 1 : 0);

  // Excluded numbers.
  countControl<forms::CheckBox>("Check4").setValue(g.gExcludeOn == 1 ? 1 : 0);
  if (!isBlank(g.gExcludedListText.str()))
    countControl<forms::TextBox>("Text1").setText(text::rtrim(g.gExcludedListText.str()));

  // Adjacency.
  forms::ComboBox& adjacency = countControl<forms::ComboBox>("Combo2");
  if (g.gAdjacencyMode < kAdjacencyItems.size()) adjacency.setText(kAdjacencyItems[g.gAdjacencyMode]);
  adjacency.setSelLength(0);
  if (g.gAdjacencyMode < kFirstRolledAdjacency) {
    countControl<forms::Label>("lblPrb").setEnabled(false);
    countControl<forms::UpDown>("UpDown1").setEnabled(false);
    countControl<forms::Label>("Label1").setEnabled(false);
  }
  const int percent = corrected(g.gAdjacencyPercent, kAdjacencyPercentRange);
  countControl<forms::Label>("lblPrb").setCaption(num::str(std::int64_t{percent}));
  countControl<forms::UpDown>("UpDown1").setValue(percent);

  // Past draws and choose-from.
  countControl<forms::CheckBox>("Check3").setValue(g.gSkipPastDraws == 1 ? 1 : 0);
  countControl<forms::CheckBox>("Check10").setValue(g.gChooseFromOn == 1 ? 1 : 0);
}

}  // namespace

void frmMain::Command4_Click() {
  prcCloseWordEditor();
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;

  forms::Form* count = core::windowForm(kCount);
  if (!count) {
    g.gCommandBusy = 0;
    return;
  }
  hide();
  count->show();
  g.gCountWindowState = 1;
  g.gWorkflowStep = 3;

  List2->clear();
  for (int i = 0; i < 6; ++i) {
    numberLabel(i).setCaption("?");
    numberRim(i).setFillColor(0xFFFFFF);
  }
  Shape14->setFillColor(forms::colors::kButtonFace);
  Label11->setCaption("");
  Command2->setBackColor(forms::colors::kButtonFace);
  disableConditionCommands();
  for (auto* label : {&lblDatasu, &lblYoubi, &lblSosu, &lblKigu, &lblKobetu, &lblKankakugoukei, &lblSaisyo,
                      &lblSaidai, &lblDensyou, &lblJgi, &lblRinsetu, &lblSame, &lblFav, &lblRansu})
    (*label)->setCaption("");

  writeConditions();
  g.gCommandBusy = 0;
}

}  // namespace kz::main_window
