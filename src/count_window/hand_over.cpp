// The hand-over, the end of "次へ(&P)": every condition goes into the main window's summary,
// the restore copies its switches use are kept, and the main window's commands and workflow
// step follow the new state.
//
// Each write to a main window's switch, option or spin goes through its ordinary setter by
// name, so the main window's own handler runs as for a user's click: a switch ticked here
// shows the summary text kept from the last hand-over, which this then overwrites. So within
// a field the switch and its shape come first, the summary label after them, and the kept
// text last; the codes are copied before any switch is touched.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/condition_codes.h"
#include "core/state.h"
#include "core/weekday_sets.h"
#include "count_window/frm_kosu.h"
#include "count_window/window_parts.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::count_window {

namespace {

constexpr forms::Color kPredictYellow = 0xFFFF;
constexpr const char* kNoCheck = "チェックなし";

// A summary field of the main window with a switch: its switch, the shape behind it, its label.
struct SwitchedField {
  const char* box;
  const char* shape;
  const char* label;
  bool clearedWhenOff = false;  // the word's switch is also unticked and whitened when off
};
constexpr SwitchedField kOddEven{"chkKigu", "Shape16", "lblKigu"};
constexpr SwitchedField kFixedNumbers{"chkSkobetu", "Shape18", "lblKobetu"};
constexpr SwitchedField kIntervalSum{"chkKankaku", "Shape19", "lblKankakugoukei"};
constexpr SwitchedField kMinGap{"chkKankakuSyo", "Shape20", "lblSaisyo"};
constexpr SwitchedField kMaxGap{"chkKankakuDai", "Shape28", "lblSaidai"};
constexpr SwitchedField kCarryOver{"chkDensyo", "Shape21", "lblDensyou"};
constexpr SwitchedField kAdjacency{"chkRinsetu", "Shape25", "lblRinsetu"};
constexpr SwitchedField kExcluded{"chkJogai", "Shape23", "lblJgi"};
constexpr SwitchedField kPastDraws{"chkKakodeme", "Shape24", "lblSame"};
constexpr SwitchedField kWord{"chkRandKotoba", "Shape26", "lblFav", true};
constexpr SwitchedField kChooseFrom{"chkKmr", "Shape15", "lblSeven"};
constexpr SwitchedField kAverage{"chkAve", "Shape22", "lblAveUd"};

enum class Field { On, Off, Unchanged };

// Cuts a caption at its first "(": "奇と偶を決めない(&I)" becomes "奇と偶を決めない".
std::string beforeBracket(const std::string& caption) {
  const std::size_t at = caption.find('(');
  return at == std::string::npos ? caption : caption.substr(0, at);
}

// One switched field: in force, the shape light yellow and the switch enabled, shown, ticked
// and light yellow; off, the shape white and the switch disabled and hidden; then the label's
// caption (cut at "(" when asked). Unchanged leaves the field as it was. Returns the label's
// caption, the text the field keeps.
std::string showField(const SwitchedField& f, Field state, std::string_view caption, bool cut = false) {
  auto& shape = mainControl<forms::Shape>(f.shape);
  auto& box = mainControl<forms::CheckBox>(f.box);
  auto& label = mainControl<forms::Label>(f.label);
  if (state == Field::On) {
    shape.setBackColor(kInForce);
    box.setEnabled(true);
    box.setVisible(true);
    box.setValue(1);
    box.setBackColor(kInForce);
    label.setCaption(caption);
  } else if (state == Field::Off) {
    shape.setBackColor(kOff);
    box.setEnabled(false);
    box.setVisible(false);
    if (f.clearedWhenOff) {
      box.setValue(0);
      box.setBackColor(kOff);
    }
    label.setCaption(caption);
  }
  if (cut && label.caption().find('(') != std::string::npos) label.setCaption(beforeBracket(label.caption()));
  return label.caption();
}

Field onWhen(bool inForce) { return inForce ? Field::On : Field::Off; }

// A code's field: 0 off with the off text, a code of the table in force with its text, any
// other code leaves the field.
template <std::size_t N>
std::string showCode(const SwitchedField& f, std::uint8_t code, const std::array<std::string_view, N>& items,
                     std::string_view onText = {}) {
  if (code == 0) return showField(f, Field::Off, items[0]);
  if (code >= N) return showField(f, Field::Unchanged, "");
  return showField(f, Field::On, onText.empty() ? items[code] : onText);
}

// The random sources by gRandomSource (any other value: either, at random).
constexpr const char* kRandomSourceTexts[] = {"πを使用", "フィボナッチ数列を使用", "πとフィボナッチをランダム"};
int randomSourceOption() { return g.gRandomSource <= 1 ? g.gRandomSource : 2; }

forms::OptionButton& randomSource(int k) {
  return mainControl<forms::OptionButton>("optRansu(" + std::to_string(k) + ")");
}

}  // namespace

