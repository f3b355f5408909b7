// kz-scenario --qt: the Qt front end as the runner's drawing front end (runner.h), offscreen
// unless QT_QPA_PLATFORM says otherwise. One application object for the whole run, made
// when --qt is given; each scenario gets its own front end, answered by its scripted one.
#pragma once
#include <memory>

#include "runner.h"

class QApplication;

namespace kz::scenario {

class QtDrawing {
 public:
  explicit QtDrawing(const char* programName);
  ~QtDrawing();
  QtDrawing(const QtDrawing&) = delete;
  QtDrawing& operator=(const QtDrawing&) = delete;

  DrawingFrontEnd frontEnd();

 private:
  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<QApplication> app_;
};

}  // namespace kz::scenario
