# Run by CPack around the packing of the Windows zip, so that two builds of the same
# sources give the same zip. CMake 3.25's ZIP generator takes each file's time stamps,
# owner and mode as they are on disk, writes the modification time in local time, and
# adds the files in the order the file system lists them.
if(CPACK_TAVREL_SOURCE_DATE_EPOCH STREQUAL "")
  message(WARNING "SOURCE_DATE_EPOCH was not set when the build was configured: the zip is "
                  "not made reproducible (scripts/windows.sh sets it)")
  return()
endif()
set(ENV{TZ} UTC)

if(NOT DEFINED CPACK_PACKAGE_FILES)
  # Before packing (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder gets the source's
  # time, read as UTC; a mode of 644, or 755 for the program and the folders, whatever the
  # umask; and root as owner when CPack runs as root (else they stay the builder's).
  set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
  execute_process(COMMAND chmod -R u=rwX,go=rX ${staged} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(user STREQUAL "0")
    execute_process(COMMAND chown -R 0:0 ${staged} COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND find ${staged} -exec touch --no-dereference
                          --date=@${CPACK_TAVREL_SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  # After packing (CPACK_POST_BUILD_SCRIPTS): what no file on disk can be given beforehand,
  # the inode change time and the last access (which the packing itself moves) that the
  # zip records beside the modification time, and the order of its entries, is set by
  # Debian's strip-nondeterminism: every time the source's, entries sorted by name.
  find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
  foreach(zip ${CPACK_PACKAGE_FILES})
    execute_process(COMMAND ${STRIP_NONDETERMINISM} --type zip
                            --timestamp ${CPACK_TAVREL_SOURCE_DATE_EPOCH} ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