void frmKosu::prcHandOverConditions() {
  forms::doEvents();
  mainControl<forms::CommandButton>("Command2").setBackColor(kPredictYellow);
  mainControl<forms::CommandButton>("Command4").setEnabled(true);
  mainControl<forms::CommandButton>("Command10").setEnabled(false);

  // Data count: the range text without its trailing " ＞", the count as its tooltip.
  auto& datasu = mainControl<forms::Label>("lblDatasu");
  const std::string range = Label50->caption();
  datasu.setCaption(text::left(range, text::len(range) >= 2 ? text::len(range) - 2 : 0));
  datasu.setToolTipText("データ数:" + text::mid(Label30->caption(), 6));
  mainControl<forms::Shape>("Shape8").setBackColor(kInForce);

  // The codes as they are now, for the switches that the fields below tick.
  g.gSavedCarryOverMode = g.gCarryOverMode;
  g.gSavedOddEvenMode = g.gOddEvenMode;
  g.gSavedAverageUpDownMode = g.gAverageUpDownMode;
  g.gHandoverIntervalSumMode = g.gIntervalSumMode;
  g.gSavedAdjacencyMode = g.gAdjacencyMode;

  handOverSum();

  // The day set, which the day-data commands may have changed since the data-count window.
  const std::string days = Label31->caption();
  mainControl<forms::Label>("lblYoubi").setCaption(days);
  if (const auto set = weekdayDataOfSet(days)) {
    g.gWeekdayData = *set;
    mainControl<forms::Shape>("Shape17").setBackColor(kInForce);
  }

  // Odd/even.
  const int oddEven = g.gOddEvenMode;
  g.gSummaryOddEvenText = showField(kOddEven, onWhen(oddEven != 0), Option3(oddEven)->caption(), true);

  // Numbers decided in advance: the group's labels as the page shows them.
  if (Option1(0)->value()) {
    g.gSummaryFixedNumbersText = showField(kFixedNumbers, Field::Off, Option1(0)->caption(), true);
  } else {
    const int k = firstSelected(Option2, 0, static_cast<int>(kFixedCountCaptions.size()));
    std::vector<std::string> shown;
    for (int element : fixedNumberGroup(k)) shown.push_back(lblI(element)->caption());
    g.gSummaryFixedNumbersText =
        showField(kFixedNumbers, k < 0 ? Field::Unchanged : Field::On, text::join(shown, ","), true);
  }

  // Interval sum: the option's caption with its values. Ticking the switch sets code 1, so
  // the code is put back right after.
  const int interval = Option4(0)->value() ? 0 : firstSelected(Option4, 1, static_cast<int>(kIntervalSumCaptions.size()));
  std::string intervalText = interval >= 0 ? Option4(interval)->caption() : std::string();
  auto value = [](const Ctl<Label>& label) { return label->caption(); };
  switch (interval) {
    case 1: intervalText += " " + value(Label15); break;
    case 2: intervalText += " " + value(Label17) + " ～ " + value(Label19); break;
    case 5: intervalText += " " + value(Label12) + " ～ " + value(Label14); break;
    case 6: intervalText += " " + value(Label20) + " ～ " + value(Label22); break;
    case 7: intervalText += "　" + num::str(std::int64_t{g.gIntervalSumOnesDigit}); break;
    case 8: intervalText += "　" + num::str(std::int64_t{g.gIntervalSumTensDigit}); break;
    case kIntervalSumListMode: intervalText = text::rtrim(g.gIntervalSumListText.str()); break;
    default: break;
  }
  const Field intervalField = interval < 0 ? Field::Unchanged : onWhen(interval != 0);
  const std::string intervalCaption = showField(kIntervalSum, intervalField, intervalText);
  g.gIntervalSumMode = g.gHandoverIntervalSumMode;
  g.gSummaryIntervalSumText = showField(kIntervalSum, Field::Unchanged, intervalCaption, true);

  // Gaps, as the page shows them.
  g.gSummaryMinGapText = showField(kMinGap, onWhen(Check1->value() == 1), Check1->value() == 1 ? Label33->caption() : kNoCheck);
  g.gSummaryMaxGapText = showField(kMaxGap, onWhen(Check2->value() == 1), Check2->value() == 1 ? Label34->caption() : kNoCheck);

  // Carry-over and adjacency; the rolled adjacency codes show their chance.
  g.gSummaryCarryOverText = showCode(kCarryOver, g.gCarryOverMode, kCarryOverItems);
  const std::string percent = num::str(std::int64_t{g.gAdjacencyPercent});
  const std::string rolled = g.gAdjacencyMode == 8   ? percent + "％の確率で一つ隣接する"
                             : g.gAdjacencyMode == 9 ? percent + "％の確率で一つも隣接しない"
                                                     : std::string();
  g.gSummaryAdjacencyText = showCode(kAdjacency, g.gAdjacencyMode, kAdjacencyItems, rolled);

  // Excluded numbers, identical past draws, the favourite word.
  const bool excluded = g.gExcludeOn == 1;
  g.gSummaryExcludedText = showField(kExcluded, onWhen(excluded), excluded ? text::rtrim(g.gExcludedListText.str()) : kNoCheck);
  showField(kPastDraws, onWhen(g.gSkipPastDraws == 1), g.gSkipPastDraws == 1 ? "有効" : "無効");
  std::string word = g.gFavouriteWord.str();
  word.erase(std::remove(word.begin(), word.end(), '\0'), word.end());
  word = text::rtrim(word);
  const bool wordInForce = g.gUseFavouriteWord == 1 && !word.empty();
  const std::string wordCaption = showField(kWord, onWhen(wordInForce), wordInForce ? word : kNoCheck);
  if (wordCaption != kNoCheck) g.gSummaryWordText = wordCaption;

  // Random source and its degree.
  mainControl<forms::Shape>("Shape27").setBackColor(kInForce);
  randomSource(randomSourceOption()).setValue(true);
  mainControl<forms::Label>("lblRansu").setCaption(kRandomSourceTexts[randomSourceOption()]);
  mainControl<forms::UpDown>("UpDown2").setValue(g.gRandomDegree);
  mainControl<forms::Label>("Label27").setCaption(num::str(std::int64_t{g.gRandomDegree}));

  // Choose-from: the ticked numbers as the label's tooltip.
  auto& seven = mainControl<forms::Label>("lblSeven");
  if (g.gChooseFromOn == 1) {
    showField(kChooseFrom, Field::On, "チェックが有効");
    forms::doEvents();
    std::vector<std::string> ticked;
    for (int n = 1; n <= 43; ++n)
      if (g.gNumberChecked[n - 1] == 1) ticked.push_back(num::format00(n));
    g.gSummaryChooseFromTip = text::join(ticked, ",");
    seven.setToolTipText(g.gSummaryChooseFromTip);
  } else {
    showField(kChooseFrom, Field::Off, kNoCheck);
    seven.setToolTipText("");
  }
  g.gSummaryChooseFromText = seven.caption();

  // Above/below average; a code beyond the items shows the last one.
  const std::size_t average = std::min<std::size_t>(g.gAverageUpDownMode, kAverageUpDownItems.size() - 1);
  g.gSummaryAverageText = showField(kAverage, onWhen(average != 0), kAverageUpDownItems[average]);

  for (int k = 0; k < 3; ++k) {
    randomSource(k).setEnabled(true);
    randomSource(k).setVisible(true);
  }
  randomSource(randomSourceOption()).setValue(true);

  // Shuffle, several predictions, the commands.
  const bool riffle = g.gShuffleMethod != 0;
  mainControl<forms::Label>("lblShuffle").setCaption(riffle ? "シャッフル2" : "シャッフル1");
  mainControl<forms::CommandButton>("Command5")
      .setToolTipText(riffle ? "トランプのシャッフルの様なイメージです" : "完全ランダムにシャッフルします");
  mainControl<forms::Shape>("Shape29").setBackColor(kInForce);
  mainControl<forms::Label>("lblShuffle").setBackColor(kInForce);
  mainControl<forms::Label>("Label25").setBackColor(kInForce);
  const forms::Color multi = g.gMultiPrediction == 1 ? kInForce : kOff;
  mainControl<forms::Shape>("Shape30").setFillColor(multi);
  mainControl<forms::CheckBox>("Check2").setBackColor(multi);
  auto& predict = mainControl<forms::CommandButton>("Command2");
  predict.setEnabled(true);
  predict.setCaption("予想(&B)");
  predict.setToolTipText("予想を開始します");
  if (forms::Form* main = core::windowForm(kMainWindow)) {
    for (const char* name : {"Command5", "Command8", "UpDown1", "Check2", "lblYks", "Label24"})
      if (forms::Control* c = main->control(name)) c->setEnabled(true);
    if (forms::Control* copy = main->control("Command7")) copy->setVisible(false);
    main->show();
    if (forms::Control* shuffle = main->control("Command5")) shuffle->setFocus();
  }
  g.gWorkflowStep = 5;
}

