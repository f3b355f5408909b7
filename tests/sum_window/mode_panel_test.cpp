// The sum window's mode panel: the stored settings as the load shows them, with its clamps and
// gSumMode kept; the row colours, covers and the shuffle command of the selected mode; the
// clicks and spins that select a mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/variables.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

// Black marks the selected mode's row and grey every other row, for option captions and shaded
// labels alike.
constexpr forms::Color kBlack = 0x000000;
constexpr forms::Color kGrey = 0x808080;

class ModePanel : public SumWindowTest {
 protected:
  // Reads a setting by its name. The variable must exist, since the result is dereferenced without
  // a check.
  std::string value(std::string_view variable) { return *getVariable(variable); }
  // Returns the first of the eight Option1 buttons that is set, or -1 when none is.
  int selectedMode() {
    for (int k = 0; k < 8; ++k)
      if (sum().Option1(k)->value()) return k;
    return -1;
  }
  // The row colours, pictures and the shuffle command show mode k as the selected one.
  void expectModeShown(int k) {
    EXPECT_EQ(selectedMode(), k);
    EXPECT_EQ(g.gSumMode, k);
    for (int m = 0; m < 8; ++m) EXPECT_EQ(sum().Option1(m)->foreColor(), m == k ? kBlack : kGrey) << "Option1(" << m << ")";
    int m = 0;
    // Rows come in mode order, so the running index m is the mode of each row.
    for (const auto& row : sum_window::frmSosu::modeRowControls()) {
      for (const std::string& id : row.shaded)
        EXPECT_EQ(sum().control(id)->foreColor(), m == k ? kBlack : kGrey) << id;
      ++m;
    }
    // Each picture is hidden only in its own mode (0, 1 and 6), and Command8 is off only in mode
    // 7.
    EXPECT_EQ(sum().Picture1->visible(), k != 0);
    EXPECT_EQ(sum().Picture2->visible(), k != 1);
    EXPECT_EQ(sum().Picture3->visible(), k != 6);
    EXPECT_EQ(sum().Command8->enabled(), k != 7);
  }
};

TEST_F(ModePanel, StoredSettingsAreShownWithTheirClampsAndTheStoredModeStaysSelected) {
  struct Case {
    const char* variable;
    const char* stored;
    const char* label;
    const char* spin;
    const char* shown;
  };
  // Stored values out of range are pulled in on load: gSumRangeLow 20 comes up as 120 and
  // gSumRange2High 244 as 170, while 75 and 190 stay. The variable, the label and the spin all end
  // on the shown value.
  const Case cases[] = {
      {"gSumRangeLow", "20", "Label76", "UpDown1", "120"},   {"gSumRangeHigh", "250", "Label78", "UpDown2", "170"},
      {"gSumRange2Low", "75", "Label79", "UpDown3", "75"},   {"gSumRange2High", "190", "Label81", "UpDown4", "190"},
      {"gSumRange2High", "244", "Label81", "UpDown4", "170"}, {"gSumMode3Hundreds", "3", "Label82", "UpDown5", "1"},
      {"gSumMode3Ones", "9", "Label84", "UpDown6", "9"},     {"gSumMode5Tens", "12", "Label87", "UpDown8", "7"},
      {"gSumMode6Tens", "10", "Label91", "UpDown10", "5"},   {"gSumFixedTens", "10", "Label94", "UpDown12", "7"},
      {"gSumFixedOnes", "0", "Label95", "UpDown13", "0"},    {"gSumMode4Ones", "10", "Label113", "UpDown15", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " = " + c.stored);
    closeWindow();
    // Defaults are restored before each case, so only the one variable under test differs.
    prcSetDefaultSettings();
    g.gSumMode = 3;
    ASSERT_TRUE(setVariable(c.variable, c.stored));
    ASSERT_NO_FATAL_FAILURE(buildTable(20));
    EXPECT_EQ(value(c.variable), c.shown);
    EXPECT_EQ(label(c.label).caption(), c.shown);
    EXPECT_EQ(ua::read("frmSosu", c.spin, "Value"), c.shown);
    // Applying the settings at load leaves the stored mode 3 selected.
    expectModeShown(3);
  }
}

