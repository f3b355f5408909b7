// The name table of the process-wide variables.
#include "core/variables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <type_traits>

#include "platform/numbers.h"

namespace kz {
namespace {

// Primary template describes a scalar member: the element is the member's own type, and the bounds
// 0..0 make applyDefault's loops run exactly once, with index 0, which ref then ignores.
template <typename T>
struct Shape {
  using Element = T;
  static constexpr bool kArray = false;
  static constexpr int kLower = 0;
  static constexpr int kUpper = 0;
};
// Specialisation for BoundedArray members: it exposes Lo and Hi so that parseVariableRef can check
// an index against them and applyDefault can visit every element from Lo to Hi.
template <typename T, int Lo, int Hi>
struct Shape<BoundedArray<T, Lo, Hi>> {
  using Element = T;
  static constexpr bool kArray = true;
  static constexpr int kLower = Lo;
  static constexpr int kUpper = Hi;
};

// True for FixedText of any length N, so the code below can pick the text branch without naming N.
template <typename T>
struct IsFixedText : std::false_type {};
template <std::size_t N>
struct IsFixedText<FixedText<N>> : std::true_type {};

// Maps the element type to the VarType stored in the table. An element type outside these five
// stops the build at the static_assert, so a new ModuleState member of another type cannot be
// listed in kVariables without extending this mapping.
template <typename E>
constexpr VarType typeOf() {
  if constexpr (std::is_same_v<E, std::uint8_t>) return VarType::Byte;
  else if constexpr (std::is_same_v<E, std::int16_t>) return VarType::Int16;
  else if constexpr (std::is_same_v<E, std::int32_t>) return VarType::Int32;
  else if constexpr (std::is_same_v<E, std::string>) return VarType::String;
  else {
    static_assert(IsFixedText<E>::value, "unsupported variable type");
    return VarType::Text;
  }
}

// Only FixedText elements report a length (their kLength); numbers and std::string give 0,
// matching the header's textLength rule.
template <typename E>
constexpr std::size_t textLengthOf() {
  if constexpr (IsFixedText<E>::value) return E::kLength;
  else return 0;
}

// Typed access to one member of ModuleState.
template <auto Member>
struct Access {
  using MemberType = std::remove_cvref_t<decltype(std::declval<ModuleState&>().*Member)>;
  using S = Shape<MemberType>;
  using E = typename S::Element;

  // Writable reference to the element. For an array it indexes the member with i; for a scalar i
  // is not used, so callers pass 0 for scalars.
  static E& ref(ModuleState& s, long long i) {
    if constexpr (S::kArray) return (s.*Member)[i];
    else return s.*Member;
  }
  // Read-only twin of the writable reference, used by getNumber and getText, which take a const
  // ModuleState.
  static const E& ref(const ModuleState& s, long long i) {
    if constexpr (S::kArray) return (s.*Member)[i];
    else return s.*Member;
  }

  // Widens uint8_t, int16_t or int32_t to int64 without loss. String and FixedText elements yield
  // 0, so callers must check isNumber before trusting the result.
  static std::int64_t getNumber(const ModuleState& s, long long i) {
    if constexpr (std::is_integral_v<E>) return ref(s, i);
    else return 0;
  }
  // Range-checks against the element type before storing, so a value that does not fit is rejected
  // instead of wrapped. For example, 256 or -1 fails for a uint8_t element, 40000 fails for
  // int16_t, and the member is left unchanged.
  static bool setNumber(ModuleState& s, long long i, std::int64_t v) {
    if constexpr (std::is_integral_v<E>) {
      if (v < std::numeric_limits<E>::min() || v > std::numeric_limits<E>::max()) return false;
      ref(s, i) = static_cast<E>(v);
      return true;
    } else {
      // Text elements never accept a number here; setVariable routes text values to setText
      // instead.
      return false;
    }
  }
  // Integers are widened to int64 before num::str formats them, std::string is returned as stored,
  // and FixedText is converted through its str().
  static std::string getText(const ModuleState& s, long long i) {
    if constexpr (std::is_integral_v<E>) return num::str(static_cast<std::int64_t>(ref(s, i)));
    else if constexpr (std::is_same_v<E, std::string>) return ref(s, i);
    else return ref(s, i).str();
  }
  // Assigns only to string and FixedText elements; for integer elements the call does nothing.
  // setVariable avoids that case by checking isNumber first.
  static void setText(ModuleState& s, long long i, std::string_view v) {
    if constexpr (std::is_same_v<E, std::string>) ref(s, i) = std::string(v);
    else if constexpr (IsFixedText<E>::value) ref(s, i) = v;
  }

