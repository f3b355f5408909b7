// The help buttons' one action: open a page in the browser, or put its address on the
// clipboard, as the help-page setting (gHelpInBrowser) chooses.
#pragma once
#include <string>
#include <string_view>

namespace kz::main_window {

// The data server's help page.
std::string helpPageUrl();

enum class HelpOutcome { Opened, Copied, BrowserFailed, ClipboardFailed };

// gHelpInBrowser 1: opens the address in the browser; otherwise clears the clipboard and puts
// the address on it. Shows no message: the caller words its own.
HelpOutcome openPageOrCopyAddress(std::string_view url);

}  // namespace kz::main_window
