// The shared module's web access: a page fetched as text, the PC clock checked against the
// "Date" header of the data server (else of a public portal), and the two small files that go
// with it, TimeOut.txt (the HTTP time-out) and user1.txt (the user's own draw-table address).
//
// Every request is synchronous and blocks the UI thread for at most the time-out per phase;
// input is pumped before the request only. Nothing here shows a message: failures come back
// as an empty text, gClockVerified 0 or a default value. The HTTP status is never looked at,
// so an error page's text counts as an answer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datetime.h"
#include "platform/services.h"

namespace kz {

inline constexpr std::string_view kTimeOutFileName = "TimeOut.txt";
inline constexpr std::string_view kUserUrlFileName = "user1.txt";
inline constexpr std::string_view kNoticePagePath = "/memocopy/";
inline constexpr std::int32_t kDefaultHttpTimeoutMs = 20000;
inline constexpr std::int32_t kMaxHttpTimeoutMs = 500000;
inline constexpr std::int32_t kMinHttpTimeoutMs = 1000;
// gUserDataUrl when the user has given no address of their own.
inline constexpr std::string_view kNoUserUrl = "http://";
// How far the PC clock may be from the server's, in minute boundaries.
inline constexpr int kClockToleranceMinutes = 15;

// The data server's notices page (endpoints::dataServer() & "/memocopy/"), or "".
std::string prcFetchNoticePage();
// The page at the address, or "" (no answer, or an address that is not http or https, which
// is never requested).
std::string prcFetchUrlText(std::string_view url);

// gClockVerified = 1 when the server's Date header, taken as Greenwich time and moved to
// Japan time, falls on the PC's current date and within 15 minute boundaries of its time;
// 0 otherwise (no answer, no header, a header in another layout). Callers run the portal
// check only when the server check left gClockVerified at 0.
void prcCheckClockWithServer();
void prcCheckClockWithPortal();
// The clock check every window makes: the server, then the portal when the server left
// gClockVerified at 0. True when the clock is verified.
bool prcCheckClock();
// What a window says when the clock cannot be verified.
inline constexpr std::string_view kClockUnverifiedMessage =
    "PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、セキュリティソフトによるブロックなどの"
    "可能性があります。";
// The clock check as a command opens with it: when the clock cannot be verified, the
// please-wait window is closed and the user told so. True when the clock is verified.
bool prcCheckClockOrTell();

// gHttpTimeoutMs from TimeOut.txt: 20000 when the file is missing or empty (nothing written);
// 500000 and the file repaired to "500000" when its trimmed line has 9 characters or more;
// 20000 and the file repaired to "20000" when the value lies outside 1000 to 500000.
void prcLoadTimeOut();
// Writes "500000" when gHttpTimeoutMs is 500000, else "20000". Failures are ignored.
void prcSaveTimeOut();
// gUserDataUrl from user1.txt: "http://" when the file is missing or empty or its line holds
// the example text "(例：", else the line trimmed of blanks.
void prcLoadUserUrl();

// --- the pieces --------------------------------------------------------------------------------
// The page text chosen from an answer: the body decoded from CP932 when the client's text is
// empty; the client's text when it holds "???"; else the CP932 body when that decodes to a
// non-empty text, else the client's text. "" when no answer came.
std::string chooseFetchedText(const HttpResult& answer);
// The server time in Japan time read from a fixed-layout HTTP date ("Wed, 10 Jan 2024
// 05:00:00 GMT" gives 2024/01/10 14:00:00), cut at fixed positions with the month name
// compared exactly; nullopt when the text gives no valid date.
std::optional<DateTime> serverTimeFromDateHeader(std::string_view header);
// The clock rule: the same date, and at most 15 minute boundaries apart.
bool clockAgrees(DateTime pcNow, DateTime serverJapanTime);
// What a TimeOut.txt of these bytes (a file that is there and not empty) gives: the time-out,
// and whether the file is to be repaired.
struct TimeOutSetting {
  std::int32_t ms = kDefaultHttpTimeoutMs;
  bool repair = false;
};
TimeOutSetting timeOutFromFile(std::string_view bytes);
// gUserDataUrl from a user1.txt of these bytes (a file that is there and not empty).
std::string userUrlFromFile(std::string_view bytes);

}  // namespace kz
