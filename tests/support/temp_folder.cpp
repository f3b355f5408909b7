/*
 * Creates a uniquely named folder under the system temp directory when constructed, and removes it
 * with everything inside when destroyed, ignoring errors.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kz::testing {

TempFolder::TempFolder() {
  std::string templ = (std::filesystem::temp_directory_path() / "kz-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ + "/";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kz::testing
