// The condition summary's switches: switching a condition off sets its variable to its off
// value, switching it on puts back the value the count window handed over.
#include <string>

#include "core/condition_codes.h"
#include "core/state.h"
#include "main_window/frm_main.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::main_window {

namespace {

constexpr forms::Color kOnColour = 0xC0FFFF;
constexpr forms::Color kOffColour = 0xFFFFFF;
constexpr forms::Color kRed = 0xFF;

// A summary text as the panel shows it. Fixed-width texts hold blanks after the text, and
// zero characters while no hand-over has set them; neither belongs on the panel.
std::string shown(std::string_view s, bool trimmed) {
  std::string out;
  for (char c : s)
    if (c != '\0') out += c;
  return trimmed ? text::trim(out) : out;
}

// One row of the switch table. `variable` becomes its saved copy (or 1 when there is no
// saved copy) when ticked, 0 when unticked.
struct SummarySwitch {
  const char* box;
  const char* shape;
  const char* label;
  std::uint8_t ModuleState::*variable;
  std::uint8_t ModuleState::*saved;
  std::string (*tickedText)();
  const char* untickedText;
};

std::string fixedNumbersText();

const SummarySwitch kSwitchTable[] = {
    {"chkKigu", "Shape16", "lblKigu", &ModuleState::gOddEvenMode, &ModuleState::gSavedOddEvenMode,
     [] { return shown(g.gSummaryOddEvenText.str(), true); }, "奇と偶を決めない"},
    {"chkDensyo", "Shape21", "lblDensyou", &ModuleState::gCarryOverMode, &ModuleState::gSavedCarryOverMode,
     [] { return shown(g.gSummaryCarryOverText.str(), true); }, "伝承するかどうか決めない"},
    {"chkAve", "Shape22", "lblAveUd", &ModuleState::gAverageUpDownMode, &ModuleState::gSavedAverageUpDownMode,
     [] { return shown(g.gSummaryAverageText.str(), true); }, "平均上下で決めない"},
    {"chkRinsetu", "Shape25", "lblRinsetu", &ModuleState::gAdjacencyMode, &ModuleState::gSavedAdjacencyMode,
     [] { return shown(g.gSummaryAdjacencyText.str(), true); }, "隣接するかどうか決めない"},
    {"chkKankaku", "Shape19", "lblKankakugoukei", &ModuleState::gIntervalSumMode, &ModuleState::gSavedIntervalSumMode,
     [] { return shown(g.gSummaryIntervalSumText, false); }, "数値は決めておかない"},
    {"chkKankakuSyo", "Shape20", "lblSaisyo", &ModuleState::gMinGapOn, nullptr,
     [] { return shown(g.gSummaryMinGapText.str(), true); }, "チェックなし"},
    {"chkKankakuDai", "Shape28", "lblSaidai", &ModuleState::gMaxGapOn, nullptr,
     [] { return shown(g.gSummaryMaxGapText.str(), true); }, "チェックなし"},
    {"chkJogai", "Shape23", "lblJgi", &ModuleState::gExcludeOn, nullptr,
     [] { return shown(g.gSummaryExcludedText, false); }, "チェックなし"},
    {"chkKmr", "Shape15", "lblSeven", &ModuleState::gChooseFromOn, nullptr,
     [] { return shown(g.gSummaryChooseFromText, true); }, "チェックなし"},
    {"chkRandKotoba", "Shape26", "lblFav", &ModuleState::gUseFavouriteWord, nullptr,
     [] { return shown(g.gSummaryWordText.str(), true); }, "チェックなし"},
    {"chkKakodeme", "Shape24", "lblSame", &ModuleState::gSkipPastDraws, nullptr, [] { return std::string("有効"); },
     "無効"},
    {"chkSkobetu", "Shape18", "lblKobetu", &ModuleState::gFixedNumbersOn, nullptr, fixedNumbersText,
     "数値は決めておかない"},
};

// The fixed numbers of the switch's layout: mode 3 and any unknown mode show four.
std::span<const int> switchLayout() {
  const std::span<const int> elements = fixedNumberGroup(g.gFixedNumbersMode);
  return elements.empty() ? fixedNumberGroup(3) : elements;
}

std::string fixedNumbersText() {
  std::vector<std::string> numbers;
  for (int element : switchLayout()) numbers.push_back(num::format00(g.gFixedNumbers[element]));
  return text::join(numbers, ",");
}

}  // namespace

void frmMain::summarySwitch_Click(std::string_view name) {
  for (const SummarySwitch& row : kSwitchTable) {
    if (name != row.box) continue;
    auto* box = dynamic_cast<forms::CheckBox*>(control(row.box));
    auto* label = dynamic_cast<forms::Label*>(control(row.label));
    forms::Control* shape = control(row.shape);
    if (!box || !label || !shape) return;
    const bool ticked = box->value() == 1;
    g.*row.variable = ticked ? (row.saved ? g.*row.saved : std::uint8_t{1}) : std::uint8_t{0};
    label->setCaption(ticked ? row.tickedText() : std::string(row.untickedText));
    if (name == "chkKmr") label->setToolTipText(ticked ? g.gSummaryChooseFromTip : std::string());
    if (name == "chkSkobetu") showFixedNumbersOfSwitch(ticked);
    box->setBackColor(ticked ? kOnColour : kOffColour);
    shape->setBackColor(ticked ? kOnColour : kOffColour);
    break;
  }
  prcCloseWordEditor();
}

// The number balls follow the fixed-number switch: the fixed numbers in the first balls with
// red rims, "?" and white rims for the rest.
void frmMain::showFixedNumbersOfSwitch(bool ticked) {
  const std::span<const int> elements = ticked ? switchLayout() : std::span<const int>{};
  for (int i = 0; i < 6; ++i) {
    const bool fixed = i < static_cast<int>(elements.size());
    numberLabel(i).setCaption(fixed ? num::format00(g.gFixedNumbers[elements[static_cast<std::size_t>(i)]]) : "?");
    numberRim(i).setFillColor(fixed ? kRed : kOffColour);
  }
}

void frmMain::Check1_Click() {
  const bool ticked = Check1->value() == 1;
  if (ticked) {
    g.gIgnoreSum = 0;
    if (g.gSavedTargetSum > 0) g.gTargetSum = g.gSavedTargetSum;
    lblSosu->setCaption(num::str(std::int64_t{g.gTargetSum}));
  } else {
    g.gIgnoreSum = 1;
    lblSosu->setCaption("なし");
  }
  Check1->setBackColor(ticked ? kOnColour : kOffColour);
  Shape9->setBackColor(ticked ? kOnColour : kOffColour);
  updateBackCommand();
  prcCloseWordEditor();
}

void frmMain::Check2_Click() {
  const bool ticked = Check2->value() == 1;
  g.gMultiPrediction = ticked ? 1 : 0;
  Check2->setBackColor(ticked ? kOnColour : kOffColour);
  Shape30->setFillColor(ticked ? kOnColour : kOffColour);
  Label24->setBackColor(ticked ? kOnColour : kOffColour);
  prcCloseWordEditor();
}

}  // namespace kz::main_window
