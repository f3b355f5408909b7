// Processes a test starts (the program, an X server, a window manager, a bus), each the leader
// of a process group of its own, so that ending the group ends what the process started too: a
// child it forked and left (libdbus's, SDL's), a daemon it launched, also once their parent has
// gone. A test ends every group it starts, also when it fails. Should this process end first
// (a crash, a sanitizer's abort, Ctrl+C, a time-out's signal), a guard of its own ends the groups
// it leaves: a small shell that outlives it, told of each group as it starts and ends.
#pragma once
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <csignal>

namespace kz::testing {

// posix_spawn (posix_spawnp with `searchPath`), the child the leader of a new process group whose
// id is its pid; the guard knows it from then on. `attributes` may be null. 0 or an error number.
int spawnInOwnGroup(pid_t* pid, const char* program, bool searchPath, const posix_spawn_file_actions_t* actions,
                    const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);

// Whether the group's leader has ended. Once it has, what is left of its group is killed and the
// leader reaped (its wait status in `status`); until then nothing is touched.
bool groupEnded(pid_t leader, int* status = nullptr);

// Sends `first` to the leader (with SIGCONT, for one that is stopped), waits up to `grace` for it
// to end, then kills the whole group and reaps the leader: its wait status. The default, SIGKILL
// with no grace, ends everything at once.
int endGroup(pid_t leader, int first = SIGKILL, std::chrono::milliseconds grace = std::chrono::milliseconds(0));

// Waits for the leader to end by itself (a command that runs and exits), then as endGroup.
int awaitGroup(pid_t leader);

}  // namespace kz::testing
