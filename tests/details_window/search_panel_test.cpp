// The details search on six made-up draws: the panel's text box and hover colours, the common
// steps (blank text, the space and orange questions), the search in all cells and within one
// column with its refusals, in both layouts, and a search that the program's end or the window's
// close box interrupts.
#include <gtest/gtest.h>

#include "details_window/search_rules.h"
#include "details_window_fixture.h"

namespace kz::testing {
namespace {

namespace dw = details_window;
using forms::MsgResult;

// Adds helpers that drive the details form's grid and search panel through ua actions, and readers
// that report which grid cells end up orange.
class DetailsSearch : public DetailsWindowTest {
 protected:
  // Clears the pump hook before the base teardown, because the hooks the tests install capture
  // their locals by reference and must not stay installed after those locals are gone.
  void TearDown() override {
    front.setPumpHook(nullptr);
    DetailsWindowTest::TearDown();
  }
  // The 常 draws of the sum window's table: 1900, 1898, 1897, 1896.
  void openNewSums() { ASSERT_TRUE(open(19, 0, "常")); }
  // Row 0 is the head row: a right-click there opens the panel for that column. Rows 1 and below
  // hold the draws. Returns whether the ua action finished, so callers can assert on it.
  bool rightClickCell(int r, int c) {
    return ua::clickCell(*ua::findControl("frmJkn", "MSFlexGrid2"), r, c, forms::kRightButton).done();
  }
  bool leftClickCell(int r, int c) { return ua::clickCell(*ua::findControl("frmJkn", "MSFlexGrid2"), r, c).done(); }
  // The panel opened on a head cell, the text typed, "検索(&R)" pressed.
  void searchColumn(int col, std::string_view text) {
    // Each step is asserted, so a failed step ends the helper before Command10 runs a search with
    // stale panel text.
    ASSERT_TRUE(rightClickCell(0, col));
    ASSERT_TRUE(ua::setValue("frmJkn", "Text1", text).done());
    ASSERT_TRUE(click("frmJkn", "Command10"));
  }
  // The all-cells panel through "すべてを検索(&X)" on a data cell.
  void searchAllCells(std::string_view text) {
    // The pick is queued before the right-click so that the menu the data-cell right-click pops up
    // answers with the all-cells item.
    front.queueMenuPick("mnuAll");
    ASSERT_TRUE(rightClickCell(1, 4));
    ASSERT_TRUE(ua::setValue("frmJkn", "Text1", text).done());
    ASSERT_TRUE(click("frmJkn", "Command10"));
  }
  // The state every search leaves once it ends, whether the text was blank, refused or searched:
  // the panel moved aside and disabled, its text cleared, the commands enabled again, the busy
  // flag down, the wait form gone and grid drawing back on.
  void expectPanelClosed() {
    EXPECT_EQ(read("frmJkn", "Frame1", "left"), "12240");
    EXPECT_EQ(read("frmJkn", "Frame1", "enabled"), "False");
    EXPECT_EQ(read("frmJkn", "Text1", "text"), "");
    EXPECT_EQ(read("frmJkn", "Command4", "enabled"), "True");
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_TRUE(grid().redraw());
  }
  // Scans row by row, then column by column, so the pairs come out in row-major order; the Cells
  // literals in the tests are written in that order.
  std::vector<std::pair<int, int>> orangeCells() {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < grid().rows(); ++r)
      for (int c = 0; c < grid().cols(); ++c)
        if (grid().cellBackColorAt(r, c) == dw::kOrange) out.emplace_back(r, c);
    return out;
  }
  // Colours a cell directly so that a test can lay down earlier marks before a search.
  void mark(int r, int c, forms::Color colour) { grid().setCellBackColorAt(r, c, colour); }
};

using Cells = std::vector<std::pair<int, int>>;

// --- the panel ----------------------------------------------------------------------------------------------

TEST_F(DetailsSearch, TheTextBoxKeepsNoLineBreak) {
  openNewSums();
  ASSERT_TRUE(rightClickCell(0, 0));
  // Each variant puts CR and LF in a different place, and each must come back as "12", so every
  // break is stripped wherever it falls.
  for (const char* typed : {"12\r\n", "1\n2", "\r12\r", "1\r\r\n2"}) {
    ASSERT_TRUE(ua::setValue("frmJkn", "Text1", typed).done());
    EXPECT_EQ(read("frmJkn", "Text1", "text"), "12") << typed;
  }
  // The box is multiline yet keeps no break, so the stripping checked above, not the multiline
  // property, is what keeps line breaks out.
  EXPECT_EQ(read("frmJkn", "Text1", "maxlength"), "17");
  EXPECT_EQ(read("frmJkn", "Text1", "multiline"), "True");
}

TEST_F(DetailsSearch, TheCloseButtonsHoverColour) {
  openNewSums();
  ASSERT_TRUE(rightClickCell(0, 0));
  ASSERT_TRUE(ua::mouseMove("frmJkn", "cmdSclose").done());
  EXPECT_EQ(read("frmJkn", "cmdSclose", "backcolor"), "&HFF");
  ASSERT_TRUE(ua::mouseMove("frmJkn", "Text1").done());
  EXPECT_EQ(read("frmJkn", "cmdSclose", "backcolor"), "&HFF");  // no change over the text box
  for (const char* back : {"Frame1", "lblMds", "MSFlexGrid2"}) {
    // Re-entering the button first means each control in the list starts from the hover colour, so
    // a pass proves that this control restored it.
    ASSERT_TRUE(ua::mouseMove("frmJkn", "cmdSclose").done());
    ASSERT_TRUE(ua::mouseMove("frmJkn", back).done());
    EXPECT_EQ(read("frmJkn", "cmdSclose", "backcolor"), "&HFFC0C0") << back;
  }
  ASSERT_TRUE(ua::mouseMove("frmJkn", "cmdSclose").done());
  ASSERT_TRUE(ua::mouseMove(*ua::findForm("frmJkn")).done());
  EXPECT_EQ(read("frmJkn", "cmdSclose", "backcolor"), "&HFFC0C0");
}

TEST_F(DetailsSearch, TheScopeStaysAfterSearchingAllCellsAndSwitchesBack) {
  openNewSums();
  ASSERT_TRUE(rightClickCell(0, 6));  // 干支: hiragana input
  EXPECT_EQ(read("frmJkn", "Text1", "imemode"), "4");
  front.queueMenuPick("mnuAll");
  ASSERT_TRUE(rightClickCell(2, 1));
  // Picking the all-cells item on a data cell sets the scope to 1, and that scope outlives the
  // panel's close.
  EXPECT_EQ(g.gDetailsSearchScope, 1);
  ASSERT_TRUE(click("frmJkn", "cmdSclose"));
  ASSERT_TRUE(rightClickCell(0, 1));  // 日付 in all-cells scope: the input mode stays
  EXPECT_EQ(read("frmJkn", "Option2(1)", "value"), "True");
  EXPECT_EQ(read("frmJkn", "Option2(1)", "visible"), "True");
  EXPECT_EQ(read("frmJkn", "lblMds", "caption"), "すべてから検索");
  EXPECT_EQ(read("frmJkn", "Text1", "imemode"), "4");
  EXPECT_EQ(read("frmJkn", "Frame1", "height"), "850");
  // Choosing the first option narrows the search back to the clicked column, and the caption then
  // names that column's head.
  ASSERT_TRUE(ua::setValue("frmJkn", "Option2(0)", "True").done());
  EXPECT_EQ(g.gDetailsSearchScope, 0);
  EXPECT_EQ(read("frmJkn", "lblMds", "caption"), "日付から検索");
  ASSERT_TRUE(ua::setValue("frmJkn", "Option2(1)", "True").done());
  EXPECT_EQ(g.gDetailsSearchScope, 1);
  EXPECT_EQ(read("frmJkn", "lblMds", "caption"), "すべてから検索");
}

TEST_F(DetailsSearch, TheInputModeFollowsTheIntervalLayout) {
  ASSERT_TRUE(open(6, 0, "子"));
  // Each interval-layout column is checked by reading back Text1's input mode after the panel
  // opens on its head.
  for (const auto& [col, mode] : std::vector<std::pair<int, const char*>>{{5, "8"}, {4, "4"}, {3, "8"}, {10, "4"}}) {
    ASSERT_TRUE(rightClickCell(0, col));
    EXPECT_EQ(read("frmJkn", "Text1", "imemode"), mode) << col;
  }
}

// --- the common steps ----------------------------------------------------------------------------------------

TEST_F(DetailsSearch, ABlankTextClosesThePanelQuietlyInBothScopes) {
  openNewSums();
  // Half-width spaces, a full-width space and a mix of both. Each must close the panel without any
  // message, in either scope.
  for (const char* blank : {"  ", "　", " 　 "}) {
    searchColumn(4, blank);
    expectPanelClosed();
    searchAllCells(blank);
    expectPanelClosed();
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(DetailsSearch, TheSpaceQuestion) {
  openNewSums();
  answer(MsgResult::No);
  searchAllCells("1 2");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, dw::kSpaceQuestion}}));
  EXPECT_TRUE(orangeCells().empty());
  expectPanelClosed();

  answer(MsgResult::Yes);
  searchAllCells("1　2");
  // Boxes accumulate: the first round's question, this round's question, then the result at index
  // 2. The spaces were dropped before matching, so "12" was searched.
  ASSERT_EQ(boxes().size(), 3u);
  EXPECT_EQ(boxes()[2], (Box{64, "「12」の文字を含むセルが「5」個と「3」行見つかりました。"}));
  // Row 1 holds 12 three times (numbers, sum, moon age); the head row ("回数") never counts.
  EXPECT_EQ(orangeCells(), (Cells{{1, 3}, {1, 4}, {1, 8}, {2, 4}, {3, 4}}));
  expectPanelClosed();
}

