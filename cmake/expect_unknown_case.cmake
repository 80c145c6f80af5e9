# cmake -P expect_unknown_case.cmake -- COMMAND...
# Runs a case runner with a case that it lacks (no_such_case). Fails unless
# the runner fails at once with status 2 and prints
# "unknown case 'no_such_case'".
set(command "")
set(after_dashes FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
  if(i EQUAL CMAKE_ARGC)
    break()
  endif()
  if(after_dashes)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes TRUE)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 2 OR NOT "${out}${err}" MATCHES "unknown case 'no_such_case'")
  message(FATAL_ERROR "${command}: status ${status}, output:\n${out}${err}")
endif()
