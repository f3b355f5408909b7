// The notices page as the start-up reads it, from the answer's bytes on: the Content-Type's
// charset and the client's decoding, the choice of text, the remote-stop line, the notice and
// the notice log. Input: the Content-Type value, "\n", the body, "\0", the log file's bytes.
// A notice the notices window saves into the log is found there at the next start.
#include <string>

#include "core/state.h"
#include "core/web_access.h"
#include "fuzz_support.h"
#include "main_window/notice_page.h"
#include "platform/http_text.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [contentType, rest] = kz::fuzz::cutAt(kz::fuzz::bytesOf(data, size), '\n');
  const auto [body, logBytes] = kz::fuzz::cutAt(rest, '\0');

  kz::HttpResult answer;
  answer.answered = true;
  answer.body = std::string(body);
  answer.text = kz::http::bodyText(body, kz::http::charsetOf(contentType));
  const std::string page = kz::chooseFetchedText(answer);

  kz::main_window::remoteStopRequested(page, kz::remoteStopCode());
  if (!kz::main_window::pageHasNotice(page)) return 0;
  const std::string notice = kz::main_window::noticeFromPage(page);
  for (std::size_t at = notice.find('\n'); at != std::string::npos; at = notice.find('\n', at + 1))
    KZ_FUZZ_CHECK(at > 0 && notice[at - 1] == '\r');
  KZ_FUZZ_CHECK(notice.find("\r\n\r\n") == std::string::npos);

  // An unreadable log leaves the log text as it was: empty at start-up.
  const std::string log = kz::text::fromCp932(logBytes).value_or("");
  kz::main_window::noticeInLog(log, notice);
  // The notices window appends the notice and its line end; the log saved (what CP932 cannot
  // hold as "?") holds it.
  const auto saved = kz::text::toCp932(kz::text::withinCp932(log + notice + "\r\n"));
  KZ_FUZZ_CHECK(saved.has_value());
  const auto reread = kz::text::fromCp932(*saved);
  KZ_FUZZ_CHECK(reread.has_value());
  KZ_FUZZ_CHECK(kz::main_window::noticeInLog(*reread, notice));
  return 0;
}
