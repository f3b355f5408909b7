/*
 * Holds the checks run by the count window's "次へ(&P)" command as pure functions. Each check
 * returns the message that refuses, or nothing. The checks on the numbers decided in advance read
 * fixed tables indexed by group size, and the first bound or rule that matches wins. The list-box
 * checks run over one comma-separated text, with each check owning one kind of fault, and share
 * messages built once per box kind. previousDrawText picks the head-row text for the draw before
 * the predicted one, and asks its callback for the third draw only when neither head row fits.
 */
#include "count_window/next_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/numbers.h"
#include "platform/text.h"

namespace kz::count_window {

// Each number becomes its two-digit text through num::format00, so {3, 17} with opening "「" and a
// closing gives "「03」と「17" followed by that closing.
std::string numbersMessage(std::string_view opening, std::span<const int> numbers, std::string_view closing) {
  std::vector<std::string> named;
  for (int n : numbers) named.push_back(num::format00(n));
  return std::string(opening) + text::join(named, "」と「") + std::string(closing);
}

// --- the numbers decided in advance ---------------------------------------------------------------

namespace {

// "「２つ決定」", ... by the size of the group (index: count - 1).
constexpr const char* kCountNames[] = {"「1つ決定」", "「２つ決定」", "「３つ決定」", "「４つ決定」"};

// The bounds that the rest of the sum must keep for one group size, and the messages given when it
// breaks them.
struct SumBounds {
  int lowest;                  // of the rest of the sum
  std::array<int, 5> smallOf;  // a number n (1 to 4) raises the lowest bound to smallOf[n]
  int highest;
  const char* opening;
  const char* tooBigClosing;    // the rest too small: the numbers are too big
  const char* tooSmallClosing;
};
// Indexed by group size minus one. The groups of one and two leave smallOf at zero, so their
// lowest bound never moves.
constexpr SumBounds kSumBounds[] = {
    {15, {}, 205, "「1つ決定」の数値「", "」が大きすぎます数値を変えるか総数を変えて下さい。",
     "」が小さすぎます数値を変えるか総数を変えて下さい。"},
    {10, {}, 166, "「２つ決定」の「",
     "」の合計が大きすぎます、２つの数値の合計をもう少し小さくするか総数を変えて下さい。",
     "」の合計が小さすぎます、２つの数値の合計をもう少し大きくするか総数を変えて下さい。"},
    {6, {0, 9, 8, 7, 0}, 126, "「３つ決定」の「",
     "」の合計が大きすぎます、３つの数値の合計をもう少し小さくするか総数を変えて下さい。",
     "」の合計が小さすぎます、３つの数値の合計をもう少し大きくするか総数を変えて下さい。"},
    {3, {0, 5, 4, 3, 3}, 85, "「４つ決定」の「",
     "」の合計が大きすぎます、４つの数値の合計をもう少し小さくするか総数を変えて下さい。",
     "」の合計が小さすぎます、４つの数値の合計をもう少し大きくするか総数を変えて下さい。"},
};

// The two Not values mean at least one even number and at least one odd number.
enum class Parity { AllOdd, AllEven, NotAllOdd, NotAllEven };
enum class Named { Group, Pairs, Triples };

// Builds a bit mask with bit c set for each odd/even mode code c. The codes must stay below the
// width of unsigned.
constexpr unsigned settings(std::initializer_list<int> codes) {
  unsigned bits = 0;
  for (int c : codes) bits |= 1u << c;
  return bits;
}

// A rule refuses the splits of `settings` when the named numbers have the parity `when`.
struct Clause {
  // One bit per odd/even mode this clause refuses.
  unsigned settings;
  Parity when;
};
struct OddEvenRule {
  Named named;
  Clause clause;
  // A clause with zero settings never matches any mode.
  Clause orClause;  // settings 0: none
  const char* closing;
};

constexpr const char* kNotAllOdd = "」が決まっているので「すべて奇数」には出来ません。";
constexpr const char* kNotAllEven = "」が決まっているので「すべて偶数」には出来ません。";
constexpr const char* kNotOneOdd = "」が決まっているので「奇数１、偶数５」には出来ません。";
constexpr const char* kNotFiveOdd = "」が決まっているので「奇数５、偶数１」には出来ません。";
constexpr const char* kNotFourOdd = "」が決まっているので「奇数４、偶数２」には出来ません。";
constexpr const char* kNotTwoOdd = "」が決まっているので「奇数２、偶数４」には出来ません。";
constexpr const char* kNotThatSetting = "」が決まっているので「奇数偶数割合」をその設定には出来ません。";
constexpr const char* kNotThatChoice = "」が決まっているので「奇数偶数割合」をその選択には出来ません。";
// An empty mask, so the parity stored with it never matters.
constexpr Clause kNone{0, Parity::AllOdd};

// A group of one: an even number rules out mode 1 and an odd number rules out mode 7.
constexpr OddEvenRule kOneNumberRules[] = {
    {Named::Group, {settings({1}), Parity::AllEven}, kNone, "」が偶数で決まっているので「すべて奇数」には出来ません。"},
    {Named::Group, {settings({7}), Parity::AllOdd}, kNone, "」が奇数で決まっているので「すべて偶数」には出来ません。"},
};
constexpr OddEvenRule kTwoNumberRules[] = {
    {Named::Group, {settings({1}), Parity::NotAllOdd}, kNone, kNotAllOdd},
    {Named::Group, {settings({7}), Parity::NotAllEven}, kNone, kNotAllEven},
    {Named::Group, {settings({2}), Parity::AllOdd}, kNone, kNotOneOdd},
    {Named::Group, {settings({6}), Parity::AllEven}, kNone, kNotFiveOdd},
};
constexpr OddEvenRule kThreeNumberRules[] = {
    {Named::Group, {settings({1}), Parity::NotAllOdd}, kNone, kNotAllOdd},
    {Named::Group, {settings({7}), Parity::NotAllEven}, kNone, kNotAllEven},
    {Named::Pairs, {settings({6}), Parity::AllEven}, kNone, kNotFiveOdd},
    {Named::Pairs, {settings({2}), Parity::AllOdd}, kNone, kNotOneOdd},
    {Named::Group, {settings({1, 5, 6}), Parity::AllEven}, kNone, kNotThatSetting},
    {Named::Group, {settings({2, 3, 7}), Parity::AllOdd}, kNone, kNotThatSetting},
};
constexpr OddEvenRule kFourNumberRules[] = {
    {Named::Group, {settings({1}), Parity::NotAllOdd}, {settings({4, 5, 6, 11}), Parity::AllEven}, kNotThatChoice},
    {Named::Group, {settings({7}), Parity::NotAllEven}, {settings({2, 3, 4, 10}), Parity::AllOdd}, kNotThatChoice},
    {Named::Pairs, {settings({6}), Parity::AllEven}, kNone, kNotFiveOdd},
    {Named::Pairs, {settings({2}), Parity::AllOdd}, kNone, kNotOneOdd},
    {Named::Triples, {settings({5}), Parity::AllEven}, kNone, kNotFourOdd},
    {Named::Triples, {settings({3}), Parity::AllOdd}, kNone, kNotTwoOdd},
};
// Indexed by group size minus one, like kSumBounds.
const std::span<const OddEvenRule> kOddEvenRules[] = {kOneNumberRules, kTwoNumberRules, kThreeNumberRules,
                                                       kFourNumberRules};

// Counts the odd numbers, using n % 2 != 0 so that negative odd numbers count too, then compares
// that count with the size.
bool has(std::span<const int> numbers, Parity when) {
  const auto odd = static_cast<std::size_t>(std::count_if(numbers.begin(), numbers.end(), [](int n) { return n % 2 != 0; }));
  switch (when) {
    case Parity::AllOdd: return odd == numbers.size();
    case Parity::AllEven: return odd == 0;
    case Parity::NotAllOdd: return odd != numbers.size();
    case Parity::NotAllEven: return odd != 0;
  }
  return false;
}

// The numbers a rule names, in its order: the whole group, or its pairs or triples in
// ascending order of positions ((a, b), (a, c), (b, c)).
std::vector<std::vector<int>> namedSets(std::span<const int> numbers, Named named) {
  // A Group rule yields a single set that holds the whole group.
  if (named == Named::Group) return {std::vector<int>(numbers.begin(), numbers.end())};
  const std::size_t size = named == Named::Pairs ? 2 : 3;
  std::vector<std::vector<int>> out;
  const std::size_t n = numbers.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      // Pairs stop at two indices, and triples add a third index above j. With two numbers,
      // triples yield no set, so a triple rule never fires.
      if (size == 2) {
        out.push_back({numbers[i], numbers[j]});
        continue;
      }
      for (std::size_t k = j + 1; k < n; ++k) out.push_back({numbers[i], numbers[j], numbers[k]});
    }
  return out;
}

// Keeps the size minus one a valid index into the four-entry tables.
bool inGroupSizes(std::span<const int> numbers) { return !numbers.empty() && numbers.size() <= 4; }

}  // namespace

