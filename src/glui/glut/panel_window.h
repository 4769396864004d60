#pragma once

#include <memory>
#include <string>
#include <vector>

#include "panel_behaviour.h"

namespace glui {

// One panel in its GLUT subwindow, docked along an edge of its parent: the window-system
// side of a PanelBehaviour. It draws only when something changed, through a posted
// redisplay of its own window; nothing about it runs per frame of the parent. Every
// panel lives until the process ends.
class PanelWindow {
public:
  // A new panel's window on the parent window; the events reach it through the GLUT
  // backend, which creates it.
  static PanelWindow &create(int parentWindow, bool top);
  static const std::vector<std::unique_ptr<PanelWindow>> &all();
  static PanelWindow *ofWindow(int window); // the panel whose subwindow this is, or null

  int window() const { return window_; }
  int parent() const { return parent_; }
  const PanelBehaviour &behaviour() const { return behaviour_; }
  // For assistive technology, which reads the behaviour and changes it by requests of its
  // own: what a request did is shown as an event's reaction is.
  PanelBehaviour &behaviour() { return behaviour_; }
  void react(const Reaction &reaction) { apply(reaction); }

  void setMainGfxWindow(int window) { mainGfxWindow_ = window; }
  Spinner &addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                      Callback callback);
  void addColumn(bool drawBar);

  // Asks for a redraw of the panel's own window.
  void markDirty();
  // Docks the panel along its edge of the parent, spanning the parent's width.
  void dock(int parentWidth, int parentHeight);

  // Events, translated from the window system's, and the passing of time.
  void handle(const Event &event);
  void serve(Ms now);
  // The top-level window lost the keyboard focus: an entry in progress is committed. Until
  // it has it again, the panel is drawn inactive.
  void lostFocus();
  void gainedFocus();
  // An entry of the context menu chosen.
  void act(Action action);

  // The panel's context menu in GLUT, and the entries it holds now.
  int menu = 0;
  std::vector<Action> menuEntries;
  bool menuAttached = false;
  Point pointer; // where the pointer was last seen over the panel

  void display();
  void reshape(int width);

  // How many times any panel has drawn itself, for measuring that an untouched panel
  // does not redraw.
  static long redrawCount();

  PanelWindow(const PanelWindow &) = delete;
  PanelWindow &operator=(const PanelWindow &) = delete;
  ~PanelWindow() = default;

private:
  PanelWindow(int parentWindow, bool top);
  // What an event did: its offers, redraws and any paste it asks for.
  void apply(const Reaction &reaction);
  // All of that but the paste: the selections offered, the panel and the program's window
  // marked for redrawing.
  void offerAndRedraw(const Reaction &reaction);
  // The text the window system fetched for the last paste asked for, by whichever panel.
  static void pasted(const std::string &text);

  PanelBehaviour behaviour_;
  int window_ = 0, parent_ = 0;
  bool top_;
  int mainGfxWindow_ = 0; // 0: none
  int width_ = 1;         // of the panel's window; its height is the behaviour's
};

} // namespace glui
