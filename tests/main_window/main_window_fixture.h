// The whole program's start as a double-click starts it, headless, on the common fixture
// base with the loopback servers (a plain root page on the data server and the portal, a
// notices page without a notice). The main window's forms and the please-wait window are the
// real ones; the windows of other folders that the main window opens are stood in for.
#pragma once
#include "core/state.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "program_fixture.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"

namespace kz::testing {

class MainWindowTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    registerWindows();
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    servers.dataServer.setPage("/", "data server");
    servers.portal.setPage("/", "portal");
    servers.dataServer.setPage("/memocopy/", "Kazusora データサーバー\r\n");
  }

  // The real windows of the main window's folder and the stand-ins of the others, registered
  // anew after every reset of the forms.
  static void registerWindows() {
    forms::registerForm<shared_windows::frmWait>();
    main_window::registerForms();
    forms::registerForm<StandInCountWindow>();
    forms::registerForm<StandInDataWindow>();
    forms::registerForm<StandInSumWindow>();
    forms::registerForm<StandInMemoWindow>();
  }

  // Starts the program as a double-click does.
  void start() { main_window::mainForm().show(); }
  // The program started again in the same folder, as a later run: no window, the start values
  // of the state, no box shown yet.
  void restart() {
    forms::resetForms();
    registerWindows();
    resetState();
    front.clearLogs();
    forms::setFrontEnd(&front);
    start();
  }
  bool ended() const { return forms::programEnding(); }
  main_window::frmMain& main() { return main_window::mainForm(); }
};

}  // namespace kz::testing
