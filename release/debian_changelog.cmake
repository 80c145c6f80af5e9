# cmake -DIN=<CHANGELOG.md> -DOUT=<changelog> -DPACKAGE=<name>
#       -DVERSION=<version> -DMAINTAINER=<name and address>
#       -P debian_changelog.cmake
# Writes CHANGELOG.md in the format of a Debian changelog, as the package
# carries it: one entry a "## VERSION" section, each paragraph and each "- "
# item of it a "  * " item, signed by the maintainer at the time of the
# build (or of SOURCE_DATE_EPOCH, for a reproducible package). A section
# not named by a version ("## Unreleased") holds changes of the version
# being built, and joins its entry.
file(STRINGS ${IN} lines)
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(trailer "\n -- ${MAINTAINER}  ${date}\n")
set(text "")
set(in_entry OFF)
set(entry_version "")
set(at_paragraph_start ON)
foreach(line IN LISTS lines)
  if(line MATCHES "^## +([^ ]+)")
    set(version ${CMAKE_MATCH_1})
    if(NOT version MATCHES "^[0-9]")
      set(version ${VERSION})
    endif()
    if(NOT version STREQUAL entry_version)
      if(in_entry)
        string(APPEND text "${trailer}\n")
      endif()
      string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
      set(entry_version ${version})
    endif()
    set(in_entry ON)
    set(at_paragraph_start ON)
  elseif(NOT in_entry)
    # The heading and the words before the first version.
  elseif(line STREQUAL "")
    set(at_paragraph_start ON)
  elseif(line MATCHES "^- (.*)")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    set(at_paragraph_start OFF)
  elseif(at_paragraph_start)
    string(STRIP "${line}" line)
    string(APPEND text "  * ${line}\n")
    set(at_paragraph_start OFF)
  else()
    string(STRIP "${line}" line)
    string(APPEND text "    ${line}\n")
  endif()
endforeach()
if(in_entry)
  string(APPEND text "${trailer}")
endif()
file(WRITE ${OUT} "${text}")
