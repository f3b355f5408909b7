// The settings of the first step, as the controls show and set them: the load's display of
// the stored settings (variables into controls), and the handlers that write them back (the
// option groups, spins and check boxes), the layout switch of "総数に拘らない(&R)", the
// favourite word, the weight list, and the help, memo and quit buttons.
//
// Setting a control from code runs its handler as a user's change does; the display relies
// on that (a spin set here selects its range option through its Change), and so keeps the
// stored range mode aside until the spins are set.
#include <cstdint>
#include <string>

#include "core/favourite_word.h"
#include "core/help_page.h"
#include "core/list_shuffles.h"
#include "core/messages.h"
#include "core/small_files.h"
#include "core/state.h"
#include "core/window_access.h"
#include "data_window/frm_data.h"
#include "data_window/settings_rules.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::data_window {

using forms::Event;

namespace {

// Check1_Click adds this to whichever row top it picks, kShortRowTop or the remembered
// mBottomRowTop, so the two Option2 buttons move with the row in both layouts.
constexpr int kShortOptionOffset = 360;  // the help-mode buttons stand this far below the row

// Command1's tooltip while the sum counts; showStoredSettings and Check1_Click both choose between
// this and the next one from the same flag.
constexpr const char* kToSumWindowTip = "「総数決定画面」へ移動します";
constexpr const char* kToCountWindowTip = "「個数決定画面」へ移動します";
// Shown when ticking Check1 forces Check3 off, because the rules of unseen sums are hidden in that
// layout.
constexpr const char* kUnseenUntickedMessage = "「過去にない総数を加える」のチェックを外しました。";
constexpr const char* kDigitsOnlyMessage = "半角数字以外は使用できません。";
constexpr const char* kEmptyListMessage = "リストに数値がありません。";
constexpr const char* kNothingSelectedMessage = "リストから削除する数値を選択して下さい。";

// The handlers that do nothing but drop the weight list's selection.
struct SelectionDrop {
  const char* control;  // "" for the window itself
  Event event;
};
// Each entry is bound in bindSettings to a handler that only calls clearWeightSelection, so
// clicking most of the window's surface drops the weight list's selection.
constexpr SelectionDrop kSelectionDrops[] = {
    {"", Event::Click},         {"Frame1", Event::Click},    {"Frame2", Event::Click},
    {"Frame3", Event::Click},   {"Frame5", Event::Click},    {"Frame7", Event::Click},
    {"Frame8", Event::Click},   {"Frame9", Event::Click},    {"Label6", Event::Click},
    {"Label7", Event::Click},   {"Label21", Event::Click},   {"Label23", Event::Click},
    {"Label24", Event::Click},  {"Label25", Event::Click},   {"Label27", Event::Click},
    {"Label28", Event::Click},  {"Label30", Event::Click},   {"Label32", Event::Click},
    {"Label33", Event::Click},  {"Label35", Event::Click},   {"lbl001", Event::Click},
    {"lbl002", Event::Click},   {"lbl003", Event::Click},    {"lbl004", Event::Click},
    {"lbl_001", Event::Click},  {"lbl_002", Event::Click},   {"lbl_003", Event::Click},
    {"lblNewKaisu", Event::Click}, {"Text1", Event::Click},  {"Check1", Event::MouseDown},
    {"Check2", Event::MouseDown}, {"Check3", Event::MouseDown}, {"Check4", Event::MouseDown},
    {"Command7", Event::MouseDown}, {"Option1", Event::MouseDown}, {"Option2", Event::MouseDown},
    {"Option3", Event::MouseDown}, {"Option5", Event::MouseDown}, {"Text2", Event::MouseDown},
    {"Option6", Event::MouseUp},
};
// Guards the entry count; a control added to or removed from the table needs this count changed
// with it.
static_assert(std::size(kSelectionDrops) == 40);

// Option groups that set a variable from whichever button is selected: the index of the
// first selected button, the last index when none of the others is.
struct OptionSetting {
  const char* group;
  // A member pointer into ModuleState, so one handler body serves every group by writing
  // g.*variable.
  std::uint8_t ModuleState::*variable;
  // Only Option6 keeps the weight list's selection when clicked.
  bool dropsSelection;
};
constexpr OptionSetting kOptionSettings[] = {
    {"Option1", &ModuleState::gDataRangeMode, true},
    {"Option3", &ModuleState::gWeekdayData, true},
    {"Option5", &ModuleState::gRandomSource, true},
    {"Option6", &ModuleState::gShuffleMethod, false},
};

// Check boxes that set a flag and drop the selection.
struct CheckSetting {
  const char* box;
  std::uint8_t ModuleState::*variable;
};
constexpr CheckSetting kCheckSettings[] = {
    {"Check2", &ModuleState::gUseFavouriteWord},
    {"Check4", &ModuleState::gShowWeightPopup},
};

// The range modes that a spin of their value chooses.
constexpr int kLastNMode = 1;
constexpr int kFromDrawMode = 2;

// Builds the control name of one range button, for example rangeOption(2) gives "Option1(2)", as
// selectsOption takes it.
std::string rangeOption(int mode) { return "Option1(" + std::to_string(mode) + ")"; }

// Labels whose click chooses a range mode.
struct ModeLabel {
  const char* label;
  int mode;
};
// Clicking the from-draw caption labels selects Option1(2), the last-N labels select Option1(1);
// the selection's own Click then stores the mode.
constexpr ModeLabel kModeLabels[] = {
    {"Label1", kFromDrawMode},  {"Label3", kFromDrawMode}, {"lblKaisuIkou", kFromDrawMode},
    {"Label22", kLastNMode},    {"lblDatasu", kLastNMode},
};

// Widens to int64 because num::str is called with that type here.
std::string numberText(int v) { return num::str(std::int64_t{v}); }

// The button of a group that a stored value selects: 0 and 1 their own, anything else the last.
int buttonOfStoredValue(int stored, int lastButton) { return stored >= 0 && stored < lastButton ? stored : lastButton; }

}  // namespace