// Returns on the first equal pair it finds. A lone number or more than four numbers refuse
// nothing.
Refusal fixedDuplicateRefusal(std::span<const int> numbers) {
  if (numbers.size() < 2 || numbers.size() > 4) return std::nullopt;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    for (std::size_t j = i + 1; j < numbers.size(); ++j)
      if (numbers[i] == numbers[j]) return std::string(kCountNames[numbers.size() - 1]) + "に同じ数値が設定されています。";
  return std::nullopt;
}

// Example: group {2, 10, 20} starts from a lowest bound of 6, and the 2 raises it to smallOf[2] =
// 8. The total is 32, so a target of 38 leaves a rest of 6, which is below 8 and gives the too-big
// message.
Refusal fixedSumRefusal(std::span<const int> numbers, int targetSum) {
  if (!inGroupSizes(numbers)) return std::nullopt;
  const SumBounds& b = kSumBounds[numbers.size() - 1];
  int lowest = b.lowest;
  int total = 0;
  for (int n : numbers) {
    total += n;
    // Only the numbers 1 to 4 index smallOf. Where an entry is 0, the max leaves the bound as it
    // is.
    if (n >= 1 && n <= 4) lowest = std::max(lowest, b.smallOf[static_cast<std::size_t>(n)]);
  }
  const auto rest = static_cast<std::int16_t>(targetSum - total);
  // A rest below the lowest bound means the fixed numbers take too much of the sum. A rest above
  // highest means they take too little.
  if (rest < lowest) return numbersMessage(b.opening, numbers, b.tooBigClosing);
  if (rest > b.highest) return numbersMessage(b.opening, numbers, b.tooSmallClosing);
  return std::nullopt;
}

