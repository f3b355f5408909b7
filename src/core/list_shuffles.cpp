#include "core/list_shuffles.h"

#include <bit>
#include <optional>

#include "core/random_stirring.h"
#include "core/state.h"
#include "core/window_access.h"
#include "forms/list_box.h"
#include "forms/runtime.h"
#include "platform/numbers.h"
#include "platform/services.h"

namespace kz {

namespace {

enum class Outcome { Done, Quit, Failed };

// Re-resolved after every pump: a handler that ran meanwhile may have unloaded the window.
forms::ListBox& poolList(std::string_view id) { return core::windowList(kShuffleFormName, id); }

bool quitRequested() { return g.gQuitRequested == 1; }

// Every item as a 16-bit integer, read as the windows convert a list item into an integer
// variable: the whole text must be a number, rounded half to even; nullopt otherwise.
std::optional<std::vector<std::int16_t>> readValues(std::string_view id) {
  const forms::ListBox& list = poolList(id);
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(list.listCount()));
  for (int i = 0; i < list.listCount(); ++i) {
    const auto number = num::strict(list.list(i));
    const auto value = number ? num::toInt16(*number) : std::nullopt;
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// One pump per item, as each pass over the items does; false once a quit is requested.
bool pumpPerItem(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    forms::doEvents();
    if (quitRequested()) return false;
  }
  return true;
}

// The list is rewritten in one piece after the pumps, so that it is never seen half written
// and a quit leaves it whole.
void writeList(std::string_view id, const std::vector<std::int16_t>& values) {
  forms::ListBox& list = poolList(id);
  list.clear();
  for (const std::int16_t v : values) list.addItem(num::str(static_cast<std::int64_t>(v)));
}

// The k-th of the items not yet taken (k from 1), in O(log n): a Fenwick tree of counts.
class RemainingItems {
 public:
  explicit RemainingItems(std::size_t n) : tree_(n + 1, 0) {
    for (std::size_t i = 1; i <= n; ++i) {
      tree_[i] += 1;
      if (const std::size_t up = i + (i & (~i + 1)); up <= n) tree_[up] += tree_[i];
    }
  }
  // The 0-based position of the k-th remaining item, which is then taken out.
  std::size_t take(std::size_t k) {
    const std::size_t n = tree_.size() - 1;
    std::size_t pos = 0;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
      if (pos + step <= n && tree_[pos + step] < k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    for (std::size_t i = pos + 1; i <= n; i += i & (~i + 1)) tree_[i] -= 1;
    return pos;
  }

 private:
  std::vector<std::size_t> tree_;
};

Outcome randomDraw(std::string_view id) {
  if (poolList(id).listCount() < 2) return Outcome::Done;
  const auto values = readValues(id);
  if (!values) return Outcome::Failed;

  forms::doEvents();
  const auto drawn = randomDrawOrder(*values, {forms::doEvents, prcReseedRandom, quitRequested});
  if (!drawn) return Outcome::Quit;
  writeList(id, *drawn);
  return Outcome::Done;
}

Outcome riffle(std::string_view id) {
  if (poolList(id).listCount() < 2) return Outcome::Done;
  auto values = readValues(id);
  if (!values) return Outcome::Failed;

  for (int pass = 0; pass < 10; ++pass) {
    forms::doEvents();
    if (!pumpPerItem(values->size())) return Outcome::Quit;
    *values = riffleOnce(*values);
  }
  if (!pumpPerItem(values->size())) return Outcome::Quit;
  writeList(id, *values);
  return Outcome::Done;
}

void endOnFailure(std::string_view message) {
  if (const auto& close = moduleHooks().closeWaitWindow) close();
  if (!quitRequested()) forms::msgBox(message, forms::kWarning);
  if (const auto& end = moduleHooks().endProgram) end();
}

void shuffleLists(std::span<const std::string_view> lists, Outcome (*method)(std::string_view),
                  std::string_view failureMessage) {
  for (const std::string_view id : lists) {
    const Outcome outcome = method(id);
    if (outcome == Outcome::Failed) {
      endOnFailure(failureMessage);
      return;
    }
    if (outcome == Outcome::Quit || quitRequested()) return;
  }
}

}  // namespace

std::optional<std::vector<std::int16_t>> randomDrawOrder(std::span<const std::int16_t> items,
                                                         const RandomWalk& walk) {
  Random& random = *services().random;
  RemainingItems remaining(items.size());
  std::vector<std::int16_t> drawn;
  drawn.reserve(items.size());
  for (std::size_t left = items.size(); left > 0; --left) {
    walk.pumpOnce();
    if (walk.isStopped()) return std::nullopt;
    walk.stirOnce();
    random.reseedFromTimer();
    const auto k = static_cast<std::size_t>(random.between1And(static_cast<std::int64_t>(left)));
    drawn.push_back(items[remaining.take(k)]);
  }
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    walk.pumpOnce();
    if (walk.isStopped()) return std::nullopt;
  }
  return drawn;
}

std::vector<std::int16_t> riffleOnce(std::span<const std::int16_t> items) {
  const std::size_t half = items.size() / 2;
  std::vector<std::int16_t> out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < half; ++i) {
    out.push_back(items[i]);
    out.push_back(items[half + i]);
  }
  if (items.size() % 2 == 1) out.push_back(items.back());
  return out;
}

void prcShuffleRandomDraw() {
  shuffleLists({&kNumberPoolList, 1}, randomDraw, "シャッフル2エラー、終了します。");
}

void prcShuffleRiffle() { shuffleLists({&kNumberPoolList, 1}, riffle, "シャッフル3エラー、終了します。"); }

void prcShuffleAllListsRandomDraw() {
  shuffleLists(kSumPoolLists, randomDraw, "シャッフル中にエラーしました。終了します。");
}

void prcShuffleAllListsRiffle() {
  shuffleLists(kSumPoolLists, riffle, "シャッフル4中にエラーしました。終了します。");
}

const char* shuffleMethodToolTip(int method) {
  return method == 0 ? "タイミングによる完全ランダムなシャッフルです" : "タイミングに関係なく回数について重要なシャッフルです";
}

}  // namespace kz
