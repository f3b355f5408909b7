// The details window on six made-up draws: the load for both openers, the narrowing entry with a
// test routine in the place of the cell narrowing, the undo, the marks, the narrowing to marked
// rows, the CSV export and the close.
#include <gtest/gtest.h>

#include "details_window_fixture.h"
#include "platform/files.h"

namespace kz::testing {
namespace {

using details_window::frmJkn;
using details_window::SlotKind;
namespace dw = details_window;

// The cell narrowing as its later routine will do it, reduced to what the entry relies on:
// refusals, one slot, the rows whose clicked cell ends in the narrowing value, the breadcrumb
// only when rows went, the layout's end row again.
int gCopySeen = 0;
// When set, testNarrowing leaves value kind 9 behind after it runs, so the entry's later rebuild
// of the backup fails.
bool gBreakBackup = false;
// Records `copy` in gCopySeen, which SetUp zeroes, so a test can tell whether the entry reached
// the routine at all (0 means it did not).
void testNarrowing(frmJkn& w, int copy) {
  gCopySeen = copy;
  forms::Grid& grid = *w.MSFlexGrid2;
  // Fewer than four rows means header, end row and at most one draw, which leaves nothing to
  // narrow.
  if (grid.rows() < 4) return;
  grid.setRedraw(false);
  const int col = grid.col();
  // Redraw is switched back on before each refusal, so a refused narrowing never leaves the grid
  // frozen.
  if (w.prcIsAlreadyNarrowed() == 1 || col == 2 || col == 3) {
    grid.setRedraw(true);
    return;
  }
  // The slot kind comes from the clicked column under the layout of the current context kind; the
  // optional is dereferenced, so the column must map to a slot.
  w.prcSetSlot(*dw::slotKindOfColumn(col, dw::layoutOf(g.gDetailsContextKind)));
  std::vector<std::vector<std::string>> kept;
  // The end row is left out and row 0 is always kept. A data row stays only when its clicked cell
  // ends in mLastNarrowValue as prcSetSlot leaves it; with "18" on the date column, only
  // "24/03/18" stays.
  for (int r = 0; r < grid.rows() - 1; ++r) {
    const std::string t = grid.textMatrix(r, col);
    if (r > 0 && !t.ends_with(w.mLastNarrowValue)) continue;
    std::vector<std::string> row;
    for (int c = 0; c < grid.cols(); ++c) row.push_back(grid.textMatrix(r, c));
    kept.push_back(row);
  }
  // `kept` includes the header but not the end row, so it is compared with `rows() - 1`. With 5
  // rows and one draw kept, 2 < 4 means rows went.
  const bool lost = static_cast<int>(kept.size()) < grid.rows() - 1;
  // The grid is rebuilt with exactly the kept rows and no end row; prcSetupLayout below lays the
  // end row out again.
  grid.clear();
  grid.setRows(static_cast<int>(kept.size()));
  for (std::size_t r = 0; r < kept.size(); ++r)
    for (std::size_t c = 0; c < kept[r].size(); ++c) grid.setTextMatrix(static_cast<int>(r), static_cast<int>(c), kept[r][c]);
  if (lost) w.prcBuildBreadcrumb();
  w.prcSetupLayout();
  grid.setRedraw(true);
  // A value kind the builder cannot show makes the backup's rebuild fail.
  if (gBreakBackup) g.gDetailsValueKind = 9;
}

// gCopySeen and gBreakBackup are namespace-scope and outlive a test, so every test starts with
// both reset.
class DetailsWindow : public DetailsWindowTest {
 protected:
  void SetUp() override {
    DetailsWindowTest::SetUp();
    gCopySeen = 0;
    gBreakBackup = false;
  }
  // Double-clicks and clicks go through the grid control as user input does; clickCell uses the
  // left button unless told otherwise.
  ua::Result dblCell(int r, int c) { return ua::doubleClickCell(*grid_control(), r, c); }
  ua::Result clickCell(int r, int c, int button = forms::kLeftButton) {
    return ua::clickCell(*grid_control(), r, c, button);
  }
  forms::Control* grid_control() { return ua::findControl("frmJkn", "MSFlexGrid2"); }
};

// --- the load ---------------------------------------------------------------------------------------

TEST_F(DetailsWindow, LoadFromTheSumWindow) {
  // Range mode 0 makes the breadcrumb start with 総データ; mode 1 with a last-N count gives "300回データ"
  // instead.
  g.gDataRangeMode = 0;
  // Kind 11 with 大安 matches the rokuyo of 1900, 1897 and 1895. Three draws plus the header and the
  // end row make 5 rows.
  ASSERT_TRUE(open(11, 0, "大安"));
  EXPECT_EQ(grid().rows(), 5);
  EXPECT_EQ(grid().cols(), 12);
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1897", "1895"}));
  EXPECT_EQ(cell(1, 4), "112");
  EXPECT_EQ(cell(0, 4), "総数");
  // Column 11 is the spacer, 5 twips wide after the load. Row 4, the end row, is grey and 0 high,
  // so it does not show.
  EXPECT_EQ(grid().colWidth(3), 1600);
  EXPECT_EQ(grid().colWidth(11), 5);
  EXPECT_EQ(grid().cellBackColorAt(0, 11), dw::kHeaderFace);
  EXPECT_EQ(grid().cellBackColorAt(1, 3), dw::kCellWhite);
  EXPECT_EQ(grid().cellAlignmentAt(2, 5), forms::align::kCenterTop);
  for (int c = 0; c < 12; ++c) EXPECT_EQ(grid().cellBackColorAt(4, c), dw::kEndRowGrey);
  EXPECT_EQ(grid().rowHeight(4), 0);
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 大安   データ数：3");
  EXPECT_EQ(jkn().mLevelCaption[0], crumb());
  // The breadcrumb is kept as level 0's caption, and backup 0 holds the loaded grid, all 5 rows,
  // that an undo restores.
  EXPECT_EQ(jkn().mBackup[0].rows, 5);
  EXPECT_EQ(jkn().mBackup[0].cell(3, 0), "1895");
  EXPECT_EQ(jkn().width(), 12015);
  EXPECT_EQ(jkn().Command2->left(), 9885);
  // Only the opener is disabled and marked busy in its state, the count window is left alone, and
  // the undo level starts at 1 with undo off.
  EXPECT_FALSE(window("frmSosu").enabled());
  EXPECT_TRUE(window("frmKosu").enabled());
  EXPECT_FALSE(jkn().Command5->enabled());
  EXPECT_EQ(g.gSumWindowState, 1);
  EXPECT_EQ(g.gCountWindowState, 0);
  EXPECT_EQ(g.gDetailsUndoLevel, 1);
  // The panel: the sum window's head rows without their leading blank.
  EXPECT_EQ(read("frmJkn", "Label13", "caption"), "112");
  EXPECT_EQ(read("frmJkn", "Label20", "caption"), "117");
  EXPECT_EQ(read("frmJkn", "Label29", "caption"), "1901");
  EXPECT_EQ(read("frmJkn", "Label32", "caption"), "次回");
}

TEST_F(DetailsWindow, LoadFromTheCountWindowWithItsNote) {
  g.gDataRangeMode = 1;
  g.gDataRangeLastN = 300;
  core::windowLabel("frmKosu", "Label42").setCaption("選択した絞り込み条件");
  window("frmKosu").show();
  bool hiddenDuringLoad = false;
  // Records whether the count window was hidden at any pump while the details window was loaded;
  // after the load it is shown again but disabled.
  front.setPumpHook([&] {
    if (forms::isLoaded("frmJkn") && !window("frmKosu").visible()) hiddenDuringLoad = true;
  });
  // Value kind 2 with "40" matches the interval sum, which 1900, 1899 and 1898 share. The crumb
  // shows it as "間隔合計：40", after the count window's note as a level of its own.
  ASSERT_TRUE(open(7, 2, "40"));
  front.setPumpHook({});
  EXPECT_TRUE(hiddenDuringLoad);
  EXPECT_TRUE(window("frmKosu").visible());
  EXPECT_FALSE(window("frmKosu").enabled());
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1899", "1898"}));
  EXPECT_EQ(cell(0, 5), "間隔合計");
  EXPECT_EQ(cell(1, 4), "奇数４偶数２");
  EXPECT_EQ(crumb(), "300回データ ＞ 月木データ ＞ 選択した絞り込み条件 ＞ 間隔合計：40   データ数：3");
  // 300 wider than the sum layout's 12015, the same 300 by which the shapes right of the interval
  // sum move.
  EXPECT_EQ(jkn().width(), 12315);
  // The interval sum right of the odd/even ratio, wider; the columns right of them 300 further.
  EXPECT_EQ(read("frmJkn", "Shape7", "left"), "4200");
  EXPECT_EQ(read("frmJkn", "Shape6", "left"), "5765");
  EXPECT_EQ(read("frmJkn", "Shape12", "width"), "915");
  EXPECT_EQ(read("frmJkn", "Shape8", "left"), "6660");
  EXPECT_EQ(read("frmJkn", "Label7", "caption"), "間隔合計");
  EXPECT_EQ(read("frmJkn", "Label13", "caption"), "40");
}

TEST_F(DetailsWindow, LoadWithoutAMatchLeavesFourRows) {
  // With no draw summing to 999, the grid keeps 4 rows and an empty first data row, and the count
  // is 0.
  ASSERT_TRUE(open(5, 1, "999"));
  EXPECT_EQ(grid().rows(), 4);
  EXPECT_EQ(cell(1, 0), "");
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 総数：999   データ数：0");
}

TEST_F(DetailsWindow, MatchRulesOfTheLoad) {
  struct Case {
    int kind, valueKind;
    const char* value;
    int exact;
    std::vector<std::string> numbers;
    const char* condition;
  };
  // The expected rows show how each kind matches. Numbers match a drawn number, shown zero-padded
  // ("05" in 1900 and 1899). A non-exact moon age of 12 matches on its last digit (12, 2, 22),
  // while the exact one keeps 12 alone. Date "8" keeps the 18th, and " 常 " keeps its blanks in the
  // crumb.
  const Case cases[] = {
      {3, 3, "5", 0, {"1900", "1899"}, "出目：05"},
      {9, 6, "7", 0, {"1897"}, "回数：7"},
      {13, 4, "12", 0, {"1900", "1897", "1896"}, "月齢：2"},
      {13, 4, "12", 1, {"1900"}, "月齢：12"},
      {15, 5, "8", 0, {"1900"}, "日付：8"},
      {20, 0, " 常 ", 0, {"1900", "1898", "1897", "1896"}, " 常 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(open(c.kind, c.valueKind, c.value, c.exact));
    EXPECT_EQ(column(0), c.numbers);
    EXPECT_TRUE(crumb().find(std::string(" ＞ ") + c.condition + "   データ数：") != std::string::npos) << crumb();
    // Only the moon-age kind sets the moon-age flag. It is reset here, and the window unloaded, so
    // each case starts from a fresh load.
    EXPECT_EQ(g.gMoonAgeNarrowed, c.kind == 13 ? 1 : 0);
    jkn().unload();
    g.gMoonAgeNarrowed = 0;
  }
}

TEST_F(DetailsWindow, AnEarlierWindowsLevelNoLongerBlocksTheDoubleClick) {
  // A level of 5 left from before: the load starts again at level 1, so the double-click narrows.
  // U3D3 keeps 1900 alone and takes level 2.
  g.gDetailsUndoLevel = 5;
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(11, 0, "大安"));
  ASSERT_TRUE(dblCell(1, 9).done());
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
}

TEST_F(DetailsWindow, AStaleStopFromTheWaitWindowDoesNotCloseTheLoad) {
  // A stop flag already set before the load neither makes open return false nor shows a box.
  g.gStopProcessing = 1;
  EXPECT_TRUE(open(11, 0, "大安"));
  EXPECT_TRUE(boxes().empty());
}

// --- the narrowing entry --------------------------------------------------------------------------

TEST_F(DetailsWindow, EachNarrowingTakesTheNextLevelAndUndoGoesBack) {
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(17, 0, "U3D3"));  // 1900, 1898, 1896
  ASSERT_EQ(grid().rows(), 5);
  // Columns are those of the U3D3 grid. Row 2's 子 is shared by all three draws, so no rows go; the
  // slot and the last value end empty, and undo stays off.
  ASSERT_TRUE(dblCell(2, 6).done());  // 子 is in every row: nothing narrowed
  EXPECT_EQ(gCopySeen, 6);
  EXPECT_EQ(jkn().mNarrowSlot[0], "");
  EXPECT_EQ(jkn().mLastNarrowValue, "");
  EXPECT_FALSE(jkn().Command5->enabled());

