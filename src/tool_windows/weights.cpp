/*
 * Computes the probability window's values from plain arrays indexed by number minus one. Counts
 * come from draws or from a pool and feed startingWeights. The weights feed selectTopWeights and
 * the pool limits. Coin flips come in as a callable, so a caller can supply fixed results.
 */
#include "tool_windows/weights.h"

#include <algorithm>
#include <functional>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::tool_windows {

void countDraw(std::string_view numbersText, Weights& counts) {
  const std::string row = text::fixedText(numbersText, 17);
  for (int n = 1; n <= kNumbers; ++n)
    if (row.find(num::format00(n)) != std::string::npos) ++counts[static_cast<std::size_t>(n - 1)];
}

Weights startingWeights(const Weights& counts) {
  // For example, counts 5, 8, 5 give smallest 5 and weights 1, 4, 1.
  const int smallest = *std::min_element(counts.begin(), counts.end());
  Weights w{};
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = std::clamp(counts[i] - smallest + 1, 1, kStartingWeightCap);
  return w;
}

int poolItemNumber(std::string_view item) {
  // Only one or two characters pass, so "007" counts for nothing while "07" counts for 7.
  if (item.empty() || item.size() > 2) return 0;
  int n = 0;
  for (char c : item) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= kNumbers ? n : 0;
}

Weights countPool(const std::vector<std::string>& items) {
  Weights counts{};
  for (const std::string& item : items)
    if (const int n = poolItemNumber(item)) ++counts[static_cast<std::size_t>(n - 1)];
  return counts;
}

std::int64_t poolTotal(const Weights& weights) {
  std::int64_t total = 0;
  for (int w : weights) total += w;
  return total;
}

bool poolRefused(std::int64_t currentItems, std::int64_t total) {
  return currentItems > kMaxPoolItems || total > kMaxPoolItems;
}

BulkBoxCheck checkBulkText(std::string_view raw) {
  const std::string t = text::withoutLineBreaks(raw);
  if (t.empty()) return {t, nullptr};
  // Digits alone are checked before the value, so "-5" gets the not-digits message rather than the
  // range one.
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return {"", kBulkNotDigitsMessage};
  const double v = num::val(t);
  if (v < 1 || v > kMaxWeight) return {"", kBulkRangeMessage};
  return {t, nullptr};
}

Selection selectTopWeights(const Weights& weights, int n, const CoinFlip& flip, const std::function<bool()>& stopped) {
  Selection selected{};
  Weights sorted = weights;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  int chosen = 0;
  int last = 0;
  // Sorted weights 9, 7, 7, 5 with n 2: 9 selects its row (chosen 1), 7 selects both its rows
  // (chosen 3), then the loop stops with last 7 and excess 1.
  for (int e : sorted) {
    if (chosen >= n) break;
    // A repeated value has already selected all of its rows in the inner loop.
    if (e == last && chosen > 0) continue;
    last = e;
    for (std::size_t i = 0; i < selected.size(); ++i) {
      if (!selected[i] && weights[i] == e) {
        selected[i] = true;
        ++chosen;
      }
    }
  }
  int excess = chosen - n;
  // Passes over the rows of weight last repeat until enough coin flips of 2 have deselected the
  // excess.
  while (excess > 0) {
    for (std::size_t i = 0; i < selected.size() && excess > 0; ++i) {
      if (stopped && stopped()) return selected;
      if (!selected[i] || weights[i] != last) continue;
      if (flip() == 2) {
        selected[i] = false;
        --excess;
      }
    }
  }
  return selected;
}

int nextEmphasisCount(int v, int rank, const CoinFlip& flip) {
  const int left = rank - v;
  // Near the rank, the step is fixed so that v lands on the rank exactly.
  if (left == 1) return v + 1;
  if (left == 2) return v + 2;
  return v + flip();
}

}  // namespace kz::tool_windows
