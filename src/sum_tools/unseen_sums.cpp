// "過去にない総数を追加(&F)": the grid rebuilt from the main window's pool of all sums, where the
// sum window put the never-drawn sums it admitted once each; in the mode "過去にある数値＋X(&E)"
// every sum that came in the range first gains X occurrences. Each run starts from the pool
// again, so running it twice gives the same grid.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "shared_windows/frm_wait.h"
#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_sdata_parts.h"

namespace kz::sum_tools {

using forms::Event;

namespace {

constexpr std::string_view kMainWindow = "frmMain";

int sumIn(std::string_view item) {
  const auto v = num::strict(item);
  if (!v) throw std::runtime_error("a pool item that is no number");
  return static_cast<int>(*v);
}

}  // namespace

void frmSdata::bindUnseenSums() {
  on(Command13, Event::Click, [this] { prcAddUnseenSumsToGrid(); });
  on(Command13, Event::MouseMove, [this] {
    if (g.gAddUnseenSums == 0) Command13->setToolTipText(kUnseenNeedsTickToolTip);
  });
  on(Option5, Event::Click, [this] {
    g.gSdataUnseenAddMode = Option5(0)->value() ? 0 : 1;
    prcClearAllColours();
  });
  on(UpDown6, Event::Change, [this] {
    g.gSdataUnseenAddX = static_cast<std::uint8_t>(UpDown6->value());
    Label49->setCaption(num::str(static_cast<std::int64_t>(UpDown6->value())));
    Option5(1)->setValue(true);
    prcClearAllColours();
  });
  selectsOption(UpDown6.name(), "Option5(1)");
}

void frmSdata::prcAddUnseenSumsToGrid() {
  g.gDrillDownBusy = 0;
  if (g.gCommandBusy == 1) return;
  prcClearAllColours();
  if (g.gAddUnseenSums == 0) {
    closeWaitAndTell(std::string(kUnseenNeedsTickToolTip) + "。", forms::kInformation);
    return;
  }
  g.gCommandBusy = 1;
  forms::ListBox& scratch = core::windowList(kMainWindow, "List2");
  try {
    scratch.clear();
    // Every occurrence; sorted here rather than in the scratch list, which stays empty.
    std::vector<int> sums;
    const forms::ListBox& pool = core::windowList(kMainWindow, "lst1All");
    bool stopped = false;
    for (int i = 0; i < pool.listCount() && !stopped; ++i) {
      forms::doEvents();
      sums.push_back(sumIn(pool.list(i)));
      stopped = closingOrQuit();
    }
    if (!stopped && g.gSdataUnseenAddMode == 1) {
      const forms::ListBox& past = core::windowList(kMainWindow, "lstTempAll");
      for (int pass = 0; pass < g.gSdataUnseenAddX && !stopped; ++pass) {
        std::string before;
        for (int i = 0; i < past.listCount(); ++i) {
          forms::doEvents();
          const std::string item = past.list(i);
          if (item != before) sums.push_back(sumIn(item));
          before = item;
        }
        stopped = closingOrQuit();
      }
    }
    if (!stopped) {
      std::sort(sums.begin(), sums.end());
      const std::vector<SumCount> runs = countRuns(sums);
      mColumns = static_cast<std::uint8_t>(columnCountFor(static_cast<int>(runs.size())));
      if (layOutSumGrid(grid(), mColumns, closingOrQuit) && writeSumEntries(grid(), runs, closingOrQuit))
        showDataCount(static_cast<long long>(sums.size()));
    }
  } catch (const std::exception&) {
    shared_windows::closeWaitWindow();
    tell("「過去にない総数」を追加中にエラーしました。", forms::kWarning);
  }
  grid().setRedraw(true);
  scratch.clear();
  g.gCommandBusy = 0;
}

}  // namespace kz::sum_tools
