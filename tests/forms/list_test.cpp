// List boxes and combo boxes: sorted order, writes by index, selection bookkeeping, the
// chunked item store, and lazy front-end notification.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "demo_forms.h"

namespace kz::forms::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Collects every item by index so a whole list can be compared at once.
std::vector<std::string> itemsOf(const ListControl& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.listCount(); ++i) out.push_back(l.list(i));
  return out;
}

// Items compare as text ignoring case, so "100" sorts before "21" and "5". "B" equals "b", and
// because it was added after it, it lands last at index 6.
TEST_F(FormsTest, ASortedListOrdersItemsAsTextWithoutRegardToCase) {
  ListBox& l = *demo().List1;
  for (const char* item : {"21", "100", "b", "A", "a2", "5", "B"}) l.addItem(item);
  EXPECT_THAT(itemsOf(l), ElementsAre("100", "21", "5", "A", "a2", "b", "B"));
  EXPECT_EQ(l.newIndex(), 6) << "an equal item goes after the ones already there";
}

// With three items, index 3 is one past the end, so the write appends. Reads outside the list
// return an empty string.
TEST_F(FormsTest, WritingAnItemByIndexAppendsAtTheEndOrReplacesInPlaceWithoutResorting) {
  ListBox& l = *demo().List1;
  for (const char* item : {"10", "20", "30"}) l.addItem(item);
  l.setList(3, "05");  // appends, even in a sorted list
  l.setList(0, "99");  // replaces in place
  l.setList(7, "xx");  // beyond the end: ignored
  l.setList(-1, "xx");
  EXPECT_THAT(itemsOf(l), ElementsAre("99", "20", "30", "05"));
  EXPECT_EQ(l.list(4), "");
  EXPECT_EQ(l.list(-1), "");
  l.addItem("15", 1);  // an explicit index is obeyed
  EXPECT_THAT(itemsOf(l), ElementsAre("99", "15", "20", "30", "05"));
}

// Selection "c" starts at index 2. Removing index 0 moves it to 1, and inserting at 0 moves it
// back to 2; neither shift logs a Click. Removing the selected item itself clears the selection to
// -1. Only the explicit setListIndex(0) logs a Click.
TEST_F(FormsTest, RemovingAndInsertingKeepTheSelectionOnItsItemWithoutClicks) {
  frmDemo& f = demo();
  ListBox& l = *f.List2;
  for (const char* item : {"a", "b", "c", "d"}) l.addItem(item);
  l.setListIndex(2);
  f.log.clear();
  l.removeItem(0);
  EXPECT_EQ(l.listIndex(), 1);
  EXPECT_EQ(l.text(), "c");
  l.addItem("z", 0);
  EXPECT_EQ(l.listIndex(), 2);
  l.removeItem(2);
  EXPECT_EQ(l.listIndex(), -1);
  l.setListIndex(0);
  l.clear();
  EXPECT_EQ(l.listIndex(), -1);
  EXPECT_EQ(l.listCount(), 0);
  EXPECT_THAT(f.log, ElementsAre("List2.Click:0"));
  l.setListIndex(0);  // out of range: ignored
  EXPECT_EQ(l.listIndex(), -1);
}

// In the sorted list "a" is inserted before "b", so b's data moves with it from index 0 to 1, and
// back to 0 after the removal.
TEST_F(FormsTest, ItemDataFollowsItsItem) {
  ListBox& l = *demo().List1;
  l.addItem("b");
  l.setItemData(l.newIndex(), 2);
  l.addItem("a");
  l.setItemData(l.newIndex(), 1);
  EXPECT_EQ(l.itemData(0), 1);
  EXPECT_EQ(l.itemData(1), 2);
  l.removeItem(0);
  EXPECT_EQ(l.itemData(0), 2);
}

// Setting text that matches an item selects it and logs only a Change. Text with no match
// deselects. Choosing an index logs a Click and sets the text to that item.
TEST_F(FormsTest, AComboBoxTextSelectsItsItemQuietlyAndAChosenItemShowsItsText) {
  frmDemo& f = demo();
  ComboBox& c = *f.Combo1;
  c.addItem("一つ");
  c.addItem("二つ");
  f.log.clear();
  c.setText("二つ");
  EXPECT_EQ(c.listIndex(), 1);
  c.setText("三つ");
  EXPECT_EQ(c.listIndex(), -1);
  c.setListIndex(0);
  EXPECT_EQ(c.text(), "一つ");
  EXPECT_THAT(f.log, ElementsAre("Combo1.Change:二つ", "Combo1.Change:三つ", "Combo1.Click:一つ"));
}

