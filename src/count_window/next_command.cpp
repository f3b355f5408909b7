// "次へ(&P)": every page checked in turn, the feasibility check when it is ticked, then the
// hand-over to the main window, the settings saved and the main window in front.
//
// The steps store as they go: a refusal in a later step leaves what the earlier ones stored
// in their variables, and the next press reads everything afresh. Each refusal closes the
// please-wait window, shows its one message and gives gCommandBusy back; the window stays as
// it is. A value label that holds no number ends in the command's error handling.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/condition_codes.h"
#include "core/messages.h"
#include "core/settings_file.h"
#include "core/small_files.h"
#include "core/state.h"
#include "count_window/frm_kosu.h"
#include "count_window/next_rules.h"
#include "count_window/window_parts.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "shared_windows/frm_wait.h"

namespace kz::count_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

constexpr int kNumbers = 43;
constexpr int kFewestPoolNumbers = 7;
constexpr int kRareBelow = 50, kRareAbove = 200;
constexpr forms::Color kFixedMark = 0x0000FF;

int tickedNumbers() {
  int n = 0;
  for (std::uint8_t t : g.gNumberChecked) n += t == 1 ? 1 : 0;
  return n;
}

}  // namespace

void frmKosu::bindNextCommand() { on(Command1, Event::Click, &frmKosu::Command1_Click); }

// Every way out gives gCommandBusy back (the guard); a refusal ends the command there.
void frmKosu::Command1_Click() {
  runGuarded([this] {
    try {
      if (!checkRareSum() || !checkChooseFromPool() || !checkFixedNumbers() || !checkRemainingPages() ||
          !runFeasibilityChecks())
        return;
      leaveForMainWindow();
    } catch (const std::exception&) {
      nextErrorHandler();
    }
  });
}

bool frmKosu::refuse(std::string_view message) {
  closeWaitAndTell(message, forms::kInformation);
  return false;
}

bool frmKosu::stopQuietly() {
  closeWaitWindow();
  g.gStopProcessing = 0;
  return false;
}

void frmKosu::hideWindow() {
  if (!loaded()) return;
  hide();
  g.gCountWindowState = 0;
}

// Visible again (shown, and so loaded again, when it is no longer loaded).
void frmKosu::backToWindow() {
  const bool wasLoaded = loaded();
  show();
  if (!wasLoaded) prcWaitFormLoaded(design().name);
  g.gCountWindowState = 1;
  scratchList().clear();
}

// --- step 1 to 3: the sum, the pool, the numbers decided in advance --------------------------------

bool frmKosu::checkRareSum() {
  if (g.gRareSumWarning != 1 || g.gIgnoreSum != 0 || (g.gTargetSum >= kRareBelow && g.gTargetSum <= kRareAbove))
    return true;
  closeWaitWindow();
  return ask("総数が極めて稀な値ですがよろしいですか？") == forms::MsgResult::Yes;
}

bool frmKosu::checkChooseFromPool() {
  if (g.gChooseFromOn != 1) return true;
  forms::doEvents();
  int ticked = 0;
  for (int i = 0; i < kNumbers; ++i) ticked += Check9(i)->value() == 1 ? 1 : 0;
  if (ticked < kFewestPoolNumbers)
    return refuse("「決められた数値の中から選ぶ」の選択する数字は７個以上でなければなりません。");
  return true;
}

// The group against itself, the sum and the odd/even split; then it is marked on the main
// window's number balls, and checked against the gaps (the marking stays on a refusal).
bool frmKosu::checkFixedNumbers() {
  static constexpr const char* kBalls[] = {"Label1", "Label2", "Label3", "Label4"};
  static constexpr const char* kRims[] = {"Shape10", "Shape11", "Shape12", "Shape13"};
  if (g.gFixedNumbersOn != 1) {
    for (const char* rim : kRims) mainControl<forms::Shape>(rim).setFillColor(kOff);
  } else {
    forms::doEvents();
    std::vector<int> numbers;
    for (int element : fixedNumberGroup(g.gFixedNumbersMode)) numbers.push_back(g.gFixedNumbers[element]);
    if (!numbers.empty()) {
      if (const Refusal r = fixedDuplicateRefusal(numbers)) return refuse(*r);
      if (g.gIgnoreSum != 1)
        if (const Refusal r = fixedSumRefusal(numbers, g.gTargetSum)) return refuse(*r);
      if (numbers.size() == 4) forms::doEvents();
      if (const Refusal r = fixedOddEvenRefusal(numbers, g.gOddEvenMode)) return refuse(*r);
      for (std::size_t k = 0; k < numbers.size(); ++k) {
        mainControl<forms::Label>(kBalls[k]).setCaption(num::format00(numbers[k]));
        mainControl<forms::Shape>(kRims[k]).setFillColor(kFixedMark);
      }
      const std::optional<int> minGap = Check1->value() == 1 ? std::optional<int>(labelByte(*Label33)) : std::nullopt;
      const std::optional<int> maxGap = Check2->value() == 1 ? std::optional<int>(labelByte(*Label34)) : std::nullopt;
      if (const Refusal r = fixedGapRefusal(numbers, minGap, maxGap)) {
        if (numbers.size() >= 3) scratchList().clear();
        return refuse(*r);
      }
    }
  }
  scratchList().clear();
  forms::doEvents();
  return true;
}

