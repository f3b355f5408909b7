/*
 * Loads the digit files and runs the digit-driven waits. Each wait picks pi or Fibonacci digits,
 * reseeds the shared generator from the timer between its draws, and derives a turn count from a
 * digit window, the word value and ten turns per degree. It then pumps pending input that many
 * times. prcReseedRandom runs ten short waits inside its own long wait, so one stirring reseeds
 * dozens of times. The window is reached only through module hooks, each called only when set.
 */
#include "core/random_stirring.h"

#include <exception>

#include "core/state.h"
#include "forms/runtime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/read_bounds.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz {

namespace {

Random& rng() { return *services().random; }

void pump() { forms::doEvents(); }

void closeWaitWindow() {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
}

void unloadMainWindow() {
  if (const auto& unload = moduleHooks().unloadMainWindow) unload();
}

void loadDigits(std::string_view fileName, std::string& digits) {
  pump();
  const std::string path = g.gAppFolder + std::string(fileName);
  if (!files::exists(path)) return;
  // A folder of that name has no length: it goes on to the read, which fails.
  if (const auto length = files::length(path); length && *length < 1) return;
  pump();
  const auto line = files::readFirstLine(path, read_bounds::kDigitsLine);
  if (!line) {
    closeWaitWindow();
    g.gStopProcessing = 1;
    return;
  }
  digits = *line;
}

// Both waits pick their digits the same way: 0 pi, 1 Fibonacci, anything else a fresh coin
// flip at every use.
bool usePi() {
  // Any other source reseeds from the timer before the coin flip, so that case costs one more
  // reseed per call.
  if (g.gRandomSource == 0) return true;
  if (g.gRandomSource == 1) return false;
  rng().reseedFromTimer();
  return rng().between1And(2) == 2;
}

// Pumps up to `turns` times; the turn on which a quit (or, when asked, a stop) request is
// seen is the last.
void pumpTurns(std::int64_t turns, bool endOnStop) {
  // A count of 0 or below pumps nothing. The flag test comes after each pump, so a request that is
  // already set still costs one turn.
  for (std::int64_t i = 0; i < turns; ++i) {
    pump();
    if (g.gQuitRequested == 1 || (endOnStop && g.gStopProcessing == 1)) return;
  }
}

// The degree is widened to 64 bits before multiplying; for example, degree 7 adds 70 turns.
std::int64_t degreeTurns() { return 10 * static_cast<std::int64_t>(g.gRandomDegree); }

std::int64_t wordValue() { return g.gUseFavouriteWord == 1 ? g.gWordValue : 0; }

// The reorder cannot fail on the digit texts it gets; should it fail all the same, the
// program ends as on any failure of the shared module's texts.
void encodingFailure() {
  closeWaitWindow();
  // Before startup has finished, the endProgram hook ends the program with no message. After
  // startup, the warning is shown unless a quit is already pending, then gProgramEnding is set and
  // the main window is unloaded.
  if (g.gStartupDone == 0) {
    if (const auto& end = moduleHooks().endProgram) end();
    return;
  }
  if (g.gQuitRequested != 1) forms::msgBox("エンコードエラー、終了します。", forms::kWarning);
  g.gProgramEnding = 1;
  unloadMainWindow();
}

}  // namespace

void prcLoadPiDigits() { loadDigits(kPiFileName, g.gPiDigits); }

void prcLoadFiboDigits() { loadDigits(kFiboFileName, g.gFiboDigits); }

std::int64_t delayDigitNumber(std::string_view window, std::int64_t p, std::int64_t k) {
  // A p or k below 1 gives 0. A p past the window gives an empty digit, so the number is 0. For
  // example, window "0123456789" with p 3 and k 2 takes "2", repeats it to "22" and returns 22.
  if (p < 1 || k < 1) return 0;
  const std::string digit = text::mid(window, static_cast<std::size_t>(p), 1);
  return static_cast<std::int64_t>(num::val(text::repeat(digit, static_cast<std::size_t>(k))));
}

std::int64_t stirDigitValue(std::string_view digits) {
  // For example, "7" gives 7 / 3 = 2, "2" is raised to 4 and gives 1, and "12" gives 4.
  auto v = static_cast<std::int64_t>(num::val(digits));
  if (v < 3) v += 2;
  return v / 3;
}