  // Row 2 is 1898, the only 先勝, so one draw is left. The new crumb is kept as level 1's caption.
  ASSERT_TRUE(dblCell(2, 7).done());  // 先勝
  EXPECT_EQ(column(0), std::vector<std::string>{"1898"});
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ U3D3 ＞ 先勝   データ数：1");
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_EQ(jkn().mLevelCaption[1], crumb());
  EXPECT_TRUE(jkn().Command5->enabled());
  EXPECT_TRUE(grid().redraw());

  // The undo restores the three draws and their crumb, while the undo level stays at 2 as the test
  // expects.
  ASSERT_TRUE(click("frmJkn", "Command5"));
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1898", "1896"}));
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ U3D3   データ数：3");
  EXPECT_EQ(jkn().mNarrowSlot[0], "");
  EXPECT_FALSE(jkn().Command5->enabled());
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  // The restored grid: white cells, the end row grey and 100 high, the spacer's header grey and 20 wide.
  EXPECT_EQ(grid().cellBackColorAt(2, 3), dw::kCellWhite);
  EXPECT_EQ(grid().cellBackColorAt(0, 3), dw::kHeaderFace);
  EXPECT_EQ(grid().cellBackColorAt(0, 11), dw::kEndRowGrey);
  EXPECT_EQ(grid().colWidth(11), 20);
  EXPECT_EQ(grid().cellBackColorAt(4, 0), dw::kEndRowGrey);
  EXPECT_EQ(grid().rowHeight(4), 100);
  EXPECT_EQ(grid().cellAlignmentAt(0, 2), forms::align::kCenterTop);
}

TEST_F(DetailsWindow, TwoNarrowingsThenTwoUndos) {
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(1, 0, "子"));  // 1900, 1898, 1896
  // Column 9 (U3D3) and column 10 (常) are shared by all three draws, so neither takes a level
  // before the date narrows.
  ASSERT_TRUE(dblCell(1, 9).done());  // U3D3 everywhere: nothing
  ASSERT_TRUE(dblCell(1, 10).done());  // 常 everywhere
  ASSERT_TRUE(dblCell(1, 1).done());   // 日付：8 keeps 1900 (18) only
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 子 ＞ 日付：8   データ数：1");
  EXPECT_EQ(jkn().mLastNarrowValue, "18");
  ASSERT_TRUE(click("frmJkn", "Command5"));
  // After the undo, 奇数４偶数２ of 1898 keeps 1900 and 1898. Then 1900's moon age of 12 shows as
  // "月齢：2", and 1898's age of 5 does not end in it.
  ASSERT_TRUE(dblCell(2, 5).done());  // 奇数４偶数２: 1900, 1898
  ASSERT_TRUE(dblCell(1, 8).done());  // 月齢 12 → 2: 1900
  EXPECT_EQ(g.gDetailsUndoLevel, 3);
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 子 ＞ 奇数４偶数２ ＞ 月齢：2   データ数：1");
  ASSERT_TRUE(click("frmJkn", "Command5"));
  // Each undo steps back one level; from level 2 the undo button is still on, and after the last
  // undo it is off.
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1898"}));
  EXPECT_TRUE(jkn().Command5->enabled());
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 子 ＞ 奇数４偶数２   データ数：2");
  ASSERT_TRUE(click("frmJkn", "Command5"));
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1898", "1896"}));
  EXPECT_FALSE(jkn().Command5->enabled());
}

