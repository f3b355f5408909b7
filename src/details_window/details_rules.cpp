/*
 * Keeps the details window's rules as constant tables and free functions with no mutable state:
 * the twenty context kinds, the two grid layouts, match rules, building and reading the
 * breadcrumb, the narrowing slots, the repeat check and CSV export. Per-kind lookups go through
 * contextKind(), whose nullptr outside 1 to 20 each caller here turns into its own default.
 * composeBreadcrumb() writes the separators and count label that countSeparators(),
 * lowerBreadcrumbCount() and breadcrumbDrawCount() read back.
 */
#include "details_window/details_rules.h"

#include <algorithm>

#include "core/csv_export.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::details_window {

namespace {

using M = Match;
using S = Source;
using V = ValueKind;

// contextKind() returns kKinds[kind - 1] without checking the first field, so row order is the
// lookup.
constexpr ContextKind kKinds[] = {
    {1, S::Sum, "List11", M::Equal, V::None, 1},
    {2, S::SumDistribution, "List1", M::Equal, V::Sum, 1},
    {3, S::Count, "List1", M::ContainsNumber, V::Number, 1},
    {4, S::Sum, "List4", M::Equal, V::None, 2},
    {5, S::Sum, "List1", M::Equal, V::Sum, 2},
    {6, S::Count, "List7", M::Equal, V::None, 2},
    {7, S::Count, "List3", M::Equal, V::IntervalSum, 3},
    {8, S::Count, "List2", M::Equal, V::None, 3},
    {9, S::Sum, "List7", M::LastCharOfBoth, V::DrawNumber, 3},
    {10, S::Count, "List4", M::LastCharOfBoth, V::DrawNumber, 4},
    {11, S::Sum, "List5", M::Equal, V::None, 4},
    {12, S::Count, "List10", M::Equal, V::None, 4},
    {13, S::Sum, "List9", M::MoonAge, V::MoonAge, 5},
    {14, S::Count, "List11", M::MoonAge, V::MoonAge, 5},
    {15, S::Sum, "List8", M::LastCharIsValue, V::Date, 5},
    {16, S::Count, "List5", M::LastCharIsValue, V::Date, 6},
    {17, S::Sum, "List2", M::Equal, V::None, 6},
    {18, S::Count, "List9", M::Equal, V::None, 6},
    {19, S::Sum, "List3", M::Equal, V::None, 7},
    {20, S::Count, "List12", M::EqualTrimmedValue, V::None, 7},
};

// Entry i is the list that grid column i shows, eleven per layout like the column tables.
constexpr const char* kSumLayoutLists[] = {"List7", "List8", "List10", "List6", "List1", "List4",
                                           "List11", "List5", "List9", "List2", "List3"};
constexpr const char* kIntervalLayoutLists[] = {"List4", "List5", "List6", "List1", "List2", "List3",
                                                "List7", "List10", "List11", "List9", "List12"};

// Column 4 is 総数 here and column 5 is 間隔合計 in the interval table; slotKindOfColumn() and
// alreadyNarrowed() test those column numbers per layout.
constexpr LayoutColumn kSumLayoutColumns[] = {
    {"回数", 0},    {"日付", 0}, {"曜日", 550}, {"過去の出目データ", 1600}, {"総数", 550},    {"奇数偶数割合", 1350},
    {"干支", 550}, {"六曜", 550}, {"月齢", 550}, {"平均上下", 850},         {"新規", 550}};
constexpr LayoutColumn kIntervalLayoutColumns[] = {
    {"回数", 0},    {"日付", 0}, {"曜日", 550}, {"過去の出目データ", 1500}, {"奇数偶数割合", 1350}, {"間隔合計", 850},
    {"干支", 550}, {"六曜", 550}, {"月齢", 550}, {"平均上下", 850},         {"新規", 550}};

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

bool containsAny(std::string_view hay, std::initializer_list<std::string_view> needles) {
  return std::any_of(needles.begin(), needles.end(), [hay](std::string_view n) { return contains(hay, n); });
}

// Shared by the matching, the condition text and the slot setters, so the digits rows are kept by
// are the digits the breadcrumb shows.
std::string moonAgeDigits(std::string_view value, bool exact) { return text::right(value, exact ? 2 : 1); }

}  // namespace

