# The toolkit as a package of its own, shaped as GLUI 2.37 installs itself: the header
# GL/glui.h, a shared library (libglui) and a static one (libglui_static), and a CMake
# package "glui" with the targets glui::glui and glui::glui_static. Each library holds
# the whole toolkit, its value logic included, so that the header and one library are
# all a program needs. It is installed only on request, never with the program:
#   cmake --install <build> --component glui --prefix <where>

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The sources are the toolkit's own libraries', whatever they come to hold, each compiled
# with its layers' folders as the layers' targets export them.
set(glui_package_sources)
set(glui_layer_dirs)
set(glui_layers glui glui_glut glui_behaviour glui_values)
set(glui_package_links) # what the layers link beyond each other
foreach(part IN LISTS glui_layers)
  get_target_property(part_dir ${part} SOURCE_DIR)
  get_target_property(part_sources ${part} SOURCES)
  get_target_property(part_links ${part} LINK_LIBRARIES)
  if(part_links)
    list(APPEND glui_package_links ${part_links})
  endif()
  foreach(source IN LISTS part_sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${part_dir})
    list(APPEND glui_package_sources ${source})
  endforeach()
  if(NOT part STREQUAL glui)
    get_target_property(part_includes ${part} INTERFACE_INCLUDE_DIRECTORIES)
    list(APPEND glui_layer_dirs ${part_includes})
  endif()
endforeach()
get_target_property(glui_dir glui SOURCE_DIR)
list(REMOVE_ITEM glui_package_links ${glui_layers} project_options)
list(REMOVE_DUPLICATES glui_package_links)
# Where the toolkit talks to X through Xlib, a program linking the static library needs it.
if(X11::X11 IN_LIST glui_package_links)
  set(glui_find_x11 "find_dependency(X11) # the static library talks to X through Xlib")
else()
  set(glui_find_x11 "")
endif()
# The screen readers' bridge runs on a thread of its own: the packaged libraries link the
# threads library, which the toolkit's folder found for itself and this one must find too.
set(glui_find_threads "")
if(Threads::Threads IN_LIST glui_package_links)
  find_package(Threads REQUIRED)
  set(glui_find_threads "find_dependency(Threads) # the screen readers' bridge has a thread")
endif()

foreach(kind SHARED STATIC)
  if(kind STREQUAL SHARED)
    set(target glui_shared)
    set(name glui)
  else()
    set(target glui_static)
    set(name glui_static)
  endif()
  add_library(${target} ${kind} ${glui_package_sources})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} EXPORT_NAME ${name} POSITION_INDEPENDENT_CODE ON
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${glui_dir}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${glui_layer_dirs})
  # The header includes GL's and GLU's; the library itself is built on GLUT (and Xlib on X).
  target_link_libraries(${target} PUBLIC OpenGL::GL OpenGL::GLU
                        PRIVATE ${glui_package_links} $<BUILD_INTERFACE:project_options>)
  # The screen readers' bridge compiles against ATK's, GLib's and D-Bus's headers, as the
  # toolkit's own GLUT layer does; it opens their libraries only at run time.
  if(TAVREL_ACCESSIBILITY STREQUAL atk)
    target_include_directories(${target} SYSTEM PRIVATE ${ATK_BRIDGE_INCLUDE_DIRS})
  endif()
endforeach()

set(glui_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/glui)
install(TARGETS glui_shared glui_static EXPORT glui COMPONENT glui EXCLUDE_FROM_ALL
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${glui_dir}/include/GL/glui.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/GL
        COMPONENT glui EXCLUDE_FROM_ALL)
install(EXPORT glui NAMESPACE glui:: FILE gluiTargets.cmake DESTINATION ${glui_config_dir}
        COMPONENT glui EXCLUDE_FROM_ALL)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/gluiConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/gluiConfig.cmake
                              INSTALL_DESTINATION ${glui_config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/gluiConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gluiConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/gluiConfigVersion.cmake
        DESTINATION ${glui_config_dir} COMPONENT glui EXCLUDE_FROM_ALL)
