# The estimate and its result line; included by this folder's CMakeLists.txt.
add_executable(duration_tests
  ${CMAKE_CURRENT_LIST_DIR}/estimate_duration_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/format_result_line_test.cpp
)
target_link_libraries(duration_tests PRIVATE
  zembrisk_duration zembrisk_faults zembrisk_console zembrisk_warnings GTest::gtest_main)
gtest_discover_tests(duration_tests DISCOVERY_TIMEOUT 60)
