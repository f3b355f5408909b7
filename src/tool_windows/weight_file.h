// The weight file, the same for the quick file Kkrt.dat and the named ".kzw" files: one line of
// the 43 weights, each followed by "#", no line end. The reader checks the whole line before
// any weight changes, so a bad file changes nothing.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "tool_windows/weights.h"

namespace kz::tool_windows {

inline constexpr std::string_view kQuickWeightFileName = "Kkrt.dat";
inline constexpr std::string_view kWeightFileExtension = ".kzw";

// "w1#w2#...w43#".
std::string weightFileText(const Weights& weights);

enum class WeightFileRead {
  Read,        // every weight taken
  Unreadable,  // not CP932, no "#", a "#" missing before the 43rd field, a field that is no whole number
  OutOfRange,  // a field whose value lies below 0 or above 3000
};
struct WeightFileContent {
  WeightFileRead outcome = WeightFileRead::Unreadable;
  Weights weights{};  // when Read
};

// Reads the first line of a file's bytes. Fields are read in order and the first fault names
// the outcome: a field's value is read as a number is read from the start of a text (blanks
// skipped, digits up to the first character that cannot go on, nothing counting as 0); outside
// 0 to 3000 it is OutOfRange; inside, it must be a whole number in digits alone. Text after
// the 43rd "#" is ignored. A field of 255 characters or more is Unreadable.
WeightFileContent readWeightFile(std::string_view bytes);

// The named files' test of a chosen name: the last four characters exactly ".kzw".
bool hasWeightFileExtension(std::string_view path);

}  // namespace kz::tool_windows
