// The page buttons' one action (help, and any other button that shows a web page): open a
// page in the browser, or put its address on the clipboard, as the help-page setting
// (gHelpInBrowser) chooses; and the one wording of its failures. Also the whole click of a
// page button and of a memo button, the same in every window that carries one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"

namespace kz {

// The data server's help page.
std::string helpPageUrl();
// The weather page of the public portal.
std::string weatherPageUrl();

enum class HelpOutcome { Opened, Copied, BrowserFailed, ClipboardFailed };

// gHelpInBrowser 1: opens the address in the browser; otherwise puts the address on the
// clipboard, replacing what it held (a failed copy leaves it as it was). Shows no message (see
// showPageFailure).
HelpOutcome openPageOrCopyAddress(std::string_view url);

// The tooltip of a help button: what a click on it does under the help-page setting
// (browser: gHelpInBrowser 1).
const char* helpButtonToolTip(bool inBrowser);
const char* helpButtonToolTip();  // under the setting as it stands

// The help button's look in a design table: white, bold "ＭＳ Ｐゴシック" 9.
std::vector<forms::Setting> helpButtonLook();

// The warning of a failed outcome ("ＩＥを起動の際にエラーしました。" or
// "クリップボードにコピーする際にエラーしました。"), unless the program is ending; nothing for a success.
void showPageFailure(HelpOutcome outcome);

// Whether a button's click clears gDrillDownBusy first (whatever the rest of it does).
enum class DrillDown { Kept, Cleared };

// A page button's click (help or weather): under gCommandBusy, pumps once, opens the page or
// copies its address and reports a failure.
void prcPageButton(std::string_view url, DrillDown drillDown);
// A memo button's click: under gCommandBusy, restores the memo window or opens it
// (prcOpenMemoWindow).
void prcMemoButton(DrillDown drillDown);

inline constexpr std::string_view kMemoButtonToolTip = "「メモ」を起動していない場合は別ウィンドウで起動します";

}  // namespace kz
