# A Linux program that runs on any Linux of its architecture, whatever C
# library the system has or lacks: linked statically, so it has no program
# interpreter and needs no shared library. Where the toolchain can link it
# so, it is a static position-independent program (-static-pie), which the
# kernel loads at a random address as it does a dynamically linked one;
# elsewhere (a C library without the start file rcrt1.o) plain -static.
include(CheckCXXSourceCompiles)

set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
check_cxx_source_compiles("int main() { return 0; }" ZEMBRISK_LINKS_STATIC_PIE)
unset(CMAKE_REQUIRED_LINK_OPTIONS)

if(ZEMBRISK_LINKS_STATIC_PIE)
  # Every object position-independent, whatever the compiler's default.
  add_compile_options(-fPIE)
  add_link_options(-static-pie)
  set(ZEMBRISK_STATIC_LINK static-pie)
else()
  add_link_options(-static)
  set(ZEMBRISK_STATIC_LINK static)
endif()
message(STATUS "The program is linked ${ZEMBRISK_STATIC_LINK}")
# For the check of the program (tests/static/check_static_program.sh).
file(WRITE ${PROJECT_BINARY_DIR}/static_link.txt "${ZEMBRISK_STATIC_LINK}\n")
