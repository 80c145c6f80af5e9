# cpack runs this script after it has made the packages
# (CPACK_POST_BUILD_SCRIPTS), so that the packages are the same whatever
# the umask of the user who runs cpack:
#   - CPack creates the folders and files of the debug symbol package
#     (.ddeb) under that umask, so the script builds the package again with
#     dpkg-deb. The folders become rwxr-xr-x and the files rw-r--r--, all
#     owned by root. dpkg-deb dates the package by SOURCE_DATE_EPOCH, which
#     cpack_project.cmake set. The md5sums name the files by their paths in
#     the package, and the documents' folder is a link to that of the
#     programs' package, as debhelper makes it.
#   - In each package's ar archive, each member (debian-binary, the control
#     archive and the data archive) gets the mode 100644. CPack writes the
#     mode of its own temporary file there.
cmake_policy(VERSION 3.20)

# Sets the mode of each member of the ar archive package to 100644.
function(fix_member_modes package)
  file(SIZE "${package}" size)
  set(offset 8)  # after "!<arch>\n"
  while(offset LESS size)
    # A member's header holds the name, the time, the owner, the group, the
    # mode (8 bytes at offset 40) and the size (10 bytes at offset 48). The
    # data follows, padded to an even length.
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member at ${offset}")
    endif()
    if(NOT mode STREQUAL "100644  ")
      math(EXPR at "${offset} + 40")
      execute_process(COMMAND printf "100644  "
                      COMMAND dd "of=${package}" bs=1 seek=${at} count=8
                              conv=notrunc
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${package}: the mode at ${at} cannot be set")
      endif()
    endif()
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    fix_member_modes("${package}")
    continue()
  elseif(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}"
                  RESULT_VARIABLE status)
  # As debhelper does, make the documents' folder a link to the folder of
  # the programs' package, on whose exact version this package depends.
  file(STRINGS "${tree}/DEBIAN/control" name REGEX "^Package: ")
  string(REGEX REPLACE "^Package: (.*)-dbgsym$" "\\1" name "${name}")
  file(MAKE_DIRECTORY "${tree}/usr/share/doc")
  file(CREATE_LINK "${name}" "${tree}/usr/share/doc/${name}-dbgsym" SYMBOLIC)
  # CPack lists the files in md5sums by their paths in its staging folder,
  # but dpkg wants them relative to the root.
  file(GLOB_RECURSE files RELATIVE "${tree}" "${tree}/usr/lib/*")
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    file(MD5 "${tree}/${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")
  if(status EQUAL 0)
    execute_process(COMMAND chmod -R u=rwX,go=rX "${tree}"
                    RESULT_VARIABLE status)
  endif()
  if(status EQUAL 0)
    # The debug files are data, not programs.
    execute_process(COMMAND find "${tree}/usr" -type f -exec chmod 0644 {} +
                    RESULT_VARIABLE status)
  endif()
  if(status EQUAL 0)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build
                            "${tree}" "${package}"
                    RESULT_VARIABLE status OUTPUT_QUIET)
  endif()
  file(REMOVE_RECURSE "${tree}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb could not build ${package} again")
  endif()
endforeach()
