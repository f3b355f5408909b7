#include "core/random_stirring.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module_fixture.h"
#include "platform/files.h"

namespace kz {
namespace {

using testing::ModuleFixture;

constexpr double kLowest = 0.0;        // every random integer from 1 to N is 1
constexpr double kHighest = 0.999999;  // every random integer from 1 to N is N

// Pumps a short wait makes around its picks, and those the stirring makes besides its waits.
constexpr std::uint64_t kShortWaitExtraTurns = 3;
constexpr std::uint64_t kStirringExtraTurns = 4;

// Digit lines laid out so that the furthest windows give known digits: the pi line ends at
// 10,239 with a 7 (short window 10230..10239, digit 10) and has a 9 at 2,047 (the last digit
// of the long window starting at 1,548); the Fibonacci line ends at 1,070 with an 8.
std::string farPiDigits() {
  std::string s(10239, '0');
  s[2047 - 1] = '9';
  s[10239 - 1] = '7';
  return s;
}
std::string farFiboDigits() {
  std::string s(1070, '0');
  s[1070 - 1] = '8';
  return s;
}
const std::string kPiStart = "31415926535897932384";
const std::string kFiboStart = "11235813213455891442";

TEST(ReorderOddEven, OddPositionsThenEvenPositions) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"0123456789", "0246813579"}, {"12345", "13524"}, {"", ""}, {"7", "7"}, {"あいう", "あうい"},
  };
  for (const auto& c : cases) EXPECT_EQ(prcReorderOddEven(c.in), c.out) << c.in;
}

TEST(StirDigitValue, SmallValuesAreRaisedThenDividedByThree) {
  const struct {
    const char* digits;
    std::int64_t v;
  } cases[] = {
      {"0", 0}, {"00", 0}, {"0000", 0}, {"", 0}, {"1", 1}, {"2", 1},
      {"3", 1}, {"05", 1}, {"6", 2},    {"9999", 3333},
  };
  for (const auto& c : cases) EXPECT_EQ(stirDigitValue(c.digits), c.v) << c.digits;
}

TEST(DelayDigitNumber, DigitAtPositionRepeated) {
  const std::string window = "3141592653";
  EXPECT_EQ(delayDigitNumber(window, 4, 3), 111);
  EXPECT_EQ(delayDigitNumber(window, 9, 2), 55);
  EXPECT_EQ(delayDigitNumber(window, 1, 1), 3);
  EXPECT_EQ(delayDigitNumber(window, 10, 3), 333);
  EXPECT_EQ(delayDigitNumber("31", 5, 3), 0);  // beyond a window cut short by the line's end
  EXPECT_EQ(delayDigitNumber("", 1, 2), 0);
}

class RandomStirring : public ModuleFixture {
 protected:
  template <class F>
  std::uint64_t turnsOf(F&& f) {
    const std::uint64_t before = pumps();
    f();
    return pumps() - before;
  }
};

TEST_F(RandomStirring, ShortWaitLastsTheDigitNumberPlusTenTurnsPerDegree) {
  const struct {
    std::uint8_t source;
    double r;
    std::int16_t degree;
    std::uint8_t useWord;
    std::uint8_t wordValue;
    std::uint64_t turns;  // of the wait itself
  } cases[] = {
      {0, kLowest, 5, 0, 0, 3 + 50},       // first pi digit 3
      {0, kLowest, 5, 1, 7, 3 + 7 + 50},   // the word's value is added
      {0, kLowest, 5, 0, 7, 3 + 50},       // ... only when the word takes part
      {1, kLowest, 1, 0, 0, 1 + 10},       // first Fibonacci digit 1
      {0, kHighest, 1, 0, 0, 777 + 10},    // window 10230, digit 10 written three times
      {1, kHighest, 1, 0, 0, 888 + 10},    // window 1061, digit 10 written three times
      {2, kLowest, 1, 0, 0, 1 + 10},       // the coin's 1 gives Fibonacci
      {2, kHighest, 1, 0, 0, 777 + 10},    // its 2 gives pi
      {0, kLowest, 3277, 0, 0, 3 + 32770}, // past what 16 bits hold
      {0, kLowest, 9999, 0, 0, 3 + 99990},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "source " << int(c.source) << " r " << c.r << " degree " << c.degree);
    random->value = c.r;
    g.gPiDigits = c.r == kLowest ? kPiStart : farPiDigits();
    g.gFiboDigits = c.r == kLowest ? kFiboStart : farFiboDigits();
    g.gRandomSource = c.source;
    g.gRandomDegree = c.degree;
    g.gUseFavouriteWord = c.useWord;
    g.gWordValue = c.wordValue;
    EXPECT_EQ(turnsOf(prcDelayFromRandomSource), kShortWaitExtraTurns + c.turns);
  }
  EXPECT_FALSE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(RandomStirring, ShortWaitWithoutDigitsCountsOnlyDegreeAndWord) {
  g.gRandomDegree = 5;
  g.gUseFavouriteWord = 1;
  g.gWordValue = 4;
  EXPECT_EQ(turnsOf(prcDelayFromRandomSource), kShortWaitExtraTurns + 4 + 50);
}

