# The Windows build is one executable that runs with nothing else installed. freeglut is
# linked statically: with FREEGLUT_STATIC its header declares no imports from a DLL, and
# the system libraries it uses follow it on the link line. Both go with GLUT::GLUT, to
# every target that uses it. The executable's own settings (static runtimes, no console,
# its icon, version and manifest) and the zip are in cmake/windows-package.cmake.
set_property(TARGET GLUT::GLUT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC)
set_property(TARGET GLUT::GLUT APPEND PROPERTY INTERFACE_LINK_LIBRARIES OpenGL::GL winmm gdi32)
# The resource compiler (MinGW-w64's windres) builds the program's resources.
enable_language(RC)
