// A test's processes end with their whole group: a child that outlived the process the test
// started (as libdbus's fork outlived the program), whether the test ends the group or the
// test program itself is killed first.
#include "own_groups.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "temp_folder.h"

namespace kz::testing {
namespace {

using namespace std::chrono_literals;

// `sh -c script` in a group of its own, its output into /dev/null; its pid, or -1.
pid_t shell(const std::string& script) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string sh = "/bin/sh", dashC = "-c", text = script;
  char* argv[] = {sh.data(), dashC.data(), text.data(), nullptr};
  std::string path = "PATH=/usr/bin:/bin";
  char* envp[] = {path.data(), nullptr};
  pid_t pid = -1;
  const int failed = spawnInOwnGroup(&pid, sh.c_str(), false, &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// The pid the file holds once the shell has written it whole, or 0.
pid_t pidIn(const std::string& file) {
  for (int tries = 0; tries < 2000; ++tries) {
    const auto text = files::readBytes(file);
    if (text && text->ends_with("\n")) return std::atoi(text->c_str());
    std::this_thread::sleep_for(5ms);
  }
  return 0;
}

// Gone, or a zombie that its new parent has not reaped yet.
bool ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

bool endsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!ended(pid)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The process the test started ends by itself and leaves a child running: the group's end,
// seen as the leader's end, takes that child too, and the leader's status is kept.
TEST(OwnGroups, TheLeadersEndEndsWhatItLeftRunning) {
  TempFolder folder;
  const std::string file = folder.file("child");
  const pid_t leader = shell("sleep 600 & echo $! > " + file + "; exit 3");
  ASSERT_GT(leader, 0);
  const pid_t child = pidIn(file);
  ASSERT_GT(child, 0);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + 30s;
  while (!groupEnded(leader, &status) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_TRUE(endsWithin(child, 10s)) << "the child " << child << " still runs";
}

// A test that ends the group while its leader runs, with the leader's own end asked first
// (SIGTERM, a grace): the leader's status is the signal's, and its child goes too.
TEST(OwnGroups, EndingTheGroupEndsTheLeaderAndItsChildren) {
  TempFolder folder;
  const std::string file = folder.file("child");
  const pid_t leader = shell("sleep 600 & echo $! > " + file + "; wait");
  ASSERT_GT(leader, 0);
  const pid_t child = pidIn(file);
  ASSERT_GT(child, 0);
  const int status = endGroup(leader, SIGTERM, 10s);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(endsWithin(child, 10s)) << "the child " << child << " still runs";
}

// The test program is killed (a time-out's SIGKILL, a crash) with a group it started still up:
// the guard ends that group.
TEST(OwnGroups, TheGuardEndsTheGroupsOfATestProgramThatWasKilled) {
  // In a process of its own, started afresh (the threadsafe style runs the test program again,
  // this test from its start), so that the guard is that process's alone and sees its end. The
  // file is this process's, named to that one in the environment.
  constexpr const char* kFile = "KZ_OWN_GROUPS_CHILD_FILE";
  TempFolder folder;
  const char* given = std::getenv(kFile);
  const std::string file = given ? given : folder.file("child");
  ::setenv(kFile, file.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EXIT(
      {
        // gtest's pipe to this process's parent, which waits for its end, stays out of the group.
        for (int fd = 3; fd < 1024; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        if (shell("sleep 600 & echo $! > " + file + "; wait") > 0) pidIn(file);
        std::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  ::unsetenv(kFile);
  const pid_t child = pidIn(file);
  ASSERT_GT(child, 0);
  EXPECT_TRUE(endsWithin(child, 30s)) << "the child " << child << " still runs";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 120s);
  if (!ended(child)) ::kill(child, SIGKILL);
}

}  // namespace
}  // namespace kz::testing
