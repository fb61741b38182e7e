# DOS on a 386 or later: a tiny-model .COM program, cross-built with
# Debian's i686 compiler emitting 386 code that runs in real mode (-m16).
# Nothing of the toolchain's own libraries or start files is linked: they are
# protected-mode code. The DOS platform sources bring what is needed instead.
set(CMAKE_SYSTEM_NAME DOS)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_ASM_COMPILER i686-linux-gnu-gcc)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -fcallgraph-info=su: each object reports its functions' frames and calls,
# from which the build works out the deepest stack. 4-byte stack alignment
# is all a 386 needs, and spares every frame its realignment. -Os for every
# build type: only the size build fits the segment (see size_build.cmake).
# -mno-80387: a 386 without a 387 (or a 486SX) has no coprocessor, so the
# compiler may emit none of its instructions.
set(CMAKE_CXX_FLAGS_INIT
    "-Os -m16 -march=i386 -mno-80387 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
-fno-pie -fno-stack-protector -mpreferred-stack-boundary=2 -ffunction-sections -fdata-sections \
-fcallgraph-info=su")
set(CMAKE_USER_MAKE_RULES_OVERRIDE_CXX ${CMAKE_CURRENT_LIST_DIR}/../dos/size_build.cmake)
set(CMAKE_ASM_FLAGS_INIT "-m16")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -no-pie -Wl,--gc-sections")
# Thin archives: the link map then names each object the link took from a
# library by its own path, beside which its call graph lies.
foreach(lang IN ITEMS CXX ASM)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qc --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> q --thin <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
# Without the start-up the checks cannot link a program; a library shows
# that the compiler works.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
