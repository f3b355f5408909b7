// The draw-history file and the per-draw sums.
#include "core/draw_history.h"

#include <optional>

#include "core/state.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/read_bounds.h"
#include "platform/text.h"

namespace kz {
namespace {

constexpr std::string_view kCrLf = "\r\n";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The sum of a line's six two-character fields, each read leniently; nullopt when it does
// not fit a byte. Lines are not validated: a malformed one sums whatever its fields read.
std::optional<std::uint8_t> lineSum(std::string_view line) {
  double total = 0;
  for (std::size_t k = 0; k < 6; ++k) total += num::val(text::mid(line, 2 + 3 * k, 2));
  return num::toByte(total);
}

}  // namespace

std::string drawHistoryPath() { return g.gAppFolder + std::string(kDrawHistoryFileName); }

bool isDrawRecord(std::string_view line) {
  if (line.size() != kDrawRecordLength) return false;
  int numbers[6];
  for (std::size_t k = 0; k < 6; ++k) {
    const std::size_t at = 3 * k;  // the comma before number k
    if (line[at] != ',') return false;
    // Only digits in a number's place: a comma there would still read as a number
    // ("1," as 1) and let a malformed record, or a repeated number, through.
    if (!isDigit(line[at + 1]) || !isDigit(line[at + 2])) return false;
    numbers[k] = (line[at + 1] - '0') * 10 + (line[at + 2] - '0');
    if (numbers[k] < 1 || numbers[k] > 43) return false;
    for (std::size_t j = 0; j < k; ++j) {
      if (numbers[j] == numbers[k]) return false;
    }
  }
  return line[kDrawRecordLength - 1] == ',';
}

void prcReadDrawHistory() {
  auto fail = [] {
    g.gDrawHistoryText.clear();
    g.gStopProcessing = 1;
  };
  const std::string path = drawHistoryPath();
  const auto length = files::length(path);
  if (!length || *length == 0) return fail();
  g.gDrawHistoryText.clear();
  const auto bytes = files::readBytes(path, read_bounds::kDrawHistory);
  if (!bytes) return fail();
  auto history = drawHistoryFromBytes(*bytes);
  if (!history) return fail();
  g.gDrawHistoryText = std::move(*history);
}

std::optional<std::string> drawHistoryFromBytes(std::string_view bytes) {
  const auto lines = files::decodeLines(bytes);
  if (!lines) return std::nullopt;
  std::string history;
  history.reserve(lines->size() * (kDrawRecordLength + kCrLf.size()));
  for (const auto& line : *lines) {
    forms::doEvents();
    // The first line that is not a record fails the whole read: a half history would
    // number its draws wrongly.
    if (!isDrawRecord(line)) return std::nullopt;
    history += line;
    history += kCrLf;
  }
  // Every accepted line is a record followed by one CR LF, so the text already ends with
  // exactly one line end, as the other Parts expect.
  return history;
}

bool prcWriteDrawHistory() {
  forms::doEvents();
  if (files::writeText(drawHistoryPath(), g.gDrawHistoryText)) return true;
  moduleHooks().closeWaitWindow();
  g.gStopProcessing = 1;
  return false;
}

std::int16_t prcCountHistoryLines() {
  const auto bytes = files::readBytes(drawHistoryPath(), read_bounds::kDrawHistory);
  return bytes ? countHistoryLines(*bytes) : 0;
}

std::int16_t countHistoryLines(std::string_view bytes) {
  // CP932 trail bytes are never CR or LF, so the file splits into lines before decoding.
  std::string_view rest = bytes;
  long count = 0;
  while (!rest.empty()) {
    forms::doEvents();
    const auto end = rest.find(kCrLf);
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + kCrLf.size());
    // A line of three bytes or more holds at least two characters; a two-byte line may be
    // one double-byte character.
    bool counts = line.size() >= 3;
    if (line.size() == 2) {
      const auto decoded = text::fromCp932(line);
      counts = !decoded || text::len(*decoded) >= 2;
    }
    if (counts && ++count > 32767) return 0;
  }
  return static_cast<std::int16_t>(count);
}

void prcComputeDrawSums() {
  std::string work = g.gDrawHistoryText;
  if (work.find("<BR>") != std::string::npos) work = text::replaceAll(work, "<BR>", kCrLf);
  if (text::trim(work).empty() || work.find(kCrLf) == std::string::npos) {
    g.gStopProcessing = 1;
    return;
  }
  std::string_view rest = work;
  while (rest.ends_with(kCrLf) && g.gQuitRequested != 1) rest.remove_suffix(kCrLf.size());

  std::string sums;
  std::string list = ",";
  auto append = [&](std::string_view line) {
    const auto sum = lineSum(line);
    if (!sum) return false;
    const std::string s = num::str(static_cast<std::int64_t>(*sum));
    sums += s;
    sums += kCrLf;
    list += s;
    list += ',';
    return true;
  };

  bool ok = true;
  for (auto end = rest.find(kCrLf); ok && end != std::string_view::npos && g.gQuitRequested != 1;
       end = rest.find(kCrLf)) {
    forms::doEvents();
    ok = append(rest.substr(0, end));
    rest.remove_prefix(end + kCrLf.size());
  }
  if (ok) ok = append(rest);  // the last line

  if (!ok) {
    g.gStopProcessing = 1;
    moduleHooks().closeWaitWindow();
    if (g.gQuitRequested != 1) forms::msgBox("総数の計算中にエラーしました。", forms::kWarning);
    return;
  }
  g.gDrawSumsText = std::move(sums);
  g.gDrawSumList = std::move(list);
}

}  // namespace kz
