/*
 * Tests the CSV export. csvText joins a header and rows with CR LF, and csvFileName builds a name
 * from a prefix and a timestamp. writeCsvExport encodes the text to CP932 and writes it as a new
 * file in the data folder, pumping the front end while the name for the current second is taken.
 * exportTableCsv reads a registered form's list boxes into rows and writes them the same way.
 * Tests steer the wait through the front end's pump hook, the fixture clock and the quit flag in
 * g.
 */
#include "core/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/small_files.h"
#include "module_fixture.h"
#include "platform/files.h"
#include "platform/test_doubles.h"
#include "platform/text.h"

namespace kz {
namespace {

using testing::ModuleFixture;
using Rows = std::vector<std::vector<std::string>>;

class CsvExport : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    // Every export test needs the folder present, because writeCsvExport does not create it;
    // FailureLeavesNoFile removes it on purpose.
    ASSERT_TRUE(ensureDataFolder());
  }
  // The fixture's clock reads 2024-01-10 12:00:00.
  std::string exportPath(std::string_view prefix, int second = 0) const {
    // The second is zero-padded by hand: second 7 gives a name ending "_12_00_07.csv", and second
    // 12 gives one ending "_12_00_12.csv".
    return dataFolderPath() + "/" + std::string(prefix) + "24_01_10_12_00_" + (second < 10 ? "0" : "") +
           std::to_string(second) + ".csv";
  }
  // Names of everything in the data folder.
  std::set<std::string> dataFiles() const {
    std::set<std::string> names;
    // directory_iterator throws if the folder does not exist, so call this only while the data
    // folder is there.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolderPath()))
      names.insert(entry.path().filename().string());
    return names;
  }
};

TEST(CsvText, HeaderLineThenRowsWithCrLfAndTheLastRowEndedAsAsked) {
  const std::string_view header[] = {"回数", "出目1"};
  // Fields are written as they are, without quoting, so a field holding commas such as
  // "01,05,12,20,33,41" becomes several CSV columns. Rows may also be wider than the header.
  const Rows two = {{"1900", "01,05,12,20,33,41", ""}, {"1899", "", "N"}};
  const struct {
    Rows rows;
    CsvLastRow lastRow;
    std::string text;
  } cases[] = {
      {two, CsvLastRow::Bare, "回数,出目1\r\n1900,01,05,12,20,33,41,\r\n1899,,N"},
      {two, CsvLastRow::CrLf, "回数,出目1\r\n1900,01,05,12,20,33,41,\r\n1899,,N\r\n"},
      // Without rows the header line keeps its CR LF, and no empty line follows it.
      {{}, CsvLastRow::Bare, "回数,出目1\r\n"},
      {{}, CsvLastRow::CrLf, "回数,出目1\r\n"},
      {{{"1900"}}, CsvLastRow::CrLf, "回数,出目1\r\n1900\r\n"},
  };
  // Each case checks how the last row ends, and that an empty row list leaves only the header
  // line.
  for (const auto& c : cases) EXPECT_EQ(csvText(header, c.rows, c.lastRow), c.text);
}

TEST(CsvText, HeadersOfTheTwoLayoutsHaveSixteenNames) {
  EXPECT_EQ(csvText(kSumLayoutCsvHeader, {}, CsvLastRow::Bare),
            "回数,日付,曜日,出目1,出目2,出目3,出目4,出目5,出目6,総数,奇数偶数割合,干支,六曜,月齢,平均上下,新規\r\n");
  EXPECT_EQ(csvText(kIntervalLayoutCsvHeader, {}, CsvLastRow::Bare),
            "回数,日付データ,曜日,出目1,出目2,出目3,出目4,出目5,出目6,奇数偶数割合,間隔合計,干支,六曜,月齢,平均上下,新規\r\n");
}

TEST(CsvText, FileNameIsThePrefixTheDateAndTheTime) {
  const struct {
    std::string_view prefix;
    DateTime at;
    std::string name;
  } cases[] = {
      {kSumTableCsvPrefix, *DateTime::fromParts(2026, 12, 10, 20, 15, 7), "CSVデータ_A_26_12_10_20_15_07.csv"},
      {kCountTableCsvPrefix, *DateTime::fromParts(2024, 1, 4, 19, 5, 33), "CSVデータ_B_24_01_04_19_05_33.csv"},
      {kDetailsSumLayoutCsvPrefix, *DateTime::fromParts(2024, 3, 15, 14, 5, 9), "CSVデータ_JA_24_03_15_14_05_09.csv"},
      {kDetailsIntervalLayoutCsvPrefix, *DateTime::fromParts(2000, 1, 1, 0, 0, 0), "CSVデータ_JB_00_01_01_00_00_00.csv"},
  };
  for (const auto& c : cases) EXPECT_EQ(csvFileName(c.prefix, c.at), c.name);
}

