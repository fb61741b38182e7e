# Any of Debian's cross compilers, named by its target triple in the cache
# variable ZEMBRISK_CROSS_TRIPLE: a triple of cmake/linux/architectures.tsv,
# x86_64-w64-mingw32 or i686-w64-mingw32. Linux programs run under user-mode
# qemu with the target's libraries from /usr/<triple>; Windows programs
# under wine, in a wine prefix inside the build folder, a 32-bit one for a
# 32-bit program.

# CMake reads this file again for each of its own test projects, which see
# none of the cache but what is named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEMBRISK_CROSS_TRIPLE)
if(NOT ZEMBRISK_CROSS_TRIPLE)
  message(FATAL_ERROR "Set ZEMBRISK_CROSS_TRIPLE to the target triple of a Debian cross compiler")
endif()
set(triple ${ZEMBRISK_CROSS_TRIPLE})
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triple})

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(triple MATCHES "-mingw32$")
  set(CMAKE_SYSTEM_NAME Windows)
  # The posix flavour: its C++ library has std::thread and std::mutex.
  set(CMAKE_C_COMPILER ${triple}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
  set(CMAKE_RC_COMPILER ${triple}-windres)
  # Static runtime: the test programs run under wine without the DLLs
  # beside them.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  if(triple MATCHES "^i686-")
    set(wine_architecture win32)
  else()
    set(wine_architecture win64)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEARCH=${wine_architecture}
      sh ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${CMAKE_BINARY_DIR}/wine/prefix)
  return()
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
# The emulator and the link are the architecture's, from its line of
# cmake/linux/architectures.tsv.
include(${CMAKE_CURRENT_LIST_DIR}/../linux/architecture.cmake)
zembrisk_linux_architecture(${triple} architecture)
if(architecture_tests_link STREQUAL "static")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
# The target's loader comes from /usr/<triple> (-L), but it reads the host's
# /etc/ld.so.cache, which lists the multiarch libraries of the same
# architecture once they are installed (libc6:armhf, say): a C library of
# another build than the loader's, and the programs crash. The library path
# is searched before the cache, so it keeps them to the cross compiler's own.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${architecture_emulator} -L /usr/${triple} -E LD_LIBRARY_PATH=/usr/${triple}/lib)
