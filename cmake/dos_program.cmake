# The DOS program: build/dos/zembrisk.com, at most 32 KiB, with its budget
# checked by the build; and its distribution in the FreeDOS package layout.
set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
zembrisk_com_program(zembrisk BUDGET MAX_IMAGE 32768)

# build/dos/zembrisk.zip: APPINFO/ZEMBRISK.LSM (the package's description),
# BIN/ZEMBRISK.COM and DOC/ZEMBRISK/ZEMBRISK.TXT (the manual as text), the
# text files with DOS line ends.
set(stage ${PROJECT_BINARY_DIR}/freedos)
set(zip ${PROJECT_BINARY_DIR}/zembrisk.zip)
set(lsm ${PROJECT_BINARY_DIR}/zembrisk.lsm)
configure_file(${PROJECT_SOURCE_DIR}/doc/zembrisk.lsm.in ${lsm} @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/APPINFO ${stage}/BIN ${stage}/DOC/ZEMBRISK
  COMMAND ${CMAKE_COMMAND} -E copy ${lsm} ${stage}/APPINFO/ZEMBRISK.LSM
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/zembrisk.com ${stage}/BIN/ZEMBRISK.COM
  COMMAND ${CMAKE_COMMAND} -DMANUAL=${PROJECT_SOURCE_DIR}/doc/zembrisk.1
          -DOUTPUT=${stage}/DOC/ZEMBRISK/ZEMBRISK.TXT -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
          APPINFO BIN DOC
  DEPENDS ${PROJECT_BINARY_DIR}/zembrisk.com ${lsm} ${PROJECT_SOURCE_DIR}/doc/zembrisk.1
          ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
  COMMENT "Packing the FreeDOS package zembrisk.zip"
  VERBATIM)
add_custom_target(freedos_package ALL DEPENDS ${zip})
