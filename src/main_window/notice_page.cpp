#include "main_window/notice_page.h"

#include "forms/runtime.h"
#include "platform/text.h"

namespace kz::main_window {

namespace {
constexpr std::size_t kRemoteStopCodeLength = 10;
constexpr std::size_t kNoticeMaxLength = 500;
}  // namespace

bool remoteStopRequested(std::string_view page, std::string_view code) {
  if (text::inStr(page, kRemoteStopKeyword) == 0) return false;
  const std::size_t at = text::inStr(page, kRemoteStopKeyword, 1, true);
  return text::rtrim(text::mid(page, at + text::len(kRemoteStopKeyword), kRemoteStopCodeLength)) == code;
}

bool pageHasNotice(std::string_view page) { return text::inStr(page, kNoticeKeyword) > 0; }

std::string noticeFromPage(std::string_view page) {
  const std::size_t at = text::inStr(page, kNoticeKeyword);
  std::string notice = text::trim(text::mid(page, at + text::len(kNoticeKeyword), kNoticeMaxLength));
  if (text::inStr(notice, "<BR>", 1, true) > 0) {
    forms::doEvents();
    notice = text::replaceAll(notice, "<BR>", "\n", true);
  }
  if (text::inStr(notice, "<BR />", 1, true) > 0) {
    forms::doEvents();
    notice = text::replaceAll(notice, "<BR />", "\n", true);
  }
  notice = text::replaceAll(notice, "\r\n", "\n");
  notice = text::replaceAll(notice, "\n", "\r\n");
  if (const std::size_t empty = text::inStr(notice, "\r\n\r\n"); empty > 0) notice = text::left(notice, empty + 1);
  return notice;
}

bool noticeInLog(std::string_view log, std::string_view notice) {
  // The log is kept in CP932, which writes a few characters of a UTF-8 page as their
  // full-width look-alikes ("〜" comes back as "～", "¬" as "￢") and those it cannot hold as
  // "?": the notice is looked for as the log holds it, or a notice once acknowledged would be
  // shown at every start.
  return text::inStr(log, text::asCp932Keeps(notice)) > 0 || text::inStr(log, notice) > 0;
}

}  // namespace kz::main_window
