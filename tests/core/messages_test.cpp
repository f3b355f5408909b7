// The windows' messages and questions once the program is ending, and the command guard.
#include "core/messages.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/state.h"
#include "module_fixture.h"

namespace kz {
namespace {

using testing::Box;
using testing::ModuleFixture;

class Messages : public ModuleFixture {};

TEST_F(Messages, NoBoxOnceTheProgramIsEnding) {
  answer(forms::MsgResult::Yes);
  EXPECT_EQ(ask("続けますか？"), forms::MsgResult::Yes);
  tell("お知らせ", forms::kInformation);
  closeWaitAndTell("注意", forms::kWarning);
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_EQ(boxes(), (std::vector<Box>{{35, "続けますか？"}, {64, "お知らせ"}, {48, "注意"}}));

  g.gQuitRequested = 1;
  answer(forms::MsgResult::Yes);
  EXPECT_EQ(ask("続けますか？"), forms::MsgResult::Cancel);
  tell("お知らせ", forms::kInformation);
  closeWaitAndTell("注意", forms::kWarning);
  EXPECT_EQ(boxes().size(), 3u);
  EXPECT_EQ(waitWindowCloses, 2) << "the please-wait window goes all the same";
}

TEST_F(Messages, TheCommandGuard) {
  int runs = 0;
  runGuarded([&] {
    ++runs;
    EXPECT_EQ(g.gCommandBusy, 1);
    runGuarded([&] { ++runs; });  // a second command while the first runs does nothing
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_THROW(runGuarded([] { throw std::out_of_range("index"); }), std::out_of_range);
  EXPECT_EQ(g.gCommandBusy, 0) << "reset on every way out";
}

}  // namespace
}  // namespace kz
