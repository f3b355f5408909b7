/*
 * Builds the please-wait window's design and wires its events. Loading makes the window topmost,
 * and a mouse press on its surface, Label1 or Label2 starts a drag. The buttons only set flags in
 * g for the running work to read. Command1 either ends the program or stops the work, depending on
 * its caption.
 */
#include "shared_windows/frm_wait.h"

#include "core/state.h"
#include "forms/runtime.h"

namespace kz::shared_windows {

using forms::Event;

const forms::FormDesign& frmWait::design() {
  using T = forms::ControlType;
  // Built on the first call and shared by every instance after that.
  static const forms::FormDesign d{
      "frmWait",
      "ZUV　OVOV？",
      0,
      0,
      7692,
      2028,
      {{"BorderStyle", 0}, {"ControlBox", false}, {"MinButton", false}, {"MaxButton", false},
       {"ShowInTaskbar", false}, {"StartUpPosition", 2}},
      {
          {T::Label, "Label1", -1, "", 1680, 120, 4215, 495, "しばらくお待ち下さい…",
           {{"ForeColor", 0xFF0000}, {"FontName", "ＭＳ Ｐゴシック"}, {"FontSize", 21.6}}},
          {T::Label, "Label2", -1, "", 240, 600, 7215, 855, "", {{"WordWrap", true}}},
          {T::Label, "Label3", -1, "", 240, 1680, 3375, 255, ""},
          {T::CommandButton, "cmdSkip", -1, "", 3720, 1440, 1935, 495, "チェックをスキップ(&B)",
           {{"Enabled", false}, {"Visible", false}}},
          {T::CommandButton, "Command1", -1, "", 5760, 1440, 1815, 495, "キャンセル(&A)", {{"Style", 1}}},
          {T::Shape, "Shape1", -1, "", 0, 0, 7695, 2025, "", {{"BorderColor", 0xC000}, {"BorderWidth", 3}}},
      }};
  return d;
}

void frmWait::bind() {
  on(Event::Load, [this] { setTopmost(true); });
  on(Event::MouseDown, &frmWait::surface_MouseDown);
  on(Label1, Event::MouseDown, &frmWait::surface_MouseDown);
  on(Label2, Event::MouseDown, &frmWait::surface_MouseDown);
  on(Command1, Event::Click, &frmWait::Command1_Click);
  // The design starts this button disabled and hidden. A press only sets the flag; it neither
  // closes nor stops anything.
  on(cmdSkip, Event::Click, [] { g.gSkipCheckPressed = 1; });
}

void frmWait::surface_MouseDown() {
  // Once the work has been told to stop, or the program is ending, the window stays put.
  if (g.gQuitRequested == 1 || g.gStopProcessing == 1) return;
  startDrag();
}

void frmWait::Command1_Click() {
  // The caption decides what the press means: kQuitCaption asks the program to end, and any other
  // caption asks the work to stop.
  if (Command1->caption() == kQuitCaption) {
    g.gQuitRequested = 1;
  } else {
    g.gStopProcessing = 1;
  }
  // Disabled after one press, so later presses set nothing until the button is enabled again.
  Command1->setEnabled(false);
}

void closeWaitWindow() {
  forms::unloadIfLoaded("frmWait");
}

}  // namespace kz::shared_windows
