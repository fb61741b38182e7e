# The static Linux programs the release ships as
# zembrisk-<version>-linux-<name>.tar.gz: one for the build machine's own
# architecture and one for each line of architectures.tsv. Each is a build
# of its own of the program (an external project of these same sources),
# with the architecture's cross compiler and the flags Debian builds the
# packages with for that architecture, so that it is hardened as the .debs
# are; linked statically (static.cmake), then installed stripped into
# ${PROJECT_BINARY_DIR}/static/<name>/install/, whence the release packs it.
#
# Sets zembrisk_static_names to the architectures' names, the build
# machine's own first, and zembrisk_static_<name>_program and
# zembrisk_static_<name>_emulator (empty for the build machine's own) for
# the tests beside them.
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/architecture.cmake)

find_program(ZEMBRISK_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
find_program(ZEMBRISK_MAKE make REQUIRED)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
zembrisk_linux_architectures(linux)

# zembrisk_debian_flags(<architecture> <c compiler> <prefix>): the flags that
# dpkg-buildflags gives a package build of debian/rules for <architecture>,
# in <prefix>_cxx (CXXFLAGS, then CPPFLAGS, as debhelper hands CMake both)
# and <prefix>_ld (LDFLAGS). debian/rules' own settings (the hardening it
# asks for) are in force as in a package build: the query is a rule added to
# it. Run from the top of the sources, whose path the flags map to ".".
function(zembrisk_debian_flags architecture cc prefix)
  set(query "dpkg-buildflags --get CXXFLAGS && dpkg-buildflags --get CPPFLAGS")
  set(rule "zembrisk-flags:\n\t@${query} && dpkg-buildflags --get LDFLAGS")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS CC=${cc}
            ${ZEMBRISK_DPKG_ARCHITECTURE} --host-arch ${architecture} --force --command
            ${ZEMBRISK_MAKE} --no-print-directory -s -f debian/rules --eval=${rule} zembrisk-flags
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE lines ERROR_VARIABLE errors RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "debian/rules gave no build flags for ${architecture}: ${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  list(LENGTH lines count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "debian/rules gave not three lines of flags for ${architecture}: ${lines}")
  endif()
  list(GET lines 0 cxxflags)
  list(GET lines 1 cppflags)
  list(GET lines 2 ldflags)
  set(${prefix}_cxx "${cxxflags} ${cppflags}" PARENT_SCOPE)
  set(${prefix}_ld "${ldflags}" PARENT_SCOPE)
endfunction()

set(zembrisk_static_names ${native} ${linux_names})
set(zembrisk_static_targets)
foreach(name IN LISTS zembrisk_static_names)
  set(folder ${PROJECT_BINARY_DIR}/static/${name})
  if(name STREQUAL native)
    set(toolchain)
    set(cc gcc)
    set(emulator)
  else()
    set(triple ${linux_${name}_triple})
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/debian-cross.cmake
                  -DZEMBRISK_CROSS_TRIPLE=${triple})
    set(cc ${triple}-gcc)
    set(emulator ${linux_${name}_emulator})
  endif()
  zembrisk_debian_flags(${name} ${cc} flags)
  # Only the program, one compile at a time: the builds of the ten run side
  # by side, as many as the outer build runs jobs.
  ExternalProject_Add(static_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${folder}/build
    INSTALL_DIR ${folder}/install
    CMAKE_ARGS ${toolchain}
               -DCMAKE_BUILD_TYPE=None
               "-DCMAKE_CXX_FLAGS=${flags_cxx}"
               "-DCMAKE_EXE_LINKER_FLAGS=${flags_ld}"
               -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
               -DZEMBRISK_STATIC=ON
               -DZEMBRISK_TESTS=OFF
               -DZEMBRISK_WERROR=${ZEMBRISK_WERROR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zembrisk --parallel 1
    INSTALL_COMMAND ${CMAKE_COMMAND} --install <BINARY_DIR> --strip
    # Its own build knows when a source changed.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${folder}/install/bin/zembrisk)
  list(APPEND zembrisk_static_targets static_${name})
  set(zembrisk_static_${name}_program ${folder}/install/bin/zembrisk)
  set(zembrisk_static_${name}_build ${folder}/build)
  set(zembrisk_static_${name}_emulator ${emulator})
endforeach()
add_custom_target(static_programs DEPENDS ${zembrisk_static_targets})
