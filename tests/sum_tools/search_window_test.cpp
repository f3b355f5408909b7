// The search window opened from the real sum window's "検索(&R)": its stored options, the
// counts of the Part's examples against the table, the rewrite of a numbers text, the keystroke
// filter, a stop and a close while the rows are searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "sum_tools/frm_sdata.h"
#include "sum_tools/frm_search.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

// Fixture for the search window, reached through the sum window's Command3 after the table is
// built, with both tool forms registered and default settings.
class SearchWindow : public SumWindowTest {
 protected:
  void SetUp() override {
    SumWindowTest::SetUp();
    forms::registerForm<sum_tools::frmSdata>();
    forms::registerForm<sum_tools::frmSearch>();
    prcSetDefaultSettings();
  }
  void open(int range = 300) {
    buildTable(range);
    ASSERT_TRUE(click("frmSosu", "Command3"));
    ASSERT_TRUE(search().isShown());
  }
  sum_tools::frmSearch& search() { return forms::instance<sum_tools::frmSearch>(); }
  // Sets the text, the target and the mode, then "検索(&F)".
  void run(const std::string& text, bool numbers, bool exact) {
    ASSERT_TRUE(ua::setValue("frmSearch", numbers ? "Option1(1)" : "Option1(0)", "True").done());
    ASSERT_TRUE(ua::setValue("frmSearch", exact ? "Option2(1)" : "Option2(0)", "True").done());
    ASSERT_TRUE(ua::setValue("frmSearch", "Text1", text).done());
    ASSERT_TRUE(click("frmSearch", "Command2"));
  }
  std::string count() { return read("frmSearch", "Label3", "caption"); }
  std::string text() { return read("frmSearch", "Text1", "text"); }
  // Counts the rows of a list that satisfy the predicate, as the reference for the window's count.
  int rowsWhere(const char* list, const std::function<bool(const std::string&)>& pred) {
    int n = 0;
    for (const std::string& row : items(list)) n += pred(row);
    return n;
  }
};

