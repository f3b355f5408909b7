// The program folder of a user's own files: outside any build tree, where a Linux desktop
// program keeps its data, so that a rebuild or a clean checkout never takes a user's settings,
// history, memos or results with it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/read_bounds.h"
#include "platform/services.h"

namespace kz {

namespace {

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool usable(const char* value) { return value != nullptr && *value != '\0'; }

void removeOwnLeftover(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
}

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
    // What an earlier version's copy left when the disk was full.
    removeOwnLeftover(target.string() + ".new");
    const auto sourceTime = fs::last_write_time(source, ec);
    if (ec) continue;  // not shipped with this build
    const auto targetTime = fs::last_write_time(target, ec);
    if (!ec && targetTime >= sourceTime) continue;
    // The one save routine: a failed copy leaves neither half a file nor its temporary file.
    const auto bytes = files::readBytes(source.string(), read_bounds::kShippedFile);
    if (!bytes || !files::writeBytesAtomic(target.string(), *bytes)) continue;
    // The copy counts as current until a build brings a newer file.
    fs::last_write_time(target, sourceTime, ec);
    copied.push_back(name);
  }
  return copied;
}

}  // namespace kz
