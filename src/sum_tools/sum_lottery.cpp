/*
 * Draws one sum from a pool: shuffles it for a number of passes set by a word value and the random
 * service, then picks a position at random and reads the sum there.
 */
#include "sum_tools/sum_lottery.h"

#include "core/list_shuffles.h"
#include "core/random_stirring.h"
#include "platform/services.h"

namespace kz::sum_tools {

int shufflePassCount(std::uint8_t wordValue) {
  Random& random = *services().random;
  random.reseedFromTimer();
  // The product is truncated and one added, so a word value of 0 gives one pass.
  return static_cast<int>(wordValue * random.next()) + 1;
}

LotteryDraw drawFromPool(std::vector<std::int16_t>& pool, std::uint8_t wordValue, const RandomWalk& passes,
                         const RandomWalk& picks,
                         const std::function<void(const std::vector<std::int16_t>&)>& afterPass) {
  LotteryDraw draw;
  draw.passes = shufflePassCount(wordValue);
  for (int pass = 0; pass < draw.passes; ++pass) {
    passes.pumpOnce();
    passes.stirOnce();
    // A stopped pass walk keeps the pool as it is. A stopped pick walk or a failed shuffle empties
    // it, which ends the draw before any pick.
    if (passes.isStopped() || pool.empty()) break;
    if (picks.isStopped()) {
      pool.clear();
      break;
    }
    auto shuffled = randomDrawOrder(pool, picks);
    if (!shuffled) {
      pool.clear();
      break;
    }
    pool = std::move(*shuffled);
    if (afterPass) afterPass(pool);
  }
  if (pool.empty()) return draw;

  Random& random = *services().random;
  random.reseedFromTimer();
  // position is 1-based, hence the - 1 when indexing.
  draw.position = static_cast<int>(random.between1And(static_cast<std::int64_t>(pool.size())));
  draw.sum = pool[static_cast<std::size_t>(draw.position) - 1];
  draw.end = LotteryDraw::End::Drawn;
  return draw;
}

}  // namespace kz::sum_tools
