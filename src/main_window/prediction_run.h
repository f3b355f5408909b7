// The prediction run started by the main window's "予想(&B)": one prediction, or a series
// written to a result file, drawn from the number pool and tested condition by condition.
#pragma once

namespace kz::main_window {

// Runs one prediction run with the conditions in the process-wide variables. The predict
// command calls it with gCommandBusy set, after the weight-number pop-up (when shown) closed.
void prcRunPrediction();

}  // namespace kz::main_window