// --- steps 4 to 12: the other pages ------------------------------------------------------------------

bool frmKosu::checkRemainingPages() {
  if (!readIntervalSum()) return false;

  // The draw before the predicted one, for the carry-over condition.
  auto shown = [](const Ctl<Label>& label) { return text::ltrim(label->caption()); };
  g.gPreviousDrawText =
      previousDrawText(shown(Label31), shown(Label45), shown(Label46), shown(Label53), shown(Label54),
                       [this] { return prcDrawRecordNumbers(g.gDrawHistoryText); });

  readGaps();
  const ExclusionRead exclusion = readExclusion();
  if (exclusion == ExclusionRead::Ended) return false;
  if (exclusion == ExclusionRead::CrossCheck && !checkExclusionCrossing()) return false;

  g.gSkipPastDraws = Check3->value() == 1 ? 1 : 0;
  forms::doEvents();

  // The numbers decided in advance must not be excluded.
  if (g.gExcludeOn == 1 && Option1(1)->value()) {
    for (int element : fixedNumberGroup(g.gFixedNumbersMode)) {
      const std::string nn = num::format00(g.gFixedNumbers[element]);
      if (g.gExcludedListText.str().find(nn) != std::string::npos)
        return refuse("「数値の個別設定」と「除外する出目」の両方で同じ数字「" + nn + "」があります。");
    }
  }

  // A smallest gap of two or more leaves no adjacent numbers.
  const std::string adjacency = Combo2->text();
  if (g.gMinGapOn == 1 && g.gMinGap >= 2 && adjacency != kAdjacencyItems[1] && adjacency != kAdjacencyItems[0])
    return refuse("「出目の間隔の最小最大値」の「最小値を設定する」の値が１以上なので「隣接率」と同時に設定すると矛盾しています。");

  g.gFeasibilityAddToList = Check6->value() == 1 ? 1 : 0;
  readFixedNumbers();
  forms::doEvents();
  return true;
}

// Step 8: the excluded numbers against the sum (a procedure that reports by itself) and
// against the pool.
bool frmKosu::checkExclusionCrossing() {
  prcCheckExclusionTotals();
  if (g.gStopProcessing == 1) {
    g.gExcludedCount = 0;
    return stopQuietly();
  }
  bool overlap = false;
  if (g.gChooseFromOn == 1 && g.gExcludeOn == 1) {
    const std::string list = text::rtrim(g.gExcludedListText.str());
    for (int n = 1; n <= kNumbers; ++n)
      if (g.gNumberChecked[n - 1] == 1 && list.find(num::format00(n)) != std::string::npos) overlap = true;
  }
  const int ticked = tickedNumbers();
  auto refused = [this](const char* message) {
    g.gExcludedCount = 0;
    return refuse(message);
  };
  if (g.gChooseFromOn == 1 && ticked >= 1 && ticked < kFewestPoolNumbers)
    return refused("「決められた数値の中から選ぶ」の「チェックを有効にする」にチェックがありますが数値が7つ以上選ばれていません。");
  if (overlap) return refused("「除外する出目」と「決められた数値の中から選ぶ」の両方に同じ値があります。");
  if (g.gStopProcessing == 1) {
    g.gExcludedCount = 0;
    return stopQuietly();
  }
  return true;
}

// --- step 13: the feasibility checks ----------------------------------------------------------------

bool frmKosu::runFeasibilityChecks() {
  if (Check5->value() == 0) {
    closeWaitWindow();
    g.gSkipFeasibilityCheck = 1;
    return true;
  }
  g.gSkipFeasibilityCheck = 0;
  g.gSkipCheckPressed = 0;
  showWaitWithSkip();
  hideWindow();
  // A cancel brings the window back; the program's end leaves it hidden.
  auto ended = [this] {
    if (g.gStopProcessing == 1) {
      stopQuietly();
      backToWindow();
      return true;
    }
    if (g.gQuitRequested == 1) {
      closeWaitWindow();
      return true;
    }
    return false;
  };
  prcQuickFeasibilityCheck();
  if (ended()) return false;
  if (mFeasible == 0) {
    g.gSkipCheckPressed = 0;
    showWaitForFullCheck();
    g.gFeasibilitySampleCount = labelInt16(*Label39);
    prcFullFeasibilityCheck();
    if (ended()) return false;
  }
  closeWaitWindow();
  if (mFeasible == 0) {
    backToWindow();
    return false;
  }
  mFeasible = 0;
  return true;
}

// --- step 14: leaving ----------------------------------------------------------------------------------

void frmKosu::leaveForMainWindow() {
  g.gCountWindowTab = static_cast<std::uint8_t>(SSTab1->tab());
  hideWindow();
  prcHandOverConditions();
  prcSaveSettings();
  // In front of every window: topmost, and unless the main window always stays on top, an
  // ordinary window again at the top of the others.
  if (forms::Form* main = core::windowForm(kMainWindow)) {
    main->setTopmost(true);
    if (g.gMainAlwaysOnTop != 1) main->setTopmost(false);
    main->bringToFront();
  }
}

void frmKosu::nextErrorHandler() {
  scratchList().clear();
  closeWaitAndTell("「次へ」ボタンを処理中にエラーしました。", forms::kWarning);
  backToWindow();
}

}  // namespace kz::count_window
