# The estimate and its result line, included by this folder's CMakeLists.txt.
# The banner's version comes from project(), through a generated header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/estimator/version.h @ONLY)
add_library(zembrisk_duration STATIC
  ${CMAKE_CURRENT_LIST_DIR}/estimate_duration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_result_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed_point.cpp
)
target_include_directories(zembrisk_duration
  PUBLIC ${PROJECT_SOURCE_DIR}
  PRIVATE ${PROJECT_BINARY_DIR}/generated)
target_link_libraries(zembrisk_duration PUBLIC zembrisk_fpu PRIVATE zembrisk_warnings)
