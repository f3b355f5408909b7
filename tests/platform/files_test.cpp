#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

#include "fifo_guard.h"
#include "huge_files.h"
#include "other_users.h"
#include "small_disk.h"
#include "platform/test_doubles.h"
#include "temp_folder.h"

namespace kz::files {
namespace {

using kz::testing::FifoGuard;
using kz::testing::SmallDisk;
using kz::testing::TempFolder;

// Anything besides the named files left in the folder (a stray temporary file).
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(Files, WritesTextAsCp932AndReadsItBack) {
  TempFolder dir;
  const std::string path = dir.file("出目データ.txt");
  ASSERT_TRUE(writeText(path, "あ,01,\r\n"));
  EXPECT_EQ(readBytes(path), std::optional<std::string>("\x82\xA0,01,\r\n"));
  EXPECT_EQ(readText(path), std::optional<std::string>("あ,01,\r\n"));
  EXPECT_EQ(length(path), std::optional<std::int64_t>(8));
}

// A character CP932 cannot hold (the snowman, an emoji) is written as "?" and costs nothing
// else of the text: the save succeeds.
TEST(Files, TextWithACharacterCp932CannotHoldIsSavedWithAQuestionMark) {
  TempFolder dir;
  const std::string path = dir.file("MemoData.dat");
  ASSERT_TRUE(writeText(path, "old"));
  EXPECT_TRUE(writeText(path, "new \u2603 text\r\ncaf\u00E9 au lait \U0001F600\r\nメモ"));
  EXPECT_EQ(readText(path), std::optional<std::string>("new ? text\r\ncaf? au lait ?\r\nメモ"));
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"MemoData.dat"});
}

TEST(Files, FailedReplaceOfAFolderLeavesItAndRemovesTheTemporaryFile) {
  TempFolder dir;
  const std::string target = dir.file("busy");
  ASSERT_TRUE(createFolder(target));
  ASSERT_TRUE(writeText(target + "/inside.txt", "kept"));
  EXPECT_FALSE(writeBytesAtomic(target, "replacement"));
  EXPECT_EQ(readText(target + "/inside.txt"), std::optional<std::string>("kept"));
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"busy"});
}

// Whichever step of the save fails, the old file stays byte for byte and no temporary or
// half-written file is left beside it.
TEST(Files, SaveThatFailsAtAnyStepLeavesTheOldFile) {
  TempFolder dir;
  const std::string path = dir.file("出目データ.txt");
  const std::string old = "\x82\xA0old\r\n";
  for (SaveStep step : {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Rename}) {
    ASSERT_TRUE(writeBytesAtomic(path, old));
    FailingDisk disk(step);
    EXPECT_FALSE(writeText(path, "新しい内容\r\n")) << static_cast<int>(step);
    EXPECT_FALSE(writeBytesAtomic(path, "")) << static_cast<int>(step);
    EXPECT_EQ(disk.failures, 2);
    EXPECT_EQ(readBytes(path), std::optional(old));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"出目データ.txt"});
  }
  // Only the paths the disk is told about fail.
  FailingDisk disk(SaveStep::Write, "InfoLog");
  EXPECT_TRUE(writeText(path, "new"));
  EXPECT_FALSE(writeText(dir.file("InfoLog.txt"), "log"));
  EXPECT_EQ(disk.failures, 1);
}

TEST(Files, WriteIntoAMissingFolderFails) {
  TempFolder dir;
  EXPECT_FALSE(writeBytesAtomic(dir.file("no/such/file.txt"), "x"));
  EXPECT_FALSE(exists(dir.file("no")));
}

