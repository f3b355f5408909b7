// Process-wide state of the forms runtime (internal to src/forms).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/control.h"

namespace kz::forms {
class Form;
class FrontEnd;
}  // namespace kz::forms

namespace kz::forms::detail {

struct RuntimeState {
  FrontEnd* frontEnd = nullptr;
  bool ending = false;
  int depth = 0;  // event handlers (and automation actions) on the stack
  std::vector<std::unique_ptr<Control>> graveyard;  // detached controls awaiting the unwind
  std::vector<Form*> loaded;                        // in load order
  std::unordered_map<std::type_index, std::unique_ptr<Form>> instances;
  std::vector<std::pair<std::string, Form& (*)()>> factories;
  std::vector<std::function<void()>> endHooks;
  std::uint64_t generation = 1;
};

RuntimeState& state();

// Brackets a handler call or a user action. When the outermost one ends, the controls of
// forms unloaded meanwhile are destroyed: no handler can still hold them.
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

}  // namespace kz::forms::detail
