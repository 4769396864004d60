/*
 * Turns pointer, key and timer input into changes on the spinners, and answers each with a
 * Reaction telling the window system what to do. handle sends an event through dispatch to its
 * handler; serve repeats a held arrow, and paste delivers a text asked for earlier. The handlers
 * share pointer_, hold_ and focused_, and Selecting implies that focused_ is set. Focus moves
 * through focus and blur, so the entry left behind is committed. Partial reactions are merged in
 * the order they happen, because a later offer or request replaces an earlier one.
 */
#include "panel_behaviour.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace glui {

// Spinners live on the heap, so focused_, hold_.spinner and the returned reference stay valid when
// the vector grows. The first one sits at y 6 and, at 26 high, moves columnY_ to 32 and makes the
// panel at least 38 high.
Spinner &PanelBehaviour::addSpinner(const std::string &label, NumberKind kind, void *liveVar,
                                    int id, Callback callback) {
  spinners_.push_back(std::make_unique<Spinner>(font_, label, kind, liveVar, id,
                                                std::move(callback), columnX_, columnY_));
  Spinner &spinner = *spinners_.back();
  columnY_ += Spinner::height;
  columnWidth_ = std::max(columnWidth_, spinner.width());
  height_ = std::max(height_, columnY_ + margin);
  minimumWidth_ = std::max(minimumWidth_, spinner.x() + spinner.width() + margin);
  return spinner;
}

// The bar stands in the middle of the gap: a column at x 6 whose widest spinner is 120 puts it at
// 134 and the next column at 142. height_ is not reset, so the tallest column decides it.
void PanelBehaviour::addColumn(bool drawBar) {
  if (drawBar)
    bars_.push_back(columnX_ + columnWidth_ + columnGap / 2);
  columnX_ += columnWidth_ + columnGap;
  columnY_ = margin;
  columnWidth_ = 0;
}

// Returns null exactly when part is None; a hit on a label still gives its spinner. Callers pass
// part uninitialised, so it is written on every path, even with no spinners.
Spinner *PanelBehaviour::spinnerAt(Point at, Spinner::Part &part) const {
  for (const auto &s : spinners_) {
    part = s->partAt(at.x, at.y);
    if (part != Spinner::Part::None)
      return s.get();
  }
  part = Spinner::Part::None;
  return nullptr;
}

// A dragged arrow stays pressed wherever the pointer goes, while a held one is pressed only with
// the pointer over it.
Spinner::Part PanelBehaviour::pressed(const Spinner &spinner) const {
  const bool down = pointer_ == Pointer::Dragging || (pointer_ == Pointer::Held && hold_.over);
  if (!down || hold_.spinner != &spinner || !hold_.seen)
    return Spinner::Part::None;
  return hold_.direction > 0 ? Spinner::Part::Up : Spinner::Part::Down;
}

Reaction PanelBehaviour::handle(const Event &event) {
  Reaction r = dispatch(event);
  // Remembered so that edited can tell later whether the offered selection was edited away.
  if (r.primary)
    offered_ = r.primary;
  return r;
}

Reaction PanelBehaviour::dispatch(const Event &event) {
  switch (event.kind) {
  case Event::Kind::Press:
    return press(event);
  case Event::Kind::MiddlePress:
    return middlePress(event);
  case Event::Kind::RightPress:
    return rightPress(event);
  case Event::Kind::Drag:
    return drag(event);
  case Event::Kind::Release:
  // A hover means no button is held, so it also ends a press whose release never arrived.
  case Event::Kind::Hover:
  case Event::Kind::Hidden:
    return endPointer();
  case Event::Kind::Leave:
    // hold_.over is kept as it was, so a drag that brings the hold back into sight resumes from
    // there. A selection in progress is not touched by leaving.
    if ((pointer_ == Pointer::Held || pointer_ == Pointer::Dragging) && hold_.seen) {
      hold_.update(false, hold_.over, event.time);
      return {false, true};
    }
    return {};
  case Event::Kind::Wheel:
    return wheel(event);
  case Event::Kind::Key:
    return key(event.key);
  case Event::Kind::ClickOutside: {
    Reaction r = endPointer();
    r |= blur();
    return r;
  }
  }
  return {};
}

