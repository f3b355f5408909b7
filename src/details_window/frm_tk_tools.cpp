// The statistics window's editing tools: selecting weights (a click, all, by threshold, none),
// plus, minus and set on the selected ones, counting again, the checks of the three value
// boxes, the two spin buttons, and the close, memo and help buttons. A weight is selected when
// its label is orange; nothing else records it.
#include <functional>

#include "core/help_page.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "details_window/frm_tk.h"
#include "forms/runtime.h"
#include "platform/numbers.h"

namespace kz::details_window {

namespace {
// Selection is read only from this colour and kSelected. A weight box counts as selected only when
// its back colour equals kSelected exactly.
constexpr forms::Color kUnselected = 0xFFFFFF;

// A command under the guard that first clears gDrillDownBusy (most of the window's commands do).
void guardedClearingDrillDown(const std::function<void()>& command) {
  // A boost started by a mouse press sets gDrillDownBusy so that Command3's following Click is
  // skipped. These commands reset that flag before they run.
  g.gDrillDownBusy = 0;
  runGuarded(command);
}
}  // namespace

void frmTk::bindTools() {
  using forms::Event;
  // A label with any colour other than kUnselected becomes kUnselected, and only a white one
  // becomes selected.
  const auto toggle = [this](int k) {
    lblB(k)->setBackColor(lblB(k)->backColor() == kUnselected ? kSelected : kUnselected);
  };
  // The number caption and the weight box share index k, so a click on either toggles the same
  // weight.
  on(lblA, Event::Click, toggle);
  on(lblB, Event::Click, toggle);
  on(Command6, Event::Click, [this] {
    guardedClearingDrillDown([this] {
      forms::doEvents();
      for (int k = 0; k < kNumbers; ++k) lblB(k)->setBackColor(kSelected);
    });
  });
  on(Command7, Event::Click, [this] { guardedClearingDrillDown([this] { prcClearLabelSelection(); }); });
  // Unlike most commands, this one does not clear gDrillDownBusy. It clears every selection first,
  // then selects each weight at or above gTkThreshold. For example, with a threshold of 5, weights
  // 4, 5 and 9 leave only the last two selected.
  on(Command12, Event::Click, [this] {
    runGuarded([this] {
      prcClearLabelSelection();
      forms::doEvents();
      const Weights w = weights();
      for (int k = 0; k < kNumbers; ++k)
        if (w[static_cast<std::size_t>(k)] >= g.gTkThreshold) lblB(k)->setBackColor(kSelected);
    });
  });
  on(Command4, Event::Click, [this] { guardedClearingDrillDown([this] { edit(EditKind::Plus, *Text1); }); });
  on(Command5, Event::Click, [this] { guardedClearingDrillDown([this] { edit(EditKind::Minus, *Text2); }); });
  // Like Command12, the set command runs without clearing gDrillDownBusy.
  on(Command9, Event::Click, [this] { runGuarded([this] { edit(EditKind::Set, *Text3); }); });
  on(Command8, Event::Click, [this] {
    guardedClearingDrillDown([this] {
      // Clearing comes before the refill, which recounts the shown draws and rewrites the loop
      // count, the three boxes and the threshold from the globals.
      prcClearLabelSelection();
      prcFillStatistics();
      closeWaitAndTell("デフォルトに戻しました。", forms::kInformation);
    });
  });
  on(Text1, Event::Change, [this] { checkBox(*Text1); });
  on(Text2, Event::Change, [this] { checkBox(*Text2); });
  on(Text3, Event::Change, [this] { checkBox(*Text3); });
  on(UpDown1, Event::Change, [this] {
    // The value is written to the global, so prcFillStatistics shows it again the next time the
    // window fills.
    g.gTkLoopCount = static_cast<std::uint8_t>(UpDown1->value());
    Label1->setCaption(num::str(std::int64_t{UpDown1->value()}));
  });
  on(UpDown2, Event::Change, [this] {
    g.gTkThreshold = static_cast<std::int16_t>(UpDown2->value());
    Label3->setCaption(num::str(std::int64_t{UpDown2->value()}));
  });
  on(Command1, Event::Click, [this] {
    guardedClearingDrillDown([this] {
      // A running boost checks mBoostStop after each loop and stops there. QueryUnload sets the
      // same flag as well.
      mBoostStop = 1;
      unload();
    });
  });
  // The memo and help buttons run outside runGuarded here.
  on(Command2, Event::Click, [] { prcMemoButton(DrillDown::Cleared); });
  on(Command11, Event::Click, [] { prcPageButton(helpPageUrl(), DrillDown::Cleared); });
}

void frmTk::prcClearLabelSelection() {
  forms::doEvents();
  for (int k = 0; k < kNumbers; ++k) lblB(k)->setBackColor(kUnselected);
}

// Collects the selected indices and their current weights as two parallel lists. If checkEdit
// refuses, its message is shown and no caption changes. Otherwise each selected weight's caption
// is replaced by editedCaption, applied to its own old value and the box's text.
void frmTk::edit(EditKind kind, const forms::TextBox& box) {
  const std::string text = box.text();
  std::vector<int> chosen;
  std::vector<long long> values;
  const Weights w = weights();
  for (int k = 0; k < kNumbers; ++k)
    if (lblB(k)->backColor() == kSelected) {
      chosen.push_back(k);
      values.push_back(w[static_cast<std::size_t>(k)]);
    }
  forms::doEvents();
  if (const char* refusal = checkEdit(kind, text, values).refusal) {
    closeWaitAndTell(refusal, forms::kInformation);
    return;
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) lblB(chosen[i])->setCaption(editedCaption(kind, values[i], text));
}

void frmTk::checkBox(forms::TextBox& box) {
  // Accepted text stays as typed. Either refusal shows its message and then empties the box.
  switch (checkValueBox(box.text())) {
    case BoxCheck::Accepted:
      return;
    case BoxCheck::NotDigits:
      closeWaitAndTell(kNotDigitsMessage, forms::kInformation);
      break;
    case BoxCheck::OutOfRange:
      closeWaitAndTell(kOutOfRangeMessage, forms::kInformation);
      break;
  }
  box.setText("");
}

}  // namespace kz::details_window
