#include <GL/glui.h>

GLUI_Master_Object GLUI_Master;

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
  idleCallback = f;
  glutIdleFunc(f ? dispatchIdle : nullptr);
}

void GLUI_Master_Object::dispatchIdle() {
  if (GLUI_Master.idleCallback)
    GLUI_Master.idleCallback();
}
