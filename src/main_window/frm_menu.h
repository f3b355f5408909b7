// The hidden form that carries the search pop-up menu shared by the sum, count and sum
// distribution windows. The start-up loads it and hides it; it stays loaded until the end.
//
// Each item runs its hook; the hooks start as the items' own handlers (frm_menu_actions.cpp,
// over the source tables of frm_menu_sources.h), and a hook left empty makes its item do nothing.
#pragma once
#include <functional>

#include "forms/form.h"

namespace kz::main_window {

class frmMenu : public forms::Form {
 public:
  frmMenu();
  static const forms::FormDesign& design();

  forms::Ctl<forms::Menu> mnuSearch{this, "mnuSearch"};
  forms::Ctl<forms::Menu> mnuUp{this, "mnuUp"};      // 上を検索(&U)
  forms::Ctl<forms::Menu> mnuDown{this, "mnuDown"};  // 下を検索(&D)
  forms::Ctl<forms::Menu> Sep1{this, "Sep1"};
  forms::Ctl<forms::Menu> mnuJkn{this, "mnuJkn"};    // 「詳細」フォーム(&Z)

  std::function<void()> onSearchUp;
  std::function<void()> onSearchDown;
  std::function<void()> onDetails;

  // The items' handlers: search the source's list upwards or downwards, open the details window.
  void mnuUp_Click();
  void mnuDown_Click();
  void mnuJkn_Click();

 protected:
  void bind() override;
};

}  // namespace kz::main_window
