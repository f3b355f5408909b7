// What the start-up reads from the notices page: the remote-stop line and the notice, and
// whether the notice log already holds that notice. Pure text work, so that it can be
// tested and fuzzed on any page.
#pragma once
#include <string>
#include <string_view>

namespace kz::main_window {

inline constexpr std::string_view kRemoteStopKeyword = "Urgency stop：";
inline constexpr std::string_view kNoticeKeyword = "Kazusoraお知らせ：";

// True when the text after "Urgency stop：", without trailing blanks, is the code.
bool remoteStopRequested(std::string_view page, std::string_view code);
// True when the page carries a notice at all.
bool pageHasNotice(std::string_view page);
// The notice cut from the page: up to 500 characters after the keyword, trimmed, line-break
// tags turned into line ends, every line ended by CR LF, and cut at the first empty line.
std::string noticeFromPage(std::string_view page);
// True when the notice log holds the notice, as the log's CP932 keeps it, so that it is not
// shown again.
bool noticeInLog(std::string_view log, std::string_view notice);

}  // namespace kz::main_window
