# A second build of a finished tree has nothing to do:
#
#   cmake -D TREE=<build folder> -D GENERATOR=<its generator> -P nothing_to_rebuild.cmake
#
# Ninja numbers every step it runs, so no line may start with a step's
# number (its "no work to do" proves nothing: a project built inside the
# tree says so of itself while the tree's step that builds it runs). With
# Makefiles no line may tell of a step that makes something: compiling,
# linking, writing a program, packing, or a step of a project inside.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second build of ${TREE} failed")
endif()
if(GENERATOR STREQUAL "Ninja")
  set(work "(^|\n)\\[[1-9][0-9]*/[0-9]+\\]")
else()
  set(work "Building|Linking|Writing|Packing|Performing|Completed")
endif()
if(output MATCHES "${work}")
  message(FATAL_ERROR "the second build of ${TREE} ran the steps above again")
endif()
