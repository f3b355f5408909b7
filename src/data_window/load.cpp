// The data-count window's load and close. The load prepares a run of the workflow: it throws
// away the later step windows, refuses an unverified clock and the server's update minutes
// (both end the program), records the run's start, hides and resets the main window, shows
// the stored settings, obtains the draw history (the file, or a refresh from the draw-table
// page), computes the sums and names the newest draw. The close is refused unless the
// program itself unloads the window, and copies the settings the controls still hold, once
// this load has put them there.
#include <exception>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_history.h"
#include "core/draw_schedule.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "core/window_access.h"
#include "data_window/draw_table_refresh.h"
#include "data_window/frm_data.h"
#include "data_window/load_rules.h"
#include "data_window/next_rules.h"
#include "data_window/settings_rules.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/services.h"
#include "shared_windows/frm_wait.h"

namespace kz::data_window {

using forms::Event;
using shared_windows::closeWaitWindow;

namespace {

constexpr std::string_view kMainWindow = "frmMain";

constexpr std::string_view kLoadErrorMessage = "データを更新中に何らかのエラーをしました、終了します。";
constexpr std::string_view kSumsFailedMessage = "総数を計算中にエラーしました、終了します。";
constexpr std::string_view kBadFileRefreshFailedMessage = "データを更新中にエラーしました、終了します。";
constexpr std::string_view kNoServerMessage = "サーバーからデータを取得出来ませんでした、終了します。";
constexpr std::string_view kRefreshStoppedMessage = "データを取得時に中止またはエラーしました、終了します。";

void endProgram() {
  if (const auto& end = moduleHooks().endProgram) end();
}

bool loadStopped() { return g.gQuitRequested == 1 || forms::programEnding(); }

// A later step window goes: the program allows its close, then waits until it is gone.
void unloadStepWindow(std::string_view name, std::uint8_t ModuleState::*allowClose) {
  forms::Form* window = forms::findLoadedForm(name);
  if (!window) return;
  g.*allowClose = 1;
  window->unload();
  prcPumpWhile([name] { return prcIsFormLoaded(name) && g.gStopProcessing != 1; });
}

}  // namespace

void frmData::bindLoad() {
  on(Event::Load, &frmData::Form_Load);
  on(Event::QueryUnload, &frmData::Form_QueryUnload);
}

void frmData::Form_Load() {
  try {
    runLoad();
  } catch (const std::exception&) {
    if (loadStopped()) return;
    closeWaitAndTell(kLoadErrorMessage, forms::kWarning);
    endProgram();
  }
}

bool frmData::runLoad() {
  // The program ends after the message, which is skipped once it is ending anyway.
  auto endWith = [](std::string_view message, int style) {
    closeWaitAndTell(message, style);
    endProgram();
    return false;
  };

  mSettingsShown = false;  // before the first pump, which may already end the program
  forms::doEvents();
  mBottomRowTop = 0;
  g.gNoticePageText.clear();
  g.gNoticeText.clear();
  g.gBoostApplied = 0;
  unloadStepWindow("frmSosu", &ModuleState::gClosingSumWindow);
  unloadStepWindow("frmKosu", &ModuleState::gClosingCountWindow);
  setCloseBoxEnabled(false);

  const bool clockVerified = prcCheckClock();
  if (loadStopped()) return false;
  if (!clockVerified) return endWith(kClockUnverifiedMessage, forms::kInformation);
  const DateTime now = services().clock->now();
  if (inServerUpdateWindow(now, kUpdateWindowFromLoad))
    return endWith(serverUpdateMessage(kUpdateWindowFromLoad, "Kazusoraを終了します。"), forms::kInformation);

  g.gSessionStartTime = dt::format(now, kSessionTimeFormat);
  if (forms::Form* main = core::windowForm(kMainWindow)) main->hide();

  showStoredSettings();
  mSettingsShown = true;
  if (g.gQuitRequested == 1 || g.gStopProcessing == 1) {
    closeWaitWindow();
    return false;
  }
  resetMainWindow();
  prcExpectedLatestDrawNumber();
  if (loadStopped()) return false;

  forms::doEvents();
  const int lineCount = files::exists(drawHistoryPath()) ? prcCountHistoryLines() : 0;
  if (!obtainHistory(lineCount)) return false;

  prcComputeDrawSums();
  if (loadStopped()) return false;
  if (g.gStopProcessing == 1) return endWith(kSumsFailedMessage, forms::kWarning);

  showHelpSetting();
  // The newest draw held (a manual add included), or the one the schedule says is out.
  g.gLatestDrawNumber = static_cast<std::int16_t>(newestDrawNumber(recordCount(g.gDrawHistoryText), g.gExpectedLatestDraw));
  showLatestDraw();
  if (manualUpdateShut(services().clock->now())) Command6->setEnabled(false);

  closeWaitWindow();
  show();
  g.gWorkflowStep = 1;
  g.gCommandBusy = 0;
  return true;
}

// The history file when it holds the draws the schedule expects and the reader accepts it;
// otherwise a refresh from the draw-table page, once per run for a file that is only short.
bool frmData::obtainHistory(int lineCount) {
  auto endWith = [this](std::string_view message) {
    hide();
    closeWaitAndTell(message, forms::kWarning);
    endProgram();
    return false;
  };
  const int expected = g.gExpectedLatestDraw;
  const bool fileExists = files::exists(drawHistoryPath());
  if (fileExists) g.gManualAddClosed = manualAddClosedFor(lineCount, expected, g.gManualAddClosed);

  if (fileExists && lineCount != 0 && lineCount >= expected) {
    prcReadDrawHistory();
    if (loadStopped()) return false;
    if (g.gStopProcessing != 1) return true;
    g.gCommandBusy = 0;
    prcFetchDrawHistory();
    if (loadStopped()) return false;
    if (g.gStopProcessing == 0) return true;
    return endWith(g.gStopProcessing == 2 ? kNoServerMessage : kBadFileRefreshFailedMessage);
  }

  // A short file after a refresh of this run: the server has not updated yet, and the history
  // that refresh brought stays in use.
  if (fileExists && g.gServerUpdateDone == 1) return true;
  prcFetchDrawHistory();
  if (loadStopped()) return false;
  if (g.gStopProcessing == 0) {
    g.gServerUpdateDone = 1;
    g.gManualAddClosed = 0;
    return true;
  }
  return endWith(g.gStopProcessing == 2 ? kNoServerMessage : kRefreshStoppedMessage);
}

// The main window as a new run of the workflow finds it: no numbers, no pools, the commands
// that need handed-over conditions disabled.
void frmData::resetMainWindow() {
  using core::windowControl;
  for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
    core::windowLabel(kMainWindow, label).setCaption("?");
  for (const char* list : {"List1", "List2", "lst1All", "lst2All", "lst3All", "lstTempAll"})
    core::windowList(kMainWindow, list).clear();
  g.gStopProcessing = 0;
  for (const char* rim : {"Shape10", "Shape11", "Shape12", "Shape13"})
    windowControl<forms::Shape>(kMainWindow, rim).setFillColor(forms::colors::kWhite);
  windowControl<forms::Shape>(kMainWindow, "Shape14").setFillColor(forms::colors::kButtonFace);
  core::windowLabel(kMainWindow, "Label11").setCaption("");
  auto& predict = windowControl<forms::CommandButton>(kMainWindow, "Command2");
  predict.setBackColor(forms::colors::kButtonFace);
  predict.setEnabled(false);
  for (const char* command : {"Command4", "Command10", "Command5", "Command8"})
    windowControl<forms::CommandButton>(kMainWindow, command).setEnabled(false);
  windowControl<forms::UpDown>(kMainWindow, "UpDown1").setEnabled(false);
  windowControl<forms::CheckBox>(kMainWindow, "Check2").setEnabled(false);
  for (const char* label : {"lblYks", "Label24"}) core::windowLabel(kMainWindow, label).setEnabled(false);
  auto& sumSwitch = windowControl<forms::CheckBox>(kMainWindow, "Check1");
  sumSwitch.setEnabled(true);
  sumSwitch.setVisible(true);
  g.gDetailsConditionValue.clear();
}

// --- the close --------------------------------------------------------------------------------------

// A load that ends the program before its settings display (clock check, update minutes, a
// quit while it waits) leaves the controls as designed: empty lists and 888. Copying those
// would save them over the stored settings, so the stored values stand until the display ran.
void frmData::Form_QueryUnload(forms::EventArgs& e) {
  if (g.gClosingDataWindow == 0) e.cancel = 1;
  forms::doEvents();
  if (mSettingsShown) {
    storeWeightList();
    g.gDataRangeFromDraw = static_cast<std::int16_t>(
        fromDrawOfDigits(lblKaisuIkou(0)->caption(), lblKaisuIkou(1)->caption(), lblKaisuIkou(2)->caption()));
    if (Text1->text().empty()) g.gFavouriteWord = "";
  }
  g.gClosingDataWindow = 0;
}

void frmData::storeWeightList() {
  const auto slots = weightSlots(weightItems());
  for (std::size_t k = 0; k < slots.size(); ++k) g.gWeightList[static_cast<long long>(k) + 1] = slots[k];
}

}  // namespace kz::data_window
