#pragma once

// The subset of GLUI 2.x's public interface that the program uses, with GLUI's names
// and signatures, so the program builds against either this library or a real GLUI.
// Like GLUI's header, it makes GLUT's declarations available.

#include <GL/glut.h>

// The toolkit's process-wide state. GLUI keeps GLUT's idle slot for itself: each idle
// pass serves the toolkit's own work first, then calls the program's idle function.
class GLUI_Master_Object {
public:
  // f may be null: with nothing else to serve, the idle slot is then released, so an
  // idle program does not spin the CPU.
  void set_glutIdleFunc(void (*f)());

private:
  static void dispatchIdle();

  void (*idleCallback)() = nullptr;
};

extern GLUI_Master_Object GLUI_Master;
