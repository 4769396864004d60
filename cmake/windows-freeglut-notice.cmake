# Writes the Windows zip's notice for freeglut after the program's link, for the objects
# of freeglut's library that the link took (run by cmake/windows-texts.cmake):
#   cmake -DMAP=<the link's map> -DNOTICES=<freeglut's share/doc/freeglut> -DOUTPUT=<file>
#         -P cmake/windows-freeglut-notice.cmake
# freeglut's licence asks that its notices go with every copy, and its source files carry
# more of them than its COPYING: other authors' (the Windows files'), and The Open Group's
# over the code taken from X. scripts/windows.sh keeps, beside the library, COPYING, the
# source package's name and version, objects.txt (each object of the library and the files
# of freeglut's source its compilation read) and those files. The notice is COPYING, then
# every comment of those files, for the objects linked, that speaks of copyright, a
# permission or a licence, each once, with the files that carry it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows-text-file.cmake)

# Each member of an archive that went into the link is named in its map as
# archive(member), as often as it is referred to.
file(READ ${MAP} map)
string(REGEX MATCHALL "libglut\\.a\\([^)\n]+\\)" members "${map}")
list(TRANSFORM members REPLACE "^libglut\\.a\\((.*)\\)$" "\\1")
list(REMOVE_DUPLICATES members)
list(SORT members)
if(NOT members)
  message(FATAL_ERROR "The link map ${MAP} names no object of freeglut's library")
endif()

file(STRINGS ${NOTICES}/objects.txt objects)
set(files)
foreach(member IN LISTS members)
  set(sources)
  foreach(object IN LISTS objects)
    string(REPLACE " " ";" object "${object}")
    list(POP_FRONT object name)
    if(name STREQUAL member)
      set(sources ${object})
      break()
    endif()
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "The program links ${member} of freeglut's library, whose sources "
                        "${NOTICES}/objects.txt does not name: its notices are unknown")
  endif()
  list(APPEND files ${sources})
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

# The comments of a C file that speak of copyright, permission or a licence, without
# their comment marks: "/*", "*/" and the column of stars at the lines' start. List
# separators, brackets and backslashes in the text are masked, so that the comments can
# be a list; the text is unmasked as it is written out.
function(notices_of path result)
  file(READ ${path} text)
  string(REPLACE "\\" "<backslash>" text "${text}")
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  # Cut at each comment's start; what runs to the next "*/" is a comment. (A regular
  # expression over whole comments overflows CMake's stack on the longest ones.)
  string(REPLACE "/*" ";" pieces "${text}")
  list(POP_FRONT pieces)
  set(found)
  foreach(comment IN LISTS pieces)
    string(FIND "${comment}" "*/" end)
    if(end EQUAL -1)
      continue()
    endif()
    string(SUBSTRING "${comment}" 0 ${end} comment)
    string(TOLOWER "${comment}" lower)
    if(NOT lower MATCHES "copyright|permission|licen[cs]e")
      continue()
    endif()
    string(REGEX REPLACE "^\\*+" "" comment "${comment}")
    string(REGEX REPLACE "\n[ \t]*\\*[ \t]?" "\n" comment "${comment}")
    string(REGEX REPLACE "[ \t]+\n" "\n" comment "${comment}")
    string(REGEX REPLACE "^[ \t\n]+" "" comment "${comment}")
    string(REGEX REPLACE "[ \t\n]+$" "" comment "${comment}")
    list(APPEND found "${comment}")
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# Each notice once, in the order of the files that first carry it, with all its files.
set(notices)
foreach(file IN LISTS files)
  if(NOT EXISTS ${NOTICES}/source/${file})
    message(FATAL_ERROR "${NOTICES}/source/${file}, a source of the program's freeglut, "
                        "is missing")
  endif()
  notices_of(${NOTICES}/source/${file} found)
  foreach(notice IN LISTS found)
    list(FIND notices "${notice}" index)
    if(index EQUAL -1)
      list(LENGTH notices index)
      list(APPEND notices "${notice}")
    endif()
    list(APPEND carriers_${index} ${file})
  endforeach()
endforeach()

function(heading text underline)
  string(LENGTH "${text}" length)
  string(REPEAT "${underline}" ${length} line)
  set(heading "${text}\n${line}" PARENT_SCOPE)
endfunction()

file(STRINGS ${NOTICES}/source-package.txt source_package LIMIT_COUNT 1)
string(REPLACE " " ", version " source_package "${source_package}")
list(LENGTH members member_count)
# The objects' names, as lines of at most 88 characters.
set(member_list "")
set(line "")
foreach(member IN LISTS members)
  string(LENGTH "${line} ${member}," length)
  if(line AND length GREATER 88)
    string(APPEND member_list "${line}\n")
    set(line "")
  endif()
  if(line)
    string(APPEND line " ")
  endif()
  string(APPEND line "${member},")
endforeach()
string(REGEX REPLACE ",$" "." line "${line}")
string(APPEND member_list "${line}")
heading("freeglut in tavrel-balls.exe" "=")
set(text "${heading}

tavrel-balls.exe holds ${member_count} objects of freeglut's library, built for Windows from
Debian's source package ${source_package}:
${member_list}

Below are freeglut's licence (its file COPYING), then every notice that the source files
of those objects carry, each once, under the files that carry it.
")
file(READ ${NOTICES}/COPYING copying)
string(REGEX REPLACE "^\n+" "" copying "${copying}")
heading("freeglut's COPYING" "-")
string(APPEND text "\n${heading}\n\n${copying}")
set(index 0)
foreach(notice IN LISTS notices)
  list(JOIN carriers_${index} ", " carriers)
  heading("In ${carriers}" "-")
  string(REPLACE "<semicolon>" ";" notice "${notice}")
  string(REPLACE "<open>" "[" notice "${notice}")
  string(REPLACE "<close>" "]" notice "${notice}")
  string(REPLACE "<backslash>" "\\" notice "${notice}")
  string(APPEND text "\n\n${heading}\n\n${notice}\n")
  math(EXPR index "${index} + 1")
endforeach()
windows_text_file(${OUTPUT} "${text}")
file(TOUCH ${OUTPUT})
