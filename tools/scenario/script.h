// Reading scenario scripts: one command per line, blank-separated arguments, double-quoted
// arguments with \" \\ \n \r \t escapes, "#" comments and <<WORD ... WORD text blocks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz::scenario {

struct Command {
  int line = 0;                    // 1-based line of the command in its file
  std::vector<std::string> words;  // the command word, then its arguments
};

// A problem found while reading, worded for the "expected ..., got ..." report.
struct ScriptError {
  int line = 0;
  std::string expected;
  std::string got;
};

struct Script {
  std::vector<Command> commands;
  std::vector<ScriptError> errors;
};

// Splits a script into commands. A "#" that begins a word starts a comment (a "#" inside a
// word or in quotes is text, so "1#0#" needs no quotes). A word "<<END" takes the following
// lines up to a line that is exactly "END" as one argument: the lines joined with CR LF, no
// line end after the last one (a block that ends with an empty line ends with CR LF). A
// UTF-8 byte order mark and the CR of CR LF script lines are ignored.
Script parseScript(std::string_view text);

// Splits one line into words; false (and the problem) when a quote is not closed or an
// escape is unknown. *blockWord receives WORD of a "<<WORD" word (its index in *blockIndex),
// or stays empty.
bool splitLine(std::string_view line, std::vector<std::string>* words, std::string* blockWord,
               std::size_t* blockIndex, ScriptError* error);

// The text in double quotes, with the escapes a script uses: how reports show texts.
std::string quote(std::string_view text);

}  // namespace kz::scenario
