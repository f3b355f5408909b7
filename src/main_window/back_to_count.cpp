// "戻る(&D)": back to the count window, which stayed loaded and hidden since it handed its
// conditions over. The main window returns to its state before the hand-over, and the count
// window's condition controls are written back from the condition variables; each write runs
// the control's own handler there, which keeps the variable and the control in step.
#include <span>
#include <string>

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

// A value forced into its range; `fallback` stands in for one outside it.
std::uint8_t inRange(std::uint8_t& v, int lo, int hi, int fallback) {
  if (v < lo || v > hi) v = static_cast<std::uint8_t>(fallback);
  return v;
}

// A spin button of the count window and the label that shows its value.
void writeSpin(std::string_view updown, std::string_view label, int value) {
  countControl<forms::UpDown>(updown).setValue(value);
  countControl<forms::Label>(label).setCaption(num::str(std::int64_t{value}));
}

// The interval-sum values each mode writes: variable, range, value for one outside it, spin, label.
struct IntervalValue {
  std::uint8_t ModuleState::*variable;
  int lo, hi, fallback;
  const char* updown;  // "" when only the label shows the value
  const char* label;
};
struct IntervalMode {
  int mode;
  IntervalValue values[2];
  int count;
};
const IntervalMode kIntervalModes[] = {
    {1, {{&ModuleState::gIntervalSumFixed, 5, 42, 5, "UpDown13", "Label15"}}, 1},
    {2,
     {{&ModuleState::gIntervalSumLow, 5, 41, 5, "UpDown14", "Label17"},
      {&ModuleState::gIntervalSumHigh, 6, 42, 6, "UpDown15", "Label19"}},
     2},
    {5,
     {{&ModuleState::gIntervalSumOddLow, 5, 39, 5, "UpDown11", "Label12"},
      {&ModuleState::gIntervalSumOddHigh, 7, 41, 7, "UpDown12", "Label14"}},
     2},
    {6,
     {{&ModuleState::gIntervalSumEvenLow, 6, 40, 6, "UpDown16", "Label20"},
      {&ModuleState::gIntervalSumEvenHigh, 8, 42, 8, "UpDown17", "Label22"}},
     2},
    {7, {{&ModuleState::gIntervalSumOnesDigit, 0, 9, 2, "UpDown2", "Label10"}}, 1},
    {8, {{&ModuleState::gIntervalSumTensDigit, 0, 4, 2, "", "Label32"}}, 1},
};

// The items of the count window's condition combo boxes, by code.
constexpr const char* kCarryOverItems[] = {
    "伝承するかどうか決めない", "一つも伝承しない",   "少なくとも一つ伝承する", "少なくとも二つ伝承する",
    "少なくとも三つ伝承する",   "少なくとも四つ伝承する", "少なくとも五つ伝承する", "確実に一つ伝承する",
    "確実に二つ伝承する",       "確実に三つ伝承する", "確実に四つ伝承する",     "確実に五つ伝承する"};
constexpr const char* kAverageItems[] = {
    "平均上下で決めない", "U6D0",    "U5D1",    "U4D2",    "U3D3",    "U2D4",    "U1D5",    "U0D6",
    "U5以上",             "U4以上",  "U3以上",  "U2以上",  "U1以上",  "U1以下",  "U2以下",  "U3以下",
    "U4以下",             "U5以下",  "Uが奇数", "Uが偶数", "U1～U5", "U1～U4", "U1～U3", "U1～U2",
    "U2～U5",             "U2～U4", "U2～U3", "U3～U5", "U3～U4", "U4～U5"};