// The sum field. The kept sum is stored before the switch is ticked, so that the switch's
// handler never brings back an older sum; with the sum not restricted the switch is cleared
// (its handler disables "戻る(&D)" while it is still visible) and then hidden, and "戻る(&D)"
// is enabled again: going back is open after every hand-over.
void frmKosu::handOverSum() {
  auto& sumSwitch = mainControl<forms::CheckBox>("Check1");
  auto& shape = mainControl<forms::Shape>("Shape9");
  auto& label = mainControl<forms::Label>("lblSosu");
  if (g.gIgnoreSum == 1) {
    sumSwitch.setValue(0);
    sumSwitch.setEnabled(false);
    sumSwitch.setVisible(false);
    sumSwitch.setBackColor(kOff);
    shape.setBackColor(kOff);
    label.setCaption("なし");
    mainControl<forms::CommandButton>("Command4").setEnabled(true);
    return;
  }
  sumSwitch.setEnabled(true);
  sumSwitch.setVisible(true);
  sumSwitch.setBackColor(kInForce);
  g.gSavedTargetSum = g.gTargetSum;
  sumSwitch.setValue(1);
  shape.setBackColor(kInForce);
  label.setCaption(num::str(std::int64_t{g.gTargetSum}));
}

}  // namespace kz::count_window
