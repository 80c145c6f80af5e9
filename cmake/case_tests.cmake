# Case runners: test scripts that take the name of one case and run it.
# A script has a case NAME when it defines the shell function case_NAME,
# has a case label NAME) (alone or among others: "full | ulimit)"), or
# tests [ "$scenario" = NAME ].

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# Fails the configure step when script has no case of one of the names.
function(dosutils_check_cases script)
  # The whole text, its brackets made angle brackets: a list does not
  # split where an element holds a bracket.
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

# add_case_tests(PREFIX SCRIPT [CASE_FIRST] [TIMEOUT SECONDS] ARGS ... CASES ...)
# adds the test PREFIX<case> for each case: bash SCRIPT ARGS... CASE (the
# case first with CASE_FIRST), 77 for skipped, 180 s unless TIMEOUT says.
# A case the script lacks fails the configure step. Unless NO_UNKNOWN is
# given, PREFIX<unknown_case> checks that the script fails on a case it
# lacks: status 2 and "unknown case 'no_such_case'".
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

# Run as a script (cmake -DSCRIPT=... -DCASES=a,b -P case_tests.cmake):
# the configure step's check alone, for the test of the check itself.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  string(REPLACE "," ";" cases "${CASES}")
  dosutils_check_cases(${SCRIPT} ${cases})
endif()
