#include "core/window_access.h"

namespace kz::core {

forms::Form* windowForm(std::string_view formName) {
  if (forms::programEnding()) return forms::findLoadedForm(formName);
  forms::Form* f = forms::formNamed(formName);
  if (f && !f->loaded()) f->load();
  return f && f->loaded() ? f : nullptr;
}

}  // namespace kz::core
