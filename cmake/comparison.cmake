# zembrisk_add_comparison(<test> <platform> <label> <linux program>
#                         <command>...)
#
# A test of a platform whose program one command line runs (a cross
# architecture's under its qemu, a static one with no libraries, a Windows
# one under wine): the generated replies through the build machine's Linux
# program and through <command>, compared byte for byte with <platform>'s
# line ends (tests/support/compare_command.py). 1000 replies hold every edge
# case and long reply of the harness, then random ones: enough to meet each
# rule, few enough for an emulator. Two runs at once, as many processors as
# the test takes from ctest.
function(zembrisk_add_comparison test platform label linux)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME ${test}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/compare_command.py
            ${platform} ${label} ${linux} --count 1000 --jobs 2 -- ${ARGN})
  set_tests_properties(${test} PROPERTIES PROCESSORS 2)
endfunction()
