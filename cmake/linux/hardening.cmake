# What every Linux build gets beyond the distribution's own flags, the
# project's presets and Debian's package alike: Debian 12's build flags
# (dpkg-buildflags) leave these out, Debian 13's add the first two.
#   -fstack-clash-protection  a large stack frame is probed page by page, so
#                             it cannot step over the guard page into other
#                             memory;
#   -fcf-protection           where the compiler has it (x86): each
#                             indirect branch target starts with an end-
#                             branch instruction and the objects say they
#                             are fit for shadow stacks;
#   64-bit files and times    on 32-bit architectures, so that no file
#                             offset or time is cut to 32 bits (glibc's
#                             _FILE_OFFSET_BITS and _TIME_BITS).
include(CheckCXXCompilerFlag)
add_compile_options(-fstack-clash-protection)
check_cxx_compiler_flag(-fcf-protection zembrisk_cf_protection)
if(zembrisk_cf_protection)
  add_compile_options(-fcf-protection)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
endif()