TEST_F(DetailsWindow, TheEntryRefusesTheEndRowAndLevelFiveByBothRoutes) {
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(11, 0, "大安"));
  // Calls the entry directly with the end row current; gCopySeen staying 0 shows that the routine
  // was never reached.
  grid().setRow(grid().rows() - 1);
  grid().setCol(0);
  jkn().prcNarrowByCellEntry();
  EXPECT_EQ(gCopySeen, 0);

  // At level 5 the double-click refuses, and so does the pop-up's mnuRef; the crumb stays at the
  // loaded three draws.
  g.gDetailsUndoLevel = 5;
  ASSERT_TRUE(dblCell(1, 0).done());
  EXPECT_EQ(gCopySeen, 0);
  front.queueMenuPick("mnuRef");
  ASSERT_TRUE(clickCell(1, 0, forms::kRightButton).done());
  EXPECT_EQ(front.popups().back().picked, "mnuRef");
  EXPECT_EQ(gCopySeen, 0);
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 大安   データ数：3");
}

TEST_F(DetailsWindow, ThePopupsNarrowingRunsTheEntry) {
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(11, 0, "大安"));
  // Row 3, column 6 of the 大安 grid is 1895's 午, the only one, so one draw stays. The busy flag and
  // redraw come back afterwards.
  front.queueMenuPick("絞り込み(&Y)");
  ASSERT_TRUE(clickCell(3, 6, forms::kRightButton).done());  // 午
  EXPECT_EQ(column(0), std::vector<std::string>{"1895"});
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_TRUE(grid().redraw());
}

