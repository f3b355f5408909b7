/*
 * Tests the shared program state. It covers FixedText padding and cutting, the bounds-checked
 * arrays with their own lower bounds, and the reset, clear and default routines. It also covers
 * the variable name table, reading and writing variables by name, the default end-of-program hook,
 * and where the remote stop code comes from. StateTest resets the state and the module hooks
 * before and after every test, so values written here do not leak between tests.
 */
#include "core/state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "core/variables.h"

namespace kz {
namespace {

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetState();
    resetModuleHooks();
  }
  void TearDown() override {
    resetState();
    resetModuleHooks();
  }
};

TEST_F(StateTest, FixedTextPadsCutsAndStartsWithZeroCharacters) {
  // A new FixedText holds N zero characters until its first assignment. Assignment pads with
  // spaces to N units and cuts longer text at N, counting UTF-16 units, so the five-unit デフォルト
  // gets five spaces.
  FixedText<10> t;
  EXPECT_EQ(t.str(), std::string(10, '\0'));
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc       "},
      {"0123456789", "0123456789"},
      {"0123456789X", "0123456789"},
      {"", "          "},
      {"デフォルト", "デフォルト     "},             // counted in UTF-16 units, not bytes
      {"あいうえおかきくけこさ", "あいうえおかきくけこ"},
  };
  for (const auto& [in, out] : cases) {
    t = in;
    EXPECT_EQ(t.str(), out) << in;
    // Comparison with == is against the padded text.
    EXPECT_TRUE(t == out);
  }
  // Construction pads like assignment does, and the string_view conversion yields the padded form.
  FixedText<3> copy("xy");
  EXPECT_EQ(std::string_view(copy), "xy ");
}

TEST_F(StateTest, ArraysKeepTheirBounds) {
  // Indexes outside an array's bounds throw std::out_of_range, negative ones included.
  // gFixedNumbers runs 0 to 9, and gNumberChecked and gNumberUpFlags end before 43.
  EXPECT_NO_THROW(g.gFixedNumbers[0] = 1);
  EXPECT_NO_THROW(g.gFixedNumbers[9] = 1);
  EXPECT_THROW(g.gFixedNumbers[10] = 1, std::out_of_range);
  EXPECT_THROW(g.gFixedNumbers[-1] = 1, std::out_of_range);
  EXPECT_THROW(g.gNumberChecked[43] = 1, std::out_of_range);
  EXPECT_THROW(g.gNumberUpFlags[43] = 1, std::out_of_range);
  // The weight list and the current numbers are slots 1 to N.
  EXPECT_THROW(g.gWeightList[0] = 1, std::out_of_range);
  EXPECT_NO_THROW(g.gWeightList[10] = 1);
  EXPECT_THROW(g.gWeightList[11] = 1, std::out_of_range);
  EXPECT_THROW(g.gCurrentNumbers[0] = 1, std::out_of_range);
  EXPECT_NO_THROW(g.gCurrentNumbers[6] = 1);
  // All fifteen exclusions fit: entry j is element j - 1.
  for (int j = 1; j <= 15; ++j) g.gExcludedNumbers[j - 1] = std::to_string(j + 10);
  EXPECT_EQ(g.gExcludedNumbers[14], "25");
  EXPECT_THROW(g.gExcludedNumbers[15] = "01", std::out_of_range);
}

TEST_F(StateTest, ResetStateAndClearFixedArraysRestoreStartValues) {
  g.gTargetSum = 120;
  g.gFavouriteWord = "abc";
  g.gDrawHistoryText = "x";
  g.gFixedNumbers[3] = 7;
  g.gExcludedNumbers[2] = "05";
  g.gNumberChecked[42] = 1;
  g.gNumberUpFlags[0] = 1;
  g.gWeightList[1] = 5;
  // clearFixedArrays zeroes or empties only gFixedNumbers, gExcludedNumbers, gNumberChecked and
  // gNumberUpFlags. resetState then restores the rest, returning FixedText to zero characters
  // rather than spaces.
  g.clearFixedArrays();
  EXPECT_EQ(g.gFixedNumbers[3], 0);
  EXPECT_EQ(g.gExcludedNumbers[2], "");
  EXPECT_EQ(g.gNumberChecked[42], 0);
  EXPECT_EQ(g.gNumberUpFlags[0], 0);
  EXPECT_EQ(g.gWeightList[1], 5);  // not one of the four fixed arrays
  resetState();
  EXPECT_EQ(g.gTargetSum, 0);
  EXPECT_EQ(g.gFavouriteWord.str(), std::string(10, '\0'));
  EXPECT_EQ(g.gDrawHistoryText, "");
  EXPECT_EQ(g.gWeightList[1], 0);
}

