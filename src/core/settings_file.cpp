// The settings file AppData.dat.
#include "core/settings_file.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include "core/draw_history.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/read_bounds.h"
#include "platform/text.h"

namespace kz {
namespace {

// One row of the field table: a variable, or the elements first..last of an array, each
// element taking the next field.
struct FieldRule {
  std::string_view name;
  FieldRead read = FieldRead::Lenient;
  long long first = 0;
  long long last = 0;
};

constexpr FieldRule L(std::string_view name) { return {name, FieldRead::Lenient}; }
constexpr FieldRule S(std::string_view name) { return {name, FieldRead::Strict}; }
constexpr FieldRule T(std::string_view name) { return {name, FieldRead::Text}; }
constexpr FieldRule A(std::string_view name, long long first, long long last) {
  return {name, FieldRead::Lenient, first, last};
}

// The file's fields in order, from field 1.
constexpr FieldRule kFieldRules[] = {
    L("gDataRangeMode"), L("gSumParity"), L("gSumRangeParity"), L("gSumDigitsParity"),   // 1-4
    L("gSumRangeLow"), L("gSumRangeHigh"), L("gSumRange2Low"), L("gSumRange2High"),      // 5-8
    L("gSumMode3Hundreds"), L("gSumMode3Ones"),                                          // 9-10
    L("gSumMode3Hundreds"), L("gSumMode3Ones"),                                          // 11-12, again
    L("gSumMode5Hundreds"), L("gSumMode5Tens"), L("gSumMode6Hundreds"), L("gSumMode6Tens"),  // 13-16
    L("gSumFixedHundreds"), L("gSumFixedTens"), L("gSumFixedOnes"), L("gSumMode4Ones"),  // 17-20
    L("gSumLoopCount"), L("gFixedNumbersMode"),                                          // 21-22
    A("gFixedNumbers", 0, 9),                                                            // 23-32
    L("gFixedNumbersOn"), L("gOddEvenMode"), L("gIntervalSumMode"), L("gAnalysisView"),  // 33-36
    L("gCarryOverMode"), L("gMinGapOn"), L("gMinGap"), L("gMaxGapOn"), L("gMaxGap"),     // 37-41
    L("gExcludeOn"), L("gAdjacencyMode"), L("gSkipPastDraws"),                           // 42-44
    L("gSkipFeasibilityCheck"), L("gFeasibilityAddToList"), L("gFeasibilitySampleCount"),  // 45-47
    L("gCountWindowTab"), L("gAnalysisView"),                                            // 48-49, again
    L("gSearchTarget"), L("gSearchExact"), L("gTargetSum"), L("gSumMode"),               // 50-53
    L("gIntervalSumFixed"), L("gIntervalSumLow"), L("gIntervalSumHigh"),                 // 54-56
    L("gIntervalSumOddLow"), L("gIntervalSumOddHigh"),                                   // 57-58
    L("gIntervalSumEvenLow"), L("gIntervalSumEvenHigh"), L("gAnalysisThreshold"),        // 59-61
    L("gSdataCondition"), L("gSdataMarkColour"), L("gSdataLotteryColour"),               // 62-64
    L("gSdataCountMin"), L("gSdataLastDigit"), L("gSdataDigitSum"), L("gSdataDigitCount"),  // 65-68
    L("gWeekdayData"), L("gSdataBulkValue"), L("gMemoSaveOnClose"), L("gEstThreshold"),  // 69-72
    L("gIgnoreSum"), L("gUseFavouriteWord"), T("gFavouriteWord"), L("gEstTopCount"),     // 73-76
    L("gRandomSource"), L("gEstEmphasisRank"), L("gTkLoopCount"), L("gTkPlusValue"),     // 77-80
    L("gTkMinusValue"), L("gTkSetValue"), L("gAddUnseenSums"),                           // 81-83
    L("gUnseenRule1Low"), L("gUnseenRule1High"), L("gUnseenRule1Odds"),                  // 84-86
    L("gUnseenRule2Low"), L("gUnseenRule2High"), L("gUnseenRule2Odds"),                  // 87-89
    L("gUnseenOtherOdds"), L("gSdataTensDigit"), L("gSdataUnseenAddMode"),               // 90-92
    L("gSdataUnseenAddX"), L("gSdataAdjustColour"), L("gSdataAdjustX"),                  // 93-95
    L("gSdataCountMax"), L("gSdataRangeLow"), L("gSdataRangeHigh"),                      // 96-98
    L("gRareSumWarning"), L("gManualAddClosed"), L("gAdjacencyPercent"),                 // 99-101
    L("gDataRangeLastN"),                                                                // 102
    A("gWeightList", 1, 10),                                                             // 103-112
    L("gShowWeightPopup"), L("gAverageUpDownMode"), L("gChooseFromOn"),                  // 113-115
    A("gNumberChecked", 0, 42),                                                          // 116-158
    L("gPredictionsPerRun"), L("gMultiPrediction"), L("gMemoAlwaysOnTop"),               // 159-161
    L("gIntervalSumOnesDigit"), L("gIntervalSumTensDigit"), L("gIntervalSumListCount"),  // 162-164
    L("gHelpInBrowser"), L("gTkThreshold"),                                              // 165-166
    L("gDmhRuler"), L("gDmhColumnSelect"), L("gDmhRowSelect"), L("gDmhColour"),          // 167-170
    L("gDetailsSearchScope"), L("gDetailsMarkColour"),                                   // 171-172
    L("gDmhConditionKind"), L("gDmhShowCondition"), L("gShuffleMethod"),                 // 173-175
    L("gDataRangeFromDraw"), L("gDetailsDrawFrom"), L("gDetailsDrawTo"),                 // 176-178
    L("gDetailsMoonAgeFrom"), L("gDetailsMoonAgeTo"),                                    // 179-180
    T("gSdataExcludedSums"), T("gSdataExcludedDigits"), T("gIntervalSumListText"),       // 181-183
    S("gMainAlwaysOnTop"), S("gHttpTimeoutMs"), S("gRandomDegree"), S("gSoundOn"),       // 184-187
    T("gExcludedListText"),                                                              // 188
};

std::vector<SettingsField> buildFields() {
  std::vector<SettingsField> fields;
  for (const auto& entry : kFieldRules) {
    const VariableInfo* var = findVariable(entry.name);
    if (var == nullptr) std::abort();  // a misspelt name in the table above
    for (long long i = entry.first; i <= entry.last; ++i) {
      fields.push_back({static_cast<int>(fields.size()) + 1, var, i, entry.read});
    }
  }
  if (fields.size() != kSettingsFieldCount) std::abort();
  return fields;
}

// The field's position is held in a byte in the file's format: a separator at position
// 256 or later, that is a field of 255 characters or more, cannot be read.
constexpr std::size_t kMaxFieldLength = 254;

std::optional<std::int64_t> fitType(VarType type, double v) {
  switch (type) {
    case VarType::Byte:
      if (auto b = num::toByte(v)) return *b;
      return std::nullopt;
    case VarType::Int16:
      if (auto s = num::toInt16(v)) return *s;
      return std::nullopt;
    case VarType::Int32:
      if (auto l = num::toInt32(v)) return *l;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// Stores one field; false when the field makes the file bad.
bool storeField(const SettingsField& f, std::string_view field) {
  if (f.read == FieldRead::Text) {
    f.var->setText(g, f.index, field);
    return true;
  }
  double v = 0;
  if (f.read == FieldRead::Lenient) {
    v = num::val(field);
  } else {
    const auto strict = num::strict(field);
    if (!strict) return false;
    v = *strict;
  }
  const auto n = fitType(f.var->type, v);
  return n && f.var->setNumber(g, f.index, *n);
}

// Parses the line into the variables, each field stored as soon as it is read; false when
// the file is bad.
bool readFields(std::string_view line) {
  if (line.find('#') == std::string_view::npos) return false;
  for (const auto& f : settingsFields()) {
    const char separator = f.number == kSettingsFieldCount ? '@' : '#';
    const auto at = line.find(separator);
    if (at == std::string_view::npos) return false;
    const std::string_view field = line.substr(0, at);
    if (text::len(field) > kMaxFieldLength) return false;
    if (!storeField(f, field)) return false;
    line.remove_prefix(at + 1);
    if (f.number % 50 == 0) forms::doEvents();
  }
  return true;  // whatever follows the "@" is ignored
}

// A text field as the writer puts it: without the separators and line ends that would
// shift or cut the fields, with "?" for what CP932 cannot hold (so one odd character never
// stops the whole file from being written), without trailing blanks, and short enough for
// the reader.
std::string cleanTextField(std::string_view value) {
  std::string out = text::withinCp932(value);
  std::erase_if(out, [](char c) { return c == '#' || c == '@' || c == '\r' || c == '\n'; });
  out = text::rtrim(out);
  if (text::len(out) > kMaxFieldLength) out = text::rtrim(text::left(out, kMaxFieldLength));
  return out;
}

// While the file is being read the variables hold part of it and defaults for the rest; the
// reader pumps, and a shutdown run from a pump (the desktop session's end) must not write
// that mix over the user's file. The file then stays as it is.
bool gReadingSettings = false;
struct ReadingSettings {
  ReadingSettings() { gReadingSettings = true; }
  ~ReadingSettings() { gReadingSettings = false; }
  ReadingSettings(const ReadingSettings&) = delete;
  ReadingSettings& operator=(const ReadingSettings&) = delete;
};

void resetAfterBadFile() {
  moduleHooks().closeWaitWindow();
  // At start-up the defaults are in place before the warning shows: an end that comes while it
  // is up (the session's end, a signal) saves them, not the half-read line with zeros where no
  // field was reached.
  if (g.gStartupDone != 1) prcSetDefaultSettings();
  if (g.gQuitRequested != 1) {
    forms::msgBox("アプリケーションデータを開けませんでした、デフォルトの値を設定します。", forms::kWarning);
  }
  if (g.gStartupDone == 1) {
    moduleHooks().endProgram();
    return;
  }
  g.gDrawHistoryText.clear();
  g.gManualAddClosed = 0;
  // The history is emptied so that the data-count window fetches it anew; without that the
  // program cannot go on.
  const bool emptied = prcWriteDrawHistory();
  if (!emptied || g.gQuitRequested == 1) {
    moduleHooks().closeWaitWindow();
    if (g.gQuitRequested != 1) {
      forms::msgBox("データ保存の際にエラーしました、終了します。", forms::kWarning);
    }
    g.gQuitRequested = 1;
    moduleHooks().unloadMainWindow();
  }
}

}  // namespace

std::span<const SettingsField> settingsFields() {
  static const std::vector<SettingsField> fields = buildFields();
  return fields;
}

std::string settingsPath() { return g.gAppFolder + std::string(kSettingsFileName); }

std::string settingsLine() {
  std::string line;
  for (const auto& f : settingsFields()) {
    if (f.var->isNumber()) {
      line += num::str(f.var->getNumber(g, f.index));
    } else {
      line += cleanTextField(f.var->getText(g, f.index));
    }
    line += f.number == kSettingsFieldCount ? '@' : '#';
  }
  return line;
}

void prcLoadSettings() {
  const std::string path = settingsPath();
  const auto length = files::length(path);
  if (!files::exists(path) || (length && *length == 0)) {
    prcSetDefaultSettings();
    return;
  }
  {
    const ReadingSettings reading;
    try {
      forms::doEvents();
      const auto line = files::readFirstLineBytes(path, read_bounds::kSettingsLine);
      if (line && readSettingsBytes(*line)) return;
    } catch (const std::exception&) {
      // Any error on the way, the memory running out among them, makes the file bad: the
      // defaults then replace what was stored so far.
    }
  }
  resetAfterBadFile();
}

bool readSettingsBytes(std::string_view bytes) {
  const auto line = files::decodeFirstLine(bytes);
  return line && readFields(*line);
}

void prcSaveSettings() {
  if (gReadingSettings) return;
  // Atomic replacement: a failed write (folder not writable, disk full) leaves the previous
  // file whole instead of an empty or cut one that would reset everything at the next start.
  files::writeText(settingsPath(), settingsLine());
}

}  // namespace kz
