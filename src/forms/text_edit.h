// The editable text of text boxes and combo boxes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/text_history.h"

namespace kz::forms {

// While it stands, a box takes a user's edit (nested ones counted): text its own handlers set
// meanwhile answers that edit (TextEdit::answerText). As the outermost ends, the history
// settles (a step its answers took back whole goes).
class Answering {
 public:
  Answering(int& depth, TextHistory& history) : depth_(depth), history_(history) { ++depth_; }
  ~Answering() {
    if (--depth_ == 0) history_.settle();
  }
  Answering(const Answering&) = delete;
  Answering& operator=(const Answering&) = delete;

 private:
  int& depth_;
  TextHistory& history_;
};

// Editable text with a selection. Positions and lengths count UTF-16 units, as the windows'
// code counts them (text::len).
//
// An edit costs the edit, not the text: its bytes are replaced in place, the length is kept,
// and a position is found by walking from the last one looked up (the caret, as a rule), from
// the start or from the end, whichever is nearest. So a key typed, a Backspace or an arrow in
// a memo of millions of characters walks over the few characters it touches.
class TextEdit {
 public:
  const std::string& text() const { return text_; }
  int length() const { return units_; }
  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  std::string selText() const;
  // Replaces `count` units from `start` (both clamped into the text) with `insert`; the caret
  // goes after the insert. False when the text stays as it was (the caret moves all the
  // same). A surrogate pair cut at either edge leaves its halves, as text::left and text::mid
  // leave them.
  bool replace(int start, int count, std::string_view insert);
  // Text set anew (by the program): the history starts again.
  void assign(std::string text, int selStart, int selLength);
  // Text the program sets in answer to the user's edit (in the box's own handlers, while they
  // take it): it joins that edit's step of the history, so that one undo brings back what the
  // box held before the edit. answerText sets the whole text (the caret at 0, as assign with
  // 0, 0); answerReplace replaces, as replace() does.
  void answerText(std::string_view text);
  bool answerReplace(int start, int count, std::string_view insert);
  void select(int start, int length);  // clamped into the text; the caret at its end

  // A user's edit: replace() kept in the history as `kind`, grouped as a box of that kind
  // (multi-line or not) groups it.
  bool edit(int start, int count, std::string_view insert, EditKind kind, bool multiLine);
  // An undo or redo replayed: the history's step as one replacement, then its selection. False
  // when the text stayed as it was (none to replay, or a step that changes nothing).
  bool replay(bool redo);
  const TextHistory& history() const { return history_; }
  TextHistory& history() { return history_; }

  // The selection's two ends: the caret is the end that Shift with a key moves, the anchor the
  // one that stays.
  int caret() const { return caretAtStart_ ? selStart_ : selStart_ + selLength_; }
  int anchor() const { return caretAtStart_ ? selStart_ + selLength_ : selStart_; }
  void selectFrom(int anchor, int caret);  // clamped into the text

  // Where the caret stops, as the desktop's own boxes take the text: a CR LF pair is one line
  // break, a character outside the BMP one character, and a character with the marks that go
  // with it (combining marks, variation selectors, skin tones, a joiner and what it joins, a
  // flag's two letters) one stop for the arrows and Delete. Backspace takes the last
  // character alone (previousCharacter), so that a mark can be taken off its letter.
  int nextStop(int pos) const;
  int previousStop(int pos) const;
  int previousCharacter(int pos) const;
  // The line `pos` lies on, between line breaks (CR LF, CR or LF): its first position and the
  // position before its break.
  int lineStart(int pos) const;
  int lineEnd(int pos) const;
  // The start of the next word (past the blanks after this one) and of this or the previous
  // word, with runs of one kind of character (letters and digits, hiragana, katakana, kanji,
  // blanks) taken as words and each other sign as one; a line break is a word of its own.
  int nextWord(int pos) const;
  int previousWord(int pos) const;

  // Positions as an editor that keeps each CR LF pair as one line break counts them
  // ("folded"); a position between the CR and the LF is the break's own, before it. A CR or
  // an LF alone is one unit in both.
  int folded(int pos) const;
  int unfolded(int folded) const;  // the first position of that folded one
  int foldedLength() const { return units_ - pairs_; }

  // The last change of the text, for a front end that mirrors it rather than take it whole
  // each time. `revision` counts the changes. A replacement names the units it replaced in the
  // text before it (also folded) and where its new text lies in text() now; it takes in a CR
  // just before it and an LF just after it, so that no CR LF pair is split or joined at its
  // edges, and the same edges hold in both counts.
  struct Change {
    std::uint64_t revision = 0;
    bool whole = true;  // the text was set anew
    int start = 0;      // the first unit replaced; the text before it is as it was
    int removed = 0;    // units replaced, of the text before the change
    int foldedStart = 0;  // the same two, counted as folded() counts
    int foldedRemoved = 0;
    std::size_t byteStart = 0;  // the new text: text().substr(byteStart, bytes)
    std::size_t bytes = 0;
  };
  const Change& lastChange() const { return change_; }

 private:
  // A place in the text at a character's start: its position, its byte and the CR LF pairs
  // whose CR lies before it.
  struct Spot {
    int unit = 0;
    std::size_t byte = 0;
    int pairs = 0;
  };
  Spot end() const { return {units_, text_.size(), pairs_}; }
  // Moves the spot to `unit`, or to the start of the character outside the BMP whose second
  // unit `unit` is.
  void seek(int unit) const;
  bool stepForward(Spot& s, int limit) const;  // false when the next character reaches past limit
  void stepBack(Spot& s) const;
  // The byte at `unit`, a surrogate pair there split into its halves first; `split` is set
  // when one was.
  std::size_t byteAt(int unit, bool& split);
  void recount();
  void wholeChange();
  void setSelection(int start, int length);  // as select(), the history told nothing
  void setSelectionFrom(int anchor, int caret);

  std::string text_;
  int units_ = 0;
  int pairs_ = 0;      // CR LF pairs in the text
  bool clean_ = true;  // every byte is valid UTF-8, so that a walk may go backwards
  mutable Spot spot_;
  // The code point that starts at a spot (0 at the end; an invalid byte counts as itself).
  char32_t codePointAt(const Spot& s) const;
  // A spot at `pos`, or at the start of the character or line break `pos` lies inside.
  Spot stopAt(int pos) const;
  // The spot before the character before `s` (a CR LF pair as one).
  Spot characterBefore(Spot s) const;

  int selStart_ = 0;
  int selLength_ = 0;
  bool caretAtStart_ = false;
  Change change_;
  TextHistory history_;
};

}  // namespace kz::forms
