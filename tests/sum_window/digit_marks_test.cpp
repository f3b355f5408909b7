// The statistics frame's marks and single lotteries in the window: toggles, clears, and a
// lottery's course (window disabled, caption suffix, please-wait window, one mark), its
// messages, and one lottery per mouse click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sum_window/single_lottery.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

using sum_window::kLotteryCaptionSuffix;
using sum_window::kMarked;
using sum_window::kUnmarked;

// Builds a 20-row table and watches each lottery through the pump hook.
class DigitMarksInTheWindow : public SumWindowTest {
 protected:
  void SetUp() override {
    SumWindowTest::SetUp();
    g.gRandomDegree = 1;
    ASSERT_NO_FATAL_FAILURE(buildTable(20));
    caption = sum().caption();
    // Watches every lottery: how many ran and what the window looked like meanwhile.
    front.setPumpHook([this] {
      // A lottery is counted as running while the caption carries the lottery suffix.
      const bool running = sum().caption() == caption + std::string(kLotteryCaptionSuffix);
      // Only the first pump of each run counts a lottery and records whether the window was
      // disabled under the please-wait window.
      if (running && !inLottery) {
        ++lotteries;
        disabledWhileRunning = !sum().enabled() && forms::isLoaded("frmWait");
      }
      inLottery = running;
      // The pump number keeps rising across lotteries until a test resets it.
      if (running && onLotteryPump) onLotteryPump(++lotteryPumps);
    });
  }
  forms::Color colour(std::string_view id) { return label(id).backColor(); }
  // Writes the given text into each count label's caption.
  void setCounts(const std::vector<std::pair<const char*, const char*>>& counts) {
    for (const auto& [id, count] : counts) label(id).setCaption(count);
  }
  // After any lottery: the window as it was before.
  void expectTidy() {
    EXPECT_EQ(sum().caption(), caption);
    EXPECT_TRUE(sum().interactive());
    EXPECT_FALSE(forms::isLoaded("frmWait"));
    EXPECT_EQ(list("lstTndk").listCount(), 0);
    EXPECT_EQ(g.gCommandBusy, 0);
    EXPECT_EQ(g.gStopProcessing, 0);
  }

  std::string caption;
  int lotteries = 0;
  int lotteryPumps = 0;
  bool inLottery = false;
  bool disabledWhileRunning = false;
  // Called with the pump number on each pump while a lottery runs.
  std::function<void(int)> onLotteryPump;
};

TEST_F(DigitMarksInTheWindow, ACaptionOrItsCountTogglesTheCountsMark) {
  ASSERT_TRUE(click("frmSosu", "Label7"));
  EXPECT_EQ(colour("lblMtb(0)"), kMarked);
  ASSERT_TRUE(click("frmSosu", "lblMtb(0)"));
  EXPECT_EQ(colour("lblMtb(0)"), kUnmarked);
  ASSERT_TRUE(click("frmSosu", "Label64"));
  EXPECT_EQ(colour("lblMid(9)"), kMarked);
  ASSERT_TRUE(click("frmSosu", "Label73"));
  EXPECT_EQ(colour("Label74"), kMarked);
  // A colour that is neither mark is treated as marked, so the toggle clears it.
  label("Label2").setBackColor(0x123456);
  ASSERT_TRUE(click("frmSosu", "Label1"));
  EXPECT_EQ(colour("Label2"), kUnmarked);
}

TEST_F(DigitMarksInTheWindow, EachClearButtonClearsItsGroupOnly) {
  // One label from each group is marked, so each clear can be seen to touch its own group only.
  for (const char* id : {"Label5", "lblMtb(3)", "lblMid(2)", "Label71"}) label(id).setBackColor(kMarked);
  ASSERT_TRUE(click("frmSosu", "Command20"));
  EXPECT_EQ(colour("lblMtb(3)"), kUnmarked);
  EXPECT_EQ(colour("lblMid(2)"), kMarked);
  ASSERT_TRUE(ua::accessKey("frmSosu", "A").done());
  EXPECT_EQ(colour("Label5"), kUnmarked);
  EXPECT_EQ(colour("Label71"), kMarked);

  g.gCommandBusy = 1;
  g.gDrillDownBusy = 1;
  // Under the guard the clear does nothing, but gDrillDownBusy is still reset.
  ASSERT_TRUE(click("frmSosu", "Command22"));
  EXPECT_EQ(colour("Label71"), kMarked);
  EXPECT_EQ(g.gDrillDownBusy, 0);
}