std::string prcReorderOddEven(std::string_view digits) {
  try {
    const std::u16string units = text::toU16(digits);
    std::u16string out;
    out.reserve(units.size());
    // Makes two passes over the UTF-16 units, starting at index 0 and then at 1, each stepping by
    // 2; for example, "abcde" gives "acebd".
    for (const std::size_t first : {std::size_t{0}, std::size_t{1}})
      for (std::size_t i = first; i < units.size(); i += 2) out.push_back(units[i]);
    return text::fromU16(out);
  } catch (const std::exception&) {
    encodingFailure();
    return {};
  }
}

void prcDelayFromRandomSource() {
  pump();
  const bool pi = usePi();
  pump();
  rng().reseedFromTimer();
  const std::int64_t start = rng().between1And(pi ? kPiShortWindowStarts : kFiboShortWindowStarts);
  const std::string window = text::mid(pi ? g.gPiDigits : g.gFiboDigits, static_cast<std::size_t>(start), 10);
  // A quit seen here unloads the main window, yet the draws and the wait below still run, and
  // pumpTurns then ends at its first turn.
  if (g.gQuitRequested == 1) unloadMainWindow();

  rng().reseedFromTimer();
  const std::int64_t p = rng().between1And(10);
  rng().reseedFromTimer();
  const std::int64_t k = rng().between1And(3);
  pump();

  // For example, window "0123456789" with p 8 and k 3 gives 777; with word value 4 and degree 2,
  // that makes 801 turns. With no digits loaded, the window is empty and c is just the word value.
  const std::int64_t c = delayDigitNumber(window, p, k) + wordValue();
  pumpTurns(c + degreeTurns(), false);
  if (g.gQuitRequested == 1) unloadMainWindow();
}

void prcReseedRandom() {
  pump();
  const bool pi = usePi();
  pump();
  rng().reseedFromTimer();
  const std::int64_t start = rng().between1And(pi ? kPiLongWindowStarts : kFiboLongWindowStarts);
  const std::string window = text::mid(pi ? g.gPiDigits : g.gFiboDigits, static_cast<std::size_t>(start), 500);
  pump();

  std::string picked;
  // Each of the ten rounds runs a full short wait, reseeds, and then takes the character at a
  // random position from 1 to 500 of the window. A position past the window's end adds nothing.
  for (int i = 0; i < 10; ++i) {
    prcDelayFromRandomSource();
    rng().reseedFromTimer();
    picked += text::mid(window, static_cast<std::size_t>(rng().between1And(500)), 1);
  }
  picked = prcReorderOddEven(picked);

  rng().reseedFromTimer();
  const std::int64_t length = rng().between1And(4);
  pump();
  rng().reseedFromTimer();
  const std::int64_t from = rng().between1And(7);
  // Takes one to four characters starting at a position from 1 to 7 of the reordered picks, so v
  // is at most 3333.
  const std::int64_t v =
      stirDigitValue(text::mid(picked, static_cast<std::size_t>(from), static_cast<std::size_t>(length)));

  rng().reseedFromTimer();
  const std::int64_t a = rng().between1And(10);
  rng().reseedFromTimer();
  // The bound a + v is at least 1, since a is at least 1 and v at least 0. For example, a 4 and v
  // 2 draw 1 to 6 turns.
  const std::int64_t turns = rng().between1And(a + v) + wordValue();
  pumpTurns(turns + degreeTurns(), true);
}

RandomWalk defaultRandomWalk() {
  return {pump, prcReseedRandom, [] { return g.gStopProcessing == 1 || g.gQuitRequested == 1; }};
}

std::uint8_t prcComputeWordValue(std::string_view word) {
  std::uint8_t s = 0;
  for (char16_t unit : text::toU16(word)) {
    const auto code = static_cast<std::int16_t>(unit);
    const int lastDigit = (code < 0 ? -code : code) % 10;
    // s is a byte, so the sum wraps modulo 256. A unit at 0x8000 or above reads as negative, and
    // its absolute value is used.
    s = static_cast<std::uint8_t>(s + lastDigit);
  }
  // An empty word, or digits that sum to 0 or 256, gives 9. Halving is integer division: 37
  // becomes 18 and then 9.
  if (s == 0) return 9;
  while (s >= 10) s /= 2;
  return s;
}

}  // namespace kz
