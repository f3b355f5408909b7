// Every writer of the shared module on a disk that fails at each step of a save, and every
// writer that replaces a file on that file made read-only or given to another user: the files
// already there stay byte for byte, no partly written or temporary file is left, and the
// failure is reported as the writer's callers expect. Every reader and writer given a FIFO
// where its file is expected does what it does with a folder of that name, without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "core/csv_export.h"
#include "core/draw_history.h"
#include "core/settings_file.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/web_access.h"
#include "fifo_guard.h"
#include "module_fixture.h"
#include "other_users.h"
#include "platform/files.h"
#include "platform/test_doubles.h"

namespace kz {
namespace files {
// A step by its name, in the cases' names and wherever gtest prints one.
void PrintTo(SaveStep step, std::ostream* os) {
  static const char* const kNames[] = {"Open", "Write", "Flush", "Rename"};
  *os << kNames[static_cast<int>(step)];
}
}  // namespace files
namespace {

using files::SaveStep;
using testing::Box;

constexpr const char* kRecord1 = ",01,02,03,04,05,06,\r\n";
constexpr const char* kRecord2 = ",07,12,20,23,27,29,\r\n";

class DiskTest;

struct Writer {
  const char* name;
  // The file of the program folder the writer replaces; null for one that makes a new file.
  const char* replaces;
  // The call that writes, and the checks of what it reports.
  std::function<void(DiskTest&)> write;
  std::function<void(DiskTest&)> expectReport;
};

void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }

class DiskTest : public testing::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    g.gAppFolder = folder.path();
    // The files of a program that has run before, the ones the writers replace among them.
    writeFile("AppData.dat", "1#0#old settings@");
    writeFile("出目データ.txt", kRecord1);
    writeFile("InfoLog.txt", "前のお知らせ\r\n");
    writeFile("TimeOut.txt", "999");
    ASSERT_TRUE(ensureDataFolder());
    writeFile("DataFolder/結果データ24_01_09_20_00_00.txt", kRecord1);
    writeFile("DataFolder/CSVデータ_A_24_01_09_20_00_00.csv", "回数,日付\r\n");
  }

  // Every file under the program folder with its bytes.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
      const std::string path = entry.path().string();
      all[path] = entry.is_regular_file() ? files::readBytes(path).value_or("<unreadable>") : "<folder>";
    }
    return all;
  }

 public:
  void expectNoBoxAndNoStop() {
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(waitWindowCloses, 0);
  }
  void expectStopAndWaitWindowClosed() {
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(waitWindowCloses, 1);
  }
  // The writer on a disk that fails at the step.
  void expectEveryFileKeptAndTheFailureReported(const Writer& writer, SaveStep step) {
    const auto before = contents();
    {
      FailingDisk disk(step);
      writer.write(*this);
      EXPECT_EQ(disk.failures, 1);
    }
    writer.expectReport(*this);
    EXPECT_EQ(contents(), before);
  }
};

class FailingDiskTest : public DiskTest, public ::testing::WithParamInterface<std::tuple<Writer, SaveStep>> {};
class ReadOnlyFileTest : public DiskTest, public ::testing::WithParamInterface<Writer> {};

const Writer kWriters[] = {
    {"Settings",
     "AppData.dat",
     [](DiskTest&) {
       g.gTargetSum = 200;
       prcSaveSettings();
     },
     [](DiskTest& t) { t.expectNoBoxAndNoStop(); }},
    {"History",
     "出目データ.txt",
     [](DiskTest&) {
       g.gDrawHistoryText = std::string(kRecord2) + kRecord1;
       EXPECT_FALSE(prcWriteDrawHistory());
     },
     [](DiskTest& t) { t.expectStopAndWaitWindowClosed(); }},
    {"NoticeLog",
     "InfoLog.txt",
     [](DiskTest&) {
       g.gLastNoticeText = "前のお知らせ\r\n新しいお知らせ\r\n";
       prcSaveInfoLog();
     },
     [](DiskTest& t) { t.expectNoBoxAndNoStop(); }},
    {"TimeOutRepair",
     "TimeOut.txt",
     [](DiskTest&) { prcLoadTimeOut(); },
     [](DiskTest& t) {
       t.expectNoBoxAndNoStop();
       EXPECT_EQ(g.gHttpTimeoutMs, kDefaultHttpTimeoutMs);
     }},
    {"ResultFile",
     nullptr,
     [](DiskTest&) {
       g.gResultText = kRecord2;
       prcSaveResultFile();
     },
     [](DiskTest& t) { t.expectStopAndWaitWindowClosed(); }},
    {"CsvExport",
     nullptr,
     [](DiskTest&) {
       const CsvResult r = writeCsvExport(kSumTableCsvPrefix, "回数,日付\r\n2037,24/01/08");
       EXPECT_EQ(r.outcome, CsvOutcome::Failed);
     },
     [](DiskTest& t) { t.expectNoBoxAndNoStop(); }},
};

