# Determines the version and the date of the sources for --version, the man
# pages, the packages and their changelog. dosutils_source_version() sets:
#   DOSUTILS_VERSION      PROJECT_VERSION for the release itself, which is
#                         the commit tagged vPROJECT_VERSION. Any other
#                         commit is a snapshot with the version
#                         PROJECT_VERSION+gitYYYYMMDD.HHMMSS.HASH, made of
#                         the commit's time in UTC and its abbreviated hash.
#                         A snapshot's version sorts after the release and
#                         before the next one, and it identifies the commit.
#   DOSUTILS_SOURCE_DATE  The date that the packages and the changelog use,
#                         in seconds since 1970. It is SOURCE_DATE_EPOCH
#                         from the environment, or else the commit's time.
#                         It is empty when neither is known; the time of the
#                         build is then used, and two builds differ.
# The commit is read from cmake/source_commit.txt, which git archive fills
# in, or else from the git repository that holds the sources.
function(dosutils_source_version)
  set(hash "")
  set(time "")
  set(refs "")
  file(READ ${PROJECT_SOURCE_DIR}/cmake/source_commit.txt archived)
  if(archived MATCHES "^([0-9a-f]+) ([0-9]+) ?([^\n]*)")
    set(hash ${CMAKE_MATCH_1})
    set(time ${CMAKE_MATCH_2})
    set(refs "${CMAKE_MATCH_3}")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} log -1 --format=%H%n%ct%n%D
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET
        OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(status EQUAL 0 AND out MATCHES "^([0-9a-f]+)\n([0-9]+)\n?(.*)$")
        set(hash ${CMAKE_MATCH_1})
        set(time ${CMAKE_MATCH_2})
        set(refs "${CMAKE_MATCH_3}")
        # A new commit or a checkout triggers a new configure, so that the
        # version follows the tree.
        foreach(path HEAD logs/HEAD)
          execute_process(
            COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute
                    --git-path ${path}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
          if(EXISTS "${file}")
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                         CMAKE_CONFIGURE_DEPENDS "${file}")
          endif()
        endforeach()
      endif()
    endif()
  endif()

  set(version ${PROJECT_VERSION})
  if(hash STREQUAL "")
    message(STATUS "Version ${version}: no commit is known for these sources")
  elseif(NOT refs MATCHES "(^|, )tag: v${PROJECT_VERSION}(,|$)")
    # string(TIMESTAMP) returns the time in SOURCE_DATE_EPOCH when that
    # variable is set.
    set(saved "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${time})
    string(TIMESTAMP stamp "%Y%m%d.%H%M%S" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    string(SUBSTRING ${hash} 0 7 short)
    set(version "${PROJECT_VERSION}+git${stamp}.${short}")
  endif()

  set(date "$ENV{SOURCE_DATE_EPOCH}")
  if(date STREQUAL "")
    set(date "${time}")
  endif()
  if(date STREQUAL "")
    message(STATUS "No SOURCE_DATE_EPOCH and no commit time: the changelog "
                   "and the packages carry the time of the build")
  endif()
  set(DOSUTILS_VERSION ${version} PARENT_SCOPE)
  set(DOSUTILS_SOURCE_DATE "${date}" PARENT_SCOPE)
endfunction()