  // Builds one table row. The braced values must follow VariableInfo's field order exactly (name,
  // type, textLength, isArray, lower, upper, defaultValue, then the four accessors). Each row's
  // function pointers are this member's own instantiations, so the table needs no per-type switch
  // at run time.
  static constexpr VariableInfo make(std::string_view name, VariableDefault d) {
    return VariableInfo{name,           typeOf<E>(),    textLengthOf<E>(), S::kArray,
                        S::kLower,      S::kUpper,      d,                 &getNumber,
                        &setNumber,     &getText,       &setText};
  }
};

// Each helper fills VariableDefault in its field order: kind, number, text. Only the field that
// matches the kind is meaningful.
constexpr VariableDefault numberDefault(std::int64_t n) { return {VariableDefault::Number, n, {}}; }
constexpr VariableDefault textDefault(std::string_view t) { return {VariableDefault::Text, 0, t}; }
// Carries no value; applyDefault computes each element's value from its own index.
constexpr VariableDefault indexPlusOne() { return {VariableDefault::IndexPlusOne, 0, {}}; }

// Stringizing the member gives the lookup key, so the name in the table always matches the member
// identifier. The empty braces give kind None, which applyDefault skips.
#define KZ_VAR(name) Access<&ModuleState::name>::make(#name, {})
#define KZ_VAR_DEFAULT(name, d) Access<&ModuleState::name>::make(#name, d)

// Default is the value prcSetDefaultSettings gives; only persisted variables have one.
const auto kVariables = std::to_array<VariableInfo>({
    KZ_VAR(gWorkflowStep),
    KZ_VAR(gSumWindowState),
    KZ_VAR(gCountWindowState),
    KZ_VAR(gClosingDataWindow),
    KZ_VAR(gClosingSumWindow),
    KZ_VAR(gClosingCountWindow),
    KZ_VAR(gReturningBack),
    KZ_VAR(gNextDrawTarget),
    KZ_VAR(gSdataReady),
    KZ_VAR(gSdataCancel),
    KZ_VAR(gPopupSource),
    KZ_VAR(gMemoCancelClose),
    KZ_VAR(gQuitRequested),
    KZ_VAR(gStopProcessing),
    KZ_VAR(gCommandBusy),
    KZ_VAR(gDrillDownBusy),
    KZ_VAR(gProgramEnding),
    KZ_VAR(gStartupDone),
    KZ_VAR(gSkipCheckPressed),
    KZ_VAR(gWeightPopupDone),
    KZ_VAR(gDrawHistoryText),
    KZ_VAR(gWorkingDrawText),
    KZ_VAR(gDrawSumsText),
    KZ_VAR(gWorkingSumsText),
    KZ_VAR(gDrawSumList),
    KZ_VAR(gHistoryCursorText),
    KZ_VAR(gNumberUpFlags),
    KZ_VAR(gPiDigits),
    KZ_VAR(gFiboDigits),
    KZ_VAR_DEFAULT(gDataRangeMode, numberDefault(1)),
    KZ_VAR_DEFAULT(gDataRangeLastN, numberDefault(300)),
    KZ_VAR_DEFAULT(gDataRangeFromDraw, numberDefault(800)),
    KZ_VAR_DEFAULT(gWeekdayData, numberDefault(0)),
    KZ_VAR(gListedDrawCount),
    KZ_VAR(gTotalDrawCount),
    KZ_VAR_DEFAULT(gRandomSource, numberDefault(2)),
    KZ_VAR_DEFAULT(gRandomDegree, numberDefault(5)),
    KZ_VAR_DEFAULT(gShuffleMethod, numberDefault(0)),
    KZ_VAR_DEFAULT(gUseFavouriteWord, numberDefault(1)),
    KZ_VAR_DEFAULT(gFavouriteWord, textDefault("デフォルト")),
    KZ_VAR(gWordValue),
    KZ_VAR(gWeightList),
    KZ_VAR_DEFAULT(gShowWeightPopup, numberDefault(0)),
    KZ_VAR(gSoundOn),
    KZ_VAR_DEFAULT(gIgnoreSum, numberDefault(0)),
    KZ_VAR_DEFAULT(gTargetSum, numberDefault(156)),
    KZ_VAR_DEFAULT(gSumMode, numberDefault(2)),
    KZ_VAR_DEFAULT(gSumParity, numberDefault(0)),
    KZ_VAR_DEFAULT(gSumRangeParity, numberDefault(0)),
    KZ_VAR_DEFAULT(gSumDigitsParity, numberDefault(0)),
    KZ_VAR_DEFAULT(gSumRangeLow, numberDefault(120)),
    KZ_VAR_DEFAULT(gSumRangeHigh, numberDefault(170)),
    KZ_VAR_DEFAULT(gSumRange2Low, numberDefault(75)),
    KZ_VAR_DEFAULT(gSumRange2High, numberDefault(190)),
    KZ_VAR_DEFAULT(gSumMode3Hundreds, numberDefault(1)),
    KZ_VAR_DEFAULT(gSumMode3Ones, numberDefault(6)),
    KZ_VAR_DEFAULT(gSumMode4Ones, numberDefault(0)),
    KZ_VAR_DEFAULT(gSumMode5Hundreds, numberDefault(1)),
    KZ_VAR_DEFAULT(gSumMode5Tens, numberDefault(7)),
    KZ_VAR_DEFAULT(gSumMode6Hundreds, numberDefault(1)),
    KZ_VAR_DEFAULT(gSumMode6Tens, numberDefault(5)),
    KZ_VAR_DEFAULT(gSumFixedHundreds, numberDefault(1)),
    KZ_VAR_DEFAULT(gSumFixedTens, numberDefault(3)),
    KZ_VAR_DEFAULT(gSumFixedOnes, numberDefault(0)),
    KZ_VAR_DEFAULT(gSumLoopCount, numberDefault(300000)),
    KZ_VAR_DEFAULT(gAddUnseenSums, numberDefault(0)),
    KZ_VAR_DEFAULT(gUnseenRule1Low, numberDefault(40)),
    KZ_VAR_DEFAULT(gUnseenRule1High, numberDefault(224)),
    KZ_VAR_DEFAULT(gUnseenRule1Odds, numberDefault(30)),
    KZ_VAR_DEFAULT(gUnseenRule2Low, numberDefault(70)),
    KZ_VAR_DEFAULT(gUnseenRule2High, numberDefault(194)),
    KZ_VAR_DEFAULT(gUnseenRule2Odds, numberDefault(15)),
    KZ_VAR_DEFAULT(gUnseenOtherOdds, numberDefault(3)),
    KZ_VAR_DEFAULT(gFixedNumbersOn, numberDefault(0)),
    KZ_VAR_DEFAULT(gFixedNumbersMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gFixedNumbers, indexPlusOne()),
    KZ_VAR_DEFAULT(gOddEvenMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gIntervalSumMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gIntervalSumFixed, numberDefault(38)),
    KZ_VAR_DEFAULT(gIntervalSumLow, numberDefault(25)),
    KZ_VAR_DEFAULT(gIntervalSumHigh, numberDefault(39)),
    KZ_VAR_DEFAULT(gIntervalSumOddLow, numberDefault(23)),
    KZ_VAR_DEFAULT(gIntervalSumOddHigh, numberDefault(41)),
    KZ_VAR_DEFAULT(gIntervalSumEvenLow, numberDefault(26)),
    KZ_VAR_DEFAULT(gIntervalSumEvenHigh, numberDefault(40)),
    KZ_VAR_DEFAULT(gIntervalSumOnesDigit, numberDefault(5)),
    KZ_VAR_DEFAULT(gIntervalSumTensDigit, numberDefault(3)),
    KZ_VAR_DEFAULT(gIntervalSumListText, textDefault("")),
    KZ_VAR_DEFAULT(gIntervalSumListCount, numberDefault(0)),
    KZ_VAR_DEFAULT(gMinGapOn, numberDefault(0)),
    KZ_VAR_DEFAULT(gMinGap, numberDefault(1)),
    KZ_VAR_DEFAULT(gMaxGapOn, numberDefault(0)),
    KZ_VAR_DEFAULT(gMaxGap, numberDefault(38)),
    KZ_VAR_DEFAULT(gCarryOverMode, numberDefault(0)),
    KZ_VAR(gPreviousDrawText),
    KZ_VAR_DEFAULT(gExcludeOn, numberDefault(0)),
    KZ_VAR_DEFAULT(gExcludedListText, textDefault("")),
    KZ_VAR(gExcludedNumbers),
    KZ_VAR(gExcludedCount),
    KZ_VAR_DEFAULT(gAdjacencyMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gAdjacencyPercent, numberDefault(50)),
    KZ_VAR_DEFAULT(gAverageUpDownMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gChooseFromOn, numberDefault(0)),
    KZ_VAR(gNumberChecked),
    KZ_VAR_DEFAULT(gSkipPastDraws, numberDefault(1)),
    KZ_VAR_DEFAULT(gSkipFeasibilityCheck, numberDefault(0)),
    KZ_VAR_DEFAULT(gFeasibilityAddToList, numberDefault(0)),
    KZ_VAR_DEFAULT(gFeasibilitySampleCount, numberDefault(6000)),
    KZ_VAR_DEFAULT(gRareSumWarning, numberDefault(1)),
    KZ_VAR_DEFAULT(gCountWindowTab, numberDefault(0)),
    KZ_VAR_DEFAULT(gAnalysisView, numberDefault(0)),
    KZ_VAR_DEFAULT(gAnalysisThreshold, numberDefault(30)),
    KZ_VAR(gSummaryOddEvenText),
    KZ_VAR(gSummaryFixedNumbersText),
    KZ_VAR(gSummaryIntervalSumText),
    KZ_VAR(gSummaryMinGapText),
    KZ_VAR(gSummaryMaxGapText),
    KZ_VAR(gSummaryCarryOverText),
    KZ_VAR(gSummaryAdjacencyText),
    KZ_VAR(gSummaryExcludedText),
    KZ_VAR(gSummaryWordText),
    KZ_VAR(gSummaryChooseFromText),
    KZ_VAR(gSummaryChooseFromTip),
    KZ_VAR(gSummaryAverageText),
    KZ_VAR(gSavedTargetSum),
    KZ_VAR(gSavedOddEvenMode),
    KZ_VAR(gSavedCarryOverMode),
    KZ_VAR(gSavedAverageUpDownMode),
    KZ_VAR(gSavedAdjacencyMode),
    KZ_VAR(gSavedIntervalSumMode),
    KZ_VAR(gHandoverIntervalSumMode),
    KZ_VAR_DEFAULT(gPredictionsPerRun, numberDefault(0)),
    KZ_VAR_DEFAULT(gMultiPrediction, numberDefault(0)),
    KZ_VAR(gResultText),
    KZ_VAR(gCurrentNumbers),
    KZ_VAR_DEFAULT(gMainAlwaysOnTop, numberDefault(0)),
    KZ_VAR(gDetailsConditionValue),
    KZ_VAR(gDetailsContextKind),
    KZ_VAR(gDetailsValueKind),
    KZ_VAR(gDetailsCloseRequest),
    KZ_VAR(gDetailsFromList),
    KZ_VAR(gMoonAgeExactMatch),
    KZ_VAR(gMoonAgeNarrowed),
    KZ_VAR_DEFAULT(gDetailsSearchScope, numberDefault(0)),
    KZ_VAR_DEFAULT(gDetailsMarkColour, numberDefault(0)),
    KZ_VAR_DEFAULT(gDetailsDrawFrom, numberDefault(1)),
    KZ_VAR_DEFAULT(gDetailsDrawTo, numberDefault(100)),
    KZ_VAR_DEFAULT(gDetailsMoonAgeFrom, numberDefault(1)),
    KZ_VAR_DEFAULT(gDetailsMoonAgeTo, numberDefault(29)),
    KZ_VAR(gDetailsUndoLevel),
    KZ_VAR_DEFAULT(gSearchTarget, numberDefault(0)),
    KZ_VAR_DEFAULT(gSearchExact, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataCondition, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataMarkColour, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataLotteryColour, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataCountMin, numberDefault(2)),
    KZ_VAR_DEFAULT(gSdataCountMax, numberDefault(1)),
    KZ_VAR_DEFAULT(gSdataLastDigit, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataDigitSum, numberDefault(8)),
    KZ_VAR_DEFAULT(gSdataDigitCount, numberDefault(3)),
    KZ_VAR_DEFAULT(gSdataTensDigit, numberDefault(5)),
    KZ_VAR_DEFAULT(gSdataRangeLow, numberDefault(255)),
    KZ_VAR(gSdataRangeHigh),
    KZ_VAR_DEFAULT(gSdataExcludedSums, textDefault("")),
    KZ_VAR_DEFAULT(gSdataExcludedDigits, textDefault("")),
    KZ_VAR_DEFAULT(gSdataBulkValue, numberDefault(1)),
    KZ_VAR_DEFAULT(gSdataUnseenAddMode, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataUnseenAddX, numberDefault(1)),
    KZ_VAR_DEFAULT(gSdataAdjustColour, numberDefault(0)),
    KZ_VAR_DEFAULT(gSdataAdjustX, numberDefault(1)),
    KZ_VAR_DEFAULT(gEstThreshold, numberDefault(21)),
    KZ_VAR_DEFAULT(gEstTopCount, numberDefault(32)),
    KZ_VAR_DEFAULT(gEstEmphasisRank, numberDefault(18)),
    KZ_VAR_DEFAULT(gTkLoopCount, numberDefault(10)),
    KZ_VAR_DEFAULT(gTkPlusValue, numberDefault(10)),
    KZ_VAR_DEFAULT(gTkMinusValue, numberDefault(10)),
    KZ_VAR_DEFAULT(gTkSetValue, numberDefault(10)),
    KZ_VAR_DEFAULT(gTkThreshold, numberDefault(1)),
    KZ_VAR(gBoostApplied),
    KZ_VAR_DEFAULT(gDmhRuler, numberDefault(1)),
    KZ_VAR_DEFAULT(gDmhColumnSelect, numberDefault(0)),
    KZ_VAR_DEFAULT(gDmhRowSelect, numberDefault(0)),
    KZ_VAR_DEFAULT(gDmhColour, numberDefault(0)),
    KZ_VAR_DEFAULT(gDmhConditionKind, numberDefault(1)),
    KZ_VAR_DEFAULT(gDmhShowCondition, numberDefault(1)),
    KZ_VAR_DEFAULT(gMemoSaveOnClose, numberDefault(1)),
    KZ_VAR_DEFAULT(gMemoAlwaysOnTop, numberDefault(1)),
    KZ_VAR(gAppFolder),
    KZ_VAR(gUserDataUrl),
    KZ_VAR_DEFAULT(gHelpInBrowser, numberDefault(0)),
    KZ_VAR_DEFAULT(gHttpTimeoutMs, numberDefault(20000)),
    KZ_VAR(gClockVerified),
    KZ_VAR(gExpectedLatestDraw),
    KZ_VAR(gLatestDrawNumber),
    KZ_VAR(gServerUpdateDone),
    KZ_VAR(gManualAddClosed),
    KZ_VAR(gManualUpdateOpenedAt),
    KZ_VAR(gSessionStartTime),
    KZ_VAR(gNoticePageText),
    KZ_VAR(gNoticeText),
    KZ_VAR(gLastNoticeText),
    KZ_VAR(gNoticeAcknowledged),
});

#undef KZ_VAR
#undef KZ_VAR_DEFAULT

}  // namespace

// The span views the file-level array, so it stays valid for the whole run; entries keep the order
// in which they are listed.
std::span<const VariableInfo> variables() { return kVariables; }

// Linear scan with exact, case-sensitive comparison. If two entries shared a name, the earlier one
// would always win.
const VariableInfo* findVariable(std::string_view name) {
  for (const auto& v : kVariables) {
    if (v.name == name) return &v;
  }
  // Unknown names, including the empty string, end here.
  return nullptr;
}

std::optional<VariableRef> parseVariableRef(std::string_view ref) {
  std::string_view name = ref;
  std::optional<long long> index;
  // Without '(' the whole text is taken as the name and index stays empty, which the check further
  // down accepts only for scalars.
  if (auto open = ref.find('('); open != std::string_view::npos) {
    // The '(' found means ref is not empty, so back() is valid. Text after the closing
    // parenthesis, such as "gX(3)y", is rejected here.
    if (ref.back() != ')') return std::nullopt;
    name = ref.substr(0, open);
    // Takes the text between the first '(' and the final ')'. For "gFixedNumbers(3)" the size is
    // 16 and '(' is at 13, so the length is 16 - 13 - 2 = 1, giving "3".
    std::string_view digits = ref.substr(open + 1, ref.size() - open - 2);
    long long i = 0;
    // from_chars reads an optional '-' followed by digits; a leading '+' or a space is not
    // accepted. Empty digits, as in "gX()", report an error, and a number too large for long long
    // reports out of range; both cases are rejected.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // Requiring the parse to consume every character rejects forms such as "3 " or "3a". It also
    // rejects "(3)" inside extra parentheses, because only the first '(' is used.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    index = i;
  }
  const VariableInfo* info = findVariable(name);
  // Rejects an unknown name, an array named without an index, and a scalar given one (even "(0)"),
  // so the presence of an index always agrees with isArray.
  if (info == nullptr || info->isArray != index.has_value()) return std::nullopt;
  // Negative or too-large indices fail here. That keeps every index that reaches the accessors
  // within the array's bounds.
  if (index && (*index < info->lower || *index > info->upper)) return std::nullopt;
  // Scalars carry index 0, which their accessors ignore.
  return VariableRef{info, index.value_or(0)};
}

// A bad reference yields nullopt rather than an empty string, so callers can tell an unknown
// variable from an empty value.
std::optional<std::string> getVariable(std::string_view ref, const ModuleState& s) {
  auto r = parseVariableRef(ref);
  if (!r) return std::nullopt;
  return r->info->getText(s, r->index);
}

// Nothing is written unless the whole chain succeeds: the reference, the parse, the int64
// conversion and the range check.
bool setVariable(std::string_view ref, std::string_view value, ModuleState& s) {
  auto r = parseVariableRef(ref);
  if (!r) return false;
  // Text variables accept any value, so this branch always reports success.
  if (!r->info->isNumber()) {
    r->info->setText(s, r->index, value);
    return true;
  }
  // The value is parsed by num::strict and then converted by num::toInt64. If either step gives no
  // value, the function returns false before setNumber is called.
  auto v = num::strict(value);
  if (!v) return false;
  auto n = num::toInt64(*v);
  // setNumber's range check is the last gate; for example, a byte element given "300" returns
  // false and keeps its old value.
  return n && r->info->setNumber(s, r->index, *n);
}

// Scalars have bounds 0..0, so each loop below runs once for them; arrays get every element from
// lower to upper.
void applyDefault(const VariableInfo& v, ModuleState& s) {
  switch (v.defaultValue.kind) {
    case VariableDefault::None:
      break;
    case VariableDefault::Number:
      // The result of setNumber is ignored, so a default that does not fit the element type leaves
      // that element unchanged without any report.
      for (int i = v.lower; i <= v.upper; ++i) v.setNumber(s, i, v.defaultValue.number);
      break;
    case VariableDefault::Text:
      // On a numeric variable this loop would change nothing, because setText ignores integer
      // elements.
      for (int i = v.lower; i <= v.upper; ++i) v.setText(s, i, v.defaultValue.text);
      break;
    case VariableDefault::IndexPlusOne:
      // The value is the index plus one. With bounds 1..3 the elements become 2, 3 and 4; with
      // bounds 0..2 they become 1, 2 and 3.
      for (int i = v.lower; i <= v.upper; ++i) v.setNumber(s, i, i + 1);
      break;
  }
}

}  // namespace kz
