# cmake -DTEMPLATE=<completion.bash.in> -DOUT=<file> -DCOMMAND=<name>
#       -DOPTIONS=<words> -DFIRST_IS_FILE=0|1 [-DFILE_COMMANDS=<a|b>]
#       [-DLIST=<program>] [-DLEADING=1] -P make_completion.cmake
# Writes the bash completion of COMMAND from the template.
#   OPTIONS        The words offered for a first argument that starts
#                  with "-".
#   FIRST_IS_FILE  Whether any other first argument is a file.
#   FILE_COMMANDS  The first arguments after which files follow, as a case
#                  pattern.
#   LIST           The program that prints the names of --set and their
#                  values (list_set_names). Without it, the completion
#                  offers nothing for --set.
#   LEADING        Says that --lock-wait=SECONDS and --drive=L:FOLDER may
#                  come before the other arguments, and that a drive's
#                  folder is completed after --drive=L:.
cmake_minimum_required(VERSION 3.20)
file(READ ${TEMPLATE} text)
set(names "")
set(values "")
if(DEFINED LIST AND NOT LIST STREQUAL "")
  execute_process(COMMAND ${LIST} OUTPUT_VARIABLE table RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIST} failed (status ${status})")
  endif()
  # The program prints one name on each line: NAME=, a tab, then VALUES.
  include(${CMAKE_CURRENT_LIST_DIR}/../text_lines.cmake)
  while(NOT table STREQUAL "")
    dosutils_pop_line(table line)
    string(FIND "${line}" "\t" tab)
    if(tab EQUAL -1)
      message(FATAL_ERROR "${LIST}: a line without a tab: ${line}")
    endif()
    string(SUBSTRING "${line}" 0 ${tab} name)
    math(EXPR after "${tab} + 1")
    string(SUBSTRING "${line}" ${after} -1 name_values)
    string(APPEND names " '${name}'")
    if(NOT name_values STREQUAL "")
      string(REGEX REPLACE "=$" "" bare "${name}")
      string(TOLOWER "${bare}" bare)
      string(APPEND values "    '${bare}') echo '${name_values}' ;;\n")
    endif()
  endwhile()
  string(STRIP "${names}" names)
else()
  string(REGEX REPLACE "# @NAMES_BEGIN@.*# @NAMES_END@\n" "" text "${text}")
  string(REGEX REPLACE " *# @SET_BEGIN@.*# @SET_END@\n" "" text "${text}")
endif()
if(NOT LEADING)
  string(REGEX REPLACE " *# @LEADING_BEGIN@.*# @LEADING_END@\n" "" text "${text}")
endif()
if(NOT DEFINED FILE_COMMANDS OR FILE_COMMANDS STREQUAL "")
  string(REGEX REPLACE " *# @FILES_BEGIN@.*# @FILES_END@\n" "" text "${text}")
endif()
string(REGEX REPLACE " *# @[A-Z]+_(BEGIN|END)@\n" "" text "${text}")
string(MAKE_C_IDENTIFIER "dosutils_${COMMAND}" id)
string(REPLACE "@ID@" "${id}" text "${text}")
string(REPLACE "@COMMAND@" "${COMMAND}" text "${text}")
string(REPLACE "@OPTIONS@" "${OPTIONS}" text "${text}")
string(REPLACE "@FIRST_IS_FILE@" "${FIRST_IS_FILE}" text "${text}")
string(REPLACE "@FILE_COMMANDS@" "${FILE_COMMANDS}" text "${text}")
string(REPLACE "@NAMES@" "${names}" text "${text}")
string(REPLACE "@VALUES@" "${values}" text "${text}")
file(WRITE ${OUT}.new "${text}")
file(RENAME ${OUT}.new ${OUT})