TEST_F(RandomStirring, StirringWaitsTenShortWaitsAndAFinalOne) {
  const struct {
    std::uint8_t source;
    double r;
    std::int16_t degree;
    std::uint8_t useWord;
    std::uint8_t wordValue;
    std::uint64_t shortWait;  // each of the ten
    std::uint64_t finalWait;
  } cases[] = {
      // Fibonacci from its start: every picked digit is 1, v = 1, a = 1, start = 1.
      {1, kLowest, 5, 0, 0, 1 + 50, 1 + 50},
      {1, kLowest, 5, 1, 3, 1 + 3 + 50, 1 + 3 + 50},
      {1, kLowest, 9999, 0, 0, 1 + 99990, 1 + 99990},
      // Pi at its far ends: picked digits 9999 give v = 3333, a = 10, start = 3343.
      {0, kHighest, 1, 0, 0, 777 + 10, 3343 + 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "source " << int(c.source) << " degree " << c.degree);
    random->value = c.r;
    g.gPiDigits = c.r == kLowest ? kPiStart : farPiDigits();
    g.gFiboDigits = c.r == kLowest ? kFiboStart : farFiboDigits();
    g.gRandomSource = c.source;
    g.gRandomDegree = c.degree;
    g.gUseFavouriteWord = c.useWord;
    g.gWordValue = c.wordValue;
    EXPECT_EQ(turnsOf(prcReseedRandom),
              kStirringExtraTurns + 10 * (kShortWaitExtraTurns + c.shortWait) + c.finalWait);
  }
}

TEST_F(RandomStirring, StirringWithBothDigitLinesEmptyStillWaits) {
  g.gRandomSource = 2;
  g.gRandomDegree = 5;
  EXPECT_EQ(turnsOf(prcReseedRandom), kStirringExtraTurns + 10 * (kShortWaitExtraTurns + 50) + 1 + 50);
}

