// A fresh temporary program folder under /tmp, removed with everything in it when the
// object goes. Its path can be made exactly N characters long (final "/" included), with
// padding directories, for scenarios about long program folders.
#pragma once
#include <cstddef>
#include <string>

namespace kz::scenario {

class ProgramFolder {
 public:
  // Shortest and longest path a folder of a given length may have.
  static constexpr std::size_t kMinLength = 17;
  static constexpr std::size_t kMaxLength = 4000;

  // length 0: whatever length the temporary folder has. Throws std::runtime_error when the
  // folder cannot be made or the length lies outside kMinLength..kMaxLength.
  explicit ProgramFolder(std::size_t length = 0);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::string& path() const { return path_; }  // with its final "/"
  // NAME inside the folder; throws std::invalid_argument for an absolute name or one that
  // leaves the folder ("..").
  std::string file(const std::string& name) const;
  // Copies every file and folder of another folder into this one (existing files replaced).
  void copyFrom(const std::string& folder) const;

 private:
  std::string root_;  // the temporary folder made, removed at the end
  std::string path_;
};

// Copies the contents of a folder into another one (made when missing), replacing files.
void copyContents(const std::string& from, const std::string& to);

}  // namespace kz::scenario
