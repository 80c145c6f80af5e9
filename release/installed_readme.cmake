# cmake -DIN=<README.md> -DOUT=<file> -DPZTUNE=<name> -DSETUP=<name>
#       -DPCKEYS=<name> -DPACKAGE=<name> -P installed_readme.cmake
# Writes the README for the installed programs. It leaves out the parts
# between the lines "<!-- source -->" and "<!-- /source -->" (building,
# testing and the developer documents), and it shows the lines between
# "<!-- installed" and "-->". It names the programs by their installed
# names: in build-release/NAME and build/NAME, in the messages that begin
# with "setup:" and the like, and in @SETUP@, @PZTUNE@, @PCKEYS@ and
# @PACKAGE@. @DOCDIR@ is left for the install to replace, because only the
# install knows the documents' folder.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)
file(READ ${IN} text)
set(out "")
set(skipping OFF)
set(installed_only OFF)
while(NOT text STREQUAL "")
  dosutils_pop_line(text line)
  if(line STREQUAL "<!-- source -->")
    set(skipping ON)
  elseif(line STREQUAL "<!-- /source -->")
    set(skipping OFF)
  elseif(line STREQUAL "<!-- installed")
    set(installed_only ON)
  elseif(installed_only AND line STREQUAL "-->")
    set(installed_only OFF)
  elseif(NOT skipping)
    string(APPEND out "${line}\n")
  endif()
endwhile()
string(REGEX REPLACE "\n\n\n+" "\n\n" out "${out}")
foreach(pair "pztune=${PZTUNE}" "setup=${SETUP}" "pckeys=${PCKEYS}")
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${pair}")
  set(built ${CMAKE_MATCH_1})
  set(installed ${CMAKE_MATCH_2})
  string(REPLACE "build-release/${built}" "${installed}" out "${out}")
  string(REPLACE "build/${built}" "${installed}" out "${out}")
  # Rename the program in its messages and in its "Try 'NAME --help'".
  string(REGEX REPLACE "\n(    +)${built}: " "\n\\1${installed}: " out "${out}")
  string(REPLACE "\"${built}:" "\"${installed}:" out "${out}")
  string(REPLACE "'${built} --help'" "'${installed} --help'" out "${out}")
endforeach()
string(REPLACE "@PZTUNE@" "${PZTUNE}" out "${out}")
string(REPLACE "@SETUP@" "${SETUP}" out "${out}")
string(REPLACE "@PCKEYS@" "${PCKEYS}" out "${out}")
string(REPLACE "@PACKAGE@" "${PACKAGE}" out "${out}")
file(WRITE ${OUT}.new "${out}")
file(RENAME ${OUT}.new ${OUT})
