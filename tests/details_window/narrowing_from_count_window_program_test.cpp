// The cell narrowing in a details window opened from the count window, in the whole program on
// the real history (the last 300 draws): the interval layout's columns narrow by the interval
// sum and by the odd/even ratio, each step's rows checked against the grid as it stood before.
// The count window's table does not yet ask for the details window on a double-click, so the
// test makes the request as that double-click will, with the count window up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/small_files.h"
#include "core/state.h"
#include "details_window/frm_jkn.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "program/program.h"
#include "program_fixture.h"

namespace kz::testing {
namespace {

namespace dw = details_window;

class NarrowingFromTheCountWindow : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    setClock(2025, 9, 26, 14, 0);
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    serveBundledSites();
    writeHistory(2037);
    program::registerAllWindows();
    main_window::mainForm().show();
    ASSERT_TRUE(click("frmMain", "Command1"));
    ASSERT_TRUE(click("frmData", "Check1"));  // 総数に拘らない
    // "次へ(&U)" acts on the press: its window is gone before the release.
    ua::click("frmData", "Command1");
    ASSERT_TRUE(forms::isLoaded("frmKosu"));
  }

  // The details request of the count window's new-sum column for "常".
  void openOnNewSumMark() {
    g.gDetailsCloseRequest = 0;
    g.gDetailsConditionValue = "常";
    g.gDetailsContextKind = 20;
    g.gDetailsValueKind = 0;
    g.gMoonAgeExactMatch = 0;
    prcShowFormAndWait("frmJkn");
    ASSERT_EQ(g.gDetailsCloseRequest, 0);
  }

  forms::Grid& grid() { return *dw::detailsForm().MSFlexGrid2; }
  std::string crumb() { return dw::detailsForm().Label1->caption(); }
  // The draw rows' cells, top to bottom.
  std::vector<std::vector<std::string>> draws() {
    std::vector<std::vector<std::string>> out;
    for (int r = 1; r < grid().rows() - 1; ++r) {
      std::vector<std::string> row;
      for (int c = 0; c <= 10; ++c) row.push_back(grid().textMatrix(r, c));
      out.push_back(row);
    }
    return out;
  }
  static std::vector<std::vector<std::string>> where(const std::vector<std::vector<std::string>>& rows, int col,
                                                     const std::string& value) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : rows)
      if (r[static_cast<std::size_t>(col)] == value) out.push_back(r);
    return out;
  }
  // The grid as a narrowing leaves it: the interval layout's header, the draws white and
  // centred, the grey end row.
  void expectLaidOut() {
    EXPECT_EQ(grid().textMatrix(0, 4), "奇数偶数割合");
    EXPECT_EQ(grid().textMatrix(0, 5), "間隔合計");
    const int last = grid().rows() - 1;
    for (int r = 1; r < last; ++r)
      for (int c = 0; c <= 10; ++c) {
        EXPECT_EQ(grid().cellBackColorAt(r, c), dw::kCellWhite) << r << "," << c;
        EXPECT_EQ(grid().cellAlignmentAt(r, c), forms::align::kCenterTop) << r << "," << c;
      }
    for (int c = 0; c < dw::kGridColumns; ++c) EXPECT_EQ(grid().cellBackColorAt(last, c), dw::kEndRowGrey);
    EXPECT_TRUE(grid().redraw());
  }
  ua::Result dblCell(int r, int c) { return ua::doubleClickCell("frmJkn", "MSFlexGrid2", r, c); }
};

TEST_F(NarrowingFromTheCountWindow, ByIntervalSumThenOddEven) {
  ASSERT_NO_FATAL_FAILURE(openOnNewSumMark());
  const std::string opened = "300回データ ＞ 月木データ ＞ 常";
  const auto all = draws();
  ASSERT_GT(all.size(), 250u);
  EXPECT_EQ(crumb(), opened + "   データ数：" + std::to_string(all.size()));

  // The interval sum of the third draw.
  const std::string interval = all[2][5];
  const auto byInterval = where(all, 5, interval);
  ASSERT_TRUE(dblCell(3, 5).done());
  EXPECT_EQ(draws(), byInterval);
  EXPECT_EQ(crumb(), opened + " ＞ 間隔合計：" + interval + "   データ数：" + std::to_string(byInterval.size()));
  expectLaidOut();
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
  EXPECT_TRUE(dw::detailsForm().Command5->enabled());

  // The interval sum again: refused.
  ASSERT_TRUE(dblCell(1, 5).done());
  EXPECT_EQ(draws(), byInterval);
  EXPECT_EQ(g.gDetailsUndoLevel, 2);

  // The odd/even ratio, column 4 in this layout, of a draw whose ratio not every row shares.
  std::size_t pick = 0;
  while (pick < byInterval.size() && where(byInterval, 4, byInterval[pick][4]).size() == byInterval.size()) ++pick;
  ASSERT_LT(pick, byInterval.size());
  const std::string oddEven = byInterval[pick][4];
  const auto byOddEven = where(byInterval, 4, oddEven);
  ASSERT_TRUE(dblCell(static_cast<int>(pick) + 1, 4).done());
  EXPECT_EQ(draws(), byOddEven);
  EXPECT_EQ(crumb(), opened + " ＞ 間隔合計：" + interval + " ＞ " + oddEven + "   データ数：" +
                         std::to_string(byOddEven.size()));
  expectLaidOut();
  EXPECT_EQ(g.gDetailsUndoLevel, 3);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gCommandBusy, 0);

  // Back one step: the interval sum's draws again.
  ASSERT_TRUE(click("frmJkn", "Command5"));
  EXPECT_EQ(draws(), byInterval);
  EXPECT_EQ(g.gDetailsUndoLevel, 2);
}

}  // namespace
}  // namespace kz::testing
