// The desktop's message buses (the session bus, the accessibility bus) as the start meets them.
// The program uses nothing on either, but the toolkit does as it starts: it says Hello to the
// session bus, asks it whether the desktop's accessibility service (org.a11y.Bus) is there,
// reads that service's status, and says Hello to the accessibility bus that the service or the
// X display names, or that AT_SPI_BUS_ADDRESS gives. Some of those waits have no bound at all
// (a Hello whose bus never finishes the authentication), the others 25 s each: a daemon that
// takes the connection and never answers (stopped, hung) would hold the start for good or for
// most of a minute. So the same questions are asked once before the toolkit starts, all within
// one short time, and what does not answer is taken out of its way for this run:
//
//   kz::keepSilentBusesAway(busTheDisplayNames);   // before the QApplication is made
//
// A bus that stalls in the moment between the trial and the toolkit's own questions is not
// caught. The programs the program starts get the user's own addresses back
// (environmentForPrograms).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// How long the trial has for all its questions; a live desktop answers them in a few
// milliseconds.
inline constexpr int kBusAnswerMs = 1'000;
// What a bus that did not answer is replaced with: an address no client can open, so that the
// toolkit's connection fails at once and it goes on without that bus's services (nor does the
// client library look for another bus, as it would without an address). Given as the
// accessibility bus, it also keeps the toolkit from asking the session bus about accessibility.
inline constexpr std::string_view kNoBusAddress = "unix:path=/nonexistent/kazusora-bus-silent";

enum class BusAnswer {
  Answers,    // it answered (or closed the connection, or refused: a client fails at once too)
  Silent,     // it took the connection and did not answer within the time
  Absent,     // nothing to connect to (no socket, refused): a client fails at once
  NotTried,   // a transport the trial does not speak (launchd:, autolaunch:, unixexec:, ...)
};

// Tries a D-Bus address at the socket, as a client library connects (its entries, separated
// by ';', in turn; unix: with path= or abstract=, tcp: with host= and port=): connects without
// waiting to the first that takes the connection, and asks for the authentication mechanisms,
// which any bus answers at once. `endNotice` (a descriptor that turns readable at an end
// request, or -1) cuts the wait: the bus then counts as silent.
BusAnswer tryBus(std::string_view address, int ms, int endNotice = -1);

// Tries the bus as the toolkit's connecting does: tryBus first (the client library's own
// connect waits without a bound on a daemon whose queue is full), then, with the client
// library, the authentication and Hello.
BusAnswer helloBus(std::string_view address, int ms);

// The trial before the toolkit, kBusAnswerMs at most for everything, both chains of questions
// at once:
//   - the session bus (DBUS_SESSION_BUS_ADDRESS, else the runtime folder's "bus", where the
//     client library looks next): Hello; then, unless AT_SPI_BUS_ADDRESS is set, whether
//     org.a11y.Bus is there, its status (ScreenReaderEnabled, IsEnabled of org.a11y.Status,
//     unless QT_LINUX_ACCESSIBILITY_ALWAYS_ON says on), and, when on, its GetAddress and that
//     bus's Hello;
//   - the accessibility bus of AT_SPI_BUS_ADDRESS, else the one the X display names
//     (`busTheDisplayNames`, its root window's AT_SPI_BUS, read by the caller; "" when none or
//     not on X): Hello.
// A silent session bus, or a silent AT_SPI_BUS_ADDRESS, is replaced by kNoBusAddress in the
// environment; a silent accessibility service or a silent bus it or the display names sets
// AT_SPI_BUS_ADDRESS to kNoBusAddress, which keeps the toolkit's accessibility bridge away.
// One line on standard error says each. Nothing changes when everything answers. An end request
// during the trial ends the process at once, by its signal: nothing of the user's has been
// written yet.
void keepSilentBusesAway(std::string_view busTheDisplayNames = {});

// The environment for a program the program starts (a browser, a file manager): this process's,
// with each variable the trial replaced given back as the user set it, or left out where the
// user had not set it. "NAME=value" each.
std::vector<std::string> environmentForPrograms();

}  // namespace kz
