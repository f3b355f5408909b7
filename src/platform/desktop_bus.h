// The desktop's message buses (the session bus, the accessibility bus) as the start meets them.
// The program uses nothing on either, but the toolkit does, and it waits on a bus without a
// bound: a bus daemon that takes the connection and never answers (stopped, hung) would hold
// the start for good. So each bus named to the program is tried once before the toolkit
// starts, and one that does not answer is taken out of its way for this run:
//
//   kz::keepSilentBusesAway();   // before the QApplication is made
#pragma once
#include <string>
#include <string_view>

namespace kz {

// How long a bus has to answer the trial; a live daemon answers in well under a millisecond.
inline constexpr int kBusAnswerMs = 1'000;
// What a bus that did not answer is replaced with: an address no client can open, so that the
// toolkit's connection fails at once and it goes on without that bus's services (nor does the
// client library look for another bus, as it would without an address).
inline constexpr std::string_view kNoBusAddress = "unix:path=/nonexistent/kazusora-bus-silent";

enum class BusAnswer {
  Answers,    // it answered the trial (or closed the connection: a client fails at once too)
  Silent,     // it took the connection and said nothing within the time
  Absent,     // nothing to connect to (no socket, refused): a client fails at once
  NotTried,   // a transport the trial does not speak (launchd:, autolaunch:, unixexec:, ...)
};

// Tries a D-Bus address as a client library does (its entries, separated by ';', in turn;
// unix: with path= or abstract=, tcp: with host= and port=): connects to the first that takes
// the connection, and asks for the authentication mechanisms, which any bus answers at once.
// `endNotice` (a descriptor that turns readable at an end request, or -1) cuts the wait: the
// bus then counts as silent.
BusAnswer tryBus(std::string_view address, int ms, int endNotice = -1);

// The session bus (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's "bus" socket, where the
// client library looks next) and the accessibility bus (AT_SPI_BUS_ADDRESS) are tried at the
// same time, kBusAnswerMs at most; each one silent is replaced by kNoBusAddress in the
// environment, with one line on standard error. An end request during the trial ends the
// process at once, by its signal: nothing of the user's has been written yet.
void keepSilentBusesAway();

}  // namespace kz
