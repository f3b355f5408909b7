// The settings file AppData.dat: one line of 188 fields, fields 1 to 187 each followed by
// "#", field 188 by "@", no line end. One field table drives both the reader and the writer.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/variables.h"

namespace kz {

inline constexpr std::string_view kSettingsFileName = "AppData.dat";
inline constexpr int kSettingsFieldCount = 188;

// How the reader converts a field.
enum class FieldRead {
  Lenient,  // the number the text begins with (0 when none), rounded half to even
  Strict,   // the whole text must be a number
  Text,     // the text itself, padded or cut for a text(N)
};

struct SettingsField {
  int number;                 // 1 to 188
  const VariableInfo* var;
  long long index;            // the element for an array, 0 otherwise
  FieldRead read;
};

// The 188 fields in file order. gSumMode3Hundreds, gSumMode3Ones and gAnalysisView appear
// twice; the later field is the one that counts when reading.
std::span<const SettingsField> settingsFields();

// gAppFolder & "AppData.dat".
std::string settingsPath();

// The line prcSaveSettings writes for the current values. Text fields lose their trailing
// blanks; "#", "@", CR and LF are dropped from them so that no text can shift the fields,
// and characters the file's code page cannot hold become "?".
std::string settingsLine();

// Reads the file into the variables, once, during start-up (right after gAppFolder is set).
// Only its first line is read, up to its line end; a longer line than a settings line can be
// (platform/read_bounds.h), or any error on the way, the memory running out among them, makes
// the file bad. A missing or empty file gives the defaults silently. A bad file gives one warning, the
// defaults, gManualAddClosed 0 and an emptied draw-history file; when that emptying fails
// (or the program is already ending) gQuitRequested is set and the main window unloaded.
// After start-up (gStartupDone 1) a bad file ends the program through prcEndProgram.
void prcLoadSettings();

// The reader on the file's bytes: stores each field as soon as it is read, from the first
// line decoded from CP932; false when the file is bad (the caller then resets). Pumps a few
// times on the way.
bool readSettingsBytes(std::string_view bytes);

// Writes the current values, replacing the file atomically; failures are ignored silently
// (the previous file then stays as it was). Nothing is written while prcLoadSettings is still
// reading the file (from one of its pumps): the values are then half the file's.
void prcSaveSettings();

}  // namespace kz