TEST_F(SearchWindow, TheExamplesCountTheirRows) {
  // Stored target and exact settings of 1 come back as the second option in each group being
  // chosen.
  g.gSearchTarget = 1;
  g.gSearchExact = 1;
  ASSERT_NO_FATAL_FAILURE(open(300));
  EXPECT_EQ(read("frmSearch", "Option1(1)", "value"), "True");
  EXPECT_EQ(read("frmSearch", "Option2(1)", "value"), "True");
  EXPECT_FALSE(sum().enabled());

  // A partial search on the sums counts the rows of List1 containing the text.
  run("0", false, false);
  EXPECT_EQ(count(), std::to_string(rowsWhere("List1", [](const std::string& s) { return s.find('0') != std::string::npos; })));
  EXPECT_EQ(boxes().back(), (Box{64, "検索が完了しました。"}));
  const std::string first = items("List1").front();
  run(first, false, true);
  EXPECT_EQ(count(), std::to_string(rowsWhere("List1", [&first](const std::string& s) { return s == first; })));

  // A numbers text is rewritten in ascending order, and the single-digit "1" is dropped from
  // "1,23,41"; ",12," is left as typed and searched as a substring of List6 rows.
  run("23,05", true, false);
  EXPECT_EQ(text(), "05,23");
  EXPECT_EQ(count(), std::to_string(rowsWhere("List6", [](const std::string& s) { return s.find("05,23") != std::string::npos; })));
  run("1,23,41", true, false);
  EXPECT_EQ(text(), "23,41");
  run(",12,", true, false);
  EXPECT_EQ(text(), ",12,");
  EXPECT_EQ(count(), std::to_string(rowsWhere("List6", [](const std::string& s) { return s.find(",12,") != std::string::npos; })));
  const std::string draw = items("List6").front();
  run(draw, true, true);
  EXPECT_EQ(count(), std::to_string(rowsWhere("List6", [&draw](const std::string& s) { return s == draw; })));
  EXPECT_EQ(g.gSearchTarget, 1);
  EXPECT_EQ(g.gSearchExact, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(SearchWindow, RefusalsKeepTheTextAndEnableEverything) {
  ASSERT_NO_FATAL_FAILURE(open(30));
  // A repeated two-digit number is refused, the text is kept and no count is shown; after each
  // refusal all options and buttons are enabled.
  run("01,01", true, false);
  EXPECT_EQ(boxes().back(), (Box{64, "「過去の出目データ」の検索に２桁の同じ数字が二つ以上あります。"}));
  EXPECT_EQ(text(), "01,01");
  EXPECT_EQ(count(), "");
  run("", false, false);
  EXPECT_EQ(boxes().back(), (Box{64, "検索文字を入力して下さい。"}));
  for (const char* c : {"Option1(0)", "Option1(1)", "Option2(0)", "Option2(1)", "Command1", "Command2", "Command3", "Command6"})
    EXPECT_EQ(read("frmSearch", c, "enabled"), "True") << c;

  // Switching to the sums with a comma or a long text in the box.
  ASSERT_TRUE(ua::setValue("frmSearch", "Option1(1)", "True").done());
  ASSERT_TRUE(ua::setValue("frmSearch", "Text1", "1,2").done());
  ASSERT_TRUE(ua::setValue("frmSearch", "Option1(0)", "True").done());
  EXPECT_EQ(boxes().back(), (Box{64, "総数にカンマは含まれません。"}));
  ASSERT_TRUE(ua::setValue("frmSearch", "Option1(1)", "True").done());
  ASSERT_TRUE(ua::setValue("frmSearch", "Text1", "12,34").done());
  ASSERT_TRUE(ua::setValue("frmSearch", "Option1(0)", "True").done());
  EXPECT_EQ(boxes().back(), (Box{64, "総数は３文字以内のみ有効です。"}));
}

TEST_F(SearchWindow, TheKeystrokeAndCharacterFilters) {
  ASSERT_NO_FATAL_FAILURE(open(30));
  // Only digits and commas are typed in; "a" and "/" are each dropped with a beep, leaving "12".
  ASSERT_TRUE(ua::typeText("frmSearch", "Text1", "1a/2").done());
  EXPECT_EQ(text(), "12");
  EXPECT_EQ(std::count(desktop->calls.begin(), desktop->calls.end(), "beep"), 2);
  ASSERT_TRUE(ua::typeText("frmSearch", "Text1", "-").done());
  EXPECT_EQ(text(), "");  // the minus passes the keystroke and empties the box
}

TEST_F(SearchWindow, AStopOrACloseDuringTheRowsEndsTheSearch) {
  ASSERT_NO_FATAL_FAILURE(open(300));
  // With 300 draws listed the row loop pumps often enough for the hook to fire at its 20th call.
  g.gListedDrawCount = 300;
  int pumps = 0;
  front.setPumpHook([&pumps] {
    // Pressing Command4 mid-search ends it with no count and no message, resets the stop flag and
    // enables Command2 again.
    if (++pumps == 20) ua::click("frmSearch", "Command4");
  });
  run("5", false, false);
  front.setPumpHook({});
  EXPECT_EQ(count(), "");
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(read("frmSearch", "Command2", "enabled"), "True");
  EXPECT_TRUE(boxes().empty());

  pumps = 0;
  front.setPumpHook([&pumps] {
    // Closing mid-search unloads the window, re-enables the sum window and leaves no scratch rows.
    if (++pumps == 20) ua::close(*ua::findForm("frmSearch"));
  });
  run("5", false, false);
  front.setPumpHook({});
  EXPECT_FALSE(search().loaded());
  EXPECT_TRUE(sum().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(core::windowList("frmMain", "List2").listCount(), 0);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace kz::testing