TEST(Files, ReplacedFileGetsOrdinaryPermissions) {
  TempFolder dir;
  const mode_t old = ::umask(022);
  ASSERT_TRUE(writeBytesAtomic(dir.file("a.txt"), "x"));
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(Files, ReplacedFileKeepsItsMode) {
  TempFolder dir;
  const std::string path = dir.file("AppData.dat");
  const mode_t old = ::umask(022);
  for (mode_t mode : {0640, 0666, 0751, 0200}) {
    ASSERT_TRUE(writeBytesAtomic(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    EXPECT_TRUE(writeBytesAtomic(path, "new"));
    EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
  }
  ::umask(old);
}

// A save to a link writes the file the link names and leaves the link a link. A relative
// target counts from the link's own folder, and a chain of links is followed to its end.
TEST(Files, SaveThroughALinkWritesTheFileItNames) {
  TempFolder dir;
  ASSERT_TRUE(createFolder(dir.file("real")));
  ASSERT_TRUE(createFolder(dir.file("links")));
  const std::string target = dir.file("real/AppData.dat");
  ASSERT_TRUE(writeBytesAtomic(target, "old"));
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const struct {
    const char* link;
    std::string to;
  } links[] = {
      {"links/absolute", target},
      {"links/relative", "../real/AppData.dat"},
      {"links/chain", "relative"},
  };
  for (const auto& l : links) ASSERT_EQ(::symlink(l.to.c_str(), dir.file(l.link).c_str()), 0);
  for (const auto& l : links) {
    const std::string content = std::string("through ") + l.link;
    EXPECT_TRUE(writeBytesAtomic(dir.file(l.link), content)) << l.link;
    EXPECT_TRUE(isLink(dir.file(l.link))) << l.link;
    EXPECT_EQ(readBytes(target), std::optional(content)) << l.link;
    EXPECT_EQ(modeOf(target), 0640u) << l.link;
  }
  EXPECT_EQ(entriesOf(dir.file("real")), std::vector<std::string>{"AppData.dat"});
  EXPECT_EQ(entriesOf(dir.file("links")), (std::vector<std::string>{"absolute", "chain", "relative"}));
}

struct FileIdentity {
  ino_t inode = 0;
  nlink_t links = 0;
};

FileIdentity identityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_ino, st.st_nlink};
}

// A file with a second name (a backup made with `cp -l`, a second program folder sharing it) is
// written where it is: every name sees the new bytes, through a symbolic link to either name
// too, the names stay one file, and its mode stays. Longer and shorter bytes alike. A file with
// one name is still replaced.
TEST(Files, SaveOfAFileWithSeveralNamesWritesEveryName) {
  TempFolder dir;
  ASSERT_TRUE(createFolder(dir.file("backup")));
  const std::string file = dir.file("MemoData.dat");
  const std::string second = dir.file("backup/MemoData.dat");
  const std::string link = dir.file("memo-link");
  ASSERT_TRUE(writeBytesAtomic(file, "old memo"));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
  ASSERT_EQ(::symlink("backup/MemoData.dat", link.c_str()), 0);
  const FileIdentity before = identityOf(file);
  ASSERT_EQ(before.links, 2u);
  const struct {
    const char* savedAs;
    std::string bytes;
  } saves[] = {
      {"MemoData.dat", "the new memo, longer than the old one"},
      {"backup/MemoData.dat", "short"},
      {"memo-link", ""},
      {"MemoData.dat", "\x83\x81\x83\x82"},
  };
  for (const auto& save : saves) {
    SCOPED_TRACE(save.savedAs);
    EXPECT_TRUE(writeBytesAtomic(dir.file(save.savedAs), save.bytes));
    EXPECT_EQ(readBytes(file), std::optional(save.bytes));
    EXPECT_EQ(readBytes(second), std::optional(save.bytes));
    const FileIdentity after = identityOf(file);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.links, 2u);
    EXPECT_EQ(identityOf(second).inode, before.inode);
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"MemoData.dat", "backup", "memo-link"}));
    EXPECT_EQ(entriesOf(dir.file("backup")), std::vector<std::string>{"MemoData.dat"});
  }
  // Its second name gone, the file is replaced again, as every other file is.
  ASSERT_EQ(::unlink(second.c_str()), 0);
  EXPECT_TRUE(writeText(file, "alone"));
  EXPECT_NE(identityOf(file).inode, before.inode);
  EXPECT_EQ(readText(file), std::optional<std::string>("alone"));
}

// A save of a file with two names that fails at any step it takes (written in place, it renames
// nothing) leaves the old bytes in both names, the names one file, and no stray file.
TEST(Files, FailedSaveOfAFileWithSeveralNamesLeavesEveryNameAsItWas) {
  TempFolder dir;
  const std::string file = dir.file("AppData.dat");
  const std::string second = dir.file("AppData.dat.bak");
  const std::string old = "1#2#3#\x83\x81@";
  ASSERT_TRUE(writeBytesAtomic(file, old));
  ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
  const ino_t inode = identityOf(file).inode;
  for (SaveStep step : {SaveStep::Open, SaveStep::Write, SaveStep::Flush}) {
    for (const std::string& bytes : {std::string("9#9#9#9#9#9#9#9#9#9#9#9#9#9#9@"), std::string("9@"), std::string()}) {
      const std::string trace = "step " + std::to_string(static_cast<int>(step)) + ", " + std::to_string(bytes.size()) + " bytes";
      FailingDisk disk(step);
      EXPECT_FALSE(writeBytesAtomic(second, bytes)) << trace;
      EXPECT_EQ(disk.failures, 1) << trace;
      EXPECT_EQ(readBytes(file), std::optional(old)) << trace;
      EXPECT_EQ(readBytes(second), std::optional(old)) << trace;
      EXPECT_EQ(identityOf(file).inode, inode) << trace;
      EXPECT_EQ(identityOf(file).links, 2u) << trace;
      EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"AppData.dat", "AppData.dat.bak"})) << trace;
    }
  }
}

// A link to nothing makes the file it names; a loop of links names no file and fails.
TEST(Files, SaveThroughADanglingLinkMakesItsFileAndALoopFails) {
  TempFolder dir;
  ASSERT_TRUE(createFolder(dir.file("real")));
  ASSERT_EQ(::symlink("real/new.txt", dir.file("dangling").c_str()), 0);
  EXPECT_TRUE(writeBytesAtomic(dir.file("dangling"), "made"));
  EXPECT_TRUE(isLink(dir.file("dangling")));
  EXPECT_EQ(readBytes(dir.file("real/new.txt")), std::optional<std::string>("made"));

  ASSERT_EQ(::symlink("loop2", dir.file("loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", dir.file("loop2").c_str()), 0);
  EXPECT_FALSE(writeBytesAtomic(dir.file("loop1"), "x"));
  EXPECT_TRUE(isLink(dir.file("loop1")));
  EXPECT_TRUE(isLink(dir.file("loop2")));
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"dangling", "loop1", "loop2", "real"}));
}

