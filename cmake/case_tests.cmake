# Support for case runners: test scripts that take the name of one case and
# run it. A script has a case NAME when it defines the shell function
# case_NAME, when it has the case label NAME) (alone or among others, as in
# "full | ulimit)"), or when it tests [ "$scenario" = NAME ].

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# Fails the configure step when the script lacks a case for one of the
# names that follow it.
function(dosutils_check_cases script)
  # Read the whole text and turn its square brackets into angle brackets,
  # because CMake does not split a list at an element that holds a bracket.
  file(READ ${script} text)
  string(REPLACE "[" "<" text "\n${text}")
  string(REPLACE "]" ">" text "${text}")
  set(known "")
  string(REGEX MATCHALL "\ncase_[A-Za-z0-9_]+\\(\\)" functions "${text}")
  foreach(f IN LISTS functions)
    string(REGEX REPLACE "\ncase_([A-Za-z0-9_]+).*" "\\1" name "${f}")
    list(APPEND known ${name})
  endforeach()
  string(REGEX MATCHALL
         "\n[ \t]*[A-Za-z0-9_]+( *\\| *[A-Za-z0-9_]+)*\\)[ \t]*\n" labels
         "${text}")
  foreach(l IN LISTS labels)
    string(REGEX REPLACE "[ \t\n)]" "" l "${l}")
    string(REPLACE "|" ";" names "${l}")
    list(APPEND known ${names})
  endforeach()
  string(REGEX MATCHALL "\"\\$scenario\" = [A-Za-z0-9_]+ >" tests
         "${text}")
  foreach(t IN LISTS tests)
    string(REGEX REPLACE ".* = ([A-Za-z0-9_]+) .*" "\\1" name "${t}")
    list(APPEND known ${name})
  endforeach()
  foreach(name IN LISTS ARGN)
    if(NOT name IN_LIST known)
      message(FATAL_ERROR "${script} names no case '${name}'")
    endif()
  endforeach()
endfunction()

# add_case_tests(PREFIX SCRIPT [CASE_FIRST] [NO_UNKNOWN] [TIMEOUT SECONDS]
#                ARGS ... CASES ...)
# Adds the test PREFIX<case> for each case. The test runs
# "bash SCRIPT ARGS... CASE", or "bash SCRIPT CASE ARGS..." with CASE_FIRST.
# Exit status 77 means that the test was skipped. The timeout is 180 s
# unless TIMEOUT sets another. A case that the script lacks fails the
# configure step. Unless NO_UNKNOWN is given, the test PREFIXunknown_case
# checks that the script rejects a case it lacks with status 2 and the
# message "unknown case 'no_such_case'".
function(add_case_tests prefix script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "CASE_FIRST;NO_UNKNOWN" "TIMEOUT"
                        "ARGS;CASES")
  dosutils_check_cases(${script} ${arg_CASES})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 180)
  endif()
  foreach(name IN LISTS arg_CASES)
    set(args ${arg_ARGS} ${name})
    if(arg_CASE_FIRST)
      set(args ${name} ${arg_ARGS})
    endif()
    add_test(NAME ${prefix}${name} COMMAND bash ${script} ${args})
    set_tests_properties(${prefix}${name} PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT ${arg_TIMEOUT})
  endforeach()
  if(NOT arg_NO_UNKNOWN)
    set(args ${arg_ARGS} no_such_case)
    if(arg_CASE_FIRST)
      set(args no_such_case ${arg_ARGS})
    endif()
    add_test(NAME ${prefix}unknown_case
      COMMAND ${CMAKE_COMMAND} -P
        ${PROJECT_SOURCE_DIR}/cmake/expect_unknown_case.cmake
        -- bash ${script} ${args})
  endif()
endfunction()

# When run as a script (cmake -DSCRIPT=... -DCASES=a,b -P case_tests.cmake),
# this file runs only the configure step's check. The test of the check
# itself uses this.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" cases "${CASES}")
  dosutils_check_cases(${SCRIPT} ${cases})
endif()
