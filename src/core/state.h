// The shared module's process-wide state: every variable the windows and the shared
// procedures share, in one object that lives as long as the process.
//
// Access: `kz::g` is the one ModuleState of the process; code reads and writes its members
// directly (`kz::g.gTargetSum = 120;`). Tests call `kz::resetState()` to get the start values
// back. Members carry the names the rest of the program uses for them.
//
// Types: byte -> std::uint8_t, int16 -> std::int16_t, int32 -> std::int32_t, string ->
// std::string (UTF-8), text(N) -> FixedText<N>. Fixed arrays are BoundedArray<T, Lo, Hi>,
// indexed with their own bounds: an index outside them throws std::out_of_range (the error
// a procedure's error handler then deals with); nothing is ever written out of bounds.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace kz {

// A fixed-length text of exactly N UTF-16 units. Assigning pads with blanks or cuts to N;
// reading returns all N units, so users that need the value trim the blanks themselves.
// Its start value is N zero characters.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kLength = N;

  FixedText() : s_(text::zeroText(N)) {}
  FixedText(std::string_view v) : s_(text::fixedText(v, N)) {}  // NOLINT: converts like an assignment
  FixedText& operator=(std::string_view v) {
    s_ = text::fixedText(v, N);
    return *this;
  }

  const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }

  bool operator==(const FixedText&) const = default;
  friend bool operator==(const FixedText& a, std::string_view b) { return a.s_ == b; }

 private:
  std::string s_;
};

// A fixed array with the bounds Lo..Hi (both included), allocated for the whole run.
template <typename T, int Lo, int Hi>
class BoundedArray {
  static_assert(Lo <= Hi);

 public:
  static constexpr int kLower = Lo;
  static constexpr int kUpper = Hi;
  static constexpr std::size_t size() { return static_cast<std::size_t>(Hi - Lo + 1); }
  static constexpr bool inBounds(long long i) { return i >= Lo && i <= Hi; }

  // Throws std::out_of_range for an index outside Lo..Hi.
  T& operator[](long long i) { return items_[slot(i)]; }
  const T& operator[](long long i) const { return items_[slot(i)]; }

  // Every element back to 0 / empty (what the shutdown does to the four fixed arrays).
  void clear() { items_.fill(T{}); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  bool operator==(const BoundedArray&) const = default;

 private:
  static std::size_t slot(long long i) {
    if (!inBounds(i)) {
      throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(Lo) +
                              ".." + std::to_string(Hi));
    }
    return static_cast<std::size_t>(i - Lo);
  }
  std::array<T, size()> items_{};
};

struct ModuleState {
  // --- Workflow and window states
  std::uint8_t gWorkflowStep = 0;        // 1 data-count window, 2 sum table built, 3 count window, 5 handed over
  std::uint8_t gSumWindowState = 0;      // 2 loading, 1 shown, 0 hidden or unloaded
  std::uint8_t gCountWindowState = 0;    // 2 while its load runs, 1 shown, 0 hidden or unloaded
  std::uint8_t gClosingDataWindow = 0;   // 1 = the program itself unloads the data-count window
  std::uint8_t gClosingSumWindow = 0;
  std::uint8_t gClosingCountWindow = 0;
  std::uint8_t gReturningBack = 0;
  std::uint8_t gNextDrawTarget = 0;      // rokuyō/moon-age fill target: 1 sum window, 2 count window, 0 lists
  std::uint8_t gSdataReady = 0;
  std::uint8_t gSdataCancel = 0;
  std::uint8_t gPopupSource = 0;
  std::uint8_t gMemoCancelClose = 0;

  // --- Control flags
  std::uint8_t gQuitRequested = 0;       // the program is ending: no message boxes, every loop stops
  std::uint8_t gStopProcessing = 0;      // 1 failed or cancelled, 2 no server reached
  std::uint8_t gCommandBusy = 0;
  std::uint8_t gDrillDownBusy = 0;
  std::uint8_t gProgramEnding = 0;
  std::uint8_t gStartupDone = 0;
  std::uint8_t gSkipCheckPressed = 0;
  std::uint8_t gWeightPopupDone = 0;