TEST_F(ModePanel, TheLoopCountKeepsAStoredValueTheSpinCannotTakeAndTurnsZeroIntoItsLowest) {
  struct Case {
    std::int32_t stored, kept;
    const char* spin;
  };
  // Zero becomes 200000 everywhere and 350000 fits the spin. 600000 stays in the variable and
  // label while the spin shows its top of 500000.
  for (const Case& c : {Case{0, 200000, "200000"}, Case{350000, 350000, "350000"}, Case{600000, 600000, "500000"}}) {
    closeWindow();
    g.gSumLoopCount = c.stored;
    ASSERT_NO_FATAL_FAILURE(buildTable(20));
    EXPECT_EQ(g.gSumLoopCount, c.kept);
    EXPECT_EQ(label("Label104").caption(), std::to_string(c.kept));
    EXPECT_EQ(ua::read("frmSosu", "UpDown14", "Value"), c.spin);
  }
  // The first step counts from the spin's end and selects no mode.
  g.gSumMode = 2;
  ASSERT_TRUE(ua::spin(*sum().UpDown14, -1).done());
  // The step counts from the spin's 500000, not from the stored 600000: 500000 - 10000 = 490000.
  EXPECT_EQ(g.gSumLoopCount, 490000);
  EXPECT_EQ(label("Label104").caption(), "490000");
  EXPECT_EQ(g.gSumMode, 2);
}

TEST_F(ModePanel, TheStoredParityPairsAreSelectedAndAModeOutsideTheEightSelectsNoneOfItsOwn) {
  // Each parity value picks the Option button of that index in its pair: 1, 0 and 1 here.
  g.gSumParity = 1, g.gSumRangeParity = 0, g.gSumDigitsParity = 1;
  g.gSumMode = 9;
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  EXPECT_TRUE(sum().Option2(1)->value());
  EXPECT_TRUE(sum().Option3(0)->value());
  EXPECT_TRUE(sum().Option4(1)->value());
  // Mode 9 is kept as stored even though no Option1 button stands for it.
  EXPECT_EQ(g.gSumMode, 9);
}

TEST_F(ModePanel, EveryPartOfARowSelectsItsMode) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  struct Case {
    const char* control;
    int mode;
  };
  // Value labels and frames select their row's mode too, for example Label76 for mode 1 and Frame6
  // for mode 0.
  const Case cases[] = {{"Label77", 1},  {"Label80", 2},  {"Label101", 6}, {"Label100", 7}, {"Label83", 3},
                        {"Label114", 4}, {"Label88", 5},  {"Picture1", 0}, {"Picture2", 1}, {"Picture3", 6},
                        {"Label93", 7},  {"Label76", 1},  {"Frame6", 0},   {"Option1(2)", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // A picture box is reached only while another mode covers its pair.
    if (c.mode == 0) {
      ASSERT_TRUE(click("frmSosu", "Label79"));
    }
    ASSERT_TRUE(click("frmSosu", c.control));
    expectModeShown(c.mode);
  }
}

TEST_F(ModePanel, AnOddEvenChoiceStoresItsParityAndSelectsItsMode) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  ASSERT_TRUE(click("frmSosu", "Label79"));
  // Picture2 is hidden in mode 1, so another mode is selected first to make it clickable.
  ASSERT_TRUE(click("frmSosu", "Picture2"));
  ASSERT_TRUE(click("frmSosu", "Option3(1)"));
  EXPECT_EQ(g.gSumRangeParity, 1);
  expectModeShown(1);
  ASSERT_TRUE(click("frmSosu", "Option3(0)"));
  EXPECT_EQ(g.gSumRangeParity, 0);
}

TEST_F(ModePanel, SpinningAGreyRowSelectsItAndALowEndAboveTheHighEndIsAccepted) {
  g.gSumMode = 2;
  g.gSumFixedTens = 7;
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  expectModeShown(2);
  // One step up on a grey row's spin stores 8 and also moves the selection from mode 2 to mode 7.
  ASSERT_TRUE(ua::spin(*sum().UpDown12, 1).done());
  EXPECT_EQ(g.gSumFixedTens, 8);
  EXPECT_EQ(label("Label94").caption(), "8");
  expectModeShown(7);

  ASSERT_TRUE(ua::setValue("frmSosu", "UpDown1", "200").done());
  ASSERT_TRUE(ua::setValue("frmSosu", "UpDown2", "150").done());
  // A low end of 200 above a high end of 150 is stored as it is.
  EXPECT_EQ(g.gSumRangeLow, 200);
  EXPECT_EQ(g.gSumRangeHigh, 150);
  EXPECT_EQ(label("Label76").caption(), "200");
  expectModeShown(1);
}

TEST_F(ModePanel, CodeSettingTheFixedSumRunsTheHandlersAsTheSumDistributionWindowNeeds) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  // Values set by code fire the same handlers as user changes, storing 0, 2 and 1 and showing
  // "021".
  sum().UpDown11->setValue(0);
  sum().UpDown12->setValue(2);
  sum().UpDown13->setValue(1);
  sum().Option1(7)->setValue(true);
  EXPECT_EQ((std::vector<int>{g.gSumFixedHundreds, g.gSumFixedTens, g.gSumFixedOnes}), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(label("Label93").caption() + label("Label94").caption() + label("Label95").caption(), "021");
  expectModeShown(7);
}

}  // namespace
}  // namespace kz::testing
