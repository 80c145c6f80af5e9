# cmake -DIN=<CHANGELOG.md> -DOUT=<changelog> -DPACKAGE=<name>
#       -DVERSION=<version> -DMAINTAINER=<name and address>
#       [-DDATE=<seconds since 1970>] -P debian_changelog.cmake
# Writes CHANGELOG.md in the format of a Debian changelog, as the package
# carries it. Each "## VERSION - YYYY-MM-DD" section becomes one entry, and
# each paragraph and each "- " item of the section becomes a "  * " item.
# The maintainer signs each entry on its day. A section that is not named
# by a version ("## Unreleased") holds the changes of the version being
# built (VERSION). It is signed at DATE (the date of the sources), or else
# at the time of the build, and it is merged with a section of the same
# version.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)

# Formats the time given in seconds since 1970 as the changelog writes it.
# An empty value gives the time of the build. This works because
# string(TIMESTAMP) returns the time in SOURCE_DATE_EPOCH when that variable
# is set.
function(changelog_date seconds out)
  if(NOT "${seconds}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${seconds}")
  endif()
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# Computes the seconds since 1970 at the start of the day YYYY-MM-DD (UTC),
# by the proleptic Gregorian calendar.
function(seconds_of_day year month day out)
  string(REGEX REPLACE "^0+(.)" "\\1" month "${month}")
  string(REGEX REPLACE "^0+(.)" "\\1" day "${day}")
  set(y ${year})
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${month} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

file(READ ${IN} lines)
set(text "")
set(in_entry OFF)
set(entry_version "")
set(trailer "")
set(at_paragraph_start ON)
while(NOT lines STREQUAL "")
  dosutils_pop_line(lines line)
  if(line MATCHES "^## +([^ ]+)( +- +([0-9]+)-([0-9]+)-([0-9]+))?")
    set(version ${CMAKE_MATCH_1})
    set(seconds "${DATE}")
    if(NOT "${CMAKE_MATCH_2}" STREQUAL "")
      seconds_of_day(${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} seconds)
    endif()
    if(NOT version MATCHES "^[0-9]")
      set(version ${VERSION})
      set(seconds "${DATE}")
    endif()
    if(NOT version STREQUAL entry_version)
      if(in_entry)
        string(APPEND text "${trailer}\n")
      endif()
      string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
      set(entry_version ${version})
      changelog_date("${seconds}" date)
      set(trailer "\n -- ${MAINTAINER}  ${date}\n")
    endif()
    set(in_entry ON)
    set(at_paragraph_start ON)
  elseif(NOT in_entry)
    # Skip the heading and the text before the first version.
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
endwhile()
if(in_entry)
  string(APPEND text "${trailer}")
endif()
file(WRITE ${OUT} "${text}")
