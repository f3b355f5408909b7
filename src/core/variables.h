// The name table of the process-wide variables: every member of ModuleState by its name,
// with its type, its settings default and typed access. The settings file's field table
// and the scenario runner's `state` / `expect state` commands both go through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/state.h"

namespace kz {

enum class VarType { Byte, Int16, Int32, String, Text };

// What prcSetDefaultSettings gives a variable.
struct VariableDefault {
  enum Kind { None, Number, Text, IndexPlusOne } kind = None;  // IndexPlusOne: element i = i + 1
  std::int64_t number = 0;
  std::string_view text;
};

struct VariableInfo {
  std::string_view name;
  VarType type;
  std::size_t textLength;  // N of a text(N) variable, 0 otherwise
  bool isArray;
  int lower;               // array bounds (slots 1..N for the "byte x N" groups); 0..0 for a scalar
  int upper;
  VariableDefault defaultValue;

  // Typed access; `index` is the element of an array and must lie within its bounds
  // (std::out_of_range otherwise); a scalar ignores it.
  std::int64_t (*getNumber)(const ModuleState&, long long index);  // 0 for a text variable
  bool (*setNumber)(ModuleState&, long long index, std::int64_t v);  // false when v does not fit
  std::string (*getText)(const ModuleState&, long long index);      // numbers as decimal text
  void (*setText)(ModuleState&, long long index, std::string_view v);  // text variables only

  bool isNumber() const { return type != VarType::String && type != VarType::Text; }
};

// All 202 variables, in the order of their groups (workflow, flags, data texts, range,
// sum, conditions, hand-over, run, details and tools, system).
std::span<const VariableInfo> variables();
const VariableInfo* findVariable(std::string_view name);

// A variable or one element of an array: "gTargetSum", "gFixedNumbers(3)", "gWeightList(10)".
struct VariableRef {
  const VariableInfo* info = nullptr;
  long long index = 0;
};
// nullopt for an unknown name, an array without an index (or a scalar with one), or an
// index outside the array's bounds.
std::optional<VariableRef> parseVariableRef(std::string_view ref);

// The value as text: numbers in decimal, strings unchanged, a text(N) with all its N units.
std::optional<std::string> getVariable(std::string_view ref, const ModuleState& s = g);
// Sets a variable from text: a number must be numeric and fit the type after rounding
// halves to even; a text(N) is padded or cut. False (and nothing changed) otherwise.
bool setVariable(std::string_view ref, std::string_view value, ModuleState& s = g);

// Gives the variable its settings default (nothing for VariableDefault::None).
void applyDefault(const VariableInfo& v, ModuleState& s);

}  // namespace kz
