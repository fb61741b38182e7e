# The estimate and its result line, included by this folder's CMakeLists.txt.
add_library(zembrisk_duration STATIC
  ${CMAKE_CURRENT_LIST_DIR}/estimate_duration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_result_line.cpp
)
target_include_directories(zembrisk_duration PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(zembrisk_duration PUBLIC zembrisk_fpu PRIVATE zembrisk_warnings)
