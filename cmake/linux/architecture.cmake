# zembrisk_linux_architectures(<prefix>)
#
# Reads architectures.tsv (beside this file): sets <prefix>_names to the
# names of its lines in their order and, for each name, <prefix>_<name>_triple,
# <prefix>_<name>_emulator and <prefix>_<name>_tests_link. A malformed line
# is an error, so that every architecture is built the one way the table
# describes.
function(zembrisk_linux_architectures prefix)
  set(table ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.tsv)
  file(STRINGS ${table} rows REGEX "^[^#]")
  set(names)
  foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 6)
      message(FATAL_ERROR "${table}: not six tab-separated fields: ${row}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 triple)
    list(GET fields 2 emulator)
    list(GET fields 4 tests_link)
    if(NOT tests_link MATCHES "^(dynamic|static)$")
      message(FATAL_ERROR "${table}: tests_link of ${name} is neither dynamic nor static")
    endif()
    list(APPEND names ${name})
    set(${prefix}_${name}_triple ${triple} PARENT_SCOPE)
    set(${prefix}_${name}_emulator ${emulator} PARENT_SCOPE)
    set(${prefix}_${name}_tests_link ${tests_link} PARENT_SCOPE)
  endforeach()
  set(${prefix}_names ${names} PARENT_SCOPE)
endfunction()

# zembrisk_linux_architecture(<triple> <prefix>)
#
# Sets <prefix>_name, <prefix>_emulator and <prefix>_tests_link from the
# line of architectures.tsv whose triple is <triple>; a triple the table
# does not have is an error.
function(zembrisk_linux_architecture triple prefix)
  zembrisk_linux_architectures(table)
  foreach(name IN LISTS table_names)
    if(table_${name}_triple STREQUAL triple)
      set(${prefix}_name ${name} PARENT_SCOPE)
      set(${prefix}_emulator ${table_${name}_emulator} PARENT_SCOPE)
      set(${prefix}_tests_link ${table_${name}_tests_link} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${triple} is not a Linux architecture of "
                      "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/architectures.tsv")
endfunction()