// Binds every handler of the settings: the table-driven ones first, then the named members; the
// index-taking handlers receive the index of the control in their group.
void frmData::bindSettings() {
  for (const SelectionDrop& d : kSelectionDrops) on(d.control, d.event, [this] { clearWeightSelection(); });
  for (const OptionSetting& s : kOptionSettings) {
    // The entry is captured by value, so each handler keeps its own group and variable after the
    // loop ends.
    on(s.group, Event::Click, [this, s] {
      auto isSelected = [&](int i) { return static_cast<const OptionButton*>(control(s.group, i))->value(); };
      // Walks from button 0 while a next button exists and the current one is not selected; with
      // buttons 0 to 2 and button 1 selected it stops at 1, and with neither 0 nor 1 selected it
      // stops at 2 because control(group, 3) is null.
      int selected = 0;
      while (control(s.group, selected + 1) && !isSelected(selected)) ++selected;
      // The index is narrowed to uint8_t, which holds any group's index here.
      g.*s.variable = static_cast<std::uint8_t>(selected);
      if (s.dropsSelection) clearWeightSelection();
    });
  }
  for (const CheckSetting& s : kCheckSettings) {
    on(s.box, Event::Click, [this, s] {
      clearWeightSelection();
      // Any check value other than 1, including a grayed one, is stored as 0.
      g.*s.variable = static_cast<CheckBox*>(control(s.box))->value() == 1 ? 1 : 0;
    });
  }
  // The sound box neither drops the weight list's selection nor goes through the check table.
  on(Check5, Event::Click, [this] { g.gSoundOn = Check5->value() == 1 ? 1 : 0; });
  for (const ModeLabel& m : kModeLabels) {
    on(m.label, Event::Click, [this, m] {
      // Setting the button runs Option1's Click, which stores the new range mode in
      // gDataRangeMode.
      Option1(m.mode)->setValue(true);
      clearWeightSelection();
    });
  }
  on(Check1, Event::Click, &frmData::Check1_Click);
  on(Check3, Event::Click, &frmData::Check3_Click);
  on(Option2, Event::Click, &frmData::Option2_Click);
  on(Option6, Event::MouseMove, &frmData::Option6_MouseMove);
  on(updKaisuIkou, Event::Change, &frmData::updKaisuIkou_Change);
  on(UpDown11, Event::Change, &frmData::UpDown11_Change);
  selectsOption(updKaisuIkou.name(), rangeOption(kFromDrawMode));
  selectsOption(UpDown11.name(), rangeOption(kLastNMode));
  on(UpDown1, Event::Change, &frmData::UpDown1_Change);
  const auto rules = unseenRuleValues();
  // Each unseen-rule spin passes its position k in unseenRuleValues, captured by value, to the
  // shared change handler.
  for (std::size_t k = 0; k < rules.size(); ++k) on(rules[k].spin, Event::Change, [this, k] { unseenRule_Change(k); });
  on(Text1, Event::Change, &frmData::Text1_Change);
  on(Text1, Event::KeyPress, [](forms::EventArgs& e) { refuseSettingsSeparators(e); });
  on(Command7, Event::Click, &frmData::Command7_Click);
  on(Text2, Event::Change, &frmData::Text2_Change);
  on(Command5, Event::Click, &frmData::Command5_Click);
  on(Command9, Event::Click, &frmData::Command9_Click);
  on(Command4, Event::Click, &frmData::Command4_Click);
  on(List1, Event::MouseDown, &frmData::List1_MouseDown);
  on(Command8, Event::Click, &frmData::Command8_Click);
  on(Command2, Event::Click, &frmData::Command2_Click);
  on(Command3, Event::Click, &frmData::Command3_Click);
}

