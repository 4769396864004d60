#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "font.h"
#include "hold_schedule.h"
#include "keys.h"
#include "pointer_settings.h"
#include "spinner.h"

// How a panel answers the pointer, the keys and the passing of time: plain code with no
// window, fed with events that carry their time, so that every case below is tested
// without a display.
//
// The pointer, one state at a time:
//
//   state      event                    what happens
//   ---------  -----------------------  ------------------------------------------------
//   Idle       press on a box           the box takes the focus (any other's entry is
//                                       committed) and the caret goes to the character
//                                       boundary nearest the press; a double-click
//                                       selects all -> Selecting
//              press on an arrow        the spinner's box takes the focus with its text
//                                       selected, one step -> Held
//              press elsewhere          the focused entry is committed
//              middle press on a box    the box takes the focus, the caret goes to the
//                                       press, and the primary selection is asked for
//              right press on a box     the box takes the focus, its caret and selection
//                                       kept, and the context menu opens
//   Selecting  drag                     the characters from the press to the pointer are
//                                       selected
//              release, hover, hidden   -> Idle (the box keeps the focus)
//   Held       time                     the step repeats as HoldSchedule says: after
//                                       0.4 s at 20 steps a second, growing four times a
//                                       second up to 1000; after a stall no more than
//                                       50 ms' worth at once
//              drag off the arrow       no repeat, drawn raised: a slide off cancels;
//                                       back over it, it goes on at the pace it had,
//                                       with no burst for the time off
//              drag of the drag         -> Dragging, from the value then, wherever the
//              threshold or more up     pointer is; less, and a release, is a click
//              or down
//   Dragging   drag                     the value moves one step a pixel of the
//                                       pointer's own motion on the screen since the
//                                       press, whatever the panel did meanwhile
//   Held,      leave                    the hold is unseen: no repeat, drawn raised, until
//   Dragging                            a drag shows the button is still down; the time
//                                       unseen counts as time off the arrow
//              release, hover, hidden,  -> Idle: the button is up, or the panel can no
//              a new press, a click     longer tell
//              outside the panel
//
// The keys, whatever the pointer does: Tab commits the focused entry and focuses the
// next box (the first when none has focus) with its text selected, Shift+Tab the one
// before (the last when none has focus); Ctrl+C or
// Ctrl+Insert copy the focused box's selection, Ctrl+X cuts it, Ctrl+V or Shift+Insert
// ask for the clipboard's text; the other keys go to the focused box. A click outside the
// panel commits the entry and takes the focus away, and so does the top-level window
// losing the keyboard focus. The wheel over a spinner focuses its box with its text
// selected and steps it as an arrow does, ten times as far with Ctrl.
//
// A selection the user makes (a drag, a double-click, Shift with a movement key, Ctrl+A)
// is offered as the primary selection; the text the panel selects itself (after a step,
// Enter, Tab, an arrow press or the wheel) is not, so that an arrow click never takes
// away what the user selected in another program. An edit that replaces or removes the
// selection offered stops offering it.
//
// A paste asks the window system for a text and returns; the text, when it arrives, goes
// in only if the box that asked still has the focus and its text, caret and selection are
// as they were when it asked.

namespace glui {

struct Point {
  int x = 0, y = 0;
};

struct Event {
  enum class Kind {
    Press,        // the left button went down over the panel
    MiddlePress,  // the middle button went down over the panel
    RightPress,   // the right button went down over the panel: the context menu's button
    Release,      // the left button went up
    Drag,         // the pointer moved with the button held since a press in the panel
    Hover,        // the pointer moved over the panel with no button held
    Leave,        // the pointer left the panel, or the panel went from under it
    Hidden,       // the panel can no longer be seen
    Wheel,        // notches of the wheel over the panel
    Key,          // a key typed over the panel, or over its parent while a box has focus,
                  // and Tab there whether or not one has
    ClickOutside, // a click in the parent window, outside the panel
  };
  Kind kind = Kind::Hover;
  Ms time = 0;
  Point at;           // in the panel's pixels, y growing down
  Point screen;       // the same point on the screen, which stays put when the panel moves
  int notches = 0;    // Wheel: positive turns up
  bool ctrl = false;  // Wheel: with Ctrl held
  Keystroke key = {}; // Key
};

// Which text the window system should fetch and hand to PanelBehaviour::paste.
enum class Paste { None, Clipboard, Primary };

// What the context menu offers, in its order.
enum class Action { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, StepUp, StepDown };
constexpr Action actions[] = {Action::Undo,      Action::Redo,   Action::Cut,
                              Action::Copy,      Action::Paste,  Action::Delete,
                              Action::SelectAll, Action::StepUp, Action::StepDown};

// What an event did, for the window system to act on.
struct Reaction {
  Reaction(bool changed = false, bool redraw = false) : changed(changed), redraw(redraw) {}

  bool changed;                         // the user changed a value: the main window is redrawn
  bool redraw;                          // the panel looks different
  std::optional<std::string> clipboard; // to offer as the clipboard: a copy or a cut
  std::optional<std::string> primary;   // a selection the user made, to offer under X
  bool withdrawPrimary = false;         // the selection offered is gone: offer it no more
  Paste paste = Paste::None;
  bool menu = false; // the context menu opens, for the focused box
  // Of two, the later offer or request wins.
  Reaction &operator|=(Reaction other) {
    changed |= other.changed;
    redraw |= other.redraw;
    if (other.clipboard)
      clipboard = std::move(other.clipboard);
    if (other.primary) {
      primary = std::move(other.primary);
      withdrawPrimary = false;
    }
    if (other.withdrawPrimary) {
      primary.reset();
      withdrawPrimary = true;
    }
    menu |= other.menu;
    if (other.paste != Paste::None)
      paste = other.paste;
    return *this;
  }
};

class PanelBehaviour {
public:
  explicit PanelBehaviour(const Font &font) : font_(font) {}
  PanelBehaviour(const PanelBehaviour &) = delete;
  PanelBehaviour &operator=(const PanelBehaviour &) = delete;
  ~PanelBehaviour() = default;