// A file without a write permission bit for anyone is read-only, whoever saves (root too):
// the save fails and the file keeps its bytes and its mode, also when reached through a link.
TEST(Files, FileWithoutWritePermissionIsNotReplaced) {
  TempFolder dir;
  const std::string path = dir.file("AppData.dat");
  ASSERT_EQ(::symlink("AppData.dat", dir.file("link").c_str()), 0);
  for (mode_t mode : {0444, 0400, 0555, 0500}) {
    if (exists(path)) {
      ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    ASSERT_TRUE(writeBytesAtomic(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    for (const char* name : {"AppData.dat", "link"}) {
      EXPECT_FALSE(writeBytesAtomic(dir.file(name), "new")) << std::oct << mode << " " << name;
      EXPECT_EQ(readBytes(path), std::optional<std::string>("old"));
      EXPECT_EQ(modeOf(path), mode);
      EXPECT_TRUE(isLink(dir.file("link")));
      EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"AppData.dat", "link"}));
    }
  }
}

// An earlier save that was ended part-way (the process killed) left its temporary file; the
// next save of the same file removes it. Other files, even of a similar name, stay.
TEST(Files, SaveRemovesTheTemporaryFileAnEarlierSaveOfTheFileLeft) {
  TempFolder dir;
  ASSERT_TRUE(createFolder(dir.file("real")));
  ASSERT_TRUE(createFolder(dir.file("AppData.dat.tmp-Folder")));
  ASSERT_EQ(::symlink("real/MemoData.dat", dir.file("MemoData.dat").c_str()), 0);
  const std::vector<std::string> left = {"AppData.dat.tmp-Ab12Cd", "AppData.dat.tmp-zzzzzz",
                                         "real/MemoData.dat.tmp-9QxW0e"};
  const std::vector<std::string> kept = {"AppData.dat.tmp-Ab1", "AppData.dat.tmp-Ab12Cd.bak",
                                         "AppData.dat.tmp-Ab12C_", "Other.dat.tmp-Ab12Cd", "xAppData.dat.tmp-Ab12Cd"};
  for (const auto& name : left) ASSERT_TRUE(writeBytesAtomic(dir.file(name), "half"));
  for (const auto& name : kept) ASSERT_TRUE(writeBytesAtomic(dir.file(name), "mine"));
  ASSERT_EQ(::symlink("AppData.dat", dir.file("AppData.dat.tmp-L1nk00").c_str()), 0);

  EXPECT_TRUE(writeText(dir.file("AppData.dat"), "new"));
  EXPECT_TRUE(writeText(dir.file("MemoData.dat"), "memo"));
  std::vector<std::string> expected = kept;
  for (const char* name : {"AppData.dat", "AppData.dat.tmp-Folder", "AppData.dat.tmp-L1nk00", "MemoData.dat", "real"})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entriesOf(dir.path()), expected);
  EXPECT_EQ(entriesOf(dir.file("real")), std::vector<std::string>{"MemoData.dat"});
}

// A copy of /dev/null (the same device), made where the test says; false where this process may
// not make device nodes (it is not root).
bool makeNullDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 && ::chmod(path.c_str(), 0666) == 0;
}

bool isNullDevice(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == ::makedev(1, 3) &&
         (st.st_mode & 07777) == 0666;
}

bool isFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO, a device, or a link to either where a file is expected is a file that cannot be
// read: every read gives nothing at once, and none waits for a writer to the FIFO.
TEST(Files, NoReadWaitsOnAFifoOrReadsADevice) {
  TempFolder dir;
  FifoGuard fifo(dir.file("fifo"));
  ASSERT_TRUE(fifo.made());
  ASSERT_EQ(::symlink("fifo", dir.file("link to fifo").c_str()), 0);
  std::vector<std::string> names = {"fifo", "link to fifo"};
  if (makeNullDevice(dir.file("null"))) {
    ASSERT_EQ(::symlink("null", dir.file("link to null").c_str()), 0);
    names.insert(names.end(), {"null", "link to null"});
  }
  for (const std::string& name : names) {
    const std::string path = dir.file(name);
    EXPECT_EQ(readBytes(path), std::nullopt) << name;
    EXPECT_EQ(readText(path), std::nullopt) << name;
    EXPECT_EQ(readLines(path), std::nullopt) << name;
    EXPECT_EQ(readFirstLine(path), std::nullopt) << name;
    EXPECT_EQ(length(path), std::nullopt) << name;
    EXPECT_EQ(openRegularFile(path, O_RDONLY), -1) << name;
    EXPECT_EQ(openRegularFile(path, O_RDWR), -1) << name;
  }
  EXPECT_FALSE(fifo.hadToRelease()) << "a read waited on the FIFO";
  EXPECT_TRUE(isFifo(dir.file("fifo")));
  if (names.size() > 2) {
    EXPECT_TRUE(isNullDevice(dir.file("null")));
  }
}