Reaction PanelBehaviour::press(const Event &event) {
  Reaction r = endPointer(); // a press that came before is over, its release unseen
  Spinner::Part part;
  Spinner *spinner = spinnerAt(event.at, part);
  if (part == Spinner::Part::Box) {
    r |= pressBox(*spinner, event);
    return r;
  }
  // A press anywhere but on a box breaks a double-click: box, arrow, box is two single clicks.
  lastClick_ = {};
  if (part != Spinner::Part::Up && part != Spinner::Part::Down) {
    r |= blur();
    return r;
  }
  // The box takes the keys that follow, the stepped value selected: typing replaces it.
  if (spinner != focused_)
    r |= focus(*spinner);
  hold_ = Hold{};
  hold_.spinner = spinner;
  hold_.direction = part == Spinner::Part::Up ? 1 : -1;
  hold_.schedule.start(event.time);
  hold_.pressScreen = event.screen;
  pointer_ = Pointer::Held;
  // The first step comes at once and the repeats come from serve. The result is merged, since
  // focus may already have changed another spinner by committing its entry.
  r.changed |= spinner->edit()->step(hold_.direction);
  r.redraw = true;
  return r;
}

Reaction PanelBehaviour::pressBox(Spinner &spinner, const Event &event) {
  Reaction r;
  const PointerSettings &s = pointerSettings_;
  // Worked out before lastClick_ is overwritten. The second press is itself recorded, so a quick
  // third one counts as a double-click again.
  const bool doubleClick = lastClick_.spinner == &spinner &&
                           event.time - lastClick_.time <= s.doubleClickTime &&
                           std::abs(event.at.x - lastClick_.at.x) <= s.doubleClickDistance &&
                           std::abs(event.at.y - lastClick_.at.y) <= s.doubleClickDistance;
  lastClick_ = {&spinner, event.time, event.at};
  // Hit-tested on the text as it shows now: an unfocused box shows its start.
  const std::size_t index = spinner.indexAt(event.at.x);
  // If the box lost the focus between the two presses, the second only places the caret.
  if (doubleClick && &spinner == focused_) {
    spinner.edit()->selectAll();
    r.primary = spinner.model().selectedText();
  } else {
    spinner.edit()->select(index, index);
    if (&spinner != focused_)
      r |= focus(spinner, false);
  }
  // Set after focus, whose blur of another box would turn Selecting back to Idle.
  pointer_ = Pointer::Selecting;
  selectFrom_ = index;
  selectionDragged_ = false;
  r.redraw = true;
  return r;
}

Reaction PanelBehaviour::middlePress(const Event &event) {
  Spinner::Part part;
  Spinner *spinner = spinnerAt(event.at, part);
  if (part != Spinner::Part::Box)
    return {};
  Reaction r;
  const std::size_t index = spinner->indexAt(event.at.x);
  // Otherwise further drags would move the caret, and the text would be refused when it arrives.
  if (pointer_ == Pointer::Selecting)
    pointer_ = Pointer::Idle;
  spinner->edit()->select(index, index);
  if (spinner != focused_)
    r |= focus(*spinner, false);
  r.redraw = true;
  // Comes last: it records the caret just placed, and a blur during focus would have dropped the
  // request.
  r |= askPaste(Paste::Primary);
  return r;
}

Reaction PanelBehaviour::rightPress(const Event &event) {
  Spinner::Part part;
  Spinner *spinner = spinnerAt(event.at, part);
  if (part != Spinner::Part::Box)
    return {};
  // A held arrow stops repeating before the menu opens.
  Reaction r = endPointer();
  if (pointer_ == Pointer::Selecting)
    pointer_ = Pointer::Idle;
  if (spinner != focused_)
    r |= focus(*spinner, false);
  r.redraw = true;
  r.menu = true;
  return r;
}

