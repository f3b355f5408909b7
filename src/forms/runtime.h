// The forms runtime's process-wide entry points that non-window code also uses.
#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/types.h"

namespace kz::forms {

class Form;
class FrontEnd;

// Message box styles and answers, numbered as the windows' code numbers them.
enum MsgStyle : int { kInformation = 64, kWarning = 48, kYesNoCancel = 35 };
enum class MsgResult : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Shows a blocking message box with the application's name as its title, returns the answer.
// Once the program is ending no box is shown: the answer is Cancel, No or OK by the buttons.
MsgResult msgBox(std::string_view text, int style);

// Hands control to the front end once to process pending input; does nothing headless and
// nothing once the program is ending.
void doEvents();

// --- front end ----------------------------------------------------------------------------------
// The front end in use (not owned); nullptr runs without one: no box is shown (default
// answers), no menu item is picked, every file dialog is cancelled, the pump does nothing.
void setFrontEnd(FrontEnd* frontEnd);
FrontEnd* frontEnd();
// The screen's height in twips, as the front end tells it (768 pixels without one): windows
// that change their height centre themselves on it again.
int screenHeight();
// The front end's window of a shown form, in twips (see FrontEnd::windowRect).
std::optional<WindowRect> windowRect(const Form& form);

// --- ending the program ---------------------------------------------------------------------------
// The one way the program ends, also from deep inside nested handlers: marks the program as
// ending, runs the atProgramEnd functions once, tells the front end (which leaves its event
// loop when control returns to it) and unloads every form that is still loaded, without
// further events. Code that runs on after the call is harmless: no form loads again (control
// handles yield inert controls), no message box is shown, the pump returns at once.
void endProgram();
bool programEnding();
// Registers work that must happen when the program ends (run by endProgram, in order).
void atProgramEnd(std::function<void()> fn);
// The desktop session is ending: every loaded form gets QueryUnload with
// UnloadMode::SessionEnding; when none cancels, each is unloaded (Unload with the same mode)
// and true is returned. While a form's own unload is running (its QueryUnload may be asking
// the user) no form is asked and false is returned: the caller tries again once it is over.
// True at once when the program is already ending. A form whose QueryUnload or Unload throws
// does not hold the end up: it counts as not cancelling, the others go on, and the first
// exception is passed on to the caller afterwards.
bool endSession();

// --- loaded forms -----------------------------------------------------------------------------------
bool isLoaded(std::string_view formName);
std::vector<Form*> loadedForms();               // in load order
Form* findLoadedForm(std::string_view formName);  // nullptr when not loaded
// Unloads the form of that name when it is loaded (its QueryUnload may still refuse); else nothing.
void unloadIfLoaded(std::string_view formName);
// The instance of a form class known by name (created when needed, never loaded by this);
// nullptr for a name no form class registered (registerForm) or used yet.
Form* formNamed(std::string_view formName);

// For tests: destroys every form instance, forgets the ending state, the end functions, the
// front end and the form classes registered by name, so that no test reaches a window another
// test registered (each registers the ones it uses, stand-ins or real, after this).
void resetForms();

}  // namespace kz::forms
