// The forms runtime's process-wide entry points that non-window code also uses.
#pragma once
#include <string_view>

namespace kz::forms {

// Message box styles and answers, numbered as the windows' code numbers them.
enum MsgStyle : int { kInformation = 64, kWarning = 48, kYesNoCancel = 35 };
enum class MsgResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Shows a blocking message box with the application's name as its title, returns the answer.
MsgResult msgBox(std::string_view text, int style);

// Hands control to the front end once to process pending input; does nothing headless.
void doEvents();

}  // namespace kz::forms
