/*
 * Every box here depends only on gQuitRequested; the please-wait window closes through the module
 * hook, and only when that hook is set.
 */
#include "core/messages.h"

#include "core/state.h"

namespace kz {

void tell(std::string_view text, int style) {
  if (g.gQuitRequested != 1) forms::msgBox(text, style);
}

void closeWaitAndTell(std::string_view text, int style) {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
  tell(text, style);
}

forms::MsgResult ask(std::string_view question) {
  if (g.gQuitRequested == 1) return forms::MsgResult::Cancel;
  return forms::msgBox(question, forms::kYesNoCancel);
}

}  // namespace kz
