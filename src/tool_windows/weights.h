// The probability settings window's values, apart from its controls: the starting weights from
// the appearance counts, the pool's limits, the count-back of a pool, the bulk value box's
// check, the choice of the N largest weights with coin flips for the ties, and the emphasis
// loop's steps. The window (frm_est.h) is a thin shell over these.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::tool_windows {

inline constexpr int kNumbers = 43;
using Weights = std::array<int, kNumbers>;      // index i: number i + 1
using Selection = std::array<bool, kNumbers>;

inline constexpr int kMaxWeight = 3000;          // a spinner's top, and the files' and OK's limit
inline constexpr int kMaxPoolItems = 25000;      // the pool's size and the sum of the weights
inline constexpr int kRaiseLimit = 1000;         // "↑(&O)" and the emphasis raise only below it
inline constexpr int kStartingWeightCap = 10000;

// Adds one listed draw's numbers text to the counts: number n counts when its two-digit text
// occurs in the text cut or blank-filled to 17 characters.
void countDraw(std::string_view numbersText, Weights& counts);

// weight(n) = count(n) - smallest count + 1, within 1 to kStartingWeightCap.
Weights startingWeights(const Weights& counts);

// The pool's items counted per number by their numeric value: "07" and "7" both count for 7
// (the shuffles rewrite items as plain decimals); anything else counts for nothing.
Weights countPool(const std::vector<std::string>& items);
// The number (1 to 43) an item stands for, 0 for none.
int poolItemNumber(std::string_view item);

std::int64_t poolTotal(const Weights& weights);
// Apply and OK refuse while the pool holds more than kMaxPoolItems items or the weights add
// up to more.
bool poolRefused(std::int64_t currentItems, std::int64_t total);

// The bulk value box after a change: line ends removed, then either accepted (empty, or 1 to
// 3000 in digits only) or emptied with the message that says why.
struct BulkBoxCheck {
  std::string text;      // what the box holds afterwards
  const char* message;   // nullptr when accepted
};
BulkBoxCheck checkBulkText(std::string_view text);
inline constexpr const char* kBulkNotDigitsMessage = "数字以外及びマイナスの値は使用できません。";
inline constexpr const char* kBulkRangeMessage = "1～3000までの数値のみ使用出来ます。";

// A coin flip for the ties: 1 or 2 (Int(Rnd x 2 + 1)); 2 turns a row white.
using CoinFlip = std::function<int()>;

// The rows of the N largest weights: every row above the N-th largest weight e, and as many
// rows of weight e as reach N, the extra ones turned white by coin flips in passes over the
// rows in index order. `stopped` ends the passes early (then more than N may stay selected).
Selection selectTopWeights(const Weights& weights, int n, const CoinFlip& flip,
                           const std::function<bool()>& stopped = {});

// The emphasis loop's next top count after v on the way to rank R: +1 when one is left, +2
// when two are, else the coin's 1 or 2.
int nextEmphasisCount(int v, int rank, const CoinFlip& flip);

}  // namespace kz::tool_windows
