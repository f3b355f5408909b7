// Process-wide state: the front end, the loaded-forms registry, the form instances, the
// ending state, message boxes and the pump.
#include "forms/runtime.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "forms/form.h"
#include "forms/frontend.h"
#include "forms/runtime_state.h"
#include "platform/end_request.h"

namespace kz::forms {
namespace detail {

namespace {
RuntimeState g_state;
}

RuntimeState& state() { return g_state; }

DispatchScope::DispatchScope() { ++g_state.depth; }

DispatchScope::~DispatchScope() {
  if (--g_state.depth == 0 && !g_state.graveyard.empty()) g_state.graveyard.clear();
}

Form* findInstance(std::type_index type) {
  auto it = g_state.instances.find(type);
  return it == g_state.instances.end() ? nullptr : it->second.get();
}

Form& adoptInstance(std::type_index type, std::unique_ptr<Form> form) {
  auto& slot = g_state.instances[type];
  slot = std::move(form);
  return *slot;
}

std::uint64_t instanceGeneration() { return g_state.generation; }

void registerFactory(std::string_view name, Form& (*factory)()) {
  for (const auto& f : g_state.factories)
    if (f.first == name) return;
  g_state.factories.emplace_back(std::string(name), factory);
}

}  // namespace detail

using detail::g_state;

MsgResult msgBox(std::string_view text, int style) {
  if (g_state.ending || !g_state.frontEnd) return defaultAnswer(style);
  detail::DispatchScope scope;  // the box may pump events while it is up
  return g_state.frontEnd->messageBox(text, style, kAppTitle);
}

void doEvents() {
  if (!g_state.frontEnd || g_state.ending) return;
  detail::DispatchScope scope;
  g_state.frontEnd->pump();
}

void setFrontEnd(FrontEnd* frontEnd) { g_state.frontEnd = frontEnd; }
FrontEnd* frontEnd() { return g_state.frontEnd; }

int screenHeight() { return g_state.frontEnd ? g_state.frontEnd->screenHeight() : 768 * kTwipsPerPixel; }
std::optional<WindowRect> windowRect(const Form& form) {
  return g_state.frontEnd ? g_state.frontEnd->windowRect(form) : std::nullopt;
}

void endProgram() {
  if (g_state.ending) return;
  g_state.ending = true;
  detail::DispatchScope scope;
  auto hooks = std::move(g_state.endHooks);
  g_state.endHooks.clear();
  for (auto& hook : hooks) hook();
  if (g_state.frontEnd) g_state.frontEnd->programEnding();
  // Newest first; a form whose own unload is running finishes it itself.
  std::vector<Form*> forms(g_state.loaded.rbegin(), g_state.loaded.rend());
  for (Form* f : forms)
    if (f->state_ == Form::State::Loaded) f->teardown();
  // The shutdown's files are written (the main window's close saves before its unload ends the
  // program): a last resort that comes during the exit left (a display that stalls while the
  // windows go) ends with status 0, not by the signal.
  noteShutdownDone();
}

bool programEnding() { return g_state.ending; }

void atProgramEnd(std::function<void()> fn) { g_state.endHooks.push_back(std::move(fn)); }

bool endSession() {
  if (g_state.ending) return true;
  // Asking the others now would run their close handlers for a close that may not come.
  for (const Form* f : g_state.loaded)
    if (f->state_ == Form::State::Unloading) return false;
  detail::DispatchScope scope;
  const std::vector<Form*> forms = g_state.loaded;
  // A close handler that fails does not hold the end up: asked again at the next try it would
  // most likely fail again, until the last resort ended the program without its shutdown. Its
  // form counts as not refusing, and the first failure is passed on once the rest is done.
  std::exception_ptr failure;
  const auto run = [&failure](const std::function<void()>& step) {
    try {
      step();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  for (Form* f : forms) {
    if (f->state_ != Form::State::Loaded) continue;
    EventArgs a;
    a.unloadMode = UnloadMode::SessionEnding;
    run([&] { f->fireForm(Event::QueryUnload, a); });
    if (a.cancel && !g_state.ending) {
      if (failure) std::rethrow_exception(failure);
      return false;
    }
  }
  for (Form* f : forms)
    if (f->state_ == Form::State::Loaded) run([f] { f->runUnloadEvents(UnloadMode::SessionEnding, false); });
  if (failure) std::rethrow_exception(failure);
  return true;
}

bool isLoaded(std::string_view formName) { return findLoadedForm(formName) != nullptr; }

std::vector<Form*> loadedForms() { return g_state.loaded; }

Form* findLoadedForm(std::string_view formName) {
  for (Form* f : g_state.loaded)
    if (f->name() == formName) return f;
  return nullptr;
}

void unloadIfLoaded(std::string_view formName) {
  if (Form* f = findLoadedForm(formName)) f->unload();
}

Form* formNamed(std::string_view formName) {
  for (const auto& [type, form] : g_state.instances)
    if (form->name() == formName) return form.get();
  for (const auto& [name, factory] : g_state.factories)
    if (name == formName) return &factory();
  return nullptr;
}

void resetForms() {
  g_state.frontEnd = nullptr;  // no notifications while everything goes
  g_state.loaded.clear();
  g_state.graveyard.clear();
  g_state.instances.clear();
  g_state.endHooks.clear();
  g_state.factories.clear();
  g_state.ending = false;
  g_state.depth = 0;
  ++g_state.generation;
}

}  // namespace kz::forms
