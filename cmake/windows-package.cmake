# The Windows program as it is shipped, and the zip a Windows user downloads, made by
# `cpack --preset windows` (scripts/windows.sh does it all):
#   tavrel-balls-<version>-windows-x86_64/
#     tavrel-balls.exe  README.txt  LICENSE.txt
#     licenses/freeglut.txt  licenses/mingw-w64.txt  licenses/gcc.txt
# This takes the place of the Linux layout: a desktop entry, a manual page, AppStream data
# and a Debian package mean nothing on Windows. Every text file in the zip has Windows'
# line ends, so that any editor there shows it as it should.

# The one time the build writes into what it makes: the last commit's, or
# SOURCE_DATE_EPOCH when it is given, so that the same sources give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE source_date_epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()

# The executable: windowed (no console), with the C and C++ runtimes and the threads
# library linked in (-static) so that it imports only Windows' own DLLs, stripped in
# release builds, and its header stamped with that time rather than the clock's (MinGW's
# linker reads SOURCE_DATE_EPOCH).
set_target_properties(tavrel-balls PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(tavrel-balls PRIVATE -static $<$<CONFIG:Release,MinSizeRel>:-s>)
if(source_date_epoch)
  set_target_properties(tavrel-balls PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${source_date_epoch}")
endif()

# Its copyright line and the licence's name, from LICENSE, so that they never differ.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_name LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE windows_copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(windows_copyright "${windows_copyright}. ${license_name}.")
set(windows_description "Tavrel Balls: ${PROJECT_DESCRIPTION}")
set(windows_vendor "Tavrel Balls developers")

# The icon, drawn from the program's SVG at the sizes Windows shows (16 to 48 pixels for
# title bars, the task bar and lists at 100 to 150 %, 256 for Explorer's large icons) and
# packed into an .ico. rsvg-convert writes no dates into its PNGs, so the icon is the same
# from every build; the largest stays a PNG inside the .ico, as Windows expects.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(icon_svg ${PROJECT_SOURCE_DIR}/data/tavrel-balls.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/windows/icon)
file(MAKE_DIRECTORY ${icon_dir})
set(icon_images)
foreach(size 16 20 24 32 40 48 64 256)
  add_custom_command(OUTPUT ${icon_dir}/${size}.png
                     COMMAND ${RSVG_CONVERT} --width=${size} --height=${size}
                             --output=${icon_dir}/${size}.png ${icon_svg}
                     DEPENDS ${icon_svg} VERBATIM)
  if(size EQUAL 256)
    list(APPEND icon_images --raw=${icon_dir}/${size}.png)
  else()
    list(APPEND icon_images ${icon_dir}/${size}.png)
  endif()
endforeach()
set(windows_icon ${CMAKE_CURRENT_BINARY_DIR}/windows/tavrel-balls.ico)
string(REPLACE "--raw=" "" icon_pngs "${icon_images}")
add_custom_command(OUTPUT ${windows_icon}
                   COMMAND ${ICOTOOL} --create --output=${windows_icon} ${icon_images}
                   DEPENDS ${icon_pngs} VERBATIM)
add_custom_target(windows_icon DEPENDS ${windows_icon})

# The resources: that icon, the version information and the manifest
# (data/windows/tavrel-balls.manifest.in says what it declares and why).
set(windows_manifest ${CMAKE_CURRENT_BINARY_DIR}/windows/tavrel-balls.manifest)
configure_file(data/windows/tavrel-balls.manifest.in ${windows_manifest} @ONLY)
set(windows_resources ${CMAKE_CURRENT_BINARY_DIR}/windows/tavrel-balls.rc)
configure_file(data/windows/tavrel-balls.rc.in ${windows_resources} @ONLY)
target_sources(tavrel-balls PRIVATE ${windows_resources})
set_source_files_properties(${windows_resources} TARGET_DIRECTORY tavrel-balls
                            PROPERTIES OBJECT_DEPENDS "${windows_icon};${windows_manifest}")
add_dependencies(tavrel-balls windows_icon)

# What goes beside the program: the read-me, the project's licence, and the notices of
# everything linked into the executable, each taken from where it came from so that none
# can go stale. Text is written with Windows' line ends.
set(zip_files ${CMAKE_CURRENT_BINARY_DIR}/windows/zip)
function(windows_text_file output content)
  # file(CONFIGURE) ends the text with one line end of the style asked, and writes the
  # file only when it changes; the line ends within are converted here.
  string(REGEX REPLACE "\n+$" "" content "${content}")
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(CONFIGURE OUTPUT ${zip_files}/${output} CONTENT "@content@" @ONLY NEWLINE_STYLE CRLF)
endfunction()
function(windows_text_copy output input)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(READ ${input} content)
  windows_text_file(${output} "${content}")
endfunction()

# freeglut's notice comes from the source it was built from: scripts/windows.sh keeps its
# COPYING in the installed tree, beside the headers CMake found.
get_filename_component(freeglut_prefix ${GLUT_INCLUDE_DIR} DIRECTORY)
find_file(TAVREL_FREEGLUT_NOTICE COPYING HINTS ${freeglut_prefix}/share/doc/freeglut
          DOC "freeglut's licence (COPYING in its source), which goes into the Windows zip"
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVREL_FREEGLUT_NOTICE)
  message(FATAL_ERROR "freeglut's licence is not in ${freeglut_prefix}/share/doc/freeglut, "
                      "and the program may not be shipped without it: build freeglut with "
                      "scripts/windows.sh, or give its COPYING as -DTAVREL_FREEGLUT_NOTICE=")
endif()
windows_text_copy(licenses/freeglut.txt ${TAVREL_FREEGLUT_NOTICE})

# The MinGW-w64 runtime (with winpthreads) and GCC's runtime libraries come from Debian's
# packages: each notice is the copyright file of the package that holds the files the
# compiler links, found by asking the compiler for them and dpkg for their package.
find_program(DPKG_QUERY dpkg-query)
if(NOT DPKG_QUERY)
  message(FATAL_ERROR "The runtime libraries' notices come from Debian's packages, "
                      "and this system has no dpkg-query")
endif()
function(windows_runtime_notice output what)
  set(packages)
  foreach(linked ${ARGN})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${linked}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REAL_PATH ${path} path)
    execute_process(COMMAND ${DPKG_QUERY} --search ${path} OUTPUT_VARIABLE owner
                    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(failed OR NOT EXISTS /usr/share/doc/${owner}/copyright)
      message(FATAL_ERROR "No Debian package with a copyright file holds ${path}")
    endif()
    list(APPEND packages ${owner})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  # Packages built from one source (GCC's C and C++ compilers) share one copyright file.
  set(notice "")
  set(seen)
  foreach(package ${packages})
    file(SHA256 /usr/share/doc/${package}/copyright hash)
    execute_process(COMMAND ${DPKG_QUERY} --show --showformat=\${Version} ${package}
                    OUTPUT_VARIABLE version)
    list(APPEND from "${package} ${version}")
    if(NOT hash IN_LIST seen)
      list(APPEND seen ${hash})
      file(READ /usr/share/doc/${package}/copyright copyright)
      string(APPEND notice "\n${copyright}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 /usr/share/doc/${package}/copyright)
  endforeach()
  list(JOIN from ", " from)
  windows_text_file(${output} "tavrel-balls.exe holds ${what}, built by Debian (${from}). \
This is Debian's copyright file for them.\n${notice}")
endfunction()
windows_runtime_notice(licenses/mingw-w64.txt
  "parts of the MinGW-w64 runtime (the C runtime's start-up code and library, winpthreads)"
  crt2.o libmingw32.a libmingwex.a libmsvcrt.a libwinpthread.a)
windows_runtime_notice(licenses/gcc.txt
  "parts of GCC's runtime libraries (libstdc++, libgcc), under the GCC Runtime Library Exception,"
  libstdc++.a libgcc.a libgcc_eh.a crtbegin.o)

windows_text_copy(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in)
file(READ ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in readme)
string(CONFIGURE "${readme}" readme @ONLY)
windows_text_file(README.txt "${readme}")

install(TARGETS tavrel-balls RUNTIME DESTINATION .)
install(FILES ${zip_files}/README.txt ${zip_files}/LICENSE.txt DESTINATION .)
install(FILES ${zip_files}/licenses/freeglut.txt ${zip_files}/licenses/mingw-w64.txt
              ${zip_files}/licenses/gcc.txt DESTINATION licenses)

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavrel-balls)
set(CPACK_PACKAGE_VENDOR "${windows_vendor}")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
# Everything in one folder of that name, which Explorer's "Extract All" makes.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The same sources give the same zip: cmake/windows-zip-reproducible.cmake sets the time
# stamps, modes and owners that CPack would take from the disk, and the order.
set(CPACK_TAVREL_SOURCE_DATE_EPOCH "${source_date_epoch}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows-zip-reproducible.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows-zip-reproducible.cmake)
include(CPack)