TEST_F(DetailsWindow, AFailedBackupClosesTheWindow) {
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(11, 0, "大安"));
  // Value kind 9 left by the routine makes the backup fail. A type-48 box appears, the window
  // unloads with a close request, and the sum window is enabled again.
  gBreakBackup = true;
  ASSERT_TRUE(dblCell(1, 0).done());
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, dw::kBackupFailedMessage}}));
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(g.gDetailsCloseRequest, 1);
  EXPECT_TRUE(window("frmSosu").enabled());
}

TEST_F(DetailsWindow, WithoutARoutineTheCaptionStaysAndTheSlotsComeBack) {
  // With no routine installed, the double-click changes neither the slot's "x" nor the crumb.
  ASSERT_TRUE(open(11, 0, "大安"));
  jkn().mNarrowSlot[0] = "x";
  ASSERT_TRUE(dblCell(1, 0).done());
  EXPECT_EQ(jkn().mNarrowSlot[0], "x");
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 大安   データ数：3");
}

// --- marks, the search panel and the pop-up ----------------------------------------------------------

TEST_F(DetailsWindow, MarksToggleInTheChosenColourAndClear) {
  ASSERT_TRUE(open(11, 0, "大安"));
  // Colour 0 marks in 0x0000FF and colour 1, chosen with Option1(1), marks in 0x00FF00. Clicking a
  // marked cell again makes it white.
  ASSERT_TRUE(clickCell(1, 2).done());
  EXPECT_EQ(grid().cellBackColorAt(1, 2), 0x0000FFu);
  ASSERT_TRUE(ua::setValue(*ua::findControl("frmJkn", "Option1(1)"), "True").done());
  EXPECT_EQ(g.gDetailsMarkColour, 1);
  ASSERT_TRUE(clickCell(1, 2).done());
  EXPECT_EQ(grid().cellBackColorAt(1, 2), 0x00FF00u);
  ASSERT_TRUE(clickCell(1, 2).done());
  EXPECT_EQ(grid().cellBackColorAt(1, 2), dw::kCellWhite);
  ASSERT_TRUE(clickCell(0, 2).done());  // the header takes no mark
  EXPECT_EQ(grid().cellBackColorAt(0, 2), dw::kHeaderFace);
  ASSERT_TRUE(clickCell(2, 4).done());
  ASSERT_TRUE(clickCell(3, 4).done());
  // A click on the end row clears every mark, while the end row and the header keep their own
  // colours.
  ASSERT_TRUE(clickCell(4, 3).done());  // the end row: every mark goes
  EXPECT_EQ(grid().cellBackColorAt(2, 4), dw::kCellWhite);
  EXPECT_EQ(grid().cellBackColorAt(3, 4), dw::kCellWhite);
  EXPECT_EQ(grid().cellBackColorAt(4, 3), dw::kEndRowGrey);
  EXPECT_EQ(grid().cellBackColorAt(0, 3), dw::kHeaderFace);
  ASSERT_TRUE(clickCell(2, 4).done());
  ASSERT_TRUE(click("frmJkn", "Label20"));  // a panel label clears too
  EXPECT_EQ(grid().cellBackColorAt(2, 4), dw::kCellWhite);
}

