# The estimate and its result line; included by this folder's CMakeLists.txt.
zembrisk_add_gtest(duration_tests
  ${CMAKE_CURRENT_LIST_DIR}/estimate_duration_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_result_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed_point_test.cpp
  LIBRARIES zembrisk_duration zembrisk_faults zembrisk_console)
