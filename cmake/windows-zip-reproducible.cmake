# Run by CPack around the packing of the Windows zip, so that two builds of the same
# sources give the same zip. CMake 3.25's ZIP generator takes each file's time stamps,
# owner and mode as they are on disk, writes the modification time in local time, and
# adds the files in the order the file system lists them.
if(CPACK_TAVREL_SOURCE_DATE_EPOCH STREQUAL "")
  # Said once, before packing.
  if(NOT DEFINED CPACK_PACKAGE_FILES)
    message(WARNING "SOURCE_DATE_EPOCH was not set when the build was configured: the program "
                    "and the zip are stamped with the clock's time, not the sources' "
                    "(scripts/windows.sh sets it)")
  endif()
  return()
endif()
set(ENV{TZ} UTC)

if(NOT DEFINED CPACK_PACKAGE_FILES)
  # Before packing (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder gets the source's
  # time, read as UTC, and a mode of 644, or 755 for the program and the folders, whatever
  # the umask. Their owner is the builder's, which only root could change; the zip keeps it
  # in each entry's Unix extra field, where strip-nondeterminism writes 0 (root) after the
  # packing, for every builder alike.
  set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
  execute_process(COMMAND chmod -R u=rwX,go=rX ${staged} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${staged} -exec touch --no-dereference
                          --date=@${CPACK_TAVREL_SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  # After packing (CPACK_POST_BUILD_SCRIPTS): what no file on disk can be given beforehand,
  # the inode change time and the last access (which the packing itself moves) that the
  # zip records beside the modification time, the owners, and the order of its entries,
  # is set by Debian's strip-nondeterminism: every time the source's, every owner and
  # group 0, entries sorted by name.
  find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
  foreach(zip ${CPACK_PACKAGE_FILES})
    execute_process(COMMAND ${STRIP_NONDETERMINISM} --type zip
                            --timestamp ${CPACK_TAVREL_SOURCE_DATE_EPOCH} ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
