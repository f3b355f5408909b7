// The favourite word's editor and value, the random source buttons and the manual shuffle of
// the number pool.
#include <string>

#include "core/favourite_word.h"
#include "core/list_shuffles.h"
#include "core/random_stirring.h"
#include "core/sound_cue.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/numbers.h"
#include "platform/services.h"
#include "platform/text.h"

namespace kz::main_window {

namespace {

constexpr forms::Color kRed = 0xFF;

}  // namespace

void frmMain::lblFav_Click() {
  if (!chkRandKotoba->visible()) return;
  Frame1->setEnabled(true);
  Frame1->setVisible(true);
  Text2->setText(text::trim(storedFavouriteWord()));
}

void frmMain::Text2_KeyPress(forms::EventArgs& e) { refuseSettingsSeparators(e); }

void frmMain::cmdChange_Click() {
  const std::string word = Text2->text();
  if (text::trim(word).empty()) return;
  g.gFavouriteWord = word;
  if (g.gUseFavouriteWord == 1) {
    forms::doEvents();
    g.gWordValue = prcComputeWordValue(Text2->text());
  }
  lblFav->setCaption(g.gFavouriteWord.str());
  g.gSummaryWordText = g.gFavouriteWord.str();
  prcCloseWordEditor();
}

void frmMain::optRansu_Click(int) {
  static constexpr const char* kSourceTexts[] = {"πを使用", "フィボナッチ数列を使用", "πとフィボナッチをランダム"};
  const int source = optRansu(0)->value() ? 0 : optRansu(1)->value() ? 1 : 2;
  g.gRandomSource = static_cast<std::uint8_t>(source);
  lblRansu->setCaption(kSourceTexts[source]);
  prcCloseWordEditor();
}

void frmMain::Command5_MouseMove() {
  Command5->setToolTipText(shuffleMethodToolTip(g.gShuffleMethod));
}

void frmMain::Command5_MouseDown() { runManualShuffle(true); }
void frmMain::Command5_Click() { runManualShuffle(false); }

// A mouse press shuffles on MouseDown and leaves gDrillDownBusy set, so that the Click of the
// same press does nothing; the keyboard runs Click alone.
void frmMain::runManualShuffle(bool fromMouse) {
  Frame1->setEnabled(false);
  Frame1->setVisible(false);
  if (g.gCommandBusy == 1) return;
  if (!fromMouse && g.gDrillDownBusy == 1) {
    g.gDrillDownBusy = 0;
    return;
  }
  g.gCommandBusy = 1;
  forms::doEvents();

  for (int i = 0; i < 6; ++i)
    if (numberRim(i).fillColor() != kRed) numberLabel(i).setCaption("?");
  prcSetShuffleRunningControls();
  Command2->setEnabled(false);
  Command2->setBackColor(forms::colors::kButtonFace);
  Label11->setCaption("シャッフル中…");

  const bool randomDraw = g.gShuffleMethod == 0;
  auto pass = [randomDraw] {
    if (randomDraw) {
      prcReseedRandom();
      prcShuffleRandomDraw();
    } else {
      prcShuffleRiffle();
    }
  };
  // The word sets how many passes a mouse press (and the keyboard with the random draw) makes.
  int passes = 1;
  if (g.gUseFavouriteWord == 1 && (fromMouse || randomDraw)) {
    services().random->reseedFromTimer();
    passes = static_cast<int>(services().random->between1And(g.gWordValue));
  }
  for (int i = 0; i < passes; ++i) {
    if (g.gQuitRequested == 1 || forms::programEnding()) break;
    pass();
  }
  // A failing shuffle has ended the program; nothing of this window is left to restore.
  if (forms::programEnding() || !loaded()) return;

  if (g.gSoundOn == 1) {
    soundCuePlay();
  } else if (g.gQuitRequested != 1) {
    forms::msgBox("シャッフルしました。", forms::kInformation);
  }
  Command2->setEnabled(true);
  Command2->setBackColor(0xFFFF);
  prcSetShuffleIdleControls();
  Label11->setCaption("");
  g.gCommandBusy = 0;
  if (fromMouse) g.gDrillDownBusy = 1;
}

}  // namespace kz::main_window