// A save to a FIFO or a device, or to a link to one (`ln -sf /dev/null FILE`), fails and
// leaves it as it was, its link a link, and no temporary file beside it.
TEST(Files, SaveNeverReplacesOrWritesIntoAFifoOrADevice) {
  TempFolder dir;
  FifoGuard fifo(dir.file("AppData.dat"));
  ASSERT_TRUE(fifo.made());
  ASSERT_EQ(::symlink("AppData.dat", dir.file("InfoLog.txt").c_str()), 0);
  std::vector<std::string> names = {"AppData.dat", "InfoLog.txt"};
  const bool device = makeNullDevice(dir.file("null"));
  if (device) {
    ASSERT_EQ(::symlink((dir.path() + "null").c_str(), dir.file("MemoData.dat").c_str()), 0);
    names.insert(names.end(), {"null", "MemoData.dat"});
  }
  for (const std::string& name : names) {
    EXPECT_FALSE(writeText(dir.file(name), "1#0#settings@")) << name;
    EXPECT_FALSE(writeBytesAtomic(dir.file(name), "")) << name;
  }
  EXPECT_FALSE(fifo.hadToRelease());
  EXPECT_TRUE(isFifo(dir.file("AppData.dat")));
  EXPECT_TRUE(isLink(dir.file("InfoLog.txt")));
  std::vector<std::string> entries = {"AppData.dat", "InfoLog.txt"};
  if (device) {
    EXPECT_TRUE(isNullDevice(dir.file("null")));
    EXPECT_TRUE(isLink(dir.file("MemoData.dat")));
    entries.insert(entries.end(), {"MemoData.dat", "null"});
  }
  EXPECT_EQ(entriesOf(dir.path()), entries);
}

// --- as an ordinary user ------------------------------------------------------------------------------

using kz::testing::kNobody;

// Runs the save in a child process that has become the ordinary user nobody (no groups); its
// result, or nullopt when this process may not become another user.
std::optional<bool> asNobody(const std::function<bool()>& save) {
  const int code = kz::testing::asOrdinaryUser([&] { return save() ? 0 : 1; });
  if (code == kz::testing::kCannotBecomeOrdinaryUser) return std::nullopt;
  return code == 0;
}