TEST_F(StateTest, DefaultsLeaveTheVariablesWithoutOneAlone) {
  g.gSdataRangeHigh = 9;
  g.gManualAddClosed = 1;
  g.gWeightList[3] = 12;
  g.gNumberChecked[5] = 1;
  g.gSoundOn = 1;
  g.gWorkflowStep = 3;  // not persisted
  g.gDrawHistoryText = "kept";
  // Every variable set before this call has no default, so prcSetDefaultSettings must leave it as
  // it was.
  prcSetDefaultSettings();
  EXPECT_EQ(g.gSdataRangeHigh, 9);
  EXPECT_EQ(g.gManualAddClosed, 1);
  EXPECT_EQ(g.gWeightList[3], 12);
  EXPECT_EQ(g.gNumberChecked[5], 1);
  EXPECT_EQ(g.gSoundOn, 1);
  EXPECT_EQ(g.gWorkflowStep, 3);
  EXPECT_EQ(g.gDrawHistoryText, "kept");

  // The defaults give gFixedNumbers the values 1 to 10. The two 44-character list texts are all
  // spaces, which are different from the zero characters that resetState leaves.
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(g.gFixedNumbers[i], i + 1) << i;
  EXPECT_EQ(g.gFavouriteWord.str(), "デフォルト     ");
  EXPECT_EQ(g.gIntervalSumListText.str(), std::string(44, ' '));
  EXPECT_EQ(g.gExcludedListText.str(), std::string(44, ' '));
  EXPECT_EQ(g.gTkLoopCount, 10);      // outside the statistics window's range on purpose
  EXPECT_EQ(g.gSdataRangeLow, 255);   // not a sum on purpose
  EXPECT_EQ(g.gTargetSum, 156);
  EXPECT_EQ(g.gSumLoopCount, 300000);
  EXPECT_EQ(g.gHttpTimeoutMs, 20000);
}

TEST_F(StateTest, NameTableHoldsEveryVariableOnce) {
  // The table lists 202 variables, each named once and starting with g. Exactly 120 of them carry
  // a default.
  EXPECT_EQ(variables().size(), 202u);
  std::set<std::string_view> names;
  int withDefault = 0;
  for (const auto& v : variables()) {
    EXPECT_TRUE(names.insert(v.name).second) << v.name;
    EXPECT_EQ(v.name.substr(0, 1), "g");
    if (v.defaultValue.kind != VariableDefault::None) ++withDefault;
  }
  // 125 persisted variables, five of them without a default.
  EXPECT_EQ(withDefault, 120);
  // findVariable gives each variable's type, text length and array bounds, and a null pointer for
  // an unknown name.
  const VariableInfo* word = findVariable("gFavouriteWord");
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->type, VarType::Text);
  EXPECT_EQ(word->textLength, 10u);
  const VariableInfo* weights = findVariable("gWeightList");
  ASSERT_NE(weights, nullptr);
  EXPECT_TRUE(weights->isArray);
  EXPECT_EQ(weights->lower, 1);
  EXPECT_EQ(weights->upper, 10);
  EXPECT_EQ(findVariable("gNoSuchThing"), nullptr);
}

