// The undo history of a text or combo box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kz::forms {

// What made a user's edit, as far as the history groups edits into steps.
enum class EditKind {
  Typed,      // a character typed (over a selection or not)
  LineBreak,  // Enter in a multi-line box
  Backspace,  // Backspace with no selection: the character before the caret
  Delete,     // Delete with no selection: the character after the caret
  Paste,      // the clipboard's text
  Other,      // any other edit: a selection taken out, a word or a line deleted, an input method's edit
};

// Edits kept as steps that undo and redo replay. Each step is one replacement: `removed` at
// `start` gave way to `inserted` (positions in UTF-16 units). The steps are grouped as the
// desktop's own boxes group them, which differ by kind of box:
//   - multi-line (as Qt's text document): a character typed right after text inserted, where
//     the run left off and with no other text inserted since, joins its step; Backspace and
//     Delete join a run of theirs that they touch, but for a line break, which they take out
//     in a step of its own; anything else (a line break, a paste, a selection replaced, an
//     input method's event: a group) begins a step, and typing may run on from it.
//   - one-line (as Qt's line editor): a run of typing, of Backspace or of Delete is one step,
//     ended by a caret moved (`separate`), another kind of edit or a paste; taking out a
//     selection begins a step that the run after it joins, and its undo brings the selection
//     back.
// Bounded: at most kMaxSteps steps and kMaxBytes of text kept, the oldest dropped first; the
// newest step is kept whatever its size (a whole memo replaced can always be taken back).
class TextHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

  // An edit as the history takes it: the selection before it (anchor, caret) and, for a line
  // break, whether it went into an empty line that Qt's box marks with a step of its own: the
  // empty text, or the line the last line break typed began.
  struct Edit {
    int start = 0;
    std::string removed, inserted;
    EditKind kind = EditKind::Other;
    int anchor = 0, caret = 0;
    bool emptyLine = false;
  };
  // An undo or a redo: `count` units from `start` become `insert`, then the selection.
  struct Replay {
    int start = 0, count = 0;
    std::string insert;
    int anchor = 0, caret = 0;
  };

  void setMultiLine(bool multiLine) { multiLine_ = multiLine; }
  void record(Edit edit);
  void clear();
  // The program's answer to the edit just made, undone or redone (text the box's own handlers
  // set while they take it): `count` units from `start` of the text as it stands give way to
  // `insert`. It joins the steps on either side of where the history stands, so that one undo
  // or redo goes from the text before the user's action to the text after the answer.
  // `textOf(from, count)` gives the text as it stands, before the answer.
  using TextOf = std::function<std::string(int from, int count)>;
  void amend(int start, int count, std::string_view insert, const TextOf& textOf);
  // The user's action and its answers are over. A step the answers left changing nothing (the
  // edit refused whole, or a step undone or redone answered back) is dropped, as Qt's line
  // editor keeps no step for an edit its validator refuses; one that changed nothing before
  // (an empty line's) stays.
  void settle();
  // The caret moved other than by an edit: a one-line box's run of edits ends.
  void separate() { separated_ = true; }
  // Edits made between the two are one step of a multi-line box (an input method's event).
  void beginGroup() { ++group_, groupStarted_ = false; }
  void endGroup() { group_ = group_ > 0 ? group_ - 1 : 0; }

  // Where the line the last line break typed begins (-1: none known).
  int lineOfLastBreak() const { return breakLine_; }

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  // The replay the next undo or redo makes, without making it.
  std::optional<Replay> nextUndo() const;
  std::optional<Replay> nextRedo() const;
  // Moves back or on by one step and returns what to replay.
  std::optional<Replay> undo();
  std::optional<Replay> redo();

  std::size_t steps() const { return steps_.size(); }
  std::size_t bytes() const { return bytes_; }        // the text kept
  std::size_t memoryBytes() const;                     // all it holds, its strings' room included

 private:
  enum class Last : std::uint8_t { Nothing, Inserted, Removed, Break };
  struct Step {
    int start = 0;
    std::string removed, inserted;
    int removedUnits = 0, insertedUnits = 0;
    // Multi-line: what its last edit did, whether it was a group (a block of edits), and where
    // its inserted text ends among all text ever inserted (typing only runs on from there).
    Last last = Last::Nothing;
    bool block = false;
    std::uint64_t insertedEnd = 0;
    // One-line: the run it holds (Typed, Backspace, Delete; Other: none yet), whether it began
    // by taking out a selection (brought back by its undo), and whether it began after the
    // caret moved: a redo of the step before then leaves the caret and selection as they
    // stood when this one began.
    EditKind run = EditKind::Other;
    bool tookSelection = false;
    bool separated = false;
    bool answered = false;  // the program answered it: nothing runs on into it
    // Multi-line: the step that changes nothing before it is its Enter's (an empty line's).
    bool marked = false;
    // An answer to the action under way joined it, and whether it changed nothing before.
    bool joined = false;
    bool changedNothing = false;
    int selAnchor = 0, selCaret = 0;
    int sepAnchor = 0, sepCaret = 0;
  };
  void recordMultiLine(Edit& e, int removedUnits, int insertedUnits);
  void recordOneLine(Edit& e, int removedUnits, int insertedUnits);
  Step& push(Edit& e, int removedUnits, int insertedUnits);
  void grow(Step& s, std::string_view removedBefore, std::string_view removedAfter, std::string_view inserted,
            int removedUnits, int insertedUnits);
  void bound();
  Replay undoOf(std::size_t step) const;
  Replay redoOf(std::size_t step) const;

  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps applied: undo replays steps_[done_ - 1]
  std::size_t bytes_ = 0;
  bool multiLine_ = false;
  bool separated_ = false;
  int group_ = 0;
  bool groupStarted_ = false;
  std::uint64_t insertedTotal_ = 0;  // units ever inserted, answers too (a multi-line run's continuity)
  int breakLine_ = -1;
  bool pushed_ = false;   // the last edit recorded began a step (an undo or redo since: false)
  bool joined_ = false;   // an answer joined steps since the action began
  bool separatedBeforeAnswer_ = false;  // as the edit left it, before the answer
};

}  // namespace kz::forms
