/*
 * Turns the 43 weights into the one-line "#"-ended text and back. The reader fills a local
 * WeightFileContent and sets its outcome to Read only after all 43 fields pass, so callers see no
 * partial weights.
 */
#include "tool_windows/weight_file.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::tool_windows {

std::string weightFileText(const Weights& weights) {
  std::string line;
  for (int w : weights) line += num::str(std::int64_t{w}) + "#";
  return line;
}

WeightFileContent readWeightFile(std::string_view bytes) {
  const std::optional<std::string> line = files::decodeFirstLine(bytes);
  // With no "#" anywhere, the default outcome (Unreadable, weights zero) is returned.
  if (!line || line->find('#') == std::string::npos) return {};
  WeightFileContent read;
  std::string_view rest = *line;
  for (std::size_t i = 0; i < read.weights.size(); ++i) {
    const std::size_t hash = rest.find('#');
    // Where the "#" stands is held in a byte.
    if (hash == std::string_view::npos || text::len(rest.substr(0, hash)) >= 255) return {};
    const std::string_view field = rest.substr(0, hash);
    const double value = num::val(field);
    // The range test comes before the digits test, so "5000x" is OutOfRange while "12a" (value 12)
    // falls to the digits test and is Unreadable.
    if (value < 0 || value > kMaxWeight) return {WeightFileRead::OutOfRange, {}};
    const std::string digits = text::trim(field);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return {};
    read.weights[i] = static_cast<int>(value);
    rest.remove_prefix(hash + 1);
  }
  read.outcome = WeightFileRead::Read;
  return read;
}

bool hasWeightFileExtension(std::string_view path) {
  return path.size() >= kWeightFileExtension.size() && path.substr(path.size() - kWeightFileExtension.size()) == kWeightFileExtension;
}

}  // namespace kz::tool_windows