TEST_F(StateTest, VariablesAreSetAndReadByName) {
  struct Case {
    const char* ref;
    const char* value;
    bool accepted;
    const char* readBack;  // when accepted
  };
  // Refused values leave the variable unchanged. Refusals cover out-of-range numbers (32768 for
  // gTargetSum, 256 and -1 for byte values), trailing junk, and bad or missing indexes. An index
  // on a scalar, such as gTargetSum(1), and unknown names are refused too. Indexes in parentheses
  // use each array's own bounds, so gWeightList(0) is refused while gFixedNumbers(9) is accepted.
  // Text variables are padded or cut to their fixed length, so gPreviousDrawText keeps only 17
  // characters.
  const Case cases[] = {
      {"gTargetSum", "120", true, "120"},
      {"gTargetSum", "32768", false, ""},
      {"gTargetSum", "12x", false, ""},
      {"gSdataAdjustX", "-9", true, "-9"},
      {"gQuitRequested", "256", false, ""},
      {"gQuitRequested", "-1", false, ""},
      {"gSumMode", "2.5", true, "2"},  // halves to even, as every conversion into a byte
      {"gSumMode", "3.5", true, "4"},
      {"gHttpTimeoutMs", "150000", true, "150000"},
      {"gFixedNumbers(9)", "43", true, "43"},
      {"gFixedNumbers(10)", "1", false, ""},
      {"gFixedNumbers", "1", false, ""},
      {"gWeightList(0)", "5", false, ""},
      {"gWeightList(10)", "99", true, "99"},
      {"gExcludedNumbers(14)", "43", true, "43"},
      {"gTargetSum(1)", "5", false, ""},
      {"gFavouriteWord", "abc", true, "abc       "},
      {"gPreviousDrawText", "01,02,03,04,05,06,07", true, "01,02,03,04,05,06"},
      {"gDrawHistoryText", ",01,02,03,04,05,06,\r\n", true, ",01,02,03,04,05,06,\r\n"},
      {"gNoSuchThing", "1", false, ""},
      {"gFixedNumbers(x)", "1", false, ""},
  };
  for (const auto& c : cases) {
    // The value is read before the set so a refused value can be shown to have changed nothing.
    const auto before = getVariable(c.ref);
    EXPECT_EQ(setVariable(c.ref, c.value), c.accepted) << c.ref << " = " << c.value;
    if (c.accepted) {
      EXPECT_EQ(getVariable(c.ref).value_or("?"), c.readBack) << c.ref;
    } else {
      EXPECT_EQ(getVariable(c.ref), before) << c.ref << " changed by a refused value";
    }
  }
  EXPECT_EQ(g.gTargetSum, 120);
  EXPECT_EQ(g.gFixedNumbers[9], 43);
  EXPECT_EQ(g.gWeightList[10], 99);
  EXPECT_EQ(g.gExcludedNumbers[14], "43");
  EXPECT_EQ(getVariable("gQuitRequested"), "0");
}

TEST_F(StateTest, DefaultEndOfProgramOnlyRecordsIt) {
  // With no unloadMainWindow hook, endProgram only sets gProgramEnding and records that an unload
  // was requested. Once a hook is set, it is called once.
  moduleHooks().endProgram();
  EXPECT_EQ(g.gProgramEnding, 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);

  int unloads = 0;
  moduleHooks().unloadMainWindow = [&] { ++unloads; };
  g.gProgramEnding = 0;
  moduleHooks().endProgram();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(g.gProgramEnding, 1);
}

TEST_F(StateTest, RemoteStopCodeComesFromTheEnvironmentOrTheDefault) {
  ::unsetenv("KAZUSORA_REMOTE_STOP_CODE");
  EXPECT_EQ(remoteStopCode(), kDefaultRemoteStopCode);
  EXPECT_EQ(kDefaultRemoteStopCode.size(), 7u);
  ::setenv("KAZUSORA_REMOTE_STOP_CODE", "ABCDEFG", 1);
  EXPECT_EQ(remoteStopCode(), "ABCDEFG");
  ::setenv("KAZUSORA_REMOTE_STOP_CODE", "", 1);
  EXPECT_EQ(remoteStopCode(), kDefaultRemoteStopCode);
  ::unsetenv("KAZUSORA_REMOTE_STOP_CODE");
}

}  // namespace
}  // namespace kz
