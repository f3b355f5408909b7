// The details window's rules as values: the match rule of each context kind, the breadcrumb,
// its count, the slots and their setters, the repeat check, the undo level of a breadcrumb and
// the CSV text.
#include "details_window/details_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::details_window {
namespace {

// --- the twenty kinds --------------------------------------------------------------------------

struct KindCase {
  // Context kind number, fed to contextKind, layoutOf and narrowingCopy alike.
  int kind;
  // Expected name of the list the kind's match rule scans, compared with STREQ because the table
  // holds it as a C string.
  const char* list;
  Layout layout;
  const char* item;
  const char* value;
  // Passed to matches as the exact flag; among these rows only kind 13 gives a different result
  // when it flips.
  bool exact;
  bool match;
  // Expected narrowingCopy number, which goes up by one every three kinds: 1 for kinds 1 to 3, up
  // to 7 for kinds 19 and 20.
  int copy;
};

// Each row checks one kind's list, layout, copy number and its match rule on one item/value pair,
// and several kinds have a kept and a rejected row. Kind 3 keeps "5" against "01,05,..." but not
// against "01,15,...", so the value is not found as a bare substring. Kind 20 keeps " N " against
// "N" but rejects "N" against "N ", so blanks are treated differently on the value side than on
// the item side.
TEST(ContextKinds, EachKindScansItsListWithItsRule) {
  const KindCase cases[] = {
      {1, "List11", Layout::Sum, "酉", "酉", false, true, 1},
      {1, "List11", Layout::Sum, "酉 ", "酉", false, false, 1},  // untrimmed
      {2, "List1", Layout::Sum, "138", "138", false, true, 1},
      {3, "List1", Layout::Interval, "01,05,12,20,33,41", "5", false, true, 1},
      {3, "List1", Layout::Interval, "01,15,22,30,33,41", "5", false, false, 1},  // "15" holds no "05"
      {4, "List4", Layout::Sum, "奇数３偶数３", "奇数３偶数３", false, true, 2},
      {5, "List1", Layout::Sum, "138", "13", false, false, 2},
      {6, "List7", Layout::Interval, "子", "子", false, true, 2},
      {7, "List3", Layout::Interval, "40", "40", false, true, 3},
      {8, "List2", Layout::Interval, "すべて奇数", "すべて奇数", false, true, 3},
      {9, "List7", Layout::Sum, "1234", "4", false, true, 3},
      {9, "List7", Layout::Sum, "1234", "1794", false, true, 3},
      {10, "List4", Layout::Interval, "1235", "4", false, false, 4},
      {11, "List5", Layout::Sum, "大安", "大安", false, true, 4},
      {12, "List10", Layout::Interval, "仏滅", "大安", false, false, 4},
      {13, "List9", Layout::Sum, "22", "12", false, true, 5},
      {13, "List9", Layout::Sum, "22", "12", true, false, 5},
      {13, "List9", Layout::Sum, "12  ", "12", true, true, 5},
      {14, "List11", Layout::Interval, " 2", "2", false, true, 5},
      {15, "List8", Layout::Sum, "24/03/17", "7", false, true, 5},
      {15, "List8", Layout::Sum, "24/03/17", "17", false, false, 5},
      {16, "List5", Layout::Interval, "24/03/27", "7", false, true, 6},
      {17, "List2", Layout::Sum, "U3D3", "U3D3", false, true, 6},
      {18, "List9", Layout::Interval, "U3D3", "U2D4", false, false, 6},
      {19, "List3", Layout::Sum, "常", "常", false, true, 7},
      {20, "List12", Layout::Interval, "N", " N ", false, true, 7},
      {20, "List12", Layout::Interval, "N ", "N", false, false, 7},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const ContextKind* k = contextKind(c.kind);
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->list, c.list);
    EXPECT_EQ(layoutOf(c.kind), c.layout);
    // The stream text names the pair, because SCOPED_TRACE only gives the kind and one kind can
    // have several rows.
    EXPECT_EQ(matches(k->match, c.item, c.value, c.exact), c.match) << c.item << " / " << c.value;
    EXPECT_EQ(narrowingCopy(c.kind), c.copy);
  }
  // Kinds outside 1 to 20: contextKind gives nullptr, layoutOf falls back to Interval and
  // narrowingCopy to 7, so callers get defaults rather than an error.
  EXPECT_EQ(contextKinds().size(), 20u);
  EXPECT_EQ(contextKind(0), nullptr);
  EXPECT_EQ(layoutOf(0), Layout::Interval);
  EXPECT_EQ(layoutOf(21), Layout::Interval);
  EXPECT_EQ(narrowingCopy(21), 7);
  // openerWindow picks the opener by kind: 2 gives "frmSosu" and 0 gives "frmKosu".
  EXPECT_EQ(openerWindow(2), "frmSosu");
  EXPECT_EQ(openerWindow(0), "frmKosu");
}

