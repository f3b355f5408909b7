// The search pop-up menu's items on six made-up draws, shown over the sum and count windows'
// tables as their right-click handlers show it (the source stored, the menu popped up, the item
// picked): the details request of each kind of source and its endings, and the searches up and
// down with the next-draw label.
#include <gtest/gtest.h>

#include "details_window_fixture.h"
#include "main_window/frm_menu.h"
#include "main_window/frm_menu_sources.h"

namespace kz::testing {
namespace {

using forms::MsgResult;
namespace mw = main_window;

constexpr const char* kMoonAgeQuestion = "月齢の完全一致で絞り込みますか？";
constexpr const char* kNoData = "目的のデータが見つかりません。";
constexpr const char* kNotFound = "検索文字は見つかりませんでした。";

class SearchMenu : public DetailsWindowTest {
 protected:
  void SetUp() override {
    DetailsWindowTest::SetUp();
    forms::registerForm<mw::frmMenu>();
    forms::instance<mw::frmMenu>().show();
    forms::instance<mw::frmMenu>().hide();
  }

  // The right-click of a window's control: its source stored, the menu shown, an item picked.
  void pick(std::string_view window, int source, const char* item) {
    g.gSumWindowState = window == "frmSosu" ? 1 : 0;
    g.gPopupSource = static_cast<std::uint8_t>(source);
    front.queueMenuPick(item);
    core::windowForm(window)->popupMenu(*forms::instance<mw::frmMenu>().mnuSearch, 2);
  }
  forms::ListBox& list(std::string_view window, std::string_view id) { return core::windowList(window, id); }
  forms::Label& label(std::string_view window, std::string_view id) { return core::windowLabel(window, id); }
  // Selects a row in every column list, as the window's own Click would.
  void selectRow(std::string_view window, int row) {
    const bool sum = window == "frmSosu";
    for (const char* id : sum ? std::vector<const char*>{"List7", "List8", "List10", "List6", "List1", "List4", "List11",
                                                         "List5", "List9", "List2", "List3"}
                              : std::vector<const char*>{"List4", "List5", "List6", "List1", "List2", "List3", "List7",
                                                         "List10", "List11", "List9", "List12"})
      list(window, id).setListIndex(row);
  }
};

// --- "「詳細」フォーム(&Z)" ------------------------------------------------------------------------------

TEST_F(SearchMenu, EachSourceStoresItsValueAndKinds) {
  struct Case {
    const char* window;
    int source;
    int row;  // the selected row of the lists
    const char* value;
    int contextKind;
    int valueKind;
  };
  const Case cases[] = {
      {"frmSosu", 7, 2, "8", 9, 6},         // the sum window's draw numbers: the last digit
      {"frmSosu", 1, 1, "117", 5, 1},       // a sum
      {"frmSosu", 8, 2, "1", 15, 5},        // a date: the last character
      {"frmSosu", 19, -1, "0", 9, 6},       // the newest draw's label " 1900"
      {"frmSosu", 23, -1, "112", 5, 1},     // the newest sum's label, its blank gone
      {"frmKosu", 104, 2, "1898", 10, 6},   // the count window's draw numbers: the whole number
      {"frmKosu", 105, 2, "1", 16, 5},
      {"frmKosu", 103, 4, "33", 7, 2},
      {"frmKosu", 128, -1, "1900", 10, 6},
      {"frmKosu", 132, -1, "奇数４偶数２", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    selectRow(c.window, c.row);
    pick(c.window, c.source, "mnuJkn");
    EXPECT_EQ(g.gDetailsConditionValue, c.value);
    ASSERT_TRUE(forms::isLoaded("frmJkn"));
    EXPECT_EQ(g.gDetailsContextKind, c.contextKind);
    EXPECT_EQ(g.gDetailsValueKind, c.valueKind);
    EXPECT_GE(grid().rows(), 3);
    ASSERT_TRUE(click("frmJkn", "Command2"));
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SearchMenu, TheMoonAgeQuestion) {
  label("frmSosu", "Label141").setCaption(" 12");
  g.gMoonAgeExactMatch = 0;
  answer(MsgResult::Yes);
  pick("frmSosu", 14, "mnuJkn");
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, kMoonAgeQuestion}}));
  EXPECT_EQ(g.gMoonAgeExactMatch, 1);
  EXPECT_EQ(column(8), (std::vector<std::string>{"12"}));
  ASSERT_TRUE(click("frmJkn", "Command2"));

