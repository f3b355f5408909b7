// The process-wide state, its defaults and the hooks into the main window.
#include "core/state.h"

#include <cstdlib>

#include "core/variables.h"

namespace kz {

ModuleState g;

// Assigning a fresh ModuleState restores every member initialiser, so fixed texts go back to zero
// characters and arrays to zeros.
void resetState() { g = ModuleState{}; }

void prcSetDefaultSettings() {
  for (const auto& v : variables()) applyDefault(v, g);
}

namespace {

ModuleHooks defaultHooks() {
  ModuleHooks h;
  h.closeWaitWindow = [] {};
  // The default only sets the flag, and unit tests can read that flag.
  h.unloadMainWindow = [] { moduleHooks().mainWindowUnloadRequested = true; };
  h.endProgram = [] {
    g.gProgramEnding = 1;
    moduleHooks().unloadMainWindow();
  };
  return h;
}

}  // namespace

ModuleHooks& moduleHooks() {
  // Built on the first call, so `resetModuleHooks` can overwrite it in place.
  static ModuleHooks hooks = defaultHooks();
  return hooks;
}

void resetModuleHooks() { moduleHooks() = defaultHooks(); }

void runGuarded(const std::function<void()>& command) {
  // A nested call made while busy returns without running the command.
  if (g.gCommandBusy == 1) return;
  g.gCommandBusy = 1;
  struct Release {
    // This destructor clears the flag even when the command throws.
    ~Release() { g.gCommandBusy = 0; }
  } release;
  command();
}

std::string remoteStopCode() {
  const char* code = std::getenv("KAZUSORA_REMOTE_STOP_CODE");
  // An environment variable that is set but empty falls back to the default code.
  if (code != nullptr && *code != '\0') return code;
  return std::string(kDefaultRemoteStopCode);
}

}  // namespace kz