// Rules run in table order, then each named set in order, then the clause followed by orClause.
// The first match names that set's numbers.
Refusal fixedOddEvenRefusal(std::span<const int> numbers, int oddEvenMode) {
  // Modes outside 0 to 31 refuse nothing, which keeps the shift within 32 bits.
  if (!inGroupSizes(numbers) || oddEvenMode < 0 || oddEvenMode > 31) return std::nullopt;
  const unsigned setting = 1u << oddEvenMode;
  for (const OddEvenRule& rule : kOddEvenRules[numbers.size() - 1])
    for (const std::vector<int>& named : namedSets(numbers, rule.named))
      for (const Clause& c : {rule.clause, rule.orClause})
        if ((c.settings & setting) != 0 && has(named, c.when)) return numbersMessage("「", named, rule.closing);
  return std::nullopt;
}

// A switched-off bound is nullopt and is skipped. The minimum check runs before the maximum check.
Refusal fixedGapRefusal(std::span<const int> numbers, std::optional<int> minGap, std::optional<int> maxGap) {
  if (numbers.size() < 2 || numbers.size() > 4) return std::nullopt;
  constexpr const char* kSubject = "「出目の間隔の最小最大値」の";
  std::vector<int> gaps;
  // Two numbers give one gap, their absolute distance.
  if (numbers.size() == 2) {
    gaps.push_back(std::abs(numbers[0] - numbers[1]));
  } else {
    std::vector<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    // Example: {30, 5, 12} sorts to 5, 12, 30 and gives the gaps 7 and 18.
    for (std::size_t i = 1; i < sorted.size(); ++i) gaps.push_back(sorted[i] - sorted[i - 1]);
  }
  const bool two = numbers.size() == 2;
  if (minGap && std::any_of(gaps.begin(), gaps.end(), [&](int d) { return d < *minGap; }))
    return std::string(kSubject) + (two ? "「最小値を設定する」と「数値の個別設定」との条件が一致しません。"
                                        : "「最小値を設定する」と「数値の個別設定」の数値の条件が一致しません。");
  if (maxGap && std::any_of(gaps.begin(), gaps.end(), [&](int d) { return d > *maxGap; })) {
    if (two) return std::string(kSubject) + "「最大値を設定する」と「数値の個別設定」との条件が一致しません。";
    if (numbers.size() == 3) return std::string(kSubject) + "「最大値を設定する」と「数値の個別設定」の数値の条件が一致しません。";
    // Only a group of four reaches this message.
    return std::string(kSubject) + "「最大値を設定する」の数値の条件が一致しません。";
  }
  return std::nullopt;
}

