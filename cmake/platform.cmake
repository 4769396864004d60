# The platform, chosen here once, and what it has; the top level, the toolkit's and the
# program's CMake files read these and test nothing else of it.
# - desktop: the program for X11 with freeglut, its Debian package's install, and the
#   tests, benchmarks and fuzzing, which run here;
# - windows: the program for 64-bit Windows, cross-built with MinGW-w64, and its zip;
# - web: the page, built with emscripten: the simulation, the scene's numbers and the
#   toolkit's value model under a WebGL renderer and an HTML panel of its own.
#
# TAVREL_WINDOW_SYSTEM: what the toolkit and the program use of the window system beyond
#   GLUT (the selections, the focus, the window's class and icon): x11, windows, or none
#   (GLUT alone), which a desktop build may choose (-DTAVREL_WINDOW_SYSTEM=none).
# TAVREL_ACCESSIBILITY: the toolkit's bridge to screen readers: atk (AT-SPI through ATK's
#   bridge, on X where its headers are: libatk-bridge2.0-dev), uia (UI Automation, on
#   Windows) or none.
# TAVREL_RENDERER: the scene's renderer: opengl (fixed-function, through GLUT) or webgl.
# TAVREL_PAGE: whether the build makes the web page rather than a program.
if(EMSCRIPTEN)
  set(platform web)
  set(TAVREL_WINDOW_SYSTEM none)
  set(TAVREL_RENDERER webgl)
  set(TAVREL_PAGE ON)
elseif(WIN32)
  set(platform windows)
  set(TAVREL_WINDOW_SYSTEM windows)
  set(TAVREL_RENDERER opengl)
  set(TAVREL_PAGE OFF)
else()
  set(platform desktop)
  set(TAVREL_WINDOW_SYSTEM x11 CACHE STRING
      "The desktop's window system beyond GLUT: x11, or none for GLUT alone")
  set_property(CACHE TAVREL_WINDOW_SYSTEM PROPERTY STRINGS x11 none)
  if(NOT TAVREL_WINDOW_SYSTEM MATCHES "^(x11|none)$")
    message(FATAL_ERROR "TAVREL_WINDOW_SYSTEM is x11 or none, not ${TAVREL_WINDOW_SYSTEM}")
  endif()
  set(TAVREL_RENDERER opengl)
  set(TAVREL_PAGE OFF)
endif()
set(TAVREL_ACCESSIBILITY none)
if(TAVREL_WINDOW_SYSTEM STREQUAL x11)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(ATK_BRIDGE QUIET atk-bridge-2.0 dbus-1)
  endif()
  if(ATK_BRIDGE_FOUND)
    set(TAVREL_ACCESSIBILITY atk)
  endif()
elseif(TAVREL_WINDOW_SYSTEM STREQUAL windows)
  set(TAVREL_ACCESSIBILITY uia)
endif()
message(STATUS "Building for the platform: ${platform} (window system ${TAVREL_WINDOW_SYSTEM}, "
               "accessibility ${TAVREL_ACCESSIBILITY}, renderer ${TAVREL_RENDERER}, "
               "page ${TAVREL_PAGE})")
