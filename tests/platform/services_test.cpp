#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "fifo_guard.h"
#include "other_users.h"
#include "small_disk.h"
#include "temp_folder.h"

namespace kz {
namespace {

using kz::testing::asOrdinaryUser;
using kz::testing::inChild;
using kz::testing::kNobody;
using kz::testing::SmallDisk;
using kz::testing::TempFolder;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemClock, GivesJapanTimeWhateverTheZone) {
  ScopedEnv tz("TZ", "America/New_York");
  ::tzset();
  const std::int64_t unixNow = std::time(nullptr);
  const DateTime now = makeSystemClock()->now();
  ::tzset();
  // Japan time is UTC+9; the zero date lies 25569 days before the Unix epoch.
  const std::int64_t expected = unixNow + 9 * 3600 + 25569LL * 86400;
  EXPECT_LE(std::llabs(now.secs - expected), 2);
}

TEST(SystemClock, MonotonicTimerMovesForward) {
  auto clock = makeSystemClock();
  const auto a = clock->monotonicNanos();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(clock->monotonicNanos(), a + 1'000'000);
}

std::vector<double> take(Random& r, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(r.next());
  return v;
}

TEST(SystemRandom, ReseedsInOneTickNeverRepeat) {
  auto r = makeSystemRandom();
  std::set<std::vector<double>> seen;
  for (int i = 0; i < 2000; ++i) {
    r->reseedFromTimer();
    EXPECT_TRUE(seen.insert(take(*r, 3)).second) << "reseed " << i << " repeated a sequence";
  }
  // Two generators made at once do not share a sequence either.
  auto a = makeSystemRandom(), b = makeSystemRandom();
  EXPECT_NE(take(*a, 4), take(*b, 4));
}

TEST(SystemRandom, ValuesLieInUnitIntervalAndSpreadOut) {
  auto r = makeSystemRandom();
  int buckets[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const double x = r->next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    ++buckets[static_cast<int>(x * 10)];
  }
  for (int b : buckets) EXPECT_NEAR(b, 10000, 600);
}

TEST(SeededRandom, IsDeterministicAndReseedsMoveItOn) {
  SeededRandom a(42), b(42), c(43);
  EXPECT_EQ(take(a, 5), take(b, 5));
  SeededRandom d(42);
  EXPECT_NE(take(d, 5), take(c, 5));

  SeededRandom x(7), y(7);
  x.reseedFromTimer();
  y.reseedFromTimer();
  EXPECT_EQ(take(x, 5), take(y, 5));

  // A reseed never brings back a sequence already seen from this seed.
  SeededRandom r(1);
  std::set<std::vector<double>> seen;
  for (int i = 0; i < 1000; ++i) {
    r.reseedFromTimer();
    EXPECT_TRUE(seen.insert(take(r, 2)).second);
  }
  r.seed(1);
  SeededRandom fresh(1);
  EXPECT_EQ(take(r, 3), take(fresh, 3));
}

TEST(Random, Between1AndCoversTheRange) {
  SeededRandom r(3);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 5000; ++i) {
    const auto v = r.between1And(43);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 43);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 43u);
}

constexpr auto kTaken = InstanceLock::Result::Taken;
constexpr auto kOtherInstance = InstanceLock::Result::OtherInstance;
constexpr auto kNoLock = InstanceLock::Result::NoLock;

TEST(InstanceLock, SecondAcquireFailsUntilTheFirstIsReleased) {
  TempFolder dir;
  auto first = makeFileInstanceLock();
  auto second = makeFileInstanceLock();
  ASSERT_EQ(first->acquire(dir.path()), kTaken);
  EXPECT_EQ(second->acquire(dir.path()), kOtherInstance);
  first->release();
  EXPECT_EQ(second->acquire(dir.path()), kTaken);
}

