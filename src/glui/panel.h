#pragma once

#include <GL/glui.h>

#include <memory>
#include <string>
#include <vector>

#include "spinner.h"

namespace glui {

// One panel: a GLUT subwindow docked along an edge of its parent, holding spinners in
// columns. It draws only when something changed, through a posted redisplay of its own
// window; nothing about it runs per frame of the parent.
class Panel final : public GLUI {
public:
  // A new panel on the parent window. Panels live until the process ends; the list of
  // them owns them, so that they are freed at exit like any other static.
  static Panel *create(int parentWindow, bool top);

  static Panel *ofWindow(int window); // the panel whose subwindow this is, or null

  void setMainGfxWindow(int window) { mainGfxWindow_ = window; }
  Spinner *addSpinner(const std::string &label, NumberKind kind, void *liveVar, int id,
                      GLUI_CB callback);
  void addColumn(bool drawBar);

  // Asks for a redraw of the panel's own window.
  void markDirty();
  // Docks the panel along its edge of the parent, spanning the parent's width.
  void dock(int parentWidth, int parentHeight);

  // Idle work: repeating the step of a held arrow.
  static bool anyHeld();
  static void serveAll();

  // How many times any panel has drawn itself, for measuring that an untouched panel
  // does not redraw.
  static long redrawCount();

  // GLUT's events for the panel's window, in its own coordinates.
  void display();
  void reshape(int width, int height);
  void mouse(int button, int state, int x, int y);
  void motion(int x, int y);
  void wheel(int direction, int x, int y);
  void key(unsigned char key);
  void special(int key);

  // Events of the parent window that concern its panels.
  static void parentReshaped(int parent, int width, int height);
  static void parentKey(int parent, unsigned char key);
  static void parentSpecial(int parent, int key);
  static void parentClicked(int parent);

private:
  Panel(int parentWindow, bool top);

  // A held arrow button: it steps once when pressed, repeats while held, and becomes a
  // drag once the mouse moves up or down.
  struct Hold {
    Spinner *spinner = nullptr;
    int direction = 0;  // +1 up, -1 down
    int pressedAt = 0;  // GLUT elapsed ms
    int servedAt = 0;   // when the repeat was last served
    double pending = 0; // steps accrued but not taken yet
    int pressY = 0;
    bool dragging = false;
    double dragStart = 0; // the value when the drag began
  };

  void userChanged(bool changed);
  void focus(Spinner *spinner);
  void blur();
  void serveHold();
  void release();
  Spinner *spinnerAt(int x, int y, Spinner::Part &part);

  int window_ = 0, parent_ = 0;
  bool top_;
  int mainGfxWindow_ = 0; // 0: none
  std::vector<std::unique_ptr<Spinner>> spinners_;
  std::vector<int> bars_; // x of the separators between columns
  int columnX_, columnY_, columnWidth_ = 0;
  int width_ = 1, height_; // of the panel's window
  Spinner *focused_ = nullptr;
  Hold hold_;
};

} // namespace glui