// --- the stored settings into the controls -----------------------------------------------------------

void frmData::showStoredSettings() {
  // Saved before the spins are set, because their Change handlers select a range button and
  // overwrite gDataRangeMode; it is put back once the spins hold their values.
  const std::uint8_t rangeMode = g.gDataRangeMode;

  // An out-of-range stored value is replaced: a stored 30 is outside 50..900 and shows as 500,
  // which is then also written back so the variable matches the display.
  const int lastN = kLastNRange.shown(g.gDataRangeLastN);
  g.gDataRangeLastN = static_cast<std::int16_t>(lastN);
  lblDatasu->setCaption(numberText(lastN));
  UpDown11->setValue(lastN);

  const int fromDraw = kFromDrawRange.shown(g.gDataRangeFromDraw);
  g.gDataRangeFromDraw = static_cast<std::int16_t>(fromDraw);
  // For a stored 85 the digits are 0, 8 and 5, one per caption and spin.
  const auto digits = fromDrawDigits(fromDraw);
  for (int i = 0; i < 3; ++i) {
    lblKaisuIkou(i)->setCaption(numberText(digits[i]));
    updKaisuIkou(i)->setValue(digits[i]);
  }
  // Recomputed from the three captions, "0", "8" and "5" giving 85, so the stored number is the
  // one the labels spell.
  g.gDataRangeFromDraw = static_cast<std::int16_t>(
      fromDrawOfDigits(lblKaisuIkou(0)->caption(), lblKaisuIkou(1)->caption(), lblKaisuIkou(2)->caption()));

  g.gDataRangeMode = rangeMode;
  // Stored 0 and 1 select their own button and anything else the last, so a stored 7 selects
  // button 2, whose Click then stores 2.
  Option1(buttonOfStoredValue(rangeMode, 2))->setValue(true);

  // A stored weekday value above 2 selects no button and leaves the group as the form loaded it.
  if (g.gWeekdayData <= 2) Option3(g.gWeekdayData)->setValue(true);
  Option6(g.gShuffleMethod == 0 ? 0 : 1)->setValue(true);

  // Taken before Check1 is set below, because Check1's Click moves Command1 and reads this as the
  // full layout's row top.
  mBottomRowTop = Command1->top();

  Check2->setValue(g.gUseFavouriteWord == 1 ? 1 : 0);
  // An empty stored word leaves Text1's text untouched.
  if (const std::string word = storedFavouriteWord(); !word.empty()) Text1->setText(word);
  if (g.gShowWeightPopup == 1) Check4->setValue(1);
  // Zero slots are empty and never listed, so the list shows only the stored weights, in slot
  // order.
  for (std::uint8_t slot : g.gWeightList)
    if (slot != 0) List1->addItem(numberText(slot));
  // Only the caption here; the counter's colour is left as the form loaded it.
  refreshWeightCounter(false);

  // Range 1..9999 with 5 in place of anything outside it, written back like the other spins.
  const int degree = kRandomDegreeRange.shown(g.gRandomDegree);
  g.gRandomDegree = static_cast<std::int16_t>(degree);
  UpDown1->setValue(degree);
  Label2->setCaption(numberText(degree));

  Check5->setValue(g.gSoundOn == 1 ? 1 : 0);
  Option5(buttonOfStoredValue(g.gRandomSource, 2))->setValue(true);

  // Setting the box runs Check1_Click, which lays out the row and window height and, when ticked,
  // also sets the target sum and the count window's tooltip.
  Check1->setValue(g.gIgnoreSum == 1 ? 1 : 0);
  Command1->setToolTipText(g.gIgnoreSum == 1 ? kToCountWindowTip : kToSumWindowTip);
  if (g.gAddUnseenSums == 1) {
    // Setting the box runs Check3_Click, which enables the rule controls, or, with Check1 ticked,
    // unticks it again.
    Check3->setValue(1);
  } else {
    Check3->setValue(0);
    // The rules are disabled here directly as well as through Check3's Click.
    setRuleControlsEnabled(false);
  }

  for (const UnseenRuleValue& rule : unseenRuleValues()) {
    // Each rule value is clamped to its own range from the table; setting the spin afterwards runs
    // unseenRule_Change, which stores the same value again.
    const int value = rule.range.shown(g.*rule.variable);
    g.*rule.variable = static_cast<std::uint8_t>(value);
    control(rule.label)->setCaption(numberText(value));
    static_cast<UpDown*>(control(rule.spin))->setValue(value);
  }
}

