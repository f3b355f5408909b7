#include "core/web_access.h"

#include <array>
#include <cstdlib>

#include "core/messages.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "platform/endpoints.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/read_bounds.h"
#include "platform/text.h"

namespace kz {

namespace {

bool isWebAddress(std::string_view url) {
  const std::string head = text::toLower(url.substr(0, 8));
  return head.starts_with("http://") || head.starts_with("https://");
}

// gHttpTimeoutMs is set from TimeOut.txt at start-up; before that (start value 0) a request
// must not go without a time-out.
long requestTimeoutMs() { return g.gHttpTimeoutMs > 0 ? g.gHttpTimeoutMs : kDefaultHttpTimeoutMs; }

// One GET with the pumps the request makes room for: before opening and before sending.
HttpResult request(std::string_view url) {
  if (!isWebAddress(url)) return {};
  forms::doEvents();
  forms::doEvents();
  return services().http->get(url, requestTimeoutMs());
}

std::string fetchText(std::string_view url) { return chooseFetchedText(request(url)); }

void checkClock(const std::string& base) {
  const HttpResult answer = request(base + "/");
  const auto server = serverTimeFromDateHeader(answer.dateHeader.value_or(""));
  g.gClockVerified = server && clockAgrees(services().clock->now(), *server) ? 1 : 0;
}

std::string programFile(std::string_view name) { return g.gAppFolder + std::string(name); }

// Missing, or holding no byte. A folder of that name has no length and counts as present,
// so its read fails like an unreadable file's.
bool missingOrEmpty(const std::string& path) {
  if (!files::exists(path)) return true;
  const auto length = files::length(path);
  return length && *length <= 0;
}

// The first line without CR LF pairs; "" when the bytes are no CP932 text.
std::string firstLine(std::string_view bytes) {
  return text::replaceAll(files::decodeFirstLine(bytes).value_or(""), "\r\n", "");
}

// The first line's bytes of a file that is there; none when it cannot be read, which reads as
// an empty line.
std::string firstLineBytes(const std::string& path) {
  return files::readFirstLineBytes(path, read_bounds::kWebSettingLine).value_or("");
}

}  // namespace

std::string chooseFetchedText(const HttpResult& answer) {
  if (!answer.answered) return "";
  const std::string decodedBody = text::fromCp932(answer.body).value_or("");
  if (answer.text.empty()) return decodedBody;
  if (answer.text.find("???") != std::string::npos) return answer.text;
  return decodedBody.empty() ? answer.text : decodedBody;
}

std::optional<DateTime> serverTimeFromDateHeader(std::string_view header) {
  static constexpr std::array<std::string_view, 12> kMonthNames = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string monthName = text::mid(header, 9, 3);
  std::string month;
  for (std::size_t i = 0; i < kMonthNames.size(); ++i)
    if (monthName == kMonthNames[i]) month = num::format00(static_cast<std::int64_t>(i + 1));
  const std::string s = text::mid(header, 13, 4) + "/" + month + "/" + text::mid(header, 6, 2) + " " +
                        text::mid(header, 18, 8);
  const auto greenwich = dt::parse(s, "yyyy/mm/dd hh:nn:ss");
  if (!greenwich) return std::nullopt;
  return greenwich->addSeconds(9 * 3600);
}

bool clockAgrees(DateTime pcNow, DateTime serverJapanTime) {
  if (DateTime::diffDays(pcNow, serverJapanTime) != 0) return false;
  return std::llabs(DateTime::diffMinutes(pcNow.timePart(), serverJapanTime.timePart())) <=
         kClockToleranceMinutes;
}

std::string prcFetchNoticePage() { return fetchText(endpoints::dataServer() + std::string(kNoticePagePath)); }

std::string prcFetchUrlText(std::string_view url) { return fetchText(url); }

void prcCheckClockWithServer() { checkClock(endpoints::dataServer()); }

void prcCheckClockWithPortal() { checkClock(endpoints::portal()); }

bool prcCheckClock() {
  prcCheckClockWithServer();
  if (g.gClockVerified != 1) prcCheckClockWithPortal();
  return g.gClockVerified == 1;
}

bool prcCheckClockOrTell() {
  if (prcCheckClock()) return true;
  closeWaitAndTell(kClockUnverifiedMessage, forms::kInformation);
  return false;
}

void prcLoadTimeOut() {
  const std::string path = programFile(kTimeOutFileName);
  if (missingOrEmpty(path)) {
    g.gHttpTimeoutMs = kDefaultHttpTimeoutMs;
    return;
  }
  const TimeOutSetting setting = timeOutFromFile(firstLineBytes(path));
  g.gHttpTimeoutMs = setting.ms;
  if (setting.repair) prcSaveTimeOut();
}

TimeOutSetting timeOutFromFile(std::string_view bytes) {
  const std::string line = text::trim(firstLine(bytes));
  if (text::len(line) >= 9) return {kMaxHttpTimeoutMs, true};
  const double value = num::val(line);
  if (value < kMinHttpTimeoutMs || value > kMaxHttpTimeoutMs) return {kDefaultHttpTimeoutMs, true};
  return {num::toInt32(value).value_or(kDefaultHttpTimeoutMs), false};
}

void prcSaveTimeOut() {
  forms::doEvents();
  files::writeText(programFile(kTimeOutFileName), g.gHttpTimeoutMs == kMaxHttpTimeoutMs ? "500000" : "20000");
}

void prcLoadUserUrl() {
  const std::string path = programFile(kUserUrlFileName);
  g.gUserDataUrl = missingOrEmpty(path) ? std::string(kNoUserUrl) : userUrlFromFile(firstLineBytes(path));
}

std::string userUrlFromFile(std::string_view bytes) {
  const std::string line = firstLine(bytes);
  return line.find("(例：") != std::string::npos ? std::string(kNoUserUrl) : text::trim(line);
}

}  // namespace kz
