// 設定5: the feasibility check's settings, and the box below the pages that lifts the sum.
//
// The two boxes of the check are coupled so that listing the samples is never on while the
// check itself is off. The sum box is hidden for the window's whole life; only the main
// window's way back ticks it, when the sum is not restricted.
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"

namespace kz::count_window {

using forms::Event;

namespace {

constexpr int kFewestSamples = 6000, kMostSamples = 10000;

}  // namespace

void frmKosu::bindCheckSettingsPage() {
  on(Check5, Event::Click, &frmKosu::Check5_Click);
  on(Check6, Event::Click, &frmKosu::Check6_Click);
  on(Check7, Event::Click, &frmKosu::Check7_Click);
}

void frmKosu::Check5_Click() {
  if (Check5->value() == 0) {
    g.gSkipFeasibilityCheck = 1;
    Check6->setValue(0);
  } else {
    g.gSkipFeasibilityCheck = 0;
  }
}

void frmKosu::Check6_Click() {
  if (Check6->value() == 1) {
    g.gFeasibilityAddToList = 1;
    Check5->setValue(1);
  } else {
    g.gFeasibilityAddToList = 0;
  }
}

void frmKosu::Check7_Click() {
  const bool ignored = Check7->value() == 1;
  g.gIgnoreSum = ignored ? 1 : 0;
  Label16->setVisible(!ignored);
  Command3->setToolTipText(ignored ? "「データ数決定画面」に戻ります" : "「総数決定画面」に戻ります");
}

// Load steps 25 and 26. A sample count outside the spin's range (a damaged settings file)
// becomes the designed count the label shows.
void frmKosu::loadCheckSettingsPage() {
  Check5->setValue(g.gSkipFeasibilityCheck == 0 ? 1 : 0);
  Check8->setValue(g.gRareSumWarning == 1 ? 1 : 0);
  Check6->setValue(g.gFeasibilityAddToList == 1 ? 1 : 0);
  if (g.gFeasibilitySampleCount >= kFewestSamples && g.gFeasibilitySampleCount <= kMostSamples) {
    Label39->setCaption(num::str(std::int64_t{g.gFeasibilitySampleCount}));
  } else {
    g.gFeasibilitySampleCount = labelInt16(*Label39);
  }
  UpDown20->setValue(g.gFeasibilitySampleCount);
}

}  // namespace kz::count_window
