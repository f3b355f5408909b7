// A generator whose values are told: the scripted ones first, then `value` for ever. With a
// fixed value every "random integer from 1 to N" is predictable (0 gives 1, 0.999999 gives N).
#pragma once
#include <deque>

#include "platform/services.h"

namespace kz::testing {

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

}  // namespace kz::testing