// The keys keep the current cell where the user sees it: the end row of no height and the
// spacer column (5 twips, 20 after an undo: its grid line only) are passed over; the grey end
// row an undo leaves 100 twips high shows, and is a row like the others.
TEST_F(DetailsWindow, TheKeysPassOverTheHiddenEndRowAndTheSpacerColumn) {
  // Row 3 (1896) is the last shown data row and column 10 the last column before the spacer, so
  // Down and Right leave the cell where it is.
  installCellNarrowing(testNarrowing);
  ASSERT_TRUE(open(17, 0, "U3D3"));  // 1900, 1898, 1896 and the end row
  forms::Control& keys = *grid_control();
  grid().setRow(3);
  grid().setCol(10);
  ASSERT_TRUE(ua::pressKey(keys, forms::keys::kDown).done());
  ASSERT_TRUE(ua::pressKey(keys, forms::keys::kRight).done());
  EXPECT_EQ(grid().row(), 3);
  EXPECT_EQ(grid().col(), 10);
  ASSERT_TRUE(ua::pressKey(keys, forms::keys::kHome, forms::kCtrlKey).done());
  EXPECT_EQ(grid().row(), 0) << "no fixed rows: the header row is a cell like the others";
  EXPECT_EQ(grid().col(), 0);

  // A narrowing and an undo leave the end row 100 high, so Ctrl+End now lands on it, still short
  // of the spacer.
  ASSERT_TRUE(dblCell(2, 7).done());  // 先勝
  ASSERT_TRUE(click("frmJkn", "Command5"));
  ASSERT_EQ(grid().rowHeight(4), 100);
  ASSERT_EQ(grid().colWidth(11), 20);
  ASSERT_TRUE(ua::pressKey(keys, forms::keys::kEnd, forms::kCtrlKey).done());
  EXPECT_EQ(grid().row(), 4);
  EXPECT_EQ(grid().col(), 10);
}