TEST_F(CsvExport, WritesTheTextInCp932AsANewFileInTheDataFolder) {
  const std::string text = csvText(kIntervalLayoutCsvHeader, Rows{{"1900", "24/01/04", "木"}}, CsvLastRow::CrLf);
  const CsvResult r = writeCsvExport(kCountTableCsvPrefix, text);
  EXPECT_EQ(r.outcome, CsvOutcome::Written);
  EXPECT_EQ(r.path, exportPath(kCountTableCsvPrefix));
  const auto bytes = files::readBytes(r.path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 5), "\x89\xf1\x90\x94,");  // 回数, in CP932
  EXPECT_TRUE(bytes->ends_with("1900,24/01/04,\x96\xd8\r\n"));  // 木, one CR LF
  EXPECT_EQ(bytes, text::toCp932(text));
  // pumps() counts front-end pumps, and the wait for a free name is the only thing here that would
  // pump.
  EXPECT_EQ(pumps(), 0u) << "a free name needs no wait";
}

TEST_F(CsvExport, SecondExportInTheSameSecondWaitsForTheNextFreeSecond) {
  ASSERT_TRUE(files::writeText(exportPath(kSumTableCsvPrefix, 0), "earlier"));
  ASSERT_TRUE(files::writeText(exportPath(kSumTableCsvPrefix, 1), "earlier too"));
  int turns = 0;
  // Seconds 00 and 01 are taken. Pumps 1 to 3 end with the clock at 01, still taken, and pumps 4
  // to 6 bring it to 02, which is free, so the file is written after exactly six pumps.
  front.setPumpHook([&] {
    if (++turns % 3 == 0) clock->advance(1);  // the clock moves on every third pump
  });
  const CsvResult r = writeCsvExport(kSumTableCsvPrefix, "回数\r\n");
  EXPECT_EQ(r.outcome, CsvOutcome::Written);
  EXPECT_EQ(r.path, exportPath(kSumTableCsvPrefix, 2));
  EXPECT_EQ(turns, 6);
  // Older exports with the same prefix must never be overwritten.
  EXPECT_EQ(files::readText(exportPath(kSumTableCsvPrefix, 0)), "earlier");
  EXPECT_EQ(files::readText(exportPath(kSumTableCsvPrefix, 1)), "earlier too");
  EXPECT_EQ(files::readText(r.path), "回数\r\n");
}

// What CP932 cannot hold is written as "?", the rest as it is: the export never fails on it.
TEST_F(CsvExport, ACharacterCp932CannotHoldIsWrittenAsAQuestionMark) {
  const CsvResult r = writeCsvExport(kCountTableCsvPrefix, "回数,メモ\r\n01,①😀é\r\n");
  EXPECT_EQ(r.outcome, CsvOutcome::Written);
  // Reading back decodes the CP932 bytes. ① survives, while the emoji and é each become a single
  // "?" rather than one per UTF-8 byte.
  EXPECT_EQ(files::readText(r.path), "回数,メモ\r\n01,①??\r\n");
}

TEST_F(CsvExport, QuitDuringTheWaitWritesNoFile) {
  ASSERT_TRUE(files::writeText(exportPath(kDetailsSumLayoutCsvPrefix), "earlier"));
  int turns = 0;
  front.setPumpHook([&] {
    if (++turns < 2) return;
    clock->advance(1);  // a free name comes with the quit: the quit wins
    g.gQuitRequested = 1;
  });
  const CsvResult r = writeCsvExport(kDetailsSumLayoutCsvPrefix, "回数\r\n");
  EXPECT_EQ(r.outcome, CsvOutcome::Quit);
  // The first pump changes nothing. The second frees the name and requests the quit in the same
  // turn, and the export checks the quit before taking the name, so no third pump occurs.
  EXPECT_EQ(turns, 2);
  // Only the earlier file is in the folder; the quit left no partial export.
  EXPECT_EQ(dataFiles(), std::set<std::string>{"CSVデータ_JA_24_01_10_12_00_00.csv"});
  EXPECT_EQ(files::readText(exportPath(kDetailsSumLayoutCsvPrefix)), "earlier");
}

