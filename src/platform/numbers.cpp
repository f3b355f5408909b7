#include "platform/numbers.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kz::num {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Blanks the lenient read passes over wherever they stand.
bool isLenientBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A decimal text in the C form ("-12.5e3") to double, whatever the process locale says
// about the decimal point (the Qt front end sets the locale from the environment).
double decimalToDouble(const std::string& clean) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(clean.c_str(), nullptr, cLocale);
}

// "&H" and "&O" literals: up to 4 digits (hex) are a 16-bit value and up to 8 a 32-bit one,
// so "&HFFFF" is -1 as the windows' run-time reads it.
double radixValue(std::uint64_t v, std::size_t digits, int radix) {
  const std::size_t shortDigits = radix == 16 ? 4 : 6;
  const std::size_t longDigits = radix == 16 ? 8 : 11;
  if (digits <= shortDigits && v <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  if (digits <= longDigits && v <= 0xFFFFFFFFULL) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<double>(v);
}

// Reads radix digits from s starting at i; blanks are skipped when lenient.
double readRadix(std::string_view s, std::size_t& i, int radix, bool lenient, std::size_t& digits) {
  std::uint64_t v = 0;
  digits = 0;
  for (; i < s.size(); ++i) {
    if (lenient && isLenientBlank(s[i])) continue;
    const int d = hexValue(s[i]);
    if (d < 0 || d >= radix) break;
    if (v < (UINT64_MAX >> 4)) v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    ++digits;
  }
  return radixValue(v, digits, radix);
}

// Reads sign, digits, point and exponent from s at i into a clean C text. Lenient reads skip
// blanks anywhere; strict ones stop at them. Returns false when no digit was found.
bool scanDecimal(std::string_view s, std::size_t& i, bool lenient, std::string& clean) {
  auto skip = [&] {
    if (lenient)
      while (i < s.size() && isLenientBlank(s[i])) ++i;
  };
  skip();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') clean += '-';
    ++i;
    skip();
  }
  bool anyDigit = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (lenient && isLenientBlank(c)) continue;
    if (isDigit(c)) {
      clean += c;
      anyDigit = true;
    } else if (c == '.' && !point) {
      clean += c;
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return false;
  // Exponent ("1E3", and "1D3" as the old double notation), only when digits follow.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    auto skipJ = [&] {
      if (lenient)
        while (j < s.size() && isLenientBlank(s[j])) ++j;
    };
    skipJ();
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      exp += s[j++];
      skipJ();
    }
    bool expDigit = false;
    for (; j < s.size(); ++j) {
      if (lenient && isLenientBlank(s[j])) continue;
      if (!isDigit(s[j])) break;
      exp += s[j];
      expDigit = true;
    }
    if (expDigit) {
      clean += exp;
      i = j;
    }
  }
  return true;
}

bool radixPrefix(std::string_view s, std::size_t& i, bool lenient, int& radix) {
  if (i >= s.size() || s[i] != '&') return false;
  std::size_t j = i + 1;
  if (lenient)
    while (j < s.size() && isLenientBlank(s[j])) ++j;
  if (j >= s.size()) return false;
  if (s[j] == 'H' || s[j] == 'h') radix = 16;
  else if (s[j] == 'O' || s[j] == 'o') radix = 8;
  else return false;
  i = j + 1;
  return true;
}

template <class T>
std::optional<T> convert(double v, double lo, double hiExclusive) {
  if (std::isnan(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // the default rounding mode sends halves to even
  if (r < lo || r >= hiExclusive) return std::nullopt;
  return static_cast<T>(r);
}

}  // namespace

double val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isLenientBlank(s[i])) ++i;
  int radix = 0;
  if (radixPrefix(s, i, true, radix)) {
    std::size_t digits = 0;
    return readRadix(s, i, radix, true, digits);
  }
  std::string clean;
  if (!scanDecimal(s, i, true, clean)) return 0.0;
  const double v = decimalToDouble(clean);
  return v == 0.0 ? 0.0 : v;  // "-0" reads as 0
}

std::optional<double> strict(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  s = s.substr(a, b - a);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  int radix = 0;
  double v = 0;
  if (radixPrefix(s, i, false, radix)) {
    std::size_t digits = 0;
    v = readRadix(s, i, radix, false, digits);
    if (digits == 0) return std::nullopt;
  } else {
    std::string clean;
    if (!scanDecimal(s, i, false, clean)) return std::nullopt;
    v = decimalToDouble(clean);
    if (std::isinf(v)) return std::nullopt;  // too large for a double: an overflow
  }
  if (i != s.size()) return std::nullopt;
  return v == 0.0 ? 0.0 : v;
}

bool isNumeric(std::string_view s) { return strict(s).has_value(); }

std::optional<std::uint8_t> toByte(double v) { return convert<std::uint8_t>(v, 0.0, 256.0); }
std::optional<std::int16_t> toInt16(double v) { return convert<std::int16_t>(v, -32768.0, 32768.0); }
std::optional<std::int32_t> toInt32(double v) {
  return convert<std::int32_t>(v, -2147483648.0, 2147483648.0);
}
std::optional<std::int64_t> toInt64(double v) {
  return convert<std::int64_t>(v, -9223372036854775808.0, 9223372036854775808.0);
}

double roundHalfEven(double v, int decimals) {
  if (decimals <= 0) return std::nearbyint(v);
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(v * scale) / scale;
}

std::string str(std::int64_t v) { return std::to_string(v); }

std::string zeroPad(std::int64_t v, int digits) {
  const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string d = std::to_string(mag);
  if (digits > 0 && d.size() < static_cast<std::size_t>(digits)) d.insert(0, digits - d.size(), '0');
  return v < 0 ? "-" + d : d;
}

std::string zeroPadText(std::string_view text, int digits) {
  const auto v = strict(text);
  if (!v) return std::string(text);
  const double r = std::round(*v);
  if (!(std::fabs(r) < 9.2e18)) return std::string(text);
  return zeroPad(static_cast<std::int64_t>(r), digits);
}

std::string str(double v, int significant) {
  if (v == 0.0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general,
                                 std::clamp(significant, 1, 17));
  std::string s(buf, res.ptr);
  for (auto& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace kz::num