// The chunked store behaves exactly like a plain vector under random edits: growing to many
// blocks (splits), mixed edits, then shrinking to nothing (merges, empty blocks).
TEST(ItemListTest, MatchesAVectorUnderRandomInsertsRemovesAndReads) {
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    ItemList items;
    std::vector<int> model;  // the texts are the decimal numbers in the model
    auto insertAnywhere = [&](int value) {
      // The modulus is size + 1, so at can equal size and the insert appends.
      const std::size_t at = rng() % (model.size() + 1);
      items.insert(at, std::to_string(value));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), value);
    };
    auto eraseAnywhere = [&] {
      // This modulus is never zero here: after 8000 inserts, at most 4000 erases leave at least
      // 4000 items, and the final loop checks for emptiness first.
      const std::size_t at = rng() % model.size();
      items.erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    };
    auto sameAt = [&](std::size_t at) { return items.at(at).text == std::to_string(model[at]); };
    for (int step = 0; step < 8000; ++step) insertAnywhere(step);
    for (int step = 0; step < 4000; ++step) {
      const unsigned op = rng() % 3;
      if (op == 0) {
        insertAnywhere(step);
      } else if (op == 1) {
        eraseAnywhere();
      } else {
        ASSERT_TRUE(sameAt(rng() % model.size()));
      }
    }
    ASSERT_EQ(items.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_TRUE(sameAt(i));  // forwards
    for (std::size_t i = model.size(); i-- > 0;) ASSERT_TRUE(sameAt(i));     // backwards
    // Erasing until empty drives the store through merges and empty blocks, with a random read
    // after each erase while any item remains.
    while (!model.empty()) {
      eraseAnywhere();
      if (!model.empty()) {
        ASSERT_TRUE(sameAt(rng() % model.size()));
      }
    }
    EXPECT_TRUE(items.empty());
    // The emptied store must still accept an insert.
    items.insert(0, "again");
    EXPECT_EQ(items.at(0).text, "again");
  }
}

// upperBound returns the position after every equal item, so equal texts keep their insertion
// order. That is exactly what stable_sort with compareItems gives. Values below 3000 drawn 5000
// times guarantee duplicates, and every third text is prefixed with "k".
TEST(ItemListTest, SortedInsertionAgreesWithAStableSortAcrossManyBlocks) {
  std::mt19937 rng(7);
  ItemList items;
  std::vector<std::string> all;
  for (int i = 0; i < 5000; ++i) {
    std::string text = std::to_string(rng() % 3000);
    if (i % 3 == 0) text = "k" + text;
    items.insert(items.upperBound(text), text);
    all.push_back(text);
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return compareItems(a, b) < 0; });
  ASSERT_EQ(items.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(items.at(i).text, all[i]);
}

// 1000 adds, one write and one removal raise the revision by 1002. Only the first of these
// notifies the front end until contentSynced is called; after that, clear notifies again.
TEST_F(FormsTest, ListContentChangesReachTheFrontEndOnceUntilItHasSynced) {
  frmDemo& f = demo();
  f.load();
  ListBox& l = *f.List2;
  const auto before = l.contentRevision();
  for (int i = 0; i < 1000; ++i) l.addItem(std::to_string(i));
  l.setList(3, "x");
  l.removeItem(0);
  EXPECT_EQ(ui.changeCount(Prop::Items), 1u);
  EXPECT_EQ(l.contentRevision(), before + 1002);
  l.contentSynced();
  l.clear();
  EXPECT_EQ(ui.changeCount(Prop::Items), 2u);
}

// Nine rows fit. Selecting 30 scrolls it to the bottom row: 30 − 9 + 1 = 22. Selecting 5, which is
// above the top, makes it the top row. A top index of 1000 is limited to 49, the last item.
TEST_F(FormsTest, SettingTheSelectionScrollsItIntoView) {
  ListBox& l = *demo().List2;  // 1800 twips high: 9 rows
  for (int i = 0; i < 50; ++i) l.addItem(std::to_string(i));
  l.setListIndex(30);
  EXPECT_EQ(l.topIndex(), 22);
  l.setListIndex(5);
  EXPECT_EQ(l.topIndex(), 5);
  l.setTopIndex(1000);
  EXPECT_EQ(l.topIndex(), 49);
}

}  // namespace
}  // namespace kz::forms::test
