// How a parameterised test's case reads: --gtest_list_tests shows it after "GetParam() =", CTest
// names the test by it and a failure shows it. So it is the case's own values, on one line and the
// same from build to build, never gtest's bytes of a struct (which hold addresses). A case type
// gets a PrintTo next to it, in its namespace:
//   void PrintTo(const TotalsCase& c, std::ostream* os) { printValues(os, c.excluded, c.target); }
// with values that tell the suite's cases apart (tests/check_test_names.sh fails on a repeat).
#pragma once
#include <ostream>
#include <string>
#include <string_view>

namespace kz::testing {

// A text as a test writes it: in double quotes, control characters, quotes and backslashes
// escaped, every other character (Japanese too) as it is.
inline std::string quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out + '"';
}

// One value: a text quoted, a bool as true or false, anything else (a number) as it streams.
inline void printValue(std::ostream& os, std::string_view text) { os << quoted(text); }
inline void printValue(std::ostream& os, const std::string& text) { os << quoted(text); }
inline void printValue(std::ostream& os, const char* text) { os << (text ? quoted(text) : "null"); }
inline void printValue(std::ostream& os, bool b) { os << (b ? "true" : "false"); }
template <typename T>
void printValue(std::ostream& os, const T& value) {
  os << value;
}

// The values with ", " between them.
template <typename... T>
void printValues(std::ostream* os, const T&... values) {
  const char* separator = "";
  ((*os << separator, printValue(*os, values), separator = ", "), ...);
}

}  // namespace kz::testing
