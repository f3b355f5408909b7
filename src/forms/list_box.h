// List boxes and combo boxes. The windows use hidden list boxes as data stores of tens of
// thousands of items, so items live in a chunked sequence: reading by index, inserting and
// removing anywhere stay cheap, and walking the list by increasing index is O(1) per step.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"
#include "forms/controls.h"

namespace kz::forms {

// A sequence of (text, item data) in blocks of bounded size.
class ItemList {
 public:
  struct Item {
    std::string text;
    std::int32_t data = 0;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Item& at(std::size_t i) const;
  Item& at(std::size_t i);
  void insert(std::size_t i, std::string text, std::int32_t data = 0);
  void erase(std::size_t i);
  void clear();
  // Position after the last item that does not sort after `text` (the list is sorted).
  std::size_t upperBound(std::string_view text) const;

 private:
  struct Pos {
    std::size_t block, offset;
  };
  Pos locate(std::size_t i) const;
  void forgetCache() const { cacheBlock_ = 0, cacheStart_ = 0; }

  std::vector<std::vector<Item>> blocks_;
  std::size_t size_ = 0;
  mutable std::size_t cacheBlock_ = 0, cacheStart_ = 0;  // start index of cacheBlock_
};

// How sorted lists order their items: as text, letters without regard to case, so "100"
// comes before "21".
int compareItems(std::string_view a, std::string_view b);

// Items, selection and scrolling shared by list boxes and combo boxes.
class ListControl : public Control {
 public:
  int listCount() const { return static_cast<int>(items_.size()); }
  // The item's text; "" for an index outside the list.
  std::string list(int i) const;
  // i == ListCount appends; below it replaces the text in place, also in a sorted list
  // (no re-sorting); other indices are ignored.
  void setList(int i, std::string_view text);
  // Adds at `index` (-1: at the end, or in sorted position when Sorted).
  void addItem(std::string_view text, int index = -1);
  void removeItem(int index);
  void clear();
  int itemData(int i) const;
  void setItemData(int i, int value);
  int newIndex() const { return newIndex_; }  // where the last AddItem put its item
  int listIndex() const { return listIndex_; }
  // -1 selects nothing. A change fires Click (combo boxes also take the item's text).
  void setListIndex(int i);
  int topIndex() const { return topIndex_; }
  void setTopIndex(int i);
  bool sorted() const { return sorted_; }
  void setSorted(bool b);  // sorts the present items too
  bool selected(int i) const { return i >= 0 && i == listIndex_; }
  void setSelected(int i, bool b);
  const ItemList& items() const { return items_; }

 protected:
  explicit ListControl(ControlType type);
  // The selection moved to listIndex() by code or by the user: fire Click.
  virtual void selectionChanged() = 0;
  // Moves the selection without events (the selected item was removed or shifted).
  void moveSelectionQuietly(int i);

 private:
  friend struct InputAccess;
  ItemList items_;
  int listIndex_ = -1;
  int topIndex_ = 0;
  int newIndex_ = -1;
  bool sorted_ = false;
};

// List box. Text is the selected item's text.
class ListBox : public ListControl {
 public:
  ListBox();
  std::string text() const { return list(listIndex()); }

 private:
  void selectionChanged() override;
};

// Combo box: Style 0 editable (text may be any text), 2 drop-down list (text is an item).
// Setting ListIndex shows that item's text and fires Click; setting Text fires Change and
// selects the item with exactly that text, if any, without Click. As in a text box, text its
// own handlers set while they take a user's edit joins that edit's undo step.
class ComboBox : public ListControl {
 public:
  ComboBox();
  const std::string& text() const { return edit_.text(); }
  void setText(std::string_view text);
  int selStart() const { return edit_.selStart(); }
  void setSelStart(int v);
  int selLength() const { return edit_.selLength(); }
  void setSelLength(int v);
  std::string selText() const { return edit_.selText(); }
  int maxLength() const { return maxLength_; }
  void setMaxLength(int n);
  bool locked() const { return locked_; }
  void setLocked(bool b);
  const TextEdit& edit() const { return edit_; }

 private:
  friend struct InputAccess;
  void selectionChanged() override;
  void userReplace(int start, int count, std::string_view insert, EditKind kind);
  void userReplay(bool redo);
  void edited(bool changed);
  int findExact(std::string_view text) const;
  TextEdit edit_;
  int answering_ = 0;  // a user's edit is being taken: its handlers' text joins its undo step
  int maxLength_ = 0;
  bool locked_ = false;
};

}  // namespace kz::forms
