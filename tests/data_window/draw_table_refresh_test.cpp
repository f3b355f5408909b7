// The refresh against the loopback data server and mirrors, through the real HTTP client,
// with pages given per test.
#include "data_window/draw_table_refresh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar_procs.h"
#include "core/draw_history.h"
#include "core/state.h"
#include "data_server.h"
#include "data_window/draw_table_page.h"
#include "draw_book.h"
#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "other_users.h"
#include "platform/files.h"
#include "platform/test_doubles.h"
#include "platform/text.h"
#include "program_fixture.h"
#include "shared_windows/frm_wait.h"

namespace kz::data_window {
namespace {

using forms::ControlType;
using testing::Box;

// The data-count window, as far as the refresh touches it.
class StandInDataWindow : public forms::Form {
 public:
  // Only the window's name and its lblNewKaisu label are given; that label is where the refresh
  // shows the newest draw number known before it ran.
  StandInDataWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmData", "Kazusora  データ数決定画面", 0, 0, 9588, 7800, {},
                                     {{ControlType::Label, "lblNewKaisu", -1, "", 0, 0, 1500, 255, ""}}};
    return d;
  }
};

class DrawTableRefresh : public testing::ProgramFixture {
 protected:
  // The data server keeps its table one folder deeper than the mirrors do.
  static constexpr const char* kServerPath = "/loto6/sogo.html";
  static constexpr const char* kMirrorPath = "/sogo.html";

  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(useLoopbackServers());
    forms::registerForm<shared_windows::frmWait>();
    forms::registerForm<StandInDataWindow>();
    // This hook stands in for the module's closing of the wait window. It counts the calls and
    // unloads frmWait if it is loaded, so the tests can check both.
    moduleHooks().closeWaitWindow = [this] {
      ++waitCloses;
      if (forms::Form* wait = forms::findLoadedForm("frmWait")) wait->unload();
    };
    g.gUserDataUrl = "http://";
    g.gHttpTimeoutMs = 5000;
    // The clock's newest draw is fixed once per test. Every served table is sized from it, and an
    // accepted table of exactly this many rows ends the search.
    prcExpectedLatestDrawNumber();
    expected = g.gExpectedLatestDraw;
    ASSERT_GT(expected, 1800);
    // The refresh runs inside the data window's load: loaded, not yet shown.
    dataWindow().load();
  }

  static forms::Form& dataWindow() { return forms::instance<StandInDataWindow>(); }
  static std::string newestDrawLabel() {
    // If the caption cannot be read, the placeholder makes the comparison fail with a visible
    // value.
    return forms::automation::read("frmData", "lblNewKaisu", "Caption").value_or("<unreadable>");
  }

  // The history text of draws 1..count as the reader gives it: newest first, each + CR LF.
  static std::string history(int count) { return testing::bundledHistory(count); }
  static std::string tablePage(int count) { return testing::bundledDraws()->tablePage(count); }

  void serve(tools::DataServer& server, const std::string& path, const std::string& page) {
    // A page the server refuses fails the test.
    ASSERT_TRUE(server.setPage(path, page));
  }
  // The three built-in pages, in the order they are asked.
  void serveAll(const std::string& server, const std::string& mirror1, const std::string& mirror2) {
    serve(servers.dataServer, kServerPath, server);
    serve(servers.mirror1, kMirrorPath, mirror1);
    serve(servers.mirror2, kMirrorPath, mirror2);
  }
  // The request counts come in the order the addresses are asked: data server, mirror 1, mirror 2.
  std::vector<int> requests() const {
    return {servers.dataServer.requestCount(kServerPath), servers.mirror1.requestCount(kMirrorPath),
            servers.mirror2.requestCount(kMirrorPath)};
  }

  std::string historyFile() const { return drawHistoryPath(); }
  void writeHistoryFile(const std::string& text) { ASSERT_TRUE(files::writeText(historyFile(), text)); }
  // An empty optional never equals a string, so a missing file fails the byte comparisons.
  std::optional<std::string> historyFileBytes() const { return files::readBytes(historyFile()); }

  bool waitWindowLoaded() const { return forms::isLoaded("frmWait"); }

  // expected is set in SetUp from the clock, and waitCloses counts the hook's calls.
  int expected = 0;
  int waitCloses = 0;
};

