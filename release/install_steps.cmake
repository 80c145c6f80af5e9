# The steps that an install takes besides copying files. install(SCRIPT)
# includes this file at the start of every install, both for cmake --install
# and for the packages.
#   dosutils_install_begin(PREFIX_FOLDERS...)
#       Records which of the folders do not exist yet. The folders are
#       relative to the prefix, and "." is the prefix itself.
#   dosutils_install_with_doc_path(SOURCE FOLDER NAME GZIP DOCDIR)
#       Installs SOURCE as FOLDER/NAME and replaces every "@DOCDIR@" in it
#       with the documents' folder under the prefix of this install. The
#       file is gzipped (gzip -9n) when GZIP is ON.
#   dosutils_install_end(MANIFEST)
#       Writes MANIFEST: the installed files, one on each line, then the
#       folders that the install created, each with a "/" at the end and
#       the deepest first. The list is merged with what MANIFEST held
#       before. The packages' own installs leave MANIFEST alone. For the
#       tests, DOSUTILS_INSTALL_MANIFEST in the environment names another
#       file.

cmake_policy(VERSION 3.20)
function(dosutils_install_root out)
  set(${out} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
endfunction()

macro(dosutils_install_begin)
  dosutils_install_root(root)
  set(DOSUTILS_NEW_FOLDERS "")
  foreach(folder ${ARGN})
    if(folder STREQUAL ".")
      set(path "${root}")
    elseif(IS_ABSOLUTE "${folder}")
      set(path "$ENV{DESTDIR}${folder}")
    else()
      set(path "${root}/${folder}")
    endif()
    if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND DOSUTILS_NEW_FOLDERS "${path}/")
    endif()
  endforeach()
endmacro()

function(dosutils_install_with_doc_path source folder name gzip docdir)
  if(IS_ABSOLUTE "${docdir}")
    set(full_docdir "${docdir}")
  else()
    set(full_docdir "${CMAKE_INSTALL_PREFIX}/${docdir}")
  endif()
  string(RANDOM LENGTH 12 tag)
  get_filename_component(scratch "${source}.install-${tag}" ABSOLUTE)
  file(MAKE_DIRECTORY "${scratch}")
  file(READ "${source}" text)
  string(REPLACE "@DOCDIR@" "${full_docdir}" text "${text}")
  if(gzip)
    file(WRITE "${scratch}/text" "${text}")
    execute_process(COMMAND gzip -9nc "${scratch}/text"
                    OUTPUT_FILE "${scratch}/${name}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip ${source}: status ${status}")
    endif()
  else()
    file(WRITE "${scratch}/${name}" "${text}")
  endif()
  if(IS_ABSOLUTE "${folder}")
    set(destination "${folder}")
  else()
    set(destination "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  file(INSTALL "${scratch}/${name}" DESTINATION "${destination}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(REMOVE_RECURSE "${scratch}")
  # file(INSTALL) recorded the file in the manifest variable of this
  # function's scope, so pass it on to the caller.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}"
      PARENT_SCOPE)
endfunction()

function(dosutils_install_end manifest)
  if(NOT "$ENV{DOSUTILS_INSTALL_MANIFEST}" STREQUAL "")
    set(manifest "$ENV{DOSUTILS_INSTALL_MANIFEST}")
  endif()
  dosutils_install_root(root)
  # The root is a package's staging folder, whose files belong to the
  # package.
  if(root MATCHES "/_CPack_Packages/")
    return()
  endif()
  set(files "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND files "$ENV{DESTDIR}${file}")
  endforeach()
  set(folders "${DOSUTILS_NEW_FOLDERS}")
  if(EXISTS "${manifest}")
    file(STRINGS "${manifest}" old)
    foreach(line IN LISTS old)
      if(line MATCHES "/$")
        list(APPEND folders "${line}")
      else()
        list(APPEND files "${line}")
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES folders)
  # List the deepest folders first, so that each folder is empty when its
  # turn comes.
  list(SORT folders ORDER DESCENDING)
  set(text "")
  foreach(line IN LISTS files folders)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${manifest}.new" "${text}")
  file(RENAME "${manifest}.new" "${manifest}")
endfunction()
