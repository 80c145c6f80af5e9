# cmake -DPAGE=<file> -P check_man_page.cmake
# Formats a man page with all of groff's warnings enabled, and fails on any
# warning.
execute_process(COMMAND groff -man -ww -z ${PAGE}
                RESULT_VARIABLE status
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${warnings}")
endif()
