// The probability settings window's selection: a row by a click on its number or weight, all
// rows or none, the rows at or above a threshold, the N largest weights with coin flips for the
// ties, and the emphasis loop that raises the largest weights step by step.
#include <algorithm>

#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/state.h"
#include "core/window_access.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "tool_windows/frm_est.h"

namespace kz::tool_windows {

using forms::Event;
using namespace est_frame;

namespace {

bool stopped() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

// Int(Rnd x 2 + 1) after the stirring and a reseed from the timer.
int stirredCoin() {
  prcReseedRandom();
  services().random->reseedFromTimer();
  return static_cast<int>(services().random->between1And(2));
}

}  // namespace

void frmEst::bindSelection() {
  const auto toggle = [this](int i) { setSelected(i, lblD(i)->backColor() == kRowUnselected); };
  on(lblC, Event::Click, toggle);
  on(lblD, Event::Click, toggle);
  on(Command9, Event::Click, [this] {
    runEstCommand(*this, kUsual, [this] {
      for (int i = 0; i < kNumbers; ++i) setSelected(i, true);
    });
  });
  on(Command11, Event::Click, [this] { runEstCommand(*this, kUsual, [this] { clearSelection(); }); });
  on(Command10, Event::Click, &frmEst::Command10_Click);
  on(Command14, Event::Click, [this] { runEstCommand(*this, kUsual, [this] { prcSelectTopWeights(); }); });
  // One mouse click runs the loop once, on the press; the keyboard's Click runs it too.
  onPressCommand(Command17, [this] { runEstCommand(*this, kKeepsDrillDown, [this] { prcEmphasiseTopWeights(); }); });
}

void frmEst::Command10_Click() {
  runEstCommand(*this, kKeepsDrillDown, [this] {
    const int threshold = static_cast<int>(num::val(Label1->caption()));
    for (int i = 0; i < kNumbers; ++i) setSelected(i, weight(i) >= threshold);
  });
}

void frmEst::prcSelectTopWeights() {
  clearSelection();
  const int n = static_cast<int>(num::val(Label2->caption()));
  const CoinFlip flip = [this] {
    forms::doEvents();
    return coin ? coin() : stirredCoin();
  };
  const Selection top = selectTopWeights(weights(), n, flip, stopped);
  for (int i = 0; i < kNumbers; ++i)
    if (top[static_cast<std::size_t>(i)]) setSelected(i, true);
}

void frmEst::prcEmphasiseTopWeights() {
  if (core::windowList("frmMain", "List1").listCount() > kMaxPoolItems)
    return closeWaitAndTell("確率のリストが限界値近くになりました。", forms::kInformation);
  const Weights w = weights();
  if (std::all_of(w.begin(), w.end(), [](int x) { return x == 1; }))
    closeWaitAndTell("すべての表示が1又は同じ数値の場合は完全なランダムによる偏りのない確率の設定になります。",
                     forms::kInformation);
  const int rank = g.gEstEmphasisRank;
  const int saved = UpDown2->value();
  const CoinFlip flip = [this] { return coin ? coin() : stirredCoin(); };
  for (int v = 0, step = 0; step < rank && v < rank && !stopped(); ++step) {
    forms::doEvents();
    v = nextEmphasisCount(v, rank, flip);
    UpDown2->setValue(v);
    prcSelectTopWeights();
    prcRaiseSelectedWeights();
  }
  UpDown2->setValue(saved);
  Label2->setCaption(num::str(std::int64_t{saved}));
  if (g.gStopProcessing == 1) {
    g.gStopProcessing = 0;
    closeWaitAndTell("実行中にエラーしました。", forms::kWarning);
  }
}

}  // namespace kz::tool_windows
