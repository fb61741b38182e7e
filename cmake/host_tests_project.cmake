# What the host side of a cross build's tests shares (tests/dos/host,
# tests/web/host), included right after its project(): the language level,
# the project's warnings, the shared test support and GoogleTest. The outer
# build passes ZEMBRISK_SOURCE_DIR, ZEMBRISK_VERSION and ZEMBRISK_WERROR
# (cmake/host_tests.cmake).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
include(${CMAKE_CURRENT_LIST_DIR}/warnings.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/testing.cmake)
find_package(GTest REQUIRED)