  // --- Data texts
  std::string gDrawHistoryText;  // 19-character records, newest first, each followed by CR LF
  std::string gWorkingDrawText;
  std::string gDrawSumsText;     // each draw's sum followed by CR LF
  std::string gWorkingSumsText;
  std::string gDrawSumList;      // "," then each sum followed by ","
  std::string gHistoryCursorText;
  BoundedArray<std::uint8_t, 0, 42> gNumberUpFlags;  // element n-1 for number n
  std::string gPiDigits;
  std::string gFiboDigits;

  // --- Data range and random source
  std::uint8_t gDataRangeMode = 0;
  std::int16_t gDataRangeLastN = 0;
  std::int16_t gDataRangeFromDraw = 0;
  std::uint8_t gWeekdayData = 0;
  std::int16_t gListedDrawCount = 0;
  std::int16_t gTotalDrawCount = 0;
  std::uint8_t gRandomSource = 0;
  std::int16_t gRandomDegree = 0;
  std::uint8_t gShuffleMethod = 0;
  std::uint8_t gUseFavouriteWord = 0;
  FixedText<10> gFavouriteWord;
  std::uint8_t gWordValue = 0;
  BoundedArray<std::uint8_t, 1, 10> gWeightList;  // slots 1 to 10, 0 = empty slot
  std::uint8_t gShowWeightPopup = 0;
  std::int32_t gSoundOn = 0;

  // --- Sum
  std::uint8_t gIgnoreSum = 0;
  std::int16_t gTargetSum = 0;
  std::uint8_t gSumMode = 0;
  std::uint8_t gSumParity = 0;
  std::uint8_t gSumRangeParity = 0;
  std::uint8_t gSumDigitsParity = 0;
  std::int16_t gSumRangeLow = 0;
  std::int16_t gSumRangeHigh = 0;
  std::int16_t gSumRange2Low = 0;
  std::int16_t gSumRange2High = 0;
  std::uint8_t gSumMode3Hundreds = 0;
  std::uint8_t gSumMode3Ones = 0;
  std::uint8_t gSumMode4Ones = 0;
  std::uint8_t gSumMode5Hundreds = 0;
  std::uint8_t gSumMode5Tens = 0;
  std::uint8_t gSumMode6Hundreds = 0;
  std::uint8_t gSumMode6Tens = 0;
  std::uint8_t gSumFixedHundreds = 0;
  std::uint8_t gSumFixedTens = 0;
  std::uint8_t gSumFixedOnes = 0;
  std::int32_t gSumLoopCount = 0;
  std::uint8_t gAddUnseenSums = 0;
  std::uint8_t gUnseenRule1Low = 0;
  std::uint8_t gUnseenRule1High = 0;
  std::uint8_t gUnseenRule1Odds = 0;
  std::uint8_t gUnseenRule2Low = 0;
  std::uint8_t gUnseenRule2High = 0;
  std::uint8_t gUnseenRule2Odds = 0;
  std::uint8_t gUnseenOtherOdds = 0;

