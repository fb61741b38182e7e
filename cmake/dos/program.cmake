# The DOS program: build/dos/zembrisk.com, at most 32 KiB, with its budget
# checked by the build and no coprocessor instruction in it; and its
# distribution in the FreeDOS package layout.
include(${CMAKE_CURRENT_LIST_DIR}/../documents.cmake)

set_target_properties(zembrisk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
zembrisk_com_program(zembrisk BUDGET MAX_IMAGE 32768 NO_COPROCESSOR)

# build/dos/zembrisk.zip: APPINFO/ZEMBRISK.LSM (the package's description),
# BIN/ZEMBRISK.COM, and in DOC/ZEMBRISK/ the manual as text and the
# licence; the texts with DOS line ends.
set(dos_documents ${zembrisk_documents}/dos)
zembrisk_plain_manual(${zembrisk_documents}/zembrisk.txt)
zembrisk_crlf_copy(${zembrisk_documents}/zembrisk.txt ${dos_documents}/ZEMBRISK.TXT)
zembrisk_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${dos_documents}/LICENSE.TXT)
configure_file(${PROJECT_SOURCE_DIR}/doc/zembrisk.lsm.in ${dos_documents}/ZEMBRISK.LSM @ONLY
               NEWLINE_STYLE CRLF)

set(stage ${PROJECT_BINARY_DIR}/freedos)
set(zip ${PROJECT_BINARY_DIR}/zembrisk.zip)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/APPINFO ${stage}/BIN ${stage}/DOC/ZEMBRISK
  COMMAND ${CMAKE_COMMAND} -E copy ${dos_documents}/ZEMBRISK.LSM ${stage}/APPINFO/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/zembrisk.com ${stage}/BIN/ZEMBRISK.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${dos_documents}/ZEMBRISK.TXT ${dos_documents}/LICENSE.TXT
          ${stage}/DOC/ZEMBRISK/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
          APPINFO BIN DOC
  DEPENDS ${PROJECT_BINARY_DIR}/zembrisk.com ${dos_documents}/ZEMBRISK.LSM
          ${dos_documents}/ZEMBRISK.TXT ${dos_documents}/LICENSE.TXT
  COMMENT "Packing the FreeDOS package zembrisk.zip"
  VERBATIM)
add_custom_target(freedos_package ALL DEPENDS ${zip})
# Through the target that writes it, so that one rule alone makes it.
add_dependencies(freedos_package zembrisk_com)
