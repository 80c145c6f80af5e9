# cmake -DBUILT=<folder> -DCOMMITTED=<folder> -DNAMES=<a,b,...>
#       -P check_pictures.cmake
# Checks that each committed picture (NAME.svg) and its text (NAME.txt) are
# byte for byte the same as the ones the build made. A missing, shorter or
# different file fails the check.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" names "${NAMES}")
set(stale "")
foreach(name IN LISTS names)
  foreach(extension svg txt)
    set(file ${name}.${extension})
    if(NOT EXISTS ${BUILT}/${file})
      message(FATAL_ERROR "${BUILT}/${file} was not made")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            ${BUILT}/${file} ${COMMITTED}/${file}
                    RESULT_VARIABLE differ OUTPUT_QUIET ERROR_QUIET)
    if(NOT differ EQUAL 0)
      string(APPEND stale " ${file}")
    endif()
  endforeach()
endforeach()
if(NOT stale STREQUAL "")
  message(FATAL_ERROR
    "The screens have changed, or the pictures are missing: docs/pictures/"
    " differs from the build's pictures in${stale}. Look at them, then copy"
    " them in with: cmake --build BUILD --target update_pictures")
endif()
