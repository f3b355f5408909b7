#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <random>

#include "platform/end_request.h"
#include "platform/text.h"

namespace kz::files {
namespace {

// Every write starts at the file's first byte: a new temporary file, or a file written in place
// (twice over when a failure puts its old bytes back).
bool writeAll(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// The first `size` bytes of the file, or fewer where it is shorter.
std::optional<std::string> readStart(int fd, std::size_t size) {
  std::string out(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

SaveFault& saveFault() {
  static SaveFault fault;
  return fault;
}

bool stepFails(SaveStep step, const std::string& path) { return saveFault() && saveFault()(step, path); }

// The bytes, or for a disk that fills up part-way only their first half, then the failure.
bool writeStep(int fd, std::string_view bytes, const std::string& path) {
  if (!stepFails(SaveStep::Write, path)) return writeAll(fd, bytes);
  writeAll(fd, bytes.substr(0, bytes.size() / 2));
  return false;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save to the path replaces: a link is followed, link by link, to the file it
// names, so that the link itself stays; a relative target counts from the link's folder. A
// link to nothing names the file to make. Empty for a loop of links.
std::string fileBehindLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || n >= PATH_MAX) return {};
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : folderOf(path) + "/" + target;
  }
  return {};
}

// Writes the bytes, makes them durable and closes `fd`, whatever fails on the way.
bool writeFlushAndClose(int fd, std::string_view bytes, const std::string& path) {
  const bool ok = writeStep(fd, bytes, path) && !stepFails(SaveStep::Flush, path) && ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

// Whether the running user may write the file: as the system judges it (its owner, group and
// mode; a read-only mount), except that a file with no write permission bit for anyone is
// read-only to root as well, who could write it anyway.
bool mayWrite(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryLetters = 6;

// The temporary files an earlier save of the same file left when its process was killed
// part-way: only regular files named exactly as the save names them and of the running user's
// own, as every file his saves made is (another user's file of that name is no leftover of his),
// or, for root, of the file's owner, to whom root's saves give their temporary files.
void removeLeftTemporaries(const std::string& target, std::optional<uid_t> fileOwner) {
  const std::string folder = folderOf(target);
  const std::string prefix = target.substr(target.rfind('/') + 1) + std::string(kTemporaryMark);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() != prefix.size() + kTemporaryLetters || !name.starts_with(prefix)) continue;
    const std::string_view letters = name.substr(prefix.size());
    const auto isLetter = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!std::all_of(letters.begin(), letters.end(), isLetter)) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_uid == ::geteuid() || (::geteuid() == 0 && st.st_uid == fileOwner)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

// The room for the bytes, taken before the file's old bytes are touched, so that a full disk
// refuses the save instead of cutting the file short. Where the file system cannot reserve
// (the C library writes a byte into each block where the kernel cannot, so that is rare), the
// write itself finds out, and the old bytes go back.
bool reserve(int fd, std::size_t size) {
  if (size == 0) return true;
  const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
  return error == 0 || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// Writes the file where it is: its owner, group, mode and access list stay. The new bytes go
// over the start and are flushed before the length is cut, so only the old bytes they cover are
// kept to put back (never the whole of a large old file), and the room for them is reserved
// before anything is touched. A write or the first flush that fails puts the kept bytes and the
// old length back, so the file ends as it was as far as the disk allows. A file the user may
// write but not read is left as it is: its old bytes could not be kept.
bool writeInPlace(const std::string& target, std::string_view bytes, const std::string& path) {
  const int fd = openRegularFile(target, O_RDWR);
  if (fd < 0) return false;
  struct stat st {};
  std::optional<std::string> kept;
  if (::fstat(fd, &st) == 0) {
    const auto oldSize = static_cast<std::uintmax_t>(st.st_size);
    kept = readStart(fd, static_cast<std::size_t>(std::min<std::uintmax_t>(oldSize, bytes.size())));
  }
  if (!kept) {
    ::close(fd);
    return false;
  }
  const bool written =
      reserve(fd, bytes.size()) && writeStep(fd, bytes, path) && !stepFails(SaveStep::Flush, path) && ::fsync(fd) == 0;
  if (!written) {
    writeAll(fd, *kept);
    ::ftruncate(fd, st.st_size);
    ::fsync(fd);
    ::close(fd);
    return false;
  }
  // The new bytes are on the disk; a shorter text now cuts the old tail. A cut that fails puts
  // the kept bytes back, which leaves the old file whole. Once cut, the old tail is gone (it was
  // never in memory), so a flush that fails after it leaves the new bytes and reports the failure.
  bool cut = true;
  if (static_cast<std::uintmax_t>(st.st_size) > bytes.size()) {
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
      writeAll(fd, *kept);
      ::fsync(fd);
      cut = false;
    } else {
      cut = ::fsync(fd) == 0;
    }
  }
  return (::close(fd) == 0) && cut;
}

// The replacement's access list (POSIX ACL) is the old file's: the old one's carried over, or,
// where the old file has none, the one the folder's default list gave the new file removed.
// False when that could not be done.
bool carryAccessList(const std::string& from, int to) {
  static constexpr const char* kAccessList = "system.posix_acl_access";
  const ssize_t size = ::getxattr(from.c_str(), kAccessList, nullptr, 0);
  if (size < 0) {
    if (errno != ENODATA && errno != ENOTSUP) return false;
    return ::fremovexattr(to, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
  }
  std::string list(static_cast<std::size_t>(size), '\0');
  const ssize_t n = ::getxattr(from.c_str(), kAccessList, list.data(), list.size());
  return n >= 0 && ::fsetxattr(to, kAccessList, list.data(), static_cast<std::size_t>(n), 0) == 0;
}

// Gives the replacement what the old file had: its access list, mode, owner and group. False
// where that cannot be done, for instance another user's file saved by a user who may not give
// a file away (only root may, or a process with the right to change owners).
bool carryOver(const struct stat& old, const std::string& from, int to) {
  if (!carryAccessList(from, to)) return false;
  const mode_t mode = old.st_mode & 07777;
  // A file system without modes refuses this; the save goes on.
  ::fchmod(to, mode);
  struct stat now {};
  if (::fstat(to, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
  if (::fchown(to, old.st_uid, old.st_gid) != 0) return false;
  // A change of owner takes away the set-user and set-group bits.
  return ::fstat(to, &now) == 0 && ((now.st_mode & 07777) == mode || ::fchmod(to, mode) == 0);
}

// A new temporary file beside the target, made as any program makes a file (0666, the folder's
// default access list or else the umask deciding what is left of it), under a name that no
// file there has; -1 with errno when none can be made.
int makeTemporary(const std::string& target, std::string& temp) {
  static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + std::string(kTemporaryMark);
    for (std::size_t i = 0; i < kTemporaryLetters; ++i) temp += kLetters[letter(random)];
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool folderRefuses(int error) { return error == EACCES || error == EPERM; }

// Makes the rename itself durable; a failure here does not undo the replacement.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::int64_t> length(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

bool createFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

bool remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

int openRegularFile(const std::string& path, int flags, mode_t mode) {
  // Looked at first, so that a device is never opened at all (opening one may do something).
  struct stat st {};
  const int found = (flags & O_NOFOLLOW) ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  if (found == 0 && !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // Never waits: a FIFO put there since opens at once, and is then refused like any non-file.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kReadChunk = 64 * 1024;

// Reads the next bytes at `at` into the end of `out`; 0 at the end of the file, -1 on an error.
ssize_t readOn(int fd, std::string& out, off_t at) {
  const std::size_t had = out.size();
  out.resize(had + kReadChunk);
  ssize_t n;
  do {
    n = ::pread(fd, out.data() + had, kReadChunk, at);
  } while (n < 0 && errno == EINTR);
  out.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  return n;
}

// At most `limit` bytes of the file from its first byte: nullopt when it holds more (a
// file that grows while it is read too). A file whose length says so is refused unread.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
  struct stat st {};  // a regular file: openRegularFile saw to it
  if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) > limit) return std::nullopt;
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  for (;;) {
    const ssize_t n = readOn(fd, out, static_cast<off_t>(out.size()));
    if (n < 0 || out.size() > limit) return std::nullopt;
    if (n == 0) return out;
  }
}

// The first line's bytes, read chunk by chunk until its CR LF: nullopt when the line runs
// beyond `limit` bytes. Nothing after the chunk that holds the line end is read.
std::optional<std::string> readLineUpTo(int fd, std::size_t limit) {
  std::string out;
  for (;;) {
    // A CR that ended the last chunk may have its LF in this one.
    const std::size_t from = out.empty() ? 0 : out.size() - 1;
    const ssize_t n = readOn(fd, out, static_cast<off_t>(out.size()));
    if (n < 0) return std::nullopt;
    const std::size_t end = std::string_view(out).find("\r\n", from);
    if (end != std::string::npos) {
      if (end > limit) return std::nullopt;
      out.resize(end);
      return out;
    }
    // Without its line end so far, the line is all but a last CR long.
    if (n == 0) {
      if (out.size() > limit) return std::nullopt;
      return out;
    }
    if (out.size() - 1 > limit) return std::nullopt;
  }
}

// Opens the file and reads it the given way. A file that the memory cannot hold is one that
// cannot be read: nothing of it is kept.
template <typename Read>
std::optional<std::string> readFile(const std::string& path, Read read) {
  const int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  try {
    out = read(fd);
  } catch (const std::bad_alloc&) {
    out.reset();
  }
  ::close(fd);
  return out;
}

}  // namespace

std::optional<std::string> readBytes(const std::string& path) { return readBytes(path, kNoLimit); }

std::optional<std::string> readBytes(const std::string& path, std::size_t limit) {
  return readFile(path, [limit](int fd) { return readUpTo(fd, limit); });
}

std::optional<std::string> readFirstLineBytes(const std::string& path, std::size_t limit) {
  return readFile(path, [limit](int fd) { return readLineUpTo(fd, limit); });
}

std::optional<std::string> readText(const std::string& path) { return readText(path, kNoLimit); }

std::optional<std::string> readText(const std::string& path, std::size_t limit) {
  const auto bytes = readBytes(path, limit);
  if (!bytes) return std::nullopt;
  return text::fromCp932(*bytes);
}

std::optional<std::vector<std::string>> readLines(const std::string& path) {
  const auto bytes = readBytes(path);
  if (!bytes) return std::nullopt;
  return decodeLines(*bytes);
}

std::optional<std::string> readFirstLine(const std::string& path) { return readFirstLine(path, kNoLimit); }

std::optional<std::string> readFirstLine(const std::string& path, std::size_t limit) {
  const auto bytes = readFirstLineBytes(path, limit);
  if (!bytes) return std::nullopt;
  return text::fromCp932(*bytes);
}

std::optional<std::vector<std::string>> decodeLines(std::string_view bytes) {
  const auto all = text::fromCp932(bytes);
  if (!all) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view rest = *all;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    if (end == std::string_view::npos) {
      lines.emplace_back(rest);
      break;
    }
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  return lines;
}

std::optional<std::string> decodeFirstLine(std::string_view bytes) {
  // Only the first line is decoded: the rest of the file may be anything.
  // CP932 trail bytes are never CR (0x0D), so the split is safe before decoding.
  std::string_view first = bytes;
  const auto end = first.find("\r\n");
  if (end != std::string_view::npos) first = first.substr(0, end);
  return text::fromCp932(first);
}

bool writeText(const std::string& path, std::string_view utf8) {
  // A text the memory cannot convert is a save that cannot be done, as a full disk is.
  try {
    const auto bytes = text::toCp932(text::withinCp932(utf8));
    return bytes && writeBytesAtomic(path, *bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

namespace {

bool saveBytes(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') return false;
  // The end of the session waits for a save, which is never cut short by it.
  struct Saving {
    const bool started = beginFileSave();
    ~Saving() {
      if (started) endFileSave();
    }
  } saving;
  if (!saving.started) return false;
  if (stepFails(SaveStep::Open, path)) return false;
  const std::string target = fileBehindLinks(path);
  if (target.empty() || target.back() == '/') return false;
  struct stat old {};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  // Only a regular file is replaced or written: a folder, a FIFO or a device of that name (a
  // link to /dev/null, say) is no file of the program's, and stays as it is.
  if (replaces && (!S_ISREG(old.st_mode) || !mayWrite(target, old))) return false;
  removeLeftTemporaries(target, replaces ? std::optional(old.st_uid) : std::nullopt);
  // A file with other names besides this one (a hard link: a backup made with `cp -l`, a
  // second folder sharing it) is written where it is, so that every name sees the new text; a
  // replacement would leave the others the old file.
  if (replaces && old.st_nlink > 1) return writeInPlace(target, bytes, path);
  std::string temp;
  const int fd = makeTemporary(target, temp);
  if (fd < 0) return replaces && folderRefuses(errno) && writeInPlace(target, bytes, path);
  // Where the replacement cannot be given all that the old file had, the old file is written.
  if (replaces && !carryOver(old, target, fd)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return writeInPlace(target, bytes, path);
  }
  bool ok = writeFlushAndClose(fd, bytes, path);
  if (ok && stepFails(SaveStep::Rename, path)) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return replaces && folderRefuses(error) && writeInPlace(target, bytes, path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(folderOf(target));
  return true;
}

}  // namespace

bool writeBytesAtomic(const std::string& path, std::string_view bytes) {
  // Memory that runs out on the way (a path, the bytes a save in place keeps) fails the save
  // before its file is touched.
  try {
    return saveBytes(path, bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void setSaveFault(SaveFault fault) { saveFault() = std::move(fault); }

}  // namespace kz::files