TEST_F(RandomStirring, StopRequestShortensOnlyTheFinalWait) {
  g.gFiboDigits = kFiboStart;
  g.gRandomSource = 1;
  g.gRandomDegree = 5;
  g.gStopProcessing = 1;
  EXPECT_EQ(turnsOf(prcReseedRandom), kStirringExtraTurns + 10 * (kShortWaitExtraTurns + 1 + 50) + 1);
  EXPECT_FALSE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(RandomStirring, QuitRequestShortensEveryWaitToOneTurnAndUnloadsTheMainWindow) {
  g.gFiboDigits = kFiboStart;
  g.gRandomSource = 1;
  g.gRandomDegree = 5;
  g.gQuitRequested = 1;
  EXPECT_EQ(turnsOf(prcReseedRandom), kStirringExtraTurns + 10 * (kShortWaitExtraTurns + 1) + 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(RandomStirring, QuitDuringAnInnerWaitEndsItAtOnce) {
  g.gFiboDigits = kFiboStart;
  g.gRandomSource = 1;
  g.gRandomDegree = 5;
  // Turns 1-3 are the stirring's own, each short wait takes 3 + 51 turns: the third wait's
  // own turns run from 115 to 168. The quit comes at turn 120.
  front.setPumpHook([this] {
    if (pumps() == 120) g.gQuitRequested = 1;
  });
  EXPECT_EQ(turnsOf(prcReseedRandom), 120 + 7 * (kShortWaitExtraTurns + 1) + 1 + 1);
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
}

TEST_F(RandomStirring, StirringDoesNotReseedAfterItsFinalWait) {
  g.gRandomSource = 0;
  g.gRandomDegree = 1;
  int reseedsAtLastTurn = -1;
  front.setPumpHook([&] { reseedsAtLastTurn = random->reseeds; });
  prcReseedRandom();
  EXPECT_GT(random->reseeds, 10);
  EXPECT_EQ(random->reseeds, reseedsAtLastTurn);  // the caller's own reseed comes next
}

struct DigitFile {
  void (*load)();
  std::string ModuleState::*digits;
  const char* fileName;
};
const DigitFile kDigitFiles[] = {
    {prcLoadPiDigits, &ModuleState::gPiDigits, "Pi.dat"},
    {prcLoadFiboDigits, &ModuleState::gFiboDigits, "fibo.dat"},
};

TEST_F(RandomStirring, LoadersTakeTheFirstLine) {
  for (const auto& f : kDigitFiles) {
    ASSERT_TRUE(files::writeText(folder.file(f.fileName), "314159\r\n2718\r\n"));
    g.gStopProcessing = 0;
    f.load();
    EXPECT_EQ(g.*f.digits, "314159") << f.fileName;
    EXPECT_EQ(g.gStopProcessing, 0);
  }
}

TEST_F(RandomStirring, MissingOrEmptyFilesKeepTheEarlierDigits) {
  for (const auto& f : kDigitFiles) {
    g.*f.digits = "2718";
    f.load();  // missing
    EXPECT_EQ(g.*f.digits, "2718") << f.fileName;
    ASSERT_TRUE(files::writeText(folder.file(f.fileName), ""));
    f.load();  // empty
    EXPECT_EQ(g.*f.digits, "2718") << f.fileName;
  }
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(waitWindowCloses, 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(RandomStirring, UnreadableFileStopsQuietly) {
  for (const auto& f : kDigitFiles) {
    std::filesystem::create_directory(folder.file(f.fileName));  // present, but no file to read
    g.*f.digits = "2718";
    g.gStopProcessing = 0;
    f.load();
    EXPECT_EQ(g.gStopProcessing, 1) << f.fileName;
    EXPECT_EQ(g.*f.digits, "2718");
  }
  EXPECT_EQ(waitWindowCloses, 2);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(RandomStirring, ShippedDigitFilesReachTheFurthestWindows) {
  g.gAppFolder = std::string(KZ_TEST_DATA_DIR) + "/";
  prcLoadPiDigits();
  prcLoadFiboDigits();
  ASSERT_EQ(g.gStopProcessing, 0);
  EXPECT_GE(g.gPiDigits.size(), 10239u);
  EXPECT_GE(g.gFiboDigits.size(), 1070u);
  EXPECT_EQ(g.gPiDigits.substr(0, 10), "3141592653");
  EXPECT_EQ(g.gFiboDigits.substr(0, 8), "11235813");
  for (const std::string* line : {&g.gPiDigits, &g.gFiboDigits})
    EXPECT_EQ(line->find_first_not_of("0123456789"), std::string::npos);
}

TEST(WordValue, FollowsTheLastDigitsOfTheCharacterCodes) {
  struct Case {
    const char* word;
    int value;
  };
  for (const Case& c : {Case{"デフォルト", 6}, Case{"A", 5}, Case{"AB", 5}, Case{"語", 9}, Case{"", 9},
                        Case{"9999999999", 8}}) {
    EXPECT_EQ(prcComputeWordValue(c.word), c.value) << c.word;
  }
}

}  // namespace
}  // namespace kz