std::string stepName(SaveStep step) { return ::testing::PrintToString(step); }

TEST_P(FailingDiskTest, LeavesEveryFileAsItWasAndReports) {
  const auto& [writer, step] = GetParam();
  expectEveryFileKeptAndTheFailureReported(writer, step);
}

INSTANTIATE_TEST_SUITE_P(
    WritersAndSteps, FailingDiskTest,
    ::testing::Combine(::testing::ValuesIn(kWriters),
                       ::testing::Values(SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Rename)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + stepName(std::get<1>(info.param)); });

// A file without a write permission bit is read-only, as it is to the user, even to root: each
// writer that replaces it fails as it does on a failing disk, and the file keeps its mode.
TEST_P(ReadOnlyFileTest, LeavesTheFileAsItWasAndReports) {
  const Writer& writer = GetParam();
  const std::string path = file(writer.replaces);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const auto before = contents();
  writer.write(*this);
  writer.expectReport(*this);
  EXPECT_EQ(contents(), before);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

std::vector<Writer> writersThatReplace() {
  std::vector<Writer> out;
  for (const Writer& w : kWriters)
    if (w.replaces) out.push_back(w);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Writers, ReadOnlyFileTest, ::testing::ValuesIn(writersThatReplace()),
                         [](const auto& info) { return std::string(info.param.name); });

// The program folder's files are another user's, whom this process (root) may write: each
// writer that replaces one gives the replacement that user's file's owner and group (the
// platform's tests see it saved), and a disk that fails at any step leaves it as it was, his.
class FailingDiskOthersFileTest : public DiskTest,
                                  public ::testing::WithParamInterface<std::tuple<Writer, SaveStep>> {
 protected:
  void SetUp() override {
    DiskTest::SetUp();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
      if (!testing::giveToNobody(entry.path().string())) GTEST_SKIP() << "only root can give files to another user";
  }
};

TEST_P(FailingDiskOthersFileTest, LeavesEveryFileAsItWasAndReports) {
  const auto& [writer, step] = GetParam();
  expectEveryFileKeptAndTheFailureReported(writer, step);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    struct stat st {};
    ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, testing::kNobody) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    WritersAndSteps, FailingDiskOthersFileTest,
    ::testing::Combine(::testing::ValuesIn(writersThatReplace()),
                       ::testing::Values(SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Rename)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + stepName(std::get<1>(info.param)); });

// A reader or writer of the module's files with a FIFO where its file is expected (a FIFO
// named AppData.dat held the start in open(2) for good): it does what it does with a folder of
// that name, the file that cannot be read or written, at once, and leaves the FIFO a FIFO.
struct NotAFileCase {
  const char* name;
  const char* file;
  std::function<int()> run;  // what it gives back, where it gives something
};
void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

class NotAFileTest : public DiskTest, public ::testing::WithParamInterface<NotAFileCase> {
 protected:
  // What the case did with the node made by `make` at its file's place.
  struct Outcome {
    std::vector<Box> boxes;
    int waitWindowCloses, stop, quit, value, timeoutMs;
    std::string userUrl, notice, history;
    std::map<std::string, std::string> files;
  };
  Outcome runWith(const std::function<void(const std::string&)>& make) {
    resetState();
    resetModuleHooks();
    moduleHooks().closeWaitWindow = [this] { ++waitWindowCloses; };
    waitWindowCloses = 0;
    front.clearLogs();
    g.gAppFolder = folder.path();
    for (const auto& [name, bytes] : kFiles) writeFile(name, bytes);
    const std::string path = file(GetParam().file);
    std::filesystem::remove_all(path);
    make(path);
    Outcome out;
    out.value = GetParam().run();
    out.boxes = boxes();
    out.waitWindowCloses = waitWindowCloses;
    out.stop = g.gStopProcessing;
    out.quit = g.gQuitRequested;
    out.timeoutMs = g.gHttpTimeoutMs;
    out.userUrl = g.gUserDataUrl;
    out.notice = g.gLastNoticeText;
    out.history = g.gDrawHistoryText;
    out.files = contents();
    std::filesystem::remove_all(path);
    return out;
  }
  const std::map<std::string, std::string> kFiles = {{"AppData.dat", "1#0#old settings@"},
                                                     {"出目データ.txt", kRecord1},
                                                     {"InfoLog.txt", "前のお知らせ\r\n"},
                                                     {"TimeOut.txt", "999"},
                                                     {"user1.txt", "http://127.0.0.1:1/"}};
};

