// How the shared module reaches the windows' controls. The shared module sits below the
// window folders, so it names a window's control by form and control name, through the forms
// runtime, instead of including the window's class. The window classes register themselves
// (forms::registerForm) before the program starts.
//
// Like a handle, reaching a control of an unloaded form loads that form hidden, except once the
// program is ending; a form or control that cannot be reached yields an inert detached control,
// whose writes are ignored, so a shared procedure never crashes on a window that is gone.
#pragma once
#include <string_view>

#include "forms/form.h"
#include "forms/runtime.h"

namespace kz::core {

// The form by name, loaded (hidden) when it was not; nullptr when unknown or the program ends.
forms::Form* windowForm(std::string_view formName);

// A control of a window by form name and control id ("List7", "Check9(3)").
template <class T>
T& windowControl(std::string_view formName, std::string_view controlId) {
  forms::Form* f = windowForm(formName);
  if (f) {
    if (auto* t = dynamic_cast<T*>(f->control(controlId))) return *t;
  }
  return *forms::detachedControl<T>();
}

inline forms::ListBox& windowList(std::string_view formName, std::string_view id) {
  return windowControl<forms::ListBox>(formName, id);
}
inline forms::Label& windowLabel(std::string_view formName, std::string_view id) {
  return windowControl<forms::Label>(formName, id);
}

}  // namespace kz::core
