// The appearance table from the count, sum and details windows: the build, caption, ruler
// geometry, settings, the condition strip, marking, the copy into the memo and the clearing.
#include <gtest/gtest.h>

#include "tool_windows_fixture.h"

namespace kz::testing {
namespace {

using tool_windows::TableSource;

// Each test opens frmDmh through one of the openers below; SetUp first writes the ruler,
// condition-kind and show-condition settings that the window reads, so a test that wants other
// values overwrites them before opening.
class DmhWindow : public ToolWindowsTest {
 protected:
  void SetUp() override {
    ToolWindowsTest::SetUp();
    g.gDmhRuler = 1;
    g.gDmhConditionKind = 2;
    g.gDmhShowCondition = 1;
  }
  void fromCountWindow(int draws) {
    countWindow().show();
    g.gCountWindowState = 1;
    listDraws(countWindow(), TableSource::CountWindow, draws);
    countWindow().setLabel("Label50", "全データ");
    countWindow().setLabel("Label31", "月木データ");
    open("frmDmh");
  }
  void fromSumWindow(int draws) {
    sumWindow().show();
    g.gSumWindowState = 1;
    listDraws(sumWindow(), TableSource::SumWindow, draws);
    sumWindow().setLabel("Label108", "最新3回");
    sumWindow().setLabel("Label109", "月データ");
    open("frmDmh");
  }
  forms::Grid& grid() { return *dmh().msfg1; }
  // A click on a grid cell: MouseDown, MouseUp (with the pointer at the cell) and Click.
  void clickCell(int row, int col, int x = 1000, int y = 1000) {
    // The pointer carries both the cell and a position in the grid; MarksStripAndClearing shows
    // that the strip's left edge follows x.
    ua::Pointer p;
    p.row = row;
    p.col = col;
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    forms::Control* c = ua::findControl("frmDmh", "msfg1");
    // An ASSERT in this void helper leaves only the helper, so the calling test keeps running with
    // the failure recorded.
    ASSERT_TRUE(c && ua::click(*c, p).done());
  }
  // k counts back from the last listed draw, and grid row k+1 shows newest(k): row 1 is newest()
  // and row 4 is newest(3).
  const RealDraw& newest(int k = 0) { return realDraws()[realDraws().size() - 1 - static_cast<std::size_t>(k)]; }
};

TEST_F(DmhWindow, FromTheCountWindow) {
  fromCountWindow(3);
  ASSERT_TRUE(dmh().isShown());
  EXPECT_EQ(dmh().tableSource(), TableSource::CountWindow);
  EXPECT_EQ(dmh().caption(), "Kazusora　出目表　全データ月木データ　データ数：3");
  // Three draws give a header row, three draw rows and a fifth row of height 0; the 45 columns
  // hold the draw number, the numbers 1 to 43 and a last column of width 0.
  EXPECT_EQ(grid().rows(), 5);
  EXPECT_EQ(grid().cols(), 45);
  EXPECT_EQ(grid().rowHeight(4), 0);
  EXPECT_EQ(grid().colWidth(44), 0);
  EXPECT_EQ(grid().textMatrix(0, 7), "07");
  EXPECT_EQ(grid().textMatrix(1, 0), std::to_string(newest().number));
  // Row 1 marks exactly the newest draw's numbers with ● and leaves every other number column
  // empty.
  for (int c = 1; c <= 43; ++c) {
    const bool drawn = std::find(newest().n.begin(), newest().n.end(), c) != newest().n.end();
    EXPECT_EQ(grid().textMatrix(1, c), drawn ? "●" : "") << c;
  }
  EXPECT_EQ(dmh().lineY->height(), 740);
  EXPECT_EQ(dmh().lineX->left(), 580);
  EXPECT_FALSE(dmh().lineY->visible());
  // While frmDmh is open its source window stays disabled; Command2 enables it again.
  EXPECT_FALSE(countWindow().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(read("frmDmh", "Option2(2)", "Caption"), "奇数偶数割合(&O)");
  // Condition kind k selects Option2(k-1), so SetUp's kind 2 gives Option2(1).
  EXPECT_EQ(read("frmDmh", "Option2(1)", "Value"), "True");

  // Closing must reset gCommandBusy to 0 whatever value it finds.
  g.gCommandBusy = 1;  // as an opener that stopped would leave it
  click("frmDmh", "Command2");
  EXPECT_FALSE(dmh().loaded());
  EXPECT_TRUE(countWindow().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(DmhWindow, RulerHeightBySource) {
  fromSumWindow(40);
  // The ruler height grows with the listed draws: 40 draws give 9380 here and 3 gave 740, while an
  // empty table gives 0 and leaves only the header and hidden rows.
  EXPECT_EQ(dmh().lineY->height(), 9380);
  EXPECT_EQ(dmh().tableSource(), TableSource::SumWindow);
  EXPECT_EQ(read("frmDmh", "Option2(2)", "Caption"), "総数(&O)");
  click("frmDmh", "Command2");
  listDraws(sumWindow(), TableSource::SumWindow, 0);
  open("frmDmh");
  EXPECT_EQ(dmh().lineY->height(), 0);
  EXPECT_EQ(grid().rows(), 2);
  EXPECT_TRUE(dmh().caption().ends_with("データ数：0"));
}

TEST_F(DmhWindow, FromTheDetailsGrid) {
  auto& details = detailsWindow();
  details.gridRows = 12;
  details.breadcrumb = "総数：130";
  for (int r = 0; r < 10; ++r) {
    std::vector<std::string> row(11);
    row[0] = std::to_string(2000 - r);
    row[3] = "01,05,12,20,33,41";
    row[2] = r % 2 ? "木" : "月";
    details.gridCells.push_back(row);
  }
  g.gSumWindowState = 1;
  details.show();
  open("frmDmh");
  EXPECT_EQ(dmh().tableSource(), TableSource::DetailsWindow);
  EXPECT_EQ(grid().rows(), 12);
  EXPECT_EQ(grid().textMatrix(10, 0), "1991");
  EXPECT_EQ(grid().textMatrix(10, 41), "●");
  EXPECT_EQ(dmh().lineY->height(), 2630);
  EXPECT_EQ(dmh().caption(), "Kazusora　出目表　総数：130");
  EXPECT_FALSE(details.enabled());
  // The strip shows the details grid's cell of the clicked draw.
  clickCell(4, 5, 2000, 1200);
  EXPECT_TRUE(dmh().Frame3->visible());
  EXPECT_EQ(dmh().Label1->caption(), "木");
  click("frmDmh", "Command2");
  EXPECT_TRUE(details.enabled());
}

TEST_F(DmhWindow, StoredSettingsOutOfTheirRanges) {
  // Out-of-range stored values are replaced before use: kind 3 becomes 1 and colour 7 becomes 3,
  // and both are written back to the shared state.
  g.gDmhConditionKind = 3;
  g.gDmhColour = 7;
  fromCountWindow(3);
  EXPECT_EQ(read("frmDmh", "Option2(0)", "Value"), "True");
  EXPECT_EQ(g.gDmhConditionKind, 1);
  EXPECT_EQ(read("frmDmh", "Option1(3)", "Value"), "True");
  EXPECT_EQ(g.gDmhColour, 3);
  EXPECT_FALSE(dmh().Frame3->visible() && dmh().Label1->caption() != "");
}

TEST_F(DmhWindow, PaintingAndTheStripNeverTogether) {
  fromCountWindow(3);
  ASSERT_TRUE(ua::setValue("frmDmh", "Check4", "0").done());
  ASSERT_TRUE(ua::setValue("frmDmh", "Check2", "1").done());
  ASSERT_TRUE(ua::setValue("frmDmh", "Check3", "1").done());
  front.clearLogs();
  // Turning painting (Check4) on clears both the column select (Check2) and the row select
  // (Check3), with one notice each; turning Check2 on again clears Check4.
  ASSERT_TRUE(ua::setValue("frmDmh", "Check4", "1").done());
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "縦の色選択のチェックを外します。"}, {64, "横の色選択のチェックを外します。"}}));
  EXPECT_EQ(g.gDmhColumnSelect, 0);
  EXPECT_EQ(g.gDmhRowSelect, 0);
  ASSERT_TRUE(ua::setValue("frmDmh", "Check2", "1").done());
  EXPECT_EQ(read("frmDmh", "Check4", "Value"), "0");
  EXPECT_FALSE(dmh().Frame3->visible());
}

TEST_F(DmhWindow, MarksStripAndClearing) {
  fromSumWindow(5);
  // mark is one of the numbers of the draw in row 4, so the click lands on a drawn cell and the
  // strip shows its condition text.
  const int mark = newest(3).n[0];
  clickCell(4, mark, 3000, 1300);
  EXPECT_EQ(grid().cellBackColorAt(4, mark), 0xC0E0FFu);
  EXPECT_TRUE(dmh().Frame3->visible());
  EXPECT_EQ(dmh().Label1->caption(), "2:4");
  EXPECT_EQ(dmh().Frame3->left(), 3000);
  // Another kind replaces the text in place.
  ASSERT_TRUE(ua::setValue("frmDmh", "Option2(2)", "True").done());
  EXPECT_EQ(dmh().Label1->caption(), "4:4");
  EXPECT_EQ(dmh().Frame3->left(), 3000);

  // A header click paints the number green and hides the strip; repeated clicks on the draw-number
  // column switch between two colours.
  clickCell(0, 5);
  EXPECT_EQ(grid().cellBackColorAt(0, 5), 0x00FF00u);
  EXPECT_FALSE(dmh().Frame3->visible());
  clickCell(2, 0);
  EXPECT_EQ(grid().cellBackColorAt(2, 0), 0xFFC0C0u);
  clickCell(2, 0);
  EXPECT_EQ(grid().cellBackColorAt(2, 0), 0x80FFFFu);

  ASSERT_TRUE(ua::setValue("frmDmh", "Check2", "1").done());
  // With Check2 on, a single click paints the whole column, rows 1 to 5.
  clickCell(1, 7);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid().cellBackColorAt(r, 7), 0xC0E0FFu) << r;

