// The count window's table side on the window as the sum window opens it (the newest 100
// bundled draws): the next-draw row and the pool its load builds, the analysis frame's views,
// colours and selections, the narrowing, the selection, marks and hover colours of the table,
// its details requests against a stand-in frmJkn and its pop-up sources, the weekday filters
// and the CSV export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/state.h"
#include "core/window_access.h"
#include "count_window/table_values.h"
#include "count_window_fixture.h"
#include "forms/automation.h"

namespace kz::testing {
namespace {

namespace ua = forms::automation;
using count_window::kIntervalView;
using count_window::kNumbersView;
using count_window::kOddEvenView;

// Colour the tests expect on both the head and the value label of a selected analysis row; any row
// not selected is compared against white (0xFFFFFF).
constexpr forms::Color kSelected = 0xC0E0FF;
// Back colour a next-draw label takes once it is pressed, or reached by Up from the top row; a
// mark keeps this colour until a caption click clears it.
constexpr forms::Color kMarked = 0xFF8080;
// Back colour of a label while the pointer is over it; a label the pointer leaves goes back to its
// own colour, not to one shared colour.
constexpr forms::Color kHover = 0xFFC0FF;

class TableSide : public OpenCountWindow {
 protected:
  // The base SetUp opens the window first; registering the details form afterwards means every
  // drill-down in a test finds it, and details() can then read the requests it got.
  void SetUp() override {
    OpenCountWindow::SetUp();
    forms::registerForm<StandInDetailsWindow>();
  }
  // Looks the control up by window and id on each call, so a helper never holds a control across
  // an unload.
  forms::ListBox& list(std::string_view id) { return core::windowList("frmKosu", id); }
  forms::Label& label(std::string_view id) { return core::windowLabel("frmKosu", id); }
  // The pool lives on frmMain, not frmKosu, so pool assertions check what the count window writes
  // into another window.
  forms::ListBox& pool() { return core::windowList("frmMain", "List1"); }
  StandInDetailsWindow& details() { return forms::instance<StandInDetailsWindow>(); }
  // Copies the rows by index; an empty list gives an empty vector.
  std::vector<std::string> items(std::string_view id) {
    std::vector<std::string> out;
    for (int i = 0; i < list(id).listCount(); ++i) out.push_back(list(id).list(i));
    return out;
  }
  // The selected row of each of the eleven columns.
  std::vector<int> selection() {
    // Fixed column order, so a synchronised selection reads as eleven equal values and a cleared
    // one as eleven -1s.
    std::vector<int> rows;
    for (const char* id : {"List4", "List5", "List6", "List1", "List2", "List3", "List7", "List10", "List11", "List9", "List12"})
      rows.push_back(list(id).listIndex());
    return rows;
  }
  // Counts every message box shown since the last log clear, so an unchanged count shows that a
  // click raised no box.
  int boxCount() const { return static_cast<int>(front.messageBoxes().size()); }
  // Gives an empty string when no box was shown, so a message comparison fails instead of reading
  // past the end.
  std::string lastBox() const { return front.messageBoxes().empty() ? "" : front.messageBoxes().back().text; }
  // The view buttons form a control array indexed by view. A failed ASSERT here only leaves this
  // helper, and the calling test goes on.
  void chooseView(int view) { ASSERT_TRUE(click("frmKosu", "Option5(" + std::to_string(view) + ")")); }
  // Id of the k-th row head; in the number view row(7) is the row of number 08, in the interval
  // view row(25) is the sum 30.
  std::string row(int k) { return "lblH(" + std::to_string(k) + ")"; }
};

// --- the load: next-draw row, pool, analysis ------------------------------------------------------

TEST_F(TableSide, TheLoadShowsTheNextDrawRowFromTheNewestRow) {
  // The newest bundled draw: 2037 on Thursday 25/09/25, branch 酉; the next is a Monday, 4 days on.
  EXPECT_EQ(kosu("Label43", "caption"), " 2037");
  // Label43 holds the newest draw and Label38 the next, so the next number is the newest plus one.
  EXPECT_EQ(kosu("Label38", "caption"), " 2038");
  EXPECT_EQ(kosu("Label65", "caption"), " 25/09/29");
  EXPECT_EQ(kosu("Label66", "caption"), " 月");
  EXPECT_EQ(kosu("Label67", "caption"), " 丑");
  // Only the leading space is checked on these two labels.
  EXPECT_EQ(label("Label68").caption().substr(0, 1), " ");
  EXPECT_EQ(label("Label69").caption().substr(0, 1), " ");
  EXPECT_EQ(kosu("Label70", "caption"), " 次回");
  // The load leaves no next-draw label marked as the drill-down target.
  EXPECT_EQ(g.gNextDrawTarget, 0);
}

TEST_F(TableSide, TheLoadBuildsThePoolFromTheListedDrawsAndEveryBuildReplacesIt) {
  // The expected pool comes from the rows the table lists, through the same table_values functions
  // that the value tests cover, not from fixed counts.
  const auto expected = count_window::poolItems(*count_window::poolWeights(items("List1")));
  EXPECT_EQ(pool().listCount(), static_cast<int>(expected.size()));
  // poolItems lists numbers in order, and every number weighs at least 1, so the pool always
  // starts at 01 and ends at 43.
  EXPECT_EQ(pool().list(0), "01");
  EXPECT_EQ(pool().list(pool().listCount() - 1), "43");
  EXPECT_EQ(core::windowList("frmMain", "List2").listCount(), 0);

  // A build does not add to the pool: two day buttons later it holds what the table gives.
  answer(MsgResult::Ok, 2);
  ASSERT_TRUE(click("frmKosu", "Command6"));
  ASSERT_TRUE(click("frmKosu", "Command7"));
  // After the Monday filter and the return to the full table, the pool has the first build's size
  // again rather than the two builds added together.
  EXPECT_EQ(pool().listCount(), static_cast<int>(expected.size()));
}

TEST_F(TableSide, AStopWhileThePoolIsCountedLeavesThePoolAsItWas) {
  const int before = pool().listCount();
  // An extra item shows whether the pool is cleared before counting starts.
  pool().addItem("07");
  g.gStopProcessing = 1;
  count().prcBuildNumberPoolFromCounts();
  // With the stop raised, the build returns before it touches the list, so the extra "07" survives
  // at its old index.
  EXPECT_EQ(pool().listCount(), before + 1);
  EXPECT_EQ(pool().list(before), "07");
}

TEST_F(TableSide, TheNumberViewCountsAveragesAndMarksInRed) {
  ASSERT_EQ(g.gAnalysisView, 0);
  // Counts are taken from List1, the draw-numbers column, in the number view, where row k stands
  // for number k+1.
  const auto counts = count_window::countAnalysisRows(kNumbersView, items("List1")).counts;
  const auto average = count_window::analysisAverage(counts);
  EXPECT_EQ(kosu("Frame5", "caption"), "出目の回数と平均");
  EXPECT_EQ(kosu("lblAve", "caption"), average.text);
  for (int k = 0; k < 43; ++k) {
    EXPECT_EQ(count().lblH(k)->caption(), num::format00(k + 1) + "：");
    EXPECT_EQ(count().lblB(k)->caption(), std::to_string(counts[static_cast<std::size_t>(k)]));
    // Rows at or above the threshold are drawn with fore colour 0xFF, and every other row with 0.
    EXPECT_EQ(count().lblB(k)->foreColor(), counts[static_cast<std::size_t>(k)] >= average.threshold ? 0xFFu : 0u) << k;
  }
}

TEST_F(TableSide, SwitchingViewsLaysOutTheRowsTheViewUses) {
  // Selecting every row first lets the test see that a view switch clears the selection.
  ASSERT_TRUE(click("frmKosu", "Command9"));
  chooseView(kIntervalView);
  EXPECT_EQ(g.gAnalysisView, 1);
  EXPECT_EQ(kosu("Frame5", "caption"), "間隔合計");
  // The interval view uses 38 rows whose heads run from 5 to 42, so row k shows the sum k+5.
  EXPECT_EQ(count().lblH(0)->caption(), "5：");
  EXPECT_EQ(count().lblH(37)->caption(), "42：");
  for (int k = 0; k < 38; ++k) EXPECT_EQ(count().lblH(k)->backColor(), 0xFFFFFFu) << "no selection after a switch";
  // Rows past the view's last are blanked and greyed, and a click on one of them leaves it grey.
  for (int k = 38; k < 43; ++k) {
    EXPECT_EQ(count().lblH(k)->caption(), "");
    EXPECT_EQ(count().lblB(k)->backColor(), forms::colors::kButtonFace);
  }
  // Rows the view does not use answer no click.
  ASSERT_TRUE(click("frmKosu", row(40)));
  EXPECT_EQ(count().lblH(40)->backColor(), forms::colors::kButtonFace);

  chooseView(kOddEvenView);
  EXPECT_EQ(kosu("Frame5", "caption"), "奇数偶数割合");
  EXPECT_EQ(count().lblH(0)->caption(), "ALL奇数：");
  // In the odd/even view the seven used rows are widened, and their value labels move 600 right of
  // where row 7's value sits.
  EXPECT_EQ(count().lblH(0)->width(), 975);
  EXPECT_EQ(count().lblB(0)->width(), 600);
  EXPECT_EQ(count().lblB(0)->left(), count().lblB(7)->left() + 600);
  int total = 0;
  for (int k = 0; k < 7; ++k) total += std::stoi(count().lblB(k)->caption());
  // Every listed draw falls into one of the seven splits, so the counts add up to the 100 rows.
  EXPECT_EQ(total, 100);
  // The rows behind the widened ones are out of use too.
  for (int k : {8, 31}) {
    ASSERT_TRUE(click("frmKosu", "lblB(" + std::to_string(k) + ")"));
    EXPECT_NE(count().lblB(k)->backColor(), kSelected) << k;
  }

  chooseView(kNumbersView);
  // Back in the number view the widths and positions are restored.
  EXPECT_EQ(count().lblH(0)->width(), 375);
  EXPECT_EQ(count().lblB(0)->left(), count().lblB(7)->left());
}

TEST_F(TableSide, RowsAreSelectedOneByOneAllNoneOrByTheThreshold) {
  ASSERT_TRUE(click("frmKosu", row(2)));
  // A click on either label of a row colours both of them, and a second click on the row turns it
  // off.
  EXPECT_EQ(count().lblH(2)->backColor(), kSelected);
  EXPECT_EQ(count().lblB(2)->backColor(), kSelected);
  ASSERT_TRUE(click("frmKosu", "lblB(2)"));
  EXPECT_EQ(count().lblH(2)->backColor(), 0xFFFFFFu);

  // Command9 selects every row and Command2 clears them all.
  ASSERT_TRUE(click("frmKosu", "Command9"));
  for (int k = 0; k < 43; ++k) EXPECT_EQ(count().lblH(k)->backColor(), kSelected);
  ASSERT_TRUE(click("frmKosu", "Command2"));
  for (int k = 0; k < 43; ++k) EXPECT_EQ(count().lblH(k)->backColor(), 0xFFFFFFu);

  ASSERT_TRUE(set("UpDown21", "15"));
  // The up-down control writes the threshold into Label58, and Command10 reads it from there.
  const int threshold = std::stoi(count().Label58->caption());
  ASSERT_EQ(threshold, 15);
  ASSERT_TRUE(click("frmKosu", "Command10"));
  int selected = 0;
  for (int k = 0; k < 43; ++k) {
    // Selection by threshold picks exactly the rows whose count is at least the threshold.
    EXPECT_EQ(count().lblH(k)->backColor() == kSelected, std::stoi(count().lblB(k)->caption()) >= threshold) << k;
    selected += count().lblH(k)->backColor() == kSelected;
  }
  // These bounds show that 15 really splits the rows, so the check above is not vacuous.
  EXPECT_GT(selected, 0);
  EXPECT_LT(selected, 43);
}

// --- the narrowing ----------------------------------------------------------------------------------

TEST_F(TableSide, NarrowingKeepsTheDrawsOfTheSelectedRowsAndWritesTheTrail) {
  ASSERT_TRUE(click("frmKosu", row(7)));  // 08
  // One OK is queued for the completion message.
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command8"));
  EXPECT_EQ(lastBox(), "選択した出目を含む「出目の回数と平均」で絞り込みが完了しました。");
  const auto numbers = items("List1");
  ASSERT_FALSE(numbers.empty());
  // Only a substring check; the value tests show that 28 or 38 alone do not count as 08.
  for (const std::string& n : numbers) EXPECT_NE(n.find("08"), std::string::npos) << n;
  // Every column is cut to the same kept rows, so the columns stay in step row by row.
  for (const char* id : {"List4", "List5", "List6", "List2", "List3", "List7", "List10", "List11", "List9", "List12"})
    EXPECT_EQ(list(id).listCount(), static_cast<int>(numbers.size())) << id;
  EXPECT_EQ(kosu("Label73", "caption"), "＞");
  EXPECT_EQ(kosu("Label42", "caption"), "選択した絞り込み条件");
  EXPECT_EQ(kosu("Label30", "caption"), "データ数：" + std::to_string(numbers.size()));
  // The trail is laid out from the left, with 50 between the marker and the condition and 150
  // before the row count.
  EXPECT_EQ(count().Label42->left(), count().Label73->left() + count().Label73->width() + 50);
  EXPECT_EQ(count().Label30->left(), count().Label42->left() + count().Label42->width() + 150);
  // Every kept draw has 08, so the recount gives row 7 the full number of rows.
  EXPECT_EQ(count().lblB(7)->caption(), std::to_string(numbers.size()));
  EXPECT_EQ(count().lblH(7)->backColor(), 0xFFFFFFu) << "no selection after a narrowing";
  // The narrowing rebuilds the pool from the kept rows.
  EXPECT_EQ(pool().listCount(), static_cast<int>(count_window::poolItems(*count_window::poolWeights(numbers)).size()));
  EXPECT_EQ(kosu("Label43", "caption"), " 2037") << "the head rows stay";
  EXPECT_TRUE(count().isShown());
  // The busy flag is released once the narrowing has finished.
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(core::windowList("frmMain", "List2").listCount(), 0);

  // 月木データ(&T) after a narrowing does nothing: the set shown has not changed.
  ASSERT_TRUE(click("frmKosu", "Command7"));
  EXPECT_EQ(list("List4").listCount(), static_cast<int>(numbers.size()));
}

TEST_F(TableSide, NarrowingRefusesNoSelectionAndATableOfOneRow) {
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command8"));
  EXPECT_EQ(lastBox(), "何も選択されていない、もしくはデータが見つかりません。");
  // A refused narrowing leaves all 100 rows in place.
  EXPECT_EQ(list("List4").listCount(), 100);
  EXPECT_TRUE(count().isShown());

  // Every column is trimmed to a single row.
  for (const char* id : {"List4", "List5", "List6", "List1", "List2", "List3", "List7", "List10", "List11", "List9", "List12"})
    while (list(id).listCount() > 1) list(id).removeItem(1);
  // With every row selected, the refusal can only come from the row count and not from an empty
  // selection.
  ASSERT_TRUE(click("frmKosu", "Command9"));
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command8"));
  EXPECT_EQ(lastBox(), "絞り込むリストが１行もしくはそれ未満です。");
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(TableSide, NarrowingByIntervalSumsAndOddEvenSplits) {
  chooseView(kIntervalView);
  // Interval rows 25 and 30 are the sums 30 and 35; List3 holds each draw's interval sum.
  ASSERT_TRUE(click("frmKosu", row(25)));  // 30
  ASSERT_TRUE(click("frmKosu", row(30)));  // 35
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command8"));
  EXPECT_EQ(lastBox(), "選択した「間隔合計」で絞り込みが完了しました。");
  for (const std::string& s : items("List3")) EXPECT_TRUE(s == "30" || s == "35") << s;

  chooseView(kOddEvenView);
  // With every split selected, the narrowing keeps every row, so the count stays the same.
  ASSERT_TRUE(click("frmKosu", "Command9"));
  const int before = list("List4").listCount();
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command8"));
  EXPECT_EQ(lastBox(), "選択した「奇数偶数割合」で絞り込みが完了しました。");
  EXPECT_EQ(list("List4").listCount(), before);
}

// --- the table: selection, marks, hover ---------------------------------------------------------------

TEST_F(TableSide, ARowSelectedInOneColumnIsSelectedInAllAndHoverColoursFollowThePointer) {
  // A click on one column's row moves all eleven columns to that row.
  ASSERT_TRUE(ua::clickRow("frmKosu", "List10", 4).done());
  EXPECT_EQ(selection(), std::vector<int>(11, 4));

  ASSERT_TRUE(ua::mouseMove("frmKosu", "Label47").done());
  EXPECT_EQ(label("Label47").backColor(), kHover);
  ASSERT_TRUE(ua::mouseMove("frmKosu", "Label38").done());
  // The label the pointer left gets back its own colour, 0xC0FFFF here and white for Label38.
  EXPECT_EQ(label("Label47").backColor(), 0xC0FFFFu);
  EXPECT_EQ(label("Label38").backColor(), kHover);
  ASSERT_TRUE(ua::mouseMove("frmKosu", "lblB(3)").done());
  EXPECT_EQ(label("Label38").backColor(), 0xFFFFFFu);
  ASSERT_TRUE(ua::mouseMove("frmKosu", "Label46").done());  // 出目 is no hover target
  EXPECT_EQ(label("Label46").backColor(), 0xC0FFFFu);

  // A press on a next-draw label marks it and clears the table; the pointer leaves the mark.
  ASSERT_TRUE(ua::mouseDown("frmKosu", "Label38").done());
  EXPECT_EQ(selection(), std::vector<int>(11, -1));
  EXPECT_EQ(label("Label38").backColor(), kMarked);
  // A marked label is drawn with white text on kMarked.
  EXPECT_EQ(label("Label38").foreColor(), 0xFFFFFFu);
  // Moving the pointer away does not undo a mark.
  ASSERT_TRUE(ua::mouseMove("frmKosu", "Command9").done());
  EXPECT_EQ(label("Label38").backColor(), kMarked);
  ASSERT_TRUE(click("frmKosu", "Label28"));  // a caption clears selection and mark
  EXPECT_EQ(label("Label38").backColor(), 0xFFFFFFu);
}

TEST_F(TableSide, TheUpKeyOnTheTopRowMarksTheNextDrawLabelOnItsSecondRelease) {
  // Row 2, then Up three times: row 1, row 0, the label.
  ASSERT_TRUE(ua::clickRow("frmKosu", "List10", 2).done());
  // These two presses move from row 2 to row 0, and arriving at row 0 does not mark yet.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ua::pressKey("frmKosu", "List10", forms::keys::kUp).done());
  EXPECT_EQ(selection(), std::vector<int>(11, 0));
  EXPECT_NE(label("Label68").backColor(), kMarked);
  // The next Up on row 0 leaves the table with no row selected and marks Label68, the label tied
  // to this column.
  ASSERT_TRUE(ua::pressKey("frmKosu", "List10", forms::keys::kUp).done());
  EXPECT_EQ(selection(), std::vector<int>(11, -1));
  EXPECT_EQ(label("Label68").backColor(), kMarked);

  // Another key on the top row counts from nothing again; the count stops at 2.
  ASSERT_TRUE(ua::clickRow("frmKosu", "List4", 0).done());
  // Any other key resets the top-row count, however often it is pressed.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(ua::pressKey("frmKosu", "List4", 16).done());
  ASSERT_TRUE(ua::pressKey("frmKosu", "List4", forms::keys::kUp).done());
  EXPECT_NE(label("Label38").backColor(), kMarked);
  // From List4 the mark goes to Label38 instead, so which label gets marked depends on the column.
  ASSERT_TRUE(ua::pressKey("frmKosu", "List4", forms::keys::kUp).done());
  EXPECT_EQ(label("Label38").backColor(), kMarked);
  EXPECT_EQ(count().mTable.topRowUpCount(), 2);
}

// --- details requests -----------------------------------------------------------------------------------

TEST_F(TableSide, EveryDrillDownSendsItsValueAndKinds) {
  struct Case {
    const char* control;
    int row;  // a list row; -1 for a head label
    const char* value;
    int contextKind, valueKind;
  };
  // Reads a row's text live, so the expected values follow whatever the table currently lists.
  auto item = [this](const char* id, int r) { return list(id).list(r); };
  // For List5 only the last character of the date row is sent.
  const std::string date = item("List5", 1);
  const std::string number = item("List4", 0);
  const Case cases[] = {
      {"List2", 0, "", 8, 0},   {"List3", 1, "", 7, 2},  {"List4", 0, "", 10, 6},  {"List5", 1, "", 16, 5},
      {"List7", 2, "", 6, 0},   {"List9", 3, "", 18, 0}, {"List10", 4, "", 12, 0}, {"List12", 5, "", 20, 0},
      {"Label60", -1, "", 12, 0}, {"Label43", -1, "", 10, 6}, {"Label44", -1, "", 16, 5}, {"Label56", -1, "", 7, 2},
  };
  for (const Case& c : cases) {
    // Requests are cleared for each case, so one case's request can never satisfy the next.
    details().requests.clear();
    std::string expected;
    if (c.row >= 0) {
      ASSERT_TRUE(ua::doubleClickRow("frmKosu", c.control, c.row).done()) << c.control;
      // A list row sends its text, except List5, which sends its last character.
      expected = std::string(c.control) == "List5" ? date.substr(date.size() - 1) : item(c.control, c.row);
    } else {
      ASSERT_TRUE(ua::doubleClick("frmKosu", c.control).done()) << c.control;
      // A head label sends its caption without the leading space; Label43 and Label44 send only
      // the last character, so " 2037" becomes "2037" and then "7".
      const std::string caption = label(c.control).caption().substr(1);
      expected = std::string(c.control) == "Label43" || std::string(c.control) == "Label44"
                     ? caption.substr(caption.size() - 1)
                     : caption;
    }
    ASSERT_EQ(details().requests.size(), 1u) << c.control;
    EXPECT_EQ(details().requests[0].value, expected) << c.control;
    EXPECT_EQ(details().requests[0].contextKind, c.contextKind) << c.control;
    EXPECT_EQ(details().requests[0].valueKind, c.valueKind) << c.control;
    // Unloading after each case lets the next double-click load frmJkn anew.
    forms::unloadIfLoaded("frmJkn");
  }
  // List4 row 0 is the newest draw, the same number the Label43 case cut down to "7".
  EXPECT_EQ(number, "2037");
}

TEST_F(TableSide, AListDrillDownKeepsItsRowAloneAndClosesAGridOfOneDraw) {
  ASSERT_TRUE(ua::doubleClickRow("frmKosu", "List10", 3).done());
  EXPECT_TRUE(forms::isLoaded("frmJkn"));
  // A drill-down keeps only its own column's row selected; the other columns are not synchronised.
  EXPECT_EQ(list("List10").listIndex(), 3);
  EXPECT_EQ(list("List4").listIndex(), -1);
  forms::unloadIfLoaded("frmJkn");

  // A value only the double-clicked draw has: the grid's header, one draw, end row.
  details().gridRows = 3;
  ASSERT_TRUE(ua::doubleClickRow("frmKosu", "List4", 2).done());
  // Such a grid closes the details window again, and the count window stays shown with state 1.
  EXPECT_FALSE(forms::isLoaded("frmJkn"));
  EXPECT_TRUE(count().isShown());
  EXPECT_EQ(g.gCountWindowState, 1);
  // 新規 keeps such a draw shown.
  ASSERT_TRUE(ua::doubleClickRow("frmKosu", "List12", 2).done());
  EXPECT_TRUE(forms::isLoaded("frmJkn"));
}

TEST_F(TableSide, ADoubleClickWithNoRowSelectedDoesNothing) {
  // With no row selected, a double-click sends no request and leaves the list flag at 0.
  list("List10").setListIndex(-1);
  ASSERT_TRUE(ua::doubleClick("frmKosu", "List10").done());
  EXPECT_TRUE(details().requests.empty());
  EXPECT_EQ(g.gDetailsFromList, 0);
  ASSERT_TRUE(ua::clickRow("frmKosu", "List2", 5).done());
  // The next row click still synchronises all columns as usual.
  EXPECT_EQ(selection(), std::vector<int>(11, 5)) << "the next click synchronises";
}

TEST_F(TableSide, TheMoonAgeAsksHowToMatchAndAHeadValueNoRowHasIsRefused) {
  // The No answer to the moon-age question is sent on as moonAgeExactMatch 0.
  answer(MsgResult::No);
  ASSERT_TRUE(ua::doubleClickRow("frmKosu", "List11", 0).done());
  EXPECT_EQ(lastBox(), "月齢を完全一致で絞り込みますか？");
  ASSERT_EQ(details().requests.size(), 1u);
  EXPECT_EQ(details().requests[0].contextKind, 14);
  EXPECT_EQ(details().requests[0].valueKind, 4);
  EXPECT_EQ(details().requests[0].moonAgeExactMatch, 0);
  forms::unloadIfLoaded("frmJkn");
  // Cancel on the question drops the request, so the count stays at one.
  answer(MsgResult::Cancel);
  ASSERT_TRUE(ua::doubleClick("frmKosu", "Label69").done());
  EXPECT_EQ(details().requests.size(), 1u);

  // A branch no listed row has is refused with a message, and the drill-down flag is released.
  label("Label67").setCaption(" ?");
  answer(MsgResult::Ok);
  ASSERT_TRUE(ua::doubleClick("frmKosu", "Label67").done());
  EXPECT_EQ(lastBox(), "リストに一致するデータがありません。");
  EXPECT_EQ(g.gDrillDownBusy, 0);
}

TEST_F(TableSide, AnAnalysisRowAsksForItsCategory) {
  struct Case {
    int view, row;
    const char* value;
    int contextKind, valueKind;
  };
  // The value sent is the category a row stands for: number 7, sum 30, or the split's text.
  const Case cases[] = {{kNumbersView, 6, "7", 3, 3}, {kIntervalView, 25, "30", 7, 2}, {kOddEvenView, 3, "奇数３偶数３", 8, 0}};
  for (const Case& c : cases) {
    chooseView(c.view);
    details().requests.clear();
    ASSERT_TRUE(ua::doubleClick("frmKosu", "lblB(" + std::to_string(c.row) + ")").done());
    ASSERT_EQ(details().requests.size(), 1u) << c.value;
    EXPECT_EQ(details().requests[0], (StandInDetailsWindow::Request{c.value, c.contextKind, c.valueKind, 0}));
    forms::unloadIfLoaded("frmJkn");
  }
  // A row of the view with no draw.
  chooseView(kIntervalView);
  answer(MsgResult::Ok);
  // A used row whose category has no draw is refused with a message.
  ASSERT_TRUE(ua::doubleClick("frmKosu", "lblH(0)").done());  // an interval sum of 5
  EXPECT_EQ(lastBox(), "データがありません。");
}

// --- pop-up sources ---------------------------------------------------------------------------------------

TEST_F(TableSide, PopupItemsAndSources) {
  // The items shown (separators are not listed).
  auto lastItems = [this] { return front.popups().empty() ? std::vector<std::string>{} : front.popups().back().items; };
  // A list without a selected row: no menu, the source set.
  ASSERT_TRUE(ua::rightClick("frmKosu", "List3").done());
  EXPECT_TRUE(front.popups().empty());
  EXPECT_EQ(g.gPopupSource, 103);

  ASSERT_TRUE(ua::clickRow("frmKosu", "List2", 0).done());
  ASSERT_TRUE(ua::rightClick("frmKosu", "List2").done());
  // The menu items depend on the column and row: here List2 at row 0 shows no mnuUp, and List9 at
  // row 99 shows no mnuDown.
  EXPECT_EQ(lastItems(), (std::vector<std::string>{"mnuDown", "mnuJkn"}));
  EXPECT_EQ(g.gPopupSource, 102);
  ASSERT_TRUE(ua::rightClick("frmKosu", "List4").done());
  EXPECT_EQ(lastItems(), (std::vector<std::string>{"mnuUp", "mnuDown", "mnuJkn"}));
  EXPECT_EQ(g.gPopupSource, 104);
  ASSERT_TRUE(ua::clickRow("frmKosu", "List9", 99).done());
  ASSERT_TRUE(ua::rightClick("frmKosu", "List9").done());
  EXPECT_EQ(lastItems(), (std::vector<std::string>{"mnuUp", "mnuJkn"}));
  EXPECT_EQ(g.gPopupSource, 126);

  const std::size_t menus = front.popups().size();
  // Right-clicking the draw-numbers column never adds a menu.
  ASSERT_TRUE(ua::rightClick("frmKosu", "List1").done());
  EXPECT_EQ(front.popups().size(), menus) << "出目 has no pop-up";

  // A previous-row label: the table cleared, the details item alone.
  ASSERT_TRUE(ua::rightClick("frmKosu", "Label55").done());
  // A right-click on a previous-row label clears every column's selection.
  EXPECT_EQ(selection(), std::vector<int>(11, -1));
  EXPECT_EQ(lastItems(), (std::vector<std::string>{"mnuJkn"}));
  EXPECT_EQ(g.gPopupSource, 133);

  // An analysis row: the request prepared, the details item alone.
  ASSERT_TRUE(ua::rightClick("frmKosu", "lblH(9)").done());
  EXPECT_EQ(g.gPopupSource, 146);
  // A right-click on an analysis row stores the request that a double-click would send; row 9 of
  // the number view is 10, with kinds 3 and 3.
  EXPECT_EQ(g.gDetailsConditionValue, "10");
  EXPECT_EQ(g.gDetailsContextKind, 3);
  EXPECT_EQ(g.gDetailsValueKind, 3);
  EXPECT_EQ(lastItems(), (std::vector<std::string>{"mnuJkn"}));
  chooseView(kIntervalView);
  ASSERT_TRUE(ua::rightClick("frmKosu", "lblB(37)").done());
  EXPECT_EQ(g.gPopupSource, 147);
  const std::size_t shown = front.popups().size();
  // Row 38 is past the interval view's last row, so no menu is added.
  ASSERT_TRUE(ua::rightClick("frmKosu", "lblB(38)").done());
  EXPECT_EQ(front.popups().size(), shown) << "a row the view does not use";
}

TEST_F(TableSide, ANextDrawLabelWhoseValueNoRowHasOffersNoMenu) {
  // 2038: a listed draw number ends in 8 among the newest 100.
  ASSERT_TRUE(ua::rightClick("frmKosu", "Label38").done());
  ASSERT_EQ(front.popups().size(), 1u);
  // The next-draw label's menu shows no mnuUp.
  EXPECT_EQ(front.popups().back().items, (std::vector<std::string>{"mnuDown", "mnuJkn"}));
  EXPECT_EQ(g.gPopupSource, 124);
  label("Label67").setCaption(" ?");
  answer(MsgResult::Ok);
  // A value that no row has gives a message instead of a menu, so the count of menus stays at one.
  ASSERT_TRUE(ua::rightClick("frmKosu", "Label67").done());
  EXPECT_EQ(lastBox(), "目的のデータが見つかりません。");
  EXPECT_EQ(front.popups().size(), 1u);
}

// --- weekday filters ----------------------------------------------------------------------------------------

TEST_F(TableSide, TheDayButtonsKeepTheRowsOfADay) {
  answer(MsgResult::Ok);
  // Command6 keeps only the Monday rows; List6 is the weekday column.
  ASSERT_TRUE(click("frmKosu", "Command6"));
  EXPECT_EQ(lastBox(), "月データを取得しました。");
  const auto days = items("List6");
  ASSERT_FALSE(days.empty());
  for (const std::string& d : days) EXPECT_EQ(d, "月");
  EXPECT_EQ(kosu("Label31", "caption"), "月データ");
  EXPECT_EQ(kosu("Label30", "caption"), "データ数：" + std::to_string(days.size()));
  EXPECT_EQ(kosu("Label43", "caption"), " 2037") << "the head rows keep the two newest draws";
  // gWeekdayData records that a day filter is on, and Command7 sets it back to 0 along with the
  // full 100 rows.
  EXPECT_EQ(g.gWeekdayData, 1);
  EXPECT_TRUE(count().isShown());
  EXPECT_EQ(g.gCommandBusy, 0);

  // The set shown again does nothing.
  const int boxes = boxCount();
  // Showing the same set again raises no message box.
  ASSERT_TRUE(click("frmKosu", "Command6"));
  EXPECT_EQ(boxCount(), boxes);

  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command7"));
  EXPECT_EQ(lastBox(), "月木データを取得しました。");
  EXPECT_EQ(list("List4").listCount(), 100);
  EXPECT_EQ(g.gWeekdayData, 0);
}

// A range of weekly Thursday draws only: the first 200, read the day after the 200th.
class ThursdayDrawsOnly : public TableSide {
 protected:
  // Calls CountWindowTest::SetUp and skips OpenCountWindow, so the window is not opened here; each
  // test opens it itself, and the details form is registered again because TableSide::SetUp is
  // skipped too.
  void SetUp() override {
    CountWindowTest::SetUp();
    forms::registerForm<StandInDetailsWindow>();
    // The clock is set to the day after the 200th draw, at 14:00.
    const DateTime after = realDraws()[199].date.addDays(1);
    setClock(after.year(), after.month(), after.day(), 14, 0);
    // Both history texts hold the first 200 draws.
    g.gDrawHistoryText = g.gWorkingDrawText = historyOf(200);
    g.gTotalDrawCount = 200;
    g.gListedDrawCount = 200;
    g.gDataRangeMode = 0;
    prcComputeDrawSums();
  }
  // Builds the text newest first: each record is a leading comma, then every number in two digits
  // followed by a comma, then CRLF.
  static std::string historyOf(int draws) {
    std::string text;
    for (int i = draws - 1; i >= 0; --i) {
      std::string record = ",";
      for (int n : realDraws()[static_cast<std::size_t>(i)].n) record += num::format00(n) + ",";
      text += record + "\r\n";
    }
    return text;
  }
};

// Each case opens the window by another route; when the Monday filter keeps no row, the window
// goes back to the form that route came from.
TEST_F(ThursdayDrawsOnly, AMondayFilterThatKeepsNoRowGoesBackAsItsMessageSays) {
  struct Case {
    bool ignoreSum;
    const char* message;
    const char* earlier;
  };
  const Case cases[] = {{false, "月データを取得の際にエラーしました、「総数決定画面」に戻ります。", "frmSosu"},
                        {true, "月データを取得の際にエラーしました、「データ数決定画面」に戻ります。", "frmData"}};
  for (const Case& c : cases) {
    if (c.ignoreSum)
      openFromDataWindow();
    else
      openFromSumWindow(130);
    // Every row is a Thursday, so the Monday filter keeps nothing.
    ASSERT_TRUE(count().isShown()) << c.earlier;
    ASSERT_EQ(list("List6").list(0), "木");
    front.clearLogs();
    answer(MsgResult::Ok);
    ASSERT_TRUE(click("frmKosu", "Command6"));
    ASSERT_EQ(boxCount(), 1) << c.earlier;
    EXPECT_EQ(lastBox(), c.message);
    EXPECT_TRUE(forms::findLoadedForm(c.earlier) && forms::findLoadedForm(c.earlier)->isShown()) << c.earlier;
    EXPECT_TRUE(forms::isLoaded("frmKosu"));
    // Going back leaves frmKosu loaded but hidden, with List4 emptied and the returning flag set.
    EXPECT_FALSE(count().isShown());
    EXPECT_EQ(list("List4").listCount(), 0);
    EXPECT_EQ(g.gReturningBack, 1);
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_EQ(g.gStopProcessing, 0);
    // The next pass loads the window anew.
    g.gClosingCountWindow = 1;
    count().unload();
    g.gReturningBack = 0;
    g.gCountWindowState = 0;
  }
}

// --- CSV and help -----------------------------------------------------------------------------------------

TEST_F(TableSide, ACsvExportWritesTheListedRowsSixteenFieldsALine) {
  // One OK each for Command5's message and the export's message.
  answer(MsgResult::Ok, 2);
  ASSERT_TRUE(click("frmKosu", "Command5"));
  ASSERT_TRUE(click("frmKosu", "Command14"));
  EXPECT_EQ(lastBox(), "CSVファイルを日付時間のファイル名で出力しました。");
  EXPECT_EQ(count().mCsvWritten, 1);
  // The file name is taken from the clock that the fixture set.
  const std::string text = fileText("DataFolder/CSVデータ_B_25_09_26_14_00_00.csv");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines;
  // Splits on CRLF; text after a final CRLF would not form a line, and the check above makes sure
  // the file ends with one.
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  // One header line, then one line for each List4 row.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(list("List4").listCount()) + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // 15 commas on every line, the header included, give 16 fields.
    EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 15) << lines[i];
    if (i > 0) {
      // Each data line starts with its List4 row, in list order.
      EXPECT_EQ(lines[i].substr(0, lines[i].find(',')), list("List4").list(static_cast<int>(i - 1)));
    }
    if (i > 0) {
      // After Command5 every exported row has a 木 field.
      EXPECT_NE(lines[i].find(",木,"), std::string::npos) << lines[i];
    }
  }
  // The window is enabled again after the export.
  EXPECT_TRUE(count().enabled());
}

TEST_F(TableSide, ACsvExportWithoutTheDataFolderFailsAndLeavesTheWindowEnabled) {
  // Removing the data folder makes the write fail.
  std::filesystem::remove_all(file("DataFolder"));
  answer(MsgResult::Ok);
  ASSERT_TRUE(click("frmKosu", "Command14"));
  EXPECT_EQ(lastBox(), "CSV出力に失敗しました。");
  EXPECT_EQ(front.messageBoxes().back().style, forms::kWarning);
  // A failed export records no write and still re-enables the window and releases the busy flag.
  EXPECT_EQ(count().mCsvWritten, 0);
  EXPECT_TRUE(count().enabled());
  EXPECT_EQ(g.gCommandBusy, 0);
}

}  // namespace
}  // namespace kz::testing
