#include "core/help_page.h"

#include "core/state.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/services.h"

namespace kz {

std::string helpPageUrl() { return endpoints::dataServer() + "/loto6/shiyouhou.html"; }

HelpOutcome openPageOrCopyAddress(std::string_view url) {
  auto& desktop = services().desktop;
  if (g.gHelpInBrowser == 1) {
    return desktop && desktop->openUrl(url) ? HelpOutcome::Opened : HelpOutcome::BrowserFailed;
  }
  if (!desktop) return HelpOutcome::ClipboardFailed;
  const bool cleared = desktop->clipboardClear();
  return cleared && desktop->clipboardSetText(url) ? HelpOutcome::Copied : HelpOutcome::ClipboardFailed;
}

const char* helpButtonToolTip(bool inBrowser) {
  return inBrowser ? "ヘルプＨＰをＩＥで開きます" : "ヘルプＨＰのＵＲＬをクリップボードにコピーします";
}

const char* helpButtonToolTip() { return helpButtonToolTip(g.gHelpInBrowser == 1); }

void showPageFailure(HelpOutcome outcome) {
  if (g.gQuitRequested == 1) return;
  if (outcome == HelpOutcome::BrowserFailed) forms::msgBox("ＩＥを起動の際にエラーしました。", forms::kWarning);
  if (outcome == HelpOutcome::ClipboardFailed)
    forms::msgBox("クリップボードにコピーする際にエラーしました。", forms::kWarning);
}

}  // namespace kz
