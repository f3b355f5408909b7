/*
 * Turns the data window's settings into plain values that the window's handlers move into and out
 * of controls. The rule table pairs each unseen-sum spin with its value label, its ModuleState
 * variable and its range, and its order is the index those spins pass to unseenRule_Change. The
 * from-draw number is split into three digits for the spins and joined back from their captions.
 * judgeWeightEntry applies its checks in a fixed order, so the first one that fails names the
 * message, and weightSlots turns the list's items into the stored slots.
 */
#include "data_window/settings_rules.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::data_window {
namespace {

// Each range is min, max and default: UpDown4's stored 60 lies outside 30..50 and is shown as 40.
constexpr UnseenRuleValue kUnseenRuleValues[] = {
    {"UpDown4", "lbl001", &ModuleState::gUnseenRule1Low, {30, 50, 40}},
    {"UpDown5", "lbl002", &ModuleState::gUnseenRule1High, {214, 234, 224}},
    {"UpDown6", "lbl003", &ModuleState::gUnseenRule1Odds, {1, 250, 30}},
    {"UpDown7", "lbl_001", &ModuleState::gUnseenRule2Low, {60, 80, 70}},
    {"UpDown8", "lbl_002", &ModuleState::gUnseenRule2High, {184, 204, 194}},
    {"UpDown9", "lbl_003", &ModuleState::gUnseenRule2Odds, {1, 250, 15}},
    {"UpDown10", "lbl004", &ModuleState::gUnseenOtherOdds, {1, 250, 3}},
};

// The eight caption labels come first, then the seven value labels also named in
// kUnseenRuleValues; all are enabled and disabled together.
constexpr const char* kUnseenRuleLabels[] = {"Label24", "Label21", "Label27", "Label28", "Label30",
                                             "Label32", "Label33", "Label35", "lbl001",  "lbl002",
                                             "lbl003",  "lbl_001", "lbl_002", "lbl_003", "lbl004"};
static_assert(std::size(kUnseenRuleLabels) == 15);

}  // namespace

// Only the last three decimal digits survive, so 950 gives 9, 5, 0 and 1234 gives 2, 3, 4.
std::array<int, 3> fromDrawDigits(int fromDraw) { return {fromDraw / 100 % 10, fromDraw / 10 % 10, fromDraw % 10}; }

int fromDrawOfDigits(std::string_view hundreds, std::string_view tens, std::string_view ones) {
  const std::string joined = std::string(hundreds) + std::string(tens) + std::string(ones);
  // A joined text that num::toInt32 cannot turn into a value gives 0.
  return num::toInt32(num::val(joined)).value_or(0);
}

// Both spans view static arrays and stay valid for the whole program.
std::span<const UnseenRuleValue> unseenRuleValues() { return kUnseenRuleValues; }
std::span<const char* const> unseenRuleLabels() { return kUnseenRuleLabels; }

// Seven gives "7/10".
std::string counterText(std::size_t count) { return std::to_string(count) + "/10"; }

forms::Color counterColour(std::size_t count) { return count < kCounterLimit ? kCounterBlack : kCounterGreen; }

// An empty text passes, since all_of holds over no characters.
bool onlyAsciiDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

WeightVerdict judgeWeightEntry(std::string_view entry, const std::vector<std::string>& items) {
  // Blank or whitespace-only text is reported as empty before any number is read.
  if (text::trim(entry).empty()) return {WeightEntry::Empty, {}};
  // Read as a double: ten digits are a number out of range, never an overflow.
  const double value = num::val(entry);
  // Both bounds are inclusive: "5" and "99" pass, "4" and "100" do not.
  if (value < kWeightMin || value > kWeightMax) return {WeightEntry::OutOfRange, {}};
  // The range check runs first, so an out-of-range number on a full list is reported as out of
  // range.
  if (items.size() >= kCounterLimit) return {WeightEntry::ListFull, {}};
  // Compared as numbers, so "05" counts as the listed "5".
  const bool listed = std::any_of(items.begin(), items.end(), [&](const std::string& item) { return num::val(item) == value; });
  if (listed) return {WeightEntry::AlreadyListed, {}};
  // The cast cuts a fractional part toward zero.
  return {WeightEntry::Accepted, num::str(static_cast<std::int64_t>(value))};
}

std::string_view weightEntryMessage(WeightEntry entry) {
  switch (entry) {
    case WeightEntry::Empty: return "数値を入力して下さい。";
    case WeightEntry::OutOfRange: return "5～99までの数値のみ有効です。";
    case WeightEntry::ListFull: return "追加出来る数は10個までです。";
    case WeightEntry::AlreadyListed: return "同じ数値がリストにあります。";
    case WeightEntry::Accepted: break;
  }
  return "";
}

std::array<std::uint8_t, 10> weightSlots(const std::vector<std::string>& items) {
  std::array<std::uint8_t, 10> slots{};
  for (std::size_t k = 0; k < items.size() && k < slots.size(); ++k)
    slots[k] = num::toByte(num::val(items[k])).value_or(0);
  return slots;
}

}  // namespace kz::data_window
