/*
 * Keeps list items in ItemList, a vector of blocks of at most 512 items, with a cached block and
 * start index so that reads at increasing indices step block by block. Inserts split a block that
 * overflows, and erases drop empty blocks or merge small ones into the next. ListControl adds
 * selection, scrolling, sorting and NewIndex on top of that store, and moveSelectionQuietly keeps
 * the selection on the same item as others come and go, with no Click. Setting ListIndex calls the
 * virtual selectionChanged: ListBox fires Click, and ComboBox also copies the item's text.
 * ComboBox text edits re-select the exactly matching item without Click and fire Change.
 */
#include "forms/list_box.h"

#include <algorithm>
#include <iterator>

#include "forms/form.h"
#include "platform/text.h"

namespace kz::forms {

// --- ItemList ------------------------------------------------------------------------------------

namespace {
// A middle insert that takes a block past this size splits it in half: 513 items become 256 and
// 257.
constexpr std::size_t kMaxBlock = 512;   // a block splits beyond this
// After an erase, a block under this size takes in the next block only when their sum stays within
// kMaxBlock, so a merge never forces a split.
constexpr std::size_t kMinBlock = 64;    // a block this small merges with its successor when it fits
}  // namespace

int compareItems(std::string_view a, std::string_view b) { return text::compareText(a, b); }

// Maps an index to (block, offset) by walking from the cached block. Requires i < size_; otherwise
// the forward walk runs past the last block. Example with three blocks of 512 and the cache at
// block 2 (start 1024): i = 700 steps back once to block 1 (start 512) and gives offset 188.
ItemList::Pos ItemList::locate(std::size_t i) const {
  std::size_t b = cacheBlock_, start = cacheStart_;
  // A stale cache, or an index below half the cached start, restarts at block 0. For example,
  // cache start 1024 with i = 300 walks forward from 0.
  if (b >= blocks_.size() || i < start / 2) b = 0, start = 0;
  while (i < start) start -= blocks_[--b].size();
  while (i >= start + blocks_[b].size()) start += blocks_[b++].size();
  cacheBlock_ = b, cacheStart_ = start;
  return {b, i - start};
}

const ItemList::Item& ItemList::at(std::size_t i) const {
  const Pos p = locate(i);
  return blocks_[p.block][p.offset];
}

ItemList::Item& ItemList::at(std::size_t i) {
  const Pos p = locate(i);
  return blocks_[p.block][p.offset];
}

void ItemList::insert(std::size_t i, std::string text, std::int32_t data) {
  if (i > size_) i = size_;
  Pos p;
  if (i == size_) {
    // Appending fills blocks completely: lists are mostly built by appending.
    if (blocks_.empty() || blocks_.back().size() >= kMaxBlock) blocks_.emplace_back().reserve(kMaxBlock);
    p = {blocks_.size() - 1, blocks_.back().size()};
  } else {
    p = locate(i);
  }
  auto& block = blocks_[p.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), Item{std::move(text), data});
  ++size_;
  if (block.size() > kMaxBlock) {
    const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
    std::vector<Item> tail(std::make_move_iterator(half), std::make_move_iterator(block.end()));
    block.erase(half, block.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block) + 1, std::move(tail));
  }
  // A cached block after this one now has another index (after a split) or starts one item later.
  // The block itself and earlier ones keep their start.
  if (cacheBlock_ > p.block) forgetCache();
}

void ItemList::erase(std::size_t i) {
  if (i >= size_) return;
  const Pos p = locate(i);
  auto& block = blocks_[p.block];
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
  --size_;
  // Empty blocks are never kept, and upperBound relies on this when it reads each block's back().
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block));
    forgetCache();
    return;
  }
  // Example: a block left with 63 items and a next block of 400 merge into 463. With a next block
  // of 460 the sum would be 523, so both stay.
  if (block.size() < kMinBlock && p.block + 1 < blocks_.size() &&
      block.size() + blocks_[p.block + 1].size() <= kMaxBlock) {
    auto& next = blocks_[p.block + 1];
    block.insert(block.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(p.block) + 1);
  }
  if (cacheBlock_ > p.block) forgetCache();
}

void ItemList::clear() {
  blocks_.clear();
  size_ = 0;
  forgetCache();
}

