# The Windows program as it is shipped, and the zip a Windows user downloads, made by
# `cpack --preset windows` (scripts/windows.sh does it all):
#   tavrel-balls-<version>-windows-x86_64/
#     tavrel-balls.exe  README.txt  LICENSE.txt
#     licenses/freeglut.txt  licenses/mingw-w64.txt  licenses/gcc.txt
#     licenses/GPL-3.txt ...   (the licences that the last two name)
# This takes the place of the Linux layout: a desktop entry, a manual page, AppStream data
# and a Debian package mean nothing on Windows. Every text file in the zip has Windows'
# line ends and a byte-order mark, so that any editor there shows it as it should.

# The one time the build writes into what it makes, so that the same sources give the
# same bytes, from git or from the source tarball: SOURCE_DATE_EPOCH, which
# scripts/windows.sh always sets (data/changelog's newest entry's date, unless one is
# given: scripts/common.sh works it out, and nothing else does). A build without it still
# works, and CPack says that its zip is not reproducible.
set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")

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

# Its resources, and the texts beside it in the zip.
include(${CMAKE_CURRENT_LIST_DIR}/windows-resources.cmake)
set(zip_files ${CMAKE_CURRENT_BINARY_DIR}/windows/zip)
include(${CMAKE_CURRENT_LIST_DIR}/windows-texts.cmake)

# The installer's script, for the same files (scripts/windows.sh makes the installer).
include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)

install(TARGETS tavrel-balls RUNTIME DESTINATION .)
install(FILES ${zip_files}/README.txt ${zip_files}/LICENSE.txt DESTINATION .)
install(FILES ${zip_files}/licenses/freeglut.txt ${zip_files}/licenses/mingw-w64.txt
              ${zip_files}/licenses/gcc.txt ${windows_licence_texts} DESTINATION licenses)

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavrel-balls)
set(CPACK_PACKAGE_VENDOR "${vendor}")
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