TEST_F(DrawTableRefresh, MissingFileIsWrittenFromTheDataServerAlone) {
  serveAll(tablePage(expected), tablePage(expected), tablePage(expected));
  ASSERT_FALSE(files::exists(historyFile()));

  prcFetchDrawHistory();

  // 0 follows a saved table. The tests below see 1 after a cancel, a reversed table or a failed
  // save, and 2 when no address gave a usable page.
  EXPECT_EQ(g.gStopProcessing, 0);
  const std::string want = history(expected);
  ASSERT_TRUE(want.ends_with(",\r\n"));
  EXPECT_EQ(historyFileBytes(), want) << "the exact bytes, one CR LF after the last record";
  EXPECT_EQ(g.gDrawHistoryText, want);
  EXPECT_EQ(requests(), (std::vector<int>{1, 0, 0})) << "a complete table ends the search";
  EXPECT_EQ(boxes(), std::vector<Box>{}) << "the first refresh of a run says nothing";
  EXPECT_FALSE(waitWindowLoaded());
  EXPECT_GE(waitCloses, 1);
  // The data window, loaded in SetUp, is shown only when the refresh ends with a saved table.
  EXPECT_TRUE(dataWindow().isShown());
  EXPECT_EQ(newestDrawLabel(), "") << "no newest draw known yet";

  // What was saved is what the reader takes at the next start.
  g.gDrawHistoryText.clear();
  prcReadDrawHistory();
  EXPECT_EQ(g.gDrawHistoryText, want);
  // The reader counts one line per draw, so the saved file gives exactly expected lines.
  EXPECT_EQ(prcCountHistoryLines(), expected);
}

TEST_F(DrawTableRefresh, ShortFileIsReplacedAndASecondRefreshSaysSo) {
  writeHistoryFile(history(expected - 3));
  serveAll(tablePage(expected), "", "");
  g.gServerUpdateDone = 1;  // an earlier refresh of this run succeeded
  // This is set before the refresh, so the label afterwards shows "第" + (expected - 3) + "回", not
  // the new table's newest draw.
  g.gLatestDrawNumber = static_cast<std::int16_t>(expected - 3);

  prcFetchDrawHistory();

  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(historyFileBytes(), history(expected));
  EXPECT_EQ(boxes(), (std::vector<Box>{{forms::kInformation, "データを更新しました。"}}));
  EXPECT_TRUE(dataWindow().isShown());
  EXPECT_EQ(newestDrawLabel(), "第" + std::to_string(expected - 3) + "回");
}