// Needs a focused box. Only the latest request is remembered, with the state that paste compares
// against.
Reaction PanelBehaviour::askPaste(Paste from) {
  const SpinnerModel &model = focused_->model();
  pendingPaste_ = PendingPaste{focused_, model.text(), model.caret(), model.anchor()};
  Reaction r;
  r.paste = from;
  return r;
}

Reaction PanelBehaviour::edited(const std::string &before, bool hadSelection) {
  Reaction r;
  const SpinnerModel &model = focused_->model();
  // With "12" of "125" offered, typing 7 gives "75" and withdraws the offer. Typing 5 over a
  // selected "5" leaves the text equal and withdraws nothing.
  if (offered_ && hadSelection && model.text() != before)
    r.withdrawPrimary = true;
  // Gone, or only out of the box's sight: either way no later edit takes it away.
  if (r.withdrawPrimary || !model.hasSelection())
    offered_.reset();
  return r;
}

Reaction PanelBehaviour::drag(const Event &event) {
  if (pointer_ == Pointer::Selecting) {
    const std::size_t index = focused_->indexAt(event.at.x);
    if (index == selectFrom_ && !selectionDragged_)
      return {}; // a press that has not moved off its character keeps its selection
    // From here on, coming back to the starting index collapses the selection instead of being
    // ignored.
    selectionDragged_ = true;
    focused_->edit()->select(selectFrom_, index);
    Reaction r{false, true};
    if (focused_->model().hasSelection())
      r.primary = focused_->model().selectedText();
    return r;
  }
  if (pointer_ != Pointer::Held && pointer_ != Pointer::Dragging)
    return {};
  Reaction r;
  if (!hold_.seen) { // the button is still down after all
    hold_.update(true, hold_.over, event.time);
    r.redraw = true;
  }
  // Positive when the pointer moved up, as y grows down: pressed at 300 and now at 290 gives 10.
  // Sideways motion never starts a drag.
  const int up = hold_.pressScreen.y - event.screen.y;
  if (pointer_ == Pointer::Held && std::abs(up) >= pointerSettings_.dragThreshold) {
    pointer_ = Pointer::Dragging;
    if (hold_.spinner->edit()->beginDrag())
      r.changed = true;
  }
  if (pointer_ == Pointer::Dragging) {
    // Gets the whole distance since the press, not since the last event, so with a threshold of 3
    // the first call already passes 3 or more.
    if (hold_.spinner->edit()->drag(up))
      r |= {true, true};
    return r;
  }
  r |= slide(event);
  return r;
}

// A slide off the pressed arrow cancels it while it lasts; back over it, it goes on.
Reaction PanelBehaviour::slide(const Event &event) {
  Spinner::Part part;
  // The other arrow of the same spinner counts as off, too.
  const bool over = spinnerAt(event.at, part) == hold_.spinner &&
                    part == (hold_.direction > 0 ? Spinner::Part::Up : Spinner::Part::Down);
  if (over == hold_.over)
    return {};
  hold_.update(hold_.seen, over, event.time);
  return {false, true};
}

Reaction PanelBehaviour::serve(Ms now) {
  if (!repeating())
    return {};
  // Several steps may be due at once and are made in one call: three due on a down arrow become
  // step(-3).
  const int steps = hold_.schedule.stepsDue(now);
  if (steps && hold_.spinner->edit()->step(hold_.direction * steps))
    return {true, true};
  return {};
}