TEST_F(DetailsWindow, AHeaderRightClickOpensTheSearchPanelForItsColumn) {
  ASSERT_TRUE(open(11, 0, "大安"));
  // Right-clicking the header of column 4 opens the search panel for that column. The panel moves
  // off its closed left of 12240, and Command4 and Option1(0) are disabled while it is open. The
  // sum column sets IME mode 8 and the branch column mode 4.
  ASSERT_TRUE(clickCell(0, 4, forms::kRightButton).done());
  EXPECT_EQ(read("frmJkn", "Frame1", "enabled"), "True");
  EXPECT_NE(read("frmJkn", "Frame1", "left"), "12240");
  EXPECT_EQ(read("frmJkn", "lblMds", "caption"), "総数から検索");
  EXPECT_EQ(read("frmJkn", "Text1", "imemode"), "8");
  EXPECT_EQ(read("frmJkn", "Command4", "enabled"), "False");
  EXPECT_EQ(read("frmJkn", "Option1(0)", "enabled"), "False");
  EXPECT_EQ(read("frmJkn", "Command2", "enabled"), "True");
  EXPECT_EQ(jkn().mSearchHeadText, "総数");
  ASSERT_TRUE(clickCell(0, 6, forms::kRightButton).done());
  EXPECT_EQ(read("frmJkn", "Text1", "imemode"), "4");
  // Closing puts Frame1 back at 12240 and enables Command4 again.
  ASSERT_TRUE(click("frmJkn", "cmdSclose"));
  EXPECT_EQ(read("frmJkn", "Frame1", "enabled"), "False");
  EXPECT_EQ(read("frmJkn", "Frame1", "left"), "12240");
  EXPECT_EQ(read("frmJkn", "Command4", "enabled"), "True");
  EXPECT_EQ(read("frmJkn", "Command5", "enabled"), "False");  // two "＞" only
}

