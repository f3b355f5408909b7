// Level 1 of the prediction run: draw six numbers from the weighted number pool, the numbers
// fixed in advance in the first places, and steer their sum onto the target sum.
//
// The run owns the counters (drawCount and the others it resets on a Yes) and the question
// asked when too many numbers were drawn; the draw works on the run's DrawCounters and asks
// through a hook. Every drawn number and every steering step is preceded by a pump and the
// full stirring (prcReseedRandom), then a reseed from the timer, as the run's slowness is
// part of its randomness; the hooks let tests and benchmarks leave the stirring out.
//
// Fixed numbers are never moved: the steering only moves the places after them, also after
// it has sorted the six, so every candidate that leaves level 1 holds every fixed number.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace kz {

struct ModuleState;
namespace forms {
class ListControl;
}

// The numbers fixed in advance that are in force: none while gFixedNumbersOn is not 1,
// otherwise element 0 (mode 0), 1 and 2 (mode 1), 3 to 5 (mode 2), or 6 to 9 (mode 3 and any
// other value) of gFixedNumbers.
struct FixedNumbers {
  std::array<std::uint8_t, 4> values{};
  int count = 0;
};
FixedNumbers fixedNumbersInForce(const ModuleState& s);

// Where level 1 takes its numbers: item i (from 0) of the number pool, read as a number.
class NumberPool {
 public:
  virtual ~NumberPool() = default;
  virtual int size() const = 0;
  // Throws std::runtime_error when the item is missing or is not a number from 0 to 255.
  virtual int number(int i) const = 0;
};

// The pool as it stands in a list box (the main window's List1), read in place.
class ListNumberPool : public NumberPool {
 public:
  explicit ListNumberPool(const forms::ListControl& list) : list_(list) {}
  int size() const override;
  int number(int i) const override;

 private:
  const forms::ListControl& list_;
};

// What one prediction draws with, read once when it begins.
struct DrawSettings {
  FixedNumbers fixed;
  int targetSum = 0;     // 0 while the sum is not restricted
  bool ignoreSum = false;
  int poolSize = 0;      // the number pool's item count, read once per prediction

  static DrawSettings fromState(const ModuleState& s, int poolSize);
};

// The run's counters that level 1 works on (part of its RunState).
struct DrawCounters {
  std::int32_t drawCount = 0;    // numbers drawn in this prediction since the last Yes
  std::uint8_t steerSteps = 0;   // steps of the steering in the current attempt
  std::uint8_t lastDrawn = 0;    // the number drawn last, offered again after a Yes
};

inline constexpr std::int32_t kUniformDrawFrom = 250000;     // from here 1 to 43 uniformly
inline constexpr std::int32_t kDrawQuestionAbove = 500000;   // above this the run asks
inline constexpr int kMaxSteerSteps = 30;                    // an attempt ends above this

struct DrawHooks {
  std::function<void()> pump;  // process pending input once
  std::function<void()> stir;  // the full stirring before each reseed
  // The draw count passed its limit and the program is not ending: ask whether to go on.
  // Yes returns true after the run has reset all its counters; any other answer false.
  std::function<bool()> askToContinue;
};
// forms::doEvents, prcReseedRandom, and no question (taken as not Yes).
DrawHooks defaultDrawHooks();

enum class DrawOutcome : std::uint8_t {
  Drawn,        // the six numbers are in `numbers` (and gCurrentNumbers)
  Interrupted,  // gStopProcessing or gQuitRequested was 1
  Declined,     // the draw question was not answered Yes: the run ends through its stop ending
};

// One pass of level 1 (the run has set steerSteps to 0). Attempts fill the six places anew
// until the sum is on the target, the sum is not restricted, or one attempt's steering took
// more than 30 steps; the six then leave in the order the last step left them (the run sorts
// them and rejects repeats). Writes them to gCurrentNumbers too. An empty pool or a pool item
// that is not a number throws std::runtime_error (the run's error ending).
DrawOutcome prcDrawCandidate(const DrawSettings& settings, const NumberPool& pool, DrawCounters& counters,
                             const DrawHooks& hooks, std::array<std::uint8_t, 6>& numbers);

}  // namespace kz