// The two layouts share column positions but differ in headers at 4 and 5, in the width at 3 (1600
// against 1500) and in which list feeds each column.
TEST(ContextKinds, LayoutsNameTheirColumnsAndLists) {
  EXPECT_STREQ(layoutColumns(Layout::Sum)[4].header, "総数");
  EXPECT_EQ(layoutColumns(Layout::Sum)[3].width, 1600);
  EXPECT_STREQ(layoutColumns(Layout::Interval)[4].header, "奇数偶数割合");
  EXPECT_STREQ(layoutColumns(Layout::Interval)[5].header, "間隔合計");
  EXPECT_EQ(layoutColumns(Layout::Interval)[3].width, 1500);
  EXPECT_STREQ(layoutLists(Layout::Sum)[4], "List1");
  EXPECT_STREQ(layoutLists(Layout::Interval)[5], "List3");
}

// --- the breadcrumb ------------------------------------------------------------------------------------

TEST(Breadcrumb, RangeModes) {
  // Mode 0 ignores both numbers, mode 1 uses the first (300), and modes 2, 3 and 255 all use the
  // second (800), so any other mode falls into the last case.
  EXPECT_EQ(rangePart(0, 300, 800), "総データ ＞ ");
  EXPECT_EQ(rangePart(1, 300, 800), "300回データ ＞ ");
  for (int mode : {2, 3, 255}) EXPECT_EQ(rangePart(mode, 300, 800), "第800回以降 ＞ ");
}

// Value kind 0 keeps its leading blank. Kind 3 pads to two digits ("7" gives "07"). Kind 4 keeps
// both digits only in exact mode ("12" gives "2" otherwise). Kinds 5 and 6 keep the last
// character.
TEST(Breadcrumb, ConditionTextOfEachValueKind) {
  struct Case {
    int valueKind;
    const char* value;
    bool exact;
    const char* text;
  };
  const Case cases[] = {{0, " 大安", false, " 大安"}, {1, "138", false, "総数：138"}, {2, "40", false, "間隔合計：40"},
                        {3, "7", false, "出目：07"},   {3, "12", false, "出目：12"},  {4, "12", true, "月齢：12"},
                        {4, "12", false, "月齢：2"},   {5, "17", false, "日付：7"},   {6, "1234", false, "回数：4"}};
  for (const Case& c : cases) EXPECT_EQ(conditionText(c.valueKind, c.value, c.exact), c.text) << c.valueKind;
  // A value kind without a label gives nullopt rather than an empty text, so callers can tell a
  // failure from an empty condition.
  EXPECT_EQ(conditionText(7, "1", false), std::nullopt);
}