// A folder tree that root sets up for the ordinary user: the test folder itself open to all,
// "home" his own folder, "system" root's folder (0755) that he may only read.
class FilesAsAnOrdinaryUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to root and to another user";
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    ASSERT_TRUE(createFolder(home()));
    ASSERT_EQ(::chown(home().c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(createFolder(system()));
    ASSERT_EQ(::chmod(system().c_str(), 0755), 0);
  }
  std::string home() const { return dir_.file("home"); }
  std::string system() const { return dir_.file("system"); }
  void makeFile(const std::string& path, uid_t owner, mode_t mode, std::string_view bytes = "old old") {
    if (exists(path)) {
      ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    ASSERT_TRUE(writeBytesAtomic(path, bytes));
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  static uid_t ownerOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }
  TempFolder dir_;
};

// In a folder of his own the user may not replace a file he may not write (root's 0644 file):
// what counts is what the system lets him do with the file, not with its folder. A file of his
// own with a write bit, or one every user may write, is saved and keeps its mode and owner.
TEST_F(FilesAsAnOrdinaryUser, FileHeMayNotWriteIsNotReplaced) {
  const struct {
    uid_t owner;
    mode_t mode;
    bool saved;
  } cases[] = {
      {0, 0644, false}, {0, 0664, false}, {0, 0444, false}, {0, 0666, true},
      {kNobody, 0644, true}, {kNobody, 0200, true}, {kNobody, 0444, false}, {kNobody, 0066, false},
  };
  const std::string path = home() + "/AppData.dat";
  for (const auto& c : cases) {
    makeFile(path, c.owner, c.mode);
    const auto saved = asNobody([&] { return writeText(path, "new"); });
    if (!saved) {
      GTEST_SKIP() << "this process may not become another user";
    }
    EXPECT_EQ(*saved, c.saved) << c.owner << " " << std::oct << c.mode;
    EXPECT_EQ(readBytes(path), std::optional<std::string>(c.saved ? "new" : "old old")) << c.owner << " " << std::oct << c.mode;
    EXPECT_EQ(modeOf(path), c.mode) << c.owner << " " << std::oct << c.mode;
    EXPECT_EQ(ownerOf(path), c.owner) << std::oct << c.mode;
    EXPECT_EQ(entriesOf(home()), std::vector<std::string>{"AppData.dat"});
  }
}

// A link in his folder to a file he may write in a folder he may not write into (root's 0755
// folder; a shared sticky folder, where only a file's owner may replace it): no temporary file
// can be made or renamed there, so the file itself is written where it stays, with its owner
// and mode. A file there that he may not write, or one that does not exist, fails.
TEST_F(FilesAsAnOrdinaryUser, FileHeMayWriteInAFolderHeCannotWriteIsWrittenInPlace) {
  ASSERT_TRUE(createFolder(dir_.file("shared")));
  ASSERT_EQ(::chmod(dir_.file("shared").c_str(), 01777), 0);
  const struct {
    std::string file;
    mode_t mode;  // 0: no such file
    bool saved;
  } cases[] = {
      {system() + "/AppData.dat", 0666, true},
      {dir_.file("shared/AppData.dat"), 0666, true},
      {system() + "/MemoData.dat", 0644, false},
      {system() + "/出目データ.txt", 0, false},
  };
  for (const auto& c : cases) {
    if (c.mode) makeFile(c.file, 0, c.mode, "old content, longer than the new");
    const std::string link = home() + "/link";
    std::filesystem::remove(link);
    ASSERT_EQ(::symlink(c.file.c_str(), link.c_str()), 0);
    const auto saved = asNobody([&] { return writeText(link, "新しい"); });
    if (!saved) {
      GTEST_SKIP() << "this process may not become another user";
    }
    EXPECT_EQ(*saved, c.saved) << c.file;
    EXPECT_TRUE(isLink(link)) << c.file;
    if (c.mode) {
      EXPECT_EQ(readText(c.file), std::optional<std::string>(c.saved ? "新しい" : "old content, longer than the new")) << c.file;
      EXPECT_EQ(modeOf(c.file), c.mode) << c.file;
      EXPECT_EQ(ownerOf(c.file), 0u) << c.file;
    } else {
      EXPECT_FALSE(exists(c.file));
    }
  }
  EXPECT_EQ(entriesOf(system()), (std::vector<std::string>{"AppData.dat", "MemoData.dat"}));
  EXPECT_EQ(entriesOf(dir_.file("shared")), std::vector<std::string>{"AppData.dat"});
}

// In a folder of his own, his file with a second name there (a backup made with `cp -l`) is
// saved into both names, also through a link, and stays his with its mode.
TEST_F(FilesAsAnOrdinaryUser, HisFileWithTwoNamesIsSavedIntoBoth) {
  const std::string file = home() + "/MemoData.dat";
  const std::string second = home() + "/MemoData.bak";
  makeFile(file, kNobody, 0600, "old memo");
  ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
  ASSERT_EQ(::symlink(second.c_str(), (home() + "/link").c_str()), 0);
  for (const std::string& savedAs : {file, home() + "/link"}) {
    const std::string text = "saved as " + savedAs;
    const auto saved = asNobody([&] { return writeText(savedAs, text); });
    if (!saved) {
      GTEST_SKIP() << "this process may not become another user";
    }
    EXPECT_TRUE(*saved) << savedAs;
    EXPECT_EQ(readText(file), std::optional(text)) << savedAs;
    EXPECT_EQ(readText(second), std::optional(text)) << savedAs;
    EXPECT_EQ(identityOf(file).links, 2u) << savedAs;
    EXPECT_EQ(modeOf(file), 0600u) << savedAs;
    EXPECT_EQ(ownerOf(file), kNobody) << savedAs;
    EXPECT_EQ(entriesOf(home()), (std::vector<std::string>{"MemoData.bak", "MemoData.dat", "link"})) << savedAs;
  }
}

// Written in place (root's folder takes no temporary file from him), a save on a disk that
// fails part-way through the bytes or at the flush leaves his file byte for byte, whether the
// new bytes are longer, shorter or none, with its owner and mode.
TEST_F(FilesAsAnOrdinaryUser, InPlaceSaveThatFailsLeavesTheFileAsItWas) {
  const std::string path = system() + "/MemoData.dat";
  const std::string old = "\x83\x81\x83\x82 (the memo as it was)\r\n";
  for (SaveStep step : {SaveStep::Write, SaveStep::Flush}) {
    for (const std::string& bytes :
         {std::string("\x83\x81\x83\x82 (the memo, now longer than it was)\r\n"), std::string("\x83\x81"), std::string()}) {
      makeFile(path, kNobody, 0640, old);
      FailingDisk disk(step);
      const auto saved = asNobody([&] { return writeBytesAtomic(path, bytes); });
      if (!saved) {
        GTEST_SKIP() << "this process may not become another user";
      }
      const std::string trace =
          "step " + std::to_string(static_cast<int>(step)) + ", " + std::to_string(bytes.size()) + " bytes";
      EXPECT_FALSE(*saved) << trace;
      EXPECT_EQ(readBytes(path), std::optional(old)) << trace;
      EXPECT_EQ(modeOf(path), 0640u) << trace;
      EXPECT_EQ(ownerOf(path), kNobody) << trace;
      EXPECT_EQ(entriesOf(system()), std::vector<std::string>{"MemoData.dat"}) << trace;
    }
  }
}

// A small file system filled up: a save that needs more room than is left fails and leaves the
// file byte for byte, written in place (his file in root's folder) as replaced (his file in his
// own folder); written in place, a save that needs no more room than the file has is saved.
TEST_F(FilesAsAnOrdinaryUser, SaveOnAFullDiskLeavesTheFileOrFitsIntoIt) {
  const std::string disk = dir_.file("disk");
  ASSERT_TRUE(createFolder(disk));
  const SmallDisk small(disk);
  if (!small.mounted()) GTEST_SKIP() << small.why();
  const std::string home = disk + "/home";
  ASSERT_TRUE(createFolder(home));
  ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
  const std::string inPlace = disk + "/出目データ.txt";
  const std::string replaced = home + "/MemoData.dat";
  const std::string old(12 * 1024, 'o');
  makeFile(inPlace, kNobody, 0644, old);
  makeFile(replaced, kNobody, 0644, old);
  ASSERT_TRUE(small.fill());  // the rest of the disk, root's
  const struct {
    const std::string& path;
    std::size_t size;
    bool saved;
  } cases[] = {{inPlace, 20 * 1024, false}, {replaced, 20 * 1024, false}, {inPlace, 8 * 1024, true}};
  for (const auto& c : cases) {
    const std::string bytes(c.size, 'n');
    const auto saved = asNobody([&] { return writeBytesAtomic(c.path, bytes); });
    if (!saved) {
      GTEST_SKIP() << "this process may not become another user";
    }
    EXPECT_EQ(*saved, c.saved) << c.path << " " << c.size;
    const std::string now = readBytes(c.path).value_or("");
    EXPECT_TRUE(now == (c.saved ? bytes : old)) << c.path << " " << c.size << ": " << now.size() << " bytes, "
                                                << std::count(now.begin(), now.end(), 'n') << " of them new";
  }
  EXPECT_EQ(entriesOf(home), std::vector<std::string>{"MemoData.dat"});
}

// An access list (POSIX ACL) as the kernel stores it: a version, then tag, permissions and id
// per entry, in order of tag and id.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string list;
  const auto put = [&list](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) list += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return list;
}

