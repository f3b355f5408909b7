// The windows' message boxes and questions as the program shows them: none once the program
// is ending (gQuitRequested 1), where a question counts as answered Cancel.
#pragma once
#include <string_view>

#include "forms/runtime.h"

namespace kz {

// Shows the message (forms::kInformation or forms::kWarning) unless the program is ending.
void tell(std::string_view text, int style);

// The same after closing the please-wait window, as most of the windows' messages do.
void closeWaitAndTell(std::string_view text, int style);

// Asks a Yes/No/Cancel question (style 35); Cancel, without a box, once the program is ending.
forms::MsgResult ask(std::string_view question);

}  // namespace kz
