// "赤色にする(&B)" and its settings: the thirteen conditions chosen by Option3, the eight spin
// buttons of their parameters (one handler for all, from the spin table), the two comma lists,
// and the command, which first takes every red mark away and then marks red the count of each
// sum that meets the chosen condition.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/box_text.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"
#include "sum_tools/sum_conditions.h"

namespace kz::sum_tools {

using forms::Event;

namespace {

constexpr int kExcludedSumsOption = 11;
constexpr int kExcludedDigitsOption = 12;

// The option button of a condition.
std::string conditionOption(int condition) { return "Option3(" + std::to_string(condition) + ")"; }

ConditionParameters storedParameters() {
  return {g.gSdataCountMin, g.gSdataCountMax, g.gSdataLastDigit, g.gSdataDigitSum,
          g.gSdataDigitCount, g.gSdataTensDigit, g.gSdataRangeLow, g.gSdataRangeHigh};
}

}  // namespace

void frmSdata::bindRedMarking() {
  on(Option3, Event::Click, [this] {
    const int k = firstSelected(Option3, kExcludedDigitsOption);
    g.gSdataCondition = static_cast<std::uint8_t>(k < 0 ? kExcludedDigitsOption : k);
  });
  for (std::size_t i = 0; i < kConditionSpins.size(); ++i) {
    on(kConditionSpins[i].spin, Event::Change, [this, i] { spinChanged(i); });
    selectsOption(kConditionSpins[i].spin, conditionOption(kConditionSpins[i].option));
  }
  on(Text2, Event::Change, [this] { listBoxChanged(kExcludedSumsOption, "Text2"); });
  on(Text3, Event::Change, [this] { listBoxChanged(kExcludedDigitsOption, "Text3"); });
  on(Text2, Event::Click, [this] { Option3(kExcludedSumsOption)->setValue(true); });
  on(Text3, Event::Click, [this] { Option3(kExcludedDigitsOption)->setValue(true); });
  selectsOption(Text2.name(), conditionOption(kExcludedSumsOption));
  selectsOption(Text3.name(), conditionOption(kExcludedDigitsOption));
  on(Command2, Event::Click, [this] {
    g.gDrillDownBusy = 0;
    prcMarkByCondition();
  });
}

void frmSdata::spinChanged(std::size_t i) {
  const SpinSetting& s = kConditionSpins[i];
  const int v = core::windowControl<forms::UpDown>(name(), s.spin).value();
  core::windowLabel(name(), s.label).setCaption(num::str(static_cast<std::int64_t>(v)));
  s.set(v);
  Option3(s.option)->setValue(true);
}

void frmSdata::listBoxChanged(int option, std::string_view box) {
  // The list as the settings file keeps it: an emoji, two units, would pass or fail the
  // lengths the list is checked by otherwise than the "?" a later run reads.
  if (keepAsCp932Keeps(core::windowControl<forms::TextBox>(name(), box))) return;  // its Change went on
  Option3(option)->setValue(true);
  forms::doEvents();
  const std::string t = core::windowControl<forms::TextBox>(name(), box).text();
  if (t.find_first_not_of("1234567890,") != std::string::npos)
    tell("数値とカンマ以外は使えません。", forms::kInformation);
}

void frmSdata::prcMarkByCondition() {
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  forms::Grid& gr = grid();
  const auto end = [&] {
    gr.setRedraw(true);
    g.gCommandBusy = 0;
  };
  try {
    gr.setRedraw(false);
    walkCells(1, [&](int r, int c) {
      if (gr.textMatrix(r, c).empty()) return Visit::EndAll;
      gr.setCellBackColorAt(r, c, kClearedCount);
      return Visit::Next;
    });
    if (closingOrQuit()) return end();

    const int k = [this] {
      const int first = firstSelected(Option3, kExcludedDigitsOption);
      return first < 0 ? kExcludedDigitsOption : first;
    }();
    const ConditionParameters p = storedParameters();
    ParsedEntries list;
    if (k == 10) {
      if (auto refusal = rangeRefusal(p.rangeLow, p.rangeHigh)) list.refusal = std::move(refusal);
    } else if (k == kExcludedSumsOption) {
      list = parseEntryList(Text2->text(), kExcludedSumsRules);
    } else if (k == kExcludedDigitsOption) {
      list = parseEntryList(Text3->text(), kExcludedDigitsRules);
    }
    if (list.refusal) {
      tell(*list.refusal, forms::kInformation);
      return end();
    }

    const SumCondition& condition = kSumConditions[static_cast<std::size_t>(k)];
    const bool listed = k == kExcludedSumsOption || k == kExcludedDigitsOption;
    walkCells(0, [&](int r, int c) {
      const std::string cell = gr.textMatrix(r, condition.cell == TestedCell::Count ? c + 1 : c);
      if (cell.empty()) return Visit::EndAll;
      if (listed) forms::doEvents();
      if (!num::isNumeric(cell)) throw std::runtime_error("a cell that is no number");
      if (condition.holds({cell, p, list.entries})) {
        gr.setCellBackColorAt(r, c + 1, kRedCount);
        Command3->setEnabled(true);
      }
      return Visit::Next;
    });
    end();
  } catch (const std::exception&) {
    gr.setRedraw(true);
    shared_windows::closeWaitWindow();
    g.gCommandBusy = 0;
    tell("「赤色にする」を実行中にエラーしました。", forms::kWarning);
  }
}

}  // namespace kz::sum_tools
