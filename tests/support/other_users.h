// Tests of what another user may do: a child process that becomes the ordinary user nobody,
// and files given to nobody so that this process (root) writes another user's file.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

namespace kz::testing {

constexpr uid_t kNobody = 65534;
constexpr int kCannotBecomeOrdinaryUser = 77;

// Runs the body in a child process and returns its exit code (-1 when it did not exit).
int inChild(const std::function<int()>& body);

// Runs the body in a child process as an ordinary user, whom permissions bind: nobody, without
// groups, when this process is root, else this user. The body's exit code, or
// kCannotBecomeOrdinaryUser when root could not become nobody.
int asOrdinaryUser(const std::function<int()>& body);

// Gives the file to nobody and nobody's group; false when this process may not (it is not root).
bool giveToNobody(const std::string& path);

}  // namespace kz::testing
