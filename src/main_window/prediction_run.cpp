// The prediction run: the level frame with its counters and questions, the output of each
// accepted prediction, and the four endings.
#include "main_window/prediction_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/candidate_draw.h"
#include "core/condition_codes.h"
#include "core/conditions.h"
#include "core/list_shuffles.h"
#include "core/random_stirring.h"
#include "core/small_files.h"
#include "core/sound_cue.h"
#include "core/state.h"
#include "forms/runtime.h"
#include "main_window/frm_main.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz::main_window {

namespace {

using forms::MsgResult;

constexpr forms::Color kRed = 0xFF;
constexpr forms::Color kWhite = 0xFFFFFF;
constexpr forms::Color kBlue = 0xFF0000;
constexpr forms::Color kButtonFace = forms::colors::kButtonFace;

constexpr std::string_view kPredictCaption = "予想(&B)";
constexpr std::string_view kRunningStatus = "抽選中・・・";
constexpr std::string_view kErrorMessage = "抽選中にエラーしました。";
constexpr std::string_view kSaveRetryQuestion = "結果データを保存中にエラーしました、再トライしますか？";
constexpr std::string_view kDrawQuestion = "予想する結果が出にくくなっています、このまま続けますか？";

// How a level counts toward its limit: every candidate it tests, or only those it throws away.
enum class Counts : std::uint8_t { EachEvaluation, Rejections };

struct LevelRule {
  Level level;
  Counts counts;
  int limit;             // the question comes when the counter, once raised, is above it
  bool countBeforeTest;  // the candidate is counted (and the question asked) before its test
  // The wording when the feasibility check was skipped, and otherwise.
  std::string_view questionUnchecked;
  std::string_view questionChecked;
};

constexpr LevelRule kLevelRules[] = {
    {Level::OddEven, Counts::EachEvaluation, 1500, false,
     "「奇数偶数割合」の設定値がありえないまたは非常に出にくい数値になっています。この条件で続けますか？",
     "「奇数偶数割合」の設定値が非常に出にくい数値になっています。この条件で続けますか？"},
    {Level::IntervalSum, Counts::Rejections, 1000, false,
     "「出目の間隔合計」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？",
     "「出目の間隔合計」の設定が非常に出にくい条件になっています。このまま続けますか？"},
    {Level::CarryOver, Counts::EachEvaluation, 800, true,
     "「伝承率」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？",
     "「伝承率」の設定が非常に出にくい条件になっています。このまま続けますか？"},
    {Level::Gaps, Counts::EachEvaluation, 700, false,
     "「出目の間隔の最小最大値」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？",
     "「出目の間隔の最小最大値」の設定が非常に出にくい条件になっています。このまま続けますか？"},
    {Level::Excluded, Counts::Rejections, 500, false,
     "「除外する出目」の設定がありえないまたは非常に出にくい条件になっています。このまま続けますか？",
     "「除外する出目」の設定が非常に出にくい条件になっています。このまま続けますか？"},
    {Level::Adjacency, Counts::Rejections, 400, false,
     "「隣接率」の設定が非常に出にくいまたはありえない条件になっています。このまま続けますか？",
     "「隣接率」の設定が非常に出にくい条件になっています。このまま続けますか？"},
    {Level::AverageUpDown, Counts::Rejections, 300, false,
     "「平均上下」の条件に合いにくくなっています、このまま続けますか？",
     "「平均上下」の条件に合いにくくなっています、このまま続けますか？"},
    {Level::ChooseFrom, Counts::Rejections, 200, false,
     "「決められた数値の中から選ぶ」の条件に合いにくくなっています、この条件で続けますか？",
     "「決められた数値の中から選ぶ」の条件に合いにくくなっています、この条件で続けますか？"},
    {Level::PastDraw, Counts::Rejections, 3, false,
     "「過去の出目と全く同じ場合はスルーする」の条件に合いにくくなっています、このまま続けますか？",
     "「過去の出目と全く同じ場合はスルーする」の条件に合いにくくなっています、このまま続けますか？"},
};
static_assert(std::size(kLevelRules) == kTestLevels.size());

frmMain& mainWindow() { return mainForm(); }

bool quitting() { return g.gQuitRequested == 1 || forms::programEnding(); }

void stir() {
  if (const auto& s = predictionRunHooks().stir) s();
}

// A Yes/No/Cancel question of the run; true only for Yes.
bool askYes(std::string_view question) {
  return forms::msgBox(question, forms::kYesNoCancel) == MsgResult::Yes;
}

// Writes gResultText as a new result file, asking whether to retry while the write fails;
// each Yes tries twice before asking again. The lines are gone afterwards, written or not.
void saveResultsWithRetry() {
  do {
    prcSaveResultFile();
    if (g.gStopProcessing != 1 || g.gQuitRequested == 1) break;
    if (askYes(kSaveRetryQuestion)) {
      prcSaveResultFile();
    } else {
      g.gStopProcessing = 0;
    }
  } while (g.gStopProcessing == 1 && g.gQuitRequested != 1);
  g.gResultText.clear();
}

// The program is ending (its window was closed during the run): nothing is written or shown.
void quitPath() {
  g.gProgramEnding = 1;
  if (!forms::programEnding()) mainWindow().prcEndProgram();
}

// Any failure of the run: the window back to idle with "?" in every number label.
void errorEnding() {
  frmMain& f = mainWindow();
  if (forms::programEnding() || !f.loaded()) return;
  f.hide();
  if (g.gQuitRequested != 1) forms::msgBox(kErrorMessage, forms::kWarning);
  f.showMainWindow();
  f.Command2->setCaption(kPredictCaption);
  f.prcSetIdleControls();
  f.Label11->setCaption("");
  f.List2->clear();
  for (int i = 0; i < 6; ++i) f.numberLabel(i).setCaption("?");
  // Lines collected before the failure are not the next run's: they would end up in its file.
  g.gResultText.clear();
  g.gStopProcessing = 0;
}

// "nn,nn,nn,nn,nn,nn" and, when there is one, "," and the above/below-average text; CR LF.
std::string resultLine(const std::array<std::uint8_t, 6>& ascending, std::string_view averageText) {
  std::string line;
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    if (i > 0) line += ',';
    line += num::format00(ascending[i]);
  }
  if (!averageText.empty()) line += "," + std::string(averageText);
  return line + "\r\n";
}

