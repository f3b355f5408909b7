// The prediction run started by the main window's "予想(&B)": one prediction, or a series
// written to a result file, drawn from the number pool and tested condition by condition.
//
// A candidate is drawn (level 1) and put through the nine condition tests (levels 2 to 10)
// in a fixed order; the first test that fails throws it away and a new one is drawn. Each
// level counts its work and, above its limit, asks whether to go on: Yes clears every
// counter of the run, any other answer ends the run as "中止(&C)" does. A run ends in one of
// four ways: normally (sound, blue panel, status line or duplicate notice), stopped (what a
// multi-prediction run has is written), with an error ("抽選中にエラーしました。"), or by
// the program ending (nothing written, nothing shown).
#pragma once
#include <functional>

namespace kz::main_window {

// Runs one prediction run with the conditions in the process-wide variables. The predict
// command calls it with gCommandBusy set, after the weight-number pop-up (when shown) closed.
void prcRunPrediction();

// Sorts the six numbers of gCurrentNumbers ascending through the main window's sorted
// scratch list List2, which keeps their two-digit texts afterwards.
void prcSortSixNumbers();
// Before the first prediction of a run: the fixed numbers in force in the first number
// labels with red rings, "?" and white rings for the others; "?" everywhere when no number
// is fixed.
void prcShowFixedNumbers();
// The stop ending of a run (the stop command, or an answer other than Yes to a question):
// the window back to idle, and a multi-prediction run's lines so far written to a result file.
void prcFinishAfterStop();

// The full stirring the run makes before each random value it draws (prcReseedRandom by
// default). Tests replace it to run many candidates quickly; the run's results do not
// depend on it beyond the random values it leads to.
struct PredictionRunHooks {
  std::function<void()> stir;
};
PredictionRunHooks& predictionRunHooks();
void resetPredictionRunHooks();

}  // namespace kz::main_window
