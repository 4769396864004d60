# After linking: the page's files named by their content, so that a browser's cache never
# pairs a script with another build's program. emscripten links tavrel-balls.js and
# tavrel-balls.wasm into LINKED; this writes tavrel-balls.<hash>.wasm into OUT, the script
# pointed at that name as tavrel-balls.<hash>.js, and index.html (from INDEX) naming the
# script where it loads it and both where it preloads them and the project's homepage
# (HOMEPAGE) where its card names it, with the tab's icon (ICON) and the card's picture
# (CARD) beside them, and the offline worker (WORKER) naming both as it keeps them, with
# the page's manifest (MANIFEST). Names of earlier builds are removed.
#   cmake -DLINKED=dir -DOUT=dir -DINDEX=file -DICON=file -DCARD=file -DHOMEPAGE=url
#         -DWORKER=file -DMANIFEST=file -P name_by_content.cmake
foreach(variable LINKED OUT INDEX ICON CARD HOMEPAGE WORKER MANIFEST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "name_by_content.cmake needs -D${variable}=...")
  endif()
endforeach()

function(hashed_name base extension content out)
  string(SHA256 hash "${content}")
  string(SUBSTRING "${hash}" 0 16 hash)
  set(${out} "${base}.${hash}.${extension}" PARENT_SCOPE)
endfunction()

file(SHA256 "${LINKED}/tavrel-balls.wasm" wasmHash)
string(SUBSTRING "${wasmHash}" 0 16 wasmHash)
set(wasmName "tavrel-balls.${wasmHash}.wasm")

# The loader's own reference and the page script's both name the program.
file(READ "${LINKED}/tavrel-balls.js" script)
string(REGEX MATCHALL "tavrel-balls\\.wasm" references "${script}")
list(LENGTH references count)
if(count LESS 2)
  message(FATAL_ERROR "tavrel-balls.js names tavrel-balls.wasm ${count} times, not in both places")
endif()
string(REPLACE "tavrel-balls.wasm" "${wasmName}" script "${script}")
hashed_name(tavrel-balls js "${script}" scriptName)

file(READ "${INDEX}" index)
string(FIND "${index}" "'tavrel-balls.js'" at)
if(at LESS 0)
  message(FATAL_ERROR "${INDEX} does not name 'tavrel-balls.js'")
endif()
string(REPLACE "'tavrel-balls.js'" "'${scriptName}'" index "${index}")
string(FIND "${index}" "{homepage}" at)
if(at LESS 0)
  message(FATAL_ERROR "${INDEX} does not name {homepage}")
endif()
string(REPLACE "{homepage}" "${HOMEPAGE}" index "${index}")
foreach(pair "tavrel-balls.js=${scriptName}" "tavrel-balls.wasm=${wasmName}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 plain)
  list(GET pair 1 hashed)
  string(FIND "${index}" "href=\"${plain}\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "${INDEX} does not preload ${plain}")
  endif()
  string(REPLACE "href=\"${plain}\"" "href=\"${hashed}\"" index "${index}")
endforeach()

file(READ "${WORKER}" worker)
foreach(pair "tavrel-balls.js=${scriptName}" "tavrel-balls.wasm=${wasmName}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 plain)
  list(GET pair 1 hashed)
  string(FIND "${worker}" "'${plain}'" at)
  if(at LESS 0)
    message(FATAL_ERROR "${WORKER} does not name '${plain}'")
  endif()
  string(REPLACE "'${plain}'" "'${hashed}'" worker "${worker}")
endforeach()

file(GLOB earlier "${OUT}/tavrel-balls*.js" "${OUT}/tavrel-balls*.wasm")
if(earlier)
  file(REMOVE ${earlier})
endif()
file(MAKE_DIRECTORY "${OUT}")
file(COPY_FILE "${LINKED}/tavrel-balls.wasm" "${OUT}/${wasmName}")
file(WRITE "${OUT}/${scriptName}" "${script}")
file(WRITE "${OUT}/index.html" "${index}")
file(COPY_FILE "${ICON}" "${OUT}/tavrel-balls.svg" ONLY_IF_DIFFERENT)
file(COPY_FILE "${CARD}" "${OUT}/tavrel-balls-card.png" ONLY_IF_DIFFERENT)
file(WRITE "${OUT}/service-worker.js" "${worker}")
file(COPY_FILE "${MANIFEST}" "${OUT}/tavrel-balls.webmanifest" ONLY_IF_DIFFERENT)
