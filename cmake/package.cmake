# What `cmake --install` puts in place, and the Debian package CPack makes of it.
include(GNUInstallDirs)
install(TARGETS tavrel-balls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/tavrel-balls.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/tavrel-balls.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrel-balls)
set(CPACK_PACKAGE_VENDOR "Tavrel Balls developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bouncing balls in an open box, in 3-D")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavrel Balls developers <tavrel-balls@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Five coloured balls fly through an open-fronted box, bounce off its walls and push apart \
when they touch, drawn with OpenGL. A panel along the bottom of the window changes their \
speed and size while they fly.")
# The dependencies are those of the shared libraries the program links, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
