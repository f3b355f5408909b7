// The sum lottery's draw from its pool, the values behind "総数を抽選(&T)": the pool holds
// each taken sum once per unit of its weight; one to gWordValue shuffle passes stir it (each
// a random draw without replacement), then one pick at random takes the drawn sum. Every
// random number is taken right after a reseed from the timer, and every shuffle pick follows
// the full stirring, as the shared module's random draw does.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace kz {
struct RandomWalk;
}

namespace kz::sum_tools {

// The weights of one run may add up to this many units; more ends the run as an error.
inline constexpr int kLotteryPoolLimit = 32767;

// Int(wordValue x r + 1) with r taken after a reseed: 1 to wordValue passes, 1 when it is 0.
int shufflePassCount(std::uint8_t wordValue);

struct LotteryDraw {
  enum class End : std::uint8_t {
    Drawn,    // `sum` at `position` (1-based) of the shuffled pool
    Emptied,  // a shuffle was stopped: the pool is empty and nothing is drawn
  };
  End end = End::Emptied;
  std::int16_t sum = 0;
  int position = 0;
  int passes = 0;  // the passes the run drew (not all may have run)
};

// Draws one sum from a pool that is not empty. Each pass pumps and stirs through `passes`,
// whose stop ends the passes but not the draw; a pass shuffles with `picks`, whose stop (the
// window closing, the program ending) empties the pool. `afterPass` sees the pool after each
// shuffle (the window writes it back into its list by position).
LotteryDraw drawFromPool(std::vector<std::int16_t>& pool, std::uint8_t wordValue, const RandomWalk& passes,
                         const RandomWalk& picks,
                         const std::function<void(const std::vector<std::int16_t>&)>& afterPass = {});

}  // namespace kz::sum_tools
