#include "sum_window/target_sum.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/random_stirring.h"
#include "core/state.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz::sum_window {

namespace {

using End = TargetSumDraw::End;

constexpr int kLowestSum = 21;
constexpr int kHighestSum = 243;
constexpr int kSumSpan = kHighestSum - kLowestSum + 1;

std::string digits(std::int64_t v) { return num::str(v); }

bool inSumRange(int v) { return v >= kLowestSum && v <= kHighestSum; }
bool inBand(int v, int low, int high) { return v >= low && v <= high; }
// Parity settings: 0 odd, anything else even.
bool hasParity(int v, int parity) { return (v % 2 != 0) == (parity == 0); }
// Int(count * r + from): one of `count` values from `from` up.
int uniform(double r, int count, int from) { return static_cast<int>(std::floor(r * count)) + from; }

int itemValue(std::string_view item) { return num::toInt32(num::val(item)).value_or(0); }

std::string_view pick(const std::vector<std::string>& pool, double r) {
  const auto i = static_cast<std::size_t>(r * static_cast<double>(pool.size()));
  return i < pool.size() ? std::string_view(pool[i]) : std::string_view();
}

// Modes 5 and 6 take the ones digit from the drawn sum: the first digit of a two-digit sum,
// the last of a three-digit one; a sum of any other length keeps the digit of the try before.
int carriedDigit(std::string_view item, int& carried) {
  const std::string v = digits(itemValue(item));
  if (v.size() == 2) carried = v.front() - '0';
  if (v.size() == 3) carried = v.back() - '0';
  return carried;
}

std::string_view rangeRefusal(int low, int high) { return high > low ? std::string_view() : kRangeOrderRefusal; }

std::string_view digitsRefusal(int hundreds, int tens) {
  if (hundreds == 2 && tens > 4) return kDigitsTooHighRefusal;
  if (hundreds == 0 && tens < 2) return kDigitsTooLowRefusal;
  return {};
}

int fixedSum(const ModuleState& s) {
  return digitTextValue(digits(s.gSumFixedHundreds), digits(s.gSumFixedTens), digits(s.gSumFixedOnes));
}

// Mode 4's fallback walks w = Int(r * 223 + 21) through two bands: up to 3 tries for one in
// 70..210, then up to 5 for one in 50..220; the sum is w with its last digit replaced by the
// wanted one. `step` counts the tries of the walk.
std::optional<int> onesDigitFallback(const ModuleState& s, double r, int& step) {
  const int w = uniform(r, kSumSpan, kLowestSum);
  ++step;
  const bool settled = step <= 3 ? inBand(w, 70, 210) : inBand(w, 50, 220);
  if (!settled && step < 8) return std::nullopt;
  step = 0;
  const std::string text = digits(w);
  return itemValue(text.substr(0, text.size() - 1) + digits(s.gSumMode4Ones));
}

enum class DrawKind : std::uint8_t {
  Loop,     // draw until accepted, then the fallback
  OnePick,  // one pick with a timer number, accepted; the fallback when the pool is empty
  Fixed,    // the settings give the sum; no random number
};
enum class Counting : std::uint8_t { Every, InsideOnly };
enum class NumberKind : std::uint8_t { Fresh, Timer };

struct Fallback {
  NumberKind number;
  // The value of one try; nullopt while the try leads to no value yet.
  std::optional<int> (*value)(const ModuleState& s, double r, int& step);
  bool (*done)(const ModuleState& s, int v);  // nullptr: the first value is taken
};

struct ModeRule {
  DrawKind kind;
  std::string_view (*refusal)(const ModuleState& s);  // "" when the settings can give a sum
  const std::vector<std::string>& (*pool)(const ModuleState& s, const SumPools& pools);
  int (*value)(const ModuleState& s, std::string_view item, int& carried);  // a try's value
  bool (*inside)(const ModuleState& s, int v);  // a value outside is never accepted
  bool (*wanted)(const ModuleState& s, int v);  // nullptr: every inside value is accepted
  Counting counting;                            // InsideOnly: an outside value costs no try
  Fallback fallback;
};

const std::vector<std::string>& allSums(const ModuleState&, const SumPools& p) { return p.all; }
int plainValue(const ModuleState&, std::string_view item, int&) { return itemValue(item); }
bool anySum(const ModuleState&, int v) { return inSumRange(v); }
std::string_view noRefusal(const ModuleState&) { return {}; }

// Mode 0 odd or even; 1 range, then odd or even; 2 range; 3 hundreds and ones digit; 4 ones
// digit; 5 hundreds and tens digit; 6 hundreds and tens digit, then odd or even; 7 fixed sum.
const ModeRule kModeRules[kModeCount] = {
    {DrawKind::OnePick, noRefusal,
     [](const ModuleState& s, const SumPools& p) -> const std::vector<std::string>& {
       return s.gSumParity == 0 ? p.odd : p.even;
     },
     plainValue, anySum, nullptr, Counting::Every,
     {NumberKind::Fresh, [](const ModuleState&, double r, int&) -> std::optional<int> { return uniform(r, kSumSpan, kLowestSum); },
      [](const ModuleState& s, int v) { return hasParity(v, s.gSumParity); }}},
    {DrawKind::Loop, [](const ModuleState& s) { return rangeRefusal(s.gSumRangeLow, s.gSumRangeHigh); }, allSums,
     plainValue, [](const ModuleState& s, int v) { return inBand(v, s.gSumRangeLow, s.gSumRangeHigh); },
     [](const ModuleState& s, int v) { return hasParity(v, s.gSumRangeParity); }, Counting::InsideOnly,
     {NumberKind::Fresh,
      [](const ModuleState& s, double r, int&) -> std::optional<int> {
        return uniform(r, s.gSumRangeHigh - s.gSumRangeLow + 1, s.gSumRangeLow);
      },
      [](const ModuleState& s, int v) { return hasParity(v, s.gSumRangeParity); }}},
    {DrawKind::Loop, [](const ModuleState& s) { return rangeRefusal(s.gSumRange2Low, s.gSumRange2High); }, allSums,
     plainValue, [](const ModuleState& s, int v) { return inBand(v, s.gSumRange2Low, s.gSumRange2High); }, nullptr,
     Counting::Every,
     {NumberKind::Timer,
      [](const ModuleState& s, double r, int&) -> std::optional<int> {
        return uniform(r, s.gSumRange2High - s.gSumRange2Low + 1, s.gSumRange2Low);
      },
      nullptr}},
    {DrawKind::Loop, noRefusal, allSums,
     [](const ModuleState& s, std::string_view item, int&) {
       return digitTextValue(digits(s.gSumMode3Hundreds), text::right(item, 1), digits(s.gSumMode3Ones));
     },
     anySum, nullptr, Counting::Every,
     {NumberKind::Fresh,
      [](const ModuleState& s, double r, int&) -> std::optional<int> {
        return digitTextValue(digits(s.gSumMode3Hundreds), digits(uniform(r, 10, 0)), digits(s.gSumMode3Ones));
      },
      anySum}},
    {DrawKind::Loop, noRefusal, allSums, plainValue, anySum,
     [](const ModuleState& s, int v) { return v % 10 == s.gSumMode4Ones; }, Counting::Every,
     {NumberKind::Fresh, onesDigitFallback, anySum}},
    {DrawKind::Loop, [](const ModuleState& s) { return digitsRefusal(s.gSumMode5Hundreds, s.gSumMode5Tens); },
     allSums,
     [](const ModuleState& s, std::string_view item, int& carried) {
       return digitTextValue(digits(s.gSumMode5Hundreds), digits(s.gSumMode5Tens),
                             digits(carriedDigit(item, carried)));
     },
     anySum, nullptr, Counting::Every,
     {NumberKind::Fresh,
      [](const ModuleState& s, double r, int&) -> std::optional<int> {
        return digitTextValue(digits(s.gSumMode5Hundreds), digits(s.gSumMode5Tens), digits(uniform(r, 10, 0)));
      },
      anySum}},
    {DrawKind::Loop, [](const ModuleState& s) { return digitsRefusal(s.gSumMode6Hundreds, s.gSumMode6Tens); },
     allSums,
     [](const ModuleState& s, std::string_view item, int& carried) {
       return digitTextValue(digits(s.gSumMode6Hundreds), digits(s.gSumMode6Tens),
                             digits(carriedDigit(item, carried)));
     },
     anySum, [](const ModuleState& s, int v) { return hasParity(v, s.gSumDigitsParity); }, Counting::InsideOnly,
     {NumberKind::Fresh,
      [](const ModuleState& s, double r, int&) -> std::optional<int> {
        return digitTextValue(digits(s.gSumMode6Hundreds), digits(s.gSumMode6Tens), digits(uniform(r, 10, 0)));
      },
      [](const ModuleState& s, int v) { return inSumRange(v) && hasParity(v, s.gSumDigitsParity); }}},
    {DrawKind::Fixed,
     [](const ModuleState& s) { return inSumRange(fixedSum(s)) ? std::string_view() : kFixedSumRefusal; }, allSums,
     [](const ModuleState& s, std::string_view, int&) { return fixedSum(s); }, anySum, nullptr, Counting::Every,
     {NumberKind::Fresh, nullptr, nullptr}},
};

class Picks {
 public:
  explicit Picks(const RandomWalk& walk) : walk_(walk), random_(*services().random) {}
  double fresh() {
    walk_.pumpOnce();
    walk_.stirOnce();
    return timer();
  }
  double timer() {
    random_.reseedFromTimer();
    return random_.next();
  }
  double next(NumberKind kind) { return kind == NumberKind::Fresh ? fresh() : timer(); }
  bool stopped() const { return walk_.isStopped(); }

