// Whole-file access in the program's encoding (CP932) and atomic replacement.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::files {

bool exists(const std::string& path);                    // true for a folder too
std::optional<std::int64_t> length(const std::string& path);
bool createFolder(const std::string& path);              // with its parents; true when it exists afterwards
bool remove(const std::string& path);                    // a file; false when none was removed

// Opens a regular file (flags as for open(2); close-on-exec) without ever waiting: a FIFO, a
// device, a socket or a folder where a file is expected is not a file that can be read or
// written, and gives -1 like a missing one; so does a link with O_NOFOLLOW. A descriptor of a
// regular file otherwise.
int openRegularFile(const std::string& path, int flags, mode_t mode = 0);

// Every read below goes through openRegularFile: nullopt for anything but a regular file.
// Those given a limit take in at most that many bytes (the program's readers, with the bounds
// of platform/read_bounds.h): a longer file, or first line, gives nullopt like an unreadable
// one, and so does one that the memory cannot hold. Without a limit the whole file is read:
// for tools and tests, on files they made themselves.
std::optional<std::string> readBytes(const std::string& path);
std::optional<std::string> readBytes(const std::string& path, std::size_t limit);
// The bytes of the first line, without its CR LF (the whole file when it has none); nothing
// after the line end is read. "" for an empty file.
std::optional<std::string> readFirstLineBytes(const std::string& path, std::size_t limit);
// Reads the whole file and converts it from CP932; nullopt when unreadable or not CP932.
std::optional<std::string> readText(const std::string& path);
std::optional<std::string> readText(const std::string& path, std::size_t limit);
// Lines split at CR LF (a lone LF stays in the line); a final CR LF gives no empty last line.
std::optional<std::vector<std::string>> readLines(const std::string& path);
// Only the first line is read and decoded, so later bytes may be anything; an empty file
// gives "".
std::optional<std::string> readFirstLine(const std::string& path);
std::optional<std::string> readFirstLine(const std::string& path, std::size_t limit);
// What readLines and readFirstLine make of a file's bytes, for readers that are handed the
// bytes rather than a path.
std::optional<std::vector<std::string>> decodeLines(std::string_view bytes);
std::optional<std::string> decodeFirstLine(std::string_view bytes);

// Writes the text converted to CP932 (each character CP932 cannot hold as "?", see
// text::withinCp932), no line end added, replacing the file atomically
// (temporary file beside it, flushed, renamed), so the old file survives a failed write. A new
// file gets what an ordinary create in its folder gives (0666 less the umask, or the folder's
// default access list). A temporary file that an earlier save of the same file left behind
// (its process killed) goes, if it is the running user's own (for root: or the file owner's).
// A symbolic link is written through: the file it names is replaced and the link stays. Only a
// regular file is replaced: a folder, FIFO or device of that name fails the save and stays. The
// replacement keeps the old file's owner, group, mode and access list (ACL). A file the running
// user may not write is read-only and is left as it is; so is, for root too, a file with no
// write permission bit for anyone. Where the folder takes no replacement, or the replacement
// cannot be given the old owner and group (another user's file, saved by a user who may not
// give files away), or the file has more than one name (hard links, which a replacement would
// part), a file that may be written is written in place instead, keeping them: the
// room for the new bytes is reserved first and the old bytes are put back when a write or flush
// fails, so a full or failing disk leaves it as it was; one the user may not read is left as it
// is. False when the file is read-only or the write fails.
bool writeText(const std::string& path, std::string_view utf8);
bool writeBytesAtomic(const std::string& path, std::string_view bytes);

// The steps of every write above, in place too (no temporary file, no rename there). A failing
// disk (platform/test_doubles.h) makes one of them fail: the temporary file cannot be made, the
// disk fills up part-way through the bytes, the flush to the disk fails, the rename fails.
enum class SaveStep { Open, Write, Flush, Rename };
// Asked at each step with the path being written; true makes the step fail. Empty: none fails.
using SaveFault = std::function<bool(SaveStep, const std::string& path)>;
void setSaveFault(SaveFault fault);

}  // namespace kz::files