// --- the two list boxes ----------------------------------------------------------------------------

namespace {

// The values follow the field order of ListMessages, so a reordered field there would shift every
// message.
ListMessages messagesFor(const std::string& subject, std::string empty, int highest, const char* highestText) {
  return {std::move(empty),
          subject + "に２桁より大きい数字は使えません。",
          subject + "に「00」の数字は使えません。",
          subject + "にカンマとカンマの間は２文字の半角数字でなければなりません。",
          subject + "で左側１文字がカンマで始まっています、左側は２文字の数字で始まるようにして下さい。",
          subject + "で右側１文字がカンマで終わっています、右側は２文字の数字で終わるようにして下さい。",
          subject + "で数値を入力する場合は1～9の場合は01または02のようにゼロを足して入力して下さい。",
          subject + "に２桁の数字が" + highestText + "より大きい値はありません。",
          highest};
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Both message sets are built on the first call and then reused. Any kind other than IntervalSums
// gets the excluded box's set.
const ListMessages& listMessages(ListKind kind) {
  static const ListMessages intervalSums = messagesFor(
      "「出目の間隔合計」の「固定複数」", "「出目の間隔合計」で「固定複数」の数値が入力されていません。", 42, "４２");
  static const ListMessages excluded = messagesFor("「除外する出目」", "", 43, "４３");
  return kind == ListKind::IntervalSums ? intervalSums : excluded;
}

bool listIsBlank(std::string_view text) { return text::trim(text).empty(); }

Refusal listShapeRefusal(std::string_view text, ListKind kind) {
  const ListMessages& m = listMessages(kind);
  const std::u16string u = text::toU16(text);
  const bool anyComma = u.find(u',') != std::u16string::npos;
  // Texts longer than three characters whose last three hold no comma are refused. For example,
  // "05,123" ends in "123".
  if (u.size() > 3 && u.substr(u.size() - 3).find(u',') == std::u16string::npos) return m.moreThanTwoDigits;
  // A text of three or more characters with no comma at all, such as "123", holds one over-long
  // entry.
  if (u.size() >= 3 && !anyComma) return m.moreThanTwoDigits;
  // This check runs after the length checks, so "100" is refused as too long, not as "00".
  if (u.find(u"00") != std::u16string::npos) return m.doubleZero;
  return std::nullopt;
}

ListScan scanList(std::string_view text, ListKind kind) {
  ListScan scan;
  const std::u16string u = text::toU16(text);
  // Positions count from 1, so the value 0 can mean that no comma has been seen yet.
  std::size_t lastComma = 0;  // position from 1, 0 before the first comma
  std::u16string entry;
  for (std::size_t i = 1; i <= u.size(); ++i) {
    const char16_t c = u[i - 1];
    if (c == u',') {
      // More than two characters between two commas refuses. For example, in "05,123,", the commas
      // sit at positions 3 and 7, and 7 - 3 = 4 > 3.
      if (lastComma > 0 && i - lastComma > 3) {
        scan.refusal = listMessages(kind).betweenCommas;
        return scan;
      }
      // The first comma is never checked, because no comma stands before it.
      lastComma = i;
      entry.clear();
      continue;
    }
    while (!entry.empty() && entry.back() == u' ') entry.pop_back();
    entry += c;
    // A third character is cut away, and the two-character entry is pushed once more.
    if (entry.size() > 2) entry.resize(2);
    if (entry.size() == 2) scan.entries.push_back(text::fromU16(entry));
  }
  return scan;
}

Refusal listEdgeRefusal(std::string_view text, ListKind kind) {
  const ListMessages& m = listMessages(kind);
  const std::u16string u = text::toU16(text);
  if (!u.empty() && u.front() == u',') return m.startsWithComma;
  if (!u.empty() && u.back() == u',') return m.endsWithComma;
  // This check follows the comma checks. An empty text and a text of one character, such as "5",
  // are both told to add a zero.
  if (u.size() < 2) return m.addZero;
  return std::nullopt;
}

namespace {

bool isTwoDigitEntry(const std::u16string& e) { return e.size() == 2 && isDigit(e[0]) && isDigit(e[1]); }

}  // namespace

Refusal listEntryRefusal(std::string_view text, ListKind kind) {
  const ListMessages& m = listMessages(kind);
  for (const std::string& part : text::split(text, ",")) {
    const std::u16string e = text::toU16(part);
    if (isTwoDigitEntry(e)) continue;
    // Stops at the first bad entry. A single digit such as "4" gets addZero, and anything else
    // gets betweenCommas.
    return e.size() == 1 && isDigit(e[0]) ? m.addZero : m.betweenCommas;
  }
  return std::nullopt;
}

bool allTwoDigitEntries(std::string_view text) {
  const std::vector<std::string> parts = text::split(text, ",");
  return std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return isTwoDigitEntry(text::toU16(p)); });
}

Refusal listBoundRefusal(std::span<const std::string> sortedEntries, ListKind kind) {
  const ListMessages& m = listMessages(kind);
  for (const std::string& e : sortedEntries)
    if (!e.empty() && num::val(e) > m.highest) return m.bound;
  return std::nullopt;
}

// --- the draw before the predicted one ----------------------------------------------------------------

std::string previousDrawText(std::string_view daySet, std::string_view newestDay, std::string_view newestNumbers,
                             std::string_view previousDay, std::string_view previousNumbers,
                             const std::function<std::string()>& thirdDraw) {
  // A table that lists both days returns the newest draw, whatever its day.
  if (daySet == "月木データ") return std::string(newestNumbers);
  // Any day set other than "月データ" is treated as Thursday's.
  const std::string_view day = daySet == "月データ" ? "月" : "木";
  if (newestDay == day) return std::string(newestNumbers);
  if (previousDay == day) return std::string(previousNumbers);
  // Called only when neither of the two newest draws fell on the day.
  return thirdDraw();
}

}  // namespace kz::count_window