TEST_F(CsvExport, FailureLeavesNoFile) {
  // A disk that fails part-way through the bytes.
  {
    FailingDisk disk(files::SaveStep::Write);
    // The disk fails at the write step, and the export must remove what it began, so the folder is
    // empty afterwards.
    EXPECT_EQ(writeCsvExport(kCountTableCsvPrefix, "回数\r\n01\r\n").outcome, CsvOutcome::Failed);
  }
  EXPECT_TRUE(dataFiles().empty());
  // A clock that never moves, under the headless front end: given up, the old file kept.
  ASSERT_TRUE(files::writeText(exportPath(kCountTableCsvPrefix), "earlier"));
  EXPECT_EQ(writeCsvExport(kCountTableCsvPrefix, "回数\r\n").outcome, CsvOutcome::Failed);
  // Headless, the wait gives up after exactly kHeadlessWaitTurns pumps, with the clock never
  // leaving the taken second.
  EXPECT_EQ(pumps(), static_cast<std::uint64_t>(kHeadlessWaitTurns));
  EXPECT_EQ(dataFiles(), std::set<std::string>{"CSVデータ_B_24_01_10_12_00_00.csv"});
  // No data folder: the export does not make one.
  std::filesystem::remove_all(dataFolderPath());
  const CsvResult r = writeCsvExport(kCountTableCsvPrefix, "回数\r\n");
  EXPECT_EQ(r.outcome, CsvOutcome::Failed);
  // A failed export still reports the path it tried.
  EXPECT_EQ(r.path, exportPath(kCountTableCsvPrefix));
  EXPECT_FALSE(files::exists(dataFolderPath()));
}

// A window with a two-column table, for the table export.
class TableWindow : public forms::Form {
 public:
  TableWindow() : Form(design()) {}
  static const forms::FormDesign& design() {
    using T = forms::ControlType;
    // The two list boxes' names must match kLists, since exportTableCsv finds the lists by these
    // names.
    static const forms::FormDesign d{"frmTable", "表", 0, 0, 6000, 4000, {},
                                     {{T::ListBox, "ListA", -1, "", 0, 0, 1000, 1000, ""},
                                      {T::ListBox, "ListB", -1, "", 0, 0, 1000, 1000, ""}}};
    return d;
  }
  forms::Ctl<forms::ListBox> ListA{this, "ListA"};
  forms::Ctl<forms::ListBox> ListB{this, "ListB"};
};

class TableCsvExportTest : public CsvExport {
 protected:
  void SetUp() override {
    CsvExport::SetUp();
    // The form must be registered before instance<TableWindow>() can return it.
    forms::registerForm<TableWindow>();
    auto& w = forms::instance<TableWindow>();
    // Row i pairs item i of ListA with item i of ListB, giving three rows of two fields.
    setItems(*w.ListA, {"1900", "1899", "1898"});
    setItems(*w.ListB, {"常", "N", "常"});
  }
  bool exportTable(CsvLastRow lastRow) {
    // Form name, list names, header, file prefix, how the last row ends, and the text shown when
    // the export fails.
    return exportTableCsv({"frmTable", kLists, kHeader, kCountTableCsvPrefix, lastRow, "CSV出力に失敗しました。"});
  }
  static constexpr std::string_view kLists[] = {"ListA", "ListB"};
  static constexpr std::string_view kHeader[] = {"回数", "新規"};
};

TEST_F(TableCsvExportTest, TheListsRowsUnderTheHeaderEndedAsAsked) {
  EXPECT_TRUE(exportTable(CsvLastRow::CrLf));
  EXPECT_EQ(files::readText(exportPath(kCountTableCsvPrefix)), "回数,新規\r\n1900,常\r\n1899,N\r\n1898,常\r\n");
  // At least three pumps, because a pump comes before each of the three rows and the wait may add
  // more.
  EXPECT_GE(pumps(), 3u);  // one before each row
  EXPECT_TRUE(front.messageBoxes().empty());
}

TEST_F(TableCsvExportTest, AQuitWhileTheRowsAreReadWritesNothingAndSaysNothing) {
  // The very first pump, before any row is read, requests the quit, so the export stops with
  // neither a file nor a message.
  front.setPumpHook([] { g.gQuitRequested = 1; });
  EXPECT_FALSE(exportTable(CsvLastRow::Bare));
  EXPECT_TRUE(dataFiles().empty());
  EXPECT_TRUE(front.messageBoxes().empty());
}

TEST_F(TableCsvExportTest, AFailureClosesThePleaseWaitWindowAndWarns) {
  std::filesystem::remove_all(dataFolderPath());
  // Without the data folder the write fails. The please-wait window is closed once, and one
  // message box shows the failure text given in exportTable.
  EXPECT_FALSE(exportTable(CsvLastRow::Bare));
  EXPECT_EQ(waitWindowCloses, 1);
  EXPECT_EQ(boxes(), (std::vector<testing::Box>{{48, "CSV出力に失敗しました。"}}));
}

}  // namespace
}  // namespace kz
