/*
 * Makes the temporary program folders the scenario runner works in and copies folders into them.
 * The constructor makes a root folder under /tmp with mkdtemp, then adds padding directories until
 * the path has the asked length. The destructor removes the root with everything below it, padding
 * included. file() is the one way to turn a scenario's file name into a path, and it keeps that
 * name inside the folder.
 */
#include "program_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kz::scenario {
namespace {

// mkdtemp names: "/tmp/kzsc-XXXXXX" is 16 characters, 17 with the final "/".
constexpr const char* kShortTemplate = "/tmp/kzsc-XXXXXX";
// One character longer than kShortTemplate, for the one length that padding cannot reach.
constexpr const char* kLongTemplate = "/tmp/kzsc--XXXXXX";
// A padding step takes at most kMaxSegment characters of name plus its "/", so 101 characters of
// the path.
constexpr std::size_t kMaxSegment = 100;  // characters of a padding directory name

// mkdtemp replaces the six X's in place, so the folder's path has the same length as the pattern.
std::string makeTemporary(const char* pattern) {
  std::string templ = pattern;
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a folder under /tmp");
  return templ;
}

}  // namespace

// Worked lengths: 17 gives the short root alone. 18 gives the long root (17 plus "/"). 19 adds
// "p/" and 20 adds "pp/". 119 leaves 102 to fill: a step of 101 would leave 1, so it takes 100 and
// then "p/".
ProgramFolder::ProgramFolder(std::size_t length) {
  // A length of 0 skips the range check and keeps the bare root.
  if (length != 0 && (length < kMinLength || length > kMaxLength))
    throw std::runtime_error("a folder length from " + std::to_string(kMinLength) + " to " +
                             std::to_string(kMaxLength));
  const std::size_t shortRoot = std::string_view(kShortTemplate).size() + 1;
  // Padding comes in directories of two characters or more ("p/"), so a remainder of one
  // takes the root one character longer instead.
  const bool longRoot = length == shortRoot + 1;
  root_ = makeTemporary(longRoot ? kLongTemplate : kShortTemplate);
  path_ = root_ + "/";
  if (length == 0) return;
  std::size_t rest = length - path_.size();
  while (rest > 0) {
    std::size_t take = std::min(rest, kMaxSegment + 1);
    // A remainder of one character cannot be a directory plus "/", so this step gives up one
    // character to leave two.
    if (rest - take == 1) --take;
    path_ += std::string(take - 1, 'p') + "/";
    rest -= take;
  }
  // On failure the partly made tree is removed before the throw, because the destructor does not
  // run for a constructor that throws.
  std::error_code ec;
  fs::create_directories(path_, ec);
  if (ec) {
    fs::remove_all(root_, ec);
    throw std::runtime_error("cannot make the folder " + path_);
  }
}

// Errors are ignored through the error_code, so the destructor does not throw.
ProgramFolder::~ProgramFolder() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

// The name is appended unchanged. Any ".." component is rejected, wherever it stands, and so are
// an empty name and an absolute one.
std::string ProgramFolder::file(const std::string& name) const {
  const fs::path p(name);
  if (name.empty() || p.is_absolute()) throw std::invalid_argument("a file name inside the program folder");
  for (const auto& part : p)
    if (part == "..") throw std::invalid_argument("a file name inside the program folder");
  return path_ + name;
}

void ProgramFolder::copyFrom(const std::string& folder) const { copyContents(folder, path_); }

// Makes the target first, so a missing target works. The copy is recursive and replaces files that
// already exist.
void copyContents(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace kz::scenario