std::array<std::uint8_t, 6> currentNumbers() {
  std::array<std::uint8_t, 6> six{};
  for (int i = 0; i < 6; ++i) six[static_cast<std::size_t>(i)] = g.gCurrentNumbers[i + 1];
  return six;
}

// The run's working state (RunState) and its procedures; it lives for one run.
class PredictionRun {
 public:
  PredictionRun() : f_(mainWindow()) {}
  void run();

 private:
  enum class Flow : std::uint8_t { Go, Ended };

  Flow predict();
  Flow drawValidCandidate();
  Flow evaluate(const LevelRule& rule, const Candidate& x, bool& passed);
  Flow endIfFlagged();
  void shufflePasses();
  void output();
  void markFixedNumbers();
  void ending();
  void resetCounters() {
    draw_.drawCount = 0;
    levelCount_.fill(0);
  }

  frmMain& f_;
  ConditionSnapshot snap_;
  DrawSettings settings_;
  DrawCounters draw_;  // drawCount, steerSteps
  std::array<int, kTestLevels.size()> levelCount_{};  // levels 2 to 10 (the last: past-draw hits)
  int predictionsDone_ = 0;
  int duplicateCount_ = 0;
  std::string averageText_;
};

PredictionRun::Flow PredictionRun::endIfFlagged() {
  if (quitting()) {
    quitPath();
    return Flow::Ended;
  }
  if (g.gStopProcessing == 1) {
    prcFinishAfterStop();
    return Flow::Ended;
  }
  return Flow::Go;
}

