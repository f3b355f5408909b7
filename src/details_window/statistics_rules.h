// The statistics window's rules as values: the counts of the numbers 1 to 43 in draw texts, the
// lowering and the items one loop of the boost appends to the number pool, and the checks of
// the value boxes and of plus, minus and set.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz::details_window {

inline constexpr int kNumbers = 43;
using Weights = std::array<long long, kNumbers>;  // index k for number k + 1

// How many of the texts hold each number's two-digit text ("01" to "43"). Counts are not capped.
Weights countNumbers(std::span<const std::string> numbersTexts);

// The weights all lowered by one amount, until the smallest weight of 1 or more is exactly 1;
// weights of 0 or less fall below 0. Unchanged when some weight is 1 already or none is positive.
Weights lowered(const Weights& weights);

// What one loop appends: each number with a positive weight, as plain decimal text ("7"), that
// many times, in ascending order.
std::vector<std::string> boostItems(const Weights& weights);

// The boost takes weights of at most this, and appends nothing to a pool of more items than this.
inline constexpr long long kMaxBoostWeight = 100;
inline constexpr int kPoolLimit = 3000;

// A value box's text after a change: nothing to say, or the refusal that empties the box.
enum class BoxCheck { Accepted, NotDigits, OutOfRange };
BoxCheck checkValueBox(std::string_view text);
inline constexpr const char* kNotDigitsMessage = "数字以外及びマイナスの値は使用できません。";
inline constexpr const char* kOutOfRangeMessage = "1～100までの数値のみ使用出来ます。";

// Plus, minus and set on the selected weights.
enum class EditKind { Plus, Minus, Set };
struct EditOutcome {
  const char* refusal = nullptr;  // the message of a refused command, nullptr when it applies
};
// The refusal of an edit with the box's text over the selected weights: an empty box or a value
// not above 0, a plus beyond 100, a minus down to 0 or below.
EditOutcome checkEdit(EditKind kind, std::string_view boxText, std::span<const long long> selected);
// A selected weight's caption after the edit (set writes the box's text exactly as typed).
std::string editedCaption(EditKind kind, long long weight, std::string_view boxText);

}  // namespace kz::details_window