  // --- Conditions
  std::uint8_t gFixedNumbersOn = 0;
  std::uint8_t gFixedNumbersMode = 0;                // 0 one number fixed ... 3 four
  BoundedArray<std::uint8_t, 0, 9> gFixedNumbers;    // 0 | 1 2 | 3 4 5 | 6 7 8 9, one layout per count
  std::uint8_t gOddEvenMode = 0;
  std::uint8_t gIntervalSumMode = 0;
  std::uint8_t gIntervalSumFixed = 0;
  std::uint8_t gIntervalSumLow = 0;
  std::uint8_t gIntervalSumHigh = 0;
  std::uint8_t gIntervalSumOddLow = 0;
  std::uint8_t gIntervalSumOddHigh = 0;
  std::uint8_t gIntervalSumEvenLow = 0;
  std::uint8_t gIntervalSumEvenHigh = 0;
  std::uint8_t gIntervalSumOnesDigit = 0;
  std::uint8_t gIntervalSumTensDigit = 0;
  FixedText<44> gIntervalSumListText;
  std::uint8_t gIntervalSumListCount = 0;
  std::uint8_t gMinGapOn = 0;
  std::uint8_t gMinGap = 0;
  std::uint8_t gMaxGapOn = 0;
  std::uint8_t gMaxGap = 0;
  std::uint8_t gCarryOverMode = 0;
  FixedText<17> gPreviousDrawText;
  std::uint8_t gExcludeOn = 0;
  FixedText<44> gExcludedListText;
  // Entry j (1-based, as the windows count "the j-th excluded number") is element j - 1;
  // elements 0 to gExcludedCount - 1 are in use, so all 15 entries fit.
  BoundedArray<std::string, 0, 14> gExcludedNumbers;
  std::uint8_t gExcludedCount = 0;
  std::uint8_t gAdjacencyMode = 0;
  std::uint8_t gAdjacencyPercent = 0;
  std::uint8_t gAverageUpDownMode = 0;
  std::uint8_t gChooseFromOn = 0;
  BoundedArray<std::uint8_t, 0, 42> gNumberChecked;  // element n-1 for number n
  std::uint8_t gSkipPastDraws = 0;
  std::uint8_t gSkipFeasibilityCheck = 0;
  std::uint8_t gFeasibilityAddToList = 0;
  std::int16_t gFeasibilitySampleCount = 0;
  std::uint8_t gRareSumWarning = 0;
  std::uint8_t gCountWindowTab = 0;
  std::uint8_t gAnalysisView = 0;
  std::int16_t gAnalysisThreshold = 0;

  // --- Hand-over copies and summary texts
  FixedText<10> gSummaryOddEvenText;
  FixedText<11> gSummaryFixedNumbersText;
  std::string gSummaryIntervalSumText;
  FixedText<6> gSummaryMinGapText;
  FixedText<6> gSummaryMaxGapText;
  FixedText<12> gSummaryCarryOverText;
  FixedText<16> gSummaryAdjacencyText;
  std::string gSummaryExcludedText;
  FixedText<10> gSummaryWordText;
  std::string gSummaryChooseFromText;
  std::string gSummaryChooseFromTip;
  FixedText<9> gSummaryAverageText;
  std::int16_t gSavedTargetSum = 0;
  std::uint8_t gSavedOddEvenMode = 0;
  std::uint8_t gSavedCarryOverMode = 0;
  std::uint8_t gSavedAverageUpDownMode = 0;
  std::uint8_t gSavedAdjacencyMode = 0;
  std::uint8_t gSavedIntervalSumMode = 0;
  std::uint8_t gHandoverIntervalSumMode = 0;

  // --- Run
  std::uint8_t gPredictionsPerRun = 0;
  std::uint8_t gMultiPrediction = 0;
  std::string gResultText;
  BoundedArray<std::uint8_t, 1, 6> gCurrentNumbers;  // slots 1 to 6
  std::uint8_t gMainAlwaysOnTop = 0;