void PredictionRun::run() {
  g.gResultText.clear();
  if (!files::exists(dataFolderPath())) {
    forms::doEvents();
    if (!ensureDataFolder()) throw std::runtime_error("the data folder cannot be made");
  }
  g.gStopProcessing = 0;
  f_.prcSetRunningControls();
  f_.Label11->setCaption(kRunningStatus);
  f_.Shape14->setFillColor(kButtonFace);
  prcShowFixedNumbers();

  // The conditions cannot change while the run holds the window's switches disabled.
  snap_ = engineConditions(g);
  refreshUpNumbers(snap_);

  const int n = g.gPredictionsPerRun;
  for (int k = 1; k <= n; ++k) {
    if (predict() == Flow::Ended) return;
    output();
    if (g.gMultiPrediction != 1 || g.gQuitRequested == 1 || g.gStopProcessing == 1) break;
  }
  ending();
}

void PredictionRun::shufflePasses() {
  Random& random = *services().random;
  random.reseedFromTimer();
  // Int(r * span + 1) in single precision; an r that rounds up to 1 stays below it.
  const bool byWord = g.gShowWeightPopup == 1 || g.gUseFavouriteWord == 1;
  const float span = byWord ? static_cast<float>(g.gWordValue) : 20.0f;
  const float r = std::min(static_cast<float>(random.next()), std::nextafter(1.0f, 0.0f));
  const int passes = std::max(1, static_cast<int>(r * span + 1.0f));
  forms::doEvents();
  for (int i = 0; i < passes; ++i) {
    if (g.gQuitRequested == 1 || g.gStopProcessing == 1 || forms::programEnding()) break;
    stir();
    if (g.gShuffleMethod == 0) {
      prcShuffleRandomDraw();
    } else {
      prcShuffleRiffle();
    }
  }
}

// One prediction: shuffle the pool, then draw and test until a candidate passes level 10.
PredictionRun::Flow PredictionRun::predict() {
  forms::doEvents();
  shufflePasses();
  if (endIfFlagged() == Flow::Ended) return Flow::Ended;

  // Choose-from switched on with nothing ticked: no candidate could ever pass.
  if (g.gChooseFromOn == 1) {
    forms::doEvents();
    if (snap_.chooseFrom == 0) throw std::runtime_error("no number ticked to choose from");
  }
  settings_ = DrawSettings::fromState(g, f_.List1->listCount());
  if (g.gIgnoreSum == 1) g.gTargetSum = 0;

  for (;;) {
    if (drawValidCandidate() == Flow::Ended) return Flow::Ended;
    const Candidate x = makeCandidate(currentNumbers(), snap_);
    bool passed = true;
    for (const LevelRule& rule : kLevelRules) {
      forms::doEvents();
      if (evaluate(rule, x, passed) == Flow::Ended) return Flow::Ended;
      if (!passed) break;
    }
    if (passed) return Flow::Go;
  }
}

