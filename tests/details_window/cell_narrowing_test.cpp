// The cell narrowing: its kinds, columns and match rules as tables, and the routine in the
// details window on six made-up draws where a fault is needed: a failure at each step, the
// breadcrumb's failure, a quit during the copy, the close box and the search panel's "×"
// during a narrowing. The narrowings themselves are scenarios on the real history
// (tests/scenarios/details_narrowing_*.scn).
#include "details_window/cell_narrowing.h"

#include <gtest/gtest.h>

#include "details_window_fixture.h"

namespace kz::testing {
namespace {

namespace dw = details_window;
using dw::ClickedColumn;
using dw::Layout;
using dw::Match;
using dw::SlotKind;

const std::string kFailure = "「詳細」のフォームの条件絞り込み中にエラーしました、";

TEST(CellNarrowingRules, EveryKindAndColumn) {
  struct Kind {
    int kind;
    Layout layout;
    const char* number;
    bool narrows;
  };
  const Kind kinds[] = {
      {1, Layout::Sum, "001", true},       {2, Layout::Sum, "001", true},       {3, Layout::Interval, "001", true},
      {4, Layout::Sum, "002", true},       {5, Layout::Sum, "002", true},       {6, Layout::Interval, "002", true},
      {7, Layout::Interval, "003", true},  {8, Layout::Interval, "003", true},  {9, Layout::Sum, "003", true},
      {10, Layout::Interval, "004", true}, {11, Layout::Sum, "004", true},      {12, Layout::Interval, "004", true},
      {13, Layout::Sum, "005", true},      {14, Layout::Interval, "005", true}, {15, Layout::Sum, "005", true},
      {16, Layout::Interval, "006", true}, {17, Layout::Sum, "006", true},      {18, Layout::Interval, "006", true},
      {19, Layout::Sum, "007", true},      {20, Layout::Interval, "007", true}, {0, Layout::Interval, "007", false},
      {21, Layout::Interval, "007", false},
  };
  using enum ClickedColumn;
  struct Column {
    int column;
    ClickedColumn click;
    int width;
    Match match;
    SlotKind sumSetter, intervalSetter;
  };
  const Column columns[] = {
      {0, Narrows, 4, Match::LastCharOfBoth, SlotKind::DrawNumber, SlotKind::DrawNumber},
      {1, Narrows, 8, Match::LastCharOfBoth, SlotKind::Date, SlotKind::Date},
      {2, Refused, 1, Match::Equal, {}, {}},
      {3, Refused, 17, Match::Equal, {}, {}},
      {4, Narrows, 6, Match::Equal, SlotKind::Sum, SlotKind::Plain},
      {5, Narrows, 6, Match::Equal, SlotKind::Plain, SlotKind::IntervalSum},
      {6, Narrows, 1, Match::Equal, SlotKind::Plain, SlotKind::Plain},
      {7, Narrows, 2, Match::Equal, SlotKind::Plain, SlotKind::Plain},
      {8, Narrows, 2, Match::MoonAge, SlotKind::MoonAge, SlotKind::MoonAge},
      {9, Narrows, 4, Match::Equal, SlotKind::Plain, SlotKind::Plain},
      {10, Narrows, 1, Match::Equal, SlotKind::Plain, SlotKind::Plain},
      {11, NarrowsNothing, 0, Match::Equal, {}, {}},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(dw::layoutOf(k.kind), k.layout);
    EXPECT_EQ(dw::kindNarrows(k.kind), k.narrows);
    EXPECT_EQ(dw::narrowingFailureMessage(dw::narrowingCopy(k.kind)), kFailure + k.number);
    for (const Column& c : columns) {
      SCOPED_TRACE(c.column);
      const dw::NarrowingColumn& n = dw::narrowingColumn(c.column);
      EXPECT_EQ(n.click, c.click);
      EXPECT_EQ(n.width, c.width);
      if (c.click != Narrows) continue;
      EXPECT_EQ(n.match, c.match);
      EXPECT_EQ(dw::slotKindOfColumn(c.column, k.layout), k.layout == Layout::Sum ? c.sumSetter : c.intervalSetter);
    }
  }
  EXPECT_EQ(dw::narrowingColumn(12).click, NarrowsNothing);
  EXPECT_EQ(dw::narrowingFailureMessage(8), kFailure + "007");
}

TEST(CellNarrowingRules, MatchRules) {
  struct Case {
    int column;
    const char* cell;   // as the grid holds it; the snapshot keeps it trimmed and cut
    const char* value;  // the compare value, as the slot setter leaves it
    bool exact;
    bool kept;
  };
  const Case cases[] = {
      // Draw number and date by their last digit (the date's value is the day's two digits).
      {0, "1805", "1795", false, true},
      {0, "1805", "1804", false, false},
      {1, "20/01/14", "04", false, true},
      {1, "20/01/30", "10", false, true},
      {1, "20/01/03", "04", false, false},
      // A five-digit draw number is kept in four characters.
      {0, "12345", "12345", false, false},
      {0, "12355", "12345", false, true},
      // Moon ages by one character, or by two in exact mode.
      {8, "5", "15", false, true},
      {8, "25", "15", false, true},
      {8, "5", "15", true, false},
      {8, "25", "15", true, false},
      {8, "15", "15", true, true},
      {8, "5", "5", true, true},
      {8, "15", "5", true, false},
      // Whole texts: no numbers, no case or width folding, no partial match.
      {4, "23", "23", false, true},
      {4, "123", "23", false, false},
      {4, "230", "23", false, false},
      {4, "２３", "23", false, false},
      {5, "奇数５偶数１", "すべて奇数", false, false},
      {5, "すべて奇数", "すべて奇数", false, true},
      {9, "u3d3", "U3D3", false, false},
      {9, "U3D3", "U3D3", false, true},
      // Trailing blanks never count; a leading blank of the value never matches, not even its own cell.
      {4, "23  ", "23", false, true},
      {4, "23", "23   ", false, true},
      {4, " 23", " 23", false, false},
      // An empty value matches nothing, not even the end row; refused columns and the spacer match nothing.
      {10, "", "", false, false},
      {10, "", "  ", false, false},
      {2, "月", "月", false, false},
      {11, "", "x", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " / " + c.value);
    const dw::NarrowingColumn& column = dw::narrowingColumn(c.column);
    EXPECT_EQ(dw::cellMatches(column, dw::snapshotText(c.cell, column.width), c.value, c.exact), c.kept);
  }
  EXPECT_EQ(dw::snapshotText("12345", 4), "1234");
  EXPECT_EQ(dw::snapshotText(" 23 ", 6), "23    ");
  EXPECT_EQ(dw::snapshotText("大安", 2), "大安");
}

// --- the routine in the window ----------------------------------------------------------------------

class CellNarrowing : public DetailsWindowTest {
 protected:
  void SetUp() override {
    DetailsWindowTest::SetUp();
    dw::installCellNarrowing(dw::prcNarrowByClickedCell);
  }
  void TearDown() override {
    dw::failCellNarrowingAt(std::nullopt);
    front.setPumpHook({});
    DetailsWindowTest::TearDown();
  }
  forms::Control& gridControl() { return *ua::findControl("frmJkn", "MSFlexGrid2"); }
  // The grid as the user sees it: every cell's text, colour and alignment, row by row.
  std::vector<std::string> picture() {
    std::vector<std::string> out;
    for (int r = 0; r < grid().rows(); ++r)
      for (int c = 0; c < grid().cols(); ++c)
        out.push_back(cell(r, c) + "|" + std::to_string(grid().cellBackColorAt(r, c)) + "|" +
                      std::to_string(grid().cellAlignmentAt(r, c)));
    return out;
  }
  // The entry on a cell, as the double-click runs it, without the mouse release before it.
  void narrowOn(int r, int c) {
    grid().setRow(r);
    grid().setCol(c);
    jkn().prcNarrowByCellEntry();
  }
};

TEST_F(CellNarrowing, AFailureAtAnyStepPutsEverythingBack) {
  struct Case {
    int kind, valueKind;
    const char* value;
    int row, col;  // a click that removes rows
    dw::NarrowingStep step;
    const char* number;
  };
  using enum dw::NarrowingStep;
  const Case cases[] = {
      {1, 0, "子", 1, 5, Filter, "001"},        {4, 0, "奇数４偶数２", 1, 6, Layout, "002"},
      {7, 2, "40", 1, 6, RepeatCheck, "003"},   {11, 0, "大安", 1, 9, SlotSetter, "004"},
      {13, 4, "2", 1, 6, Copy, "005"},          {17, 0, "U3D3", 1, 1, Filter, "006"},
      {19, 0, "常", 1, 7, Layout, "007"},
  };
  std::size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(open(c.kind, c.valueKind, c.value));
    grid().setCellBackColorAt(2, 3, dw::kMarkColours[0]);
    jkn().mNarrowSlot[0] = "";
    const auto before = picture();
    const std::string crumbBefore = crumb();
    dw::failCellNarrowingAt(c.step);
    g.gCommandBusy = 1;
    narrowOn(c.row, c.col);
    ASSERT_EQ(boxes().size(), seen + 1);
    EXPECT_EQ(boxes().back(), (Box{48, kFailure + c.number}));
    ++seen;
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(crumb(), crumbBefore);
    EXPECT_EQ(jkn().mNarrowSlot, dw::Slots{});
    EXPECT_EQ(jkn().mLastNarrowValue, "");
    EXPECT_TRUE(grid().redraw());
    EXPECT_EQ(g.gCommandBusy, 1);
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_EQ(g.gDetailsUndoLevel, 1);
    EXPECT_EQ(g.gMoonAgeNarrowed, c.kind == 13 ? 1 : 0);
    g.gCommandBusy = 0;
    jkn().unload();
  }
}

TEST_F(CellNarrowing, AFailedBreadcrumbPutsEverythingBack) {
  ASSERT_TRUE(open(19, 0, "常"));
  const auto before = picture();
  const std::string crumbBefore = crumb();
  g.gDetailsValueKind = 9;  // a value kind the breadcrumb cannot show
  ASSERT_TRUE(ua::doubleClickCell(gridControl(), 1, 7).done());
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "エラーpnkz。"}}));
  // The release before the double-click marked the clicked cell; nothing else changed.
  grid().setCellBackColorAt(1, 7, dw::kCellWhite);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(crumb(), crumbBefore);
  EXPECT_EQ(jkn().mNarrowSlot, dw::Slots{});
  EXPECT_TRUE(grid().redraw());
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(CellNarrowing, NoBoxWhileTheProgramEnds) {
  ASSERT_TRUE(open(19, 0, "常"));
  const auto before = picture();
  g.gQuitRequested = 1;
  dw::failCellNarrowingAt(dw::NarrowingStep::SlotSetter);
  narrowOn(1, 7);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(picture(), before);
  dw::failCellNarrowingAt(std::nullopt);
  g.gDetailsValueKind = 9;
  narrowOn(1, 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(picture(), before);
}

TEST_F(CellNarrowing, AQuitDuringTheCopyWritesTheUnreachedCellsEmpty) {
  ASSERT_TRUE(open(19, 0, "常"));  // 1900, 1898, 1897, 1896
  // The quit comes in the pump before the third cell of column 2.
  front.setPumpHook([this] {
    if (grid().col() == 2 && grid().row() == 2) g.gQuitRequested = 1;
  });
  narrowOn(1, 0);  // draw numbers ending in 0: 1900
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(grid().rows(), 3);
  EXPECT_EQ(cell(1, 0), "1900");
  EXPECT_EQ(cell(1, 1), "24/03/18");
  EXPECT_EQ(cell(1, 2), "月");
  for (int c = 3; c <= 10; ++c) EXPECT_EQ(cell(1, c), "") << c;
  EXPECT_EQ(cell(0, 3), "過去の出目データ");
  EXPECT_EQ(grid().cellBackColorAt(2, 0), dw::kEndRowGrey);
  EXPECT_EQ(jkn().mNarrowSlot[0], "回数：0");
}

TEST_F(CellNarrowing, AKindOutsideTheTableNarrowsNothing) {
  ASSERT_TRUE(open(19, 0, "常"));
  const auto before = picture();
  const std::string crumbBefore = crumb();
  g.gDetailsContextKind = 0;
  narrowOn(1, 7);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(crumb(), crumbBefore);
  EXPECT_TRUE(grid().redraw());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(CellNarrowing, OneDrawLeavesEvenTheRedrawAlone) {
  ASSERT_TRUE(open(9, 6, "7"));  // 1897 alone
  ASSERT_EQ(grid().rows(), 3);
  grid().setRedraw(false);
  narrowOn(1, 6);
  EXPECT_FALSE(grid().redraw());
  EXPECT_EQ(jkn().mNarrowSlot, dw::Slots{});
}

TEST_F(CellNarrowing, AnEmptyCellIsRefused) {
  ASSERT_TRUE(open(19, 0, "常"));
  grid().setTextMatrix(2, 6, "");
  const auto before = picture();
  narrowOn(2, 6);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(jkn().mNarrowSlot, dw::Slots{});
  EXPECT_TRUE(grid().redraw());
}

// The close box at each pump of a narrowing and of the backup after it: the window stays
// closed, nothing is shown, and the flags are free.
TEST_F(CellNarrowing, TheCloseBoxDuringANarrowing) {
  ASSERT_TRUE(open(19, 0, "常"));
  const std::uint64_t before = pumps();
  ASSERT_TRUE(ua::doubleClickCell(gridControl(), 1, 7).done());
  const int all = static_cast<int>(pumps() - before);
  ASSERT_EQ(g.gDetailsUndoLevel, 2);
  jkn().unload();
  for (int at = 1; at <= all; ++at) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(open(19, 0, "常"));
    int seen = 0;
    front.setPumpHook([&] {
      if (++seen == at) ua::close("frmJkn");
    });
    ua::doubleClickCell(gridControl(), 1, 7);
    front.setPumpHook({});
    EXPECT_FALSE(forms::isLoaded("frmJkn"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_TRUE(window("frmSosu").enabled());
  }
}

TEST_F(CellNarrowing, ThePanelsCloseButtonDuringANarrowingLetsNoSecondOneIn) {
  ASSERT_TRUE(open(19, 0, "常"));
  ASSERT_TRUE(ua::clickCell(gridControl(), 0, 4, forms::kRightButton).done());
  ASSERT_TRUE(jkn().Frame1->enabled());
  bool done = false;
  front.setPumpHook([&] {
    // During the copy, which moves the current cell itself.
    if (done || !jkn().mNarrowingRunning || grid().col() != 3) return;
    done = true;
    EXPECT_TRUE(click("frmJkn", "cmdSclose"));
    EXPECT_EQ(g.gCommandBusy, 0);
    ua::doubleClickCell(gridControl(), 2, 6);
  });
  ASSERT_TRUE(ua::doubleClickCell(gridControl(), 1, 7).done());  // 大安: 1900, 1897
  front.setPumpHook({});
  EXPECT_TRUE(done);
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1897"}));
  EXPECT_EQ(jkn().mNarrowSlot, (dw::Slots{"大安", "", "", "", ""}));
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_FALSE(jkn().mNarrowingRunning);
  EXPECT_TRUE(forms::isLoaded("frmJkn"));
}

}  // namespace
}  // namespace kz::testing