TEST_F(DetailsSearch, TheOrangeQuestion) {
  openNewSums();
  mark(2, 7, dw::kOrange);
  mark(1, 4, 0x0000FF);   // red, and it holds 12
  mark(3, 2, 0x00FF00);   // green
  mark(4, 9, 0xFFFF00);   // light blue
  answer(MsgResult::No);
  // With No, nothing is searched: the old orange mark stays, and the red cell keeps its colour
  // even though it holds 12.
  searchAllCells("12");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, dw::kOrangeQuestion}}));
  EXPECT_EQ(orangeCells(), (Cells{{2, 7}}));
  EXPECT_EQ(grid().cellBackColorAt(1, 4), 0x0000FFu);
  expectPanelClosed();

  answer(MsgResult::Yes);
  searchAllCells("12");
  // With Yes, only the earlier orange mark is cleared to white. The red cell that holds 12 turns
  // orange, while the green and light-blue cells are left alone.
  EXPECT_EQ(orangeCells(), (Cells{{1, 3}, {1, 4}, {1, 8}, {2, 4}, {3, 4}}));
  EXPECT_EQ(grid().cellBackColorAt(3, 2), 0x00FF00u);
  EXPECT_EQ(grid().cellBackColorAt(4, 9), 0xFFFF00u);
  EXPECT_EQ(grid().cellBackColorAt(2, 7), dw::kCellWhite);
}

