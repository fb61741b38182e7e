# zembrisk_com_program(TARGET [BUDGET] [MAX_IMAGE BYTES] [NO_COPROCESSOR]):
# makes the executable TARGET a tiny-model DOS program. The link lays it out
# with the linker script beside this file into an ELF file (TARGET.elf, kept
# for its symbols), from which the flat image TARGET.com is taken, beside
# it, with its link map TARGET.map and the list of its own objects
# TARGET.objects. With BUDGET, the build fails first when the segment's
# budget is broken: code, data, static storage and the deepest stack must
# leave 8 KiB of the 64 KiB free (and the image, with MAX_IMAGE, must not
# pass that size). Every function of such a program must be compiled C++,
# so that its frame is known. With NO_COPROCESSOR, it fails when the
# program holds a coprocessor instruction. Whatever reads TARGET.com in the
# build depends on the target TARGET_com, which makes it.
# Each program has one map, one list of objects and one image beside it,
# which a generator of several configurations at once would write for each.
get_property(zembrisk_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(zembrisk_multi_config)
  message(FATAL_ERROR "The DOS programs build with a generator of one configuration "
                      "(Unix Makefiles or Ninja), not with ${CMAKE_GENERATOR}")
endif()

function(zembrisk_com_program target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUDGET;NO_COPROCESSOR" "MAX_IMAGE" "")
  set(tools ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(script ${tools}/com_program.ld)
  get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT dir)
    get_target_property(dir ${target} BINARY_DIR)
  endif()
  set(map ${dir}/${target}.map)
  # The program's own objects, from which the map's paths start.
  set(objects ${dir}/${target}.objects)
  file(GENERATE OUTPUT ${objects} CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
  set(com ${dir}/${target}.com)
  set_target_properties(${target} PROPERTIES SUFFIX ".elf" LINK_DEPENDS ${script})
  # One flat image runs with every permission and carries no notes.
  target_link_options(${target} PRIVATE -Wl,-T,${script} -Wl,-Map,${map}
    -Wl,--no-warn-rwx-segments -Wl,--build-id=none)
  set(check)
  if(arg_BUDGET)
    set(check COMMAND ${Python3_EXECUTABLE} ${tools}/segment_budget.py
              --elf $<TARGET_FILE:${target}> --map ${map} --objects ${objects}
              --readelf ${CMAKE_READELF} --objdump ${CMAKE_OBJDUMP})
    if(arg_MAX_IMAGE)
      list(APPEND check --max-image ${arg_MAX_IMAGE})
    endif()
  endif()
  if(arg_NO_COPROCESSOR)
    list(APPEND check COMMAND ${Python3_EXECUTABLE} ${tools}/no_coprocessor.py
                      --elf $<TARGET_FILE:${target}> --objdump ${CMAKE_OBJDUMP})
  endif()
  add_custom_command(OUTPUT ${com}
    ${check}
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${com}
    DEPENDS ${target} ${tools}/segment_budget.py ${tools}/no_coprocessor.py
            ${tools}/object_files.py
    COMMENT "Writing ${target}.com"
    VERBATIM)
  add_custom_target(${target}_com ALL DEPENDS ${com})
endfunction()