TEST_P(NotAFileTest, DoesWhatAFolderOfThatNameGivesWithoutWaiting) {
  const Outcome withFolder = runWith([](const std::string& p) { ASSERT_TRUE(files::createFolder(p)); });
  std::optional<testing::FifoGuard> fifo;
  const Outcome withFifo = runWith([&](const std::string& p) {
    fifo.emplace(p);
    ASSERT_TRUE(fifo->made());
  });
  EXPECT_FALSE(fifo->hadToRelease()) << "it waited on the FIFO";
  EXPECT_EQ(withFifo.boxes, withFolder.boxes);
  EXPECT_EQ(withFifo.waitWindowCloses, withFolder.waitWindowCloses);
  EXPECT_EQ(withFifo.stop, withFolder.stop);
  EXPECT_EQ(withFifo.quit, withFolder.quit);
  EXPECT_EQ(withFifo.value, withFolder.value);
  EXPECT_EQ(withFifo.timeoutMs, withFolder.timeoutMs);
  EXPECT_EQ(withFifo.userUrl, withFolder.userUrl);
  EXPECT_EQ(withFifo.notice, withFolder.notice);
  EXPECT_EQ(withFifo.history, withFolder.history);
  // The files beside it alike, and the FIFO still a FIFO (listed as what is no regular file).
  EXPECT_EQ(withFifo.files, withFolder.files);
}

const NotAFileCase kNotAFileCases[] = {
    {"SettingsRead", "AppData.dat", [] { prcLoadSettings(); return 0; }},
    {"SettingsSave", "AppData.dat", [] { g.gTargetSum = 200; prcSaveSettings(); return 0; }},
    {"HistoryRead", "出目データ.txt", [] { prcReadDrawHistory(); return 0; }},
    {"HistoryCount", "出目データ.txt", [] { return static_cast<int>(prcCountHistoryLines()); }},
    {"HistoryWrite", "出目データ.txt", [] { g.gDrawHistoryText = kRecord2; return prcWriteDrawHistory() ? 1 : 0; }},
    {"NoticeLogRead", "InfoLog.txt", [] { prcLoadInfoLog(); return 0; }},
    {"NoticeLogSave", "InfoLog.txt", [] { g.gLastNoticeText = "新しいお知らせ\r\n"; prcSaveInfoLog(); return 0; }},
    {"TimeOutRead", "TimeOut.txt", [] { prcLoadTimeOut(); return 0; }},
    {"UserUrlRead", "user1.txt", [] { prcLoadUserUrl(); return 0; }},
};

INSTANTIATE_TEST_SUITE_P(ReadersAndWriters, NotAFileTest, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad settings file at start-up empties the history; when the disk refuses that, the
// program says so and ends, and the history file is left whole.
TEST_F(FailingDiskTest, BadSettingsFileWhoseHistoryCannotBeEmptiedEndsTheProgram) {
  for (SaveStep step : {SaveStep::Open, SaveStep::Write, SaveStep::Flush, SaveStep::Rename}) {
    resetState();
    resetModuleHooks();
    moduleHooks().closeWaitWindow = [this] { ++waitWindowCloses; };
    front.clearLogs();
    g.gAppFolder = folder.path();
    FailingDisk disk(step, "出目データ");
    prcLoadSettings();
    EXPECT_EQ(boxes(), (std::vector<Box>{{48, "アプリケーションデータを開けませんでした、デフォルトの値を設定します。"},
                                         {48, "データ保存の際にエラーしました、終了します。"}}));
    EXPECT_EQ(g.gQuitRequested, 1);
    EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
    EXPECT_EQ(fileText("出目データ.txt"), kRecord1);
  }
}

}  // namespace
}  // namespace kz
