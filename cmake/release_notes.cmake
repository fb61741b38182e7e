# The newest release in CHANGELOG.md, and the Debian changelog made from it.
# The changelog is where a release is described; the version itself is
# project()'s, and the two must agree.

set(zembrisk_changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zembrisk_changelog})
# zembrisk_read_lines(<file> <variable>): the file's lines as a list, empty
# lines and semicolons kept.
function(zembrisk_read_lines file out)
  file(READ ${file} text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
zembrisk_read_lines(${zembrisk_changelog} zembrisk_changelog_lines)

# zembrisk_release_date(<variable>): the date of the newest release, after
# checking that it is the project's version.
function(zembrisk_release_date out)
  foreach(line IN LISTS zembrisk_changelog_lines)
    if(line MATCHES "^## \\[([^]]+)\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md begins with ${CMAKE_MATCH_1}, but the project is "
                            "${PROJECT_VERSION}: describe the release there first")
      endif()
      set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "CHANGELOG.md names no release")
endfunction()

# The date as Debian changelogs write it (RFC 5322), at its first second
# (UTC), `later` seconds on: a build from the source archive takes its time
# from there, and clamps to it only what is newer, so it must not lie after
# the release day has begun.
function(zembrisk_rfc5322_date iso later out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ignored ${iso})
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Days since 1970-01-01 in the proleptic Gregorian calendar.
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400 + ${later}")
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${seconds})
  string(TIMESTAMP text "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# zembrisk_debian_changelog(<file> <maintainer>): every release of
# CHANGELOG.md as a Debian changelog entry. Headings become items, list
# items sub-items; the lines keep their wrapping. Each entry must be later
# than the one below it, so a release on the day of an earlier one is
# dated a second on for each release of that day before it.
function(zembrisk_debian_changelog file maintainer)
  set(days "")
  foreach(line IN LISTS zembrisk_changelog_lines)
    if(line MATCHES "^## \\[[^]]+\\] - (.+)$")
      list(APPEND days ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(text "")
  set(entry "")
  set(date "")
  set(release 0)
  foreach(line IN LISTS zembrisk_changelog_lines)
    if(line MATCHES "^## \\[([^]]+)\\] - (.+)$")
      if(NOT date STREQUAL "")
        string(APPEND text "${entry}\n -- ${maintainer}  ${date}\n\n")
      endif()
      set(day ${CMAKE_MATCH_2})
      set(version ${CMAKE_MATCH_1})
      math(EXPR release "${release} + 1")
      set(later 0)
      list(LENGTH days releases)
      if(release LESS releases)
        list(SUBLIST days ${release} -1 older)
        list(FILTER older INCLUDE REGEX "^${day}$")
        list(LENGTH older later)
      endif()
      zembrisk_rfc5322_date(${day} ${later} date)
      set(entry "zembrisk (${version}) unstable; urgency=medium\n\n")
      set(indent "  * ")
      set(continued "    ")
    elseif(date STREQUAL "")
      # The file's own heading and introduction.
    elseif(line MATCHES "^### (.+)$")
      string(APPEND entry "  * ${CMAKE_MATCH_1}:\n")
      set(indent "    - ")
      set(continued "      ")
    elseif(line MATCHES "^- (.+)$")
      string(APPEND entry "${indent}${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.+)$")
      string(APPEND entry "${continued}${CMAKE_MATCH_1}\n")
    elseif(NOT line STREQUAL "")
      # A paragraph of its own is an item of its own.
      string(APPEND entry "  * ${line}\n")
    endif()
  endforeach()
  if(NOT date STREQUAL "")
    string(APPEND text "${entry}\n -- ${maintainer}  ${date}\n")
  endif()
  file(WRITE ${file} "${text}")
endfunction()
