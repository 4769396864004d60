#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "keys.h"
#include "number_text.h"

namespace glui {

// What a spinner does at its limits: nothing, keeps the value within them, or jumps from
// one to the other.
enum class Limits { None, Clamp, Wrap };

// Called with the spinner's id when the user changes its value; may be empty.
using Callback = std::function<void(int id)>;

// What a spinner holds and how it changes, apart from any window: its value within its
// limits, the live variable it mirrors, and the text being typed into its box.
//
// The value is the truth and the text a view of it. The user's changes (steps, drags,
// committed entries) store the new value into the live variable and call the callback,
// but only when the value really changed; the program's changes (set_*_val, limits)
// store it without the callback.
class SpinnerModel {
public:
  // Reads the live variable (an int or a float, by kind) and writes nothing back.
  SpinnerModel(NumberKind kind, void *liveVar, int id, Callback callback);

  double value() const { return value_; }
  double low() const { return low_; }
  double high() const { return high_; }

  // The program's side. An integer spinner truncates float limits towards zero.
  void setLimits(double low, double high, Limits limits);
  void setValue(double value);

  // The user's side; each returns whether the value changed.
  double stepSize() const;
  // A run of steps (arrow clicks, repeats, drags, keys, the wheel, in any mix) counts from
  // the value it began at: after n steps up and m down the value is that start plus n - m
  // steps, computed in double and rounded to the kind once, so that steps never drift and
  // as many steps back return exactly to the start. Any other change of the value, new
  // limits, and a step stopped or wrapped at a limit begin a new run.
  //
  // A step commits an entry being typed first; a change by either counts. It leaves the
  // text selected, so that what is typed next replaces it.
  bool step(int steps);
  // A drag counts pixels upwards from where it began, one step each, within the run that
  // was going on then. Its beginning commits an entry being typed, as a step does.
  bool beginDrag();
  bool drag(int pixels);
  // Parses an edited text; the box then shows the result. Text that was not edited is
  // only a view of the value, and committing it leaves the value exactly as it was; so
  // does text that holds no number (emptied, or a lone '-' or '.'): the box shows the
  // value again and nothing is written.
  bool commit();
  void abandon(); // drops the entry and shows the value again, selected

  // A key typed into the focused box: characters, Backspace, Delete, Escape (drops the
  // entry), Enter (commits it and selects the result, so that the next entry replaces
  // it), Left, Right, Home and End (with Shift they extend the selection from its
  // anchor); Ctrl+Backspace deletes to the start, Ctrl+Delete to the end (or either the
  // selection, as Backspace does), Ctrl+A selects all; Up and Down step once, Page Up and
  // Page Down ten times. Other keys with Ctrl type nothing; Tab and the clipboard's keys
  // are the panel's. Ctrl+Z undoes the last edit, Ctrl+Shift+Z and Ctrl+Y redo it.
  // Returns whether the value changed.
  bool key(Keystroke key);

  // The entry's history: each edit (a run of typing, a deletion, a cut, a paste) is undone
  // whole, the text, caret and selection coming back as they were before it. Committing,
  // abandoning and anything that shows the value again (a step, the program's changes) end
  // the history: values are not edits. Each returns whether it did anything.
  bool undo();
  bool redo();
  bool canUndo() const { return !undone_.empty(); }
  bool canRedo() const { return !redone_.empty(); }
  // Whether a step that way would change the value: not at a clamped limit.
  bool canStep(int direction) const;

  // The box's text, caret and selection: the characters between the anchor and the
  // caret, which the next character typed replaces.
  const std::string &text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t selectionStart() const { return std::min(anchor_, caret_); }
  std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
  std::string selectedText() const {
    return text_.substr(selectionStart(), selectionEnd() - selectionStart());
  }
  bool hasSelection() const { return anchor_ != caret_; }
  bool allSelected() const {
    return hasSelection() && selectionEnd() - selectionStart() == text_.size();
  }
  bool editing() const { return editing_; }
  void selectAll();
  void placeCaret(std::size_t index);
  void select(std::size_t anchor, std::size_t caret);
  // A comma is taken as the decimal point, as many keyboards type it. Returns whether the
  // box took the character.
  bool type(char c);
  // Pasted text, at the caret in place of the selection, taken whole or not at all. The
  // white space around it is trimmed; it goes in only if the box's text with it in place is
  // one the box could hold while typed (its own characters, a '-' only first, one decimal
  // point; a comma is the point here too) and no longer than maxLength. A paste of more
  // than maxPaste characters is refused whole. Refused, nothing changes, the selection
  // included. Never commits. Returns whether it went in.
  bool insert(const std::string &pasted);
  void eraseSelection(); // a cut; nothing without a selection
  void backspace();
  void deleteForward();
  void deleteToStart();
  void deleteToEnd();
  // Moves the caret; a selection collapses to its start (left) or end (right). Extending,
  // the anchor stays where it is and the selection grows or shrinks from it.
  void moveCaret(int by, bool extend = false);
  void home(bool extend = false) { moveTo(0, extend); }
  void end(bool extend = false) { moveTo(text_.size(), extend); }

  // Longer entries are ignored; far more digits than any number needs.
  static constexpr std::size_t maxLength = 1000;
  static constexpr std::size_t maxPaste = 1000; // characters of the longest paste taken

private:
  // The value the spinner takes for the one wanted; stopped tells whether a limit or the
  // kind's range changed it.
  double limited(double value, bool &stopped) const;
  bool store(double value, bool byUser);
  void beginRun();
  bool stepTo(long long steps); // from the start of the run
  void showValue();
  void moveTo(std::size_t index, bool extend);

  // The box as it was before an edit, for undo and redo.
  struct Snapshot {
    std::string text;
    std::size_t caret, anchor;
    bool editing;
  };
  Snapshot snapshot() const { return {text_, caret_, anchor_, editing_}; }
  void restore(Snapshot s);
  // Runs an edit; when it changed the text, the state before it becomes a step of the
  // history. A run of typing, with no other change between, is one step.
  template <typename Edit> void edit(bool typing, Edit change);
  void endHistory();

  NumberKind kind_;
  void *liveVar_;
  int id_;
  Callback callback_;
  double value_ = 0;
  double low_, high_;
  Limits limits_ = Limits::None;
  std::string text_;
  std::size_t caret_ = 0, anchor_ = 0;
  bool editing_ = false;
  std::vector<Snapshot> undone_, redone_;
  bool typingRun_ = false; // the last edit was typing, and nothing happened since

  struct Run {
    double start = 0;    // the value it began at
    long long steps = 0; // taken since, up less down
  };
  Run run_, dragRun_; // dragRun_: the run as the drag began
  bool running_ = false;
};

} // namespace glui
