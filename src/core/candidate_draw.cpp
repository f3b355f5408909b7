#include "core/candidate_draw.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <stdexcept>

#include "core/condition_codes.h"
#include "core/random_stirring.h"
#include "core/state.h"
#include "forms/list_box.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz {

namespace {

bool stopRequested() { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }

void call(const std::function<void()>& f) {
  if (f) f();
}

bool allDifferent(const std::array<std::uint8_t, 6>& n) {
  auto sorted = n;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Item index 1 to size as Int(r * size + 1) in single precision; a value of r that rounds to
// 1 in single precision would point past the pool, so it stays on the last item.
int poolIndex(double r, int size) {
  const float rf = std::min(static_cast<float>(r), std::nextafter(1.0f, 0.0f));
  const int i = static_cast<int>(rf * static_cast<float>(size) + 1.0f);
  return std::clamp(i, 1, std::max(size, 1));
}

}  // namespace

FixedNumbers fixedNumbersInForce(const ModuleState& s) {
  FixedNumbers f;
  if (s.gFixedNumbersOn != 1) return f;
  const std::span<const int> group = fixedNumberGroup(std::min<int>(s.gFixedNumbersMode, 3));
  f.count = static_cast<int>(group.size());
  for (std::size_t k = 0; k < group.size(); ++k) f.values[k] = s.gFixedNumbers[group[k]];
  return f;
}

int ListNumberPool::size() const { return list_.listCount(); }

int ListNumberPool::number(int i) const {
  const auto value = num::strict(list_.list(i));  // "" past the end: no number
  const auto n = value ? num::toByte(*value) : std::nullopt;
  if (!n) throw std::runtime_error("number pool item " + std::to_string(i) + " is not a number");
  return *n;
}

DrawSettings DrawSettings::fromState(const ModuleState& s, int poolSize) {
  DrawSettings d;
  d.fixed = fixedNumbersInForce(s);
  d.ignoreSum = s.gIgnoreSum == 1;
  d.targetSum = d.ignoreSum ? 0 : s.gTargetSum;
  d.poolSize = poolSize;
  return d;
}

DrawHooks defaultDrawHooks() {
  DrawHooks h;
  h.pump = [] { forms::doEvents(); };
  h.stir = [] { prcReseedRandom(); };
  return h;
}

DrawOutcome prcDrawCandidate(const DrawSettings& settings, const NumberPool& pool, DrawCounters& counters,
                             const DrawHooks& hooks, std::array<std::uint8_t, 6>& numbers) {
  Random& random = *services().random;
  const int fixedCount = settings.fixed.count;

  // One number for `place`, different from the places before it; anything but Drawn ends
  // the draw (stop, quit or a declined question).
  auto drawOne = [&](int place, int& number) {
    for (;;) {
      call(hooks.pump);
      ++counters.drawCount;
      if (counters.drawCount < kUniformDrawFrom) {
        call(hooks.stir);
        random.reseedFromTimer();
        counters.lastDrawn = static_cast<std::uint8_t>(pool.number(poolIndex(random.next(), settings.poolSize) - 1));
      } else if (counters.drawCount <= kDrawQuestionAbove) {
        call(hooks.stir);
        random.reseedFromTimer();
        counters.lastDrawn = static_cast<std::uint8_t>(random.between1And(43));
      } else {
        // No new number this time: after a Yes the last one drawn is offered again.
        if (g.gQuitRequested == 1) return DrawOutcome::Interrupted;
        if (!hooks.askToContinue || !hooks.askToContinue()) return DrawOutcome::Declined;
        counters.drawCount = 0;
      }
      const int n = counters.lastDrawn;
      const bool refused = std::find(numbers.begin(), numbers.begin() + place, n) != numbers.begin() + place;
      if (stopRequested()) return DrawOutcome::Interrupted;
      if (!refused) {
        number = n;
        return DrawOutcome::Drawn;
      }
    }
  };

  for (;;) {
    call(hooks.pump);
    numbers.fill(0);
    for (int place = 0; place < 6; ++place) {
      int n = 0;
      if (const DrawOutcome outcome = drawOne(place, n); outcome != DrawOutcome::Drawn) return outcome;
      // A fixed place still costs its drawn number, which is then thrown away.
      numbers[place] = static_cast<std::uint8_t>(place < fixedCount ? settings.fixed.values[place] : n);
    }

    const int sum = std::accumulate(numbers.begin(), numbers.end(), 0);
    if (sum != settings.targetSum) {
      // Move one open number at a time by the whole difference; a step that would leave 1..43
      // changes nothing. Only the places after the fixed ones are ever chosen, and sorting
      // keeps the fixed numbers in front, so they are never moved.
      const bool below = sum < settings.targetSum;
      const int d = below ? settings.targetSum - sum : sum - settings.targetSum;
      const int open = 6 - fixedCount;
      counters.steerSteps = 0;
      for (;;) {
        call(hooks.pump);
        call(hooks.stir);
        random.reseedFromTimer();
        const int p = fixedCount + std::min(static_cast<int>(random.next() * open), open - 1);
        if (below) {
          if (numbers[p] + d <= 43) numbers[p] = static_cast<std::uint8_t>(numbers[p] + d);
        } else if (numbers[p] > d) {
          numbers[p] = static_cast<std::uint8_t>(numbers[p] - d);
        }
        ++counters.steerSteps;
        if (settings.ignoreSum || counters.steerSteps > kMaxSteerSteps || stopRequested()) break;
        call(hooks.pump);
        std::sort(numbers.begin() + fixedCount, numbers.end());
        if (allDifferent(numbers)) break;
      }
    }

    if (stopRequested()) return DrawOutcome::Interrupted;
    if (settings.ignoreSum || std::accumulate(numbers.begin(), numbers.end(), 0) == settings.targetSum ||
        counters.steerSteps > kMaxSteerSteps)
      break;
  }

  for (int i = 0; i < 6; ++i) g.gCurrentNumbers[i + 1] = numbers[i];
  return DrawOutcome::Drawn;
}

}  // namespace kz
