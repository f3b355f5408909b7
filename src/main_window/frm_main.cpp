// The main window's event bindings, its control-state procedures and the module hooks.
#include "main_window/frm_main.h"

#include <array>

#include "core/favourite_word.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_fav.h"
#include "main_window/frm_info.h"
#include "main_window/frm_menu.h"
#include "shared_windows/frm_wait.h"

namespace kz::main_window {

using forms::Event;

namespace {

// Yellow marks the command that can be used: Command2 when idle, Command10 while running; the
// other one gets the button face.
constexpr forms::Color kYellow = 0xFFFF;
constexpr forms::Color kButtonFace = forms::colors::kButtonFace;

// Labels whose click only closes the word editor.
constexpr const char* kEditorClosingLabels[] = {
    "Label1",    "Label2",      "Label3",     "Label4",    "Label5",     "Label6",           "Label7",
    "Label8",    "Label9",      "Label10",    "Label11",   "Label12",    "Label13",          "Label14",
    "Label15",   "Label16",     "Label17",    "Label18",   "Label19",    "Label20",          "Label21",
    "Label22",   "Label23",     "Label24",    "Label25",   "lbl1Sig",    "lblAveUd",         "lblCnt",
    "lblDatasu", "lblDensyou",  "lblJgi",     "lblKankakugoukei",        "lblKigu",          "lblKobetu",
    "lblRansu",  "lblRinsetu",  "lblSaidai",  "lblSaisyo", "lblSame",    "lblSeven",         "lblShuffle",
    "lblSosu",   "lblYks",      "lblYoubi"};
// Binding covers exactly 44 labels; this check fails the build if an entry is added or dropped.
static_assert(std::size(kEditorClosingLabels) == 44);

}  // namespace

// Used by name in two places: bind routes each switch's click, and setCommonControls enables or
// disables them, skipping any name with no control.
const char* const kSummarySwitches[12] = {"chkKigu",  "chkSkobetu",    "chkKankaku",   "chkAve",
                                          "chkDensyo", "chkKakodeme",  "chkRinsetu",   "chkJogai",
                                          "chkRandKotoba", "chkKmr",   "chkKankakuSyo", "chkKankakuDai"};

frmMain& mainForm() { return forms::instance<frmMain>(); }

void frmMain::bind() {
  on(Event::Load, &frmMain::Form_Load);
  on(Event::QueryUnload, &frmMain::Form_QueryUnload);
  on(Event::Unload, &frmMain::Form_Unload);
  on(Event::Resize, &frmMain::Form_Resize);
  on(Event::Click, [this] { prcCloseWordEditor(); });
  // Clicks on the form itself and on each listed label only close the word editor.
  for (const char* label : kEditorClosingLabels) on(label, Event::Click, [this] { prcCloseWordEditor(); });

  // Summary switches.
  for (const char* name : kSummarySwitches) on(name, Event::Click, [this, name] { summarySwitch_Click(name); });
  on(Check1, Event::Click, &frmMain::Check1_Click);
  on(Check2, Event::Click, &frmMain::Check2_Click);

  // Back to the count window.
  on(Command4, Event::Click, &frmMain::Command4_Click);

  // Word, random source, shuffle.
  on(lblFav, Event::Click, &frmMain::lblFav_Click);
  on(cmdChange, Event::Click, &frmMain::cmdChange_Click);
  on(Text2, Event::KeyPress, &frmMain::Text2_KeyPress);
  on(Text2, Event::Change, [this] { cleanPastedWord(*Text2); });
  on(optRansu, Event::Click, &frmMain::optRansu_Click);
  on(Command5, Event::MouseMove, &frmMain::Command5_MouseMove);
  on(Command5, Event::MouseDown, &frmMain::Command5_MouseDown);
  on(Command5, Event::Click, &frmMain::Command5_Click);

  // Commands and tools.
  on(Command1, Event::Click, &frmMain::Command1_Click);
  on(Command3, Event::Click, &frmMain::Command3_Click);
  on(Check3, Event::Click, &frmMain::Check3_Click);
  on(Command11, Event::Click, &frmMain::Command11_Click);
  on(Command12, Event::Click, &frmMain::Command12_Click);
  on(Text1, Event::Change, [this] { prcCloseWordEditor(); });
  on(Text1, Event::Click, [this] { prcCloseWordEditor(); });
  on(Command6, Event::Click, &frmMain::Command6_Click);
  on(Command7, Event::Click, &frmMain::Command7_Click);
  on(Command8, Event::Click, &frmMain::Command8_Click);
  on(Command9, Event::Click, &frmMain::Command9_Click);
  on(UpDown1, Event::Change, &frmMain::UpDown1_Change);
  on(UpDown2, Event::Change, &frmMain::UpDown2_Change);

  // Predict and stop.
  on(Command2, Event::MouseDown, &frmMain::Command2_MouseDown);
  on(Command2, Event::Click, &frmMain::Command2_Click);
  on(Command10, Event::Click, &frmMain::Command10_Click);
}

forms::Label& frmMain::numberLabel(int i) {
  const std::array<const Ctl<Label>*, 6> labels{&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  // at() throws std::out_of_range for any i outside 0..5.
  return **labels.at(static_cast<std::size_t>(i));
}

forms::Shape& frmMain::numberRim(int i) {
  // Rims 4 and 5 are Shape32 and Shape33, not Shape14.
  const std::array<const Ctl<Shape>*, 6> rims{&Shape10, &Shape11, &Shape12, &Shape13, &Shape32, &Shape33};
  return **rims.at(static_cast<std::size_t>(i));
}

// Most commands call this first; it can run any number of times with the same result.
void frmMain::prcCloseWordEditor() {
  Frame1->setEnabled(false);
  Frame1->setVisible(false);
  Text2->setText("");
}

// --- control states ------------------------------------------------------------------------------

namespace {

// Enables or disables the controls every lock of the window shares: the commands, the run
// settings, the summary switches, the random source and the quick memo pane.
void setCommonControls(frmMain& f, bool enabled) {
  // Command7's visibility follows the enabled state, so a locked window hides the copy command.
  // Command2, Command4, Command10 and UpDown2 are not here; each caller sets them itself.
  for (auto* button : {&f.Command1, &f.Command5, &f.Command6, &f.Command8, &f.Command9, &f.Command12, &f.Command11})
    (*button)->setEnabled(enabled);
  f.UpDown1->setEnabled(enabled);
  for (auto* label : {&f.lblYks, &f.Label24, &f.lblFav}) (*label)->setEnabled(enabled);
  for (auto* box : {&f.Check1, &f.Check2, &f.Check3}) (*box)->setEnabled(enabled);
  for (const char* name : kSummarySwitches)
    if (forms::Control* c = f.control(name)) c->setEnabled(enabled);
  for (int i = 0; i < 3; ++i) f.optRansu(i)->setEnabled(enabled);
  f.Text1->setEnabled(enabled);
  f.Command7->setVisible(enabled);
}

}  // namespace

void frmMain::updateBackCommand() {
  // Command4 is disabled only when lblSosu shows "なし" and Check1 is visible; in every other case
  // it is enabled.
  Command4->setEnabled(!(lblSosu->caption() == "なし" && Check1->visible()));
}

// While a prediction runs, Stop is enabled and yellow and Command2 gets the button face;
// Command2's enabled state stays with runPredictCommand.
void frmMain::prcSetRunningControls() {
  setCommonControls(*this, false);
  Command4->setEnabled(false);
  Command2->setBackColor(kButtonFace);
  Command2->setToolTipText("抽選中…");
  Command10->setBackColor(kYellow);
  Command10->setEnabled(true);
  Command10->setToolTipText("抽選を中止します");
}

// The idle state mirrors the running one and also clears lbl1Sig, with Command4 set by its own
// rule.
void frmMain::prcSetIdleControls() {
  setCommonControls(*this, true);
  updateBackCommand();
  Command2->setBackColor(kYellow);
  Command2->setToolTipText("予想を開始します");
  Command10->setBackColor(kButtonFace);
  Command10->setEnabled(false);
  Command10->setToolTipText("");
  lbl1Sig->setCaption("");
}

// A manual shuffle also locks UpDown2 and Label27 but leaves Command2 and Command10 as they are.
void frmMain::prcSetShuffleRunningControls() {
  setCommonControls(*this, false);
  Command4->setEnabled(false);
  UpDown2->setEnabled(false);
  Label27->setEnabled(false);
}

void frmMain::prcSetShuffleIdleControls() {
  setCommonControls(*this, true);
  updateBackCommand();
  // Unlike prcSetIdleControls, the shuffle's idle state only disables Stop and leaves its colours
  // and tooltip alone.
  Command10->setEnabled(false);
  lbl1Sig->setCaption("");
  UpDown2->setEnabled(true);
  Label27->setEnabled(true);
}

// --- ending -----------------------------------------------------------------------------------------

namespace {

// Unloads the main window, whose shutdown ends the program; when it is not loaded there is
// no shutdown to run and the program ends at once.
void unloadMainWindow() {
  frmMain& f = mainForm();
  if (f.loaded()) {
    f.unload();
  } else {
    forms::endProgram();
  }
}

}  // namespace

void frmMain::prcEndProgram() {
  // The flag must be set before the unload reaches the main window's QueryUnload, which then skips
  // its question.
  g.gProgramEnding = 1;
  unloadMainWindow();
}

// The hooks let the shared module close the please-wait window, unload the main window or end the
// program without depending on this folder's forms.
void installModuleHooks() {
  ModuleHooks& hooks = moduleHooks();
  hooks.closeWaitWindow = &shared_windows::closeWaitWindow;
  hooks.unloadMainWindow = [] { unloadMainWindow(); };
  hooks.endProgram = [] { mainForm().prcEndProgram(); };
}

// Hooks are installed as the last step of registration, after all four forms are registered.
void registerForms() {
  forms::registerForm<frmMain>();
  forms::registerForm<frmInfo>();
  forms::registerForm<frmFav>();
  forms::registerForm<frmMenu>();
  installModuleHooks();
}

}  // namespace kz::main_window