// Items comparing equal to the text stay before the result, so a sorted insert goes after its
// equals. An empty list, or text that sorts after every item, gives size_.
std::size_t ItemList::upperBound(std::string_view text) const {
  // First block whose last item sorts after the text, then the place inside it.
  std::size_t lo = 0, hi = blocks_.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (compareItems(blocks_[mid].back().text, text) > 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo == blocks_.size()) return size_;
  std::size_t start = 0;
  for (std::size_t b = 0; b < lo; ++b) start += blocks_[b].size();
  const auto& block = blocks_[lo];
  const auto it = std::upper_bound(block.begin(), block.end(), text,
                                   [](std::string_view t, const Item& item) { return compareItems(t, item.text) < 0; });
  return start + static_cast<std::size_t>(it - block.begin());
}

// --- ListControl -----------------------------------------------------------------------------------

ListControl::ListControl(ControlType type) : Control(type) {
  initLook(colors::kWindowBackground, colors::kWindowText);
}

std::string ListControl::list(int i) const {
  return i >= 0 && i < listCount() ? items_.at(static_cast<std::size_t>(i)).text : std::string();
}

void ListControl::setList(int i, std::string_view text) {
  // Unlike addItem, appending here leaves NewIndex and sorted order alone.
  if (!live() || i < 0 || i > listCount()) return;
  if (i == listCount()) {
    items_.insert(static_cast<std::size_t>(i), std::string(text));
  } else {
    auto& item = items_.at(static_cast<std::size_t>(i));
    // Unchanged text returns before contentChanged, so nothing is notified.
    if (item.text == text) return;
    item.text = text;
  }
  contentChanged(Prop::Items);
}

void ListControl::addItem(std::string_view text, int index) {
  if (!live() || index > listCount()) return;
  // Any negative index takes the default place.
  const std::size_t pos = index >= 0 ? static_cast<std::size_t>(index)
                          : sorted_  ? items_.upperBound(text)
                                     : items_.size();
  items_.insert(pos, std::string(text));
  newIndex_ = static_cast<int>(pos);
  // Example: with item 3 selected, an insert at 3 moves the selection to 4, which is still the
  // same item. No selection (-1) never moves, since pos is never negative.
  if (listIndex_ >= newIndex_) moveSelectionQuietly(listIndex_ + 1);  // the selected item moved down
  contentChanged(Prop::Items);
}

void ListControl::removeItem(int index) {
  if (!live() || index < 0 || index >= listCount()) return;
  items_.erase(static_cast<std::size_t>(index));
  // Neither branch fires Click.
  if (index == listIndex_)
    moveSelectionQuietly(-1);
  else if (index < listIndex_)
    moveSelectionQuietly(listIndex_ - 1);
  // Example: 5 items with TopIndex 4; after a removal 4 items remain, so TopIndex becomes 3.
  if (topIndex_ > 0 && topIndex_ >= listCount()) {
    topIndex_ = std::max(listCount() - 1, 0);
    notify(Prop::TopIndex);
  }
  contentChanged(Prop::Items);
}

void ListControl::clear() {
  // Nothing to clear, so it returns before any notification.
  if (!live() || (items_.empty() && listIndex_ < 0)) return;
  items_.clear();
  newIndex_ = -1;
  moveSelectionQuietly(-1);
  if (topIndex_ != 0) {
    topIndex_ = 0;
    notify(Prop::TopIndex);
  }
  contentChanged(Prop::Items);
}

int ListControl::itemData(int i) const {
  return i >= 0 && i < listCount() ? items_.at(static_cast<std::size_t>(i)).data : 0;
}

void ListControl::setItemData(int i, int value) {
  if (!live() || i < 0 || i >= listCount()) return;
  items_.at(static_cast<std::size_t>(i)).data = value;
}

// Notifies ListIndex without selectionChanged, so there is no Click and, in a combo box, no text
// copy.
void ListControl::moveSelectionQuietly(int i) {
  if (listIndex_ == i) return;
  listIndex_ = i;
  notify(Prop::ListIndex);
}

void ListControl::setListIndex(int i) {
  // Reselecting the present index is ignored, so no second Click fires.
  if (!live() || i < -1 || i >= listCount() || i == listIndex_) return;
  listIndex_ = i;
  // Keep the selected row in view, as the list does on screen (rows of 180 twips).
  if (i >= 0) {
    // Example: Height 1000 gives (940)/180 = 5 rows. With TopIndex 0, selecting 7 sets TopIndex 3
    // so rows 3 to 7 show, and selecting 2 keeps 0.
    const int rows = std::max(1, (height() - 60) / 180);
    const int top = i < topIndex_ ? i : i >= topIndex_ + rows ? i - rows + 1 : topIndex_;
    // Only list boxes scroll here; a combo box's TopIndex stays.
    if (top != topIndex_ && type() == ControlType::ListBox) {
      topIndex_ = top;
      notify(Prop::TopIndex);
    }
  }
  notify(Prop::ListIndex);
  // listIndex_ is already set, so the override reads the new selection.
  selectionChanged();
}

