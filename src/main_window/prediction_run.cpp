#include "main_window/prediction_run.h"

namespace kz::main_window {

void prcRunPrediction() {}

}  // namespace kz::main_window