TEST_F(DetailsSearch, TheAllCellsSearchFoldsCaseAndWidthAndSkipsHeadAndEndRows) {
  openNewSums();
  searchAllCells("u");
  EXPECT_EQ(boxes().back(), (Box{64, "「u」の文字を含むセルが「4」個と「4」行見つかりました。"}));
  // The previous search left orange cells, so each later search first asks the orange question,
  // and Yes lets it run.
  answer(MsgResult::Yes);
  searchAllCells("4");  // the odd/even cells hold full-width digits (奇数４偶数２)
  EXPECT_EQ(boxes().back(), (Box{64, "「4」の文字を含むセルが「13」個と「4」行見つかりました。"}));
  EXPECT_EQ(grid().cellBackColorAt(1, 5), dw::kOrange);
  answer(MsgResult::Yes);
  searchAllCells("数");  // in two head cells too
  EXPECT_EQ(boxes().back(), (Box{64, "「数」の文字を含むセルが「4」個と「4」行見つかりました。"}));
  // "数" appears in head cells, yet neither the head row nor the last row is ever marked.
  for (int c = 0; c < grid().cols(); ++c) {
    EXPECT_NE(grid().cellBackColorAt(0, c), dw::kOrange);
    EXPECT_NE(grid().cellBackColorAt(grid().rows() - 1, c), dw::kOrange);
  }
  answer(MsgResult::Yes);
  searchAllCells("火");
  // A search with no match still reports zero cells and zero rows, and the agreed clearing leaves
  // no orange.
  EXPECT_EQ(boxes().back(), (Box{64, "「火」の文字を含むセルが「0」個と「0」行見つかりました。"}));
  EXPECT_TRUE(orangeCells().empty());
}

// --- within one column ---------------------------------------------------------------------------------------

TEST_F(DetailsSearch, AColumnSearchMarksAndCountsItsColumnOnly) {
  openNewSums();
  searchColumn(4, "12");
  // Row 1 also holds 12 in columns 3 and 8, but a column search marks and counts only column 4's
  // three cells.
  EXPECT_EQ(boxes().back(), (Box{64, "「総数」で「12」の文字が3個見つかりました。"}));
  EXPECT_EQ(orangeCells(), (Cells{{1, 4}, {2, 4}, {3, 4}}));
  expectPanelClosed();
  answer(MsgResult::Yes);
  searchColumn(2, "木");
  EXPECT_EQ(boxes().back(), (Box{64, "「曜日」で「木」の文字が1個見つかりました。"}));
  EXPECT_EQ(orangeCells(), (Cells{{3, 2}}));
  answer(MsgResult::Yes);
  searchColumn(10, "n");  // every draw here is 常
  EXPECT_EQ(boxes().back(), (Box{64, "「新規」で「n」の文字が0個見つかりました。"}));
  EXPECT_TRUE(orangeCells().empty());
}

