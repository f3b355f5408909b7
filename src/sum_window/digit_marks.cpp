// The statistics frame's marks and single lotteries, the shells over single_lottery.h: a click
// on a count or its caption toggles the count's mark, each group's "クリアー" clears its marks,
// and each group's "単独抽選" draws one value weighted by the counts and marks it. A lottery
// runs under the please-wait window with this window disabled and its caption saying so; one
// mouse click runs one lottery.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "shared_windows/frm_wait.h"
#include "sum_window/frm_sosu.h"
#include "sum_window/single_lottery.h"

namespace kz::sum_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

// The control name of an id: "lblMtb" of "lblMtb(3)".
std::string_view baseName(std::string_view id) { return id.substr(0, id.find('(')); }

}  // namespace

void frmSosu::bindDigitMarks() {
  // Array elements share one handler per array, so each control name is bound once and finds
  // its pair by the clicked id.
  std::vector<std::string_view> bound;
  for (const MarkPair& pair : kMarkPairs) {
    for (std::string_view id : {pair.caption, pair.count}) {
      const std::string_view base = baseName(id);
      if (std::find(bound.begin(), bound.end(), base) != bound.end()) continue;
      bound.push_back(base);
      on(base, Event::Click, [this, base](forms::EventArgs& e) {
        const std::string clicked =
            e.index < 0 ? std::string(base) : std::string(base) + "(" + std::to_string(e.index) + ")";
        for (const MarkPair& p : kMarkPairs) {
          if (clicked != p.caption && clicked != p.count) continue;
          forms::Label& count = core::windowLabel(name(), p.count);
          count.setBackColor(toggledMark(count.backColor()));
        }
      });
    }
  }
  for (std::size_t i = 0; i < kDigitGroups.size(); ++i) {
    on(kDigitGroups[i].clearButton, Event::Click, [this, i] {
      g.gDrillDownBusy = 0;
      runGuarded([this, i] {
        prcResetHoverColours();
        clearMarks(i);
      });
    });
    onPressCommand(kDigitGroups[i].lotteryButton, [this, i] { runGuarded([this, i] { runSingleLottery(i); }); });
  }
}

void frmSosu::clearMarks(std::size_t group) {
  // The units and tens let pending input in first, and a stop then leaves the marks alone.
  if (kDigitGroups[group].placeholders) {
    forms::doEvents();
    if (g.gStopProcessing == 1 || g.gQuitRequested == 1) return;
  }
  for (const LabelColour& c : clearedMarks(kDigitGroups[group])) core::windowLabel(name(), c.label).setBackColor(c.colour);
}

void frmSosu::runSingleLottery(std::size_t groupIndex) {
  const DigitGroup& group = kDigitGroups[groupIndex];
  setEnabled(false);
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  prcWaitFormLoaded(wait.name());
  const std::string kept = caption();
  setCaption(kept + std::string(kLotteryCaptionSuffix));
  prcResetHoverColours();
  clearMarks(groupIndex);

  std::vector<int> counts;
  for (const MarkPair& pair : group.pairs()) counts.push_back(countFromCaption(core::windowLabel(name(), pair.count).caption()));
  const LotteryDraw draw = drawSingleLottery(group, counts, defaultRandomWalk());
  switch (draw.end) {
    case LotteryDraw::End::Marked:
      core::windowLabel(name(), draw.label).setBackColor(kMarked);
      break;
    case LotteryDraw::End::NoData:
      closeWaitAndTell(kNoDataMessage, forms::kInformation);
      break;
    case LotteryDraw::End::Cancelled:
      g.gStopProcessing = 0;
      closeWaitAndTell(group.cancelMessage, forms::kInformation);
      break;
  }

  setCaption(kept);
  setEnabled(true);
  closeWaitWindow();
  g.gStopProcessing = 0;
}

}  // namespace kz::sum_window
