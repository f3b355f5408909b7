// The one set-up every test of the shared module and of the window folders starts from, all
// of it put back afterwards:
// - the forms runtime, the process-wide state, the module hooks and the server addresses reset;
// - a temporary program folder (services().programFolder and gAppFolder);
// - doubles of every service: a Japan-time test clock (Wednesday 2024-01-10 14:00), the
//   generator seeded with 1, an HTTP client answering from its table, a recording desktop
//   and an instance lock that answers as told;
// - the headless front end, answering message boxes from a queue and counting pumps;
// - on request, the loopback data server, portal and mirrors, reached through the real HTTP
//   client, their Date headers following the clock; and on request the sites the program
//   expects there, made from the bundled draws as the scenario runner serves them.
// The stand-ins for windows of other folders are in stand_in_windows.h; each folder's
// fixture registers the windows its tests need.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "data_server.h"
#include "draw_book.h"
#include "forms/automation.h"
#include "forms/frontend.h"
#include "platform/services.h"
#include "platform/test_doubles.h"
#include "temp_folder.h"

namespace kz::testing {

namespace ua = forms::automation;
using forms::MsgResult;

// A message box as shown: its style and text.
struct Box {
  int style = 0;
  std::string text;
  bool operator==(const Box&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.style << ", \"" << b.text << "\"}";
  }
};

// The bundled real draws (and the sample draws the servers add after them).
std::shared_ptr<const tools::DrawBook> bundledDraws();
// The history text of draws 1 to `draws` of the bundled draws: newest first, each + CR LF.
std::string bundledHistory(int draws);

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // --- servers -----------------------------------------------------------------------------------
  // Starts the loopback servers (the test fails when one cannot listen) and sends the
  // program's requests to them through the real HTTP client.
  void useLoopbackServers();
  // The data server and the portal answer with a Date header this many seconds from the clock.
  void setServerDateOffset(long long seconds);
  // After useLoopbackServers(): the data server's site (root, help page, a notices page
  // without a notice, the draw table up to the clock's newest draw), the portal and both
  // mirrors' tables, all following the clock.
  void serveBundledSites();
  // 出目データ.txt holding draws 1 to `draws` of the bundled draws (bundledHistory).
  void writeHistory(int draws);

  // --- clock ---------------------------------------------------------------------------------------
  void setClock(int y, int m, int d, int hh, int nn, int ss = 0);

  // --- message boxes and pumps ---------------------------------------------------------------------
  void answer(MsgResult r, int count = 1) { front.queueAnswer(r, count); }
  std::vector<Box> boxes() const;
  std::uint64_t pumps() const { return front.pumpCount(); }

  // --- the user's input and the properties, through the automation surface -----------------------
  // A user's click that must reach its control: a click the control ignores (the control or
  // its form disabled or hidden, the form not loaded, a handler of the press disabling it) or
  // cannot take (no such form or control) fails the test at the caller's line. True when
  // the click was done, for callers that stop there (ASSERT_TRUE(click(...))).
  bool click(std::string_view form, std::string_view control,
             std::source_location where = std::source_location::current());
  // A property as the automation surface reads it; "<unreadable>" when it cannot.
  std::string read(std::string_view form, std::string_view control, std::string_view property) const;

  // --- the program folder --------------------------------------------------------------------------
  std::string file(const std::string& name) const { return folder.file(name); }
  // The file's text, converted from CP932; "<missing>" when it cannot be read.
  std::string fileText(const std::string& name) const;
  void writeFile(const std::string& name, const std::string& text);

  TempFolder folder;
  forms::HeadlessFrontEnd front;
  tools::LoopbackServers servers;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(*DateTime::fromParts(2024, 1, 10, 14, 0));
  std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
  std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();
  std::shared_ptr<FakeInstanceLock> lock = std::make_shared<FakeInstanceLock>();

 private:
  Services saved_;
};

}  // namespace kz::testing
