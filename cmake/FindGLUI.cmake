# FindGLUI
# --------
# Finds an installed GLUI 2.x by its header and library alone, for installations that
# carry no CMake package (GLUI before 2.37, or one built by hand). Where a package is
# installed, find_package(glui CONFIG) finds it instead.
#
# Cache variables, to point at an installation off the usual paths (CMAKE_PREFIX_PATH
# does it too):
#   GLUI_INCLUDE_DIR   the directory that holds GL/glui.h
#   GLUI_LIBRARY       the library, shared or static
#
# Result variables: GLUI_FOUND, GLUI_INCLUDE_DIRS, GLUI_LIBRARIES.
#
# Imported target: glui::glui, the library with its header and what it links: OpenGL
# and GLU (its header includes theirs) and GLUT (which GLUI is built on; a static
# library needs it at link time).

find_path(GLUI_INCLUDE_DIR GL/glui.h DOC "The directory that holds GL/glui.h")
find_library(GLUI_LIBRARY NAMES glui DOC "The GLUI library")

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GLUI
  REQUIRED_VARS GLUI_LIBRARY GLUI_INCLUDE_DIR
  REASON_FAILURE_MESSAGE
    "Set CMAKE_PREFIX_PATH to GLUI's installation, or GLUI_INCLUDE_DIR and GLUI_LIBRARY.")
mark_as_advanced(GLUI_INCLUDE_DIR GLUI_LIBRARY)

if(GLUI_FOUND)
  set(GLUI_INCLUDE_DIRS ${GLUI_INCLUDE_DIR})
  set(GLUI_LIBRARIES ${GLUI_LIBRARY})
  if(NOT TARGET glui::glui)
    find_package(OpenGL REQUIRED COMPONENTS OpenGL)
    find_package(GLUT REQUIRED)
    add_library(glui::glui UNKNOWN IMPORTED)
    set_target_properties(glui::glui PROPERTIES
      IMPORTED_LOCATION "${GLUI_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${GLUI_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES "OpenGL::GL;OpenGL::GLU;GLUT::GLUT")
  endif()
endif()
