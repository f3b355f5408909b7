#include "forms/types.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kz::forms {

std::string_view typeName(ControlType type) {
  static constexpr std::string_view kNames[] = {
      "Label",   "CommandButton", "CheckBox", "OptionButton", "Frame", "PictureBox", "Shape",     "ListBox",
      "TextBox", "ComboBox",      "UpDown",   "TabControl",   "Grid",  "Menu",       "FileDialog"};
  // The table must follow ControlType's declaration order, since the cast value is the index.
  return kNames[static_cast<int>(type)];
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<long long> parseInt(std::string_view s) {
  s = trimmed(s);
  if (equalsNoCase(s, "true")) return 1;
  if (equalsNoCase(s, "false")) return 0;
  int base = 10;
  bool negative = false;
  // The sign is taken before the prefix, so "-&H10" gives -16; a second sign makes from_chars
  // fail, as it parses an unsigned value.
  if (!s.empty() && s.front() == '-') negative = true, s.remove_prefix(1);
  // The size() > 2 test leaves a bare "&H" in base 10, where it fails to parse.
  if (s.size() > 2 && (s.substr(0, 2) == "&H" || s.substr(0, 2) == "&h" || s.substr(0, 2) == "0x" ||
                       s.substr(0, 2) == "0X")) {
    base = 16;
    s.remove_prefix(2);
    if (!s.empty() && s.back() == '&') s.remove_suffix(1);  // "&HC0FFFF&"
  }
  if (s.empty()) return std::nullopt;
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole rest must parse: "12px" or an out-of-range value gives no result.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  const auto value = static_cast<long long>(v);
  return negative ? -value : value;
}

}  // namespace

std::optional<long long> PropValue::toInt() const {
  if (auto* i = std::get_if<long long>(&v_)) return *i;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&v_)) {
    if (!std::isfinite(*d)) return std::nullopt;
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<long long>(std::llround(*d));
  }
  const auto& s = std::get<std::string>(v_);
  if (auto i = parseInt(s)) return i;
  // Text that is no integer is tried as a decimal, so "2.5" gives 3.
  if (auto d = PropValue(s).toDouble()) return static_cast<long long>(std::llround(*d));
  return std::nullopt;
}

std::optional<double> PropValue::toDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<long long>(&v_)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
  const std::string_view s = trimmed(std::get<std::string>(v_));
  if (auto i = parseInt(s)) return static_cast<double>(*i);
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return d;
}

std::optional<bool> PropValue::toBool() const {
  // Any non-zero integer is true; "0.4" rounds to 0 and so reads false.
  if (auto i = toInt()) return *i != 0;
  return std::nullopt;
}

std::string PropValue::toText() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  if (auto* i = std::get_if<long long>(&v_)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v_)) return boolText(*b);
  char buf[32];
  // Fifteen significant digits: 0.1 prints as "0.1", and 1e20 as "1e+20".
  std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v_));
  return buf;
}

std::string colorText(Color c) {
  char buf[16];
  // Upper-case hex with no leading zeros and no trailing &, so 0x00FFFF gives "&HFFFF".
  std::snprintf(buf, sizeof buf, "&H%X", static_cast<unsigned>(c));
  return buf;
}

std::string boolText(bool b) { return b ? "True" : "False"; }

}  // namespace kz::forms