 private:
  const RandomWalk& walk_;
  Random& random_;
};

std::optional<int> runFallback(const Fallback& f, const ModuleState& s, Picks& picks) {
  int step = 0;
  for (;;) {
    const std::optional<int> v = f.value(s, picks.next(f.number), step);
    if (picks.stopped()) return std::nullopt;
    if (v && (!f.done || f.done(s, *v))) return v;
  }
}

// Tries count as the mode says; a counted try beyond gSumLoopCount is never accepted and hands
// over to the fallback.
std::optional<int> runLoop(const ModeRule& rule, const ModuleState& s, const SumPools& pools, Picks& picks) {
  const std::vector<std::string>& pool = rule.pool(s, pools);
  std::int64_t tries = 0;
  int carried = 0;
  for (;;) {
    const int v = rule.value(s, pick(pool, picks.fresh()), carried);
    const bool inside = rule.inside(s, v);
    if ((rule.counting == Counting::Every || inside) && ++tries > s.gSumLoopCount) break;
    const bool accepted = inside && (!rule.wanted || rule.wanted(s, v));
    if (picks.stopped()) return std::nullopt;
    if (accepted) return v;
  }
  if (picks.stopped()) return std::nullopt;
  return runFallback(rule.fallback, s, picks);
}

}  // namespace

