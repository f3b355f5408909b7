/*
 * Maps a day to its lunar date by a binary search over the lunar month starts, which are turned
 * into serial days once, on the first lookup. The month table and that serial copy share their
 * index, so a position found in one is the same row of the other. Rokuyō and moon age come from
 * the lunar date, while the day branch is a plain count of days from a fixed base day.
 */
#include "core/lunar_calendar.h"

#include <algorithm>
#include <vector>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz {
namespace {

constexpr LunarMonthStart kMonthStarts[] = {
#include "core/lunar_table.inc"
};
// The count checks the included table: a table of any other length fails to compile.
static_assert(std::size(kMonthStarts) == 618);

constexpr std::array<std::string_view, 6> kRokuyoNames = {"大安", "赤口", "先勝",
                                                          "友引", "先負", "仏滅"};

// Day of 2000/10/05 ("申") and the branch of each remainder of the days since then.
constexpr int kBranchBaseYear = 2000, kBranchBaseMonth = 10, kBranchBaseDay = 5;
constexpr std::array<std::string_view, 12> kBranchByRemainder = {
    "申", "酉", "戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未"};

// The result of fromParts is used without a check; here it gets only the table's rows and the
// fixed branch base day.
std::int64_t serialOf(int y, int m, int d) { return DateTime::fromParts(y, m, d)->serialDay(); }

// Start days of the table's rows as serial days, for a binary search per lookup.
const std::vector<std::int64_t>& startSerials() {
  // Built on first use and kept for the program's life; the search below relies on these serials
  // rising in table order.
  static const std::vector<std::int64_t> serials = [] {
    std::vector<std::int64_t> v;
    v.reserve(std::size(kMonthStarts));
    for (const auto& row : kMonthStarts) v.push_back(serialOf(row.startYear, row.startMonth, row.startDay));
    return v;
  }();
  return serials;
}

}  // namespace

std::span<const LunarMonthStart> LunarMonthStartTable() { return kMonthStarts; }

DateTime lunarRangeFirst() { return *DateTime::fromParts(2000, 2, 5); }
DateTime lunarRangeLast() { return *DateTime::fromParts(2049, 12, 31); }

std::optional<LunarDate> lunarDateOf(DateTime date) {
  static const std::int64_t first = lunarRangeFirst().serialDay();
  static const std::int64_t last = lunarRangeLast().serialDay();
  const std::int64_t day = date.serialDay();
  // Without this check a day before the first start would make upper_bound return begin(), and the
  // step back would leave the vector.
  if (day < first || day > last) return std::nullopt;

  const auto& serials = startSerials();
  // The latest month start that is not after the day.
  const auto it = std::upper_bound(serials.begin(), serials.end(), day) - 1;
  const auto& row = kMonthStarts[it - serials.begin()];
  LunarDate out;
  out.year = row.year;
  out.month = row.month;
  // The month's start day is day 1: a day three days after the start gives day 4.
  out.day = static_cast<int>(day - *it) + 1;
  out.leap = row.leap;
  // For example, lunar 1/1 gives 2, "先勝" in kRokuyoNames, and month 5 day 29 gives 34 % 6 = 4,
  // "先負".
  out.rokuyo = (out.month + out.day) % 6;
  return out;
}

std::string lunarDateText(const LunarDate& date, bool markLeap) {
  std::string s = std::to_string(date.year) + "/";
  if (markLeap && date.leap) s += "閏";
  return s + num::format00(date.month) + "/" + std::to_string(date.day);
}

// The outputs are written only after both the parse and the lookup succeed, so a failure leaves
// them untouched.
bool prcLunarDateOf(std::string_view dateText, std::string& lunarText, bool& isLeap,
                    std::int16_t& rokuyoIndex, bool markLeap) {
  const auto parsed = dt::parseDate(dateText);
  if (!parsed) return false;
  const auto lunar = lunarDateOf(*parsed);
  if (!lunar) return false;
  lunarText = lunarDateText(*lunar, markLeap);
  isLeap = lunar->leap;
  rokuyoIndex = static_cast<std::int16_t>(lunar->rokuyo);
  return true;
}

std::string prcRokuyoName(int index) {
  if (index < 0 || index >= static_cast<int>(kRokuyoNames.size())) return {};
  return std::string(kRokuyoNames[index]);
}

std::optional<std::uint8_t> moonAgeOf(DateTime date) {
  const auto lunar = lunarDateOf(date);
  if (!lunar) return std::nullopt;
  // A lunar day of 1 to 30 gives a moon age of 0 to 29.
  return static_cast<std::uint8_t>(lunar->day - 1);
}

std::optional<std::uint8_t> moonAgeOfDate(std::string_view dateText) {
  // The callers hand over list items and label texts; only the first 10 characters count.
  const auto parsed = dt::parseDate(text::fixedText(dateText, 10));
  if (!parsed) return std::nullopt;
  return moonAgeOf(*parsed);
}

int dayBranchIndex(std::string_view name) {
  const auto it = std::find(kDayBranches.begin(), kDayBranches.end(), name);
  // The index is 1-based so that 0 can mean no match: "子" gives 1 and "亥" gives 12.
  return it == kDayBranches.end() ? 0 : static_cast<int>(it - kDayBranches.begin()) + 1;
}

std::optional<std::string_view> dayBranchOf(DateTime date) {
  static const std::int64_t base = serialOf(kBranchBaseYear, kBranchBaseMonth, kBranchBaseDay);
  const std::int64_t days = date.serialDay() - base;
  // A negative count would give a negative remainder and so an index outside the array.
  if (days < 0) return std::nullopt;
  // 2000/10/05 itself gives remainder 0, "申"; 2000/10/09 gives 4, "子".
  return kBranchByRemainder[days % 12];
}

}  // namespace kz
