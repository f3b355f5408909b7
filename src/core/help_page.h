// The page buttons' one action (help, and any other button that shows a web page): open a
// page in the browser, or put its address on the clipboard, as the help-page setting
// (gHelpInBrowser) chooses; and the one wording of its failures.
#pragma once
#include <string>
#include <string_view>

namespace kz {

// The data server's help page.
std::string helpPageUrl();

enum class HelpOutcome { Opened, Copied, BrowserFailed, ClipboardFailed };

// gHelpInBrowser 1: opens the address in the browser; otherwise clears the clipboard and puts
// the address on it. Shows no message (see showPageFailure).
HelpOutcome openPageOrCopyAddress(std::string_view url);

// The tooltip of a help button: what a click on it does under the help-page setting
// (browser: gHelpInBrowser 1).
const char* helpButtonToolTip(bool inBrowser);
const char* helpButtonToolTip();  // under the setting as it stands

// The warning of a failed outcome ("ＩＥを起動の際にエラーしました。" or
// "クリップボードにコピーする際にエラーしました。"), unless the program is ending; nothing for a success.
void showPageFailure(HelpOutcome outcome);

}  // namespace kz
