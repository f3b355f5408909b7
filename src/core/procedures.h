// The shared module's public procedures that take no arguments, by their names in the
// program. The scenario runner's `call` command runs them from here; a procedure that gives
// a result is listed too, its result dropped.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace kz {

using Procedure = void (*)();

const std::map<std::string, Procedure, std::less<>>& procedures();

}  // namespace kz