  front.clearLogs();
  // Command4 asks before clearing: No keeps every colour, while Yes restores the header colour and
  // sets column 7's cells to 0.
  answer(MsgResult::No);
  click("frmDmh", "Command4");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "すべての色選択及び条件をクリアーしますか？"}}));
  EXPECT_EQ(grid().cellBackColorAt(0, 5), 0x00FF00u);
  answer(MsgResult::Yes);
  click("frmDmh", "Command4");
  EXPECT_EQ(grid().cellBackColorAt(0, 5), 0xFFC0FFu);
  EXPECT_EQ(grid().cellBackColorAt(3, 7), 0u);
  // White paint is no mark: nothing to ask.
  ASSERT_TRUE(ua::setValue("frmDmh", "Option1(3)", "True").done());
  clickCell(1, 9);
  front.clearLogs();
  click("frmDmh", "Command4");
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(dmh().lineX->visible());
}

TEST_F(DmhWindow, CopiesTheGreenNumbersIntoTheMemo) {
  g.gMemoSaveOnClose = 0;
  fromCountWindow(3);
  // Command3 copies the green header numbers into the memo; when there are none it shows only a
  // notice and never loads frmMemo.
  click("frmDmh", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "「出目表」に上部数値の選択がありません。"}}));
  EXPECT_FALSE(forms::isLoaded("frmMemo"));
  clickCell(0, 5);
  clickCell(0, 12);
  click("frmDmh", "Command3");
  ASSERT_TRUE(forms::isLoaded("frmMemo"));
  // marks() is indexed by number minus 1, and exactly 5 and 12 are marked.
  for (int n = 1; n <= 43; ++n) EXPECT_EQ(memo().marks()[static_cast<std::size_t>(n - 1)], n == 5 || n == 12) << n;
  EXPECT_EQ(memo().Command3->backColor(), tool_windows::kMemoResetLit);

  // A second click on header 12 unmarks it, so the next copy holds only 5; because the memo
  // already has marks, the copy asks first.
  clickCell(0, 12);
  front.clearLogs();
  answer(MsgResult::No);
  click("frmDmh", "Command3");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "「メモ」に数値がありますが、このまま数値を変更しますか？"}}));
  EXPECT_TRUE(memo().marks()[11]);
  answer(MsgResult::Yes);
  click("frmDmh", "Command3");
  EXPECT_FALSE(memo().marks()[11]);
  EXPECT_TRUE(memo().marks()[4]);
}

TEST_F(DmhWindow, AStoppedBuildIsClosedByItsOpener) {
  countWindow().show();
  listDraws(countWindow(), TableSource::CountWindow, 40);
  int pumpsLeft = 5;
  // The hook runs on each pump, and the fifth pump while frmWait is loaded sets gStopProcessing;
  // the opener must then close frmDmh and frmWait, enable the count window again and reset both
  // flags.
  front.setPumpHook([&pumpsLeft] {
    if (forms::isLoaded("frmWait") && --pumpsLeft == 0) g.gStopProcessing = 1;
  });
  open("frmDmh");
  front.setPumpHook({});
  EXPECT_FALSE(dmh().loaded());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_TRUE(countWindow().enabled());
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
}

}  // namespace
}  // namespace kz::testing
