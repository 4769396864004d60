#pragma once

// The subset of GLUI 2.x's public interface that the program uses, with GLUI's names
// and signatures, so the program builds against either this library or a real GLUI.
// Like GLUI's header, it makes GLUT's declarations available.

#include <GL/glut.h>

#include <string>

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

namespace glui {
class Panel;
class Spinner;
} // namespace glui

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

private:
  friend class glui::Spinner; // the one implementation; the library creates them all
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

private:
  friend class glui::Panel;
  GLUI() = default;
  ~GLUI() = default;
};

// The toolkit's process-wide state. GLUI keeps GLUT's idle slot for itself: each idle
// pass serves the panels first (a held arrow steps again), then calls the program's
// idle function.
class GLUI_Master_Object {
public:
  // f may be null: with nothing to serve either, the idle slot is then released, so an
  // idle program does not spin the CPU.
  void set_glutIdleFunc(void (*f)());

  // A panel docked in the parent window; only GLUI_SUBWINDOW_BOTTOM is supported. The
  // window current before the call is current again after it.
  GLUI *create_glui_subwindow(int parent_window, long flags = 0);
};

extern GLUI_Master_Object GLUI_Master;