int digitTextValue(std::string_view hundreds, std::string_view middle, std::string_view ones) {
  const std::string textValue = text::fixedText(std::string(hundreds) + std::string(middle) + std::string(ones), 3);
  return itemValue(textValue);
}

TargetSumDraw drawTargetSum(int mode, const ModuleState& s, const SumPools& pools, const RandomWalk& walk) {
  if (mode < 0 || mode >= kModeCount) return {End::Unchanged, 0, {}};
  const ModeRule& rule = kModeRules[mode];
  if (const std::string_view refusal = rule.refusal(s); !refusal.empty()) return {End::Refused, 0, refusal};

  Picks picks(walk);
  std::optional<int> sum;
  int carried = 0;
  switch (rule.kind) {
    case DrawKind::Fixed:
      sum = rule.value(s, {}, carried);
      break;
    case DrawKind::OnePick: {
      const std::vector<std::string>& pool = rule.pool(s, pools);
      if (!pool.empty() && !pool.front().empty()) {
        sum = rule.value(s, pick(pool, picks.timer()), carried);
      } else {
        sum = runFallback(rule.fallback, s, picks);
      }
      break;
    }
    case DrawKind::Loop:
      sum = runLoop(rule, s, pools, picks);
      break;
  }
  if (!sum || picks.stopped()) return {End::Interrupted, 0, {}};
  return {End::Decided, static_cast<std::int16_t>(*sum), {}};
}

bool shuffleBeforeDraw(const RandomWalk& walk) {
  const PoolShufflePlan plan = decisionShufflePlan(g, *services().random);
  walk.pumpOnce();
  if (!runPoolShuffle(plan, walk)) return false;
  walk.pumpOnce();
  return true;
}

}  // namespace kz::sum_window
