# The platform the build is for, the one way the build tells them apart:
# ZEMBRISK_PLATFORM is linux, windows, dos or web. Each has its console
# source behind console/console.h and its folder of build files under
# cmake/ where it needs some. linux stands for the POSIX systems: the
# console's POSIX code serves them, Linux the one built and tested.
if(CMAKE_SYSTEM_NAME STREQUAL "DOS")
  set(ZEMBRISK_PLATFORM dos)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
  # WebAssembly with no operating system, the page's script standing in for
  # one (cmake/toolchains/wasm32-web.cmake).
  set(ZEMBRISK_PLATFORM web)
elseif(WIN32)
  set(ZEMBRISK_PLATFORM windows)
elseif(UNIX)
  set(ZEMBRISK_PLATFORM linux)
else()
  message(FATAL_ERROR
          "Zembrisk builds for Linux, Windows, DOS and the web, not ${CMAKE_SYSTEM_NAME}")
endif()

# What every source compiled for a platform needs to see of it. windows.h
# comes without its rarely used parts and without the min and max macros
# that break the standard library's.
if(ZEMBRISK_PLATFORM STREQUAL "windows")
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
  # Which Windows the program is for, as its zip is named: win32 (x86,
  # which 64-bit Windows runs too) or win64 (x64).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ZEMBRISK_WINDOWS win32)
  else()
    set(ZEMBRISK_WINDOWS win64)
  endif()
endif()
if(ZEMBRISK_PLATFORM STREQUAL "linux")
  include(${CMAKE_CURRENT_LIST_DIR}/linux/hardening.cmake)
endif()
# The start-up of a DOS program is written in assembly;
# zembrisk_com_program() lays out and checks each DOS program.
if(ZEMBRISK_PLATFORM STREQUAL "dos")
  enable_language(ASM)
  include(${CMAKE_CURRENT_LIST_DIR}/dos/com_program.cmake)
endif()