// Level 1: draws until the six sorted numbers are different, none is 0 and, while the sum is
// restricted, they add up to the target.
PredictionRun::Flow PredictionRun::drawValidCandidate() {
  const ListNumberPool pool(*f_.List1);
  DrawHooks hooks;
  hooks.pump = [] { forms::doEvents(); };
  hooks.stir = [] { stir(); };
  hooks.askToContinue = [this] {
    if (!askYes(kDrawQuestion)) return false;
    resetCounters();
    return true;
  };
  std::array<std::uint8_t, 6> six{};
  for (;;) {
    forms::doEvents();
    draw_.steerSteps = 0;
    six.fill(0);
    for (int i = 1; i <= 6; ++i) g.gCurrentNumbers[i] = 0;
    const DrawOutcome outcome = prcDrawCandidate(settings_, pool, draw_, hooks, six);
    if (outcome == DrawOutcome::Declined) {
      prcFinishAfterStop();
      return Flow::Ended;
    }
    if (outcome == DrawOutcome::Interrupted) {
      if (endIfFlagged() == Flow::Ended) return Flow::Ended;
      continue;
    }
    f_.lbl1Sig->setCaption(num::str(std::int64_t{draw_.drawCount}) + "回");
    prcSortSixNumbers();
    const auto sorted = currentNumbers();
    // The steering can give up (more than 30 steps) with six different numbers off the target
    // sum; such a candidate does not meet the sum the user set, so it is drawn anew too.
    const int sum = std::accumulate(sorted.begin(), sorted.end(), 0);
    const bool onTarget = settings_.ignoreSum || sum == settings_.targetSum;
    const bool valid =
        sorted[0] != 0 && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end() && onTarget;
    if (valid || quitting() || g.gStopProcessing == 1) break;
  }
  return endIfFlagged();
}

// One level on the candidate: its test, its counter and, above the limit, its question.
PredictionRun::Flow PredictionRun::evaluate(const LevelRule& rule, const Candidate& x, bool& passed) {
  // The candidate's text is kept whether the condition is on or not: the status line and the
  // result line show it.
  if (rule.level == Level::AverageUpDown) averageText_ = upDownText(x);
  passed = true;
  if (!isOn(rule.level, snap_)) return Flow::Go;

  int& count = levelCount_[static_cast<std::size_t>(static_cast<int>(rule.level) - 2)];
  auto countAndAsk = [&] {
    ++count;
    if (count <= rule.limit || g.gQuitRequested == 1) return true;
    if (!askYes(g.gSkipFeasibilityCheck == 1 ? rule.questionUnchecked : rule.questionChecked)) return false;
    resetCounters();
    return true;
  };
  bool goOn = true;
  if (rule.countBeforeTest) goOn = countAndAsk();
  if (goOn) {
    passed = passes(rule.level, snap_, x);
    if (!rule.countBeforeTest && (rule.counts == Counts::EachEvaluation || !passed)) goOn = countAndAsk();
  }
  if (!goOn) {
    prcFinishAfterStop();
    return Flow::Ended;
  }
  // A rejected candidate is drawn anew; the flags are looked at when the level's loop ends.
  if (passed || quitting() || g.gStopProcessing == 1) return endIfFlagged();
  return Flow::Go;
}

void PredictionRun::output() {
  forms::doEvents();
  const auto six = currentNumbers();
  for (int i = 0; i < 6; ++i) f_.numberLabel(i).setCaption(num::format00(six[static_cast<std::size_t>(i)]));
  f_.List2->clear();
  for (int i = 0; i < 6; ++i) f_.List2->addItem(f_.numberLabel(i).caption());
  for (int i = 0; i < 6; ++i) f_.numberLabel(i).setCaption(f_.List2->list(i));

  if (g.gFixedNumbersOn == 1) markFixedNumbers();

  if (g.gMultiPrediction == 1) {
    // With the above/below-average condition on, every line meets it: the text is left out.
    if (g.gAverageUpDownMode != 0) averageText_.clear();
    const std::string line = resultLine(six, averageText_);
    constexpr std::size_t kNumbersPart = 17;
    if (!g.gResultText.empty() && g.gResultText.find(line.substr(0, kNumbersPart)) != std::string::npos)
      ++duplicateCount_;
    g.gResultText += line;
    resetCounters();
    ++predictionsDone_;
    f_.lblCnt->setCaption(num::str(std::int64_t{predictionsDone_}) + "/" + f_.lblYks->caption());
  }
}

