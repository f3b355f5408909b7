// The tool windows on the common fixture base: the real frmEst, frmDmh and frmMemo, with the
// main window's hidden lists, the sum and count windows' past-draw tables and the details
// window stood in for. The openers are the count, sum and details windows' own: the window shown
// under gCommandBusy and waited for, unloaded again after a stopped load.
#pragma once
#include <string>
#include <vector>

#include "core/small_files.h"
#include "core/state.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "program_fixture.h"
#include "real_draws.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"
#include "tool_windows/appearance_table.h"
#include "tool_windows/frm_dmh.h"
#include "tool_windows/frm_est.h"
#include "tool_windows/frm_memo.h"

namespace kz::testing {

class ToolWindowsTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    forms::registerForm<shared_windows::frmWait>();
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<StandInCountTableWindow>();
    forms::registerForm<StandInSumTableWindow>();
    forms::registerForm<StandInDetailsWindow>();
    forms::registerForm<tool_windows::frmEst>();
    forms::registerForm<tool_windows::frmDmh>();
    forms::registerForm<tool_windows::frmMemo>();
    moduleHooks().closeWaitWindow = [] { shared_windows::closeWaitWindow(); };
    mainWindow().show();
  }

  StandInMainWindow& mainWindow() { return forms::instance<StandInMainWindow>(); }
  StandInCountTableWindow& countWindow() { return forms::instance<StandInCountTableWindow>(); }
  StandInSumTableWindow& sumWindow() { return forms::instance<StandInSumTableWindow>(); }
  StandInDetailsWindow& detailsWindow() { return forms::instance<StandInDetailsWindow>(); }
  tool_windows::frmEst& est() { return tool_windows::estForm(); }
  tool_windows::frmDmh& dmh() { return tool_windows::appearanceTableForm(); }
  tool_windows::frmMemo& memo() { return tool_windows::memoForm(); }

  // A tool window opened as its openers open it.
  void open(std::string_view window) {
    runGuarded([window] { prcOpenToolWindow(window); });
  }

  // The newest `draws` bundled draws listed by a sum or count window, as its table holds them:
  // the draw number and numbers text from the draws, every other column "<code>:<row>".
  template <class Window>
  void listDraws(Window& window, tool_windows::TableSource source, int draws) {
    const auto& all = realDraws();
    for (int code = 0; code <= 10; ++code) {
      std::vector<std::string> items;
      for (int r = 0; r < draws; ++r) {
        const RealDraw& d = all[all.size() - 1 - static_cast<std::size_t>(r)];
        if (code == tool_windows::kDrawNumberCode) items.push_back(num::str(std::int64_t{d.number}));
        else if (code == tool_windows::kNumbersCode) items.push_back(numbersText(d));
        else items.push_back(std::to_string(code) + ":" + std::to_string(r + 1));
      }
      window.setColumn(tool_windows::sourceListName(source, code), items);
    }
  }

  // The count window shown, listing these numbers texts.
  void countWindowListing(const std::vector<std::string>& numbersTexts) {
    countWindow().show();
    g.gCountWindowState = 1;
    countWindow().setColumn("List1", numbersTexts);
  }

  std::vector<std::string> pool() {
    std::vector<std::string> items;
    for (int k = 0; k < mainWindow().List1->listCount(); ++k) items.push_back(mainWindow().List1->list(k));
    return items;
  }
  std::string estRead(std::string_view control, std::string_view property = "Caption") const {
    return read("frmEst", control, property);
  }
};

}  // namespace kz::testing
