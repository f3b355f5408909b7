// Shuffles of the main window's hidden pool lists: the number pool `List1` and the three sum
// pools `lst1All` (all sums), `lst2All` (odd), `lst3All` (even), reached by name on frmMain.
//
// Items are read as 16-bit integers and written back as plain decimal texts ("05" becomes
// "5"); a list keeps its values and its length. The random draw takes the items one by one
// at random without replacement, each pick preceded by the full stirring (prcReseedRandom);
// the riffle interleaves the two halves ten times and draws no random numbers.
//
// A list of fewer than two items is left as it is. An item that is no 16-bit integer ends
// the program: the please-wait window closes, the procedure's warning shows (unless the
// program is ending already), and prcEndProgram runs. A quit request seen while a list is
// being shuffled leaves that list as it was and the later lists untouched. The procedures
// pump pending input throughout; callers keep other commands out (gCommandBusy).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kz {

struct RandomWalk;

inline constexpr std::string_view kShuffleFormName = "frmMain";
inline constexpr std::string_view kNumberPoolList = "List1";
inline constexpr std::string_view kSumPoolLists[] = {"lst1All", "lst2All", "lst3All"};

// The number pool.
void prcShuffleRandomDraw();  // fails with "シャッフル2エラー、終了します。"
void prcShuffleRiffle();      // fails with "シャッフル3エラー、終了します。"
// The three sum pools, one after the other, each by its own length.
void prcShuffleAllListsRandomDraw();  // fails with "シャッフル中にエラーしました。終了します。"
void prcShuffleAllListsRiffle();      // fails with "シャッフル4中にエラーしました。終了します。"

// The random draw on its own: the items taken one by one at random without replacement, each
// pick preceded by a pump, the stirring and a reseed from the timer, then one pump per item
// as the order is written back. nullopt when the walk stops before a pick or a pump. The
// list shuffles walk with forms::doEvents, prcReseedRandom and a quit request.
std::optional<std::vector<std::int16_t>> randomDrawOrder(std::span<const std::int16_t> items,
                                                         const RandomWalk& walk);

// The tooltip that says what a shuffle method does (gShuffleMethod: 0 random draw, else riffles).
const char* shuffleMethodToolTip(int method);

// One riffle: the first half (n / 2 items) and the rest interleaved, first half first; with
// an odd n the last item of the second half stays last. 1 2 3 4 5 6 gives 1 4 2 5 3 6.
std::vector<std::int16_t> riffleOnce(std::span<const std::int16_t> items);

}  // namespace kz