TEST_F(DrawTableRefresh, RejectedPagesPassTheSearchOnToTheMirrors) {
  writeHistoryFile(history(expected - 1));
  const std::string noCheckRecord =
      text::replaceAll(tablePage(expected), DrawTableCheckRecord, ",02,08,10,13,27,31,");
  // The data server has no check record and mirror 1 is one row short, so both are rejected in
  // turn and mirror 2's exact table is saved; there is no box because no earlier refresh of this
  // run succeeded.
  serveAll(noCheckRecord, tablePage(expected - 1), tablePage(expected));

  prcFetchDrawHistory();

  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(requests(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(historyFileBytes(), history(expected));
  EXPECT_EQ(boxes(), std::vector<Box>{});
}

TEST_F(DrawTableRefresh, NoUsablePageLeavesTheFileAsItWas) {
  const std::string old = history(expected - 2);
  writeHistoryFile(old);
  g.gDrawHistoryText = old;
  g.gServerUpdateDone = 1;
  // Mirror 1 loses its check record and mirror 2 is a row short. The data server's page is never
  // fetched, because the server is down.
  serveAll("", text::replaceAll(tablePage(expected), DrawTableCheckRecord, ""), tablePage(expected - 1));
  servers.dataServer.takeDown();  // no answer at all

  prcFetchDrawHistory();

  // 2 means no page was saved. The file and the text in memory stay as they were, and the data
  // window stays loaded but hidden.
  EXPECT_EQ(g.gStopProcessing, 2);
  EXPECT_EQ(requests(), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(historyFileBytes(), old);
  EXPECT_EQ(g.gDrawHistoryText, old);
  EXPECT_EQ(boxes(), std::vector<Box>{}) << "the data window's load reports it";
  EXPECT_FALSE(waitWindowLoaded());
  EXPECT_TRUE(dataWindow().loaded());
  EXPECT_FALSE(dataWindow().isShown());
}

TEST_F(DrawTableRefresh, ATableWithMoreRowsIsKeptUntilAnExactOneComes) {
  // The data server's extra row is accepted and saved but not complete, so the search goes on;
  // mirror 1's exact table ends it before mirror 2 is asked.
  serveAll(tablePage(expected + 1), tablePage(expected), tablePage(expected + 2));
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(requests(), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(historyFileBytes(), history(expected));

  // With only longer tables, the last one asked stands.
  servers.dataServer.resetRequestCounts();
  servers.mirror1.resetRequestCounts();
  serveAll(tablePage(expected + 1), tablePage(expected + 3), tablePage(expected + 2));
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(requests(), (std::vector<int>{1, 1, 1}));
  // Each accepted table replaces the one saved before it, so mirror 2's expected + 2 rows end up
  // in the file.
  EXPECT_EQ(historyFileBytes(), history(expected + 2));
}

TEST_F(DrawTableRefresh, TheUsersOwnAddressIsAskedAlone) {
  serveAll(tablePage(expected), tablePage(expected), tablePage(expected));
  const std::string own = servers.portal.baseUrl() + "/mine/loto6.html";
  // The address is long enough and holds a ".", so the portal page is the only address asked.
  ASSERT_TRUE(usesOwnAddress(own));
  g.gUserDataUrl = own;

  // More rows than expected is enough from the user's own page.
  serve(servers.portal, "/mine/loto6.html", tablePage(expected + 1));
  // The expected + 1 rows are accepted and saved, though not complete, because no other address
  // follows.
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(servers.portal.requestCount("/mine/loto6.html"), 1);
  EXPECT_EQ(requests(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(historyFileBytes(), history(expected + 1));

  // Rejected, it ends the refresh: the built-in servers are not asked instead.
  serve(servers.portal, "/mine/loto6.html", tablePage(expected - 1));
  // The page is one row short: the result is 2, and the file saved above stays.
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 2);
  EXPECT_EQ(requests(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(historyFileBytes(), history(expected + 1));
}

// A table the history reader would refuse is never saved: the next address is asked.
TEST_F(DrawTableRefresh, ATableWithABadRowIsRejectedLikeAPageWithoutTheCheckRecord) {
  const std::string old = history(expected - 1);
  writeHistoryFile(old);
  // The newest draw's record is the table's first row. Replacing it with a row holding 44, or
  // doubling its break, spoils exactly one row.
  const std::string newest = tools::drawRecord(testing::bundledDraws()->upTo(expected).back());
  const std::string badNumber = text::replaceAll(tablePage(expected), newest, ",01,02,03,04,05,44,");
  const std::string emptyRow = text::replaceAll(tablePage(expected), newest + "<BR>", newest + "<BR><BR>");
  // This guards against a record that is not found, which would leave the page unchanged.
  ASSERT_NE(badNumber, tablePage(expected));

  serveAll(badNumber, emptyRow, tablePage(expected));
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_EQ(requests(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(historyFileBytes(), history(expected));

  // The old history is put back before every address gives a bad row.
  writeHistoryFile(old);
  serveAll(badNumber, emptyRow, badNumber);
  prcFetchDrawHistory();
  EXPECT_EQ(g.gStopProcessing, 2);
  EXPECT_EQ(historyFileBytes(), old);
}

// Once a table is saved, a later page that breaks off ends the refresh with that table.
TEST_F(DrawTableRefresh, ASavedTableStandsWhenALaterPageBreaksOff) {
  // expected + 5 breaks before <P> pass the row count, so a table holding only the check record is
  // judged by its length and comes out short.
  const std::string rows = text::repeat("<BR>", static_cast<std::size_t>(expected + 5));
  const struct {
    const char* what;
    std::string page;
  } brokenPages[] = {
      {"no </P>", text::replaceAll(tablePage(expected), "</P>", "")},
      {"no <P>", text::replaceAll(tablePage(expected), "<P>", "<p>")},
      {"a short table", "<HTML>" + rows + "<P>" + std::string(DrawTableCheckRecord) + "<BR></P></HTML>"},
  };
  for (const auto& c : brokenPages) {
    SCOPED_TRACE(c.what);
    files::remove(historyFile());
    for (auto* s : {&servers.dataServer, &servers.mirror1, &servers.mirror2}) s->resetRequestCounts();
    front.clearLogs();

    // The data server's longer table is saved first. Mirror 1's broken page then ends the search
    // without mirror 2, and the saved table stands with 0.
    serveAll(tablePage(expected + 1), c.page, tablePage(expected));
    prcFetchDrawHistory();
    EXPECT_EQ(g.gStopProcessing, 0);
    EXPECT_EQ(requests(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(historyFileBytes(), history(expected + 1));
    EXPECT_TRUE(dataWindow().isShown());
    EXPECT_EQ(boxes(), std::vector<Box>{});

    // The same page first: nothing is saved, the refresh gives up without asking further.
    files::remove(historyFile());
    for (auto* s : {&servers.dataServer, &servers.mirror1, &servers.mirror2}) s->resetRequestCounts();
    // Served first, the broken page ends the search at once with 2 and nothing written, unlike
    // rejected pages, which pass the search to the next address.
    serveAll(c.page, tablePage(expected), tablePage(expected));
    prcFetchDrawHistory();
    EXPECT_EQ(g.gStopProcessing, 2);
    EXPECT_EQ(requests(), (std::vector<int>{1, 0, 0}));
    EXPECT_FALSE(files::exists(historyFile()));
  }
}

TEST_F(DrawTableRefresh, ReversedTableMarksEndThroughTheErrorExit) {
  const std::string old = history(expected - 1);
  writeHistoryFile(old);
  g.gLatestDrawNumber = static_cast<std::int16_t>(expected - 1);
  // "</P>" ahead of the page's <P> makes a reversed table. It ends the refresh through the error
  // exit with 1; unlike a cancel, the data window is still shown, with the number held before.
  serveAll("</P>" + tablePage(expected), tablePage(expected), tablePage(expected));

  prcFetchDrawHistory();

  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(requests(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(historyFileBytes(), old);
  EXPECT_FALSE(waitWindowLoaded());
  EXPECT_TRUE(dataWindow().isShown());
  EXPECT_EQ(newestDrawLabel(), "第" + std::to_string(expected - 1) + "回");
  EXPECT_EQ(boxes(), std::vector<Box>{});
}

TEST_F(DrawTableRefresh, AFailedWriteIsReportedAndEndsTheRefresh) {
  ASSERT_TRUE(files::createFolder(historyFile()));  // nothing can replace a folder
  // The data server's longer table is accepted and saved at once. The failed save warns, ends the
  // search with 1 and leaves the data window hidden.
  serveAll(tablePage(expected + 1), tablePage(expected), tablePage(expected));

  prcFetchDrawHistory();

  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(requests(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(boxes(), (std::vector<Box>{{forms::kWarning, "更新するデータを保存出来ませんでした。"}}));
  EXPECT_FALSE(waitWindowLoaded());
  EXPECT_FALSE(dataWindow().isShown());
}

// A history file without write permission is read-only: the newer table is not saved over it.
// Another user's history file that the user may write is written in place: a disk that fails
// part-way through the newer table leaves the old history whole. Either is reported.
TEST_F(DrawTableRefresh, AHistoryNotSavedIsReportedAndKept) {
  const std::string old = history(expected - 1);
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::optional<files::SaveStep> failingStep;
  } cases[] = {
      {"read-only", [this] { ASSERT_EQ(::chmod(historyFile().c_str(), 0444), 0); }, std::nullopt},
      {"another user's, on a failing disk",
       [this] {
         if (!testing::giveToNobody(historyFile())) GTEST_SKIP() << "only root can give a file to another user";
       },
       files::SaveStep::Write},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    files::remove(historyFile());
    front.clearLogs();
    writeHistoryFile(old);
    c.prepare();
    // ASSERT and GTEST_SKIP inside prepare only leave the lambda, so the loop checks here and ends
    // the test.
    if (IsSkipped() || HasFatalFailure()) return;
    serveAll(tablePage(expected), tablePage(expected), tablePage(expected));
    // The failing disk lives for one pass of the loop and is set up only for the case that names a
    // step, aimed at the history file's name.
    std::optional<FailingDisk> disk;
    if (c.failingStep) disk.emplace(*c.failingStep, "出目データ");

    prcFetchDrawHistory();

    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(boxes(), (std::vector<Box>{{forms::kWarning, "更新するデータを保存出来ませんでした。"}}));
    // The old bytes must survive both a refused open and a write that fails part-way.
    EXPECT_EQ(historyFileBytes(), old);
    EXPECT_FALSE(waitWindowLoaded());
  }
}

TEST_F(DrawTableRefresh, ACancelEndsTheRefreshAsAStop) {
  const std::string old = history(expected - 1);
  const struct {
    const char* what;
    std::function<bool()> now;  // when the cancel button is pressed
    std::vector<int> requests;
  } cases[] = {
      {"before the first request", [] { return forms::isLoaded("frmWait"); }, {0, 0, 0}},
      {"while the rows are counted", [this] { return servers.dataServer.requestCount(kServerPath) > 0; }, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeHistoryFile(old);
    servers.dataServer.resetRequestCounts();
    serveAll(tablePage(expected), tablePage(expected), tablePage(expected));
    bool pressed = false;
    // The hook clicks the wait window's Command1 once, at the first message pump where the case's
    // moment has come.
    front.setPumpHook([&] {
      if (pressed || !c.now()) return;
      pressed = true;
      forms::automation::click(*forms::automation::findControl("frmWait", "Command1"));
    });

    prcFetchDrawHistory();
    // The hook is cleared before pressed and c go out of scope, because it holds references to
    // them.
    front.setPumpHook({});

    EXPECT_TRUE(pressed);
    // A cancel ends as 1 with the old file kept and the data window hidden, whether it came before
    // any request or while the data server's rows were counted.
    EXPECT_EQ(g.gStopProcessing, 1);
    EXPECT_EQ(requests(), c.requests);
    EXPECT_EQ(historyFileBytes(), old);
    EXPECT_FALSE(waitWindowLoaded());
    EXPECT_FALSE(dataWindow().isShown());
  }
}

TEST_F(DrawTableRefresh, AnEmptyTableIsNotSaved) {
  const std::string old = history(expected);
  writeHistoryFile(old);
  // With no table text in memory, prcSaveDrawTable is called on its own to reach the empty case.
  g.gWorkingDrawText.clear();
  // The window is shown first so that the test can see the failure hide it.
  dataWindow().show();

  prcSaveDrawTable();

  // The warning comes, the file keeps its old bytes, and the wait window is closed through the
  // hook.
  EXPECT_EQ(g.gStopProcessing, 1);
  EXPECT_EQ(boxes(), (std::vector<Box>{{forms::kWarning, "更新するデータが見つかりませんでした。"}}));
  EXPECT_EQ(historyFileBytes(), old);
  EXPECT_FALSE(dataWindow().isShown());
  EXPECT_GE(waitCloses, 1);
}

}  // namespace
}  // namespace kz::data_window
