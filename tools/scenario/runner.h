// The scenario runner: runs scenario scripts against the whole program in this process, each
// with a fresh program folder, a test clock, a seeded random generator, the headless front end
// and its own loopback data server, portal and mirrors. Reports go to the given stream:
//   FILE:LINE: expected ..., got ...     one line per failed expectation or failed command
//   the value of each `print`
//   N passed, M failed                   at the end (printSummary), counted in scenarios
#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/automation.h"

namespace kz::forms {
class FrontEnd;
}

namespace kz::scenario {

// What `start` starts: the windows to make known to the forms runtime and the form a
// double-click on the program shows.
struct ProgramEntry {
  void (*registerWindows)() = nullptr;
  std::string startForm = "frmMain";
};

// A front end that draws (kz-scenario's is the Qt one), for --qt.
struct DrawingFrontEnd {
  // Once, before the first scenario (the application object).
  std::function<void()> open;
  // For each scenario, once its scripted front end exists: a front end that installs itself,
  // draws every form, and hands message boxes, pop-up menus, file dialogs and every pump to
  // `scripted`, which answers and logs them as it does headless. It is destroyed before the
  // scenario's forms.
  std::function<std::unique_ptr<forms::FrontEnd>(forms::FrontEnd& scripted)> make;
  // Runs one command as input the front end delivers (so that it paces its drawing as for a
  // user's input); what the command throws goes on to the runner.
  std::function<void(forms::FrontEnd& drawing, const std::function<void()>& command)> deliver;
  // After each command, as control returns to the event loop: mirror and draw what changed.
  std::function<void(forms::FrontEnd& drawing)> settle;
  // Optional: a pointer gesture (click, row, cell, hover, drag...) as the front end's own mouse
  // input at the gesture's place in its window, so that whatever lies there takes it. The result
  // is reported like the automation surface's: Failed (among others, when another control
  // covers that place) fails the command; Ignored does nothing. Unset: the automation surface.
  std::function<forms::automation::Result(forms::FrontEnd& drawing, const forms::automation::Gesture& gesture)>
      gesture;
  // Optional: a key pressed on the form's window as the front end's own keyboard input, to
  // whatever has the window's focus there. Unset: the automation surface.
  std::function<forms::automation::Result(forms::FrontEnd& drawing, const forms::Form& form, int keyCode, int shift)>
      key;
  // Optional: the control that has the window's own focus (where its keys go), to check it
  // against the model's.
  std::function<const forms::Control*(forms::FrontEnd& drawing, const forms::Form& form)> focused;
  // Optional: whether the user sees the control on its window (not hidden under another
  // control); when not, what lies over it goes to *over.
  std::function<bool(forms::FrontEnd& drawing, const forms::Control& c, std::string* over)> seen;
  explicit operator bool() const { return static_cast<bool>(make); }
};

struct RunnerOptions {
  ProgramEntry program;
  // Where the shipped files (Pi.dat, fibo.dat, crrect_answer3.mp3) and the bundled draw
  // history loto6-draws.csv are read from.
  std::string dataDir;
  // Set: every scenario runs through this front end (--qt); empty: headless.
  DrawingFrontEnd drawing;
  // After each scenario, its five slowest commands with their wall time (--times).
  bool times = false;
  // Optional: called after each command has run and been drawn, with its line (a benchmark
  // samples the process there).
  std::function<void(int line)> afterCommand;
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

// The command line: kz-scenario [--keep DIR] [--times] [--qt] FILE... Returns the exit code:
// 0 when every scenario passed, 1 when one failed, 2 for a usage error (also --qt without a
// drawing front end).
int runMain(int argc, char** argv, const ProgramEntry& program, const std::string& dataDir,
            const DrawingFrontEnd& drawing = {});

}  // namespace kz::scenario
