# The Windows program's resources (included by cmake/windows-package.cmake): its icon,
# its version information and its manifest, compiled into the executable.

# Its copyright line and the licence's name, from LICENSE, so that they never differ.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_name LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE windows_copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(windows_copyright "${windows_copyright}. ${license_name}.")
set(windows_description "Tavrel Balls: ${PROJECT_DESCRIPTION}")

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
