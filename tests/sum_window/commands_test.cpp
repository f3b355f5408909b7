// The sum window's command column: the CSV export of the rows shown, back and end, the tool
// windows reached by name, help, the guards, and "シャッフル(&N)" running once per click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/help_page.h"
#include "core/list_shuffles.h"
#include "core/small_files.h"
#include "platform/text.h"
#include "sum_window/sum_pools.h"
#include "tool_windows/frm_memo.h"
#include "sum_window_fixture.h"

namespace kz::testing {
namespace {

// The sum distribution window as far as the command sees it: ready once its load is done, or
// a load that fails.
class StandInSumDistribution : public forms::Form {
 public:
  // The design gives the window the name "frmSdata", which the command looks up.
  StandInSumDistribution() : Form(design()) {}
  static const forms::FormDesign& design() {
    static const forms::FormDesign d{"frmSdata", "総数の分布", 0, 0, 6000, 4000, {}, {}};
    return d;
  }
  // When set, the next load reports failure instead of readiness.
  bool failLoad = false;

 protected:
  void bind() override {
    // A failed load sets gStopProcessing, and a good one sets gSdataReady. The command under test
    // reacts to these two flags.
    on(forms::Event::Load, [this] {
      if (failLoad) {
        g.gStopProcessing = 1;
      } else {
        g.gSdataReady = 1;
      }
    });
  }
};

class SumCommands : public SumWindowTest {
 protected:
  // The table row as the CSV writes it.
  std::string csvRow(int row) {
    std::vector<std::string> fields;
    for (const auto& c : sum_window::frmSosu::tableColumns()) fields.push_back(list(c.design.list).list(row));
    return text::join(fields, ",");
  }
  // The path the export is read back from. The file name holds the date and time the fixture
  // provides.
  static constexpr const char* kExport = "DataFolder/CSVデータ_A_25_09_26_14_00_00.csv";
};

TEST_F(SumCommands, TheCsvHoldsTheRowsShownWithoutAFinalLineEnd) {
  ASSERT_NO_FATAL_FAILURE(buildTable(300));
  // The weekday filter shows fewer than 300 rows, so the export can be checked to hold only the
  // rows shown.
  ASSERT_TRUE(click("frmSosu", "Command6"));  // Mondays only
  ASSERT_TRUE(ensureDataFolder());
  ASSERT_TRUE(click("frmSosu", "Command12"));

  EXPECT_EQ(boxes().back(), (Box{64, "CSVファイルを日付時間のファイル名で出力しました。"}));
  EXPECT_EQ(sum().mCsvWritten, 1);
  const int rows = list("List7").listCount();
  ASSERT_LT(rows, 300);
  const std::string header = "回数,日付,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規";
  const std::string text = fileText(kExport);
  // The header ends with CRLF, each row is followed by CRLF, and the last row has no line end.
  // Splitting on CRLF therefore gives the row count plus one.
  EXPECT_EQ(text.substr(0, header.size() + 2), header + "\r\n");
  EXPECT_EQ(text.substr(header.size() + 2, csvRow(0).size() + 2), csvRow(0) + "\r\n");
  EXPECT_TRUE(text.ends_with("\r\n" + csvRow(rows - 1)));
  EXPECT_EQ(text::split(text, "\r\n").size(), static_cast<std::size_t>(rows + 1));
  EXPECT_EQ(text::split(csvRow(0), ",").size(), 16u);
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(SumCommands, ACsvWithoutTheDataFolderFailsWithItsWarning) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  // No data folder was made here, so the write fails with a warning, nothing is counted as
  // written, and the guard is still released.
  ASSERT_TRUE(click("frmSosu", "Command12"));
  EXPECT_EQ(boxes(), (std::vector<Box>{{48, "CSV出力中にエラーしました。"}}));
  EXPECT_EQ(sum().mCsvWritten, 0);
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(SumCommands, BackShowsTheDataWindowAndEndAsksTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  // Back shows the data window and frees the guard.
  ASSERT_TRUE(click("frmSosu", "Command2"));
  EXPECT_TRUE(dataWindow().isShown());
  EXPECT_EQ(g.gCommandBusy, 0);

  // "終了(&X)" takes no guard and leaves the drill-down flag alone.
  g.gCommandBusy = 1;
  g.gDrillDownBusy = 1;
  ASSERT_TRUE(click("frmSosu", "Command4"));
  EXPECT_TRUE(moduleHooks().mainWindowUnloadRequested);
  EXPECT_EQ(g.gDrillDownBusy, 1);
}

TEST_F(SumCommands, ToolWindowsThatDoNotExistYetOpenNothing) {
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  // Both commands run and release the guard, yet show no message, set no stop and leave the sum
  // window as it was.
  for (const char* command : {"Command3", "Command11"}) {
    ASSERT_TRUE(click("frmSosu", command));
    EXPECT_EQ(g.gCommandBusy, 0) << command;
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(g.gStopProcessing, 0);
  EXPECT_TRUE(sum().isShown());
}

TEST_F(SumCommands, TheSumDistributionGivesTheGuardBackAndAFailedOneIsUnloaded) {
  // The form is registered so that the command finds a window named "frmSdata" to load.
  forms::registerForm<StandInSumDistribution>();
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  auto& sdata = forms::instance<StandInSumDistribution>();
  sdata.failLoad = true;
  // A failed load unloads the window and clears both the guard and the stop flag, so the next
  // click can try again.
  ASSERT_TRUE(click("frmSosu", "Command9"));
  EXPECT_FALSE(sdata.loaded());
  EXPECT_EQ(g.gCommandBusy, 0);
  EXPECT_EQ(g.gStopProcessing, 0);

  sdata.failLoad = false;
  ASSERT_TRUE(click("frmSosu", "Command9"));
  EXPECT_TRUE(sdata.isShown());
  EXPECT_EQ(g.gCommandBusy, 0);  // the window's own commands take it

  // Ready and open: the command does nothing but its guard.
  sdata.hide();
  // The window is ready and loaded but hidden, and the click does not show it again.
  ASSERT_TRUE(click("frmSosu", "Command9"));
  EXPECT_FALSE(sdata.isShown());
  EXPECT_EQ(g.gCommandBusy, 0);
}

TEST_F(SumCommands, HelpFolderAndMemoUnderTheGuard) {
  forms::registerForm<tool_windows::frmMemo>();
  ASSERT_NO_FATAL_FAILURE(buildTable(20));
  ASSERT_TRUE(click("frmSosu", "Command14"));
  // Help puts the help page address on the clipboard.
  EXPECT_EQ(desktop->clipboard, helpPageUrl());
  ASSERT_TRUE(click("frmSosu", "Command10"));
  EXPECT_TRUE(forms::isLoaded("frmMemo"));

  desktop->calls.clear();
  g.gCommandBusy = 1;
  g.gDrillDownBusy = 1;
  ASSERT_TRUE(click("frmSosu", "Command14"));
  EXPECT_EQ(g.gDrillDownBusy, 1);  // help leaves it alone
  // While the guard is taken, the folder command only clears gDrillDownBusy and makes no desktop
  // call.
  ASSERT_TRUE(click("frmSosu", "Command13"));
  EXPECT_EQ(g.gDrillDownBusy, 0);
  EXPECT_TRUE(desktop->calls.empty());

  g.gCommandBusy = 0;
  // Once the guard is free, the same command opens the data folder.
  ASSERT_TRUE(click("frmSosu", "Command13"));
  EXPECT_EQ(desktop->calls, (std::vector<std::string>{"openFolder " + dataFolderPath()}));
}

TEST_F(SumCommands, TheShuffleRunsOncePerClick) {
  // Riffling twice by hand records what one and two runs give, and the inequality makes sure a
  // second run would show. The lists are then put back for the click.
  g.gShuffleMethod = 1;  // one riffle pass: no random numbers
  ASSERT_NO_FATAL_FAILURE(buildTable(30));
  const sum_window::SumPools before = sum_window::readSumPoolLists();
  prcShuffleAllListsRiffle();
  const sum_window::SumPools once = sum_window::readSumPoolLists();
  prcShuffleAllListsRiffle();
  const sum_window::SumPools twice = sum_window::readSumPoolLists();
  ASSERT_NE(once.all, twice.all);
  sum_window::writeSumPoolLists(before);

  ASSERT_TRUE(click("frmSosu", "Command8"));
  // Matching `once` and not `twice` shows the click ran the shuffle exactly one time.
  EXPECT_EQ(sum_window::readSumPoolLists().all, once.all);
  EXPECT_EQ(sum_window::readSumPoolLists().odd, once.odd);
  EXPECT_TRUE(sum().interactive());
  EXPECT_FALSE(forms::isLoaded("frmWait"));
  EXPECT_EQ(g.gCommandBusy, 0);

  // The keyboard's Click runs it too.
  ASSERT_TRUE(ua::pressKey("frmSosu", "Command8", forms::keys::kSpace).done());
  // The key press gives the second riffle, so it too ran once.
  EXPECT_EQ(sum_window::readSumPoolLists().all, twice.all);
}

}  // namespace
}  // namespace kz::testing
