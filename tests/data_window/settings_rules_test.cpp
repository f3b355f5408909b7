// The data-count window's settings as values: shown ranges, from-draw digits, the rules of
// unseen sums, counters and the weight-number checks.
#include "data_window/settings_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kz::data_window {
namespace {

// kLastNRange keeps 50 to 900 and shows 500 for anything else. kFromDrawRange keeps 1 to 950 and
// shows 800. kRandomDegreeRange shows 5 for 0 and below and keeps 9999. A value off a spin's step,
// such as 320, is kept.
TEST(ShownRange, ValuesOutOfRangeShowTheDefault) {
  const struct {
    ShownRange range;
    int stored, shown;
  } cases[] = {
      {kLastNRange, 30, 500},  {kLastNRange, 49, 500},   {kLastNRange, 50, 50},    {kLastNRange, 320, 320},
      {kLastNRange, 900, 900}, {kLastNRange, 950, 500},  {kFromDrawRange, 0, 800}, {kFromDrawRange, 1, 1},
      {kFromDrawRange, 85, 85}, {kFromDrawRange, 950, 950}, {kFromDrawRange, 951, 800},
      {kRandomDegreeRange, 0, 5}, {kRandomDegreeRange, 9999, 9999}, {kRandomDegreeRange, -3, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.range.shown(c.stored), c.shown) << c.stored;
}

// Digits run hundreds, tens, units, so 85 splits as 0, 8, 5. fromDrawOfDigits rebuilds the number
// from the three digit strings, and the loop checks both directions on each case.
TEST(FromDrawDigits, HundredsFirstAndBackAgain) {
  const struct {
    int number;
    std::array<int, 3> digits;
  } cases[] = {{800, {8, 0, 0}}, {85, {0, 8, 5}}, {7, {0, 0, 7}}, {950, {9, 5, 0}}, {0, {0, 0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(fromDrawDigits(c.number), c.digits) << c.number;
    EXPECT_EQ(fromDrawOfDigits(std::to_string(c.digits[0]), std::to_string(c.digits[1]), std::to_string(c.digits[2])),
              c.number);
  }
}

// Each row gives the value just below the range, its two bounds, the value just above it and the
// value shown for both outsiders. For example, lbl001 keeps 30 to 50 and shows 40 for 29 and 51.
TEST(UnseenRules, RangesAndDefaultsOfTheSevenValues) {
  const struct {
    const char* label;
    int below, low, high, above, fallback;
  } cases[] = {
      {"lbl001", 29, 30, 50, 51, 40},      {"lbl002", 213, 214, 234, 235, 224}, {"lbl003", 0, 1, 250, 251, 30},
      {"lbl_001", 59, 60, 80, 81, 70},     {"lbl_002", 183, 184, 204, 205, 194}, {"lbl_003", 0, 1, 250, 251, 15},
      {"lbl004", 0, 1, 250, 251, 3},
  };
  const auto rules = unseenRuleValues();
  // The rules must come in the cases' order. The count is asserted first so the loop never indexes
  // past the array.
  ASSERT_EQ(rules.size(), std::size(cases));
  for (std::size_t k = 0; k < rules.size(); ++k) {
    const auto& c = cases[k];
    EXPECT_STREQ(rules[k].label, c.label);
    EXPECT_EQ(rules[k].range.shown(c.below), c.fallback) << c.label;
    EXPECT_EQ(rules[k].range.shown(c.low), c.low) << c.label;
    EXPECT_EQ(rules[k].range.shown(c.high), c.high) << c.label;
    EXPECT_EQ(rules[k].range.shown(c.above), c.fallback) << c.label;
  }
  // The fifteen labels the rule switch enables: every value label among them, no label twice.
  const auto labels = unseenRuleLabels();
  // The set counts distinct labels only, and each of the seven value labels must appear among them
  // exactly once.
  const std::set<std::string> distinct(labels.begin(), labels.end());
  EXPECT_EQ(distinct.size(), 15u);
  for (const auto& rule : rules) EXPECT_EQ(distinct.count(rule.label), 1u) << rule.label;
}

// The counter is out of 10. Its colour is black below 10 and green at 10; green is the same
// 0x00FF00 the window's labels show as &HFF00.
TEST(Counters, TextAndColour) {
  EXPECT_EQ(counterText(0), "0/10");
  EXPECT_EQ(counterText(9), "9/10");
  EXPECT_EQ(counterColour(9), kCounterBlack);
  EXPECT_EQ(counterColour(10), kCounterGreen);
  EXPECT_EQ(kCounterGreen, 0x00FF00u);
}

// The cases fix the order of the checks: blank, then the 5 to 99 range, then the full list, then a
// duplicate. A duplicate is judged by numeric value, so "05" and "012" match the listed "5" and
// "12". An accepted item drops its leading zeros.
TEST(WeightEntry, ChecksInTheirOrder) {
  const std::vector<std::string> some{"5", "12"};
  const std::vector<std::string> full{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14"};
  const struct {
    const char* entry;
    const std::vector<std::string>* items;
    WeightEntry verdict;
    const char* item;
  } cases[] = {
      {"", &some, WeightEntry::Empty, ""},
      {"   ", &some, WeightEntry::Empty, ""},
      {"4", &some, WeightEntry::OutOfRange, ""},
      {"100", &full, WeightEntry::OutOfRange, ""},  // the range before the count
      {"1234567890", &some, WeightEntry::OutOfRange, ""},  // ten digits: out of range, no overflow
      {"50", &full, WeightEntry::ListFull, ""},
      {"05", &some, WeightEntry::AlreadyListed, ""},
      {"012", &some, WeightEntry::AlreadyListed, ""},
      {"05", &full, WeightEntry::ListFull, ""},
      {"05", nullptr, WeightEntry::Accepted, "5"},
      {"99", &some, WeightEntry::Accepted, "99"},
  };
  const std::vector<std::string> none;
  for (const auto& c : cases) {
    // A null items pointer is judged against an empty list.
    const WeightVerdict v = judgeWeightEntry(c.entry, c.items ? *c.items : none);
    EXPECT_EQ(v.entry, c.verdict) << c.entry;
    EXPECT_EQ(v.item, c.item) << c.entry;
  }
  // Each refusal verdict maps to its own message text.
  EXPECT_EQ(weightEntryMessage(WeightEntry::Empty), "数値を入力して下さい。");
  EXPECT_EQ(weightEntryMessage(WeightEntry::OutOfRange), "5～99までの数値のみ有効です。");
  EXPECT_EQ(weightEntryMessage(WeightEntry::ListFull), "追加出来る数は10個までです。");
  EXPECT_EQ(weightEntryMessage(WeightEntry::AlreadyListed), "同じ数値がリストにあります。");
}

// The empty string passes. A space, a letter or a full-width digit fails.
TEST(WeightEntry, OnlyAsciiDigits) {
  EXPECT_TRUE(onlyAsciiDigits("0123456789"));
  EXPECT_TRUE(onlyAsciiDigits(""));
  EXPECT_FALSE(onlyAsciiDigits("1a"));
  EXPECT_FALSE(onlyAsciiDigits(" 1"));
  EXPECT_FALSE(onlyAsciiDigits("１"));  // a full-width digit
}

// Items fill the slots in order and the rest stay 0. An eleventh item is dropped.
TEST(WeightSlots, ItemsThenZeros) {
  EXPECT_EQ(weightSlots({}), (std::array<std::uint8_t, 10>{}));
  EXPECT_EQ(weightSlots({"15", "7"}), (std::array<std::uint8_t, 10>{15, 7}));
  const std::vector<std::string> eleven{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
  EXPECT_EQ(weightSlots(eleven), (std::array<std::uint8_t, 10>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

}  // namespace
}  // namespace kz::data_window
