# What an install does besides copying files (install(SCRIPT) includes this
# at the start of every install, cmake --install's and the packages' alike):
#   dosutils_install_begin(PREFIX_FOLDERS...)  notes which of the folders
#       (relative to the prefix, "." for the prefix itself) do not exist yet;
#   dosutils_install_with_doc_path(SOURCE FOLDER NAME GZIP DOCDIR)
#       installs SOURCE as FOLDER/NAME with every "@DOCDIR@" in it replaced
#       by the documents' folder under the prefix of this install, gzipped
#       (gzip -9n) when GZIP is ON;
#   dosutils_install_end(MANIFEST)  writes MANIFEST: the files installed,
#       one a line, then the folders the install made (with a "/" at the
#       end, the deepest first), merged with what MANIFEST held. The
#       packages' own installs leave it alone. DOSUTILS_INSTALL_MANIFEST in
#       the environment names another file (for the tests).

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
  # file(INSTALL) noted the file in the caller's manifest variable.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}"
      PARENT_SCOPE)
endfunction()

function(dosutils_install_end manifest)
  if(NOT "$ENV{DOSUTILS_INSTALL_MANIFEST}" STREQUAL "")
    set(manifest "$ENV{DOSUTILS_INSTALL_MANIFEST}")
  endif()
  dosutils_install_root(root)
  # A package's staging folder: its files are the package's.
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
  # The deepest first, so that a folder is empty when its turn comes.
  list(SORT folders ORDER DESCENDING)
  set(text "")
  foreach(line IN LISTS files folders)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${manifest}.new" "${text}")
  file(RENAME "${manifest}.new" "${manifest}")
endfunction()
