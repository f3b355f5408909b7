// The data-count window and the manual update window as the user reaches them: the program
// started as a double-click starts it (the real main window and please-wait window, the
// loopback sites made from the bundled draws), then "条件設定(&A)" of the main window. The sum,
// count and memo windows are stood in for.
#pragma once
#include <string>

#include "core/calendar_procs.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "data_window/frm_add_data.h"
#include "data_window/frm_data.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/files.h"
#include "program_fixture.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"

namespace kz::testing {

class DataWindowTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    registerWindows();
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    serveBundledSites();
  }

  // The real windows of the two folders and the stand-ins of the others, registered anew after
  // every reset of the forms.
  static void registerWindows() {
    forms::registerForm<shared_windows::frmWait>();
    main_window::registerForms();
    data_window::registerForms();
    forms::registerForm<StandInSumWindow>();
    forms::registerForm<StandInCountWindow>();
    forms::registerForm<StandInMemoWindow>();
  }

  // The program's start; the main window must be up afterwards.
  void start() {
    main_window::mainForm().show();
    ASSERT_TRUE(main_window::mainForm().isShown()) << "the start-up did not reach the main window";
  }
  // The user's "条件設定(&A)".
  void openDataWindow() { click("frmMain", "Command1"); }
  // Both: the data-count window loaded and shown on a history file of `draws` draws.
  void startOnHistory(int draws) {
    writeHistory(draws);
    ASSERT_NO_FATAL_FAILURE(start());
    openDataWindow();
    ASSERT_TRUE(data().isShown()) << "the data-count window is not up";
  }

  // A new run of the workflow: the program unloads the window, the user starts again from the
  // main window.
  void reopenDataWindow() {
    g.gClosingDataWindow = 1;
    data().unload();
    main_window::mainForm().show();
    openDataWindow();
  }

  // The settings saved as the program's end saves them, and the program started again in the
  // same folder, as a later run: the start values of the state, then the start-up and
  // "条件設定(&A)".
  void restartIntoDataWindow() {
    prcSaveSettings();
    forms::resetForms();
    registerWindows();
    resetState();
    front.clearLogs();
    forms::setFrontEnd(&front);
    ASSERT_NO_FATAL_FAILURE(start());
    openDataWindow();
    ASSERT_TRUE(data().isShown()) << "the data-count window is not up";
  }

  // The newest draw out at the clock.
  static int expectedNow() {
    prcExpectedLatestDrawNumber();
    return g.gExpectedLatestDraw;
  }

  bool ended() const { return forms::programEnding(); }
  static data_window::frmData& data() { return data_window::dataForm(); }
  static data_window::frmAddData& addData() { return forms::instance<data_window::frmAddData>(); }
  static StandInSumWindow& sumWindow() { return forms::instance<StandInSumWindow>(); }
  static StandInCountWindow& countWindow() { return forms::instance<StandInCountWindow>(); }
  std::string historyFile() const { return file("出目データ.txt"); }
  int tableRequests() const { return servers.dataServer.requestCount("/loto6/sogo.html"); }
};

}  // namespace kz::testing
