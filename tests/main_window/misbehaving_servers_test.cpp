// The start-up against servers that misbehave on the notices page or on the root page of the
// clock check: silent, dripping, closing mid-body, a page of 20 MiB, a wrong or unknown charset,
// bytes that are no CP932, a 301, 404 or 500. The time-out is 1 s (TimeOut.txt); each case ends
// as the start-up says within the time-out, or four times it for a drip, and a margin.
#include <gmock/gmock.h>

#include <chrono>
#include <functional>

#include "main_window_fixture.h"
#include "platform/text.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Fault = tools::DataServer::Fault;

constexpr long kTimeOutMs = 1000;
constexpr long kMarginMs = 1500;

const Box kNoServer{64,
                    "サーバーにアクセス出来ませんでした。タイムアウトもしくはインターネットに繋がっているか"
                    "セキュリティソフトをお使いの場合はブロックされていないか確認して下さい。"};
const Box kClockOff{64,
                    "PCの時間が15分以上ずれているまたはインターネットの未接続、タイムアウト、セキュリティソフトによる"
                    "ブロックなどの可能性があります。"};
const Box kRemoteStop{48, "現在Kazusoraを起動出来ません。"};

std::string cp932(const std::string& utf8) { return text::toCp932(utf8).value(); }

const std::string kNoticePage = "Kazusora データサーバー\r\nKazusoraお知らせ：保守のお知らせ\r\n";

enum class Outcome { Starts, ShowsTheNotice, Refused };

struct ServerCase {
  const char* name;
  std::function<void(tools::LoopbackServers&)> misbehave;
  Outcome outcome;
  Box refusal;  // the message of a refused start
  long atMostMs;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class MisbehavingServer : public MainWindowTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(MisbehavingServer, StartUpEndsAsItSaysWithinTheTimeOut) {
  const ServerCase& c = GetParam();
  writeFile("TimeOut.txt", std::to_string(kTimeOutMs));
  c.misbehave(servers);
  const auto begin = std::chrono::steady_clock::now();
  start();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();

  EXPECT_LE(elapsed, c.atMostMs);
  switch (c.outcome) {
    case Outcome::Starts:
      EXPECT_THAT(boxes(), IsEmpty());
      EXPECT_FALSE(ended());
      EXPECT_TRUE(main().isShown());
      break;
    case Outcome::ShowsTheNotice:
      EXPECT_THAT(boxes(), IsEmpty());
      EXPECT_FALSE(ended());
      EXPECT_EQ(read("frmInfo", "Text1", "text"), "保守のお知らせ\r\n");
      break;
    case Outcome::Refused:
      EXPECT_THAT(boxes(), ElementsAre(c.refusal));
      EXPECT_TRUE(ended());
      break;
  }
  EXPECT_EQ(servers.dataServer.requestCount("/elsewhere"), 0);  // no redirect is followed
}

void notices(tools::LoopbackServers& s, Fault fault) {
  s.dataServer.setPage("/memocopy/", kNoticePage);
  s.dataServer.setFault("/memocopy/", fault);
}

void noticesAs(tools::LoopbackServers& s, const std::string& bytes, const std::string& contentType, int status = 200) {
  s.dataServer.setPageBytes("/memocopy/", bytes, contentType, status);
}

void noticesWithStatus(tools::LoopbackServers& s, int status) {
  s.dataServer.setStatus("/memocopy/", status);
  s.dataServer.setHeader("/memocopy/", "Location", s.dataServer.baseUrl() + "/elsewhere");
  s.dataServer.setPage("/elsewhere", "Urgency stop：" + remoteStopCode());
}

const ServerCase kCases[] = {
    {"NoticesSilent", [](auto& s) { notices(s, Fault::Silent); }, Outcome::Refused, kNoServer, kTimeOutMs + kMarginMs},
    {"NoticesDripping", [](auto& s) { notices(s, Fault::Drip); }, Outcome::Refused, kNoServer,
     4 * kTimeOutMs + kMarginMs},
    {"NoticesCutMidBody", [](auto& s) { notices(s, Fault::CutBody); }, Outcome::Refused, kNoServer, kMarginMs},
    {"NoticesOf20MiB",
     [](auto& s) { noticesAs(s, cp932(kNoticePage) + std::string(20u << 20, ' '), tools::DataServer::kShiftJisHtml); },
     Outcome::Refused, kNoServer, 4 * kTimeOutMs + kMarginMs},
    {"NoticesNoCp932", [](auto& s) { noticesAs(s, cp932(kNoticePage) + "\x81", tools::DataServer::kShiftJisHtml); },
     Outcome::Refused, kNoServer, kMarginMs},
    // The client's text of a page in the wrong charset is not used: the body is read as CP932.
    {"NoticesLabelledUtf8", [](auto& s) { noticesAs(s, cp932(kNoticePage), "text/html; charset=UTF-8"); },
     Outcome::ShowsTheNotice, {}, kMarginMs},
    {"NoticesInAnUnknownCharset", [](auto& s) { noticesAs(s, cp932(kNoticePage), "text/html; charset=x-no-such"); },
     Outcome::ShowsTheNotice, {}, kMarginMs},
    // The status is not looked at: an error page is the page, and a redirect is not followed.
    {"Notices301", [](auto& s) { noticesWithStatus(s, 301); }, Outcome::Starts, {}, kMarginMs},
    {"Notices404", [](auto& s) { noticesWithStatus(s, 404); }, Outcome::Starts, {}, kMarginMs},
    {"Notices500WithTheRemoteStop",
     [](auto& s) { noticesAs(s, cp932("Urgency stop：" + remoteStopCode()), "text/html", 500); }, Outcome::Refused,
     kRemoteStop, kMarginMs},
    // The clock check: a silent or broken data server leaves it to the portal.
    {"DataServerRootSilent", [](auto& s) { s.dataServer.setFault("/", Fault::Silent); }, Outcome::Starts, {},
     kTimeOutMs + kMarginMs},
    {"DataServerRootDripping", [](auto& s) { s.dataServer.setFault("/", Fault::Drip); }, Outcome::Starts, {},
     4 * kTimeOutMs + kMarginMs},
    {"BothRootsSilent",
     [](auto& s) {
       s.dataServer.setFault("/", Fault::Silent);
       s.portal.setFault("/", Fault::Silent);
     },
     Outcome::Refused, kClockOff, 2 * kTimeOutMs + kMarginMs},
    {"BothRootsCutMidBody",
     [](auto& s) {
       s.dataServer.setFault("/", Fault::CutBody);
       s.portal.setFault("/", Fault::CutBody);
     },
     Outcome::Refused, kClockOff, kMarginMs},
    {"RootsAnswer500WithTheirDate",
     [](auto& s) {
       s.dataServer.setStatus("/", 500);
       s.portal.setStatus("/", 500);
     },
     Outcome::Starts, {}, kMarginMs},
};

INSTANTIATE_TEST_SUITE_P(Cases, MisbehavingServer, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz::testing