// Every line ends in three blanks and the count 25. The weekday part loses trailing blanks ("木データ
// ") but keeps a leading one (" 月木データ "). The note appears only when non-empty.
TEST(Breadcrumb, RangeValueKindsSlotsAndNote) {
  const Slots five = {"大安", "月齢：5", "橙", "U3D3", "回数：4"};
  struct Case {
    std::string range;
    std::string weekday;
    std::string note;
    std::string condition;
    int slots;
    std::string line;
  };
  const Case cases[] = {
      {"総データ ＞ ", "月木データ", "", "総数：138", 0, "総データ ＞ 月木データ ＞ 総数：138   データ数：25"},
      {"300回データ ＞ ", "月データ", "選択した絞り込み条件", "間隔合計：120", 2,
       "300回データ ＞ 月データ ＞ 選択した絞り込み条件 ＞ 間隔合計：120 ＞ 大安 ＞ 月齢：5   データ数：25"},
      {"第800回以降 ＞ ", "木データ  ", "", "出目：07", 1, "第800回以降 ＞ 木データ ＞ 出目：07 ＞ 大安   データ数：25"},
      {"総データ ＞ ", "月木データ", "選択した絞り込み条件(途中まで)", "", 0,
       "総データ ＞ 月木データ ＞ 選択した絞り込み条件(途中まで) ＞    データ数：25"},
      {"総データ ＞ ", " 月木データ ", "", "酉", 5,
       "総データ ＞  月木データ ＞ 酉 ＞ 大安 ＞ 月齢：5 ＞ 橙 ＞ U3D3 ＞ 回数：4   データ数：25"},
  };
  for (const Case& c : cases) {
    Slots slots;
    // Only the first c.slots entries are copied and the rest stay empty; empty slots add no
    // separator.
    for (int i = 0; i < c.slots; ++i) slots[static_cast<std::size_t>(i)] = five[static_cast<std::size_t>(i)];
    EXPECT_EQ(composeBreadcrumb({c.range, c.weekday, c.note, c.condition, slots, 25}), c.line);
  }
}

// An empty condition still leaves the separator before it, giving four blanks before the count,
// because the separator's own blank adds to the three. A slot's trailing blank likewise stays and
// widens the gap.
TEST(Breadcrumb, AnEmptyConditionKeepsOneSeparatorAndSlotsKeepTheirBlanks) {
  // Two separators before the count position and only the last one goes.
  EXPECT_EQ(composeBreadcrumb({"総データ ＞ ", "月木データ", "", "", {}, 3}), "総データ ＞ 月木データ ＞    データ数：3");
  const Slots blanks = {"大安 ", "", "", "", ""};
  EXPECT_EQ(composeBreadcrumb({"総データ ＞ ", "月木データ", "", "酉", blanks, 3}),
            "総データ ＞ 月木データ ＞ 酉 ＞ 大安    データ数：3");
}

// lowerBreadcrumbCount takes the number after the colon down by one with no floor: 10 gives 9,
// twice gives 8, and 0 gives -1. A line without a colon gives nullopt.
TEST(Breadcrumb, CountFixUpAndDrawCount) {
  EXPECT_EQ(lowerBreadcrumbCount("総データ ＞ 月木データ ＞ 総数：138   データ数：10"),
            "総データ ＞ 月木データ ＞ 総数：138   データ数：9");
  EXPECT_EQ(lowerBreadcrumbCount(*lowerBreadcrumbCount("a   データ数：10")), "a   データ数：8");
  EXPECT_EQ(lowerBreadcrumbCount("a   データ数：0"), "a   データ数：-1");
  EXPECT_EQ(lowerBreadcrumbCount("no colon"), std::nullopt);
  // Far beyond 255 characters the count is still found.
  const std::string longLine = std::string(600, 'x') + "   データ数：5";
  EXPECT_EQ(lowerBreadcrumbCount(longLine), std::string(600, 'x') + "   データ数：4");
  // breadcrumbDrawCount reads the same number and gives 0 when there is none.
  EXPECT_EQ(breadcrumbDrawCount("総データ ＞ 月木データ ＞ 総数：138   データ数：25"), 25);
  EXPECT_EQ(breadcrumbDrawCount("none"), 0);
}

// Without the note, 3 to 6 separators give undo levels 2 to 5. The note adds one separator, so 4
// to 7 give 2 to 5 with it. Anything else, such as 2 or 7 without the note, gives 0.
TEST(Breadcrumb, SeparatorCountGivesTheUndoLevel) {
  struct Case {
    int separators;
    bool note;
    int level;
  };
  const Case cases[] = {{2, false, 0}, {3, false, 2}, {4, false, 3}, {5, false, 4}, {6, false, 5}, {7, false, 0},
                        {3, true, 0},  {4, true, 2},  {5, true, 3},  {6, true, 4},  {7, true, 5},  {8, true, 0}};
  for (const Case& c : cases) EXPECT_EQ(undoLevelOf(c.separators, c.note), c.level) << c.separators << c.note;
  EXPECT_EQ(countSeparators("総データ ＞ 月木データ ＞ 総数：138 ＞ 大安   データ数：3"), 3);
  // A bare "＞" counts as well as the spaced one, even after 300 characters.
  EXPECT_EQ(countSeparators(std::string(300, 'x') + " ＞ " + std::string(300, 'y') + "＞"), 2);
  EXPECT_TRUE(holdsCountWindowNote("総データ ＞ 月データ ＞ 選択した絞り込み条件(途中まで) ＞ 子"));
}