  // Layout: controls stack in the current column; a new column starts to the right.
  Spinner &addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                      Callback callback);
  void addColumn(bool drawBar);
  int height() const { return height_; }
  int minimumWidth() const { return minimumWidth_; }     // that shows every control whole
  const std::vector<int> &bars() const { return bars_; } // x of the columns' separators
  const std::vector<std::unique_ptr<Spinner>> &spinners() const { return spinners_; }

  Reaction handle(const Event &event);
  // Time passing: a held arrow repeats.
  Reaction serve(Ms now);
  // The text the window system fetched for the paste the panel asked for last: it goes in
  // at the focused box's caret in place of its selection, whole or not at all (see
  // SpinnerModel::insert), if that box asked and nothing changed its text, caret or
  // selection since. It never commits. A text for no paste, or one refused, changes nothing.
  Reaction paste(const std::string &text);
  // The top-level window lost the keyboard focus: an entry in progress is committed as on
  // Enter, its caret and selection kept where they were as far as the committed text
  // allows. The box keeps the focus for when the window has it again; until then it is
  // drawn inactive: no caret, its selection grey.
  Reaction windowLostFocus();
  Reaction windowGainedFocus();
  bool windowActive() const { return windowActive_; }

  // The context menu's entries, for the focused box: whether each can act now (none can
  // with no box focused; Paste whenever a box is), and acting.
  bool available(Action action) const;
  Reaction act(Action action);
  // The box under a point, and what the menu would offer on it: a right press gives it
  // the focus as it is, so its own state tells.
  const Spinner *boxAt(Point at) const;
  bool availableOn(const Spinner &spinner, Action action) const;
  // Whether a box holds an entry not committed yet, which the window's focus loss would
  // commit.
  bool entryOpen() const { return focused_ && focused_->model().editing(); }
  // Whether serve has anything to do.
  bool repeating() const { return pointer_ == Pointer::Held && hold_.schedule.running(); }

  // For drawing.
  const Spinner *focused() const { return focused_; }
  Spinner::Part pressed(const Spinner &spinner) const;

  // The drag threshold and the double click's time and distance, the defaults until set:
  // the window system sets the desktop's before each press.
  void setPointerSettings(const PointerSettings &settings) { pointerSettings_ = settings; }
  const PointerSettings &pointerSettings() const { return pointerSettings_; }

  static constexpr int margin = 6; // around the controls

private:
  enum class Pointer { Idle, Selecting, Held, Dragging };

  struct Hold {
    Spinner *spinner = nullptr;
    int direction = 0; // +1 up, -1 down
    Point pressScreen;
    bool seen = true;      // false while the pointer is out of the panel's sight
    bool over = true;      // false while it is off the pressed arrow
    HoldSchedule schedule; // waits while the hold is unseen or off its arrow

    void update(bool nowSeen, bool nowOver, Ms time) {
      seen = nowSeen;
      over = nowOver;
      schedule.setWaiting(!(seen && over), time);
    }
  };

  struct Click {
    const Spinner *spinner = nullptr;
    Ms time = 0;
    Point at;
  };

  Spinner *spinnerAt(Point at, Spinner::Part &part) const;
  Reaction dispatch(const Event &event);
  Reaction press(const Event &event);
  Reaction pressBox(Spinner &spinner, const Event &event);
  Reaction middlePress(const Event &event);
  Reaction rightPress(const Event &event);
  Reaction drag(const Event &event);
  Reaction slide(const Event &event);
  Reaction key(Keystroke key);
  Reaction wheel(const Event &event);
  Reaction endPointer();
  // In place of any other, whose entry is committed; the text all selected, or the caret
  // left where it is.
  Reaction focus(Spinner &spinner, bool selectAll = true);
  Reaction blur();
  Reaction askPaste(Paste from);
  // After a key or a paste in the focused box: whether an edit took the offered selection.
  Reaction edited(const std::string &textBefore, bool hadSelection);

  Font font_;
  std::vector<std::unique_ptr<Spinner>> spinners_;
  std::vector<int> bars_;
  int columnX_ = margin, columnY_ = margin, columnWidth_ = 0;
  int height_ = 2 * margin;
  int minimumWidth_ = 2 * margin;

  Pointer pointer_ = Pointer::Idle;
  Spinner *focused_ = nullptr;
  Hold hold_;
  std::size_t selectFrom_ = 0; // Selecting: the text index where the press was
  bool selectionDragged_ = false;
  Click lastClick_;
  PointerSettings pointerSettings_;
  bool windowActive_ = true;
  // The focused box's selection as last offered as the primary selection, if it still is.
  std::optional<std::string> offered_;

  // The paste asked for last, and the box as it was then.
  struct PendingPaste {
    const Spinner *spinner = nullptr;
    std::string text;
    std::size_t caret = 0, anchor = 0;
  };
  std::optional<PendingPaste> pendingPaste_;

  static constexpr int columnGap = 16; // between one column's controls and the next
};

} // namespace glui
