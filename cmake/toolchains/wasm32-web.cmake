# The web page: WebAssembly (wasm32) built with clang and linked by wasm-ld,
# with no operating system and no C library. The wasm32-wasi target is used
# only for its C++ headers (libc++-14-dev-wasm32, wasi-libc): nothing of
# WASI is linked, and the module imports only the few console services the
# page's script supplies (console/console_web.cpp).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# GNU ar cannot index wasm objects.
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -ffunction-sections -fdata-sections")
# No start files, no heap: the stack is fixed and sits first in memory, so
# that running over it traps instead of overwriting data.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -Wl,--no-entry -Wl,--gc-sections -Wl,--stack-first")
# Without the page's imports the checks cannot link a program; a library
# shows that the compiler works.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