  // --- Details and tools
  std::string gDetailsConditionValue;
  std::uint8_t gDetailsContextKind = 0;
  std::uint8_t gDetailsValueKind = 0;
  std::uint8_t gDetailsCloseRequest = 0;
  std::uint8_t gDetailsFromList = 0;
  std::uint8_t gMoonAgeExactMatch = 0;
  std::uint8_t gMoonAgeNarrowed = 0;
  std::uint8_t gDetailsSearchScope = 0;
  std::uint8_t gDetailsMarkColour = 0;
  std::int16_t gDetailsDrawFrom = 0;
  std::int16_t gDetailsDrawTo = 0;
  std::uint8_t gDetailsMoonAgeFrom = 0;
  std::uint8_t gDetailsMoonAgeTo = 0;
  std::uint8_t gDetailsUndoLevel = 0;
  std::uint8_t gSearchTarget = 0;
  std::uint8_t gSearchExact = 0;
  std::uint8_t gSdataCondition = 0;
  std::uint8_t gSdataMarkColour = 0;
  std::uint8_t gSdataLotteryColour = 0;
  std::uint8_t gSdataCountMin = 0;
  std::uint8_t gSdataCountMax = 0;
  std::uint8_t gSdataLastDigit = 0;
  std::uint8_t gSdataDigitSum = 0;
  std::uint8_t gSdataDigitCount = 0;
  std::uint8_t gSdataTensDigit = 0;
  std::uint8_t gSdataRangeLow = 0;
  std::uint8_t gSdataRangeHigh = 0;
  std::string gSdataExcludedSums;
  std::string gSdataExcludedDigits;
  std::int16_t gSdataBulkValue = 0;
  std::uint8_t gSdataUnseenAddMode = 0;
  std::uint8_t gSdataUnseenAddX = 0;
  std::uint8_t gSdataAdjustColour = 0;
  std::int16_t gSdataAdjustX = 0;
  std::int16_t gEstThreshold = 0;
  std::uint8_t gEstTopCount = 0;
  std::uint8_t gEstEmphasisRank = 0;
  std::uint8_t gTkLoopCount = 0;
  std::uint8_t gTkPlusValue = 0;
  std::uint8_t gTkMinusValue = 0;
  std::uint8_t gTkSetValue = 0;
  std::int16_t gTkThreshold = 0;
  // 1 while the number pool holds a statistics boost that its undo may take back: set by the
  // boost; cleared by the undo and by every rebuild of the pool (the count window's counts, the
  // probability weights, a new workflow).
  std::uint8_t gBoostApplied = 0;
  std::uint8_t gDmhRuler = 0;
  std::uint8_t gDmhColumnSelect = 0;
  std::uint8_t gDmhRowSelect = 0;
  std::uint8_t gDmhColour = 0;
  std::uint8_t gDmhConditionKind = 0;
  std::uint8_t gDmhShowCondition = 0;
  std::uint8_t gMemoSaveOnClose = 0;
  std::uint8_t gMemoAlwaysOnTop = 0;

  // --- System
  std::string gAppFolder;        // the program folder with its final "/"
  std::string gUserDataUrl;
  std::uint8_t gHelpInBrowser = 0;
  std::int32_t gHttpTimeoutMs = 0;
  std::uint8_t gClockVerified = 0;
  std::int16_t gExpectedLatestDraw = 0;
  std::int16_t gLatestDrawNumber = 0;
  std::uint8_t gServerUpdateDone = 0;
  std::uint8_t gManualAddClosed = 0;
  std::string gManualUpdateOpenedAt;
  std::string gSessionStartTime;
  std::string gNoticePageText;
  std::string gNoticeText;
  std::string gLastNoticeText;
  std::uint8_t gNoticeAcknowledged = 0;

  // Clears the four fixed arrays (the last thing the shutdown does).
  void clearFixedArrays() {
    gFixedNumbers.clear();
    gNumberUpFlags.clear();
    gExcludedNumbers.clear();
    gNumberChecked.clear();
  }
};

// The process's one state.
extern ModuleState g;

// Every variable back to its start value (zeros, empty strings, zero-filled texts).
void resetState();

// Gives every persisted variable that has a default its default value; leaves
// gSdataRangeHigh, gManualAddClosed, gWeightList, gNumberChecked, gSoundOn and every
// variable that is not persisted untouched.
void prcSetDefaultSettings();

// Calls the shared module makes into windows it does not own. The main window installs
// them; until it does (and in unit tests) the defaults only record the request.
struct ModuleHooks {
  std::function<void()> closeWaitWindow;   // unload the please-wait window when it is loaded
  std::function<void()> unloadMainWindow;  // unload the main window, whose shutdown ends the program
  std::function<void()> endProgram;        // prcEndProgram: gProgramEnding = 1, then unload the main window
  // Set by the default unloadMainWindow.
  bool mainWindowUnloadRequested = false;
};
ModuleHooks& moduleHooks();

// A command handler under the guard every window keeps: nothing when gCommandBusy is 1, else
// the command with gCommandBusy 1, and 0 again on every way out.
void runGuarded(const std::function<void()>& command);
// Back to the recording defaults.
void resetModuleHooks();

// The code that, after "Urgency stop：" on the notices page, refuses the start. It is agreed
// with whoever edits that page, so it can be set through KAZUSORA_REMOTE_STOP_CODE.
inline constexpr std::string_view kDefaultRemoteStopCode = "KZSTOP1";
std::string remoteStopCode();

}  // namespace kz
