#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/test_doubles.h"
#include "temp_folder.h"

namespace kz::files {
namespace {

using kz::testing::TempFolder;

// Anything besides the named files left in the folder (a stray temporary file).
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, WritesTextAsCp932AndReadsItBack) {
  TempFolder dir;
  const std::string path = dir.file("出目データ.txt");
  ASSERT_TRUE(writeText(path, "あ,01,\r\n"));
  EXPECT_EQ(readBytes(path), std::optional<std::string>("\x82\xA0,01,\r\n"));
  EXPECT_EQ(readText(path), std::optional<std::string>("あ,01,\r\n"));
  EXPECT_EQ(length(path), std::optional<std::int64_t>(8));
}

TEST(Files, FailedTextWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder dir;
  const std::string path = dir.file("AppData.dat");
  ASSERT_TRUE(writeText(path, "old"));
  // The snowman has no CP932 form: nothing may be written, not even part of the text.
  EXPECT_FALSE(writeText(path, "new \u2603 text"));
  EXPECT_EQ(readText(path), std::optional<std::string>("old"));
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"AppData.dat"});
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
