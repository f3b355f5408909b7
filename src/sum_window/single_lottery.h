// The digit marks and single lotteries of the sum statistics: each count label (how many sums
// are odd or even, how often each units, tens and hundreds digit comes) can be marked orange
// by a click on it or on its caption, cleared group by group, or marked by a lottery that
// draws one value of its group weighted by the counts. Marks are shown only; nothing reads
// them back but the toggle.
//
// The values here name the window's labels by their control names; the window applies the
// colours they give.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "forms/types.h"

namespace kz {
struct RandomWalk;
}

namespace kz::sum_window {

inline constexpr forms::Color kUnmarked = 0xFFFFFF;
inline constexpr forms::Color kMarked = 0x80C0FF;

inline constexpr std::string_view kNoDataMessage = "データがありません。";
inline constexpr std::string_view kLotteryCaptionSuffix = "　単独抽選中…";

// A caption label, the count label it marks, and the item each counted occurrence adds to a
// lottery's pool (the units and tens digit 0 is item 10).
struct MarkPair {
  std::string_view caption;
  std::string_view count;
  std::int16_t item;
};

// Every pair, group by group: odd/even, units, tens, hundreds.
inline constexpr std::array<MarkPair, 25> kMarkPairs = {{
    {"Label1", "Label2", 1},     {"Label4", "Label5", 2},

    {"Label7", "lblMtb(0)", 1},  {"Label10", "lblMtb(1)", 2}, {"Label13", "lblMtb(2)", 3},
    {"Label16", "lblMtb(3)", 4}, {"Label19", "lblMtb(4)", 5}, {"Label22", "lblMtb(5)", 6},
    {"Label25", "lblMtb(6)", 7}, {"Label28", "lblMtb(7)", 8}, {"Label31", "lblMtb(8)", 9},
    {"Label34", "lblMtb(9)", 10},

    {"Label37", "lblMid(0)", 1}, {"Label40", "lblMid(1)", 2}, {"Label43", "lblMid(2)", 3},
    {"Label46", "lblMid(3)", 4}, {"Label49", "lblMid(4)", 5}, {"Label52", "lblMid(5)", 6},
    {"Label55", "lblMid(6)", 7}, {"Label58", "lblMid(7)", 8}, {"Label61", "lblMid(8)", 9},
    {"Label64", "lblMid(9)", 10},

    {"Label67", "Label68", 0},   {"Label70", "Label71", 1},   {"Label73", "Label74", 2},
}};

// One group of count labels with its buttons.
struct DigitGroup {
  std::size_t firstPair;
  std::size_t pairCount;
  // Units and tens: a zero count still puts one placeholder item 0, naming no label, into the
  // pool, and clearing the group pumps once first.
  bool placeholders;
  std::string_view clearButton;
  std::string_view lotteryButton;
  std::string_view cancelMessage;  // a cancel or a failure during the lottery

  std::span<const MarkPair> pairs() const { return std::span(kMarkPairs).subspan(firstPair, pairCount); }
};

inline constexpr std::array<DigitGroup, 4> kDigitGroups = {{
    {0, 2, false, "Command19", "Command18", "奇数偶数の単独抽選でエラーまたは中止しました。"},
    {2, 10, true, "Command20", "Command15", "1の位の単独抽選でエラーまたは中止しました。"},
    {12, 10, true, "Command21", "Command16", "10の位の単独抽選でエラーまたは中止しました。"},
    {22, 3, false, "Command22", "Command17", "100の位の単独抽選でエラーまたは中止しました。"},
}};

// A label's new background when it is clicked: white turns orange, any other colour white.
forms::Color toggledMark(forms::Color current);

struct LabelColour {
  std::string_view label;
  forms::Color colour;
};
// What clearing a group sets: every count label of the group white.
std::vector<LabelColour> clearedMarks(const DigitGroup& group);

// A count label's caption as a count; an empty or non-numeric caption counts 0.
int countFromCaption(std::string_view caption);

// The lottery pool in a uniformly random order (the random draw of the shared module: a pump,
// the stirring and a reseed before each pick). False for an empty pool, the only failure; a
// stop leaves the pool as it was.
bool prcTkShuffle(std::vector<std::int16_t>& pool, const RandomWalk& walk);

struct LotteryDraw {
  enum class End : std::uint8_t {
    Marked,     // `label` is the count label to mark
    NoData,     // no count names a label: "データがありません。"
    Cancelled,  // a cancel or quit while the pool filled or during the passes: the group's message
  };
  End end = End::NoData;
  std::string_view label;
};

// One single lottery of `group` with the counts of its labels, in pair order: the pool filled
// (a pump before each counted item), one to five shuffle passes (one timer pick), then one timer
// pick of an item. A drawn placeholder is drawn again among the items that name a label. The
// walk's stop, seen after any item of the fill or any pass, cancels the lottery.
LotteryDraw drawSingleLottery(const DigitGroup& group, std::span<const int> counts, const RandomWalk& walk);

}  // namespace kz::sum_window