constexpr const char* kAccessList = "system.posix_acl_access";

std::string accessListOf(const std::string& path) {
  std::string list(1024, '\0');
  const ssize_t n = ::getxattr(path.c_str(), kAccessList, list.data(), list.size());
  list.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return list;
}

// A file shared by its access list, which lets him and another user (1234) write it, in his
// own folder: root's or his own. His save keeps its owner, group, mode and list, so the other
// user may still write it and the group still may not.
TEST_F(FilesAsAnOrdinaryUser, SaveKeepsTheOwnerGroupModeAndAccessListOfASharedFile) {
  constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  constexpr std::uint32_t kNone = 0xFFFFFFFF, kRead = 4, kReadWrite = 6;
  const std::string list = accessList({{kUserObj, kReadWrite, kNone},
                                       {kUser, kReadWrite, 1234},
                                       {kUser, kReadWrite, kNobody},
                                       {kGroupObj, kRead, kNone},
                                       {kMask, kReadWrite, kNone},
                                       {kOther, kRead, kNone}});
  for (const uid_t owner : {uid_t{0}, kNobody}) {
    const std::string path = home() + (owner == 0 ? "/AppData.dat" : "/MemoData.dat");
    makeFile(path, owner, 0644);
    if (::setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0) != 0) {
      GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const auto saved = asNobody([&] { return writeText(path, "new"); });
    if (!saved) {
      GTEST_SKIP() << "this process may not become another user";
    }
    EXPECT_TRUE(*saved) << owner;
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(readBytes(path), std::optional<std::string>("new")) << owner;
    EXPECT_EQ(after.st_uid, before.st_uid) << owner;
    EXPECT_EQ(after.st_gid, before.st_gid) << owner;
    EXPECT_EQ(after.st_mode, before.st_mode) << owner;
    EXPECT_EQ(accessListOf(path), list) << owner;
  }
  EXPECT_EQ(entriesOf(home()), (std::vector<std::string>{"AppData.dat", "MemoData.dat"}));
}

// In a folder with a default access list, a new file gets what any program's ordinary create
// gives there (the list decides, not the umask), so the other user the list names may write
// it; a file there without a list of its own keeps having none when it is replaced.
TEST(Files, NewFileGetsTheRightsAnOrdinaryCreateGivesInItsFolder) {
  constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  constexpr std::uint32_t kNone = 0xFFFFFFFF, kRead = 4, kReadWrite = 6, kAll = 7;
  TempFolder dir;
  const std::string folder = dir.file("shared");
  ASSERT_TRUE(createFolder(folder));
  const std::string list = accessList({{kUserObj, kAll, kNone},
                                       {kUser, kReadWrite, 1234},
                                       {kGroupObj, kRead, kNone},
                                       {kMask, kReadWrite, kNone},
                                       {kOther, kRead, kNone}});
  if (::setxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0) {
    GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
  }
  const mode_t umask = ::umask(077);  // a default list overrides the umask
  const int fd = ::open((folder + "/other.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const bool saved = writeText(folder + "/MemoData.dat", "memo");
  ASSERT_TRUE(writeText(folder + "/AppData.dat", "old"));
  ::umask(umask);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(accessListOf(folder + "/other.txt").empty());
  EXPECT_EQ(accessListOf(folder + "/MemoData.dat"), accessListOf(folder + "/other.txt"));
  EXPECT_EQ(modeOf(folder + "/MemoData.dat"), modeOf(folder + "/other.txt"));

  ASSERT_EQ(::removexattr((folder + "/AppData.dat").c_str(), kAccessList), 0);
  ASSERT_EQ(::chmod((folder + "/AppData.dat").c_str(), 0640), 0);
  EXPECT_TRUE(writeText(folder + "/AppData.dat", "new"));
  EXPECT_EQ(accessListOf(folder + "/AppData.dat"), "");
  EXPECT_EQ(modeOf(folder + "/AppData.dat"), 0640u);
  EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"AppData.dat", "MemoData.dat", "other.txt"}));
}

