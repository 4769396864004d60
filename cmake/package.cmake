# What `cmake --install` puts in place on the desktop, which the Debian package (debian/)
# installs too. The program is a desktop animation, not a game: it goes to bin with its
# manual page in section 1, and its package to the section x11, beside the other OpenGL
# demos. (The Windows build's layout is cmake/windows-package.cmake.)
include(GNUInstallDirs)
install(TARGETS tavrel-balls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, and the package) also drops the compilers'
# version notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tavrel-balls>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
install(FILES data/tavrel-balls.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/tavrel-balls.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Beside the SVG, the same icon drawn at the sizes menus and software centres show, for the
# systems that cannot draw an SVG (scripts/icon-pixels.sh makes them, a test checks them).
install(DIRECTORY data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES data/org.example.tavrel_balls.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The licence as a machine-readable copyright file, made from LICENSE so that the two
# never differ, and the changelog, installed unless a packager who ships their own (as
# Debian's package does: debian/copyright covers the whole source) asks not to.
option(TAVREL_INSTALL_COPYRIGHT_AND_CHANGELOG
       "Install the copyright file and the changelog into the documentation folder" ON)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
set(copyright_holders ${CMAKE_MATCH_1})
string(FIND "${license}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${license}" ${terms_start} -1 license_terms)
string(STRIP "${license_terms}" license_terms)
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms " ${license_terms}")
file(CONFIGURE OUTPUT copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @copyright_holders@
License: Expat
@license_terms@
")
if(TAVREL_INSTALL_COPYRIGHT_AND_CHANGELOG)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The changelog's newest entry is the version being built.
file(STRINGS data/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/changelog does not begin with version ${PROJECT_VERSION}: "
                      "${changelog_top}")
endif()

# The manual page states the live settings' ranges as src/sim/settings.h gives them.
configure_file(docs/tavrel-balls.1.in ${CMAKE_CURRENT_BINARY_DIR}/docs/tavrel-balls.1 @ONLY)

# The manual page and the changelog are installed compressed, as Debian has them; gzip
# -n keeps the file's name and time out, so that the same sources give the same package.
find_program(GZIP gzip)
set(compressed)
foreach(file ${CMAKE_CURRENT_BINARY_DIR}/docs/tavrel-balls.1 ${PROJECT_SOURCE_DIR}/data/changelog)
  cmake_path(GET file FILENAME name)
  if(GZIP)
    add_custom_command(OUTPUT ${name}.gz COMMAND ${GZIP} -9nc ${file} > ${name}.gz
                       DEPENDS ${file} VERBATIM)
    list(APPEND compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  else()
    list(APPEND compressed ${file})
  endif()
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
list(GET compressed 0 manual_page)
list(GET compressed 1 changelog)
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TAVREL_INSTALL_COPYRIGHT_AND_CHANGELOG)
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
