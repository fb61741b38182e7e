# The documents that ship with the program, made at configure time into
# ${PROJECT_BINARY_DIR}/documents/ from their one source each:
#   zembrisk.1        the manual page, with the project's version, as the
#                     users of the platform built for read it
#   zembrisk.1.gz     the same, compressed as Debian wants it
#   zembrisk.txt      the manual as plain text, for systems without man
# (debian/changelog and debian/copyright are written from CHANGELOG.md and
# LICENSE by cmake/release_notes.py, and checked by a test.)

set(zembrisk_documents ${PROJECT_BINARY_DIR}/documents)
# Who answers for the program: debian/control's Maintainer, whom the other
# packages name too.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control zembrisk_maintainer
     REGEX "^Maintainer: " LIMIT_COUNT 1)
string(REPLACE "Maintainer: " "" zembrisk_maintainer "${zembrisk_maintainer}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/debian/control)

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

if(NOT ZEMBRISK_PLATFORM STREQUAL "windows")
  zembrisk_compress(${zembrisk_documents}/zembrisk.1 ${zembrisk_documents}/zembrisk.1.gz)
endif()
