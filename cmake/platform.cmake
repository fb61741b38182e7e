# What every source compiled for a platform needs to see of it. windows.h
# comes without its rarely used parts and without the min and max macros
# that break the standard library's.
if(WIN32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
# The start-up of a DOS program is written in assembly;
# zembrisk_com_program() lays out and checks each DOS program.
if(DOS)
  enable_language(ASM)
  include(${CMAKE_CURRENT_LIST_DIR}/dos/com_program.cmake)
endif()
# The web page: WebAssembly with no operating system, the page's script
# standing in for one (cmake/toolchains/wasm32-web.cmake).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "wasm32")
  set(ZEMBRISK_WEB ON)
endif()