constexpr const char* kAdjacencyItems[] = {
    "隣接するかどうか決めない", "一つも隣接しない", "一つ隣接する",     "二つ隣接する",       "三つ隣接する",
    "四つ隣接する",             "五つ隣接する",     "一つ以上隣接する", "確率で一つ隣接する", "確率で一つも隣接しない"};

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
  if (g.gIgnoreSum != 1) {
    // An odd sum of six numbers has an odd count of odd numbers, an even sum an even count.
    static constexpr int kEvenOddCounts[] = {1, 3, 5, 7};  // all, two, four and no odd numbers
    static constexpr int kOddOddCounts[] = {2, 4, 6};      // one, three and five odd numbers
    const bool oddSum = g.gTargetSum % 2 != 0;
    for (int i : oddSum ? std::span<const int>(kEvenOddCounts) : std::span<const int>(kOddOddCounts))
      option("Option3", i).setEnabled(false);
  }
  option("Option3", g.gOddEvenMode > 15 ? 16 : g.gOddEvenMode).setValue(true);
  forms::doEvents();
  if (g.gOddEvenMode <= 16) {
    forms::OptionButton& chosen = option("Option3", g.gOddEvenMode);
    (chosen.enabled() ? chosen : option("Option3", 0)).setValue(true);
  }

  // Interval sum.
  if (g.gIntervalSumMode != 0) g.gIntervalSumMode = g.gSavedIntervalSumMode;
  const int mode = g.gIntervalSumMode;
  bool written = mode == 0 || mode == 3 || mode == 4;
  if (written) option("Option4", mode).setValue(true);
  for (const IntervalMode& m : kIntervalModes) {
    if (m.mode != mode) continue;
    option("Option4", mode).setValue(true);
    for (int i = 0; i < m.count; ++i) {
      const IntervalValue& v = m.values[i];
      const int value = inRange(g.*v.variable, v.lo, v.hi, v.fallback);
      if (*v.updown) {
        writeSpin(v.updown, v.label, value);
      } else {
        countControl<forms::Label>(v.label).setCaption(num::str(std::int64_t{value}));
      }
    }
    written = true;
  }
  if (!written) {
    option("Option4", 9).setValue(true);
    forms::TextBox& list = countControl<forms::TextBox>("Text2");
    const std::string& listText = g.gIntervalSumListText.str();
    list.setText(listText);
    if (!isBlank(listText)) list.setText(text::rtrim(listText));
  }

  // Carry-over and above/below average.
  if (g.gCarryOverMode < std::size(kCarryOverItems))
    countControl<forms::ComboBox>("Combo1").setText(kCarryOverItems[g.gCarryOverMode]);
  countControl<forms::ComboBox>("Combo3")
      .setText(kAverageItems[std::min<std::size_t>(g.gAverageUpDownMode, std::size(kAverageItems) - 1)]);

  // Gaps.
  writeSpin("UpDown18", "Label33", inRange(g.gMinGap, 1, 8, 1));
  countControl<forms::CheckBox>("Check1").setValue(g.gMinGapOn == 1 ? 1 : 0);
  writeSpin("UpDown19", "Label34", inRange(g.gMaxGap, 10, 38, 38));
  countControl<forms::CheckBox>("Check2").setValue(g.gMaxGapOn == 1 ? 1 : 0);

  // Excluded numbers.
  countControl<forms::CheckBox>("Check4").setValue(g.gExcludeOn == 1 ? 1 : 0);
  if (!isBlank(g.gExcludedListText.str()))
    countControl<forms::TextBox>("Text1").setText(text::rtrim(g.gExcludedListText.str()));

  // Adjacency.
  forms::ComboBox& adjacency = countControl<forms::ComboBox>("Combo2");
  if (g.gAdjacencyMode < std::size(kAdjacencyItems)) adjacency.setText(kAdjacencyItems[g.gAdjacencyMode]);
  adjacency.setSelLength(0);
  if (g.gAdjacencyMode < 8) {
    countControl<forms::Label>("lblPrb").setEnabled(false);
    countControl<forms::UpDown>("UpDown1").setEnabled(false);
    countControl<forms::Label>("Label1").setEnabled(false);
  }
  const int percent = inRange(g.gAdjacencyPercent, 1, 100, 50);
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
