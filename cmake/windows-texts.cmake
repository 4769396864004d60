# The texts that go beside the Windows program in its zip (included by
# cmake/windows-package.cmake), written into ${zip_files}.

# The read-me, the project's licence, and the notices of everything linked into the
# executable, each taken from where it came from so that none can go stale.
include(${CMAKE_CURRENT_LIST_DIR}/windows-text-file.cmake)
function(windows_text_copy output input)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(READ ${input} content)
  windows_text_file(${zip_files}/${output} "${content}")
endfunction()

# freeglut's notices come from the source it was built from, for the objects of its
# library that the link takes: scripts/windows.sh keeps what they are taken from in the
# installed tree, beside the headers CMake found, and the link's map names the objects
# (cmake/windows-freeglut-notice.cmake writes the notice from both after each link).
get_filename_component(freeglut_prefix ${GLUT_INCLUDE_DIR} DIRECTORY)
find_path(TAVREL_FREEGLUT_NOTICES objects.txt HINTS ${freeglut_prefix}/share/doc/freeglut
          DOC "What the notices of freeglut's objects are taken from (share/doc/freeglut of a "
              "freeglut that scripts/windows.sh built), for the Windows zip"
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVREL_FREEGLUT_NOTICES)
  message(FATAL_ERROR "freeglut's notices are not in ${freeglut_prefix}/share/doc/freeglut, "
                      "and the program may not be shipped without them: build freeglut with "
                      "scripts/windows.sh")
endif()
set(link_map ${CMAKE_CURRENT_BINARY_DIR}/windows/tavrel-balls.map)
target_link_options(tavrel-balls PRIVATE -Wl,-Map=${link_map})
set_property(TARGET tavrel-balls APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${link_map})
add_custom_command(OUTPUT ${zip_files}/licenses/freeglut.txt
                   COMMAND ${CMAKE_COMMAND} -DMAP=${link_map}
                           -DNOTICES=${TAVREL_FREEGLUT_NOTICES}
                           -DOUTPUT=${zip_files}/licenses/freeglut.txt
                           -P ${CMAKE_CURRENT_LIST_DIR}/windows-freeglut-notice.cmake
                   DEPENDS tavrel-balls ${CMAKE_CURRENT_LIST_DIR}/windows-freeglut-notice.cmake
                           ${CMAKE_CURRENT_LIST_DIR}/windows-text-file.cmake
                           ${TAVREL_FREEGLUT_NOTICES}/objects.txt
                   VERBATIM)
add_custom_target(windows_freeglut_notice ALL DEPENDS ${zip_files}/licenses/freeglut.txt)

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
  # Debian's copyright files name the licences they are under by their paths in
  # /usr/share/common-licenses, which Windows does not have: each such licence's text
  # goes into the zip beside the notice, under the name the path leads to (GPL is a link
  # to GPL-3, the newest version).
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9-]+(\\.[0-9]+)*" referred
         "${notice}")
  list(REMOVE_DUPLICATES referred)
  list(SORT referred)
  set(where "")
  foreach(path IN LISTS referred)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${output} refers to ${path}, which this system does not have")
    endif()
    file(REAL_PATH ${path} text)
    cmake_path(GET text FILENAME name)
    string(APPEND where "\n  ${path}: ${name}.txt")
    get_property(texts GLOBAL PROPERTY windows_licence_texts)
    if(NOT name IN_LIST texts)
      set_property(GLOBAL APPEND PROPERTY windows_licence_texts ${name})
      windows_text_copy(licenses/${name}.txt ${text})
    endif()
  endforeach()
  if(where)
    set(where "
Where it refers to a licence in /usr/share/common-licenses (Debian's folder of licence
texts), the licence's text is in this folder:${where}
")
  endif()
  windows_text_file(${zip_files}/${output} "tavrel-balls.exe holds ${what}.
They come from Debian's packages ${from}; below is Debian's copyright file for them.
${where}${notice}")
endfunction()
windows_runtime_notice(licenses/mingw-w64.txt
  "parts of the MinGW-w64 runtime (the C runtime's start-up code and library, winpthreads)"
  crt2.o libmingw32.a libmingwex.a libmsvcrt.a libwinpthread.a)
windows_runtime_notice(licenses/gcc.txt
  "parts of GCC's runtime libraries (libstdc++, libgcc), under the GCC Runtime Library Exception"
  libstdc++.a libgcc.a libgcc_eh.a crtbegin.o)
get_property(windows_licence_texts GLOBAL PROPERTY windows_licence_texts)
list(TRANSFORM windows_licence_texts PREPEND ${zip_files}/licenses/)
list(TRANSFORM windows_licence_texts APPEND .txt)

windows_text_copy(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in)
# Its title's underline is as long as the title, whatever the version.
set(readme_title "Tavrel Balls ${PROJECT_VERSION} for Windows (64-bit)")
string(LENGTH "${readme_title}" length)
string(REPEAT "=" ${length} readme_underline)
file(READ ${PROJECT_SOURCE_DIR}/data/windows/README.txt.in readme)
string(CONFIGURE "${readme}" readme @ONLY)
windows_text_file(${zip_files}/README.txt "${readme}")
