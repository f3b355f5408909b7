// Number reads and conversions as the windows' code expects them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kz::num {

// Lenient read: the number the text begins with, blanks anywhere ignored ("1 2" is 12),
// an optional sign, digits, an optional decimal point; no number gives 0. "&H1F" is hex.
double val(std::string_view s);
// Strict read: the whole text is one number, blanks around it allowed; otherwise nullopt.
std::optional<double> strict(std::string_view s);
// True when strict() would succeed.
bool isNumeric(std::string_view s);

// Conversion into a target width rounding halves to even (2.5 -> 2, 3.5 -> 4);
// out of range gives nullopt (an overflow the caller reports).
std::optional<std::uint8_t> toByte(double v);
std::optional<std::int16_t> toInt16(double v);
std::optional<std::int32_t> toInt32(double v);
std::optional<std::int64_t> toInt64(double v);
double roundHalfEven(double v, int decimals = 0);

// Decimal text of an integer, the way the program writes numbers into texts ("-5", "12").
std::string str(std::int64_t v);
// At least `digits` digits with leading zeros: format00(5) is "05", format00(123) is "123".
std::string zeroPad(std::int64_t v, int digits = 2);
inline std::string format00(std::int64_t v) { return zeroPad(v, 2); }
// The same for a text the windows hold a number in (a caption, a list item): a numeric text
// is rounded to a whole number (halves away from zero, as number formats do) and padded,
// zeroPadText("7", 2) is "07" and zeroPadText("57", 3) "057"; any other text comes back as it is.
std::string zeroPadText(std::string_view text, int digits);
// Decimal text of a double with at most `significant` significant digits, the way the program
// shows averages ("3.5", "12", "0.25"; 0.1 + 0.2 is "0.3"). 15 digits for a double,
// 7 for a single-precision value.
std::string str(double v, int significant = 15);

}  // namespace kz::num
