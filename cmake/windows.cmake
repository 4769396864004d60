# The Windows build is one executable that runs with nothing else installed.
# - freeglut is linked statically: with FREEGLUT_STATIC its header declares no imports
#   from a DLL, and the system libraries it uses follow it on the link line;
# - the C and C++ runtimes and the threads library are linked in as well (-static), so
#   that the program imports only Windows' own DLLs;
# - it is a windowed program, which starts without a console window;
# - release builds are stripped.
add_compile_definitions(FREEGLUT_STATIC)
set_property(TARGET GLUT::GLUT APPEND PROPERTY INTERFACE_LINK_LIBRARIES OpenGL::GL winmm gdi32)
add_link_options(-static $<$<CONFIG:Release,MinSizeRel>:-s>)
set(CMAKE_WIN32_EXECUTABLE ON)
