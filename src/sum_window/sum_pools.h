// The sum pools: the sums of the chosen range as frequency lists (a sum that came k times
// stands k times, so that a uniform pick is a pick weighted by frequency), all sums and the
// odd and even ones apart, each followed by the unseen sums admitted by chance; and the
// shuffle that stirs them before a decision.
//
// The pools live in the main window's hidden lists lst1All, lst2All and lst3All, with the
// range's sums alone in lstTempAll (sorted as text), where the decision and the sum
// distribution window read them. The values below work on vectors; prcBuildSumPools and
// readSumPoolLists/writeSumPoolLists are the only code that touches the lists.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {
struct ModuleState;
struct RandomWalk;
class Random;
}  // namespace kz

namespace kz::sum_window {

inline constexpr std::string_view kSortedSumsList = "lstTempAll";

struct SumPools {
  std::vector<std::string> all;   // lst1All
  std::vector<std::string> odd;   // lst2All
  std::vector<std::string> even;  // lst3All
  // The first rangeCount items of `all` are the range's sums, the content of lstTempAll.
  std::size_t rangeCount = 0;
};

// Which unseen sums are admitted, by zone: 1 in outerOdds below outerLow or above outerHigh,
// 1 in innerOdds from innerLow to innerHigh, 1 in betweenOdds between the two zones.
struct UnseenSumRule {
  int outerLow = 40, outerHigh = 224, outerOdds = 30;
  int innerLow = 70, innerHigh = 194, innerOdds = 3;
  int betweenOdds = 15;
  static UnseenSumRule fromState(const ModuleState& s);
};
// The N of "1 in N" for an unseen sum.
int unseenSumOdds(int sum, const UnseenSumRule& rule);

// The range's sums from the sums text, one a line, newest first: each line before a CR LF
// cut to its first three characters and its trailing blanks; text after the last CR LF is not
// read. An odd last digit puts a sum into `odd`, anything else into `even`. Pumps once a line
// and ends early, with the sums read so far, when the walk stops. nullopt when the text has
// no CR LF or more lines than the 16-bit line counter holds (32767).
std::optional<SumPools> readRangeSums(std::string_view sumsText, const RandomWalk& walk);

// Appends to each pool, in ascending order, the sums of its parity (any, odd, even) from 21 to
// 243 that none of its range items equals in value and that the draw admits: per sum a pump,
// the stirring, a reseed and one pick; admitted when the pick from 1 to N is 1. The three
// admissions are independent.
void admitUnseenSums(SumPools& pools, const UnseenSumRule& rule, const RandomWalk& walk);

// Read, then, unless the read was stopped, the admissions when addUnseen.
std::optional<SumPools> buildSumPools(std::string_view sumsText, bool addUnseen, const UnseenSumRule& rule,
                                      const RandomWalk& walk);

// The pools as the main window's lists hold them, and the writing of all four lists.
SumPools readSumPoolLists();
void writeSumPoolLists(const SumPools& pools);

// Builds the pools from gWorkingSumsText (the sum window's load, once per load). A failure
// clears the four lists, closes the please-wait window, warns "オールデータ取得エラー。"
// (unless the program is ending) and sets gStopProcessing to 1.
void prcBuildSumPools();

// --- the pool shuffle ----------------------------------------------------------------------------

// How many passes over the three pools, by which shuffle, and whether each pass starts with the
// full stirring.
struct PoolShufflePlan {
  int passes = 1;
  bool riffle = false;
  bool stirEachPass = true;
};
// "シャッフル(&N)": one riffle pass when gShuffleMethod is not 0; otherwise random-draw passes,
// 1 to 5, or 1 to Int(gWordValue / 2) (at least 1) with the word on (one timer pick).
PoolShufflePlan commandShufflePlan(const ModuleState& s, Random& random);
// The decision's shuffle: 1 to 9 passes, or 1 to gWordValue with the word on (one timer pick),
// by the method of gShuffleMethod.
PoolShufflePlan decisionShufflePlan(const ModuleState& s, Random& random);
// Runs the passes on the main window's pools; after each pass, the walk's stop or the end of
// the program (a failing shuffle ends it) ends them. True when every pass ran.
bool runPoolShuffle(const PoolShufflePlan& plan, const RandomWalk& walk);

// The command "シャッフル(&N)" under the please-wait window, whose button then ends the program.
// Refused while gCommandBusy is 1. The sum window is disabled meanwhile and gets the focus
// back; "終了(&A)" ends the program, as it does during the window's load.
void prcShuffleSumPools();

}  // namespace kz::sum_window