  answer(MsgResult::No);
  pick("frmSosu", 14, "mnuJkn");
  EXPECT_EQ(g.gMoonAgeExactMatch, 0);
  EXPECT_EQ(column(8), (std::vector<std::string>{"12", "2", "22"}));
  ASSERT_TRUE(click("frmJkn", "Command2"));

  answer(MsgResult::Cancel);
  g.gMoonAgeExactMatch = 1;
  pick("frmSosu", 14, "mnuJkn");
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(g.gMoonAgeExactMatch, 1);
  EXPECT_EQ(boxes().size(), 3u);

  // The count window's moon-age list asks nothing and matches by the last answer.
  selectRow("frmKosu", 4);  // moon age 22
  g.gMoonAgeExactMatch = 0;
  pick("frmKosu", 111, "mnuJkn");
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(column(8), (std::vector<std::string>{"12", "2", "22"}));
  ASSERT_TRUE(click("frmJkn", "Command2"));
  // While the program ends no question comes and nothing opens.
  g.gQuitRequested = 1;
  pick("frmKosu", 114, "mnuJkn");
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
}

TEST_F(SearchMenu, ACountColumnOfOneRowDoesNothing) {
  list("frmKosu", "List3").clear();
  list("frmKosu", "List3").addItem("40");
  list("frmKosu", "List3").setListIndex(0);
  pick("frmKosu", 103, "mnuJkn");
  pick("frmKosu", 134, "mnuJkn");
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gDetailsContextKind, 0);
}

TEST_F(SearchMenu, NoMatchingDrawClosesTheWindowShowsTheCountWindowAndSaysSoOnce) {
  forms::Form& count = *core::windowForm("frmKosu");
  count.show();
  label("frmKosu", "Label38").setCaption(" 1901");  // no listed draw number ends in 1
  pick("frmKosu", 124, "mnuJkn");
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_TRUE(count.isShown());
  EXPECT_TRUE(count.enabled());
  EXPECT_EQ(g.gCountWindowState, 1);
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kNoData}}));
  EXPECT_EQ(g.gDetailsCloseRequest, 1);  // the window's own closing set it again
}

TEST_F(SearchMenu, AGridOfOneOrTwoDrawsStaysOpen) {
  label("frmSosu", "Label140").setCaption(" 友引");  // one draw
  pick("frmSosu", 13, "mnuJkn");
  EXPECT_TRUE(forms::isLoaded("frmJkn"));
  EXPECT_EQ(grid().rows(), 3);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SearchMenu, StoredRequests) {
  g.gDetailsConditionValue = "124";  // the sum distribution window's clicked sum
  pick("frmSosu", 37, "mnuJkn");
  EXPECT_EQ(g.gDetailsContextKind, 2);
  EXPECT_EQ(g.gDetailsValueKind, 1);
  EXPECT_EQ(column(0), (std::vector<std::string>{"1898"}));
  ASSERT_TRUE(click("frmJkn", "Command2"));
  // The analysis frame stored the whole request: the odd/even view.
  g.gDetailsConditionValue = "奇数３偶数３";
  g.gDetailsContextKind = 8;
  g.gDetailsValueKind = 0;
  pick("frmKosu", 148, "mnuJkn");
  EXPECT_EQ(column(0), (std::vector<std::string>{"1899", "1896"}));
}

// --- "上を検索(&U)" and "下を検索(&D)" -----------------------------------------------------------------------

// The sum window's 干支 column: 子 申 子 酉 子 午.
TEST_F(SearchMenu, UpwardsToTheNearestRowThenOntoTheNextDrawLabel) {
  selectRow("frmSosu", 4);
  pick("frmSosu", 11, "mnuUp");
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 2);
  pick("frmSosu", 11, "mnuUp");
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 0);
  label("frmSosu", "Label139").setCaption(" 子");
  selectRow("frmSosu", 0);
  pick("frmSosu", 11, "mnuUp");
  for (const char* id : {"List7", "List8", "List10", "List6", "List1", "List4", "List11", "List5", "List9"})
    EXPECT_EQ(list("frmSosu", id).listIndex(), -1) << id;
  EXPECT_EQ(label("frmSosu", "Label139").backColor(), 0xFF8080u);
  EXPECT_EQ(label("frmSosu", "Label139").foreColor(), 0xFFFFFFu);
  EXPECT_TRUE(boxes().empty());

  // 酉 has no row above and the label does not hold it either.
  label("frmSosu", "Label139").setCaption(" 丑");
  selectRow("frmSosu", 3);
  pick("frmSosu", 11, "mnuUp");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kNotFound}}));
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 3);
}

