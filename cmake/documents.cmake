# The documents that ship with the program, made at configure time into
# ${PROJECT_BINARY_DIR}/documents/ from their one source each:
#   zembrisk.1        the manual page, with the project's version, as the
#                     users of the platform built for read it
#   zembrisk.1.gz     the same, compressed as Debian wants it
#   zembrisk.txt      the manual as plain text, for systems without man
#   changelog         CHANGELOG.md as a Debian changelog
#   copyright         LICENSE as a machine-readable Debian copyright file
# The last two are what debian/changelog and debian/copyright must say,
# which a test checks.
include(${CMAKE_CURRENT_LIST_DIR}/release_notes.cmake)

set(zembrisk_documents ${PROJECT_BINARY_DIR}/documents)
# Who answers for the program; the packages name them.
set(zembrisk_maintainer "The Zembrisk developers <developers@zembrisk.example>")
zembrisk_release_date(zembrisk_release_date)

include(${CMAKE_CURRENT_LIST_DIR}/platform_page.cmake)
configure_file(${PROJECT_SOURCE_DIR}/doc/zembrisk.1 ${zembrisk_documents}/zembrisk.1 @ONLY)
zembrisk_platform_page(${zembrisk_documents}/zembrisk.1 ${ZEMBRISK_PLATFORM})

find_program(ZEMBRISK_GZIP gzip)
find_program(ZEMBRISK_MANDOC mandoc)

# gzip -9n: the smallest file, with no name or time stamp inside, so that
# the same sources make the same package.
function(zembrisk_compress source target)
  if(NOT ZEMBRISK_GZIP)
    message(FATAL_ERROR "gzip is needed to make ${target}")
  endif()
  execute_process(COMMAND ${ZEMBRISK_GZIP} -9n -c ${source}
                  OUTPUT_FILE ${target} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# The manual as plain text: mandoc's rendering with its overstrikes (bold
# and underline) taken out.
function(zembrisk_plain_manual target)
  if(NOT ZEMBRISK_MANDOC)
    message(FATAL_ERROR "mandoc is needed to make ${target}")
  endif()
  execute_process(COMMAND ${ZEMBRISK_MANDOC} -T ascii ${zembrisk_documents}/zembrisk.1
                  OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "mandoc could not render the manual")
  endif()
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" text "${text}")
  file(WRITE ${target} "${text}")
endfunction()

# A copy of a text file with every line ended by a carriage return and a
# line feed, as Windows and DOS readers expect.
function(zembrisk_crlf_copy source target)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${target} "${text}")
endfunction()

# The licence terms of LICENSE (what follows its copyright line), in the
# copyright file's indented form.
zembrisk_read_lines(${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(terms "")
set(copyright_holder "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(copyright_holder "${CMAKE_MATCH_1}")
  elseif(NOT copyright_holder STREQUAL "")
    if(line STREQUAL "")
      string(APPEND terms " .\n")
    else()
      string(APPEND terms " ${line}\n")
    endif()
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" terms "${terms}")
string(REGEX REPLACE " \\.\n$" "" terms "${terms}")
file(WRITE ${zembrisk_documents}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: zembrisk
Upstream-Contact: ${zembrisk_maintainer}

Files: *
Copyright: ${copyright_holder}
License: Expat

License: Expat
${terms}")

if(NOT ZEMBRISK_PLATFORM STREQUAL "windows")
  zembrisk_compress(${zembrisk_documents}/zembrisk.1 ${zembrisk_documents}/zembrisk.1.gz)
  zembrisk_debian_changelog(${zembrisk_documents}/changelog "${zembrisk_maintainer}")
endif()
