/*
 * Turns scenario script text into commands. splitLines cuts the text into lines, and splitLine
 * breaks one line into words. parseScript drives both and replaces a <<WORD argument with the
 * lines that follow it. A bad line is recorded in Script::errors and skipped, so one run reports
 * every such line; only an unended block stops the parse. quote writes text with the same escapes
 * a quoted word accepts, for reports.
 */
#include "script.h"

namespace kz::scenario {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A UTF-8 byte order mark is dropped so that it does not stick to the first command word.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // A trailing '\n' leaves the text empty and adds no extra line: "a\nb\n" gives "a","b", while
    // "a\n\n" gives "a","".
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

bool splitLine(std::string_view line, std::vector<std::string>* words, std::string* blockWord,
               std::size_t* blockIndex, ScriptError* error) {
  words->clear();
  blockWord->clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    // Only a '#' at the start of a word begins a comment; inside a bare word the scanning loop
    // below takes it as text.
    if (i >= line.size() || line[i] == '#') return true;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word += c;
          continue;
        }
        // A backslash at the very end leaves closed false, so it is reported as a missing closing
        // quote.
        if (i >= line.size()) break;
        switch (const char e = line[i++]) {
          case '"': word += '"'; break;
          case '\\': word += '\\'; break;
          case 'n': word += '\n'; break;
          case 'r': word += '\r'; break;
          case 't': word += '\t'; break;
          default:
            *error = {0, "an escape \\\" \\\\ \\n \\r or \\t", "\\" + std::string(1, e)};
            return false;
        }
      }
      if (!closed) {
        *error = {0, "a closing quote", "the end of the line"};
        return false;
      }
      // Text stuck to a closing quote, as in "ab"c, is rejected instead of being joined to the
      // word.
      if (i < line.size() && !isBlank(line[i])) {
        *error = {0, "a blank after a quoted argument", std::string(line.substr(i, 1))};
        return false;
      }
    } else {
      const std::size_t start = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      word = std::string(line.substr(start, i - start));
      if (word.find('"') != std::string::npos) {
        *error = {0, "quotes around a whole argument", word};
        return false;
      }
      if (word.starts_with("<<")) {
        if (word.size() == 2 || !blockWord->empty()) {
          *error = {0, "one block <<WORD per line", word};
          return false;
        }
        *blockWord = word.substr(2);
        *blockIndex = words->size();
      }
    }
    words->push_back(std::move(word));
  }
}

Script parseScript(std::string_view text) {
  Script script;
  const auto lines = splitLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n) + 1;
    Command cmd;
    cmd.line = lineNo;
    std::string blockWord;
    std::size_t blockIndex = 0;
    ScriptError error;
    if (!splitLine(lines[n], &cmd.words, &blockWord, &blockIndex, &error)) {
      error.line = lineNo;
      script.errors.push_back(error);
      continue;
    }
    if (!blockWord.empty()) {
      std::string block;
      bool ended = false;
      bool first = true;
      // Advancing n here makes the outer loop resume after the terminating line.
      while (++n < lines.size()) {
        if (lines[n] == blockWord) {
          ended = true;
          break;
        }
        // Lines "a" and "" before END give "a\r\n".
        if (!first) block += "\r\n";
        block += lines[n];
        first = false;
      }
      // The unended block's command is dropped and parsing stops, since every remaining line
      // belongs to the block.
      if (!ended) {
        script.errors.push_back({lineNo, "a line " + blockWord + " ending the block", "the end of the file"});
        break;
      }
      cmd.words[blockIndex] = std::move(block);
    }
    // Blank and comment-only lines yield no words and make no command.
    if (!cmd.words.empty()) script.commands.push_back(std::move(cmd));
  }
  return script;
}

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

}  // namespace kz::scenario