TEST(InstanceLock, HeldAcrossProcessesAndFreedWhenTheHolderDies) {
  TempFolder dir;
  auto lock = makeFileInstanceLock();
  ASSERT_EQ(lock->acquire(dir.path()), kTaken);
  EXPECT_EQ(inChild([&] { return makeFileInstanceLock()->acquire(dir.path()) == kTaken ? 1 : 0; }), 0);
  lock->release();

  // A child takes the lock and dies without releasing it: the OS frees it.
  EXPECT_EQ(inChild([&] {
              // Leaked on purpose: no destructor may release the lock before the exit.
              auto held = new std::shared_ptr<InstanceLock>(makeFileInstanceLock());
              return (*held)->acquire(dir.path()) == kTaken ? 1 : 0;
            }),
            1);
  EXPECT_EQ(lock->acquire(dir.path()), kTaken);
}

// A lock file the user may not write (restored from a read-only backup), or a folder that
// cannot hold a new one, still keeps a second instance out.
TEST(InstanceLock, ReadOnlyLockFileOrFolderStillKeepsASecondInstanceOut) {
  const struct {
    const char* name;
    int lockFileMode;  // -1: no lock file
    int folderMode;
  } cases[] = {
      {"a read-only lock file", 0444, 0755},
      {"a folder that cannot hold a new lock file", -1, 0555},
      {"a read-only lock file in a read-only folder", 0444, 0555},
      {"a lock file the user may not read, in a read-only folder", 0, 0555},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string lockFile = dir.file("kazusora.lock");
    if (c.lockFileMode >= 0) {
      ASSERT_TRUE(files::writeText(lockFile, ""));
      ASSERT_EQ(::chmod(lockFile.c_str(), static_cast<mode_t>(c.lockFileMode)), 0);
    }
    // The folder and its lock file are the user's own, as in the user's program folder.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
      if (c.lockFileMode >= 0) {
        ASSERT_EQ(::chown(lockFile.c_str(), kNobody, kNobody), 0);
      }
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), static_cast<mode_t>(c.folderMode)), 0);
    const int result = asOrdinaryUser([&] {
      auto first = makeFileInstanceLock();
      auto second = makeFileInstanceLock();
      if (first->acquire(dir.path()) != kTaken) return 1;
      if (second->acquire(dir.path()) != kOtherInstance) return 2;
      first->release();
      if (second->acquire(dir.path()) != kTaken) return 3;
      return 0;
    });
    ::chmod(dir.path().c_str(), 0755);
    if (result == kz::testing::kCannotBecomeOrdinaryUser) GTEST_SKIP() << "root could not become an ordinary user";
    EXPECT_EQ(result, 0) << "1: the first instance had no lock, 2: the second ran beside it, "
                            "3: the second had none once the first was gone";
    EXPECT_EQ(files::exists(lockFile), c.lockFileMode >= 0);
  }
}

