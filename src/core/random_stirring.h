// Random stirring: before most random picks the program waits a number of message-pump turns
// derived from digits of pi or of the Fibonacci sequence, the randomness degree and the
// favourite word's value, reseeding the generator from the timer along the way, so that the
// moment of the caller's own reseed (and so the seed) is hard to predict.
//
// Words used below: to pump is to process pending input once (forms::doEvents); to reseed is
// services().random->reseedFromTimer(); a random integer from 1 to N is floor(r * N) + 1.
// Wait counts are 64-bit: degree 9999 makes every wait 99,990 turns longer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kz {

inline constexpr std::string_view kPiFileName = "Pi.dat";
inline constexpr std::string_view kFiboFileName = "fibo.dat";

// The furthest window starts the waits draw: 10-digit windows for the short wait, 500-digit
// windows for the stirring's own window.
inline constexpr int kPiShortWindowStarts = 10230;
inline constexpr int kFiboShortWindowStarts = 1061;
inline constexpr int kPiLongWindowStarts = 1548;
inline constexpr int kFiboLongWindowStarts = 571;

// Fill gPiDigits / gFiboDigits with the first line of gAppFolder & "Pi.dat" / "fibo.dat".
// A missing or empty file changes nothing (the waits work with empty digits). A file that
// exists but cannot be read closes the please-wait window and sets gStopProcessing to 1,
// without a message; callers test the flag after each call.
void prcLoadPiDigits();
void prcLoadFiboDigits();

// One digit-driven wait: c + 10 x gRandomDegree pump turns, c from 0 to 999 (plus gWordValue
// when gUseFavouriteWord is 1). A quit request ends the wait at its next turn and unloads
// the main window; a stop request does not shorten it. Never reports a failure.
void prcDelayFromRandomSource();

// The characters at odd positions (1st, 3rd, ...) followed by those at even positions:
// "0123456789" gives "0246813579". Counts UTF-16 units, as every text position does.
std::string prcReorderOddEven(std::string_view digits);

// The full stirring: ten short waits, then a final wait of up to about 3343 + 10 x degree
// turns picked from the digits; the final wait ends early on a stop or a quit request.
// Reseeds several times but not at its end: callers that draw reseed right after it.
void prcReseedRandom();

// How a loop of random picks runs: `pump` hands control to pending input once, `stir` is the
// full stirring made before a pick's reseed, `stopped` tells whether the loop must end (which
// flags count, the loop says). Any may be empty (no pumping, no stirring, never stopped).
// Tests leave the stirring out, so that a scripted generator's values are the picks.
struct RandomWalk {
  std::function<void()> pump;
  std::function<void()> stir;
  std::function<bool()> stopped;
  void pumpOnce() const {
    if (pump) pump();
  }
  void stirOnce() const {
    if (stir) stir();
  }
  bool isStopped() const { return stopped && stopped(); }
};
// forms::doEvents, prcReseedRandom, and gStopProcessing or gQuitRequested set.
RandomWalk defaultRandomWalk();

// The word value of a favourite word (gWordValue): the last decimal digits of its UTF-16 codes
// (as signed 16-bit numbers) summed in a byte, then halved until below 10; 0 gives 9.
std::uint8_t prcComputeWordValue(std::string_view word);

// --- the pieces, for the callers' tests ----------------------------------------------------------
// The short wait's digit number: the digit at position p (1-based) of the window written k
// times, read as a number ("7", "77", "777"); 0 when p lies beyond the window.
std::int64_t delayDigitNumber(std::string_view window, std::int64_t p, std::int64_t k);
// The stirring's digit value: the number the digits spell (0 when none), raised by 2 below 3,
// then divided by 3 (whole part): "0" gives 0, "1" to "5" give 1, "9999" gives 3333.
std::int64_t stirDigitValue(std::string_view digits);

}  // namespace kz
