// "次へ(&L)": the target-sum decision, the shell over drawTargetSum (target_sum.h). It asks
// first, unloads a count window left from an earlier pass, checks the PC clock, then, under
// the please-wait window with this window hidden, shuffles the pools and draws by the
// selected mode; it records the weekday set the table shows and opens the count window.
// Refused settings bring this window back with their message; a cancel brings it back with
// the target sum as it was; a quit ends the program.
//
// One mouse click runs the command once (onPressCommand): the Click after the press that ran
// it does nothing, whatever the outcome, so a cancelled decision is not asked or run again.
#include <exception>
#include <string_view>

#include "core/draw_attributes.h"
#include "core/messages.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "forms/runtime.h"
#include "shared_windows/frm_wait.h"
#include "sum_window/frm_sosu.h"
#include "sum_window/sum_pools.h"
#include "sum_window/table_values.h"
#include "sum_window/target_sum.h"

namespace kz::sum_window {

using forms::Event;
using forms::MsgResult;
using shared_windows::closeWaitWindow;

namespace {

constexpr std::string_view kQuestion =
    "総数が今、決定されますがよろしいですか？、総数は後で設定を無効にできます。";
constexpr std::string_view kWaitMessage =
    "この画面から次へ進まない場合は過去のデータに無い総数や確率の低い総数などの条件になっています。しばらく待つか"
    "「キャンセル」をクリックして条件を変えてみて下さい。また、データ数によって待ち時間が変動します。";
constexpr std::string_view kFailureMessage = "「総数決定画面」から次へのコマンドの際エラーまたは中止しました。";
constexpr std::string_view kNextToolTip = "「個数決定画面」へ移動します";
constexpr int kFixedSumMode = 7;

bool quitting() { return g.gQuitRequested == 1; }

bool countWindowLoaded() { return forms::isLoaded(kCountWindowName); }

}  // namespace

void frmSosu::bindDecision() {
  onPressCommand(Command1, &frmSosu::Command1_Press);
  on(Command1, Event::MouseMove, [this] {
    prcResetHoverColours();
    Command1->setToolTipText(kNextToolTip);
  });
}

void frmSosu::Command1_Press() {
  const bool unasked = (g.gSumMode == kFixedSumMode && g.gIgnoreSum != 0) || Check1->value() == 1 || quitting();
  if (!unasked && forms::msgBox(kQuestion, forms::kYesNoCancel) != MsgResult::Yes) return;
  g.gDrillDownBusy = 0;
  // A count window left from an earlier pass is built afresh.
  unloadCountWindow();
  forms::doEvents();
  prcPumpWhile([] { return countWindowLoaded() && g.gStopProcessing != 1; });
  prcDecideTargetSum();
}

void frmSosu::prcDecideTargetSum() {
  forms::doEvents();
  prcClearHistorySelection();
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  g.gStopProcessing = 0;

  if (!prcCheckClockOrTell()) {
    g.gCommandBusy = 0;
    return;
  }

  try {
    auto& wait = forms::instance<shared_windows::frmWait>();
    wait.show();
    prcWaitFormLoaded(wait.name());
    wait.Label2->setCaption(kWaitMessage);
    if (loaded()) {
      hide();
      g.gSumWindowState = 0;
    }

    if (g.gIgnoreSum != 1) {
      const RandomWalk walk = defaultRandomWalk();
      if (shuffleBeforeDraw(walk)) {
        const TargetSumDraw draw = drawTargetSum(selectedMode(), g, readSumPoolLists(), walk);
        if (draw.end == TargetSumDraw::End::Refused) {
          closeWaitAndTell(draw.refusal, forms::kInformation);
          showAgain();
          g.gCommandBusy = 0;
          return;
        }
        // A draw stopped half-way leaves the sum as it was.
        if (draw.end == TargetSumDraw::End::Decided) g.gTargetSum = draw.sum;
      }
    }
    handOver();
  } catch (const std::exception&) {
    decisionFailed();
  }
}

void frmSosu::handOver() {
  if (quitting()) {
    moduleHooks().endProgram();
    return;
  }
  if (g.gStopProcessing == 1) {
    closeWaitWindow();
    unloadCountWindow();
    showAgain();
    g.gStopProcessing = 0;
    g.gCommandBusy = 0;
    return;
  }
  if (const auto weekdayData = weekdayDataOfSet(Label109->caption())) g.gWeekdayData = *weekdayData;
  // Otherwise the count window's load closes it.
  if (g.gReturningBack == 1) closeWaitWindow();
  if (g.gCountWindowState == 0) {
    prcShowFormAndWait(kCountWindowName);
    g.gCountWindowState = 1;
  }
  if (quitting()) return;
  if (g.gStopProcessing == 1) unloadCountWindow();
  if (forms::Form* count = forms::findLoadedForm(kCountWindowName)) count->bringToFront();
  g.gStopProcessing = 0;
  g.gCommandBusy = 0;
}

void frmSosu::decisionFailed() {
  g.gCommandBusy = 0;
  closeWaitWindow();
  if (g.gReturningBack == 0) {
    tell(kFailureMessage, forms::kWarning);
    if (g.gIgnoreSum == 0) {
      showAgain();
      return;
    }
  }
  g.gReturningBack = 0;
  unloadCountWindow();
  // The count window's close sets its state to 0; a count window without one is simply gone.
  while (g.gCountWindowState != 0 && countWindowLoaded() && !quitting() && !forms::programEnding()) {
    forms::doEvents();
    prcReseedRandom();
  }
  g.gStopProcessing = 0;
  if (g.gIgnoreSum == 1 && prcShowFormAndWait(kDataWindowName)) return;
  // Never no window at all: this window comes back wherever the data-count window does not.
  showAgain();
  setEnabled(true);
}

}  // namespace kz::sum_window
