/*
 * A named form, or nullptr when unknown or loadForReference fails.
 */
#include "core/window_access.h"

namespace kz::core {

forms::Form* windowForm(std::string_view formName) {
  forms::Form* f = forms::formNamed(formName);
  return f && f->loadForReference() ? f : nullptr;
}

}  // namespace kz::core