TEST_F(SearchMenu, DownwardsFromARowAndFromTheNextDrawLabel) {
  selectRow("frmSosu", 0);
  pick("frmSosu", 11, "mnuDown");
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 2);
  // From the label: the topmost row holding its value, and the label unmarked.
  label("frmSosu", "Label139").setCaption(" 子");
  label("frmSosu", "Label139").setBackColor(0xFF8080);
  selectRow("frmSosu", -1);
  pick("frmSosu", 12, "mnuDown");
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 0);
  EXPECT_EQ(label("frmSosu", "Label139").backColor(), 0xFFFFFFu);
  EXPECT_EQ(label("frmSosu", "Label139").foreColor(), forms::colors::kWindowText);
  // Nothing below the last 子: the selection stays.
  selectRow("frmSosu", 4);
  pick("frmSosu", 11, "mnuDown");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kNotFound}}));
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 4);
}

TEST_F(SearchMenu, EachWindowComparesItsOwnKey) {
  // The sum window's dates by their last digit: 24/03/14 finds 24/03/04.
  selectRow("frmSosu", 1);
  pick("frmSosu", 8, "mnuDown");
  EXPECT_EQ(list("frmSosu", "List8").listIndex(), 4);
  // The count window's by the day of the month: none below is on the 14th.
  selectRow("frmKosu", 1);
  pick("frmKosu", 105, "mnuDown");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kNotFound}}));
  // The count window's odd/even column, upwards, and the U/D column.
  selectRow("frmKosu", 5);
  pick("frmKosu", 102, "mnuUp");
  EXPECT_EQ(list("frmKosu", "List2").listIndex(), 2);
  selectRow("frmKosu", 0);
  pick("frmKosu", 126, "mnuDown");
  EXPECT_EQ(list("frmKosu", "List9").listIndex(), 2);
}

TEST_F(SearchMenu, OnePumpPerRowScannedAndTheRowCountReadOnce) {
  selectRow("frmSosu", 0);
  list("frmSosu", "List1").removeItem(5);  // the sum list says the table has five rows
  const auto before = pumps();
  pick("frmSosu", 18, "mnuDown");  // 新規 常: rows 1 and 2 scanned
  EXPECT_EQ(list("frmSosu", "List3").listIndex(), 2);
  EXPECT_EQ(pumps() - before, 2u);
  selectRow("frmSosu", 1);  // N: row 5 is past the count
  pick("frmSosu", 18, "mnuDown");
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, kNotFound}}));
}

TEST_F(SearchMenu, SourcesThatAreNotSearchedDoNothing) {
  selectRow("frmSosu", 2);
  pick("frmSosu", 23, "mnuDown");
  pick("frmSosu", 12, "mnuUp");
  pick("frmSosu", 99, "mnuJkn");
  EXPECT_EQ(list("frmSosu", "List11").listIndex(), 2);
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
}

TEST(SearchMenuSources, EveryIdOnceWithItsKinds) {
  for (const bool sum : {true, false}) {
    const mw::MenuWindow& w = mw::menuWindow(sum);
    EXPECT_EQ(w.sources.size(), sum ? 33u : 35u);
    for (const mw::PopupSource& s : w.sources) {
      EXPECT_EQ(mw::popupSource(w, s.id), &s);
      if (s.value != mw::SourceValue::Nothing) {
        EXPECT_EQ(details_window::sumLayout(s.contextKind), sum) << int(s.id);
      }
    }
  }
  EXPECT_EQ(mw::searchKey(mw::SearchKey::LastTwo, " 23/05/18"), "18");
  EXPECT_EQ(mw::sourceValue(mw::SourceValue::LastChar, " 1234"), "4");
}

}  // namespace
}  // namespace kz::testing