void frmData::showHelpSetting() {
  const bool inBrowser = g.gHelpInBrowser == 1;
  // Button 0 means help in the browser; the same choice decides Command8's tooltip.
  Option2(inBrowser ? 0 : 1)->setValue(true);
  Command8->setToolTipText(helpButtonToolTip(inBrowser));
}

// --- layout and the rules of unseen sums --------------------------------------------------------------

void frmData::Check1_Click() {
  clearWeightSelection();
  const bool ignoreSum = Check1->value() == 1;
  g.gIgnoreSum = ignoreSum ? 1 : 0;
  // Frame8 holds the rules of unseen sums; it is both disabled and hidden while the sum is
  // ignored.
  Frame8->setEnabled(!ignoreSum);
  Frame8->setVisible(!ignoreSum);
  const int rowTop = ignoreSum ? kShortRowTop : mBottomRowTop;
  // The six controls of the bottom row share one top so they stay in line in both layouts.
  for (auto* c : std::initializer_list<forms::Control*>{&*Command1, &*Command2, &*Command3, &*Command6, &*Command8,
                                                         &*Check1})
    c->setTop(rowTop);
  for (int i = 0; i < 2; ++i) Option2(i)->setTop(rowTop + kShortOptionOffset);
  const int height = ignoreSum ? kShortHeight : kFullHeight;
  // Keeps left and width and centres the window vertically: a 9000-high screen and a 6000-high
  // window give a top of 1500.
  move(left(), (forms::screenHeight() - height) / 2, width(), height);
  if (ignoreSum) {
    if (Check3->value() == 1) {
      // Setting it to 0 runs Check3_Click, which stores 0 in gAddUnseenSums and disables the rule
      // controls.
      Check3->setValue(0);
      closeWaitAndTell(kUnseenUntickedMessage, forms::kInformation);
    }
    Command1->setToolTipText(kToCountWindowTip);
    g.gTargetSum = 150;
  } else {
    Command1->setToolTipText(kToSumWindowTip);
  }
}