TEST_F(DetailsSearch, ARefusedTextMarksNothingButTheAgreedClearingStays) {
  openNewSums();
  mark(2, 7, dw::kOrange);
  answer(MsgResult::Yes);
  // The orange question comes before the refusal, so the agreed clearing of the mark at (2, 7)
  // stands even though "05" is refused.
  searchColumn(4, "05");
  EXPECT_EQ(boxes().back(), (Box{64, "「総数」は先頭に0を付けずに入力して下さい。"}));
  EXPECT_TRUE(orangeCells().empty());
  expectPanelClosed();
  // No answer is queued here: the refused search before it already cleared the orange marks, so no
  // question is asked.
  searchColumn(9, "u4d2");
  EXPECT_EQ(boxes().back(), (Box{64, "「平均上下」のフォーマットではありません。(例:U4D2)"}));
  searchColumn(9, "u4");
  EXPECT_EQ(boxes().back(), (Box{64, "「平均上下」で「u4」の文字が1個見つかりました。"}));
  EXPECT_EQ(orangeCells(), (Cells{{3, 9}}));
}

TEST_F(DetailsSearch, TheIntervalLayoutsColumns) {
  ASSERT_TRUE(open(6, 0, "子"));  // 1900, 1898, 1896: interval sums 40, 40, 33
  searchColumn(5, "40");
  EXPECT_EQ(boxes().back(), (Box{64, "「間隔合計」で「40」の文字が2個見つかりました。"}));
  // The two 40s are now orange, so the next search asks the orange question first.
  answer(MsgResult::Yes);
  searchColumn(5, "43");
  EXPECT_EQ(boxes().back(), (Box{64, "42以上の数字が含まれています。"}));
  searchColumn(7, "大安仏");
  EXPECT_EQ(boxes().back(), (Box{64, "「六曜」には2桁以上の文字はありません。"}));
  searchColumn(4, "奇数4");
  EXPECT_EQ(boxes().back(), (Box{64, "「奇数偶数割合」で「奇数4」の文字が2個見つかりました。"}));
}

// --- interruptions -----------------------------------------------------------------------------------------

TEST_F(DetailsSearch, WhileItRunsTheGridAndCommandsDoNothing) {
  openNewSums();
  bool tried = false;
  // Fires once, while the search runs with the wait form shown. It clicks a grid cell and
  // Command1; the white cell and the five marks afterwards show that neither click took effect.
  front.setPumpHook([&] {
    if (tried || g.gCommandBusy != 1 || !forms::isLoaded("frmWait")) return;
    tried = true;
    ua::clickCell(*ua::findControl("frmJkn", "MSFlexGrid2"), 4, 0);
    ua::click("frmJkn", "Command1");
  });
  searchAllCells("12");
  // Proves the hook actually ran during the search, so the checks below are not passing vacuously.
  EXPECT_TRUE(tried);
  EXPECT_EQ(grid().cellBackColorAt(4, 0), dw::kCellWhite);
  EXPECT_EQ(orangeCells().size(), 5u);
}

TEST_F(DetailsSearch, TheProgramsEndStopsTheWalkWithoutAMessage) {
  openNewSums();
  int walked = 0;
  // Raises the quit flag on the third pump while the wait form is shown. Only row 1's three
  // matches are marked, and no result message follows.
  front.setPumpHook([&] {
    if (forms::isLoaded("frmWait") && ++walked == 3) g.gQuitRequested = 1;
  });
  searchAllCells("12");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(orangeCells(), (Cells{{1, 3}, {1, 4}, {1, 8}}));  // the first row only
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(DetailsSearch, TheCloseBoxDuringASearchStopsIt) {
  openNewSums();
  // Closes the details form mid-search. The isLoaded guard stops any further close attempt once
  // the form is gone, and the busy flag and wait form are still cleaned up.
  front.setPumpHook([&] {
    if (forms::isLoaded("frmWait") && forms::isLoaded("frmJkn") && g.gCommandBusy == 1) ua::close("frmJkn");
  });
  searchColumn(4, "12");
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gCommandBusy, 0);
}

}  // namespace
}  // namespace kz::testing
