# cmake -DSETUP=<program> -DSCRIPT=<create-host-spc.sh> -DOUT=<HOST.SPC>
#       -P make_example_spec.cmake
# Runs the example answer script with the built setup in a scratch folder,
# and keeps the specification file that the script writes.
set(scratch ${OUT}.d)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SETUP=${SETUP} sh ${SCRIPT}
                WORKING_DIRECTORY ${scratch}
                RESULT_VARIABLE status
                OUTPUT_QUIET
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${scratch}/HOST.SPC)
  message(FATAL_ERROR "${SCRIPT} with ${SETUP} (status ${status}):\n${errors}")
endif()
file(COPY_FILE ${scratch}/HOST.SPC ${OUT})
file(REMOVE_RECURSE ${scratch})
