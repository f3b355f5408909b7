#include "forms/text_history.h"

#include <algorithm>

#include "platform/text.h"

namespace kz::forms {

namespace {
int unitsOf(std::string_view s) { return static_cast<int>(text::len(s)); }
}  // namespace

void TextHistory::clear() {
  steps_.clear();
  done_ = 0;
  breakLine_ = -1;
  bytes_ = 0;
  separated_ = false;
  groupStarted_ = false;
  pushed_ = false;
  joined_ = false;
}

TextHistory::Step& TextHistory::push(Edit& e, int removedUnits, int insertedUnits) {
  Step& s = steps_.emplace_back();
  s.start = e.start;
  s.removedUnits = removedUnits;
  s.insertedUnits = insertedUnits;
  bytes_ += e.removed.size() + e.inserted.size();
  s.removed = std::move(e.removed);
  s.inserted = std::move(e.inserted);
  done_ = steps_.size();
  return s;
}

// The step's replacement widened by an edit that touches it: text taken out before or after
// what it took out, text inserted after what it inserted.
void TextHistory::grow(Step& s, std::string_view removedBefore, std::string_view removedAfter,
                       std::string_view inserted, int removedUnits, int insertedUnits) {
  if (!removedBefore.empty()) s.removed.insert(0, removedBefore);
  s.removed += removedAfter;
  s.inserted += inserted;
  s.removedUnits += removedUnits;
  s.insertedUnits += insertedUnits;
  bytes_ += removedBefore.size() + removedAfter.size() + inserted.size();
}

void TextHistory::record(Edit e) {
  // A new edit ends what could be redone.
  while (steps_.size() > done_) {
    bytes_ -= steps_.back().removed.size() + steps_.back().inserted.size();
    steps_.pop_back();
  }
  pushed_ = false;
  const int removedUnits = unitsOf(e.removed), insertedUnits = unitsOf(e.inserted);
  if (removedUnits == 0 && insertedUnits == 0) return;
  const std::size_t before = steps_.size();
  // The line the last typed break began moves with the text before it; an edit of the break
  // itself forgets it.
  if (e.start < breakLine_)
    breakLine_ = e.start + removedUnits > breakLine_ - 2 ? -1 : breakLine_ + insertedUnits - removedUnits;
  if (e.kind == EditKind::LineBreak) breakLine_ = e.start + insertedUnits;
  if (multiLine_)
    recordMultiLine(e, removedUnits, insertedUnits);
  else
    recordOneLine(e, removedUnits, insertedUnits);
  pushed_ = steps_.size() > before;
  bound();
}

void TextHistory::recordMultiLine(Edit& e, int removedUnits, int insertedUnits) {
  Step* top = done_ > 0 ? &steps_[done_ - 1] : nullptr;
  const auto inserting = [&](Step& s) {
    if (insertedUnits == 0) return;
    insertedTotal_ += static_cast<std::uint64_t>(insertedUnits);
    s.insertedEnd = insertedTotal_;
    s.last = Last::Inserted;
  };
  // A group's later edits go on from where its first left off.
  if (group_ > 0 && groupStarted_ && top && top->block && e.start == top->start + top->insertedUnits) {
    grow(*top, {}, e.removed, e.inserted, removedUnits, insertedUnits);
    inserting(*top);
    return;
  }
  const bool typing = group_ == 0 && e.kind == EditKind::Typed && removedUnits == 0;
  // A line break taken out is a step of its own, as the text document keeps it (a block
  // removed, not characters): no deletion joins it, nor it a deletion.
  const bool lineBreak = e.removed == "\r\n" || e.removed == "\n" || e.removed == "\r";
  const bool deleting =
      group_ == 0 && !lineBreak && (e.kind == EditKind::Backspace || e.kind == EditKind::Delete);
  if (typing && top && top->last == Last::Inserted && e.start == top->start + top->insertedUnits &&
      top->insertedEnd == insertedTotal_) {
    grow(*top, {}, {}, e.inserted, 0, insertedUnits);
    inserting(*top);
    return;
  }
  if (deleting && top && top->last == Last::Removed && !top->block && top->insertedUnits == 0) {
    if (e.start == top->start) return grow(*top, {}, e.removed, {}, removedUnits, 0);
    if (e.start + removedUnits == top->start) {
      top->start = e.start;
      return grow(*top, e.removed, {}, {}, removedUnits, 0);
    }
  }
  // Enter on an empty line leaves a step of its own before its line break that changes
  // nothing, as the desktop's box keeps one (the empty line's format).
  const bool mark = e.kind == EditKind::LineBreak && removedUnits == 0 && e.emptyLine && group_ == 0;
  if (mark) {
    Edit nothing;
    nothing.start = e.start;
    push(nothing, 0, 0).block = true;
  }
  Step& s = push(e, removedUnits, insertedUnits);
  s.marked = mark;
  s.block = !typing && !deleting;
  s.last = removedUnits > 0 ? Last::Removed : Last::Nothing;
  inserting(s);
  if (e.kind == EditKind::LineBreak) s.last = Last::Break;
  if (group_ > 0) groupStarted_ = true;
}

void TextHistory::recordOneLine(Edit& e, int removedUnits, int insertedUnits) {
  Step* top = done_ > 0 ? &steps_[done_ - 1] : nullptr;
  const bool paste = e.kind == EditKind::Paste;
  // Taking out a selection begins a step; its undo brings the selection back.
  if (removedUnits > 0 && e.kind != EditKind::Backspace && e.kind != EditKind::Delete) {
    const int anchor = e.anchor, caret = e.caret;
    Step& s = push(e, removedUnits, insertedUnits);
    s.tookSelection = s.separated = true;
    s.selAnchor = s.sepAnchor = anchor;
    s.selCaret = s.sepCaret = caret;
    s.run = insertedUnits > 0 ? EditKind::Typed : EditKind::Other;
    separated_ = paste;
    return;
  }
  const EditKind run = e.kind == EditKind::Backspace || e.kind == EditKind::Delete ? e.kind : EditKind::Typed;
  bool joins = top && !separated_ && !paste && !top->answered && (top->run == run || (top->tookSelection && top->run == EditKind::Other));
  if (joins) {
    switch (run) {
      case EditKind::Typed: joins = e.start == top->start + top->insertedUnits; break;
      case EditKind::Backspace: joins = top->insertedUnits == 0 && e.start + removedUnits == top->start; break;
      default: joins = top->insertedUnits == 0 && e.start == top->start; break;
    }
  }
  if (joins) {
    if (run == EditKind::Backspace) {
      top->start = e.start;
      grow(*top, e.removed, {}, {}, removedUnits, 0);
    } else {
      grow(*top, {}, e.removed, e.inserted, removedUnits, insertedUnits);
    }
    top->run = run;
  } else {
    const int start = e.start;
    Step& s = push(e, removedUnits, insertedUnits);
    s.run = run;
    s.separated = separated_ || paste;
    // Where the line editor's caret stood as the step's first character went in or out.
    s.sepAnchor = s.sepCaret = run == EditKind::Typed ? start + 1 : start;
  }
  separated_ = paste;
}

namespace {
// `m` with `count` units from `from` replaced by `insert`.
std::string replacedIn(std::string_view m, int from, int count, std::string_view insert) {
  return text::left(m, static_cast<std::size_t>(from)) + std::string(insert) +
         text::mid(m, static_cast<std::size_t>(from + count) + 1);
}
}  // namespace

void TextHistory::amend(int start, int count, std::string_view insert, const TextOf& textOf) {
  // A step's side that the text shows now (after: inserted, before: removed) takes the answer
  // in; its other side widens over the same stretch of the text, unchanged.
  if (!joined_) separatedBeforeAnswer_ = separated_;
  joined_ = true;
  const auto join = [&](Step& s, bool showsInserted) {
    if (!s.joined) s.joined = true, s.changedNothing = s.removed == s.inserted;
    std::string& shown = showsInserted ? s.inserted : s.removed;
    std::string& other = showsInserted ? s.removed : s.inserted;
    int& shownUnits = showsInserted ? s.insertedUnits : s.removedUnits;
    int& otherUnits = showsInserted ? s.removedUnits : s.insertedUnits;
    const int from = std::min(s.start, start);
    const int to = std::max(s.start + shownUnits, start + count);
    const std::string stretch = textOf(from, to - from);
    bytes_ -= shown.size() + other.size();
    other = replacedIn(stretch, s.start - from, shownUnits, other);
    shown = replacedIn(stretch, start - from, count, insert);
    shownUnits = unitsOf(shown);
    otherUnits = unitsOf(other);
    s.start = from;
    bytes_ += shown.size() + other.size();
    s.last = Last::Nothing;  // nothing runs on into an answered step
    s.block = true;
    s.answered = true;
  };
  if (done_ > 0) join(steps_[done_ - 1], true);
  if (done_ < steps_.size()) join(steps_[done_], false);
  insertedTotal_ += static_cast<std::uint64_t>(unitsOf(insert));
  breakLine_ = -1;
  separated_ = true;
  groupStarted_ = false;
  bound();
}

void TextHistory::settle() {
  if (!joined_) return;
  joined_ = false;
  for (std::size_t i = steps_.size(); i-- > 0;) {
    Step& s = steps_[i];
    if (!s.joined) continue;
    s.joined = false;
    if (s.changedNothing || s.removed != s.inserted) continue;
    // An Enter's empty-line step goes with its line break.
    const std::size_t from = s.marked && i > 0 ? i - 1 : i;
    // A one-line box's edit refused whole: as Qt's line editor after its validator refused
    // it, typing runs on into the step before (a caret moved before the edit forgotten, as
    // there), but after a paste, which stays apart. A multi-line box's run before it has
    // ended, text having gone in since (insertedTotal_), as in Qt's text document, where the
    // program's own edit is a step that typing does not run on over.
    if (!multiLine_ && pushed_ && i + 1 == steps_.size()) separated_ = separatedBeforeAnswer_;
    for (std::size_t k = from; k <= i; ++k) bytes_ -= steps_[k].removed.size() + steps_[k].inserted.size();
    done_ -= std::min(done_, i + 1) - std::min(done_, from);
    const auto at = [this](std::size_t k) { return steps_.begin() + static_cast<std::ptrdiff_t>(k); };
    steps_.erase(at(from), at(i + 1));
    i = from;
  }
}

void TextHistory::bound() {
  while (steps_.size() > 1 && (steps_.size() > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= steps_.front().removed.size() + steps_.front().inserted.size();
    steps_.pop_front();
    if (done_ > 0) --done_;
  }
}

TextHistory::Replay TextHistory::undoOf(std::size_t i) const {
  const Step& s = steps_[i];
  Replay r{s.start, s.insertedUnits, s.removed, s.start, s.start};
  if (multiLine_) {
    r.caret = s.start + s.removedUnits;  // after the text brought back, as the editor leaves it
  } else if (s.tookSelection) {
    r.anchor = s.selAnchor;
    r.caret = s.selCaret;
    return r;
  } else if (s.run == EditKind::Backspace) {
    r.caret = s.start + s.removedUnits;
  }
  r.anchor = r.caret;
  return r;
}

TextHistory::Replay TextHistory::redoOf(std::size_t i) const {
  const Step& s = steps_[i];
  Replay r{s.start, s.removedUnits, s.inserted, s.start, s.start + s.insertedUnits};
  if (!multiLine_ && i + 1 < steps_.size() && steps_[i + 1].separated) {
    r.anchor = steps_[i + 1].sepAnchor;
    r.caret = steps_[i + 1].sepCaret;
    return r;
  }
  r.anchor = r.caret;
  return r;
}

std::optional<TextHistory::Replay> TextHistory::nextUndo() const {
  if (!canUndo()) return std::nullopt;
  return undoOf(done_ - 1);
}

std::optional<TextHistory::Replay> TextHistory::nextRedo() const {
  if (!canRedo()) return std::nullopt;
  return redoOf(done_);
}

std::optional<TextHistory::Replay> TextHistory::undo() {
  breakLine_ = -1;
  pushed_ = false;
  std::optional<Replay> r = nextUndo();
  if (r) --done_;
  separated_ = false;
  return r;
}

std::optional<TextHistory::Replay> TextHistory::redo() {
  breakLine_ = -1;
  pushed_ = false;
  std::optional<Replay> r = nextRedo();
  if (r) ++done_;
  separated_ = false;
  return r;
}

std::size_t TextHistory::memoryBytes() const {
  std::size_t n = sizeof(*this);
  for (const Step& s : steps_) n += sizeof(Step) + s.removed.capacity() + s.inserted.capacity();
  return n;
}

}  // namespace kz::forms
