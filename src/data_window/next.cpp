// "次へ(&U)": the end of the first step. It checks the clock and the time rules of the run,
// takes the word and the weight numbers into their variables, cuts the history and its sums to
// the chosen range, loads the digit files, and opens the sum window, or the count window when
// the sum is not restricted. A refusal leaves the window as it is; a failure after the window
// was hidden brings it back; the twelve-hour and update-crossing rules end the program.
#include <exception>
#include <optional>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_schedule.h"
#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "data_window/frm_data.h"
#include "data_window/load_rules.h"
#include "data_window/next_rules.h"
#include "data_window/settings_rules.h"
#include "forms/runtime.h"
#include "platform/services.h"
#include "shared_windows/frm_wait.h"

namespace kz::data_window {

using forms::Event;
using forms::MsgResult;
using shared_windows::closeWaitWindow;

namespace {

constexpr std::string_view kTwelveHoursMessage =
    "「データ数決定画面」を起動してから12時間以上経過しています、Kazusoraを終了します。";
constexpr std::string_view kCrossedUpdateMessage =
    "「データ数決定画面」を起動してからかなりの時間を経過している、または更新時間をまたいでいるので一旦Kazusoraを終了"
    "します。";
constexpr std::string_view kFromDrawRangeMessage = "「第何回以降」に設定できる範囲は1～950です。";
constexpr std::string_view kEmptyWeightListQuestion =
    "「選択数値を「予想」の際に表示する」にチェックがありますがリストにデータがありません。チェックを外しますか？";
constexpr std::string_view kWaitExplanation =
    "この画面から先に進まない場合はサーバーが混みあっている可能性があります、時間をおいてから試して下さい。"
    "またデータ数が多い場合やPCスペックなどの条件によっては時間がかかる場合があります。";
constexpr std::string_view kBadRangeMessage = "データが正しくありません。";
constexpr std::string_view kPiFailedMessage = "πを読み込む際にエラーました。";
constexpr std::string_view kFiboFailedMessage = "フィボナッチ数列を読み込む際にエラーました。";
constexpr std::string_view kUnexpectedErrorMessage = "データを取得時に何らかのエラーです。";

// The next step's window and the flag that lets the program unload it.
struct NextStep {
  std::string_view window;
  std::uint8_t ModuleState::*allowClose;
};
constexpr NextStep kSumStep{"frmSosu", &ModuleState::gClosingSumWindow};
constexpr NextStep kCountStep{"frmKosu", &ModuleState::gClosingCountWindow};

// A refusal: the window stays as it is.
void refuse(std::string_view message) { closeWaitAndTell(message, forms::kInformation); }

void endProgramWith(std::string_view message) {
  closeWaitAndTell(message, forms::kInformation);
  if (const auto& end = moduleHooks().endProgram) end();
}

bool quitting() { return g.gQuitRequested == 1 || forms::programEnding(); }

}  // namespace

// One mouse click runs the command once: on the press; the Click of that press does nothing,
// so a refusal or a question is not met twice. The keyboard and the access key run it by Click.
void frmData::bindNext() { onPressCommand(Command1, &frmData::Command1_Press); }

void frmData::Command1_Press() {
  g.gDrillDownBusy = 0;
  prcDataWindowNext();
}

void frmData::prcDataWindowNext() {
  runGuarded([this] {
    try {
      runNext();
    } catch (const std::exception&) {
      closeWaitWindow();
      if (g.gProgramEnding != 1 && g.gReturningBack == 0) tell(kUnexpectedErrorMessage, forms::kWarning);
      g.gStopProcessing = 0;
      g.gReturningBack = 0;
      goBack();
    }
  });
}

bool frmData::runNext() {
  if (!prcCheckClock()) {
    if (!quitting()) refuse(kClockUnverifiedMessage);
    return false;
  }
  const DateTime now = services().clock->now();
  if (inServerUpdateWindow(now, kUpdateWindowFromCommand)) {
    refuse(serverUpdateMessage(kUpdateWindowFromCommand, "このコマンドは使用出来ません。"));
    return false;
  }
  if (loadedTwelveHoursAgo(g.gSessionStartTime, now)) {
    endProgramWith(kTwelveHoursMessage);
    return false;
  }
  if (crossedServerUpdate(g.gSessionStartTime, now, g.gManualAddClosed)) {
    endProgramWith(kCrossedUpdateMessage);
    return false;
  }
  const int fromDraw = fromDrawOfDigits(lblKaisuIkou(0)->caption(), lblKaisuIkou(1)->caption(), lblKaisuIkou(2)->caption());
  if (Option1(2)->value() && !fromDrawAccepted(fromDraw)) {
    refuse(kFromDrawRangeMessage);
    return false;
  }

  g.gStopProcessing = 0;
  if (!takeWordAndWeights()) return false;

  hide();
  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  prcWaitFormLoaded("frmWait");
  wait.Label2->setCaption(kWaitExplanation);

  if (!cutToRange() || !loadDigits()) return false;

  auto selectedIndex = [](const CtlArray<OptionButton>& group) -> std::optional<int> {
    for (int i = 0; i < group.count(); ++i)
      if (group(i)->value()) return i;
    return std::nullopt;
  };
  g.gRandomSource = static_cast<std::uint8_t>(selectedIndex(Option5).value_or(2));
  if (quitting()) return false;
  if (const auto weekday = selectedIndex(Option3)) g.gWeekdayData = static_cast<std::uint8_t>(*weekday);
  if (quitting()) return false;
  if (g.gStopProcessing == 1) {
    goBack();
    return false;
  }

  openNextStep();
  return true;
}

// The word (and its value) and the weight numbers into their variables; false when the user
// keeps the weight pop-up ticked over an empty list.
bool frmData::takeWordAndWeights() {
  const std::string word = Text1->text();
  if (g.gUseFavouriteWord == 1) {
    if (!word.empty()) {
      g.gFavouriteWord = word;
      g.gWordValue = prcComputeWordValue(word);
    } else {
      Check2->setValue(0);
      g.gFavouriteWord = "";
      g.gUseFavouriteWord = 0;
    }
  } else {
    g.gFavouriteWord = word;
  }

  if (List1->listCount() == 0 && Check4->value() == 1) {
    closeWaitWindow();
    if (quitting() || ask(kEmptyWeightListQuestion) != MsgResult::Yes) return false;
    Check4->setValue(0);
  }
  storeWeightList();
  return true;
}

// The history in its normal form, and the working texts cut to the range: the newest lines.
bool frmData::cutToRange() {
  const WalkControl walk = stateWalk();
  g.gDrawHistoryText = normalisedHistory(g.gDrawHistoryText, walk);
  g.gWorkingDrawText = g.gDrawHistoryText;
  g.gWorkingSumsText = g.gDrawSumsText;
  const int total = recordCount(g.gWorkingDrawText);
  g.gTotalDrawCount = static_cast<std::int16_t>(total);

  const int mode = g.gDataRangeMode;
  const std::optional<int> lines = rangeLineCount(mode, total, g.gDataRangeLastN, g.gDataRangeFromDraw);
  std::optional<std::string> draws = g.gWorkingDrawText;
  std::optional<std::string> sums = g.gWorkingSumsText;
  if (lines && mode != 0) {
    draws = firstLines(g.gWorkingDrawText, *lines, walk);
    sums = firstLines(g.gWorkingSumsText, *lines, walk);
  }
  if (quitting()) return false;
  if (g.gStopProcessing == 1) {  // the please-wait window's cancel
    goBack();
    return false;
  }
  // A from-draw above the newest draw holds no draw: refused like a history too short.
  if (!lines || !draws || !sums) {
    closeWaitAndTell(kBadRangeMessage, forms::kWarning);
    goBack();
    return false;
  }
  g.gWorkingDrawText = std::move(*draws);
  g.gWorkingSumsText = std::move(*sums);
  g.gListedDrawCount = static_cast<std::int16_t>(*lines);
  return true;
}

bool frmData::loadDigits() {
  for (const auto& [load, message] : {std::pair{&prcLoadPiDigits, kPiFailedMessage},
                                      std::pair{&prcLoadFiboDigits, kFiboFailedMessage}}) {
    load();
    if (quitting()) return false;
    if (g.gStopProcessing == 1) {
      g.gStopProcessing = 0;
      closeWaitAndTell(message, forms::kWarning);
      goBack();
      return false;
    }
  }
  return true;
}

// The sum window, or the count window, with its load; when that load fails (gStopProcessing
// 1) the window goes again and this one comes back.
void frmData::openNextStep() {
  const NextStep& step = g.gIgnoreSum == 0 ? kSumStep : kCountStep;
  if (g.gIgnoreSum != 0) {
    if (forms::Form* count = forms::findLoadedForm(step.window)) {
      g.gClosingCountWindow = 1;
      count->unload();
    }
    // The count window's close clears its state; once it is gone nothing else would.
    prcPumpWhile([] {
      return g.gStopProcessing != 1 && g.gCountWindowState != 0 && prcIsFormLoaded(kCountStep.window);
    });
    prcDelayFromRandomSource();
  }
  prcShowFormAndWait(step.window);
  if (quitting()) return;
  if (g.gStopProcessing != 1) {
    g.gReturningBack = 0;
    closeWaitWindow();
    return;  // the opened window's load unloads this one
  }
  g.gStopProcessing = 0;
  closeWaitWindow();
  if (forms::Form* opened = forms::findLoadedForm(step.window)) {
    g.*step.allowClose = 1;
    opened->unload();
  }
  if (loaded()) {
    show();
    showLatestDraw();
  } else {
    // Unloaded while this handler runs: only an explicit show brings it back, with its load.
    show();
    prcWaitFormLoaded(design().name);
  }
}

void frmData::goBack() {
  closeWaitWindow();
  if (g.gStopProcessing == 1) g.gStopProcessing = 0;
  show();
  showLatestDraw();
}

}  // namespace kz::data_window
