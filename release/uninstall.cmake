# cmake -DMANIFEST=<file> -P uninstall.cmake
# Removes what the installs from this build tree installed, as MANIFEST
# lists it (release/install_steps.cmake writes MANIFEST). It removes each
# file, then each folder that those installs created, if the folder is
# empty by then; a folder that holds anything else stays. Finally it
# removes MANIFEST itself. For the tests, DOSUTILS_INSTALL_MANIFEST in the
# environment names another file.
cmake_minimum_required(VERSION 3.20)
if(NOT "$ENV{DOSUTILS_INSTALL_MANIFEST}" STREQUAL "")
  set(MANIFEST "$ENV{DOSUTILS_INSTALL_MANIFEST}")
endif()
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist "
                      "(no cmake --install from this build tree)")
endif()
file(STRINGS "${MANIFEST}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^(.*)/$")
    set(folder "${CMAKE_MATCH_1}")
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(GLOB entries LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
      if(entries STREQUAL "")
        message(STATUS "Removing folder ${folder}")
        file(REMOVE_RECURSE "${folder}")
      else()
        message(STATUS "Keeping folder ${folder}: it holds other files")
      endif()
    endif()
  elseif(EXISTS "${line}" OR IS_SYMLINK "${line}")
    if(IS_DIRECTORY "${line}" AND NOT IS_SYMLINK "${line}")
      message(STATUS "Keeping ${line}: it is a folder now")

    else()
      message(STATUS "Removing ${line}")
      file(REMOVE "${line}")
    endif()
  endif()
endforeach()
file(REMOVE "${MANIFEST}")