// Another running copy of the program: a child process, as this user or as an ordinary one, that
// tries the lock and keeps whatever it has until this object goes.
class RunningCopy {
 public:
  RunningCopy(const std::string& folder, bool ordinaryUser) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      const auto copy = [&] {
        auto lock = makeFileInstanceLock();
        const char answer = static_cast<char>(lock->acquire(folder));
        if (::write(up[1], &answer, 1) != 1) return 1;
        char end;
        // A byte, not the pipe's end: later copies forked by the parent hold its write end too.
        return ::read(down[0], &end, 1) == 1 ? 0 : 1;
      };
      ::_exit(ordinaryUser ? asOrdinaryUser(copy) : copy());
    }
    ::close(up[1]);
    ::close(down[0]);
    hold_ = down[1];
    char answer;
    // No answer: root could not become an ordinary user.
    if (::read(up[0], &answer, 1) == 1) result_ = static_cast<InstanceLock::Result>(answer);
    else cannotDrop_ = true;
    ::close(up[0]);
  }
  ~RunningCopy() { end(); }
  void end() {
    if (pid_ <= 0) return;
    if (::write(hold_, "", 1) != 1) ::kill(pid_, SIGKILL);
    ::close(hold_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  std::optional<InstanceLock::Result> result() const { return result_; }
  bool cannotDrop() const { return cannotDrop_; }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  std::optional<InstanceLock::Result> result_;
  bool cannotDrop_ = false;
};

std::string resultName(std::optional<InstanceLock::Result> r) {
  if (!r) return "no answer";
  return *r == kTaken ? "Taken" : *r == kOtherInstance ? "OtherInstance" : "NoLock";
}

// Every copy meets the same lock whatever happened to the lock file and whoever made it: the
// second copy is refused while the first runs, and holds nothing once refused, so that a third
// runs after the first has gone.
TEST(InstanceLock, EveryCopyMeetsTheSameLockWhateverHappenedToTheLockFile) {
  enum class Between { Nothing, DeleteLockFile, ReplaceLockFile };
  const struct {
    const char* name;
    int lockFileMode;  // -1: none beforehand; else made by this user with this mode
    int folderMode;    // the folder is this user's
    bool firstOrdinary, secondOrdinary;
    Between between;
    bool secondThroughLink;  // the second copy reaches the folder through a symbolic link
  } cases[] = {
      {"lock file deleted while the first copy runs", -1, 0755, false, false, Between::DeleteLockFile, false},
      {"lock file replaced by a restored copy while the first runs", -1, 0755, false, false,
       Between::ReplaceLockFile, false},
      {"lock file deleted, the second copy coming through a link", -1, 0755, false, false,
       Between::DeleteLockFile, true},
      {"a 0600 lock file of another user, its owner first", 0600, 0777, false, true, Between::Nothing, false},
      {"a 0600 lock file of another user, the other user first", 0600, 0777, true, false, Between::Nothing, false},
      {"a folder the second user may not read, its lock file open to all", 0666, 0711, false, true,
       Between::Nothing, false},
      {"a folder the first user may not read, its lock file open to all", 0666, 0711, true, false,
       Between::Nothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.firstOrdinary != c.secondOrdinary) && ::geteuid() != 0) {
      std::cout << "skipped (needs root to be two users): " << c.name << "\n";
      continue;
    }
    TempFolder dir;
    const std::string lockFile = dir.file("kazusora.lock");
    if (c.lockFileMode >= 0) {
      ASSERT_TRUE(files::writeText(lockFile, ""));
      ASSERT_EQ(::chmod(lockFile.c_str(), static_cast<mode_t>(c.lockFileMode)), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), static_cast<mode_t>(c.folderMode)), 0);
    std::string secondFolder = dir.path();
    TempFolder linkDir;
    if (c.secondThroughLink) {
      secondFolder = linkDir.file("program");
      ASSERT_EQ(::symlink(dir.path().c_str(), secondFolder.c_str()), 0);
    }

    RunningCopy first(dir.path(), c.firstOrdinary);
    if (first.cannotDrop()) GTEST_SKIP() << "root could not become an ordinary user";
    ASSERT_EQ(resultName(first.result()), "Taken");
    if (c.between == Between::DeleteLockFile) {
      ASSERT_EQ(::unlink(lockFile.c_str()), 0);
    }
    if (c.between == Between::ReplaceLockFile) {
      ASSERT_TRUE(files::writeText(dir.file("restored"), ""));
      ASSERT_EQ(::rename(dir.file("restored").c_str(), lockFile.c_str()), 0);
    }
    RunningCopy second(secondFolder, c.secondOrdinary);
    if (second.cannotDrop()) GTEST_SKIP() << "root could not become an ordinary user";
    EXPECT_EQ(resultName(second.result()), "OtherInstance");
    first.end();
    EXPECT_EQ(resultName(RunningCopy(dir.path(), c.secondOrdinary).result()), "Taken");
  }
}

