// The shared module's procedures on the common fixture base: a scripted generator, the clock
// at noon, the please-wait window's closes counted through the module hook, and the two
// windows the procedures reach by name, frmMain and frmInfo, stood in for.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/state.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "program_fixture.h"
#include "scripted_random.h"
#include "stand_in_windows.h"

namespace kz::testing {

class ModuleFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    clock->set(*DateTime::fromParts(2024, 1, 10, 12, 0));
    services().random = random;
    moduleHooks().closeWaitWindow = [this] { ++waitWindowCloses; };
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<StandInNoticesWindow>();
    ASSERT_EQ(forms::formNamed("frmMain"), &forms::instance<StandInMainWindow>())
        << "another frmMain was registered first in this process";
  }

  StandInMainWindow& mainWindow() { return forms::instance<StandInMainWindow>(); }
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

  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  int waitWindowCloses = 0;
};

}  // namespace kz::testing