void ListControl::setTopIndex(int i) {
  if (!live()) return;
  // Example: with 10 items, 25 clamps to 9; an empty list clamps every value to 0.
  i = std::clamp(i, 0, std::max(listCount() - 1, 0));
  if (change(topIndex_, i)) notify(Prop::TopIndex);
}

void ListControl::setSorted(bool b) {
  // Only turning Sorted on reorders, and only with two or more items.
  if (!change(sorted_, b) || !b || items_.size() < 2) return;
  std::vector<ItemList::Item> all;
  all.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) all.push_back(std::move(items_.at(i)));
  // stable_sort keeps items that compare equal in their present order.
  std::stable_sort(all.begin(), all.end(),
                   [](const ItemList::Item& a, const ItemList::Item& b) { return compareItems(a.text, b.text) < 0; });
  items_.clear();
  for (auto& item : all) items_.insert(items_.size(), std::move(item.text), item.data);
  // Indices have moved, so the selection is dropped without Click.
  moveSelectionQuietly(-1);
  contentChanged(Prop::Items);
}

void ListControl::setSelected(int i, bool b) {
  // Deselecting only acts on the selected item.
  if (b)
    setListIndex(i);
  else if (i == listIndex_)
    setListIndex(-1);
}

// --- ListBox ---------------------------------------------------------------------------------------

ListBox::ListBox() : ListControl(ControlType::ListBox) {}

void ListBox::selectionChanged() { fire(Event::Click); }

// --- ComboBox --------------------------------------------------------------------------------------

ComboBox::ComboBox() : ListControl(ControlType::ComboBox) {}

// Uses an exact comparison, not compareItems. The first match wins, and -1 means no match.
int ComboBox::findExact(std::string_view text) const {
  const auto& all = items();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all.at(i).text == text) return static_cast<int>(i);
  return -1;
}

void ComboBox::setText(std::string_view text) {
  if (!live()) return;
  // Text that matches no item is ignored. A match selects through setListIndex, whose
  // selectionChanged copies the text and fires Click.
  if (style() == 2) {  // a drop-down list shows items only
    const int k = findExact(text);
    if (k >= 0) setListIndex(k);
    return;
  }
  if (edit_.text() == text) return;
  if (answering_)
    edit_.answerText(text);
  else
    edit_.assign(std::string(text), 0, 0);
  // Selects the exactly matching item, or none, without Click.
  moveSelectionQuietly(findExact(text));
  notify(Prop::Text);
  notify(Prop::Selection);
  fire(Event::Change);
}

void ComboBox::userReplace(int start, int count, std::string_view insert, EditKind kind) {
  if (!live()) return;
  const Answering answering(answering_, edit_.history());
  edited(edit_.edit(start, count, insert, kind, false));
}

void ComboBox::userReplay(bool redo) {
  if (!live()) return;
  const Answering answering(answering_, edit_.history());
  edited(edit_.replay(redo));
}

void ComboBox::edited(bool changed) {
  // Selection is notified even when the text did not change.
  notify(Prop::Selection);
  if (!changed) return;
  moveSelectionQuietly(findExact(edit_.text()));
  notify(Prop::Text);
  fire(Event::Change);
}

void ComboBox::selectionChanged() {
  // The box shows the chosen item (none: empty); no Change for this.
  if (answering_)
    edit_.answerText(list(listIndex()));
  else
    edit_.assign(list(listIndex()), 0, 0);
  notify(Prop::Text);
  fire(Event::Click);
}

void ComboBox::setSelStart(int v) {
  if (!live()) return;
  // Collapses the selection to length 0 at v; setSelLength keeps the start.
  edit_.select(v, 0);
  notify(Prop::Selection);
}

void ComboBox::setSelLength(int v) {
  if (!live()) return;
  edit_.select(edit_.selStart(), v);
  notify(Prop::Selection);
}

void ComboBox::setMaxLength(int n) {
  if (change(maxLength_, std::max(n, 0))) notify(Prop::Editing);
}

void ComboBox::setLocked(bool b) {
  if (change(locked_, b)) notify(Prop::Editing);
}

}  // namespace kz::forms