std::span<const ContextKind> contextKinds() { return kKinds; }

const ContextKind* contextKind(int kind) {
  if (kind < 1 || kind > static_cast<int>(std::size(kKinds))) return nullptr;
  return &kKinds[kind - 1];
}

Layout layoutOf(int kind) {
  const ContextKind* k = contextKind(kind);
  // Only Count rows take the interval layout: kind 2 shares the sum layout, and an unknown kind
  // gets the interval one.
  return k && k->source != Source::Count ? Layout::Sum : Layout::Interval;
}

std::string_view openerWindow(int kind) { return sumLayout(kind) ? "frmSosu" : "frmKosu"; }

int narrowingCopy(int kind) {
  const ContextKind* k = contextKind(kind);
  return k ? k->narrowingCopy : 7;
}

// Equal compares untrimmed texts, EqualTrimmedValue trims only the value, and MoonAge right-trims
// only the item.
bool matches(Match rule, std::string_view item, std::string_view value, bool exactMoonAge) {
  switch (rule) {
    case Match::Equal:
      return item == value;
    case Match::EqualTrimmedValue:
      return item == text::trim(value);
    case Match::ContainsNumber:
      return contains(item, num::zeroPadText(value, 2));
    case Match::LastCharOfBoth:
      return text::right(item, 1) == text::right(value, 1);
    case Match::LastCharIsValue:
      return text::right(item, 1) == value;
    case Match::MoonAge:
      return moonAgeDigits(text::rtrim(item), exactMoonAge) == moonAgeDigits(value, exactMoonAge);
  }
  return false;
}

std::span<const char* const> layoutLists(Layout layout) {
  return layout == Layout::Sum ? std::span<const char* const>(kSumLayoutLists)
                               : std::span<const char* const>(kIntervalLayoutLists);
}

std::span<const LayoutColumn> layoutColumns(Layout layout) {
  return layout == Layout::Sum ? std::span<const LayoutColumn>(kSumLayoutColumns)
                               : std::span<const LayoutColumn>(kIntervalLayoutColumns);
}

// --- the breadcrumb line -------------------------------------------------------------------------------

std::string rangePart(int rangeMode, int lastN, int fromDraw) {
  // Modes 0 and 1 have their own texts; any other mode gives the from-draw form, e.g. fromDraw 800
  // yields "第800回以降 ＞ ".
  if (rangeMode == 0) return "総データ ＞ ";
  if (rangeMode == 1) return num::str(std::int64_t{lastN}) + "回データ ＞ ";
  return "第" + num::str(std::int64_t{fromDraw}) + "回以降 ＞ ";
}

std::optional<std::string> conditionText(int valueKind, std::string_view value, bool exactMoonAge) {
  // A cast value naming no enumerator reaches nullopt; Date and DrawNumber show only the value's
  // last character.
  switch (static_cast<ValueKind>(valueKind)) {
    case ValueKind::None:
      return std::string(value);
    case ValueKind::Sum:
      return "総数：" + std::string(value);
    case ValueKind::IntervalSum:
      return "間隔合計：" + std::string(value);
    case ValueKind::Number:
      return "出目：" + num::zeroPadText(value, 2);
    case ValueKind::MoonAge:
      return "月齢：" + moonAgeDigits(value, exactMoonAge);
    case ValueKind::Date:
      return "日付：" + text::right(value, 1);
    case ValueKind::DrawNumber:
      return "回数：" + text::right(value, 1);
  }
  return std::nullopt;
}

