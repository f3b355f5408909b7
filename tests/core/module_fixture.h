// A fixture for the shared module's procedures that touch windows, files, the clock, the
// generator and the network: a temporary program folder, test doubles for every service,
// the headless front end (message boxes and pump turns are counted there) and two small
// stand-ins for the windows the procedures reach by name, frmMain and frmInfo.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "core/state.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "temp_folder.h"

namespace kz::testing {

// A generator whose values are told: the scripted ones first, then `value` for ever. With a
// fixed value every "random integer from 1 to N" is predictable (0 gives 1, 0.999999 gives N).
class ScriptedRandom : public Random {
 public:
  double next() override {
    if (script.empty()) return value;
    const double v = script.front();
    script.pop_front();
    return v;
  }
  void reseedFromTimer() override { ++reseeds; }
  double value = 0.0;
  std::deque<double> script;
  int reseeds = 0;
};

// The main window's hidden pool lists.
class StandInMainWindow : public forms::Form {
 public:
  StandInMainWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    static const forms::FormDesign d{"frmMain", "Kazusora", 0, 0, 9000, 6000, {},
                                     {{T::ListBox, "List1", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lst1All", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lst2All", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "lst3All", -1, "", 0, 0, 1000, 1000, ""}}};
    return d;
  }
  forms::Ctl<forms::ListBox> List1{this, "List1"};
  forms::Ctl<forms::ListBox> lst1All{this, "lst1All"};
  forms::Ctl<forms::ListBox> lst2All{this, "lst2All"};
  forms::Ctl<forms::ListBox> lst3All{this, "lst3All"};
};

// The notices window, which a failed read of the notice log hides.
class StandInNoticesWindow : public forms::Form {
 public:
  StandInNoticesWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmInfo", "お知らせ", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
};

class ModuleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    resetModuleHooks();
    moduleHooks().closeWaitWindow = [this] { ++waitWindowCloses; };
    saved = services();
    services().clock = clock;
    services().random = random;
    services().http = http;
    services().desktop = desktop;
    services().programFolder = folder.path();
    g.gAppFolder = folder.path();
    boxes.start();
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<StandInNoticesWindow>();
    ASSERT_EQ(forms::formNamed("frmMain"), &forms::instance<StandInMainWindow>())
        << "another frmMain was registered first in this process";
  }
  void TearDown() override {
    boxes.stop();
    services() = saved;
    resetModuleHooks();
    resetState();
  }

  StandInMainWindow& mainWindow() { return forms::instance<StandInMainWindow>(); }
  std::uint64_t pumps() { return boxes.frontEnd().pumpCount(); }
  bool programEnded() const { return g.gProgramEnding == 1 && moduleHooks().mainWindowUnloadRequested; }

  static void setItems(forms::ListBox& list, const std::vector<std::string>& items) {
    list.clear();
    for (const auto& item : items) list.addItem(item);
  }
  static std::vector<std::string> items(const forms::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
    return out;
  }

  TempFolder folder;
  BoxRecorder boxes;
  Services saved;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(*DateTime::fromParts(2024, 1, 10, 12, 0));
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
  int waitWindowCloses = 0;
};

}  // namespace kz::testing
