#include "data_window/draw_table_refresh.h"

#include <exception>
#include <string>

#include "core/calendar_procs.h"
#include "core/draw_history.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "core/window_access.h"
#include "data_window/draw_table_page.h"
#include "data_window/load_rules.h"
#include "forms/runtime.h"

namespace kz::data_window {
namespace {

// The data-count window is the caller (the refresh runs inside its load); it and the
// please-wait window are reached by name, so that the refresh runs under stand-ins as well.
constexpr std::string_view kDataWindow = "frmData";
constexpr std::string_view kWaitWindow = "frmWait";

constexpr std::string_view kUpdatedMessage = "データを更新しました。";
constexpr std::string_view kNothingToSaveMessage = "更新するデータが見つかりませんでした。";
constexpr std::string_view kSaveFailedMessage = "更新するデータを保存出来ませんでした。";

bool stopRequested() { return g.gStopProcessing != 0 || g.gQuitRequested == 1; }

void closeWaitWindow() {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

void showWaitWindow() {
  if (forms::Form* wait = core::windowForm(kWaitWindow)) {
    wait->show();
    prcWaitFormLoaded(kWaitWindow);
  }
}

void setDataWindowShown(bool shown) {
  if (forms::Form* data = core::windowForm(kDataWindow)) shown ? data->show() : data->hide();
}

// The data window back in front of the user, with the newest draw it knew of.
void showDataWindowAgain() {
  setDataWindowShown(true);
  if (g.gLatestDrawNumber > 0) {
    core::windowLabel(kDataWindow, "lblNewKaisu").setCaption(drawNumberCaption(g.gLatestDrawNumber));
  }
}

void endWithSuccess() {
  closeWaitWindow();
  if (g.gServerUpdateDone == 1) tell(kUpdatedMessage, forms::kInformation);
  showDataWindowAgain();
}

// No message here: the load reports it and ends the program.
void endWithoutPage() {
  closeWaitWindow();
  g.gStopProcessing = 2;
}

void endWithError() {
  g.gStopProcessing = 1;
  closeWaitWindow();
  showDataWindowAgain();
}

long expectedRows() {
  prcExpectedLatestDrawNumber();
  return g.gExpectedLatestDraw;
}

}  // namespace

void prcFetchDrawHistory() {
  forms::doEvents();
  g.gStopProcessing = 0;
  showWaitWindow();
  setDataWindowShown(false);
  try {
    const bool ownAddress = usesOwnAddress(g.gUserDataUrl);
    bool saved = false;
    for (const std::string& address : drawTableAddresses(g.gUserDataUrl)) {
      // A stop must end the refresh as a stop, not read as one more address without a page.
      if (stopRequested()) return closeWaitWindow();
      PageReading page = readDrawTablePage(prcFetchUrlText(address), expectedRows, stateWalk());
      switch (page.verdict) {
        case PageVerdict::NotADrawTable:
        case PageVerdict::TooFewRows:
        case PageVerdict::BadRecords:
          continue;
        case PageVerdict::Stopped:
          return closeWaitWindow();
        case PageVerdict::NoTable:
        case PageVerdict::ShortTable:
          // A table saved from an earlier address stays good.
          return saved ? endWithSuccess() : endWithoutPage();
        case PageVerdict::ReversedTable:
          return endWithError();
        case PageVerdict::Accepted:
          break;
      }
      g.gWorkingDrawText = std::move(page.table);
      prcSaveDrawTable();
      if (stopRequested()) return closeWaitWindow();
      saved = true;
      if (page.complete || ownAddress) return endWithSuccess();
    }
    return saved ? endWithSuccess() : endWithoutPage();
  } catch (const std::exception&) {
    endWithError();
  }
}

void prcSaveDrawTable() {
  forms::doEvents();
  if (g.gWorkingDrawText.empty()) {
    closeWaitWindow();
    setDataWindowShown(false);
    tell(kNothingToSaveMessage, forms::kWarning);
    g.gStopProcessing = 1;
    return;
  }
  g.gDrawHistoryText = historyTextFromTable(g.gWorkingDrawText);
  // The writer closes the please-wait window and sets gStopProcessing itself.
  if (!prcWriteDrawHistory()) tell(kSaveFailedMessage, forms::kWarning);
}

}  // namespace kz::data_window
