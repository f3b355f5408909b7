// The count window's load, its way back and its error exit, the close, "戻る(&Q)", "終了(&Z)"
// and the remembered tab page.
#include <gmock/gmock.h>

#include "count_window_fixture.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(CountWindowTest, LoadShowsTheRangeTheStoredConditionsAndTheHeadRows) {
  openFromSumWindow(130);
  ASSERT_TRUE(count().isShown());
  EXPECT_EQ(g.gWorkflowStep, 3);
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_FALSE(count().closeBoxEnabled());
  EXPECT_EQ(read("frmKosu", "Label16", "caption"), "総数：130");
  EXPECT_EQ(read("frmKosu", "Label50", "caption"), "100回データ ＞");
  EXPECT_EQ(read("frmKosu", "Label31", "caption"), "月木データ");
  EXPECT_EQ(read("frmKosu", "Label30", "caption"), "データ数：100");
  EXPECT_EQ(read("frmKosu", "List4", "listcount"), "100");
  EXPECT_EQ(read("frmKosu", "Label43", "caption"), " 2037");
  EXPECT_EQ(read("frmKosu", "Label51", "caption"), " 2036");
  EXPECT_EQ(read("frmKosu", "Label46", "caption"), " " + numbersText(realDraws().back()));
  EXPECT_EQ(read("frmKosu", "Check7", "visible"), "False");
  EXPECT_EQ(read("frmKosu", "Combo1", "listcount"), "12");
  EXPECT_EQ(read("frmKosu", "Combo2", "listcount"), "10");
  EXPECT_EQ(read("frmKosu", "Combo3", "listcount"), "30");
  EXPECT_EQ(read("frmMenu", "mnuUp", "visible"), "True");
  EXPECT_THAT(boxes(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kz::testing
