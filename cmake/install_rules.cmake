# Defines how the programs and their documents are installed. cmake --install
# and the packages use the same rules.
#
# Every folder that an install creates is rwxr-xr-x, and every file is
# rw-r--r-- (a program is rwxr-xr-x), whatever the umask of the user who
# installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

# The list of the files that cmake --install installed from this build tree,
# for the uninstall target. The packages' own installs (by cpack) also write
# the build tree's install_manifest.txt, with their staging paths, so the
# uninstall target keeps a list of its own.
set(DOSUTILS_INSTALL_MANIFEST ${CMAKE_BINARY_DIR}/dosutils_install_manifest.txt)

# The folders under the prefix that an install may create: the folders of
# the files below and all the folders above them. The install records which
# of them are new, so that the uninstall removes them again once they are
# empty.
set(DOSUTILS_INSTALL_FOLDERS .)
foreach(folder ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1
               ${CMAKE_INSTALL_DOCDIR}/docs/pictures
               ${CMAKE_INSTALL_DOCDIR}/examples
               ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
  while(NOT folder STREQUAL "" AND NOT folder STREQUAL ".")
    list(APPEND DOSUTILS_INSTALL_FOLDERS ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES DOSUTILS_INSTALL_FOLDERS)
# This is the first step of the install. The last step is at the end of the
# top-level CMakeLists.txt, because install rules run in the order in which
# they are given.
install(SCRIPT ${PROJECT_SOURCE_DIR}/release/install_steps.cmake)
install(CODE "dosutils_install_begin(${DOSUTILS_INSTALL_FOLDERS})")

# "make uninstall" removes the files that cmake --install installed, and the
# folders that it created once they are empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${DOSUTILS_INSTALL_MANIFEST}
          -P ${PROJECT_SOURCE_DIR}/release/uninstall.cmake
  VERBATIM)

# Sets up one of the programs: links it with the C++ runtime chosen above and
# installs it with install_program.
function(add_program target)
  if(DOSUTILS_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  install_program(${target})
endfunction()

# Installs a program under its installed name and removes the compiler's
# notes (the .comment and .note sections), as Debian's packages do. When the
# install strips (cmake --install --strip), the symbols and the debug
# information are removed too. A package with debug symbols extracts the
# debug information itself before it strips the programs.
function(install_program target)
  string(TOUPPER ${target} key)
  set(name ${DOSUTILS_${key}_NAME})
  install(PROGRAMS $<TARGET_FILE:${target}>
          DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${name})
  set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}")
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      --remove-section=.note \"${file}\")
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"${file}\")
    endif()")
endfunction()

# Installs the built file SOURCE as FOLDER/NAME, where FOLDER is relative to
# the prefix. Each "@DOCDIR@" in the file is replaced with the documents'
# folder under the install's prefix, because the man pages and the README
# name the examples and the copyright file there. The file is gzipped when
# GZIP is given.
function(install_with_doc_path source folder name)
  cmake_parse_arguments(PARSE_ARGV 3 arg "GZIP" "" "")
  set(gzip OFF)
  if(arg_GZIP)
    set(gzip ON)
  endif()
  install(CODE "dosutils_install_with_doc_path(\"${source}\" \"${folder}\"
    \"${name}\" ${gzip} \"${CMAKE_INSTALL_DOCDIR}\")")
endfunction()

# Generates a man page in build/man/ from <name>.1.in, with the version and
# the installed program names filled in. Installs the page gzipped, as
# Debian wants it, and adds a test that checks it with groff.
function(add_man_page program)
  set(PZTUNE ${DOSUTILS_PZTUNE_NAME})
  set(SETUP ${DOSUTILS_SETUP_NAME})
  set(PCKEYS ${DOSUTILS_PCKEYS_NAME})
  string(TOUPPER "${PZTUNE}" PZTUNE_TITLE)
  string(TOUPPER "${SETUP}" SETUP_TITLE)
  string(TOUPPER "${PCKEYS}" PCKEYS_TITLE)
  set(PACKAGE ${DOSUTILS_PACKAGE_NAME})
  set(COPYRIGHT_HOLDER ${DOSUTILS_COPYRIGHT_HOLDER})
  set(BUG_REPORTS ${DOSUTILS_BUG_REPORTS})
  # Left in place for the install to replace, since only the install knows
  # the prefix.
  set(DOCDIR "@DOCDIR@")
  set(page ${CMAKE_BINARY_DIR}/man/${DOSUTILS_${program}_NAME}.1)
  string(TOLOWER ${program} source)
  configure_file(${source}.1.in ${page} @ONLY)
  install_with_doc_path(${page} ${CMAKE_INSTALL_MANDIR}/man1
                        ${DOSUTILS_${program}_NAME}.1.gz GZIP)
  if(BUILD_TESTING)
    add_test(NAME ManPage.${source}
      COMMAND ${CMAKE_COMMAND} -DPAGE=${page}
              -P ${PROJECT_SOURCE_DIR}/cmake/check_man_page.cmake)
  endif()
endfunction()
