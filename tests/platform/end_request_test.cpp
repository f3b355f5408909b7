#include "platform/end_request.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "temp_folder.h"

namespace kz {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The last resort ends a shutdown that is stuck, never one that is writing the user's files:
// the grace counts only the time spent on anything else. Here the shutdown waits 4 s, then
// saves on a disk whose flush takes 2 s, past the grace, then is stuck: the save is finished,
// and the process is ended once the 1 s of grace left is spent too, as the request would
// have ended it. (In a child process: the request cannot be taken back.)
TEST(EndRequest, GraceOverDuringASaveEndsTheProcessAfterTheSave) {
  kz::testing::TempFolder dir;
  const std::string path = dir.file("AppData.dat");
  ASSERT_TRUE(files::writeBytesAtomic(path, "old"));
  const auto started = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    files::setSaveFault([](files::SaveStep step, const std::string&) {
      if (step == files::SaveStep::Flush) std::this_thread::sleep_for(2s);
      return false;
    });
    noteEndRequest(SIGTERM);
    std::this_thread::sleep_for(4s);
    files::writeBytesAtomic(path, "new");
    std::this_thread::sleep_for(30s);
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const auto took = Clock::now() - started;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(files::readBytes(path), std::optional<std::string>("new"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator{}), 1);
  // 4 s of waiting, 2 s of saving, then the 1 s of grace left.
  EXPECT_GE(took, 6900ms);
  EXPECT_LT(took, 20s);
}

// Once the shutdown has written every file, a last resort that still comes (an exit slowed by
// a busy machine) ends the process with status 0: the end went through the shutdown. Before
// that, the same wait is ended by the request's signal.
TEST(EndRequest, GraceOverAfterTheShutdownEndsWithStatusZero) {
  for (const bool done : {true, false}) {
    SCOPED_TRACE(done ? "after the shutdown" : "during the shutdown");
    const auto started = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
      noteEndRequest(SIGTERM);
      if (done) noteShutdownDone();
      std::this_thread::sleep_for(30s);
      ::_exit(3);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (done)
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    else
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_GE(Clock::now() - started, std::chrono::seconds(kEndGraceSeconds) - 100ms);
  }
}

}  // namespace
}  // namespace kz
