// The checks of the count window's "次へ(&P)" as values: what each refuses, and with which
// message, given the numbers, texts and settings the command has read from the window. The
// command (next_command.cpp) reads the pages, calls these in its order, pumps and tests its
// stop flags between them, and refuses.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz::count_window {

using Refusal = std::optional<std::string>;

// A message that names numbers: the opening, the numbers as two-digit texts joined by
// "」と「", the closing.
std::string numbersMessage(std::string_view opening, std::span<const int> numbers, std::string_view closing);

// --- the numbers decided in advance: one to four numbers in element order ---------------------

// Two equal numbers of a group of two to four.
Refusal fixedDuplicateRefusal(std::span<const int> numbers);
// The rest of the sum (target - their total) must lie between the group's bounds: its lowest
// bound grows when a group of three or four holds small numbers (1 to 3, resp. 1 to 4).
Refusal fixedSumRefusal(std::span<const int> numbers, int targetSum);
// The odd/even splits the group's parities make impossible, rule by rule in the group's order.
Refusal fixedOddEvenRefusal(std::span<const int> numbers, int oddEvenMode);
// The smallest and the largest gap (each when switched on) against the group: the distance
// of two numbers, the neighbour differences of three or four in ascending order.
Refusal fixedGapRefusal(std::span<const int> numbers, std::optional<int> minGap, std::optional<int> maxGap);

// --- the two list boxes -------------------------------------------------------------------------

enum class ListKind { IntervalSums, Excluded };

struct ListMessages {
  std::string empty;  // the interval-sum box only: the excluded numbers' switch goes off instead
  std::string moreThanTwoDigits;
  std::string doubleZero;
  std::string betweenCommas;
  std::string startsWithComma;
  std::string endsWithComma;
  std::string addZero;
  std::string bound;
  int highest;  // the largest entry the box may hold
};
const ListMessages& listMessages(ListKind kind);

// An empty interval-sum list: nothing but blanks.
bool listIsBlank(std::string_view text);
// Entries of more than two digits at the end or without any comma, and "00" anywhere.
Refusal listShapeRefusal(std::string_view text, ListKind kind);
// The scan from left to right: the two-character entries in the order the scan sorts them in
// (a third character before the next comma sends the same two again), up to a comma that
// stands more than three characters after the one before, which refuses.
struct ListScan {
  std::vector<std::string> entries;
  Refusal refusal;
};
ListScan scanList(std::string_view text, ListKind kind);
// A comma at either end, or a text of one character.
Refusal listEdgeRefusal(std::string_view text, ListKind kind);
// Every entry between commas must be two half-width digits: a lone digit is told to add a
// zero, anything else is told what stands between commas. Without this a last entry of one
// digit ("05,12,4") or an empty one ("3,,05") would vanish, and a long first entry would
// reach the stored list.
Refusal listEntryRefusal(std::string_view text, ListKind kind);
// Every entry between commas is two half-width digits (what listEntryRefusal asks).
bool allTwoDigitEntries(std::string_view text);
// The first of the sorted entries above the box's largest value.
Refusal listBoundRefusal(std::span<const std::string> sortedEntries, ListKind kind);

// --- the draw before the predicted one --------------------------------------------------------------

// By the day set the table lists ("月木データ": the newest draw; one weekday: the newer of the
// two newest draws held on that day, else the third draw of the history). The head-row texts
// come without their leading blank.
std::string previousDrawText(std::string_view daySet, std::string_view newestDay, std::string_view newestNumbers,
                             std::string_view previousDay, std::string_view previousNumbers,
                             const std::function<std::string()>& thirdDraw);

}  // namespace kz::count_window