// --- slots, setters, the repeat check ---------------------------------------------------------------

TEST(Slots, TheFirstFreeSlotOrTheFifth) {
  // Builds slots from the listed texts in order and leaves the remaining slots empty.
  const auto slots = [](std::initializer_list<const char*> texts) {
    Slots s;
    std::size_t i = 0;
    for (const char* t : texts) s[i++] = t;
    return s;
  };
  // nextSlot is one past the last filled slot, capped at 4 for a full set. With the gap in
  // {"a","b","","d"} it gives 4, not 2, and a slot holding only a blank counts as filled.
  EXPECT_EQ(nextSlot(slots({})), 0);
  EXPECT_EQ(nextSlot(slots({"a"})), 1);
  EXPECT_EQ(nextSlot(slots({"a", "b", "c"})), 3);
  EXPECT_EQ(nextSlot(slots({"a", "b", "c", "d"})), 4);
  EXPECT_EQ(nextSlot(slots({"a", "b", "c", "d", "e"})), 4);
  EXPECT_EQ(nextSlot(slots({"a", "b", "", "d"})), 4);  // a gap
  EXPECT_EQ(nextSlot(slots({" "})), 1);                // blanks fill a slot
  // lastFilledSlot gives -1 when every slot is empty.
  EXPECT_EQ(lastFilledSlot(slots({})), -1);
  EXPECT_EQ(lastFilledSlot(slots({"a", "b"})), 1);
}

// The slot text is what the breadcrumb shows, and the narrow value is what rows are compared with.
// For a date the text keeps only the last digit ("日付：8") while the value keeps the day's two
// digits ("18"). A one-character cell "8" gives value "8". A draw number shows its last digit but
// compares the whole "1795".
TEST(Slots, EachSetterWritesItsTextAndValue) {
  struct Case {
    SlotKind kind;
    const char* cell;
    bool exact;
    const char* slot;
    const char* value;
  };
  const Case cases[] = {
      {SlotKind::Plain, "大安", false, "大安", "大安"},
      {SlotKind::Sum, "138", false, "総数：138", "138"},
      {SlotKind::IntervalSum, "45", false, "間隔合計：45", "45"},
      {SlotKind::Date, "23/05/18", false, "日付：8", "18"},
      {SlotKind::MoonAge, "12", true, "月齢：12", "12"},
      {SlotKind::MoonAge, "12", false, "月齢：2", "12"},
      {SlotKind::DrawNumber, "1795", false, "回数：5", "1795"},
      {SlotKind::Date, "8", false, "日付：8", "8"},
  };
  for (const Case& c : cases) {
    const SlotEntry e = slotEntry(c.kind, c.cell, c.exact);
    EXPECT_EQ(e.slotText, c.slot);
    EXPECT_EQ(e.narrowValue, c.value);
  }
  // Columns 2 and 3 have no setter in either layout, and columns 4 and 5 swap between Sum and
  // Plain or IntervalSum by layout.
  EXPECT_EQ(slotKindOfColumn(0, Layout::Sum), SlotKind::DrawNumber);
  EXPECT_EQ(slotKindOfColumn(2, Layout::Sum), std::nullopt);
  EXPECT_EQ(slotKindOfColumn(3, Layout::Interval), std::nullopt);
  EXPECT_EQ(slotKindOfColumn(4, Layout::Sum), SlotKind::Sum);
  EXPECT_EQ(slotKindOfColumn(4, Layout::Interval), SlotKind::Plain);
  EXPECT_EQ(slotKindOfColumn(5, Layout::Interval), SlotKind::IntervalSum);
  EXPECT_EQ(slotKindOfColumn(5, Layout::Sum), SlotKind::Plain);
  EXPECT_EQ(slotKindOfColumn(8, Layout::Sum), SlotKind::MoonAge);
}