TEST_F(DetailsWindow, ThePopupOffersNarrowingOutsideColumnsTwoAndThree) {
  ASSERT_TRUE(open(11, 0, "大安"));
  // In columns 2 and 3 the pop-up lists mnuAll alone; in other columns mnuRef comes first.
  ASSERT_TRUE(clickCell(1, 2, forms::kRightButton).done());
  EXPECT_EQ(front.popups().back().items, std::vector<std::string>{"mnuAll"});
  ASSERT_TRUE(clickCell(1, 3, forms::kRightButton).done());
  EXPECT_EQ(front.popups().back().items, std::vector<std::string>{"mnuAll"});
  front.queueMenuPick("mnuAll");
  ASSERT_TRUE(clickCell(1, 4, forms::kRightButton).done());
  EXPECT_EQ(front.popups().back().items, (std::vector<std::string>{"mnuRef", "mnuAll"}));
  // すべてを検索: the all-cells panel where the pointer was.
  EXPECT_EQ(read("frmJkn", "lblMds", "caption"), "すべてから検索");
  EXPECT_EQ(read("frmJkn", "Frame1", "height"), "600");
  EXPECT_EQ(read("frmJkn", "Option2(0)", "visible"), "False");
  EXPECT_EQ(g.gDetailsSearchScope, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
}

// --- narrowing to marked rows ----------------------------------------------------------------------------

TEST_F(DetailsWindow, OrangeRowsThenUndo) {
  ASSERT_TRUE(open(17, 0, "U3D3"));  // 1900, 1898, 1896
  // Colour 3 marks rows 1 (1900) and 3 (1896), and colour 2 marks row 2. Command11 keeps only the
  // rows holding colour 3 and shows a type-64 box.
  g.gDetailsMarkColour = 3;
  ASSERT_TRUE(clickCell(1, 2).done());
  ASSERT_TRUE(clickCell(1, 5).done());
  ASSERT_TRUE(clickCell(3, 7).done());
  g.gDetailsMarkColour = 2;
  ASSERT_TRUE(clickCell(2, 7).done());  // light blue keeps no row here
  ASSERT_TRUE(click("frmJkn", "Command11"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "橙色絞り込みが完了しました。"}}));
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1896"}));
  // The narrowing takes the marks off. The end row is now row 3, and the crumb adds 橙 at level 2.
  EXPECT_NE(grid().cellBackColorAt(1, 2), dw::kOrange);
  EXPECT_EQ(grid().cellBackColorAt(3, 0), dw::kEndRowGrey);
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ U3D3 ＞ 橙   データ数：2");
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_TRUE(jkn().Command5->enabled());
  // Orange again with orange chosen: already done.
  g.gDetailsMarkColour = 3;
  ASSERT_TRUE(click("frmJkn", "Command11"));
  EXPECT_EQ(boxes().back(), (Box{64, "橙色絞り込みがすでに行われています。"}));
  ASSERT_TRUE(click("frmJkn", "Command5"));
  EXPECT_EQ(column(0), (std::vector<std::string>{"1900", "1898", "1896"}));
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ U3D3   データ数：3");
}

TEST_F(DetailsWindow, MarkedRowsRefuseQuietly) {
  ASSERT_TRUE(open(17, 0, "U3D3"));
  // Command12 refuses without a box when no cell has colour 2, and when every draw has one; the
  // grid keeps its 5 rows.
  ASSERT_TRUE(click("frmJkn", "Command12"));  // no light-blue cell
  g.gDetailsMarkColour = 2;
  for (int r = 1; r <= 3; ++r) ASSERT_TRUE(clickCell(r, 0).done());
  ASSERT_TRUE(click("frmJkn", "Command12"));  // every row
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(grid().rows(), 5);
  EXPECT_EQ(g.gCommandBusy, 0);
  jkn().unload();
  // N keeps 1899 and 1895; marking 1899 and narrowing keeps it alone.
  ASSERT_TRUE(open(19, 0, "N"));  // 1899, 1895
  ASSERT_TRUE(clickCell(1, 0).done());
  ASSERT_TRUE(click("frmJkn", "Command12"));
  EXPECT_EQ(column(0), std::vector<std::string>{"1899"});
  ASSERT_TRUE(click("frmJkn", "Command5"));
  // A one-draw grid narrows no further.
  ASSERT_TRUE(open(9, 6, "7"));
  ASSERT_TRUE(clickCell(1, 0).done());
  ASSERT_TRUE(click("frmJkn", "Command12"));
  EXPECT_EQ(grid().rows(), 3);
}

// --- CSV, statistics button, close ------------------------------------------------------------------

TEST_F(DetailsWindow, CsvOfTheGridAndItsRefusal) {
  // The fixed clock gives the file name 24_03_15_14_05_09. The export clears the mark, re-enables
  // the window and writes a fixed 16-field header, the grid's header row, and then each draw with
  // its numbers joined by "."; the end row is not written.
  ASSERT_TRUE(ensureDataFolder());
  setClock(2024, 3, 15, 14, 5, 9);
  ASSERT_TRUE(open(7, 2, "40"));
  ASSERT_TRUE(clickCell(1, 2).done());
  ASSERT_TRUE(click("frmJkn", "Command7"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "CSVファイルを日付時間のファイル名で出力しました。"}}));
  EXPECT_EQ(grid().cellBackColorAt(1, 2), dw::kCellWhite);
  EXPECT_TRUE(jkn().enabled());
  EXPECT_EQ(fileText("DataFolder/CSVデータ_JB_24_03_15_14_05_09.csv"),
            "回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規\r\n"
            "回数,日付,曜日,過去の出目データ,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規\r\n"
            "1900,24/03/18,月,01.05.12.20.33.41,奇数４偶数２,40,子,大安,12,U3D3,常\r\n"
            "1899,24/03/14,木,02.05.13.21.34.42,奇数３偶数３,40,申,仏滅,8,U2D4,N\r\n"
            "1898,24/03/11,月,03.07.14.22.35.43,奇数４偶数２,40,子,先勝,5,U3D3,常\r\n");
  jkn().unload();
  // The logs are cleared so boxes() holds only the refusal for a one-draw grid.
  front.clearLogs();
  ASSERT_TRUE(open(9, 6, "7"));
  ASSERT_TRUE(click("frmJkn", "Command7"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "データ数が1つ以下です。"}}));
}

