/*
 * Builds the hidden form that carries the search pop-up menu and sends each item's Click through a
 * replaceable hook. The constructor fills each hook with the class's own handler, and bind() then
 * calls whichever hook is set at click time.
 */
#include "main_window/frm_menu.h"

namespace kz::main_window {

using forms::Event;

frmMenu::frmMenu()
    : Form(design()),
      onSearchUp([this] { mnuUp_Click(); }),
      onSearchDown([this] { mnuDown_Click(); }),
      onDetails([this] { mnuJkn_Click(); }) {}

const forms::FormDesign& frmMenu::design() {
  using T = forms::ControlType;
  // mnuSearch starts hidden; the other four name it as their parent, which makes them its items,
  // with Sep1's "-" caption as the separator.
  static const forms::FormDesign d{"frmMenu",
                                   "Kazusora メニュー",
                                   0,
                                   0,
                                   4560,
                                   504,
                                   {{"BorderStyle", 1}, {"MinButton", false}, {"MaxButton", false},
                                    {"StartUpPosition", 2}, {"ShowInTaskbar", false}},
                                   {
                                       {T::Menu, "mnuSearch", -1, "", 0, 0, 0, 0, "検索メニュー", {{"Visible", false}}},
                                       {T::Menu, "mnuUp", -1, "mnuSearch", 0, 0, 0, 0, "上を検索(&U)"},
                                       {T::Menu, "mnuDown", -1, "mnuSearch", 0, 0, 0, 0, "下を検索(&D)"},
                                       {T::Menu, "Sep1", -1, "mnuSearch", 0, 0, 0, 0, "-"},
                                       {T::Menu, "mnuJkn", -1, "mnuSearch", 0, 0, 0, 0, "「詳細」フォーム(&Z)"},
                                   }};
  return d;
}

void frmMenu::bind() {
  on(mnuUp, Event::Click, [this] {
    // Calling an empty std::function throws std::bad_function_call, so this check is what lets a
    // cleared hook make its item do nothing.
    if (onSearchUp) onSearchUp();
  });
  on(mnuDown, Event::Click, [this] {
    if (onSearchDown) onSearchDown();
  });
  on(mnuJkn, Event::Click, [this] {
    if (onDetails) onDetails();
  });
}

}  // namespace kz::main_window
