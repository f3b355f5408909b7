#include "main_window/frm_info.h"

#include "core/small_files.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"

namespace kz::main_window {

using forms::Event;

const forms::FormDesign& frmInfo::design() {
  using T = forms::ControlType;
  static const forms::FormDesign d{
      "frmInfo",
      "Kazusora  お知らせ",
      0,
      0,
      10584,
      6048,
      {{"BorderStyle", 1}, {"MinButton", false}, {"MaxButton", false}, {"StartUpPosition", 2}},
      {
          {T::TextBox, "Text1", -1, "", 240, 120, 10095, 5055, "", {{"MultiLine", true}, {"ScrollBars", 3}}},
          {T::CheckBox, "Check1", -1, "", 240, 5400, 2415, 255, "お知らせを確認しました(&A)"},
          {T::CommandButton, "Command1", -1, "", 8280, 5280, 2055, 495, "閉じる(&B)",
           {{"ToolTipText", "「お知らせ」を閉じます"}}},
      }};
  return d;
}

void frmInfo::bind() {
  on(Event::Load, [this] {
    setTopmost(true);
    mClosing = false;
  });
  on(Event::QueryUnload, &frmInfo::Form_QueryUnload);
  on(Check1, Event::Click, [this] { g.gNoticeAcknowledged = Check1->value() == 1 ? 1 : 0; });
  on(Command1, Event::Click, &frmInfo::Command1_Click);
  on(Text1, Event::Change, &frmInfo::Text1_Change);
}

// Under the guard, which a close that fails (its handler throws) gives back too.
void frmInfo::Command1_Click() {
  runGuarded([this] { unload(); });
}

// The notice is read-only in effect: any edit is replaced by the notice at once, while
// scrolling and selecting stay possible.
void frmInfo::Text1_Change() {
  if (mClosing) return;
  Text1->setText(g.gNoticeText);
}

void frmInfo::Form_QueryUnload() {
  forms::doEvents();
  mClosing = true;
  g.gLastNoticeText += g.gNoticeText + "\r\n";
  Text1->setText(g.gLastNoticeText);
  g.gLastNoticeText = Text1->text();
  if (g.gNoticeAcknowledged == 1) prcSaveInfoLog();
  mainForm().showMainWindow();
}

}  // namespace kz::main_window
