// Offscreen screenshots of the main window (idle, and with conditions handed over), the
// please-wait window, the notices window and the weight-number pop-up, drawn by the Qt front
// end. The program starts as it does for a user, against doubles of the clock and the servers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <string>

#include "core/state.h"
#include "forms/automation.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "gui_qt/qt_front_end.h"
#include "main_window/frm_fav.h"
#include "main_window/frm_info.h"
#include "main_window/frm_main.h"
#include "program_fixture.h"
#include "screenshot.h"
#include "shared_windows/frm_wait.h"

namespace kz {
namespace {

using main_window::frmMain;

class MainWindowsScreenshot : public testing::ProgramUnderQt {
 protected:
  void SetUp() override {
    ProgramUnderQt::SetUp();
    QDir().mkpath(KZ_SCREENSHOT_DIR);
  }

  // Saves the form's window as KZ_SCREENSHOT_DIR/NAME.png; false when it is not drawn. Every
  // text of it must be drawn whole.
  bool save(forms::Form& form, const std::string& name) {
    EXPECT_TRUE(testing::drawnWhole(*frontEnd_, form)) << name;
    return testing::saveScreenshot(*frontEnd_, form, name);
  }

  // What the count window's hand-over shows, enough to see every panel of the summary filled.
  static void fillSummary(frmMain& f) {
    const char* values[][2] = {{"lblDatasu", "500"},       {"lblYoubi", "月木データ"},
                               {"lblSosu", "130"},         {"lblKigu", "奇数３、偶数３"},
                               {"lblKobetu", "07,21"},     {"lblKankakugoukei", "20～35"},
                               {"lblAveUd", "U3D3"},       {"lblDensyou", "少なくとも一つ伝承する"},
                               {"lblSame", "有効"},        {"lblRinsetu", "一つ隣接する"},
                               {"lblJgi", "05,17,43"},     {"lblFav", "デフォルト"},
                               {"lblSeven", "チェックなし"}, {"lblSaisyo", "2"},
                               {"lblSaidai", "20"},        {"lblRansu", "πを使用"},
                               {"lblShuffle", "シャッフル1"}};
    for (const auto& [name, text] : values) f.control(name)->setCaption(text);
    for (const char* name : main_window::kSummarySwitches) {
      forms::Control* c = f.control(name);
      c->setVisible(true);
      c->setEnabled(true);
      c->setBackColor(0xC0FFFF);
    }
    f.Check1->setVisible(true);
    for (int i = 0; i < 3; ++i) f.optRansu(i)->setVisible(true);
    f.optRansu(0)->setValue(true);
    const char* numbers[] = {"07", "11", "19", "21", "35", "42"};
    for (int i = 0; i < 6; ++i) f.numberLabel(i).setCaption(numbers[i]);
    f.Shape10->setFillColor(0xFF);
    f.Shape14->setFillColor(0xFF0000);
    f.Label11->setCaption("この出目までの抽選回数：1234回 U3D3");
    f.prcSetIdleControls();
    f.Command2->setEnabled(true);
  }

};

TEST_F(MainWindowsScreenshot, MainWaitNoticesAndWeightWindows) {
  frmMain& main = main_window::mainForm();
  main.show();
  ASSERT_TRUE(main.isShown()) << "the start-up did not reach the main window";
  EXPECT_TRUE(save(main, "frmMain_idle"));

  fillSummary(main);
  EXPECT_TRUE(save(main, "frmMain_conditions"));

  main.lblFav->setCaption("デフォルト");
  g.gFavouriteWord = "デフォルト";
  main.chkRandKotoba->setVisible(true);
  forms::automation::click("frmMain", "lblFav");  // the word editor over the word's line
  EXPECT_TRUE(save(main, "frmMain_word_editor"));
  main.prcCloseWordEditor();

  main.Command12->press();  // the quick memo pane
  EXPECT_TRUE(save(main, "frmMain_memo_pane"));
  main.Command12->press();

  auto& wait = forms::instance<shared_windows::frmWait>();
  wait.show();
  wait.Label2->setCaption("過去データを取得中です。");
  EXPECT_TRUE(save(wait, "frmWait"));
  wait.unload();

  g.gNoticeText = "新しい版を公開しました。\r\nご利用下さい。\r\n";
  auto& notices = forms::instance<main_window::frmInfo>();
  notices.show();
  notices.Text1->setText(g.gNoticeText);
  EXPECT_TRUE(save(notices, "frmInfo"));
  notices.unload();

  g.gWeightList[1] = 15;
  g.gWeightList[2] = 7;
  g.gWeightList[4] = 55;
  auto& fav = forms::instance<main_window::frmFav>();
  fav.show();
  EXPECT_TRUE(save(fav, "frmFav"));
  fav.unload();
}

}  // namespace
}  // namespace kz
