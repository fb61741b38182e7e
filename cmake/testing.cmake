# What the tests, the benchmarks and the fuzz targets share: the support
# headers under tests/support/ (included as "tests/support/..."), and the
# version the banner must show, straight from project(). The host sides of
# the DOS and web tests, projects of their own, include this file too, so
# the top of the sources is found from here.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH zembrisk_sources)
add_library(zembrisk_test_support INTERFACE)
target_include_directories(zembrisk_test_support INTERFACE ${zembrisk_sources})
target_compile_definitions(zembrisk_test_support INTERFACE
  ZEMBRISK_PROJECT_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")

# zembrisk_add_gtest(<target> <source>... [LIBRARIES <library>...]
#                    [OWN_MAIN] [ARGS <word>...] [TIMEOUT <seconds>]
#                    [FIXTURES_REQUIRED <fixture>...])
#
# One GoogleTest program of a folder under tests/: built with the project's
# warnings and the shared test support, its tests found by ctest under
# short names ("suite.test/case") and labelled with the folder's name, so
# that `ctest -L fpu` runs the fpu tests. ARGS are passed to every test (the
# program under test, say); OWN_MAIN for a program with its own main().
function(zembrisk_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN" "TIMEOUT" "LIBRARIES;ARGS;FIXTURES_REQUIRED")
  if(NOT arg_TIMEOUT)
    # Generous: the large sampled checks take tens of seconds under an
    # emulator on a small machine. Tests that could hang set their own.
    set(arg_TIMEOUT 600)
  endif()
  if(arg_OWN_MAIN)
    set(main GTest::gtest)
  else()
    set(main GTest::gtest_main)
  endif()
  set(fixtures)
  if(arg_FIXTURES_REQUIRED)
    set(fixtures FIXTURES_REQUIRED ${arg_FIXTURES_REQUIRED})
  endif()
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE
    ${arg_LIBRARIES} zembrisk_test_support zembrisk_warnings ${main})
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME label)
  gtest_discover_tests(${target}
    EXTRA_ARGS ${arg_ARGS}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS ${label} ${fixtures})
endfunction()