void frmData::Check3_Click() {
  clearWeightSelection();
  // Adding unseen sums needs the sum, so a tick while Check1 is ticked is undone before anything
  // is stored.
  if (Check3->value() == 1 && Check1->value() == 1) {
    Check3->setValue(0);  // its own Click leaves the rules off
    return;
  }
  const bool add = Check3->value() == 1;
  g.gAddUnseenSums = add ? 1 : 0;
  setRuleControlsEnabled(add);
}

// Covers the seven spins and all fifteen labels of the rules, value labels included.
void frmData::setRuleControlsEnabled(bool enabled) {
  for (const UnseenRuleValue& rule : unseenRuleValues()) control(rule.spin)->setEnabled(enabled);
  for (const char* label : unseenRuleLabels()) control(label)->setEnabled(enabled);
}

void frmData::unseenRule_Change(std::size_t rule) {
  // The index is the rule's position in unseenRuleValues, as bound in bindSettings.
  const UnseenRuleValue& r = unseenRuleValues()[rule];
  const int value = static_cast<UpDown*>(control(r.spin))->value();
  control(r.label)->setCaption(numberText(value));
  g.*r.variable = static_cast<std::uint8_t>(value);
  clearWeightSelection();
}

// --- option groups and spins ----------------------------------------------------------------------------

void frmData::Option2_Click(int index) {
  const bool inBrowser = index == 0;
  g.gHelpInBrowser = inBrowser ? 1 : 0;
  const char* tip = helpButtonToolTip(inBrowser);
  Command8->setToolTipText(tip);
  // The main window's Command9 gets the same tooltip so both help buttons describe the same mode.
  core::windowControl<CommandButton>("frmMain", "Command9").setToolTipText(tip);
  clearWeightSelection();
}

void frmData::Option6_MouseMove() {
  // The tooltips are set afresh on every mouse move over either button.
  Option6(0)->setToolTipText(shuffleMethodToolTip(0));
  Option6(1)->setToolTipText(shuffleMethodToolTip(1));
}

void frmData::updKaisuIkou_Change(int index) {
  // Only the changed digit's caption is updated, but the number is rebuilt from all three:
  // changing the tens of 0, 8, 5 to 9 gives "095", which is 95.
  lblKaisuIkou(index)->setCaption(numberText(updKaisuIkou(index)->value()));
  g.gDataRangeFromDraw = static_cast<std::int16_t>(
      fromDrawOfDigits(lblKaisuIkou(0)->caption(), lblKaisuIkou(1)->caption(), lblKaisuIkou(2)->caption()));
  // Changing any digit chooses the from-draw mode.
  Option1(kFromDrawMode)->setValue(true);
  clearWeightSelection();
}

void frmData::UpDown11_Change() {
  lblDatasu->setCaption(numberText(UpDown11->value()));
  // Read back through the caption; a value that does not fit an int16 stores 0.
  g.gDataRangeLastN = num::toInt16(num::val(lblDatasu->caption())).value_or(0);
  Option1(kLastNMode)->setValue(true);
  clearWeightSelection();
}

// Unlike the range spins, this one selects no option and keeps the weight list's selection.
void frmData::UpDown1_Change() {
  g.gRandomDegree = static_cast<std::int16_t>(UpDown1->value());
  Label2->setCaption(numberText(UpDown1->value()));
}

// --- the favourite word ----------------------------------------------------------------------------------

