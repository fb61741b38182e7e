# zembrisk_host_tests(<name> BYPRODUCTS <program>... [INPUTS <glob>...])
# zembrisk_host_linux_program(<name> <folder>)
#
# Test programs that run on the build machine inside a cross build (DOS,
# web): the project in the folder `host` beside the calling CMakeLists.txt,
# built with the host's own compiler into <binary folder>/host. Its build
# runs again when a file it may read changes (INPUTS, the shared test
# sources and the public headers) and otherwise not at all, so a second
# build of the cross tree has nothing to do.
include(ExternalProject)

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
    ${PROJECT_SOURCE_DIR}/tests/program/*.cpp ${PROJECT_SOURCE_DIR}/tests/support/*
    ${PROJECT_SOURCE_DIR}/fpu/*.h ${PROJECT_SOURCE_DIR}/faults/*.h
    ${PROJECT_SOURCE_DIR}/estimator/*.h ${PROJECT_SOURCE_DIR}/console/*.h)
  ExternalProject_Add_StepDependencies(${name} build
    ${inputs} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/host_tests_project.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/warnings.cmake
    ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing.cmake)
endfunction()

# The Linux program, built for the build machine into <folder>/zembrisk, for
# the tests of a cross build that compare its platform's runs with Linux's
# (web, Windows). Built again only when a file it is made of changes.
function(zembrisk_host_linux_program name folder)
  ExternalProject_Add(${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${folder}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZEMBRISK_TESTS=OFF -DZEMBRISK_WERROR=${ZEMBRISK_WERROR}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${folder}/zembrisk)
  file(GLOB_RECURSE inputs LIST_DIRECTORIES false CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/fpu/* ${PROJECT_SOURCE_DIR}/text/* ${PROJECT_SOURCE_DIR}/faults/*
    ${PROJECT_SOURCE_DIR}/estimator/*
    ${PROJECT_SOURCE_DIR}/console/*.cpp ${PROJECT_SOURCE_DIR}/console/*.h
    ${PROJECT_SOURCE_DIR}/console/CMakeLists.txt ${PROJECT_SOURCE_DIR}/cmake/*.cmake)
  ExternalProject_Add_StepDependencies(${name} build
    ${inputs} ${PROJECT_SOURCE_DIR}/CMakeLists.txt)
endfunction()
