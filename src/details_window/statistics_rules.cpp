/*
 * Each function here takes its input by value or view and returns a fresh result, with no state
 * shared between calls. The counts from countNumbers are the kind of weights that lowered and
 * boostItems take, and a weight array's index k always stands for number k + 1. The box and edit
 * checks parse text with num::val, and checkEdit and editedCaption truncate that value to a whole
 * number.
 */
#include "details_window/statistics_rules.h"

#include <algorithm>
#include <limits>

#include "platform/numbers.h"

namespace kz::details_window {

// Each text is searched once per number, so a text that holds "07" twice still adds only one to
// counts[6].
Weights countNumbers(std::span<const std::string> numbersTexts) {
  Weights counts{};
  for (const std::string& t : numbersTexts)
    for (int n = 1; n <= kNumbers; ++n)
      if (t.find(num::format00(n)) != std::string::npos) ++counts[static_cast<std::size_t>(n - 1)];
  return counts;
}

Weights lowered(const Weights& weights) {
  long long smallest = std::numeric_limits<long long>::max();
  for (long long w : weights)
    if (w >= 1) smallest = std::min(smallest, w);
  // Example: weights {5, 0, 8} give smallest 5, so 4 comes off each, giving {1, -4, 4}.
  if (smallest == std::numeric_limits<long long>::max() || smallest == 1) return weights;
  Weights out = weights;
  for (long long& w : out) w -= smallest - 1;
  return out;
}

std::vector<std::string> boostItems(const Weights& weights) {
  std::vector<std::string> items;
  for (int k = 0; k < kNumbers; ++k)
    for (long long i = 0; i < weights[static_cast<std::size_t>(k)]; ++i) items.push_back(num::str(std::int64_t{k + 1}));
  return items;
}

BoxCheck checkValueBox(std::string_view text) {
  if (text.empty()) return BoxCheck::Accepted;
  // A minus sign or a decimal point fails here, before any range test; "0" passes this test and is
  // then OutOfRange.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return BoxCheck::NotDigits;
  const double v = num::val(text);
  return v > 100 || v < 1 ? BoxCheck::OutOfRange : BoxCheck::Accepted;
}

EditOutcome checkEdit(EditKind kind, std::string_view boxText, std::span<const long long> selected) {
  const double v = num::val(boxText);
  // This test runs first, so the plus and minus tests below always see a box value above 0.
  if (boxText.empty() || v <= 0) return {"テキストの値が0もしくは何も入力されていません。"};
  const auto box = static_cast<long long>(v);
  // Example: weight 95 with box 6 is refused (101), but box 5 reaches exactly 100 and passes.
  if (kind == EditKind::Plus && std::any_of(selected.begin(), selected.end(), [box](long long w) { return w + box > 100; }))
    return {"プラスすると100以上の値になってしまうラベルがあります。"};
  // Example: weight 3 with box 3 would reach 0, so it is refused.
  if (kind == EditKind::Minus && std::any_of(selected.begin(), selected.end(), [box](long long w) { return w - box <= 0; }))
    return {"マイナスすると0以下の値になってしまうラベルがあります。"};
  return {};
}

std::string editedCaption(EditKind kind, long long weight, std::string_view boxText) {
  const auto box = static_cast<long long>(num::val(boxText));
  switch (kind) {
    case EditKind::Plus:
      return num::str(std::int64_t{weight + box});
    case EditKind::Minus:
      return num::str(std::int64_t{weight - box});
    case EditKind::Set:
      // Example: "007" stays "007", where plus and minus would print the truncated number.
      return std::string(boxText);
  }
  return std::string(boxText);
}

}  // namespace kz::details_window