// Root's save of another user's file is a replacement like any other, given the file's owner,
// group, mode and access list: a save killed before its bytes are on the disk leaves the old
// file whole, and the next save, his or root's, removes what the killed one left.
TEST_F(FilesAsAnOrdinaryUser, RootsSaveOfHisFileKilledPartWayLeavesItWhole) {
  constexpr std::uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
  constexpr std::uint32_t kNone = 0xFFFFFFFF, kRead = 4, kReadWrite = 6;
  const std::string list = accessList(
      {{kUserObj, kReadWrite, kNone}, {kUser, kReadWrite, 1234}, {kGroupObj, kRead, kNone}, {kMask, kReadWrite, kNone}, {kOther, 0, kNone}});
  const std::string path = home() + "/MemoData.dat";
  const std::string old = "\x83\x81\x83\x82 (the memo as it was)\r\n";
  makeFile(path, kNobody, 0640, old);
  const bool withList = ::setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0) == 0;
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  const int killed = kz::testing::inChild([&] {
    setSaveFault([](SaveStep step, const std::string&) {
      if (step == SaveStep::Flush) ::raise(SIGKILL);  // the bytes written, not yet on the disk
      return false;
    });
    writeBytesAtomic(path, std::string(64 * 1024, 'n'));
    return 0;
  });
  EXPECT_EQ(killed, -1) << "the save was not killed";
  EXPECT_EQ(readBytes(path), std::optional(old));

  EXPECT_TRUE(writeText(path, "新しいメモ"));
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(readText(path), std::optional<std::string>("新しいメモ"));
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (withList) {
    EXPECT_EQ(accessListOf(path), list);
  }
  EXPECT_EQ(entriesOf(home()), std::vector<std::string>{"MemoData.dat"});
}

// Files in his folder named as a save of his names its temporary files, that are not his own
// (root's file, a hard link to root's file): no save of his left them, so they stay; his own
// leftover goes.
TEST_F(FilesAsAnOrdinaryUser, SaveRemovesOnlyHisOwnLeftovers) {
  makeFile(home() + "/AppData.dat.tmp-260101", 0, 0644);
  makeFile(system() + "/root.dat", 0, 0644);
  ASSERT_EQ(::link((system() + "/root.dat").c_str(), (home() + "/AppData.dat.tmp-h4rdLk").c_str()), 0);
  makeFile(home() + "/AppData.dat.tmp-Ab12Cd", kNobody, 0600);
  const auto saved = asNobody([&] { return writeText(home() + "/AppData.dat", "new"); });
  if (!saved) {
    GTEST_SKIP() << "this process may not become another user";
  }
  EXPECT_TRUE(*saved);
  EXPECT_EQ(entriesOf(home()),
            (std::vector<std::string>{"AppData.dat", "AppData.dat.tmp-260101", "AppData.dat.tmp-h4rdLk"}));
  EXPECT_EQ(readBytes(system() + "/root.dat"), std::optional<std::string>("old old"));
}

TEST(Files, ReadLinesSplitsAtCrLfOnly) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\nb\r\n", {"a\nb"}},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    ASSERT_TRUE(writeBytesAtomic(dir.file("t.txt"), c.bytes));
    EXPECT_EQ(readLines(dir.file("t.txt")), std::optional(c.lines)) << ::testing::PrintToString(c.bytes);
  }
}

TEST(Files, FirstLineIgnoresWhatFollowsIt) {
  TempFolder dir;
  // A byte that starts no CP932 character after the first line does not spoil the first.
  ASSERT_TRUE(writeBytesAtomic(dir.file("Pi.dat"), "31415\r\n\xFF\xFF"));
  EXPECT_EQ(readFirstLine(dir.file("Pi.dat")), std::optional<std::string>("31415"));
  EXPECT_EQ(readText(dir.file("Pi.dat")), std::nullopt);
  ASSERT_TRUE(writeBytesAtomic(dir.file("empty.txt"), ""));
  EXPECT_EQ(readFirstLine(dir.file("empty.txt")), std::optional<std::string>(""));
  EXPECT_EQ(readFirstLine(dir.file("missing.txt")), std::nullopt);
}

