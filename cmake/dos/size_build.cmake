# Read by CMake after the compiler's own defaults, before they become the
# cache's: every build type of a DOS program keeps the size build's -Os
# (set for all of them in the toolchain), adding only its debugging
# information and assertions, since a program optimised for speed or not
# at all outgrows the 64 KiB segment that code, data and stack share.
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-g")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO_INIT "-g -DNDEBUG")
