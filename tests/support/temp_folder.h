// A fresh temporary folder per test, removed afterwards. path() ends with "/".
#pragma once
#include <string>

namespace kz::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }
 private:
  std::string path_;
};

}  // namespace kz::testing
