/*
 * Tests the number helpers in kz::num. val reads as much of a text as forms a number, while strict
 * and isNumeric accept only text that is a number as a whole. The toByte, toInt16, toInt32 and
 * toInt64 converters round halves to even and refuse values outside the target width. str,
 * zeroPad, format00 and zeroPadText turn numbers into text. Most tests check a table of inputs in
 * a loop, and each failure prints its input.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace kz::num {
namespace {

// val skips spaces even inside the number ("1 2" gives 12, " - 5" gives -5) and stops at the first
// other character ("12#34" gives 12). D works as an exponent mark like E. &H and &O read hex and
// octal, so "&H1F" is 1*16+15 = 31. "&HFFFF" gives -1 while "&H10000" gives 65536, so four hex
// digits are read as a signed 16-bit value.
TEST(NumbersVal, LenientRead) {
  const struct {
    std::string_view s;
    double expected;
  } cases[] = {
      {"", 0},          {"abc", 0},        {"12", 12},        {"  12  ", 12},
      {"1 2", 12},      {"12abc", 12},     {"12#34", 12},     {"-5", -5},
      {"+5", 5},        {" - 5", -5},      {"--5", 0},        {"2.5", 2.5},
      {".5", 0.5},      {"5.", 5},         {"1.2.3", 1.2},    {"1e3", 1000},
      {"1E-2", 0.01},   {"1e", 1},         {"1e+", 1},        {"2D2", 200},
      {"&H1F", 31},     {"&hff", 255},     {"&HFFFF", -1},    {"&H10000", 65536},
      {"&O17", 15},     {"&", 0},          {"&Hxyz", 0},      {"\t7\n", 7},
      {"1,000", 1},     {"$5", 0},         {"-", 0},          {"-0", 0},
      {"000123", 123},  {"20000\r\n", 20000},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(val(c.s), c.expected) << '"' << c.s << '"';
}

// Spaces and tabs may surround the number but not split it. Overflow ("1e999") and full-width
// digits give no value. isNumeric must agree with whether strict gave one.
TEST(NumbersStrict, WholeTextMustBeANumber) {
  const struct {
    std::string_view s;
    std::optional<double> expected;
  } cases[] = {
      {"12", 12},        {"  12  ", 12},       {"-3", -3},        {"+3", 3},
      {"2.5", 2.5},      {".5", 0.5},          {"5.", 5},         {"1e3", 1000},
      {"&H10", 16},      {"\t8\t", 8},         {"", std::nullopt}, {"   ", std::nullopt},
      {"1 2", std::nullopt}, {"12a", std::nullopt}, {"a12", std::nullopt}, {".", std::nullopt},
      {"-", std::nullopt}, {"1e", std::nullopt}, {"&H", std::nullopt}, {"1.2.3", std::nullopt},
      {"1,000", std::nullopt}, {"1e999", std::nullopt}, {"１２", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strict(c.s), c.expected) << '"' << c.s << '"';
    EXPECT_EQ(isNumeric(c.s), c.expected.has_value()) << '"' << c.s << '"';
  }
}

TEST(NumbersStrict, IgnoresTheProcessLocale) {
  // A front end may set a locale whose decimal mark is a comma; reads must not follow it.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = old ? old : "C";
  // Either locale uses a comma as its decimal mark. If neither is installed, the test is skipped
  // rather than run in a locale that proves nothing.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(strict("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(val("0.25"), 0.25);
  EXPECT_EQ(str(3.5), "3.5");
  // The saved locale is put back so later tests read and format in the locale they started with.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumbersConvert, HalvesGoToEven) {
  const struct {
    double v;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},  {1.5, 2},
      {2.4, 2},   {2.6, 3},   {-0.4, 0},  {-0.6, -1}, {7, 7},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toInt32(c.v), c.expected) << c.v;
    EXPECT_EQ(toInt16(c.v), c.expected) << c.v;
  }
  EXPECT_EQ(roundHalfEven(2.5), 2.0);
  EXPECT_EQ(roundHalfEven(-2.5), -2.0);
  // 0.125 and 0.375 are exact in binary, so each is a true half. They go to the even last digit:
  // 0.12 and 0.38.
  EXPECT_EQ(roundHalfEven(0.125, 2), 0.12);
  EXPECT_EQ(roundHalfEven(0.375, 2), 0.38);
}

// Range is checked after rounding. 255.5 rounds to 256 and so fails as a byte, while -0.5 rounds
// to 0 and fits.
TEST(NumbersConvert, OverflowAtTheTargetWidth) {
  const struct {
    double v;
    bool byteOk, int16Ok, int32Ok;
  } cases[] = {
      {255, true, true, true},
      {255.5, false, true, true},  // rounds to 256
      {255.4, true, true, true},
      {256, false, true, true},
      {-0.5, true, true, true},    // rounds to 0
      {-1, false, true, true},
      {32767, false, true, true},
      {32767.5, false, false, true},
      {32768, false, false, true},
      {-32768, false, true, true},
      {-32768.5, false, true, true},  // rounds to -32768 (even)
      {-32769, false, false, true},
      {2147483647, false, false, true},
      {2147483648.0, false, false, false},
      {-2147483648.0, false, false, true},
      {-2147483649.0, false, false, false},
      {1e300, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toByte(c.v).has_value(), c.byteOk) << c.v;
    EXPECT_EQ(toInt16(c.v).has_value(), c.int16Ok) << c.v;
    EXPECT_EQ(toInt32(c.v).has_value(), c.int32Ok) << c.v;
  }
  EXPECT_EQ(toByte(255.4), 255);
  EXPECT_EQ(toInt16(-32768.5), -32768);
  // 9.2e18 lies under the int64 maximum of 9223372036854775807, and 9.3e18 lies above it.
  EXPECT_EQ(toInt64(9.2e18), std::int64_t{9200000000000000000});
  EXPECT_FALSE(toInt64(9.3e18));
  EXPECT_FALSE(toInt64(std::numeric_limits<double>::infinity()));
}

TEST(NumbersConvert, ReadThenConvertAsTheSettingsReaderDoes) {
  EXPECT_EQ(toByte(val("2.5")), 2);
  EXPECT_EQ(toByte(val("3.5")), 4);
  EXPECT_EQ(toByte(val("255")), 255);
  EXPECT_FALSE(toByte(val("256")));
  EXPECT_EQ(toInt16(val("32767")), 32767);
  EXPECT_FALSE(toInt16(val("32768")));
  // Empty text reads as 0, so the converter gets 0 rather than failing.
  EXPECT_EQ(toByte(val("")), 0);
}

TEST(NumbersFormat, Text) {
  EXPECT_EQ(str(std::int64_t{-5}), "-5");
  EXPECT_EQ(str(std::int64_t{12}), "12");
  EXPECT_EQ(str(std::int64_t{0}), "0");
  const struct {
    std::int64_t v;
    int digits;
    std::string_view expected;
  } pads[] = {{5, 2, "05"}, {0, 2, "00"}, {43, 2, "43"}, {123, 2, "123"}, {-5, 2, "-05"},
              {7, 4, "0007"}, {12345, 4, "12345"}, {3, 0, "3"}};
  // The sign goes ahead of the zeros ("-05"), longer numbers are never cut ("12345" at 4), and 0
  // digits means no padding.
  for (const auto& p : pads) EXPECT_EQ(zeroPad(p.v, p.digits), p.expected) << p.v;
  EXPECT_EQ(format00(7), "07");
  const struct {
    double v;
    std::string_view expected;
  } doubles[] = {{3.5, "3.5"},      {12, "12"},       {0.25, "0.25"}, {-1.5, "-1.5"},
                 {0.1 + 0.2, "0.3"}, {-0.0, "0"},      {1e20, "1E+20"}, {123456.789, "123456.789"},
                 {2.0 / 3.0, "0.666666666666667"}};
  // Doubles print with at most 15 significant digits, so 2.0/3.0 ends in ...667 and 0.1 + 0.2
  // prints as "0.3". -0.0 prints as "0", and large values use the "1E+20" form.
  for (const auto& d : doubles) EXPECT_EQ(str(d.v), d.expected) << d.v;
  EXPECT_EQ(str(2.0 / 3.0, 7), "0.6666667");
  // The second argument counts significant digits, so 1234.5678 at 7 becomes "1234.568".
  EXPECT_EQ(str(1234.5678, 7), "1234.568");
}

TEST(NumbersFormat, ZeroPadText) {
  const struct {
    std::string_view text;
    int digits;
    std::string_view expected;
  } cases[] = {{"7", 2, "07"},   {"43", 2, "43"},  {"57", 3, "057"},   {"243", 4, "0243"}, {" 7 ", 2, "07"},
               {"2.5", 2, "03"}, {"-3", 2, "-03"}, {"?", 2, "?"},      {"", 2, ""},        {"1a", 2, "1a"}};
  // Text that is not a number comes back unchanged ("?", "1a", ""). Number text is trimmed,
  // rounded to a whole number ("2.5" gives "03") and padded with the sign first.
  for (const auto& c : cases) EXPECT_EQ(zeroPadText(c.text, c.digits), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kz::num
