/*
 * Opens the help or weather page in the browser, or copies its address to the clipboard, as
 * gHelpInBrowser selects, and warns when that fails unless the program is ending. The page and
 * memo buttons clear gDrillDownBusy first when asked, then run their action through runGuarded.
 */
#include "core/help_page.h"

#include "core/small_files.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/services.h"

namespace kz {

std::string helpPageUrl() { return endpoints::dataServer() + "/loto6/shiyouhou.html"; }

std::string weatherPageUrl() { return endpoints::portal() + "/weather/"; }

HelpOutcome openPageOrCopyAddress(std::string_view url) {
  auto& desktop = services().desktop;
  if (g.gHelpInBrowser == 1) {
    // A missing desktop service counts as a failure of the chosen way.
    return desktop && desktop->openUrl(url) ? HelpOutcome::Opened : HelpOutcome::BrowserFailed;
  }
  // Setting the text replaces the clipboard's content; clearing it first would lose it when
  // the copy then fails.
  return desktop && desktop->clipboardSetText(url) ? HelpOutcome::Copied : HelpOutcome::ClipboardFailed;
}

const char* helpButtonToolTip(bool inBrowser) {
  return inBrowser ? "ヘルプＨＰをＩＥで開きます" : "ヘルプＨＰのＵＲＬをクリップボードにコピーします";
}

const char* helpButtonToolTip() { return helpButtonToolTip(g.gHelpInBrowser == 1); }

std::vector<forms::Setting> helpButtonLook() {
  return {{"Style", 1}, {"BackColor", 0xFFFFFF}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 9.0}, {"FontBold", true}};
}

// Opened and Copied show nothing, and no warning appears while the program is ending.
void showPageFailure(HelpOutcome outcome) {
  if (g.gQuitRequested == 1) return;
  if (outcome == HelpOutcome::BrowserFailed) forms::msgBox("ＩＥを起動の際にエラーしました。", forms::kWarning);
  if (outcome == HelpOutcome::ClipboardFailed)
    forms::msgBox("クリップボードにコピーする際にエラーしました。", forms::kWarning);
}

// The busy flag is cleared before the guarded run, so the action already sees it cleared.
void prcPageButton(std::string_view url, DrillDown drillDown) {
  if (drillDown == DrillDown::Cleared) g.gDrillDownBusy = 0;
  runGuarded([url] {
    forms::doEvents();
    showPageFailure(openPageOrCopyAddress(url));
  });
}

void prcMemoButton(DrillDown drillDown) {
  if (drillDown == DrillDown::Cleared) g.gDrillDownBusy = 0;
  runGuarded(&prcOpenMemoWindow);
}

}  // namespace kz
