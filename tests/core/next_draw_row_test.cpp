/*
 * Tests the next-draw date rule and the code that writes rokuyō and moon age into the sum and
 * count windows. nextDrawDate gets clock times with the manual-add flag passed in and out.
 * prcShowNextDrawInfo reads the newest row's number and branch from Label115/Label121, which
 * newestRow seeds, and fills Label136–Label141. prcFillRokuyo and prcFillMoonAge write either to
 * the count window's single labels at gNextDrawTarget 2 or to list columns chosen by
 * gSumWindowState and gCountWindowState. Failures show up in gStopProcessing, waitWindowCloses and
 * boxes().
 */
#include "core/next_draw_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/draw_attributes.h"
#include "core/lunar_calendar.h"
#include "core/window_access.h"
#include "count_window/frm_kosu.h"
#include "module_fixture.h"
#include "sum_window/frm_sosu.h"

namespace kz {
namespace {

using testing::Box;

// Time defaults to noon. fromParts' result is dereferenced without a check, so every case must
// name a real date and time.
DateTime at(int y, int m, int d, int hh = 12, int nn = 0) { return *DateTime::fromParts(y, m, d, hh, nn); }
std::string ymd(DateTime d) { return dt::format(d, "yyyy/mm/dd"); }

// Expected values come from the same lunar lookup the code uses, so these tests check where a
// value lands, not the calendar itself.
std::string rokuyoOn(int y, int m, int d) { return prcRokuyoName(lunarDateOf(at(y, m, d))->rokuyo); }
// Moon age is the lunar day minus one: lunar day 1 gives "0".
std::string moonAgeOn(int y, int m, int d) { return std::to_string(lunarDateOf(at(y, m, d))->day - 1); }

class NextDrawRow : public testing::ModuleFixture {
 protected:
  // The handler-less table forms are registered after the base set-up so that forms::instance can
  // create them on first use.
  void SetUp() override {
    ModuleFixture::SetUp();
    forms::registerForm<SumTable>();
    forms::registerForm<CountTable>();
  }
  // The sum window's table and head rows, without the window's own load.
  using SumTable = testing::WithoutHandlers<sum_window::frmSosu>;
  forms::Form& sum() { return forms::instance<SumTable>(); }
  // Controls are looked up by window name and id, the same path core::windowLabel gives the code
  // under test.
  static forms::Label& sumLabel(std::string_view id) { return core::windowLabel("frmSosu", id); }
  static forms::ListBox& sumList(std::string_view id) { return core::windowList("frmSosu", id); }
  using CountTable = testing::WithoutHandlers<count_window::frmKosu>;
  count_window::frmKosu& count() { return forms::instance<CountTable>(); }
  // Captions carry the leading space the window writes, so " 1234" and " 未" look like a real
  // newest row.
  void newestRow(const char* number, const char* branch) {
    sumLabel("Label115").setCaption(number);
    sumLabel("Label121").setCaption(branch);
  }
};

TEST_F(NextDrawRow, NextDrawDateByDayTimeAndManualAdd) {
  struct Case {
    DateTime now;
    std::uint8_t closedBefore;
    const char* next;
    std::uint8_t closedAfter;
  };
  // Each case gives the clock, the flag on entry, the expected date and the flag on exit. With the
  // flag at 1, Monday 18:30 already moves on to Thursday; with it at 0, Monday's draw is kept
  // until Tuesday 13:06.
  const Case cases[] = {
      {at(2024, 1, 15, 18, 29), 1, "2024/01/15", 1},  // Monday before the draw
      {at(2024, 1, 15, 18, 30), 1, "2024/01/18", 1},  // Monday evening, result added by hand
      {at(2024, 1, 15, 18, 30), 0, "2024/01/15", 0},
      {at(2024, 1, 16, 13, 5), 0, "2024/01/15", 0},   // Tuesday: Monday's result is not out yet
      {at(2024, 1, 16, 13, 6), 0, "2024/01/18", 0},
      {at(2024, 1, 16, 9, 0), 1, "2024/01/18", 1},
      {at(2024, 1, 17, 9, 0), 1, "2024/01/18", 0},    // Wednesday clears the flag
      {at(2024, 1, 18, 18, 30), 1, "2024/01/22", 1},  // Thursday evening, added by hand
      {at(2024, 1, 18, 20, 0), 0, "2024/01/18", 0},
      {at(2024, 1, 19, 12, 0), 0, "2024/01/18", 0},   // Friday morning
      {at(2024, 1, 19, 13, 6), 0, "2024/01/22", 0},
      {at(2024, 1, 20, 9, 0), 1, "2024/01/22", 0},    // Saturday
      {at(2024, 1, 21, 9, 0), 1, "2024/01/22", 0},    // Sunday
      {at(2024, 1, 1, 10, 0), 0, "2024/01/04", 0},    // Monday 01/01 has no draw
      {at(2018, 12, 27, 18, 30), 1, "2019/01/07", 1}, // 12/31 and 01/03 are passed over
      {at(2020, 1, 3, 14, 0), 0, "2020/01/09", 0},    // past 2020/01/06
      {at(2020, 1, 7, 10, 0), 0, "2019/12/30", 0},    // Tuesday morning: the last draw before today
  };
  for (const Case& c : cases) {
    // The flag is copied because nextDrawDate takes it by reference and may clear it; the copy is
    // then compared with closedAfter.
    std::uint8_t closed = c.closedBefore;
    EXPECT_EQ(ymd(nextDrawDate(c.now, closed)), c.next) << dt::format(c.now, "yyyy/mm/dd hh:nn");
    EXPECT_EQ(closed, c.closedAfter) << dt::format(c.now, "yyyy/mm/dd hh:nn");
  }
}

TEST_F(NextDrawRow, FillsTheSumWindowsNextDrawLabels) {
  clock->set(at(2024, 1, 1, 10, 0));  // D = Thursday 2024/01/04, seven days after 2023/12/28
  // The number " 1234" must come back as " 1235" in Label136, one more than the newest row.
  newestRow(" 1234", " 未");
  prcShowNextDrawInfo();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(sumLabel("Label136").caption(), " 1235");
  EXPECT_EQ(sumLabel("Label137").caption(), " 24/01/04");
  EXPECT_EQ(sumLabel("Label138").caption(), " 木");
  EXPECT_EQ(sumLabel("Label139").caption(), " 寅");  // 未 (8) + 7 = 15 -> 3
  EXPECT_EQ(sumLabel("Label140").caption(), " " + rokuyoOn(2024, 1, 4));
  EXPECT_EQ(sumLabel("Label141").caption(), " " + moonAgeOn(2024, 1, 4));
  // The call leaves gNextDrawTarget at 0, so later fills go to the list columns and not to single
  // labels.
  EXPECT_EQ(g.gNextDrawTarget, 0);
  EXPECT_TRUE(boxes().empty());
  // The count window and the table columns stay as they were.
  EXPECT_EQ(count().Label68->caption(), "");
  EXPECT_EQ(sumList("List5").listCount(), 0);
}

TEST_F(NextDrawRow, BranchMovesOnFromTheNewestRowBySpan) {
  struct Case {
    const char* newestBranch;
    DateTime now;  // Wednesday: span 3 (Monday to Thursday); Sunday: span 4
    const char* next;
  };
  const Case cases[] = {
      {" 亥", at(2024, 1, 17), " 寅"},  // 12 + 3 = 15 -> 3
      {" 戌", at(2024, 1, 21), " 寅"},  // 11 + 4 = 15 -> 3
      {" 未", at(2024, 1, 21), " 亥"},  // 8 + 4 = 12, not reduced
      {"", at(2024, 1, 17), " 寅"},     // no branch counts as 亥
      {"   子", at(2024, 1, 17), " 卯"},
      {" 子", at(2018, 12, 27, 19, 0), " 亥"},  // span 11 (to 2019/01/07); 1 + 11
      {" 丑", at(2019, 12, 30, 19, 0), " 亥"},  // span 10 (to 2020/01/09); 2 + 10
  };
  for (const Case& c : cases) {
    // Set again on every pass because nextDrawDate may clear it, as the Wednesday cases do, and
    // one case must not leak into the next.
    g.gManualAddClosed = 1;
    clock->set(c.now);
    newestRow(" 10", c.newestBranch);
    prcShowNextDrawInfo();
    EXPECT_EQ(g.gStopProcessing, 0);
    // Example: 亥 is 12, and Wednesday's span to Thursday is 3, so 12 + 3 = 15 wraps to 3, 寅.
    EXPECT_EQ(sumLabel("Label139").caption(), c.next) << c.newestBranch << " " << ymd(c.now);
  }
}

TEST_F(NextDrawRow, ANewestRowWithoutANumberIsReported) {
  clock->set(at(2024, 1, 17));
  for (const char* bad : {"", " ", " abc"}) {
    g.gStopProcessing = 0;
    front.clearLogs();
    newestRow(bad, " 子");
    // Set to 1 beforehand so the check below shows that the failing call resets it.
    g.gNextDrawTarget = 1;
    prcShowNextDrawInfo();
    EXPECT_EQ(g.gStopProcessing, 1) << bad;
    EXPECT_EQ(g.gNextDrawTarget, 0);
    EXPECT_EQ(boxes(), (std::vector<Box>{{48, "次回の予定を表示中にエラーしました。"}})) << bad;
  }
  // Each of the three failing calls closes the wait window once.
  EXPECT_EQ(waitWindowCloses, 3);

  g.gStopProcessing = 0;
  // With a quit already requested, the call stops at once and shows no box.
  g.gQuitRequested = 1;
  front.clearLogs();
  prcShowNextDrawInfo();
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(NextDrawRow, ARokuyoFailureSkipsTheMoonAgeSilently) {
  clock->set(at(2050, 1, 5));  // Wednesday: D = 2050/01/06, beyond the lunar table
  newestRow(" 2000", " 子");
  // Seeded with " 9" so the check below shows that the moon age is not written once the rokuyō
  // fails.
  sumLabel("Label141").setCaption(" 9");
  prcShowNextDrawInfo();
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(g.gNextDrawTarget, 0);
  EXPECT_EQ(sumLabel("Label137").caption(), " 50/01/06");
  // No rokuyō is found for a date beyond the lunar table, so this label shows nothing.
  EXPECT_EQ(sumLabel("Label140").caption(), "");
  EXPECT_EQ(sumLabel("Label141").caption(), " 9");
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(NextDrawRow, CountWindowLabelsAtTargetTwo) {
  // At target 2 the date is read from the count window's Label65, and results go to Label68 and
  // Label69.
  count().Label65->setCaption(" 24/05/16");
  g.gNextDrawTarget = 2;
  prcFillRokuyo();
  prcFillMoonAge();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(count().Label68->caption(), " " + rokuyoOn(2024, 5, 16));
  EXPECT_EQ(count().Label69->caption(), " " + moonAgeOn(2024, 5, 16));
  EXPECT_EQ(sumLabel("Label140").caption(), "");

  // Without a lunar date the rokuyō is left alone and the moon age shows 0.
  count().Label65->setCaption(" 50/01/06");
  prcFillRokuyo();
  EXPECT_EQ(g.gStopProcessing, 1);
  // The failing rokuyō keeps the caption written by the first call.
  EXPECT_EQ(count().Label68->caption(), " " + rokuyoOn(2024, 5, 16));
  g.gStopProcessing = 0;
  prcFillMoonAge();
  EXPECT_EQ(g.gStopProcessing, 1);
  // With no lunar date the moon age is written as " 0" and the stop flag is still raised.
  EXPECT_EQ(count().Label69->caption(), " 0");
  EXPECT_EQ(waitWindowCloses, 2);
}

class ColumnFills : public NextDrawRow {
 protected:
  // Makes the fixture's static helper reachable by unqualified name from the tests below.
  static void setItems(forms::ListBox& list, const std::vector<std::string>& items) {
    ModuleFixture::setItems(list, items);
  }
  // Three listed rows in the lists' yy/mm/dd form; the helpers below give their expected rokuyō
  // and ages in the same order.
  const std::vector<std::string> dates{"24/05/16", "24/05/13", "24/05/09"};
  std::vector<std::string> rokuyo() const {
    return {rokuyoOn(2024, 5, 16), rokuyoOn(2024, 5, 13), rokuyoOn(2024, 5, 9)};
  }
  std::vector<std::string> ages() const {
    return {moonAgeOn(2024, 5, 16), moonAgeOn(2024, 5, 13), moonAgeOn(2024, 5, 9)};
  }
};

TEST_F(ColumnFills, EachFillChoosesItsWindowByItsOwnFlag) {
  struct Case {
    std::uint8_t sumState, countState;
    bool rokuyoInSum, moonInCount;
  };
  const Case cases[] = {
      {1, 0, true, false}, {2, 0, true, false}, {0, 1, false, true},
      {0, 0, false, false},  // neither: rokuyō to the count window, moon age to the sum window
      {2, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sumState) + "/" + std::to_string(c.countState));
    // Both windows are unloaded so that each case starts from columns left empty by the one
    // before.
    sum().unload();
    count().unload();
    // Dates are put in both windows' date lists because the fills may read from either one.
    setItems(sumList("List8"), dates);
    setItems(*count().List5, dates);
    g.gSumWindowState = c.sumState;
    g.gCountWindowState = c.countState;
    g.gListedDrawCount = 3;
    prcFillRokuyo();
    prcFillMoonAge();
    EXPECT_EQ(g.gStopProcessing, 0);
    // The rokuyō goes to the sum window's List5 when gSumWindowState is non-zero, and to the count
    // window's List10 otherwise.
    EXPECT_EQ(items(sumList("List5")), c.rokuyoInSum ? rokuyo() : std::vector<std::string>{});
    EXPECT_EQ(items(*count().List10), c.rokuyoInSum ? std::vector<std::string>{} : rokuyo());
    // The moon age goes to the count window's List11 when gCountWindowState is non-zero, and to
    // the sum window's List9 otherwise.
    EXPECT_EQ(items(*count().List11), c.moonInCount ? ages() : std::vector<std::string>{});
    EXPECT_EQ(items(sumList("List9")), c.moonInCount ? std::vector<std::string>{} : ages());
  }
}

TEST_F(ColumnFills, WalkOnlyTheListedRowsAndOverwriteInPlace) {
  setItems(sumList("List8"), dates);
  setItems(sumList("List5"), {"x", "y", "z", "w"});
  g.gSumWindowState = 1;
  g.gListedDrawCount = 2;
  prcFillRokuyo();
  // With two listed rows only the first two items are overwritten; "z" and "w" stay as they were.
  EXPECT_EQ(items(sumList("List5")), (std::vector<std::string>{rokuyo()[0], rokuyo()[1], "z", "w"}));

  // With no listed rows both fills do nothing and raise no stop.
  g.gListedDrawCount = 0;
  sumList("List9").clear();
  prcFillRokuyo();
  prcFillMoonAge();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(sumList("List9").listCount(), 0);
}

TEST_F(ColumnFills, ADateBeyondTheCalendarStopsTheRokuyoButNotTheMoonAge) {
  setItems(sumList("List8"), {"49/12/30", "50/01/03", "49/12/23"});
  setItems(sumList("List5"), {"a", "b", "c"});
  g.gSumWindowState = 1;
  g.gListedDrawCount = 3;
  prcFillRokuyo();
  EXPECT_EQ(g.gStopProcessing, 1);
  // 50/01/03 has no lunar date: the rokuyō walk stops at that row and leaves "b" and "c".
  EXPECT_EQ(items(sumList("List5")), (std::vector<std::string>{rokuyoOn(2049, 12, 30), "b", "c"}));
  g.gStopProcessing = 0;
  prcFillMoonAge();
  EXPECT_EQ(g.gStopProcessing, 1);
  // The moon-age walk writes "0" for the same row and goes on to the third.
  EXPECT_EQ(items(sumList("List9")), (std::vector<std::string>{moonAgeOn(2049, 12, 30), "0", moonAgeOn(2049, 12, 23)}));
  EXPECT_EQ(waitWindowCloses, 2);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ColumnFills, AStopEndsTheRokuyoWalkAfterItsRowOnly) {
  setItems(*count().List5, dates);
  g.gListedDrawCount = 3;
  int pumped = 0;
  front.setPumpHook([&] {
    // Pump 3 falls in row 1, so row 1 is still written before the walk ends, giving two items.
    if (++pumped == 3) g.gStopProcessing = 1;  // during row 1 (one pump at the start, one per row)
  });
  prcFillRokuyo();
  EXPECT_EQ(items(*count().List10), (std::vector<std::string>{rokuyo()[0], rokuyo()[1]}));
  // A stop raised from outside does not close the wait window.
  EXPECT_EQ(waitWindowCloses, 0);

  // A non-zero count-window state sends the moon age to the count window's List11.
  g.gCountWindowState = 1;
  prcFillMoonAge();  // the moon-age walk does not look at the flags
  EXPECT_EQ(items(*count().List11), ages());
}

}  // namespace
}  // namespace kz
