// The sum window on the common fixture base: the real sum and please-wait windows, the
// windows of other folders it reaches by name stood in for (main window pools, data-count
// window, details window, pop-up menu, count window), the clock on the Friday afternoon after the newest
// bundled draw (Thursday 2025/09/25). buildTable() loads the window on a range of the bundled
// history.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_attributes.h"
#include "core/draw_history.h"
#include "core/next_draw_row.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "program_fixture.h"
#include "real_draws.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"
#include "sum_window/frm_sosu.h"

namespace kz::testing {

class SumWindowTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    forms::registerForm<shared_windows::frmWait>();
    forms::registerForm<sum_window::frmSosu>();
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<StandInDataWindow>();
    forms::registerForm<StandInDetailsWindow>();
    forms::registerForm<StandInMenuWindow>();
    forms::registerForm<StandInCountWindow>();
    moduleHooks().closeWaitWindow = [] { shared_windows::closeWaitWindow(); };
    setClock(2025, 9, 26, 14, 0);
  }

  sum_window::frmSosu& sum() { return sum_window::sumForm(); }
  StandInDataWindow& dataWindow() { return forms::instance<StandInDataWindow>(); }
  StandInDetailsWindow& details() { return forms::instance<StandInDetailsWindow>(); }

  // The working texts of the newest `range` bundled draws (all when range < 0).
  static void setRange(int range = -1) {
    g.gDrawHistoryText = historyText();
    prcComputeDrawSums();
    g.gTotalDrawCount = static_cast<std::int16_t>(realDraws().size());
    g.gWorkingDrawText = historyText(range);
    const std::string& sums = g.gDrawSumsText;
    std::size_t end = range < 0 ? sums.size() : 0;
    for (int i = 0; i < range; ++i) end = sums.find("\r\n", end) + 2;
    g.gWorkingSumsText = sums.substr(0, end);
  }

  // The window's load on the range, as the data-count window's "次へ(&U)" starts it: the
  // table for both weekdays (or the day set of gWeekdayData), statistics, pools, head rows and
  // status line; then the window is shown.
  void buildTable(int range = -1) {
    setRange(range);
    g.gWorkflowStep = 1;
    g.gSumWindowState = 0;
    ASSERT_TRUE(prcShowFormAndWait("frmSosu"));
    ASSERT_EQ(g.gStopProcessing, 0);
    ASSERT_EQ(g.gSumWindowState, 1);
  }

  // The data-count window's "次へ(&U)" around this window's load on the range set, as far as
  // this window sees it: the data-count window loaded and hidden while the load runs; a load that stopped
  // unloads this window and shows the data-count window again. False when the load stopped.
  bool nextFromDataWindow() {
    auto& data = forms::instance<StandInDataWindow>();
    if (!data.loaded()) g.gWorkflowStep = 1;  // as "条件設定(&A)" opens it
    data.show();
    data.hide();
    prcShowFormAndWait("frmSosu");
    if (g.gStopProcessing != 1) return true;
    g.gStopProcessing = 0;
    closeWindow();
    if (data.loaded()) {
      data.show();
    } else {
      prcShowFormAndWait("frmData");
    }
    return false;
  }

  // The window unloaded as the program unloads it, so that the next buildTable() loads it anew.
  void closeWindow() {
    g.gClosingSumWindow = 1;
    sum().unload();
  }

  forms::ListBox& list(std::string_view id) { return core::windowList("frmSosu", id); }
  forms::Label& label(std::string_view id) { return core::windowLabel("frmSosu", id); }
  std::vector<std::string> items(std::string_view id) {
    std::vector<std::string> out;
    const forms::ListBox& l = list(id);
    for (int i = 0; i < l.listCount(); ++i) out.push_back(l.list(i));
    return out;
  }
  // The selected row of each of the eleven lists, in column order.
  std::vector<int> selection() {
    std::vector<int> rows;
    for (const auto& c : sum_window::frmSosu::tableColumns()) rows.push_back(list(c.design.list).listIndex());
    return rows;
  }
  static std::vector<int> allRows(int row) { return std::vector<int>(11, row); }
};

}  // namespace kz::testing
