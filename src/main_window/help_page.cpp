/*
 * Builds the data server's help page address, then opens it in the browser or copies it to the
 * clipboard, and reports which of these happened or failed.
 */
#include "main_window/help_page.h"

#include "core/state.h"
#include "platform/endpoints.h"
#include "platform/services.h"

namespace kz::main_window {

std::string helpPageUrl() { return endpoints::dataServer() + "/loto6/shiyouhou.html"; }

HelpOutcome openPageOrCopyAddress(std::string_view url) {
  auto& desktop = services().desktop;
  if (g.gHelpInBrowser == 1) {
    return desktop && desktop->openUrl(url) ? HelpOutcome::Opened : HelpOutcome::BrowserFailed;
  }
  if (!desktop) return HelpOutcome::ClipboardFailed;
  // If clearing the clipboard fails, the address is never set and the result is ClipboardFailed.
  const bool cleared = desktop->clipboardClear();
  return cleared && desktop->clipboardSetText(url) ? HelpOutcome::Copied : HelpOutcome::ClipboardFailed;
}

}  // namespace kz::main_window