void frmData::Text1_Change() {
  clearWeightSelection();
  // When the pasted text is rewritten, the rewrite runs this handler again, which updates the
  // counter.
  if (cleanPastedWord(*Text1)) return;  // its own Change shows the count
  const std::size_t length = text::len(Text1->text());
  // The counter is black below ten characters and green from ten on, per counterColour.
  Label7->setCaption(counterText(length));
  Label7->setForeColor(counterColour(length));
}

void frmData::Command7_Click() {
  clearWeightSelection();
  Text1->setText("");
  g.gFavouriteWord = "";
}

// --- the weight list ---------------------------------------------------------------------------------------

void frmData::Text2_Change() {
  clearWeightSelection();
  const std::string cleaned = text::withoutLineBreaks(Text2->text());
  // Removing line breaks runs this handler again on the cleaned text, so the digit check runs once
  // on text without them.
  if (cleaned != Text2->text()) {
    Text2->setText(cleaned);  // its own Change checks the digits
    return;
  }
  // Lets pending events run before the text is checked.
  forms::doEvents();
  if (!onlyAsciiDigits(Text2->text())) {
    closeWaitAndTell(kDigitsOnlyMessage, forms::kInformation);
    // Clearing the box runs this handler again on an empty text, which passes the digit check.
    Text2->setText("");
  }
}

void frmData::refreshWeightCounter(bool recolour) {
  const auto count = static_cast<std::size_t>(List1->listCount());
  Label6->setCaption(counterText(count));
  // With recolour false only the caption changes and the colour stays as it was.
  if (recolour) Label6->setForeColor(counterColour(count));
}

void frmData::Command5_Click() {
  runGuarded([this] {
    clearWeightSelection();
    forms::doEvents();
    // The entry is judged against the items the list holds now; the checks run in the order
    // judgeWeightEntry gives.
    const WeightVerdict verdict = judgeWeightEntry(Text2->text(), weightItems());
    if (verdict.entry == WeightEntry::Accepted) {
      List1->addItem(verdict.item);
      Text2->setText("");
    } else {
      closeWaitAndTell(weightEntryMessage(verdict.entry), forms::kInformation);
    }
    // A full list also refreshes the counter, so an eleventh entry turns it green even if the
    // colour was not yet updated.
    if (verdict.entry == WeightEntry::Accepted || verdict.entry == WeightEntry::ListFull) refreshWeightCounter(true);
  });
}

// Acts on the item the last click on the list selected, so it keeps the selection.
void frmData::Command9_Click() {
  runGuarded([this] {
    // An empty list is reported before a missing selection, and only a selected item is removed.
    if (List1->listCount() == 0) {
      tell(kEmptyListMessage, forms::kInformation);
    } else if (List1->listIndex() < 0) {
      tell(kNothingSelectedMessage, forms::kInformation);
    } else {
      List1->removeItem(List1->listIndex());
      refreshWeightCounter(false);
    }
  });
}

void frmData::Command4_Click() {
  List1->clear();
  // The stored slots are emptied together with the list.
  g.gWeightList.clear();
  refreshWeightCounter(false);
}

void frmData::List1_MouseDown() {
  forms::doEvents();
  // After the pump, a click that selected nothing on a non-empty list selects the first item, so
  // Command9 always has an item to remove.
  if (List1->listCount() > 0 && List1->listIndex() < 0) List1->setListIndex(0);
}

// --- help, memo, quit ---------------------------------------------------------------------------------------

void frmData::Command8_Click() {
  clearWeightSelection();
  // The page opens with the drill-down kept, as with the memo button.
  prcPageButton(helpPageUrl(), DrillDown::Kept);
}

void frmData::Command2_Click() { prcMemoButton(DrillDown::Kept); }

// The main window's close runs the shutdown, with its question.
void frmData::Command3_Click() {
  // Does nothing when no unload hook is set.
  if (const auto& unloadMain = moduleHooks().unloadMainWindow) unloadMain();
}

}  // namespace kz::data_window
