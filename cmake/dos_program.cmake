# The DOS program: build/dos/zembrisk.com, at most 32 KiB, with its budget
# checked by the build; and its distribution in the FreeDOS package layout.
set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
zembrisk_com_program(zembrisk BUDGET MAX_IMAGE 32768)
