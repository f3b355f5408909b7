/*
 * Checks the calendar procedures against the fixture's fixed clock and their use of the global
 * stop and quit flags: a failure returns 0, sets gStopProcessing to 1 and closes one wait window.
 */
#include "core/calendar_procs.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "module_fixture.h"

namespace kz {
namespace {

class CalendarProcs : public testing::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    // At 13:06 the expected latest draw is 1153; one minute earlier it is 1152.
    clock->set(*DateTime::fromParts(2017, 3, 3, 13, 6));
  }
};

TEST_F(CalendarProcs, MoonAgeFailureIsReportedThroughTheStopFlag) {
  EXPECT_EQ(prcMoonAgeOfDate("2017/03/27"), 29);
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(waitWindowCloses, 0);

  // The flag is cleared before each input, so every bad date must set it again.
  for (const char* bad : {"2050/01/01", "2017/02/30", ""}) {
    g.gStopProcessing = 0;
    EXPECT_EQ(prcMoonAgeOfDate(bad), 0) << bad;
    EXPECT_EQ(g.gStopProcessing, 1) << bad;
  }
  EXPECT_EQ(waitWindowCloses, 3);
}

TEST_F(CalendarProcs, ExpectedLatestDrawUsesTheClockAndTheStopFlags) {
  prcExpectedLatestDrawNumber();
  EXPECT_EQ(g.gExpectedLatestDraw, 1153);
  clock->set(*DateTime::fromParts(2017, 3, 3, 13, 5));
  prcExpectedLatestDrawNumber();
  EXPECT_EQ(g.gExpectedLatestDraw, 1152);

  // Quit requested at 13:05 lowers the expected draw once more, to 1151.
  g.gQuitRequested = 1;
  prcExpectedLatestDrawNumber();
  EXPECT_EQ(g.gExpectedLatestDraw, 1151);
}

TEST_F(CalendarProcs, WalksEndOnAStopButNotOnTheNoServerValue) {
  g.gStopProcessing = 2;  // "no server reached" is no stop request
  EXPECT_EQ(prcSkipNoDrawDates("2019/12/31"), "2020/01/09");
  EXPECT_EQ(prcPreviousDrawDay("2020/01/09"), "2019/12/30");
  // With a real stop, each walk ends after a single day step.
  g.gStopProcessing = 1;
  EXPECT_EQ(prcSkipNoDrawDates("2019/12/31"), "2020/01/01");
  EXPECT_EQ(prcPreviousDrawDay("2020/01/09"), "2020/01/08");
  EXPECT_EQ(prcSkipNoDrawDates("2019/12/30"), "2019/12/30");
}

}  // namespace
}  // namespace kz
