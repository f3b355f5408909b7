// 設定１: the numbers decided in advance and the odd/even split.
//
// Option1 switches the fixed numbers on or off, Option2 chooses how many (one group of
// gFixedNumbers per count), and each number has a label and a spin; the labels, not the
// spins, are the window's record of the numbers ("次へ(&P)" and the close read them back).
// Option3's index is the odd/even code. The load puts the stored values in; a spin it writes
// at gWorkflowStep 3 selects the options of its group, so the load keeps the count and the
// switch aside around those writes.
#include <exception>
#include <string>

#include "core/condition_codes.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/numbers.h"

namespace kz::count_window {

using forms::Event;

void frmKosu::bindFixedNumbersPage() {
  on(Option1, Event::Click, &frmKosu::Option1_Click);
  on(Option2, Event::Click, &frmKosu::Option2_Click);
  on(Option3, Event::Click, &frmKosu::Option3_Click);
  on(lblI, Event::Click, &frmKosu::lblI_Click);
  on(uPd, Event::Change, &frmKosu::uPd_Change);
  // A number's spin chooses its count (selectCountOption), and a count switches the numbers on.
  for (int mode = 0; mode < static_cast<int>(kFixedCountCaptions.size()); ++mode)
    for (int element : fixedNumberGroup(mode))
      selectsOption(uPd.name() + "(" + std::to_string(element) + ")", "Option2(" + std::to_string(mode) + ")");
  selectsOption(Option2.name(), "Option1(1)");
}

namespace {

constexpr int kFixedCounts = static_cast<int>(kFixedCountCaptions.size());

}  // namespace

void frmKosu::Option1_Click() {
  if (Option1(0)->value()) {
    g.gFixedNumbersOn = 0;
    for (int k = 0; k < kFixedCounts; ++k) Option2(k)->setValue(false);
  } else if (Option1(1)->value()) {
    g.gFixedNumbersOn = 1;
    if (g.gFixedNumbersMode < kFixedCounts) Option2(g.gFixedNumbersMode)->setValue(true);
    if (firstSelected(Option2, 0, kFixedCounts) < 0) Option2(0)->setValue(true);
  }
}

void frmKosu::Option2_Click() {
  const int k = firstSelected(Option2, 0, kFixedCounts);
  if (k < 0) return;
  g.gFixedNumbersMode = static_cast<std::uint8_t>(k);
  if (!Option1(0)->value()) return;
  // Choosing a count while "none decided" is selected switches the numbers on and shows the
  // group's numbers as they are stored.
  Option1(1)->setValue(true);
  for (int element : fixedNumberGroup(k)) {
    lblI(element)->setCaption(num::str(std::int64_t{g.gFixedNumbers[element]}));
    uPd(element)->setValue(g.gFixedNumbers[element]);
  }
}

void frmKosu::Option3_Click() {
  const int k = firstSelected(Option3, 0, static_cast<int>(kOddEvenCaptions.size()));
  if (k >= 0) g.gOddEvenMode = static_cast<std::uint8_t>(k);
}

void frmKosu::selectCountOption(int element) {
  const int mode = fixedNumberGroupOf(element);
  if (mode >= 0) Option2(mode)->setValue(true);
}

void frmKosu::lblI_Click(int index) {
  runGuarded([this, index] { selectCountOption(index); });
}

void frmKosu::uPd_Change(int index) {
  if (g.gWorkflowStep != 3) return;
  const int v = uPd(index)->value();
  lblI(index)->setCaption(num::format00(v));
  g.gFixedNumbers[index] = static_cast<std::uint8_t>(v);
  selectCountOption(index);
}

// Load steps 6 and 7. A failing statement among the number writes is passed over, so one
// unreadable number does not end the load.
void frmKosu::loadFixedNumbers() {
  const std::uint8_t keptMode = g.gFixedNumbersMode;
  const std::uint8_t keptOn = g.gFixedNumbersOn;
  forms::doEvents();
  for (int i = 0; i < 10; ++i) {
    try {
      const int n = corrected(g.gFixedNumbers[i], kFixedNumberRange);
      lblI(i)->setCaption(num::format00(n));
      uPd(i)->setValue(n);
    } catch (const std::exception&) {
    }
  }
  g.gFixedNumbersMode = keptMode;
  g.gFixedNumbersOn = keptOn;

  if (g.gFixedNumbersOn == 0) {
    Option1(0)->setValue(true);
  } else if (g.gFixedNumbersOn == 1) {
    Option1(1)->setValue(true);
    if (g.gFixedNumbersMode < kFixedCounts) Option2(g.gFixedNumbersMode)->setValue(true);
  }
}

// Load steps 10 and 11: with the sum restricted, the splits its parity rules out are not
// offered, and a stored split among them falls back to none; a code above 16 becomes 16.
void frmKosu::loadOddEven() {
  if (g.gIgnoreSum != 1)
    for (int code : oddEvenCodesRuledOut(g.gTargetSum)) Option3(code)->setEnabled(false);
  constexpr int kLast = static_cast<int>(kOddEvenCaptions.size()) - 1;
  Option3(g.gOddEvenMode <= kLast - 1 ? g.gOddEvenMode : kLast)->setValue(true);
  forms::doEvents();
  if (g.gOddEvenMode <= kLast) {
    forms::OptionButton* chosen = Option3(g.gOddEvenMode);
    (chosen->enabled() ? chosen : Option3(0))->setValue(true);
  }
}

// "次へ(&P)" step 12: the count and the group's numbers from its labels, whether or not the
// numbers are switched on; the other groups keep their values.
void frmKosu::readFixedNumbers() {
  const int k = firstSelected(Option2, 0, kFixedCounts);
  if (k < 0) return;
  g.gFixedNumbersMode = static_cast<std::uint8_t>(k);
  for (int element : fixedNumberGroup(k)) g.gFixedNumbers[element] = labelByte(*lblI(element));
}

}  // namespace kz::count_window