// A lock file that is not a regular file of that very name (a FIFO, which would hold the start in
// open(2) with the folder's lock taken; a device; a link, which a save of root's would follow)
// serves as none, and is left as it is: the folder's lock alone keeps a second copy out, and
// where that cannot be had either there is no lock. Nothing waits.
TEST(InstanceLock, ALockFileThatIsNoRegularFileServesAsNone) {
  enum class Node { Fifo, Device, Link };
  const struct {
    const char* name;
    Node node;
    int folderMode;
    bool ordinary;  // the copies run as an ordinary user; the node and folder are root's
    std::string expected;
  } cases[] = {
      {"root's FIFO in a shared folder, another user starting", Node::Fifo, 0777, true, "Taken"},
      {"a FIFO of root's in a folder the user may not read", Node::Fifo, 0711, true, "NoLock"},
      {"a device", Node::Device, 0755, false, "Taken"},
      {"a link to a file that does not exist", Node::Link, 0755, false, "Taken"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.ordinary || c.node == Node::Device) && ::geteuid() != 0) {
      std::cout << "skipped (needs root): " << c.name << "\n";
      continue;
    }
    TempFolder dir, elsewhere;
    const std::string lockFile = dir.file("kazusora.lock");
    std::optional<testing::FifoGuard> fifo;
    if (c.node == Node::Fifo) {
      fifo.emplace(lockFile);
      ASSERT_TRUE(fifo->made());
    }
    if (c.node == Node::Device) {
      ASSERT_EQ(::mknod(lockFile.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
    }
    if (c.node == Node::Link) {
      ASSERT_EQ(::symlink(elsewhere.file("made").c_str(), lockFile.c_str()), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), static_cast<mode_t>(c.folderMode)), 0);
    {
      RunningCopy first(dir.path(), c.ordinary);
      if (first.cannotDrop()) GTEST_SKIP() << "root could not become an ordinary user";
      EXPECT_EQ(resultName(first.result()), c.expected);
      if (c.expected == "Taken") {
        EXPECT_EQ(resultName(RunningCopy(dir.path(), c.ordinary).result()), "OtherInstance");
      }
    }
    if (c.expected == "Taken") {
      EXPECT_EQ(resultName(RunningCopy(dir.path(), c.ordinary).result()), "Taken");
    }
    ::chmod(dir.path().c_str(), 0755);
    if (fifo) {
      EXPECT_FALSE(fifo->hadToRelease()) << "the lock waited on the FIFO";
    }
    struct stat st {};
    ASSERT_EQ(::lstat(lockFile.c_str(), &st), 0);
    EXPECT_TRUE(c.node == Node::Fifo ? S_ISFIFO(st.st_mode) : c.node == Node::Device ? S_ISCHR(st.st_mode) : S_ISLNK(st.st_mode));
    EXPECT_FALSE(files::exists(elsewhere.file("made")));
  }
}

// A folder the user may neither list nor write, without a lock file: no lock can be had there.
TEST(InstanceLock, NoLockWhereNeitherTheFileNorTheFolderCanBeOpened) {
  TempFolder dir;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(dir.path().c_str(), 0111), 0);
  const int result = asOrdinaryUser([&] { return makeFileInstanceLock()->acquire(dir.path()) == kNoLock ? 0 : 1; });
  ::chmod(dir.path().c_str(), 0755);
  if (result == kz::testing::kCannotBecomeOrdinaryUser) GTEST_SKIP() << "root could not become an ordinary user";
  EXPECT_EQ(result, 0);
}

TEST(ExecutableFolder, EndsWithSlashAndHoldsThisProgram) {
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(files::exists(folder + "kz-test-platform"));
}

