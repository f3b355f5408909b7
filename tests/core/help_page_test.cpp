/*
 * Checks that the help address is built on the data server's base, that openPageOrCopyAddress
 * copies the address to the desktop clipboard unless g.gHelpInBrowser is set and otherwise opens
 * it, and that showPageFailure shows one box for a failed outcome but none while a quit is
 * requested or after success.
 */
#include "core/help_page.h"

#include <gtest/gtest.h>

#include "module_fixture.h"
#include "platform/endpoints.h"

namespace kz {
namespace {

using testing::Box;
using testing::ModuleFixture;

class HelpPage : public ModuleFixture {};

TEST_F(HelpPage, OpensOrCopiesAsTheSettingSays) {
  EXPECT_EQ(helpPageUrl(), endpoints::dataServer() + "/loto6/shiyouhou.html");
  EXPECT_EQ(openPageOrCopyAddress("http://a.test/help.html"), HelpOutcome::Copied);
  EXPECT_EQ(desktop->clipboard, "http://a.test/help.html");
  // Setting the flag to 1 switches the same call from copying to opening, and the open is the
  // desktop's last recorded call.
  g.gHelpInBrowser = 1;
  EXPECT_EQ(openPageOrCopyAddress("http://a.test/help.html"), HelpOutcome::Opened);
  EXPECT_EQ(desktop->calls.back(), "openUrl http://a.test/help.html");
}

TEST_F(HelpPage, FailuresAreWordedOnceAndNotWhileTheProgramEnds) {
  services().desktop = nullptr;  // neither a browser nor a clipboard
  // Each case pairs the setting with the failure it must produce and the exact wording of the box
  // shown for it.
  const struct {
    std::uint8_t inBrowser;
    HelpOutcome outcome;
    const char* message;
  } cases[] = {{1, HelpOutcome::BrowserFailed, "ＩＥを起動の際にエラーしました。"},
               {0, HelpOutcome::ClipboardFailed, "クリップボードにコピーする際にエラーしました。"}};
  for (const auto& c : cases) {
    g.gHelpInBrowser = c.inBrowser;
    front.clearLogs();
    const HelpOutcome outcome = openPageOrCopyAddress(helpPageUrl());
    EXPECT_EQ(outcome, c.outcome);
    showPageFailure(outcome);
    EXPECT_EQ(boxes(), (std::vector<Box>{{48, c.message}}));
    // With a quit requested the second call must add no box, so the count stays at one.
    g.gQuitRequested = 1;
    showPageFailure(outcome);
    g.gQuitRequested = 0;
    EXPECT_EQ(boxes().size(), 1u);
  }
  // Successful outcomes produce no box at all.
  front.clearLogs();
  showPageFailure(HelpOutcome::Copied);
  showPageFailure(HelpOutcome::Opened);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace kz
