#pragma once

// The subset of GLUI 2.x's public interface that the program uses, with GLUI's names
// and signatures, so the program builds against either this library or a real GLUI.
// Like GLUI 2.37's header it brings in GL and GLU only: a file that calls GLUT includes
// <GL/glut.h> itself.
//
// What there is: panels docked along the bottom or the top edge of a window, holding
// integer and float spinners in columns. A spinner has a label, a text box and up/down
// arrows; it steps on a click of an arrow, repeats ever faster while one is held, follows
// a drag from an arrow, steps on the wheel and on the Up, Down, Page Up and Page Down
// keys, and takes typed entries (Enter, Tab or a click elsewhere commits one, Escape
// drops it). Tab moves the focus from box to box.
//
// What the toolkit takes over in the parent window of its first panel there, through
// GLUT's callbacks:
// - reshape: the parent's viewport follows its new size, as with GLUT's default, a
//   redisplay is posted, and its panels are docked again along their edge at the full
//   width;
// - keyboard and special keys: while a box has the focus they go to it, so that typing
//   goes on with the pointer over the picture; otherwise Tab focuses the first box, as
//   it does over the panel, and the other keys are dropped;
// - mouse: a click there commits the focused box's entry and takes the focus away.
// The parent's display, motion, visibility and window-status callbacks stay the
// program's. GLUT's idle slot is the master object's (see set_glutIdleFunc).

// The same headers as GLUI 2.37's, and no others (GLUT's least of all), so a file that
// builds against this header builds against GLUI's too.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using GLUI_String = std::string;
using GLUI_Update_CB = void (*)(int id);

// A control's callback: nothing, or a function given the control's id.
class GLUI_CB {
public:
  GLUI_CB() = default;
  GLUI_CB(GLUI_Update_CB callback) : callback_(callback) {}
  void operator()(int id) const {
    if (callback_)
      callback_(id);
  }

private:
  GLUI_Update_CB callback_ = nullptr;
};

enum {
  GLUI_SUBWINDOW_TOP = 4,
  GLUI_SUBWINDOW_BOTTOM = 8,
  GLUI_SUBWINDOW_LEFT = 16,
  GLUI_SUBWINDOW_RIGHT = 32,
};
enum { GLUI_SPINNER_INT = 2, GLUI_SPINNER_FLOAT = 3 };
enum { GLUI_LIMIT_NONE = 0, GLUI_LIMIT_CLAMP = 1, GLUI_LIMIT_WRAP = 2 };

// A spinner: a label, a numeric text box and up/down arrows, optionally bound to a live
// variable that it writes whenever the user changes the value.
class GLUI_Spinner {
public:
  void set_float_limits(float low, float high, int limit_type = GLUI_LIMIT_CLAMP);
  void set_int_limits(int low, int high, int limit_type = GLUI_LIMIT_CLAMP);
  float get_float_val();
  int get_int_val();
  void set_float_val(float value);
  void set_int_val(int value);

protected: // the library creates them all
  GLUI_Spinner() = default;
  ~GLUI_Spinner() = default;
};

// One panel of controls in a GLUT subwindow.
class GLUI {
public:
  // After a control changes, this window is asked to redraw; with none set, none is.
  void set_main_gfx_window(int window_id);
  GLUI_Spinner *add_spinner(const GLUI_String &name, int data_type = GLUI_SPINNER_INT,
                            void *live_var = nullptr, int id = -1, GLUI_CB callback = GLUI_CB());
  // Starts a new column to the right; draw_bar puts a thin line between the two.
  void add_column(int draw_bar = true);

protected: // the library creates them all
  GLUI() = default;
  ~GLUI() = default;
};

// The one master object. GLUI keeps GLUT's idle slot for itself: each idle
// pass serves the panels first (a held arrow steps again), then calls the program's
// idle function.
class GLUI_Master_Object {
public:
  // f may be null: with nothing to serve either, the idle slot is then released, so an
  // idle program does not spin the CPU.
  void set_glutIdleFunc(void (*f)());

  // A panel docked in the parent window, along its bottom edge (GLUI_SUBWINDOW_BOTTOM)
  // or its top edge (GLUI_SUBWINDOW_TOP), spanning its width; other places are refused
  // with a message on stderr and null. The window current before the call is current
  // again after it.
  GLUI *create_glui_subwindow(int parent_window, long flags = 0);
};

extern GLUI_Master_Object GLUI_Master;
