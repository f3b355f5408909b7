// A small tmpfs mounted on a folder for the length of a test, to fill up: saves on a full disk.
// Mounting needs root (or a mount namespace); where it is refused, mounted() is false and
// why() tells the reason, for the test's skip.
#pragma once
#include <string>

namespace kz::testing {

class SmallDisk {
 public:
  // Mounts a tmpfs of `size` (as mount(8) writes it: "64k") with mode 0755 on `folder`, which
  // must exist.
  SmallDisk(std::string folder, const std::string& size = "64k");
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // Fills what is left of it with root's file "filler"; false when the file cannot be made.
  bool fill() const;

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace kz::testing
