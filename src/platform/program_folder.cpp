// The program folder of a user's own files: outside any build tree, where a Linux desktop
// program keeps its data, so that a rebuild or a clean checkout never takes a user's settings,
// history, memos or results with it.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/services.h"

namespace kz {

namespace {

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool usable(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::string userProgramFolderFrom(const std::function<const char*(const char*)>& env) {
  if (const char* home = env("KAZUSORA_HOME"); usable(home)) return withSlash(home);
  // XDG: a relative XDG_DATA_HOME is invalid and is ignored.
  if (const char* data = env("XDG_DATA_HOME"); usable(data) && data[0] == '/') return withSlash(data) + "kazusora/";
  if (const char* home = env("HOME"); usable(home)) return withSlash(home) + ".local/share/kazusora/";
  return executableFolder();
}

std::string userProgramFolder() {
  const std::string folder = userProgramFolderFrom([](const char* name) { return std::getenv(name); });
  std::error_code ec;
  // A folder that cannot be made fails like any unwritable folder, at the files' own writes.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::vector<std::string> refreshShippedFiles(const std::string& from, const std::string& to,
                                             const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  std::vector<std::string> copied;
  std::error_code same;
  if (fs::equivalent(fs::path(from), fs::path(to), same)) return copied;
  for (const std::string& name : names) {
    std::error_code ec;
    const fs::path source = fs::path(from) / name, target = fs::path(to) / name;
    const auto sourceTime = fs::last_write_time(source, ec);
    if (ec) continue;  // not shipped with this build
    const auto targetTime = fs::last_write_time(target, ec);
    if (!ec && targetTime >= sourceTime) continue;
    // Through a temporary file, so that a program folder never holds half a file.
    const fs::path temporary = fs::path(to) / (name + ".new");
    if (!fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec)) continue;
    fs::last_write_time(temporary, sourceTime, ec);
    fs::rename(temporary, target, ec);
    if (ec) {
      fs::remove(temporary, ec);
      continue;
    }
    copied.push_back(name);
  }
  return copied;
}

}  // namespace kz