TEST(UserProgramFolder, OwnVariableThenXdgThenHomeThenTheExecutablesFolder) {
  struct Case {
    const char* kazusoraHome;
    const char* xdgDataHome;
    const char* home;
    std::string folder;
  };
  const Case cases[] = {
      {"/srv/kz", "/x/data", "/home/u", "/srv/kz/"},
      {"/srv/kz/", nullptr, "/home/u", "/srv/kz/"},
      {"", "/x/data", "/home/u", "/x/data/kazusora/"},
      {nullptr, "/x/data/", "/home/u", "/x/data/kazusora/"},
      {nullptr, "relative/data", "/home/u", "/home/u/.local/share/kazusora/"},
      {nullptr, "", "/home/u/", "/home/u/.local/share/kazusora/"},
      {nullptr, nullptr, nullptr, executableFolder()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const auto env = [&c](const char* name) -> const char* {
      const std::string_view n = name;
      if (n == "KAZUSORA_HOME") return c.kazusoraHome;
      if (n == "XDG_DATA_HOME") return c.xdgDataHome;
      if (n == "HOME") return c.home;
      return nullptr;
    };
    EXPECT_EQ(userProgramFolderFrom(env), c.folder);
  }
}

TEST(UserProgramFolder, IsMadeWhenMissing) {
  const std::string root = ::testing::TempDir() + "kz-user-folder-" + std::to_string(::getpid());
  ScopedEnv home("KAZUSORA_HOME", (root + "/a/b").c_str());
  EXPECT_EQ(userProgramFolder(), root + "/a/b/");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b"));
  std::filesystem::remove_all(root);
}

TEST(ShippedFiles, CopiedWhenMissingOrOlderAndNothingElseTouched) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(::testing::TempDir()) / ("kz-shipped-" + std::to_string(::getpid()));
  fs::create_directories(root / "bin");
  fs::create_directories(root / "home");
  const auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  write(root / "bin" / "Pi.dat", "314");
  write(root / "bin" / "fibo.dat", "112");
  write(root / "bin" / "AppData.dat", "shipped settings");  // never a shipped name here
  write(root / "home" / "fibo.dat", "new");                  // newer than the build's
  write(root / "home" / "AppData.dat", "the user's");
  write(root / "home" / "MemoData.dat", "memo");
  fs::last_write_time(root / "home" / "fibo.dat", fs::last_write_time(root / "bin" / "fibo.dat") + std::chrono::hours(1));
  const std::vector<std::string> names = {"Pi.dat", "fibo.dat", "crrect_answer3.mp3"};

  EXPECT_EQ(refreshShippedFiles((root / "bin").string(), (root / "home").string(), names),
            std::vector<std::string>{"Pi.dat"});
  EXPECT_EQ(read(root / "home" / "Pi.dat"), "314");
  EXPECT_EQ(read(root / "home" / "fibo.dat"), "new");
  EXPECT_EQ(read(root / "home" / "AppData.dat"), "the user's");
  EXPECT_EQ(read(root / "home" / "MemoData.dat"), "memo");
  EXPECT_FALSE(fs::exists(root / "home" / "crrect_answer3.mp3"));

  // A rebuild brings a newer shipped file; the copy made before counts as current until then.
  EXPECT_TRUE(refreshShippedFiles((root / "bin").string(), (root / "home").string(), names).empty());
  write(root / "bin" / "Pi.dat", "3141");
  fs::last_write_time(root / "bin" / "Pi.dat", fs::last_write_time(root / "home" / "Pi.dat") + std::chrono::hours(1));
  EXPECT_EQ(refreshShippedFiles((root / "bin").string(), (root / "home").string(), names),
            std::vector<std::string>{"Pi.dat"});
  EXPECT_EQ(read(root / "home" / "Pi.dat"), "3141");
  // The program folder may be the build folder itself (the tests' own runs).
  EXPECT_TRUE(refreshShippedFiles((root / "bin").string(), (root / "bin").string() + "/", names).empty());
  fs::remove_all(root);
}

