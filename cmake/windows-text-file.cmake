# How every text of the Windows zip is written (included by cmake/windows-texts.cmake at
# configure time, and by cmake/windows-freeglut-notice.cmake after the link): UTF-8 with a
# byte-order mark, since Notepad before Windows 10 1903 takes a text without one for the
# local code page, and Windows' line ends.
function(windows_text_file path content)
  # file(CONFIGURE) ends the text with one line end of the style asked, and writes the
  # file only when it changes; the line ends within are converted here.
  string(REGEX REPLACE "\n+$" "" content "${content}")
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  string(ASCII 239 187 191 byte_order_mark)
  set(content "${byte_order_mark}${content}")
  file(CONFIGURE OUTPUT ${path} CONTENT "@content@" @ONLY NEWLINE_STYLE CRLF)
endfunction()