// The rings of the labels that show a fixed number turn red. The first fixed number shown
// sets all six rings; a fixed number no label shows changes nothing.
void PredictionRun::markFixedNumbers() {
  const FixedNumbers fixed = fixedNumbersInForce(g);
  for (int j = 0; j < fixed.count; ++j) {
    int at = -1;
    for (int i = 0; i < 6 && at < 0; ++i)
      if (num::val(f_.numberLabel(i).caption()) == fixed.values[static_cast<std::size_t>(j)]) at = i;
    if (at < 0) continue;
    if (j == 0) {
      for (int i = 0; i < 6; ++i) f_.numberRim(i).setFillColor(i == at ? kRed : kWhite);
    } else {
      f_.numberRim(at).setFillColor(kRed);
    }
  }
}

void PredictionRun::ending() {
  const bool multi = g.gMultiPrediction == 1;
  if (multi) saveResultsWithRetry();
  if (quitting()) {
    quitPath();
    return;
  }
  // Stopped while a single prediction was being shown (a multi-prediction run's write has
  // cleared the flag: it ends normally with what it has).
  if (g.gStopProcessing == 1) {
    prcFinishAfterStop();
    return;
  }

  if (g.gSoundOn == 1) soundCuePlay();
  f_.Shape14->setFillColor(kBlue);
  f_.Command2->setCaption(kPredictCaption);
  f_.prcSetIdleControls();
  f_.List2->clear();
  g.gStopProcessing = 0;

  if (multi) {
    f_.Label11->setCaption("");
    if (duplicateCount_ > 0 && g.gQuitRequested == 0)
      forms::msgBox("重複したデータが" + num::str(std::int64_t{duplicateCount_}) + "個ありました。",
                    forms::kInformation);
  } else if (draw_.drawCount > kUniformDrawFrom) {
    f_.Label11->setCaption("25万回を超えたので抽選方法を変更しました " + averageText_);
  } else {
    f_.Label11->setCaption("この出目までの抽選回数：" + num::str(std::int64_t{draw_.drawCount}) + "回 " +
                           averageText_);
  }
}

}  // namespace

PredictionRunHooks& predictionRunHooks() {
  static PredictionRunHooks hooks{[] { prcReseedRandom(); }};
  return hooks;
}

void resetPredictionRunHooks() { predictionRunHooks() = PredictionRunHooks{[] { prcReseedRandom(); }}; }

void prcRunPrediction() {
  try {
    PredictionRun run;
    run.run();
  } catch (const std::exception&) {
    errorEnding();
  }
}

void prcSortSixNumbers() {
  frmMain& f = mainWindow();
  forms::doEvents();
  f.List2->clear();
  for (int i = 1; i <= 6; ++i) f.List2->addItem(num::format00(g.gCurrentNumbers[i]));
  for (int i = 1; i <= 6; ++i) {
    const auto n = num::toByte(num::val(f.List2->list(i - 1)));
    if (!n) throw std::runtime_error("a number of the candidate is no byte");
    g.gCurrentNumbers[i] = *n;
  }
}

void prcShowFixedNumbers() {
  frmMain& f = mainWindow();
  if (g.gFixedNumbersOn != 1) {
    for (int i = 0; i < 6; ++i) {
      f.numberLabel(i).setCaption("?");
      f.numberRim(i).setFillColor(kWhite);
    }
    return;
  }
  const std::span<const int> elements = fixedNumberGroup(g.gFixedNumbersMode);
  if (elements.empty()) return;  // a layout the window does not know: leave the labels
  for (int i = 0; i < 6; ++i) {
    const bool fixed = i < static_cast<int>(elements.size());
    f.numberLabel(i).setCaption(fixed ? num::format00(g.gFixedNumbers[elements[static_cast<std::size_t>(i)]]) : "?");
    f.numberRim(i).setFillColor(fixed ? kRed : kWhite);
  }
}

void prcFinishAfterStop() {
  frmMain& f = mainWindow();
  g.gStopProcessing = 0;
  f.Command2->setCaption(kPredictCaption);
  f.prcSetIdleControls();
  if (g.gMultiPrediction == 1) saveResultsWithRetry();
  f.Label11->setCaption("");
  f.List2->clear();
}

}  // namespace kz::main_window
