// The scenario runner: runs scenario scripts against the whole program in this process, each
// with a fresh program folder, a test clock, a seeded random generator, the headless front end
// and its own loopback data server, portal and mirrors. Reports go to the given stream:
//   FILE:LINE: expected ..., got ...     one line per failed expectation or failed command
//   the value of each `print`
//   N passed, M failed                   at the end (printSummary), counted in scenarios
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kz::scenario {

// What `start` starts: the windows to make known to the forms runtime and the form a
// double-click on the program shows.
struct ProgramEntry {
  void (*registerWindows)() = nullptr;
  std::string startForm = "frmMain";
};

struct RunnerOptions {
  ProgramEntry program;
  // Where the shipped files (Pi.dat, fibo.dat, crrect_answer3.mp3) and the bundled draw
  // history loto6-draws.csv are read from.
  std::string dataDir;
};

class Runner {
 public:
  Runner(RunnerOptions options, std::ostream& out);

  // Runs one scenario file; true when every expectation held. With keepDir, the program
  // folder's contents are copied there when the scenario ends.
  bool runFile(const std::string& path, const std::string& keepDir = {});
  // The same for a script given as text; `name` stands for the file in reports.
  bool runText(const std::string& name, std::string_view text, const std::string& keepDir = {});

  int passed() const { return passed_; }
  int failed() const { return failed_; }
  void printSummary();

 private:
  RunnerOptions options_;
  std::ostream& out_;
  int passed_ = 0;
  int failed_ = 0;
};

// The --help text: the command line, the script rules and every command with its meaning.
std::string_view helpText();
// The commands the runner knows, as their words begin ("click", "server page", "expect file",
// "expect server requests"; "expect *" is the property expectation).
std::vector<std::string> commandNames();

// The command line: kz-scenario [--keep DIR] FILE... Returns the exit code: 0 when every
// scenario passed, 1 when one failed, 2 for a usage error.
int runMain(int argc, char** argv, const ProgramEntry& program, const std::string& dataDir);

}  // namespace kz::scenario
