// The count window on the common fixture base, reached as its openers reach it: the program
// started (the real main window, whose summary the hand-over writes), the bundled draws as the
// history, and the window shown the way the sum window's "次へ(&L)" or the data-count window's
// "次へ(&U)" shows it: the please-wait window up, gCommandBusy held for the whole load, the
// previous step window hidden. The data-count, sum and memo windows are stood in for.
#pragma once
#include <source_location>
#include <string>
#include <string_view>

#include "core/draw_history.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "program_fixture.h"
#include "real_draws.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"

namespace kz::testing {

class CountWindowTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // A Friday afternoon after the newest bundled draw (Thursday 2025/09/25) was published.
    setClock(2025, 9, 26, 14, 0);
    forms::registerForm<shared_windows::frmWait>();
    main_window::registerForms();
    forms::registerForm<count_window::frmKosu>();
    forms::registerForm<StandInDataWindow>();
    forms::registerForm<StandInSumWindow>();
    forms::registerForm<StandInMemoWindow>();
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    serveBundledSites();
    main_window::mainForm().show();
    ASSERT_TRUE(main_window::mainForm().isShown()) << "the start-up did not finish";
    g.gDrawHistoryText = historyText();
    prcComputeDrawSums();
    g.gTotalDrawCount = static_cast<std::int16_t>(realDraws().size());
    useRange(100);
    front.clearLogs();
  }

  // The newest `draws` draws as the chosen range (all of them for -1).
  void useRange(int draws) {
    g.gWorkingDrawText = historyText(draws);
    g.gListedDrawCount = static_cast<std::int16_t>(draws < 0 ? realDraws().size() : draws);
    g.gDataRangeMode = draws < 0 ? 0 : 1;
    g.gDataRangeLastN = static_cast<std::int16_t>(draws);
  }

  // The sum window's "次へ(&L)" with a decided sum.
  void openFromSumWindow(int targetSum) {
    g.gIgnoreSum = 0;
    g.gTargetSum = static_cast<std::int16_t>(targetSum);
    open(forms::instance<StandInSumWindow>(), 2);
  }
  // The data-count window's "次へ(&U)" with "総数に拘らない(&R)" ticked.
  void openFromDataWindow() {
    g.gIgnoreSum = 1;
    g.gTargetSum = 150;
    open(forms::instance<StandInDataWindow>(), 1);
  }

  // --- the user's input on the window, each of which must reach its control -------------------------
  // A value as the user changes it (a check box "0"/"1", an option "True", a text, a combo
  // text, a tab page).
  bool set(std::string_view control, std::string_view value,
           std::source_location where = std::source_location::current()) {
    return reached(ua::setValue("frmKosu", control, value), control, where);
  }
  // Turns of a spin button's arrows: up for steps > 0.
  bool spin(std::string_view control, int steps, std::source_location where = std::source_location::current()) {
    forms::Control* c = ua::findControl("frmKosu", control);
    return reached(c ? ua::spin(*c, steps) : ua::Result{ua::Outcome::Failed, "no such control"}, control, where);
  }
  bool showPage(int page, std::source_location where = std::source_location::current()) {
    return set("SSTab1", std::to_string(page), where);
  }
  // A property of the count window as the automation surface reads it.
  std::string kosu(std::string_view control, std::string_view property) const {
    return read("frmKosu", control, property);
  }

  count_window::frmKosu& count() { return count_window::countForm(); }
  main_window::frmMain& main() { return main_window::mainForm(); }
  StandInMemoWindow& memo() { return forms::instance<StandInMemoWindow>(); }
  bool loaded() const { return forms::isLoaded("frmKosu"); }

 private:
  bool reached(const ua::Result& r, std::string_view control, const std::source_location& where) {
    if (!r.done())
      ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "frmKosu." << control << ": " << r.message;
    return r.done();
  }

  // The opener's side of a load; a workflow already at step 3 (after "戻る(&Q)") stays there.
  void open(forms::Form& previous, std::uint8_t step) {
    g.gCommandBusy = 1;
    g.gStopProcessing = 0;
    if (g.gWorkflowStep != 3) g.gWorkflowStep = step;
    previous.show();
    prcShowFormAndWait("frmWait");
    previous.hide();
    g.gSumWindowState = 0;
    count().show();
    prcWaitFormLoaded("frmKosu");
    if (g.gStopProcessing == 1) {
      g.gClosingCountWindow = 1;
      if (loaded()) count().unload();
      g.gStopProcessing = 0;
    }
    g.gCommandBusy = 0;
  }
};

// The count window as the sum window opens it with the sum 130, nothing logged yet.
class OpenCountWindow : public CountWindowTest {
 protected:
  void SetUp() override {
    CountWindowTest::SetUp();
    openFromSumWindow(130);
    ASSERT_TRUE(count().isShown());
    front.clearLogs();
  }
};

}  // namespace kz::testing
