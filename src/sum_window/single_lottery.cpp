/*
 * Turns the sum window's label clicks and lottery buttons into values: a mark toggle, the colours
 * a group's clear sets, a caption read as a count, and one single lottery. drawSingleLottery fills
 * a pool with one item per counted occurrence and shuffles it one to five times through
 * prcTkShuffle. It then picks one item with a timer-reseeded draw and maps it back to its count
 * label through the group's pairs. The walk's stop is checked during the fill and after each pass.
 */
#include "sum_window/single_lottery.h"

#include <algorithm>
#include <iterator>

#include "core/list_shuffles.h"
#include "core/random_stirring.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz::sum_window {

namespace {

using End = LotteryDraw::End;

// Pool item for a zero count. Units and tens items run 1 to 10, so 0 matches no pair there; only
// the hundreds group has an item 0, and it puts no placeholders.
constexpr std::int16_t kPlaceholder = 0;
constexpr std::int64_t kMostPasses = 5;

// The count label an item names, or "" for a placeholder.
std::string_view labelOf(const DigitGroup& group, std::int16_t item) {
  // The first pair with a matching item wins; items are distinct within each group.
  for (const MarkPair& pair : group.pairs())
    if (pair.item == item) return pair.count;
  return {};
}

// Keeps pool order and duplicates, so the redraw stays weighted by the counts.
std::vector<std::int16_t> labelledItems(const DigitGroup& group, std::span<const std::int16_t> pool) {
  std::vector<std::int16_t> out;
  std::copy_if(pool.begin(), pool.end(), std::back_inserter(out),
               [&group](std::int16_t item) { return !labelOf(group, item).empty(); });
  return out;
}

std::int16_t pickItem(std::span<const std::int16_t> pool, Random& random) {
  random.reseedFromTimer();
  // A pick from 1 to the pool size, shifted to an index: a pool of 4 gives a pick of 1 to 4, which
  // is index 0 to 3.
  return pool[static_cast<std::size_t>(random.between1And(static_cast<std::int64_t>(pool.size())) - 1)];
}

}  // namespace

forms::Color toggledMark(forms::Color current) { return current == kUnmarked ? kMarked : kUnmarked; }

std::vector<LabelColour> clearedMarks(const DigitGroup& group) {
  std::vector<LabelColour> out;
  for (const MarkPair& pair : group.pairs()) out.push_back({pair.count, kUnmarked});
  return out;
}

int countFromCaption(std::string_view caption) {
  const auto value = num::strict(caption);
  // Both a failed parse and a value that does not fit 32 bits give 0.
  return value ? num::toInt32(*value).value_or(0) : 0;
}

bool prcTkShuffle(std::vector<std::int16_t>& pool, const RandomWalk& walk) {
  walk.pumpOnce();
  if (pool.empty()) return false;
  // When no order comes back, the pool stays as it was and the call still reports success; the
  // caller checks the stop itself.
  if (auto order = randomDrawOrder(pool, walk)) pool = std::move(*order);
  return true;
}

LotteryDraw drawSingleLottery(const DigitGroup& group, std::span<const int> counts, const RandomWalk& walk) {
  const std::span<const MarkPair> pairs = group.pairs();
  std::vector<std::int16_t> pool;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Counts beyond the given span are taken as 0.
    const int count = k < counts.size() ? counts[k] : 0;
    // Units counts {2, 0, …} give items 1, 1, then a placeholder 0 for digit 2.
    if (count <= 0 && group.placeholders) pool.push_back(kPlaceholder);
    for (int c = 0; c < count; ++c) {
      walk.pumpOnce();
      pool.push_back(pairs[k].item);
      // The stop is checked only after a counted item, so zero counts never cancel.
      if (walk.isStopped()) return {End::Cancelled, {}};
    }
  }
  // A pool of only placeholders, or an empty one, has nothing to draw.
  if (labelledItems(group, pool).empty()) return {End::NoData, {}};

  Random& random = *services().random;
  random.reseedFromTimer();
  const std::int64_t passes = random.between1And(kMostPasses);
  for (std::int64_t p = 0; p < passes; ++p) {
    walk.pumpOnce();
    if (!prcTkShuffle(pool, walk) || walk.isStopped()) return {End::Cancelled, {}};
  }

  std::string_view label = labelOf(group, pickItem(pool, random));
  // A placeholder names no label: the draw goes to the items that do, in the pool's order.
  if (label.empty()) label = labelOf(group, pickItem(labelledItems(group, pool), random));
  return {End::Marked, label};
}

}  // namespace kz::sum_window
