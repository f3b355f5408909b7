// The details window's rules as values, apart from the window: the table of the twenty kinds
// of details request (which window and list the grid is filled from, how a draw matches, the
// layout, the condition text, the cell-narrowing copy), the breadcrumb line and its count, the
// narrowing slots and their setters, the repeat check and the undo level a narrowing reaches.
// The window's procedures are thin shells over these (frm_jkn.h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz::details_window {

// --- context kinds ---------------------------------------------------------------------------------

// The window whose past-draw table a kind reads. The sum distribution window's kind (2) reads
// the sum window's table, and so does everything that depends on the layout.
enum class Source : std::uint8_t { Sum, SumDistribution, Count };

enum class Layout : std::uint8_t { Sum, Interval };

// How a draw's item of the scanned list matches the request's value V.
enum class Match : std::uint8_t {
  Equal,              // the whole texts, untrimmed
  EqualTrimmedValue,  // the item against V with its blanks removed on both sides
  ContainsNumber,     // the item contains V formatted to two digits (5 is sought as "05")
  LastCharOfBoth,     // the item's last character equals V's last character
  LastCharIsValue,    // the item's last character equals the whole V
  MoonAge,            // the last two (exact match) or last one of the item (trailing blanks gone) and of V
};

// The prefix and form of an opening condition in the breadcrumb (gDetailsValueKind).
enum class ValueKind : std::uint8_t { None = 0, Sum, IntervalSum, Number, MoonAge, Date, DrawNumber };

struct ContextKind {
  std::uint8_t kind;
  Source source;
  const char* list;          // the scanned list of the source window
  Match match;
  ValueKind condition;       // the form of the load's condition text
  int narrowingCopy;         // 1 to 7: the copy of the cell narrowing, its failure texts 001 to 007
};

// The twenty kinds, kind k at index k - 1.
std::span<const ContextKind> contextKinds();
// The row of a kind; nullptr for 0 and values above 20.
const ContextKind* contextKind(int kind);

// The sum layout for the sum window's kinds 1, 2, 4, 5, 9, 11, 13, 15, 17, 19; the interval
// layout for every other value, 0 and values above 20 included.
Layout layoutOf(int kind);
inline bool sumLayout(int kind) { return layoutOf(kind) == Layout::Sum; }
// The window whose head rows, weekday set and lists belong to the kind: "frmSosu" for the sum
// layout, "frmKosu" otherwise.
std::string_view openerWindow(int kind);
// The copy of the cell narrowing that serves the kind: 7 for 19, 20 and every other value.
int narrowingCopy(int kind);

// Whether the item of a draw matches the value under the kind's rule.
bool matches(Match rule, std::string_view item, std::string_view value, bool exactMoonAge);

// The lists that columns 0 to 10 of a layout show: the sum window's or the count window's.
std::span<const char* const> layoutLists(Layout layout);

// --- the grid layouts -------------------------------------------------------------------------------

inline constexpr int kGridColumns = 12;
inline constexpr int kSpacerColumn = 11;

struct LayoutColumn {
  const char* header;
  int width;  // twips; 0 leaves the grid's width
};
// Columns 0 to 10 of a layout.
std::span<const LayoutColumn> layoutColumns(Layout layout);

// --- the breadcrumb line ------------------------------------------------------------------------------

inline constexpr std::string_view kSeparator = " ＞ ";
inline constexpr std::string_view kCountLabel = "   データ数：";
inline constexpr std::string_view kCountWindowNote = "選択した絞り込み条件";

// The range part: "総データ ＞ ", "300回データ ＞ " or "第800回以降 ＞ ".
std::string rangePart(int rangeMode, int lastN, int fromDraw);

// The opening condition's text in a value kind's form; nullopt for a value kind outside 0 to 6.
std::optional<std::string> conditionText(int valueKind, std::string_view value, bool exactMoonAge);

struct BreadcrumbParts {
  std::string range;           // rangePart()
  std::string weekdaySet;      // the opener's caption, trailing blanks dropped here
  std::string note;            // the count window's note; "" for none
  std::string condition;       // conditionText()
  std::span<const std::string> narrowingSlots;  // slot 1 first
  long long count = 0;
};
// The whole line: range, weekday set, the note behind " ＞ " when there is one, " ＞ " and the
// condition, " ＞ " and each slot from slot 1 to the last filled one (slot 1 at least), then
// "   データ数：" and the count; one " ＞ " standing right before the count label is taken out.
std::string composeBreadcrumb(const BreadcrumbParts& p);

// The line with the number after its last "：" lowered by one; nullopt when it has no "：".
std::optional<std::string> lowerBreadcrumbCount(std::string_view line);

// The number of "＞" signs in a line, over the whole line.
int countSeparators(std::string_view line);

// The undo level a narrowing reaches with `separators` "＞" in its new breadcrumb: 2 to 5, or
// 0 for a count that takes no backup. A line holding the count window's note has one more.
int undoLevelOf(int separators, bool withNote);
inline bool holdsCountWindowNote(std::string_view line) { return line.find(kCountWindowNote) != std::string_view::npos; }

// The number of draws at the end of a line, after the first "データ数："; 0 when absent.
long long breadcrumbDrawCount(std::string_view line);

// --- narrowing slots ---------------------------------------------------------------------------------

using Slots = std::array<std::string, 5>;

// The slot a new condition goes into (0 to 4): the first free one when slots 1 to k are
// filled and the rest free; slot 5 for every other pattern (all full, or a gap).
int nextSlot(const Slots& slots);
// The last filled slot (0 to 4); -1 when all are free.
int lastFilledSlot(const Slots& slots);

// The six slot setters: the slot's text and the value the narrowing keeps rows by.
enum class SlotKind : std::uint8_t { Plain, Sum, IntervalSum, Date, MoonAge, DrawNumber };
struct SlotEntry {
  std::string slotText;
  std::string narrowValue;
};
SlotEntry slotEntry(SlotKind kind, std::string_view cellText, bool exactMoonAge);
// The setter of a clicked column; nullopt for columns 2 and 3, which have none.
std::optional<SlotKind> slotKindOfColumn(int column, Layout layout);

// --- CSV export ------------------------------------------------------------------------------------------

// The export of a grid's texts (every row, the end row and the spacer column included): the
// layout's sixteen names, then the header row and the draw rows, each up to the last column
// with a header text; draw rows end at the last one with a draw number, and their commas become
// "." (the six numbers stay one field). Each line ends in CR LF.
std::string detailsCsvText(Layout layout, const std::vector<std::vector<std::string>>& cells);

// 1 when the breadcrumb already holds a condition of the clicked cell's kind, else 0.
int alreadyNarrowed(std::string_view cellText, int column, std::string_view breadcrumb, int contextKind);

}  // namespace kz::details_window