TEST_F(DigitMarksInTheWindow, ALotteryMarksTheOnlyCountThatCanBeDrawnAndClearsItsGroupFirst) {
  // Only Label71 has a count above zero, so the lottery must pick it.
  setCounts({{"Label68", "0"}, {"Label71", "4"}, {"Label74", "0"}});
  label("Label68").setBackColor(kMarked);
  label("lblMtb(0)").setBackColor(kMarked);
  ASSERT_TRUE(click("frmSosu", "Command17"));
  EXPECT_EQ(lotteries, 1);
  EXPECT_TRUE(disabledWhileRunning);
  EXPECT_EQ(colour("Label71"), kMarked);
  EXPECT_EQ(colour("Label68"), kUnmarked);
  // A mark in another group is left alone.
  EXPECT_EQ(colour("lblMtb(0)"), kMarked);
  EXPECT_TRUE(boxes().empty());
  expectTidy();
}

TEST_F(DigitMarksInTheWindow, TheUnitsDigitZeroIsItemTenAndNoPlaceholderIsMarked) {
  // Only the tenth item, lblMtb(9), has a count, so it is the one marked.
  for (int k = 0; k < 10; ++k) label("lblMtb(" + std::to_string(k) + ")").setCaption(k == 9 ? "3" : "0");
  ASSERT_TRUE(click("frmSosu", "Command15"));
  EXPECT_EQ(colour("lblMtb(9)"), kMarked);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(colour("lblMtb(" + std::to_string(k) + ")"), kUnmarked) << k;
  expectTidy();
}

TEST_F(DigitMarksInTheWindow, NoCountsSayNoDataAndMarkNothing) {
  setCounts({{"Label2", "0"}, {"Label5", "0"}});
  ASSERT_TRUE(click("frmSosu", "Command18"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{64, "データがありません。"}}));
  EXPECT_EQ(colour("Label2"), kUnmarked);
  EXPECT_EQ(colour("Label5"), kUnmarked);
  expectTidy();
}

// The counts add up to nine items. Pump 1 falls while the pool fills and pump 200 during the
// passes, and both cancels clear the whole group, including the Label74 mark set beforehand.
TEST_F(DigitMarksInTheWindow, ACancelWhileThePoolFillsOrDuringThePassesEndsWithTheGroupsMessage) {
  setCounts({{"Label68", "3"}, {"Label71", "4"}, {"Label74", "2"}});
  // The first pump of the lottery is the fill's; the passes come after the nine items.
  for (int cancelAt : {1, 200}) {
    SCOPED_TRACE(cancelAt);
    lotteryPumps = 0;
    onLotteryPump = [cancelAt](int pump) {
      if (pump == cancelAt) ua::click("frmWait", "Command1");
    };
    label("Label74").setBackColor(kMarked);
    ASSERT_TRUE(click("frmSosu", "Command17"));
    EXPECT_EQ(boxes().back(), (Box{64, "100の位の単独抽選でエラーまたは中止しました。"}));
    for (const char* id : {"Label68", "Label71", "Label74"}) EXPECT_EQ(colour(id), kUnmarked) << id;
    expectTidy();
  }
}

TEST_F(DigitMarksInTheWindow, OneLotteryPerMouseClickPerRightPressAndPerKey) {
  setCounts({{"Label2", "3"}, {"Label5", "0"}});
  // A mouse click, a right press and the space key each add exactly one lottery.
  ASSERT_TRUE(click("frmSosu", "Command18"));
  EXPECT_EQ(lotteries, 1);
  ASSERT_TRUE(ua::rightClick("frmSosu", "Command18").done());
  EXPECT_EQ(lotteries, 2);
  ASSERT_TRUE(ua::pressKey("frmSosu", "Command18", forms::keys::kSpace).done());
  EXPECT_EQ(lotteries, 3);
  EXPECT_EQ(colour("Label2"), kMarked);
  expectTidy();
}

}  // namespace
}  // namespace kz::testing