// A copy that fails, on a failing disk at any step of its save or on a full one, leaves
// neither the file nor a temporary file in the user's folder; what an earlier version's copy
// left there on a full disk (NAME.new) goes too.
TEST(ShippedFiles, ACopyThatFailsLeavesNothingBehind) {
  namespace fs = std::filesystem;
  TempFolder bin, home;
  const std::vector<std::string> names = {"Pi.dat", "fibo.dat", "crrect_answer3.mp3"};
  for (const auto& name : names) ASSERT_TRUE(files::writeBytesAtomic(bin.file(name), std::string(16 * 1024, 'x')));
  ASSERT_TRUE(files::writeBytesAtomic(home.file("Pi.dat.new"), ""));
  for (files::SaveStep step : {files::SaveStep::Open, files::SaveStep::Write, files::SaveStep::Flush, files::SaveStep::Rename}) {
    FailingDisk disk(step);
    EXPECT_TRUE(refreshShippedFiles(bin.path(), home.path(), names).empty()) << static_cast<int>(step);
    EXPECT_TRUE(fs::is_empty(home.path())) << static_cast<int>(step);
  }

  const std::string disk = home.file("disk");
  ASSERT_TRUE(files::createFolder(disk));
  const SmallDisk small(disk);
  if (!small.mounted()) GTEST_SKIP() << small.why();
  ASSERT_TRUE(small.fill());
  EXPECT_TRUE(refreshShippedFiles(bin.path(), disk, names).empty());
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(disk)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

TEST(Endpoints, EnvironmentThenOverrideThenDefault) {
  using namespace endpoints;
  resetAll();
  {
    ScopedEnv unset("KAZUSORA_DATA_SERVER", nullptr);
    EXPECT_EQ(dataServer(), "http://127.0.0.1:18080");
  }
  ScopedEnv portalEnv("KAZUSORA_PORTAL", "http://portal.test:81/");
  EXPECT_EQ(portal(), "http://portal.test:81");
  setPortal("http://127.0.0.1:5555//");
  EXPECT_EQ(portal(), "http://127.0.0.1:5555");
  setPortal("");
  EXPECT_EQ(portal(), "http://portal.test:81");
  setMirror2("http://127.0.0.1:1");
  resetAll();
  ScopedEnv unsetMirror("KAZUSORA_MIRROR2", nullptr);
  EXPECT_EQ(mirror2(), "http://127.0.0.1:18083");
  EXPECT_STREQ(environmentVariable(Endpoint::Mirror1), "KAZUSORA_MIRROR1");
}

// --- Desktop -------------------------------------------------------------------------------

// A folder on PATH with stand-ins for the desktop's helper programs, each writing its
// arguments (one a line) and its input to files in the folder.
class FakeDesktopPrograms {
 public:
  explicit FakeDesktopPrograms(const TempFolder& dir) : dir_(dir) {
    for (const char* name : {"xdg-open", "xclip", "gnome-calculator"}) {
      const std::string path = dir.file(name);
      std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << dir.file(std::string(name) + ".args.tmp") << "\"\ncat > \""
                          << dir.file(std::string(name) + ".in") << "\"\nmv \""
                          << dir.file(std::string(name) + ".args.tmp") << "\" \""
                          << dir.file(std::string(name) + ".args") << "\"\n";
      ::chmod(path.c_str(), 0755);
    }
  }
  // The arguments the program was called with, once it has run.
  std::optional<std::string> argsOf(const std::string& name) const {
    for (int i = 0; i < 500; ++i) {
      if (auto text = files::readBytes(dir_.file(name + ".args"))) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  std::optional<std::string> inputOf(const std::string& name) const {
    return files::readBytes(dir_.file(name + ".in"));
  }
 private:
  const TempFolder& dir_;
};

// Children of this process that have ended but were not reaped.
int zombieChildren() {
  int zombies = 0;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = ::readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == ::getpid() && state == 'Z') ++zombies;
  }
  ::closedir(proc);
  return zombies;
}

TEST(SystemDesktop, PassesArgumentsWithoutAShellAndReapsChildren) {
  TempFolder dir;
  FakeDesktopPrograms fakes(dir);
  // The fakes come first; the system folders give them their shell tools.
  ScopedEnv path("PATH", (dir.path() + ":/usr/bin:/bin").c_str());
  ScopedEnv display("DISPLAY", ":99");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  auto desktop = makeSystemDesktop();

  const std::string url = "http://127.0.0.1/a b;echo $HOME `id`";
  ASSERT_TRUE(desktop->openUrl(url));
  EXPECT_EQ(fakes.argsOf("xdg-open"), std::optional(url + "\n"));

  ASSERT_TRUE(desktop->clipboardSetText(",01,02,03,04,05,06\r\n日本語"));
  EXPECT_EQ(fakes.argsOf("xclip"), std::optional<std::string>("-selection\nclipboard\n-in\n"));
  EXPECT_EQ(fakes.inputOf("xclip"), std::optional<std::string>(",01,02,03,04,05,06\r\n日本語"));

  ASSERT_TRUE(desktop->startCalculator());
  EXPECT_TRUE(fakes.argsOf("gnome-calculator"));

  int zombies = 1;
  for (int i = 0; i < 200 && zombies > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    zombies = zombieChildren();
  }
  EXPECT_EQ(zombies, 0);
}

// The program ignores SIGPIPE (catchEndSignals); a program it starts gets the default back, as
// a shell pipeline in it (`xdg-open`'s own) needs SIGPIPE to end its writers.
TEST(SystemDesktop, AProgramItStartsDoesNotInheritTheIgnoredBrokenPipe) {
  TempFolder dir;
  const std::string fake = dir.file("xdg-open");
  std::ofstream(fake) << "#!/bin/sh\ngrep SigIgn /proc/$$/status > \"" << dir.file("ignored.tmp") << "\"\nmv \""
                      << dir.file("ignored.tmp") << "\" \"" << dir.file("ignored") << "\"\n";
  ::chmod(fake.c_str(), 0755);
  ScopedEnv path("PATH", (dir.path() + ":/usr/bin:/bin").c_str());
  ScopedEnv display("DISPLAY", ":99");
  struct Ignored {
    void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~Ignored() { std::signal(SIGPIPE, before); }
  } ignored;
  ASSERT_TRUE(makeSystemDesktop()->openUrl("http://127.0.0.1/"));
  std::optional<std::string> line;
  for (int i = 0; i < 500 && !(line = files::readBytes(dir.file("ignored"))); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(line);
  const unsigned long long mask = std::stoull(line->substr(line->find(':') + 1), nullptr, 16);
  EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << *line;
}

TEST(SystemDesktop, FailsQuietlyWithoutADesktop) {
  TempFolder dir;
  FakeDesktopPrograms fakes(dir);
  ScopedEnv path("PATH", dir.path().c_str());
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  auto desktop = makeSystemDesktop();
  EXPECT_FALSE(desktop->clipboardClear());
  EXPECT_FALSE(desktop->clipboardSetText("x"));
  EXPECT_FALSE(desktop->openUrl("http://127.0.0.1/"));
  EXPECT_FALSE(desktop->openFolder(dir.path()));
  EXPECT_FALSE(desktop->startCalculator());
  desktop->beep();
  EXPECT_FALSE(files::exists(dir.file("xdg-open.args")));
}

TEST(SystemDesktop, MissingProgramsAndSoundFileFailQuietly) {
  TempFolder dir;
  ScopedEnv path("PATH", dir.path().c_str());  // nothing on it
  ScopedEnv display("DISPLAY", ":99");
  auto desktop = makeSystemDesktop();
  EXPECT_FALSE(desktop->openUrl("http://127.0.0.1/"));
  EXPECT_FALSE(desktop->startCalculator());
  EXPECT_FALSE(desktop->clipboardSetText("x"));
  // The sound is the sound thread's: the calls only ask, and the helper gives no sound.
  desktop->soundOpen(dir.file("crrect_answer3.mp3"));
  desktop->soundPlayFromStart();
  desktop->soundStop();
  desktop->soundClose();
  EXPECT_TRUE(desktop->soundSettled(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace kz