namespace {

bool isLetter(const Keystroke &k, char letter) {
  return k.key == Key::Character && k.ctrl && k.character == letter;
}
bool copies(const Keystroke &k) { return isLetter(k, 'c') || (k.key == Key::Insert && k.ctrl); }
bool cuts(const Keystroke &k) { return isLetter(k, 'x'); }
// Ctrl+Shift+Insert is a copy, since copies ignores Shift and this test rules out Ctrl.
bool pastes(const Keystroke &k) {
  return isLetter(k, 'v') || (k.key == Key::Insert && k.shift && !k.ctrl);
}
// The keys with which the user selects, as opposed to those after which the box selects
// its text itself.
bool selects(const Keystroke &k) {
  const bool moves =
      k.key == Key::Left || k.key == Key::Right || k.key == Key::Home || k.key == Key::End;
  return (moves && k.shift) || isLetter(k, 'a');
}

} // namespace

Reaction PanelBehaviour::key(Keystroke key) {
  if (key.key == Key::Tab) {
    if (spinners_.empty())
      return {};
    const std::size_t count = spinners_.size();
    std::size_t next = key.shift ? count - 1 : 0;
    if (focused_) {
      const auto at = std::find_if(spinners_.begin(), spinners_.end(),
                                   [&](const auto &s) { return s.get() == focused_; });
      const auto index = static_cast<std::size_t>(at - spinners_.begin());
      // Adding count - 1 steps back without going below zero: from the first of three boxes, (0 +
      // 2) % 3 is 2, the last.
      next = (index + (key.shift ? count - 1 : 1)) % count;
    }
    Reaction r{false, true};
    if (pointer_ == Pointer::Selecting)
      pointer_ = Pointer::Idle;
    // focus does not blur a box that already has the focus, so its entry has to be committed here.
    if (spinners_[next].get() == focused_)
      r.changed = focused_->edit()->commit(); // the only box: it stays focused
    r |= focus(*spinners_[next]);
    return r;
  }
  if (!focused_)
    return {};
  const SpinnerModel &model = focused_->model();
  // A copy, because model refers to the live box and edited needs the text from before the key.
  const std::string before = model.text();
  const bool hadSelection = model.hasSelection();
  Reaction r{false, true};
  if (copies(key) || cuts(key)) {
    if (!model.hasSelection())
      return {};
    // Taken before a cut erases it.
    r.clipboard = model.selectedText();
    if (cuts(key))
      focused_->edit()->eraseSelection();
    r |= edited(before, hadSelection);
    return r;
  }
  if (pastes(key)) {
    r |= askPaste(Paste::Clipboard);
    return r;
  }
  r.changed = focused_->edit()->key(key);
  r |= edited(before, hadSelection);
  if (selects(key) && model.hasSelection())
    r.primary = model.selectedText();
  return r;
}

Reaction PanelBehaviour::wheel(const Event &event) {
  Spinner::Part part;
  Spinner *spinner = spinnerAt(event.at, part);
  if (!spinner || event.notches == 0)
    return {};
  Reaction r{false, true};
  if (spinner != focused_)
    r |= focus(*spinner);
  // Two notches down with Ctrl make -20 steps. A box already focused is not committed first: its
  // open entry is what gets stepped.
  r.changed |= spinner->edit()->step(event.notches * (event.ctrl ? 10 : 1));
  return r;
}

Reaction PanelBehaviour::paste(const std::string &text) {
  if (!pendingPaste_ || !focused_)
    return {};
  // The request is used up before the checks, so a refused text cannot be followed by another for
  // the same request.
  const PendingPaste asked = *std::exchange(pendingPaste_, std::nullopt);
  const SpinnerModel &model = focused_->model();
  if (asked.spinner != focused_ || asked.text != model.text() || asked.caret != model.caret() ||
      asked.anchor != model.anchor())
    return {};
  const std::string before = model.text();
  const bool hadSelection = model.hasSelection();
  if (!focused_->edit()->insert(text))
    return {};
  Reaction r{false, true};
  r |= edited(before, hadSelection);
  return r;
}

