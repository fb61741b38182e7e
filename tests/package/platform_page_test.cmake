# The manual's passages for some platforms only (cmake/platform_page.cmake):
# each platform's page keeps its own passages, whole, and drops the others';
# a passage left open, one inside another or one naming no platform of the
# build stops the build.
#
# Usage: cmake -D WORK=<folder> -P platform_page_test.cmake
#   (with -D PAGE=<file> -D PLATFORM=<name>, it only filters that page, as
#   the cases that must fail run it)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/platform_page.cmake)
if(DEFINED PAGE)
  zembrisk_platform_page(${PAGE} ${PLATFORM})
  return()
endif()

set(failures 0)
set(open ".\\\" only on")
set(close ".\\\" on every platform")
set(page ".TH X 1\nall; of them\n${open} linux\n/dev/tty; TERM\n${close}\n${open} windows dos\nthe console\n${close}\nend\n")
set(linux_passage "${open} linux\n/dev/tty; TERM\n${close}\n")
set(console_passage "${open} windows dos\nthe console\n${close}\n")
set(expected_linux ".TH X 1\nall; of them\n${linux_passage}end\n")
set(expected_windows ".TH X 1\nall; of them\n${console_passage}end\n")
set(expected_dos "${expected_windows}")
set(expected_web ".TH X 1\nall; of them\nend\n")
foreach(platform linux windows dos web)
  file(WRITE ${WORK}/${platform}.1 "${page}")
  zembrisk_platform_page(${WORK}/${platform}.1 ${platform})
  file(READ ${WORK}/${platform}.1 got)
  if(NOT got STREQUAL expected_${platform})
    message("FAIL: the ${platform} page is\n${got}\nnot\n${expected_${platform}}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

foreach(case
    "left open|.TH X 1\n${open} linux\nno end\n"
    "one inside another|.TH X 1\n${open} linux\n${open} dos\nx\n${close}\n${close}\n"
    "no platform|.TH X 1\n${open}\nx\n${close}\n"
    "a platform the build has not|.TH X 1\n${open} linux amiga\nx\n${close}\n")
  string(FIND "${case}" "|" bar)
  string(SUBSTRING "${case}" 0 ${bar} name)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${case}" ${bar} -1 text)
  file(WRITE ${WORK}/wrong.1 "${text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -D PAGE=${WORK}/wrong.1 -D PLATFORM=linux -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
  if(status EQUAL 0 OR NOT said MATCHES "wrong\\.1:")
    message("FAIL: a passage ${name} does not stop the build, naming the page: ${said}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures} of the platform page's cases failed")
endif()
message("each platform's page keeps its own passages; a wrong passage stops the build")
