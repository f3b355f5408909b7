// The whole program under the Qt front end, offscreen, as it starts for a user: every window
// registered, a fresh program folder, the test clock (Wednesday 2024-01-10 14:00 in Japan),
// the generator seeded with 1, and canned answers of the data server.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <memory>
#include <string>

#include "../support/program_fixture.h"
#include "core/calendar_procs.h"
#include "core/state.h"
#include "forms/automation.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "main_window/frm_main.h"
#include "program/program.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"

namespace kz::testing {

class ProgramUnderQt : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::resetForms();
    resetState();
    resetModuleHooks();
    saved_ = services();
    folder_ = QDir::tempPath().toStdString() + "/kz-gui-program-" + std::to_string(QCoreApplication::applicationPid()) + "/";
    QDir().mkpath(QString::fromStdString(folder_));
    // Wednesday 2024-01-10 14:00 in Japan is 05:00 GMT.
    services().clock = std::make_shared<TestClock>(*DateTime::fromParts(2024, 1, 10, 14, 0));
    services().random = std::make_shared<SeededRandom>(1);
    auto http = std::make_shared<FakeHttp>();
    HttpResult root;
    root.answered = true;
    root.text = "root";
    root.dateHeader = "Wed, 10 Jan 2024 05:00:00 GMT";
    http->answers[endpoints::dataServer() + "/"] = root;
    HttpResult notices = root;
    notices.text = "Kazusora データサーバー\r\n";
    http->answers[endpoints::dataServer() + "/memocopy/"] = notices;
    services().http = http;
    services().desktop = std::make_shared<RecordingDesktop>();
    services().instanceLock = std::make_shared<FakeInstanceLock>();
    services().programFolder = folder_;
    frontEnd_ = std::make_unique<gui::QtFrontEnd>();
    program::registerAllWindows();
  }
  void TearDown() override {
    frontEnd_.reset();
    forms::resetForms();
    services() = saved_;
    resetModuleHooks();
    resetState();
    QDir(QString::fromStdString(folder_)).removeRecursively();
  }

  // A history file holding the draws the schedule expects out at the clock's time, so that
  // the data-count window's load reads it rather than refresh it.
  void writeCurrentHistory() {
    prcExpectedLatestDrawNumber();
    ASSERT_TRUE(files::writeText(folder_ + "出目データ.txt", bundledHistory(g.gExpectedLatestDraw)));
  }

  std::unique_ptr<gui::QtFrontEnd> frontEnd_;
  std::string folder_;  // the program folder, ending in "/"
  Services saved_;
};

// The program with a current history, for screenshots of the workflow's windows, which a
// test reaches as a user does: from the main window's "条件設定(&A)".
class WorkflowUnderQt : public ProgramUnderQt {
 protected:
  void SetUp() override {
    ProgramUnderQt::SetUp();
    QDir().mkpath(KZ_SCREENSHOT_DIR);
    ASSERT_NO_FATAL_FAILURE(writeCurrentHistory());
  }
  // Shows the main window and clicks "条件設定(&A)"; fails the test when either does not happen.
  void startWorkflow() {
    main_window::mainForm().show();
    ASSERT_TRUE(main_window::mainForm().isShown()) << "the start-up did not reach the main window";
    ASSERT_TRUE(forms::automation::click("frmMain", "Command1").done());
  }
};

}  // namespace kz::testing