Reaction PanelBehaviour::windowLostFocus() {
  windowActive_ = false;
  if (!focused_)
    return {};
  Reaction r{false, true}; // drawn inactive
  if (!entryOpen())
    return r;
  const SpinnerModel &model = focused_->model();
  // Read before the commit and put back after it, whatever the commit does to them. A pending
  // paste survives if text, caret and selection come out the same.
  const std::size_t anchor = model.anchor(), caret = model.caret();
  r.changed = focused_->edit()->commit();
  focused_->edit()->select(anchor, caret);
  return r;
}

Reaction PanelBehaviour::windowGainedFocus() {
  windowActive_ = true;
  return {false, focused_ != nullptr};
}

const Spinner *PanelBehaviour::boxAt(Point at) const {
  Spinner::Part part;
  const Spinner *spinner = spinnerAt(at, part);
  return part == Spinner::Part::Box ? spinner : nullptr;
}

bool PanelBehaviour::available(Action action) const {
  return focused_ && availableOn(*focused_, action);
}

bool PanelBehaviour::availableOn(const Spinner &spinner, Action action) const {
  const SpinnerModel &model = spinner.model();
  switch (action) {
  case Action::Undo:
    return model.canUndo();
  case Action::Redo:
    return model.canRedo();
  case Action::Cut:
  case Action::Copy:
  case Action::Delete:
    return model.hasSelection();
  case Action::Paste:
    return true; // whether there is a text to paste, only the window system can tell
  case Action::SelectAll:
    return !model.text().empty() && !model.allSelected();
  case Action::StepUp:
    return model.canStep(1);
  case Action::StepDown:
    return model.canStep(-1);
  }
  return false;
}

// Each entry does what its key does.
Reaction PanelBehaviour::act(Action action) {
  // Checked again on acting, as the box may have changed since the menu was shown.
  if (!available(action))
    return {};
  switch (action) {
  case Action::Undo:
    return key({Key::Character, 'z', false, true});
  case Action::Redo:
    return key({Key::Character, 'y', false, true});
  case Action::Cut:
    return key({Key::Character, 'x', false, true});
  case Action::Copy:
    return key({Key::Character, 'c', false, true});
  case Action::Paste:
    return key({Key::Character, 'v', false, true});
  case Action::Delete:
    return key({Key::Delete});
  case Action::SelectAll: {
    Reaction r = key({Key::Character, 'a', false, true});
    // key is called here without handle, which would have recorded the offer. None of the other
    // entries' keys makes one.
    if (r.primary)
      offered_ = r.primary;
    return r;
  }
  case Action::StepUp:
    return key({Key::Up});
  case Action::StepDown:
    return key({Key::Down});
  }
  return {};
}

Reaction PanelBehaviour::endPointer() {
  const Pointer was = pointer_;
  pointer_ = Pointer::Idle;
  // Only a held or dragged arrow looks different once let go; ending a selection changes nothing
  // on screen.
  if (was == Pointer::Held || was == Pointer::Dragging) {
    hold_ = Hold{};
    return {false, true};
  }
  return {};
}

Reaction PanelBehaviour::focus(Spinner &spinner, bool selectAll) {
  Reaction r;
  // The same box is not blurred, so its open entry stays open.
  if (focused_ != &spinner)
    r = blur();
  focused_ = &spinner;
  spinner.setFocused(true);
  if (selectAll)
    spinner.edit()->selectAll();
  r.redraw = true;
  return r;
}

Reaction PanelBehaviour::blur() {
  if (!focused_)
    return {};
  Spinner *was = focused_;
  focused_ = nullptr;
  // The offer itself is not withdrawn: it stands, but later edits no longer affect it.
  offered_.reset();
  pendingPaste_.reset();
  // drag uses focused_ while Selecting, so that state must not outlive the focus. Held and
  // Dragging go on, as they use hold_.spinner.
  if (pointer_ == Pointer::Selecting)
    pointer_ = Pointer::Idle;
  was->setFocused(false);
  return {was->edit()->commit(), true};
}

} // namespace glui