// Trace: range "総データ ＞ ", weekday set "月木  ", no note, condition "総数：120", slots {"偶数", "", "",
// "", ""} and count 30 give "総データ ＞ 月木 ＞ 総数：120 ＞ 偶数   データ数：30". With every slot free, slot 1 adds
// " ＞ " and nothing else, and the trimming below removes it.
std::string composeBreadcrumb(const BreadcrumbParts& p) {
  std::string line = p.range + text::rtrim(p.weekdaySet);
  if (!p.note.empty()) line += std::string(kSeparator) + p.note;
  line += std::string(kSeparator) + p.condition;
  // Slot 1 up to the last filled one; slot 1 even when free, whose separator goes again below.
  int shown = 1;
  for (int i = 0; i < static_cast<int>(p.narrowingSlots.size()); ++i)
    if (!p.narrowingSlots[i].empty()) shown = i + 1;
  for (int i = 0; i < shown; ++i)
    line += std::string(kSeparator) + (i < static_cast<int>(p.narrowingSlots.size()) ? p.narrowingSlots[i] : std::string());
  line += std::string(kCountLabel) + num::str(std::int64_t{p.count});

  const std::size_t at = line.find(kCountLabel);
  std::string head = line.substr(0, at);
  if (head.ends_with(kSeparator)) head.resize(head.size() - kSeparator.size());
  return head + line.substr(at);
}

std::optional<std::string> lowerBreadcrumbCount(std::string_view line) {
  // The count is the line's last part, hence the last "："; inStrRev's 0 means none was found.
  const std::size_t p = text::inStrRev(line, "：");
  if (p == 0) return std::nullopt;
  const std::string head = text::left(line, p);
  const std::string rest = text::mid(line, p + 1);
  // num::val reads the rest as a number, one is subtracted, and num::str writes the result back
  // after the head.
  const double count = num::val(rest) - 1;
  return head + num::str(count);
}

int countSeparators(std::string_view line) {
  int n = 0;
  // Counts every "＞", the range part's included; the trace above has three.
  for (std::size_t at = line.find("＞"); at != std::string_view::npos; at = line.find("＞", at + 1)) ++n;
  return n;
}

int undoLevelOf(int separators, bool withNote) {
  // Three separators without the note give level 2 and six give 5; with the note, four give 2;
  // outside 3 to 6 after the note's one is taken off, 0.
  const int n = separators - (withNote ? 1 : 0);
  return n >= 3 && n <= 6 ? n - 1 : 0;
}

long long breadcrumbDrawCount(std::string_view line) {
  constexpr std::string_view kAfter = "データ数：";
  const std::size_t at = line.find(kAfter);
  if (at == std::string_view::npos) return 0;
  return static_cast<long long>(num::val(line.substr(at + kAfter.size())));
}

// --- narrowing slots -------------------------------------------------------------------------------

int nextSlot(const Slots& slots) {
  // Examples: {a, b, "", "", ""} gives 2, {a, "", c, "", ""} gives 4 for the gap, five filled give
  // 4 through the min, and none filled gives 0.
  int filled = 0;
  while (filled < 5 && !slots[filled].empty()) ++filled;
  for (int i = filled; i < 5; ++i)
    if (!slots[i].empty()) return 4;  // a gap
  return std::min(filled, 4);
}

int lastFilledSlot(const Slots& slots) {
  for (int i = 4; i >= 0; --i)
    if (!slots[i].empty()) return i;
  return -1;
}

// Date shows the last character but keeps the last two as the narrowing value; the other setters
// keep the whole cell.
SlotEntry slotEntry(SlotKind kind, std::string_view cell, bool exactMoonAge) {
  const std::string t(cell);
  switch (kind) {
    case SlotKind::Plain:
      return {t, t};
    case SlotKind::Sum:
      return {"総数：" + t, t};
    case SlotKind::IntervalSum:
      return {"間隔合計：" + t, t};
    case SlotKind::Date:
      return {"日付：" + text::right(t, 1), text::right(t, 2)};
    case SlotKind::MoonAge:
      return {"月齢：" + moonAgeDigits(t, exactMoonAge), t};
    case SlotKind::DrawNumber:
      return {"回数：" + text::right(t, 1), t};
  }
  return {t, t};
}

std::optional<SlotKind> slotKindOfColumn(int column, Layout layout) {
  // Columns 4 and 5 are each the sum column in one layout and 奇数偶数割合 (Plain) in the other; any
  // column not listed, negative or above 10 included, is Plain.
  switch (column) {
    case 0:
      return SlotKind::DrawNumber;
    case 1:
      return SlotKind::Date;
    case 2:
    case 3:
      return std::nullopt;
    case 4:
      return layout == Layout::Sum ? SlotKind::Sum : SlotKind::Plain;
    case 5:
      return layout == Layout::Interval ? SlotKind::IntervalSum : SlotKind::Plain;
    case 8:
      return SlotKind::MoonAge;
    default:
      return SlotKind::Plain;
  }
}

