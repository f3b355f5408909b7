// The sum window's values on the common fixture base: a scripted generator, the main window's
// pool lists and the sum window stood in for, the real please-wait window, and a walk that
// counts its pumps and stirrings without stirring, so that the scripted values are the picks.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/random_stirring.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "program_fixture.h"
#include "scripted_random.h"
#include "shared_windows/frm_wait.h"
#include "stand_in_windows.h"

namespace kz::testing {

using Items = std::vector<std::string>;

class SumValuesTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    services().random = random;
    forms::registerForm<StandInMainWindow>();
    forms::registerForm<StandInSumWindow>();
    forms::registerForm<shared_windows::frmWait>();
    g.gRandomDegree = 1;  // short stirrings where the real one runs
  }

  // Pumps through the front end (its pump hook sees them), counts the stirrings, stops on
  // gStopProcessing or gQuitRequested. `onPump` runs at every pump with its number from 1.
  RandomWalk walk() {
    return {[this] {
              ++walkPumps;
              forms::doEvents();
              if (onPump) onPump(walkPumps);
            },
            [this] { ++stirs; }, [] { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }};
  }

  StandInMainWindow& mainWindow() { return forms::instance<StandInMainWindow>(); }
  static void setItems(forms::ListBox& list, const Items& items) {
    list.clear();
    for (const auto& item : items) list.addItem(item);
  }
  static Items items(const forms::ListBox& list) {
    Items out;
    for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
    return out;
  }
  // The r that picks item i (from 0) of n.
  static double at(int i, int n) { return (i + 0.5) / n; }

  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
  std::function<void(int)> onPump;
  int walkPumps = 0;
  int stirs = 0;
};

}  // namespace kz::testing
