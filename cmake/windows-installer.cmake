# The Windows installer's script (included by cmake/windows-package.cmake), written from
# data/windows/tavrel-balls.nsi.in: scripts/windows.sh runs Debian's makensis on it with the
# files of the zip, once CPack has made it, so that the installer holds the very same.
set(display_name "Tavrel Balls")
set(copyright "${windows_copyright}")
set(installer_path
    ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64-setup.exe)
# The uninstaller deletes the notices by name, as it does every other file it installed.
set(licence_deletes)
foreach(path ${zip_files}/licenses/freeglut.txt ${zip_files}/licenses/mingw-w64.txt
             ${zip_files}/licenses/gcc.txt ${windows_licence_texts})
  cmake_path(GET path FILENAME name)
  string(APPEND licence_deletes "  Delete \"$INSTDIR\\licenses\\${name}\"\n")
endforeach()
string(STRIP "${licence_deletes}" licence_deletes)
set(licence_deletes "  ${licence_deletes}")
configure_file(data/windows/tavrel-balls.nsi.in ${PROJECT_BINARY_DIR}/windows/tavrel-balls.nsi
               @ONLY)