int alreadyNarrowed(std::string_view cell, int column, std::string_view crumb, int kind) {
  static constexpr std::string_view kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
  const auto yes = [](bool b) { return b ? 1 : 0; };
  // Content is tested before the column, so an odd/even or rokuyo text counts as repeated when the
  // breadcrumb holds any text of its group, in whatever column it sits.
  if (containsAny(cell, {"偶数", "奇数"})) return yes(containsAny(crumb, {"偶数", "奇数"}));
  const auto rokuyo = {std::string_view("先負"), std::string_view("友引"), std::string_view("先勝"),
                      std::string_view("赤口"), std::string_view("大安"), std::string_view("仏滅")};
  if (containsAny(cell, rokuyo)) return yes(containsAny(crumb, rokuyo));
  // Here only the count window's kinds have the interval layout; 0 and values above 20 count
  // as the sum layout.
  const ContextKind* k = contextKind(kind);
  const Layout layout = k && k->source == Source::Count ? Layout::Interval : Layout::Sum;
  // Column 0 returns only on a hit and otherwise falls through to the content tests below; columns
  // 1, 4 (sum layout) and 5 (interval layout) always return here.
  if (column == 0) {
    if (contains(crumb, "回数：")) return 1;
  } else if (column == 1) {
    return yes(contains(crumb, "日付"));
  } else if (column == 4 && layout == Layout::Sum) {
    return yes(contains(crumb, "総数"));
  } else if (column == 5 && layout == Layout::Interval) {
    return yes(contains(crumb, "間隔合計"));
  }
  // A branch cell counts as repeated only if that same branch is in the breadcrumb; U, N and 常
  // match as substrings.
  if (std::find(std::begin(kBranches), std::end(kBranches), cell) != std::end(kBranches)) return yes(contains(crumb, cell));
  if (contains(cell, "U")) return yes(contains(crumb, "U"));
  if (containsAny(cell, {"N", "常"})) return yes(containsAny(crumb, {"N", "常"}));
  return 0;
}

// --- CSV export --------------------------------------------------------------------------------------

std::string detailsCsvText(Layout layout, const std::vector<std::vector<std::string>>& cells) {
  // Blank outside the cells, so rows shorter than row 0 read as empty.
  const auto text = [&cells](int r, int c) -> std::string {
    if (r < 0 || r >= static_cast<int>(cells.size())) return {};
    const auto& row = cells[static_cast<std::size_t>(r)];
    return c >= 0 && c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : std::string();
  };
  const int rows = static_cast<int>(cells.size());
  const int cols = rows > 0 ? static_cast<int>(cells[0].size()) : 0;
  // The last draw row and the last column with a header, searched from the row above the end
  // row and from the column left of the spacer column.
  int lastRow = rows - 1;
  // The do-while steps back before testing, which skips the end row: with 32 rows it starts at 30
  // and moves up while column 0 is blank, never past row 1. Fewer than two rows leave lastRow
  // negative and write no line.
  do --lastRow;
  while (lastRow > 1 && text(lastRow, 0).empty());
  int lastCol = cols - 1;
  // Likewise starts left of the last column (the spacer with 12 columns) and moves left past blank
  // headers, never past column 0.
  do --lastCol;
  while (lastCol > 0 && text(0, lastCol).empty());
  std::vector<std::vector<std::string>> lines;
  for (int r = 0; r <= lastRow; ++r) {
    std::vector<std::string> fields;
    for (int c = 0; c <= lastCol; ++c) fields.push_back(r > 0 ? text::replaceAll(text(r, c), ",", ".") : text(r, c));
    lines.push_back(std::move(fields));
  }
  return csvText(layout == Layout::Sum ? kSumLayoutCsvHeader : kIntervalLayoutCsvHeader, lines, CsvLastRow::CrLf);
}

}  // namespace kz::details_window
