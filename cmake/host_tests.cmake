# zembrisk_host_tests(<name> BYPRODUCTS <program>... [INPUTS <glob>...])
# zembrisk_host_linux_program(<name> <folder>)
#
# What a cross build (DOS, web, Windows, another Linux architecture) builds
# for the build machine, with the host's own compiler, beside its own
# programs: the host side of its tests, and the Linux program its
# comparisons run beside its own. Each such build runs again when a file it
# may read changes, and otherwise not at all, so a second build of the cross
# tree has nothing to do.
include(ExternalProject)

# The folders the program is built from: one list, for every build here.
set(zembrisk_program_folders fpu text faults estimator console)

# zembrisk_program_inputs(<variable> <pattern>...): the files of the
# program's folders, at any depth, whose names match a pattern.
function(zembrisk_program_inputs result)
  set(globs)
  foreach(folder ${zembrisk_program_folders})
    foreach(pattern ${ARGN})
      list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/${pattern})
    endforeach()
  endforeach()
  file(GLOB_RECURSE inputs LIST_DIRECTORIES false CONFIGURE_DEPENDS ${globs})
  set(${result} ${inputs} PARENT_SCOPE)
endfunction()

# The project in the folder `host` beside the calling CMakeLists.txt, built
# into <binary folder>/host. It reads its INPUTS, the shared test sources
# and the program's headers.
function(zembrisk_host_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "BYPRODUCTS;INPUTS")
  set(host ${CMAKE_CURRENT_BINARY_DIR}/host)
  ExternalProject_Add(${name}
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/host
    BINARY_DIR ${host}
    CMAKE_ARGS -DZEMBRISK_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Debug
               -DZEMBRISK_VERSION=${PROJECT_VERSION}
               -DZEMBRISK_WERROR=${ZEMBRISK_WERROR}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${arg_BYPRODUCTS})
  file(GLOB_RECURSE inputs LIST_DIRECTORIES false
    ${arg_INPUTS} ${CMAKE_CURRENT_SOURCE_DIR}/host/CMakeLists.txt
    ${PROJECT_SOURCE_DIR}/tests/program/*.cpp ${PROJECT_SOURCE_DIR}/tests/support/*)
  zembrisk_program_inputs(headers *.h)
  ExternalProject_Add_StepDependencies(${name} build
    ${inputs} ${headers} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/host_tests_project.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/warnings.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing.cmake)
endfunction()

# The Linux program, built for the build machine into <folder>/zembrisk, for
# the tests of a cross build that compare its platform's runs with Linux's.
# It reads the program's sources, the build's modules and the top
# CMakeLists.txt.
function(zembrisk_host_linux_program name folder)
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${folder}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZEMBRISK_TESTS=OFF -DZEMBRISK_WERROR=${ZEMBRISK_WERROR}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${folder}/zembrisk)
  zembrisk_program_inputs(sources *.cpp *.h *.in CMakeLists.txt)
  file(GLOB_RECURSE modules LIST_DIRECTORIES false CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/cmake/*.cmake)
  ExternalProject_Add_StepDependencies(${name} build
    ${sources} ${modules} ${PROJECT_SOURCE_DIR}/CMakeLists.txt)
endfunction()
