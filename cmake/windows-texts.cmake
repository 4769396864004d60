# The texts that go beside the Windows program in its zip (included by
# cmake/windows-package.cmake), written into ${zip_files}.

# The read-me, the project's licence, and the notices of everything linked into the
# executable, each taken from where it came from so that none can go stale. Text is
# written with Windows' line ends.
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
  set(from)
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
  windows_text_file(${output} "tavrel-balls.exe holds ${what}.
They come from Debian's packages ${from}; below is Debian's copyright file for them.
${notice}")
endfunction()
windows_runtime_notice(licenses/mingw-w64.txt
  "parts of the MinGW-w64 runtime (the C runtime's start-up code and library, winpthreads)"
  crt2.o libmingw32.a libmingwex.a libmsvcrt.a libwinpthread.a)
windows_runtime_notice(licenses/gcc.txt
  "parts of GCC's runtime libraries (libstdc++, libgcc), under the GCC Runtime Library Exception"
  libstdc++.a libgcc.a libgcc_eh.a crtbegin.o)

windows_text_copy(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in)
file(READ ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in readme)
string(CONFIGURE "${readme}" readme @ONLY)
windows_text_file(README.txt "${readme}")