TEST_F(DetailsWindow, CsvWithoutTheDataFolderFails) {
  // Without the data folder the export shows a type-48 error box, and the window and busy flag are
  // restored.
  ASSERT_TRUE(open(11, 0, "大安"));
  ASSERT_TRUE(click("frmJkn", "Command7"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "CSV3出力中にエラーしました。"}}));
  EXPECT_TRUE(jkn().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(DetailsWindow, StatisticsNeedADraw) {
  // With no matching draw, Command4 shows a type-64 box.
  ASSERT_TRUE(open(5, 1, "999"));
  ASSERT_TRUE(click("frmJkn", "Command4"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "データがない、もしくは過去にない総数を追加したデータです。"}}));
}

TEST_F(DetailsWindow, CloseEnablesTheRightOpenerAndEmptiesTheState) {
  struct Case {
    int kind;
    int sdataReady;
    const char* enabled;
  };
  // Kind 11 disables the sum window and kind 7 the count window. Closing re-enables that opener,
  // empties the slots, zeroes the context kind and sets the close request.
  const Case cases[] = {{11, 0, "frmSosu"}, {7, 1, "frmKosu"}};
  for (const Case& c : cases) {
    g.gSdataReady = static_cast<std::uint8_t>(c.sdataReady);
    ASSERT_TRUE(open(c.kind, 0, c.kind == 7 ? "40" : "大安"));
    EXPECT_FALSE(window(c.enabled).enabled());
    jkn().mNarrowSlot[0] = "x";
    ASSERT_TRUE(click("frmJkn", "Command2"));
    EXPECT_FALSE(forms::isLoaded("frmJkn"));
    EXPECT_TRUE(window(c.enabled).enabled());
    EXPECT_EQ(jkn().mNarrowSlot[0], "");
    EXPECT_EQ(g.gDetailsContextKind, 0);
    EXPECT_EQ(g.gDetailsCloseRequest, 1);
  }
}

TEST_F(DetailsWindow, TheSumDistributionWindowOpensKindTwoAndIsEnabledAgain) {
  // Kind 2 from the sum distribution window disables it together with the sum window; minimising
  // the details window minimises it too, and closing re-enables only the distribution window.
  g.gSdataReady = 1;
  window("frmSdata").show();
  ASSERT_TRUE(open(2, 1, "112"));
  EXPECT_EQ(column(0), std::vector<std::string>{"1900"});
  EXPECT_EQ(crumb(), "総データ ＞ 月木データ ＞ 総数：112   データ数：1");
  EXPECT_FALSE(window("frmSdata").enabled());
  EXPECT_FALSE(window("frmSosu").enabled());
  ASSERT_TRUE(ua::setWindowState(jkn(), forms::WindowState::Minimized).done());
  EXPECT_EQ(window("frmSdata").windowState(), forms::WindowState::Minimized);
  ASSERT_TRUE(ua::setWindowState(jkn(), forms::WindowState::Normal).done());
  ASSERT_TRUE(click("frmJkn", "Command2"));
  EXPECT_TRUE(window("frmSdata").enabled());
  EXPECT_FALSE(window("frmSosu").enabled());  // the distribution window enables it on its own close
}

TEST_F(DetailsWindow, MinimisingTakesTheOpenerAlong) {
  // The opener follows the details window into the minimised state and back to normal.
  ASSERT_TRUE(open(11, 0, "大安"));
  window("frmSosu").show();
  ASSERT_TRUE(ua::setWindowState(jkn(), forms::WindowState::Minimized).done());
  EXPECT_EQ(window("frmSosu").windowState(), forms::WindowState::Minimized);
  ASSERT_TRUE(ua::setWindowState(jkn(), forms::WindowState::Normal).done());
  EXPECT_EQ(window("frmSosu").windowState(), forms::WindowState::Normal);
}

}  // namespace
}  // namespace kz::testing