// Each read takes in at most its limit: a whole file up to it, or a first line up to its
// CR LF, whatever follows.
TEST(Files, ReadsTakeInAtMostTheirLimit) {
  constexpr std::size_t kChunk = 64 * 1024;  // what one read takes: a line end may straddle two
  const std::string longLine(kChunk - 1, 'x');
  const struct {
    const char* what;
    std::string bytes;
    std::size_t limit;
    std::optional<std::string> whole, firstLine;
  } cases[] = {
      {"empty", "", 4, "", ""},
      {"at the limit", "abcd", 4, "abcd", "abcd"},
      {"one byte over", "abcde", 4, std::nullopt, std::nullopt},
      {"a short line, a long rest", "abcd\r\n" + std::string(100, 'y'), 4, std::nullopt, "abcd"},
      {"a line one byte over", "abcde\r\nf", 4, std::nullopt, std::nullopt},
      {"a lone LF and CR stay in the line", "a\nb\r\r\n", 4, std::nullopt, "a\nb\r"},
      {"a CR without its LF at the end", "abcd\r", 4, std::nullopt, std::nullopt},
      {"a line end across two reads", longLine + "\r\n" + std::string(kChunk, 'z'), kChunk - 1, std::nullopt,
       longLine},
      {"its line one byte over", longLine + "x\r\n", kChunk - 1, std::nullopt, std::nullopt},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    ASSERT_TRUE(writeBytesAtomic(dir.file("f"), c.bytes));
    EXPECT_EQ(readBytes(dir.file("f"), c.limit), c.whole) << c.what;
    EXPECT_EQ(readFirstLineBytes(dir.file("f"), c.limit), c.firstLine) << c.what;
    EXPECT_EQ(readFirstLine(dir.file("f"), c.limit), c.firstLine) << c.what;
    EXPECT_EQ(readText(dir.file("f"), c.limit), c.whole) << c.what;
  }
  EXPECT_EQ(readFirstLineBytes(dir.file("missing"), 4), std::nullopt);
  EXPECT_EQ(readBytes(dir.file("missing"), 4), std::nullopt);
}

// A file of 3 GB (a hole after its first bytes), in a process that may take only a little more
// memory: its first line alone is read, and a limit refuses the rest without reading it.
TEST(Files, AHugeFileIsNeverTakenInWhole) {
  TempFolder dir;
  const std::string lined = dir.file("lined"), unlined = dir.file("unlined");
  testing::writeSparseFile(lined, "31415\r\n");
  testing::writeSparseFile(unlined, "31415");
  EXPECT_EXIT(testing::exitWithinMemory([&] {
                return readFirstLine(lined, 64 * 1024) == std::optional<std::string>("31415") &&
                       readFirstLine(unlined, 64 * 1024) == std::nullopt &&
                       readBytes(lined, 16 * 1024 * 1024) == std::nullopt &&
                       readText(lined, 16 * 1024 * 1024) == std::nullopt;
              }),
              ::testing::ExitedWithCode(0), "");
}

// A huge file with a second name (3 GB, a hole after its first line) is saved in place by a
// process that may take only a little more memory: the save keeps no more of the old file than
// the bytes it writes over. Saved, both names hold the new bytes alone; a save that fails at
// the write or the flush leaves the file as it was, its first line and its length.
TEST(Files, AHugeFileWithSeveralNamesIsSavedInPlaceWithoutTakingItIn) {
  TempFolder dir;
  const std::string file = dir.file("AppData.dat"), second = dir.file("AppData.dat.bak");
  const std::string head = "1#2#3@\r\n";
  testing::writeSparseFile(file, head);
  ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
  const auto saves = [&](std::string_view bytes) {
    EXPECT_EXIT(testing::exitWithinMemory([&] { return writeBytesAtomic(second, bytes); }),
                ::testing::ExitedWithCode(0), "");
  };
  const auto fails = [&](SaveStep step) {
    EXPECT_EXIT(testing::exitWithinMemory([&] {
                  FailingDisk disk(step);
                  return !writeBytesAtomic(second, "9#9#9#9#9#9#9#9#9@\r\n") && disk.failures == 1;
                }),
                ::testing::ExitedWithCode(0), "");
  };
  fails(SaveStep::Write);
  fails(SaveStep::Flush);
  EXPECT_EQ(length(file), std::optional<std::int64_t>(testing::kHugeFileSize));
  EXPECT_EQ(readFirstLine(file, 64 * 1024), std::optional<std::string>("1#2#3@"));
  saves("4#5#6@\r\n");
  EXPECT_EQ(readBytes(file, 1024), std::optional<std::string>("4#5#6@\r\n"));
  EXPECT_EQ(readBytes(second, 1024), std::optional<std::string>("4#5#6@\r\n"));
  EXPECT_EQ(identityOf(file).links, 2u);
  EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"AppData.dat", "AppData.dat.bak"}));
}

TEST(Files, ExistenceLengthFoldersAndRemoval) {
  TempFolder dir;
  const std::string folder = dir.file("DataFolder");
  EXPECT_FALSE(exists(folder));
  EXPECT_TRUE(createFolder(folder));
  EXPECT_TRUE(createFolder(folder));  // already there
  EXPECT_TRUE(exists(folder));
  EXPECT_EQ(length(folder), std::nullopt);  // a folder has no file length
  EXPECT_EQ(length(dir.file("missing")), std::nullopt);
  EXPECT_EQ(readBytes(folder), std::nullopt);

  ASSERT_TRUE(writeBytesAtomic(dir.file("f"), ""));
  EXPECT_EQ(length(dir.file("f")), std::optional<std::int64_t>(0));
  EXPECT_TRUE(remove(dir.file("f")));
  EXPECT_FALSE(exists(dir.file("f")));
  EXPECT_FALSE(remove(dir.file("f")));
}

}  // namespace
}  // namespace kz::files