// The cell, its column and the kind's layout pick a rule, and 1 means the breadcrumb already holds
// a condition of that sort. "仏滅" in column 7 is refused by a crumb holding "大安", so that rule goes
// by category. Column 6 is refused only for the same text: "申" against "申" gives 1, "子" against
// "申" gives 0. Moon ages and column 3 always give 0.
TEST(RepeatCheck, TheFirstRuleThatAppliesDecides) {
  struct Case {
    const char* cell;
    int column;
    const char* crumb;
    int kind;
    int result;
  };
  const Case cases[] = {
      {"奇数３偶数３", 5, "総データ ＞ 月木データ ＞ すべて奇数", 5, 1},
      {"奇数３偶数３", 4, "総データ ＞ 月木データ ＞ 間隔合計：40", 7, 0},  // column 4 of the interval layout
      {"仏滅", 7, "総データ ＞ 月木データ ＞ 大安", 11, 1},
      {"子", 6, "総データ ＞ 月木データ ＞ 申", 1, 0},
      {"申", 6, "総データ ＞ 月木データ ＞ 申", 1, 1},
      {"1795", 0, "総データ ＞ 月木データ ＞ 回数：4", 9, 1},
      {"1795", 0, "総データ ＞ 月木データ ＞ 大安", 11, 0},
      {"23/05/18", 1, "総データ ＞ 月木データ ＞ 日付：7", 15, 1},
      {"138", 4, "総データ ＞ 月木データ ＞ 総数：138", 5, 1},
      {"138", 4, "総データ ＞ 月木データ ＞ 大安", 0, 0},  // kind 0 counts as the sum layout here
      {"40", 5, "総データ ＞ 月木データ ＞ 間隔合計：40", 7, 1},
      {"40", 5, "総データ ＞ 月木データ ＞ 間隔合計：40", 5, 0},  // the odd/even column of the sum layout
      {"U3D3", 9, "総データ ＞ 月木データ ＞ U2D4", 17, 1},
      {"N", 10, "総データ ＞ 月木データ ＞ 常", 19, 1},
      {"12", 8, "総データ ＞ 月木データ ＞ 月齢：2", 13, 0},  // no rule for the moon age
      {"01,02,03,04,05,06", 3, "総データ ＞ 月木データ ＞ 総数：21", 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(alreadyNarrowed(c.cell, c.column, c.crumb, c.kind), c.result) << c.cell << " in " << c.crumb;
}

// --- CSV ----------------------------------------------------------------------------------------------

TEST(DetailsCsv, HeaderLinesDrawRowsAndTheirCommas) {
  // Twelve grid columns, with an empty spacer last, then a header row, two draw rows and two empty
  // rows.
  const std::vector<std::string> header = {"回数", "日付", "曜日", "過去の出目データ", "総数", "奇数偶数割合",
                                           "干支", "六曜", "月齢", "平均上下", "新規", ""};
  const auto draw = [](const char* n, const char* numbers) {
    return std::vector<std::string>{n, "24/03/15", "金", numbers, "122", "奇数３偶数３", "子", "大安", "5", "U3D3", "常", ""};
  };
  const std::vector<std::string> empty(12);
  const std::vector<std::vector<std::string>> grid = {header, draw("1900", "01,05,12,20,33,41"),
                                                      draw("1899", "02,06,13,21,34,42"), empty, empty};
  // The text starts with a fixed header that splits the numbers into six columns, then the grid's
  // header line. Only draw rows follow, with the numbers' commas turned into dots and the spacer
  // column dropped. Every line ends in CRLF, and the empty rows write nothing.
  const std::string text = detailsCsvText(Layout::Sum, grid);
  EXPECT_EQ(text,
            "回数,日付,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規\r\n"
            "回数,日付,曜日,過去の出目データ,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規\r\n"
            "1900,24/03/15,金,01.05.12.20.33.41,122,奇数３偶数３,子,大安,5,U3D3,常\r\n"
            "1899,24/03/15,金,02.06.13.21.34.42,122,奇数３偶数３,子,大安,5,U3D3,常\r\n");
  // The Interval layout changes the date heading of the first line.
  EXPECT_TRUE(detailsCsvText(Layout::Interval, grid).starts_with("回数,日付データ,曜日,出目1,"));
}

}  // namespace
}  // namespace kz::details_window
